/*
 * Exercises two things: copying the bundled sample quizzes into a learner's quiz folder, and
 * choosing the learner's data folder from the environment. The fixture writes a bundled set into a
 * temporary folder, and each of its tests calls Copy() several times, one call standing for one
 * program start. Between calls a test deletes or damages files on either side, then compares the
 * returned lists with the bytes on disk. The marker path is the same in each call, so a fresh
 * first start needs both the quiz folder and the marker removed. The last test needs no samples:
 * it changes HOME and XDG_DATA_HOME for the process and sets them again at the end.
 */
#include "app/data_folders.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <QCoreApplication>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/engine/child_process.h"
#include "tests/support/fake_platform.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temporary_folder.h"
#include "tests/support/test_quiz.h"

namespace ardevo::testing {
namespace {

namespace fs = std::filesystem;
using Paths = std::vector<fs::path>;

// Every file below `folder`, relative to it.
std::set<fs::path> Files(const fs::path& folder) {
    std::set<fs::path> files;
    std::error_code ec;
    // With the error code a missing or unreadable folder ends the walk instead of throwing, so the
    // result is empty or holds what was found before the error.
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Folders are left out, so an empty "donnees" makes no difference to a comparison.
        if (!it->is_directory())
            files.insert(fs::relative(it->path(), folder));
    }
    return files;
}

// Two bundled quizzes as the samples are laid out: one with its data files in a subfolder,
// the other beside it, with a dictionary of over a kilobyte.
class SamplesTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestQuiz pays = BasicQuiz();
        // The slash puts pays.INT and pays.DIC into a subfolder while pays.INW stays at the top,
        // so the copy has to create a folder too.
        pays.quiz.dataName = "donnees/pays";
        WriteTestQuiz(samples(), "pays", pays);
        TestQuiz histoire = BasicQuiz(3, 40);
        histoire.quiz.dataName = "histoire";
        WriteTestQuiz(samples(), "histoire", histoire);
        // Later tests cut this dictionary at 1,024 bytes or forbid longer files. Both would prove
        // nothing on a shorter one, so the fixture stops here if the quiz shrinks.
        ASSERT_GT(fs::file_size(samples() / "histoire.DIC"), 1024u);
        fs::create_directories(quiz());
    }
    SampleCopy Copy() { return CopySamples(samples(), quiz(), marker()); }
    fs::path samples() const { return folder_ / "samples"; }
    fs::path quiz() const { return folder_ / "data" / "quiz"; }
    fs::path marker() const { return folder_ / "data" / "samples-copied"; }
    bool SameAsBundled(const fs::path& relative) const {
        return ReadBytes(quiz() / relative) == ReadBytes(samples() / relative);
    }

    TemporaryFolder folder_;
    // Relative to samples() and quiz() alike, since a copy keeps the layout; one set therefore
    // serves both Files() and SameAsBundled().
    const std::set<fs::path> bundled_ = {"pays.INW",     "donnees/pays.INT", "donnees/pays.DIC",
                                         "histoire.INW", "histoire.INT",     "histoire.DIC"};
};

TEST_F(SamplesTest, EachSampleIsCopiedOnceSoADeletedOneStaysDeleted) {
    const SampleCopy first = Copy();
    EXPECT_EQ(std::set<fs::path>(first.copied.begin(), first.copied.end()), bundled_);
    EXPECT_TRUE(first.repaired.empty());
    EXPECT_EQ(Files(quiz()), bundled_);
    for (const auto& file : bundled_)
        EXPECT_TRUE(SameAsBundled(file)) << file;

    // One file goes from the top and one from the subfolder, so both kinds of path must be
    // remembered as already copied.
    fs::remove(quiz() / "pays.INW");
    fs::remove(quiz() / "donnees" / "pays.DIC");
    const SampleCopy second = Copy();
    EXPECT_TRUE(second.copied.empty() && second.repaired.empty());
    EXPECT_FALSE(fs::exists(quiz() / "pays.INW"));
    EXPECT_FALSE(fs::exists(quiz() / "donnees" / "pays.DIC"));

    // A sample new in the bundled set still comes, once.
    TestQuiz italien = BasicQuiz();
    italien.quiz.dataName = "italien";
    WriteTestQuiz(samples(), "italien", italien);
    // Compared as a list, so the order counts here: the two data files come before the .INW.
    EXPECT_EQ(Copy().copied, (Paths{"italien.DIC", "italien.INT", "italien.INW"}));
    fs::remove(quiz() / "italien.INW");
    EXPECT_TRUE(Copy().copied.empty());
    EXPECT_FALSE(fs::exists(quiz() / "italien.INW"));
}

