#include "app/learner_history.h"

#include <gtest/gtest.h>

#include "engine/program_state.h"
#include "history/history_recorder.h"
#include "tests/history/history_rows.h"
#include "tests/support/fake_platform.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temporary_folder.h"

namespace ardevo::testing {
namespace {

namespace fs = std::filesystem;

// The program's side: the history made in the data folder and connected to the drill while it
// lives, its database opened when first needed; what cannot be kept told once in the desktop's
// message box.
TEST(LearnerHistoryTest, ConnectedWhileItLivesAndAFailureToldInAMessageBox) {
    TemporaryFolder folder;
    FakePlatform platform;
    {
        LearnerHistory history(platform, folder / "new" / "history.sqlite");
        EXPECT_EQ(Recorder, &history.Recorder());
        EXPECT_NE(PastPractice, nullptr);
        // Opened when first needed, not at the start.
        EXPECT_FALSE(fs::exists(folder / "new" / "history.sqlite"));
        EXPECT_EQ(ConnectedHistoryDatabase(), history.Database());
        EXPECT_TRUE(history.Database());
        EXPECT_TRUE(fs::exists(folder / "new" / "history.sqlite"));
    }
    EXPECT_EQ(Recorder, nullptr);
    EXPECT_EQ(PastPractice, nullptr);
    EXPECT_TRUE(platform.messages.empty());

    WriteBytes(folder / "history.sqlite", Bytes(4096, 'x'));
    {
        LearnerHistory history(platform, folder / "history.sqlite");
        Recorder->RecordAnswer({});
        Recorder->RecordCycle({});
    }
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].caption, "Historique");
    EXPECT_EQ(platform.messages[0].icon, MessageIcon::Exclamation);
    EXPECT_TRUE(platform.MessageTexts()[0].starts_with(
        "Impossible d'enregistrer l'historique des réponses dans " +
        (folder / "history.sqlite").string()))
        << platform.MessageTexts()[0];
}

// A review asked before any answer of the run reads the answers of the runs before: the reader
// opens the database the start left closed.
TEST(LearnerHistoryTest, AReviewBeforeAnyAnswerReadsThePastRuns) {
    TemporaryFolder folder;
    FakePlatform platform;
    const RecordedQuiz quiz{folder / "Q.INW", folder / "Q.INT", folder / "Q.DIC"};
    for (const auto& file : {quiz.quizFile, quiz.indexFile, quiz.dictionaryFile})
        WriteBytes(file, Bytes{'q'});
    AnsweredQuestion answer = SomeAnswer("Ana", 3);
    answer.quiz = quiz;
    answer.verdict = AnswerVerdict::Wrong;
    {
        LearnerHistory before(platform, folder / "history.sqlite");
        Recorder->RecordAnswer(answer);
    }
    LearnerHistory history(platform, folder / "history.sqlite");
    const auto past = PastPractice->AnswersTo("Ana", quiz);
    ASSERT_TRUE(past);
    ASSERT_EQ(past->size(), 1u);
    EXPECT_EQ((*past)[0].item, 3);
    EXPECT_FALSE((*past)[0].right);
    EXPECT_TRUE(platform.messages.empty());
}

TEST(LearnerHistoryTest, SwitchedOffNothingIsOpened) {
    FakePlatform platform;
    RecordLearnerHistory = false;
    EXPECT_EQ(OpenLearnerHistory(platform), nullptr);
    RecordLearnerHistory = true;
    EXPECT_EQ(Recorder, nullptr);
}

}  // namespace
}  // namespace ardevo::testing
