/*
 * Checks the content hash that tells one build of a quiz from another. The fixture writes a quiz
 * of three tiny files, and the tests rewrite them in place and compare hashes, first from
 * QuizContentHash, then from one QuizFingerprints object kept across a rewrite.
 */
#include "history/quiz_fingerprint.h"

#include <gtest/gtest.h>

#include "tests/support/file_bytes.h"
#include "tests/support/temporary_folder.h"

namespace ardevo::testing {
namespace {

class QuizFingerprintTest : public ::testing::Test {
protected:
    void SetUp() override {
        quiz_ = {folder_ / "QUIZ.INW", folder_ / "DATA.INT", folder_ / "DATA.DIC"};
        WriteBytes(quiz_.quizFile, Bytes{'q', 'u', 'i', 'z'});
        WriteBytes(quiz_.indexFile, Bytes{1, 0, 1, 0, 9, 9});
        WriteBytes(quiz_.dictionaryFile, Bytes{'Q', '\\', 'A', '\\'});
    }
    TemporaryFolder folder_;
    RecordedQuiz quiz_;
};

// A rebuilt quiz is a new one, however small the change and whichever file holds it; the
// initial level the learner chose leaves it the same.
TEST_F(QuizFingerprintTest, EveryByteButTheInitialLevelMakesANewQuiz) {
    const std::string original = QuizContentHash(quiz_);
    EXPECT_EQ(original.size(), 16u);
    EXPECT_EQ(QuizContentHash(quiz_), original);

    // Only the third byte differs from the index SetUp wrote, 3 instead of 1, and the hash must
    // not move.
    WriteBytes(quiz_.indexFile, Bytes{1, 0, 3, 0, 9, 9});
    EXPECT_EQ(QuizContentHash(quiz_), original);

    struct Change {
        const char* name;
        std::filesystem::path file;
        Bytes bytes;
    };
    const Change changes[] = {
        {"quiz", quiz_.quizFile, Bytes{'q', 'u', 'i', 'Z'}},
        {"index", quiz_.indexFile, Bytes{1, 0, 1, 0, 9, 8}},
        {"dictionary", quiz_.dictionaryFile, Bytes{'Q', '\\', 'B', '\\'}},
        // The same bytes moved from one file to the next.
        {"moved", quiz_.dictionaryFile, Bytes{'Q', '\\', 'A'}},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        // For the index this keeps the version with 3 written above, which still hashes to the
        // original.
        const Bytes kept = ReadBytes(c.file);
        WriteBytes(c.file, c.bytes);
        // This case changes two files, and only the dictionary is put back below, so it has to
        // stay last.
        if (std::string(c.name) == "moved")
            WriteBytes(quiz_.quizFile, Bytes{'q', 'u', 'i', 'z', '\\'});
        EXPECT_NE(QuizContentHash(quiz_), original);
        WriteBytes(c.file, kept);
    }
}

TEST_F(QuizFingerprintTest, AQuizRebuiltWhileTheProgramRunsIsHashedAgain) {
    QuizFingerprints fingerprints;
    const std::string first = fingerprints.HashOf(quiz_);
    EXPECT_EQ(fingerprints.HashOf(quiz_), first);
    WriteBytes(quiz_.dictionaryFile, Bytes{'Q', '\\', 'B', 'B', '\\'});
    EXPECT_NE(fingerprints.HashOf(quiz_), first);
    // Being different is not enough: the new value must be the hash of the files as they now
    // stand.
    EXPECT_EQ(fingerprints.HashOf(quiz_), QuizContentHash(quiz_));
}

}  // namespace
}  // namespace ardevo::testing