TEST_F(SamplesTest, ASampleThatWouldNotOpenIsCopiedAgainAndTheLearnerToldOnce) {
    struct Case {
        const char* name;
        fs::path file;
        std::optional<std::size_t> cutAt;  // none: one byte added instead
        Paths repaired;
    };
    const Case cases[] = {
        {"an empty dictionary", "histoire.DIC", 0, {"histoire.DIC"}},
        {"a dictionary cut at 1,024 bytes", "histoire.DIC", 1024, {"histoire.DIC"}},
        {"an empty index", "donnees/pays.INT", 0, {"donnees/pays.INT"}},
        {"an index cut short", "histoire.INT", 40, {"histoire.INT"}},
        {"an empty quiz file", "pays.INW", 0, {"pays.INW"}},
        {"a quiz file cut short", "histoire.INW", 30, {"histoire.INW"}},
        // Still opens: the learner's own change stays.
        {"a dictionary one byte longer", "histoire.DIC", std::nullopt, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(quiz());
        // Without this the files removed just above would count as deleted by the learner and
        // would not come back, as the test before shows.
        fs::remove(marker());
        fs::create_directories(quiz());
        Copy();
        Bytes bytes = ReadBytes(quiz() / c.file);
        if (c.cutAt) {
            bytes.resize(*c.cutAt);
        } else {
            bytes.push_back('x');
        }
        WriteBytes(quiz() / c.file, bytes);

        const SampleCopy again = Copy();
        EXPECT_EQ(again.repaired, c.repaired);
        EXPECT_TRUE(again.copied.empty());
        // The two checks mirror each other. A repaired file equals the bundled one and no longer
        // the damaged bytes; the dictionary with one byte added keeps those bytes and so differs
        // from the bundled one.
        EXPECT_EQ(SameAsBundled(c.file), !c.repaired.empty());
        EXPECT_EQ(ReadBytes(quiz() / c.file) == bytes, c.repaired.empty());
    }

    // Two damaged quizzes, one message naming both files.
    WriteBytes(quiz() / "histoire.DIC", Bytes(1024, 'x'));
    WriteBytes(quiz() / "pays.INW", Bytes{});
    const SampleCopy both = Copy();
    EXPECT_EQ(both.repaired, (Paths{"histoire.DIC", "pays.INW"}));
    FakePlatform platform;
    TellRepairedSamples(platform, both.repaired);
    EXPECT_EQ(platform.MessageTexts(),
              (std::vector<std::string>{"Les fichiers d'exemple histoire.DIC, pays.INW étaient "
                                        "abîmés: ils ont été copiés de nouveau."}));
    FakePlatform quiet;
    // The call before has already repaired both files, so this one returns an empty list, and an
    // empty list must show nothing.
    TellRepairedSamples(quiet, Copy().repaired);
    EXPECT_TRUE(quiet.events.empty());
}

TEST_F(SamplesTest, ADamagedBundledQuizIsNeverCopiedOverTheLearnersCopy) {
    Copy();
    WriteBytes(quiz() / "histoire.DIC", Bytes{});
    Bytes bundledDictionary = ReadBytes(samples() / "histoire.DIC");
    bundledDictionary.resize(10);
    WriteBytes(samples() / "histoire.DIC", bundledDictionary);
    // Neither side opens now: the learner's dictionary has 0 bytes, the bundled one 10. A wrong
    // copy would show as 10 bytes in the check that follows.
    EXPECT_TRUE(Copy().repaired.empty());
    EXPECT_TRUE(ReadBytes(quiz() / "histoire.DIC").empty());
}

// A first start stopped by a file-size limit (or a full disk) leaves no sample cut short: a
// sample is there whole or not at all, and the next start copies what is missing.
TEST_F(SamplesTest, ACopyStoppedByTheFileSizeLimitLeavesNoHalfSample) {
    // The limit is set in a child process because a lowered hard limit would stay with the test
    // program and break later tests.
    const ChildEnd end = RunInChild([&] {
        // The signal's default action ends the process; ignored, the write past the limit fails
        // with an error that the copy has to handle.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1024, 1024};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return ChildCannot;
        Copy();
        return ChildPassed;
    });
    ASSERT_TRUE(end.Passed()) << Describe(end);
    // Smaller files may have been copied before or after the failure. Which ones is left open;
    // each one present must be whole.
    const std::set<fs::path> present = Files(quiz());
    EXPECT_FALSE(present.contains("histoire.DIC"));
    for (const auto& file : present)
        EXPECT_TRUE(SameAsBundled(file)) << file;

    const SampleCopy next = Copy();
    // The missing dictionary counts as a first copy, not as a repair, so the learner is told
    // nothing.
    EXPECT_TRUE(next.repaired.empty());
    EXPECT_EQ(Files(quiz()), bundled_);
    for (const auto& file : bundled_)
        EXPECT_TRUE(SameAsBundled(file)) << file;
}

// A damaged sample whose copy failed is tried again at the next start, though no file changed
// in between; one the check found whole is not read again until a file changes.
TEST_F(SamplesTest, ARepairStoppedByTheFileSizeLimitIsTriedAgainAtTheNextStart) {
    Copy();
    WriteBytes(quiz() / "histoire.DIC", Bytes{});
    const ChildEnd end = RunInChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1024, 1024};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return ChildCannot;
        // A repair that failed must not be reported, or the learner would read that the file had
        // been copied again.
        return Copy().repaired.empty() ? ChildPassed : ChildFailed;
    });
    ASSERT_TRUE(end.Passed()) << Describe(end);
    EXPECT_TRUE(ReadBytes(quiz() / "histoire.DIC").empty());

    EXPECT_EQ(Copy().repaired, (Paths{"histoire.DIC"}));
    EXPECT_TRUE(SameAsBundled("histoire.DIC"));
    EXPECT_TRUE(Copy().repaired.empty());
}

