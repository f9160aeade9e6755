// A quiz bundle given to the session, from the command line or the file dialog: its quiz is
// unpacked into the learner's quiz folder and opened as any quiz; a refused one says why in
// the "Erreur" message and leaves no quiz loaded.
#include <gtest/gtest.h>

#include "files/quiz_bundle.h"
#include "tests/engine/session_fixture.h"

namespace ardevo::testing {
namespace {

namespace fs = std::filesystem;

class BundleOpeningTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        fs::create_directory(learner_ / "quiz");
        QuizStartFolder = learner_ / "quiz";
        TemporaryFolder made;
        const QuizFiles files = WriteTestQuiz(made.path(), "mots", BasicQuiz());
        WriteBytes(Dir() / "mots.ardevo",
                   WriteQuizBundle({{"mots.INW", ReadBytes(files.quiz)},
                                    {"DATA.INT", ReadBytes(files.index)},
                                    {"DATA.DIC", ReadBytes(files.dictionary)}}));
    }
    void TearDown() override {
        QuizStartFolder.clear();
        SessionTest::TearDown();
    }
    TemporaryFolder learner_;
};

// The second open finds the copy the first unpacked.
TEST_F(BundleOpeningTest, OpensTheUnpackedQuizFromTheDialogOrTheCommandLine) {
    for (const bool commandLine : {false, true}) {
        SCOPED_TRACE(commandLine ? "command line" : "file dialog");
        if (commandLine)
            StartWithCommandLine(Dir() / "mots.ardevo");
        else
            Start(Dir() / "mots.ardevo");
        ASSERT_EQ(Session->Loaded, 1) << ::testing::PrintToString(platform.Trace());
        EXPECT_EQ(Session->QuizFileName, learner_ / "quiz" / "mots" / "mots.INW");
        EXPECT_EQ(Session->IndexFileName, learner_ / "quiz" / "mots" / "DATA.INT");
        EXPECT_FALSE(fs::exists(learner_ / "quiz" / "mots-2"));
    }
}

TEST_F(BundleOpeningTest, ARefusedBundleSaysWhyAndLoadsNothing) {
    WriteBytes(Dir() / "faux.ardevo", Bytes{'P', 'K', 3, 4});
    Start(Dir() / "faux.ardevo");
    EXPECT_NE(Session->Loaded, 1);
    const auto& messages = platform.messages;
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Erreur");
    EXPECT_EQ(messages[0].text,
              "Le fichier " + (Dir() / "faux.ardevo").string() +
                  " n'est pas un quiz à partager valide : ce n'est pas une archive zip.");
    EXPECT_TRUE(fs::is_empty(learner_ / "quiz"));
}

}  // namespace
}  // namespace ardevo::testing