TEST(LearnerDataFolderTest, ARelativeXdgDataHomeIsIgnored) {
    TemporaryFolder home;
    const char* savedHome = std::getenv("HOME");
    const char* savedData = std::getenv("XDG_DATA_HOME");
    // Copied into strings at once, because setenv may invalidate the pointers getenv returned.
    const std::string oldHome = savedHome ? savedHome : "";
    const std::optional<std::string> oldData =
        savedData ? std::optional<std::string>(savedData) : std::nullopt;
    ::setenv("HOME", home.path().c_str(), 1);
    const fs::path app = QCoreApplication::applicationName().toStdString();
    const fs::path fallback = home / ".local" / "share" / app;
    struct Case {
        std::optional<std::string> dataHome;
        fs::path folder;
    };
    // Unset and empty are separate cases with the same result; only the absolute path is used,
    // with the application name added below it.
    const Case cases[] = {
        {std::nullopt, fallback},
        {"", fallback},
        {"relative/data", fallback},
        {"./data", fallback},
        {(home / "data").string(), home / "data" / app},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dataHome.value_or("(unset)"));
        if (c.dataHome) {
            ::setenv("XDG_DATA_HOME", c.dataHome->c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
        EXPECT_EQ(LearnerDataLocation(), c.folder);
    }
    ::setenv("HOME", oldHome.c_str(), 1);
    if (oldData) {
        ::setenv("XDG_DATA_HOME", oldData->c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}

}  // namespace
}  // namespace ardevo::testing
