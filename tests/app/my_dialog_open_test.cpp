// The open command through the main dialog: what the panel shows after another quiz opened,
// or after the restore that follows a cancelled or failed open.
#include <gtest/gtest.h>

#include <QLabel>
#include <filesystem>
#include <string>
#include <vector>

#include "app/my_dialog.h"
#include "app/program_windows.h"
#include "engine/gestore_file.h"
#include "engine/program_state.h"
#include "files/code_page.h"
#include "panel/my_controls.h"
#include "tests/support/program_fixture.h"

namespace ardevo::testing {
namespace {

namespace fs = std::filesystem;

std::string Utf8(const fs::path& path) {
    return path.string();
}

// ---------------------------------------------------------------------------------------
// Opening another quiz: the restore after a cancelled or failed open.

class SessionRestoreTest : public ProgramTest {
protected:
    struct Snapshot {
        std::string prompt, expected, typed;
        std::int16_t cursor, level, asked, right, wrong, remaining, scoreValid;
        std::vector<std::int16_t> columns;
        std::vector<std::string> itemFields;
        std::vector<std::string> given, correct, typedAnswers;
        std::string promptLabel;
        bool operator==(const Snapshot&) const = default;
        friend void PrintTo(const Snapshot& s, std::ostream* os) {
            *os << "prompt " << ::testing::PrintToString(s.prompt) << " expected " << s.expected
                << " typed " << s.typed << " cursor " << s.cursor << " level " << s.level
                << " asked " << s.asked << " right " << s.right << " wrong " << s.wrong
                << " remaining " << s.remaining << " valid " << s.scoreValid << " columns "
                << ::testing::PrintToString(s.columns) << " fields "
                << ::testing::PrintToString(s.itemFields) << " given "
                << ::testing::PrintToString(s.given) << " correct "
                << ::testing::PrintToString(s.correct) << " typedAnswers "
                << ::testing::PrintToString(s.typedAnswers) << " label " << s.promptLabel;
        }
    };
    Snapshot Take() const {
        Snapshot s{Session->Prompt,
                   Session->ExpectedAnswer,
                   AnswerBoxText(),
                   Session->AnswerCursor,
                   Session->Level,
                   QuestionsAsked,
                   RightAnswers,
                   WrongAnswers,
                   QuestionsRemaining,
                   ScoreValid,
                   Session->Columns,
                   Session->ItemFields,
                   {},
                   {},
                   TypedAnswers,
                   FromQString(Panel->PromptText->text())};
        for (auto* label : Panel->GivenAnswerTexts)
            s.given.push_back(FromQString(label->text()));
        for (auto* label : Panel->CorrectAnswerTexts) {
            s.correct.push_back(FromQString(label->text()));
        }
        return s;
    }
};

TEST_F(SessionRestoreTest, CancelledOpenPutsTheHalfAnsweredItemBack) {
    StartOn(WriteTestQuiz(Dir(), "ROWS", RowsQuiz(3)));
    AnswerRight();
    AnswerWrong();
    ASSERT_EQ(Session->AnswerCursor, 0);  // the item's last column is on display
    Type("par");
    const Snapshot before = Take();
    ASSERT_EQ(before.given[0], before.typedAnswers[0]);

    platform.files.push_back(std::nullopt);
    MainDialog->Command(101);

    EXPECT_EQ(Session->Loaded, 1);
    EXPECT_EQ(Take(), before);
    EXPECT_EQ(AnswerBoxText(), "par");
    // The item goes on with the same fields.
    Answer(Session->ExpectedAnswer);
    EXPECT_EQ(RightAnswers, before.right + 1);
}

// The reload starts the quiz at its initial level; the restore puts back the level reached.
TEST_F(SessionRestoreTest, CancelledOpenAfterALevelPassKeepsTheLevelReached) {
    StartOn(WriteTestQuiz(Dir(), "QUIZ", BasicQuiz()));
    AnswerRight();
    AnswerRight();
    AnswerRight();
    ASSERT_EQ(Session->Level, 2);
    AnswerRight();
    AnswerWrong();
    const Snapshot before = Take();
    const std::int16_t itemsUpToLevel = Session->ItemsUpToLevel;

    platform.files.push_back(std::nullopt);
    MainDialog->Command(101);

    ASSERT_EQ(Session->Loaded, 1);
    EXPECT_EQ(Take(), before);
    EXPECT_EQ(Session->ItemsUpToLevel, itemsUpToLevel);
    // The level goes on from there: two more right answers pass it.
    platform.events.clear();
    AnswerRight();
    AnswerRight();
    EXPECT_EQ(Session->Level, 3);
    EXPECT_EQ(platform.MessageTexts(), std::vector<std::string>{"Tu as dépassé le niveau"});
}

TEST_F(SessionRestoreTest, FailedOpenOfAnotherColumnCountKeepsTheItemAndItsTable) {
    const auto rows = WriteTestQuiz(Dir(), "ROWS", RowsQuiz(3));
    // Another quiz with two columns whose dictionary file is missing.
    fs::create_directories(Dir() / "other");
    TestQuiz other = BasicQuiz();
    other.quiz.columns = {2, 1};
    const auto broken = WriteTestQuiz(Dir() / "other", "TWO", other);
    fs::remove(broken.dictionary);

    StartOn(rows);
    AnswerRight();
    ASSERT_EQ(Session->AnswerCursor, 2);  // the second answer column is on display
    Type("lyo");
    const Snapshot before = Take();
    const std::string expectedThird = Session->ItemFields[Session->Columns[3] - 1];

    platform.files.push_back(broken.quiz);
    MainDialog->Command(101);

    ASSERT_EQ(platform.MessageTexts(),
              std::vector<std::string>{"Impossible ouvrir le fichier " + Utf8(broken.dictionary)});
    ASSERT_EQ(Session->Loaded, 1);
    EXPECT_EQ(Take(), before);
    EXPECT_EQ(Panel->RowCount, 3);
    // The rest of the item is asked from the kept fields, under the same prompt.
    AnswerRight();
    EXPECT_EQ(Session->ExpectedAnswer, OemToUtf8(expectedThird));
    EXPECT_EQ(Session->Prompt, before.prompt);
    EXPECT_EQ(FromQString(Panel->PromptText->text()), before.prompt);
}

TEST_F(SessionRestoreTest, FailedOpenPutsBackTheDisplaySettingsInForce) {
    StartOn(WriteTestQuiz(Dir(), "QUIZ", BasicQuiz()));
    MainDialog->Command(112);
    HorizontalDimension = 10;  // as the dimensions dialog would leave it
    ASSERT_EQ(SoundOn, 0);
    // The other quiz's own block turns the sound on before its index fails.
    fs::create_directories(Dir() / "bad");
    const auto bad = WriteTestQuiz(Dir() / "bad", "BAD", BasicQuiz());
    WriteBytes(bad.index, Bytes(8, 0));

    platform.files.push_back(bad.quiz);
    MainDialog->Command(101);

    ASSERT_EQ(Session->Loaded, 1);
    EXPECT_EQ(platform.MessageTexts(),
              std::vector<std::string>{"Fichier " + Utf8(bad.index) + " non valide"});
    EXPECT_EQ(HorizontalDimension, 10);
    EXPECT_EQ(SoundOn, 0);
    EXPECT_FALSE(MainMenu->IsChecked(112));
}

TEST_F(SessionRestoreTest, RestoreOfAVanishedQuizEndsWithoutAQuiz) {
    const auto first = WriteTestQuiz(Dir(), "QUIZ", BasicQuiz());
    StartOn(first);
    AnswerRight();
    fs::remove(first.quiz);

    platform.files.push_back(std::nullopt);
    MainDialog->Command(101);

    EXPECT_EQ(platform.MessageTexts(),
              std::vector<std::string>{"Impossible ouvrir le fichier " + Utf8(first.quiz)});
    EXPECT_EQ(Session->Loaded, 0);
    EXPECT_EQ(Cycle, nullptr);
    // Nothing runs on the closed quiz.
    platform.events.clear();
    platform.inputs.push_back("Max");
    for (const int command : {333, 108, 109, 110, 111, 112})
        MainDialog->Command(command);
    EXPECT_EQ(platform.Trace(), std::vector<std::string>{"input:Comment t'appelles-tu?"});

    // And a quiz opens again as at the start.
    const auto second = WriteTestQuiz(Dir() / "again", "QUIZ", BasicQuiz());
    platform.files.push_back(second.quiz);
    MainDialog->Command(101);
    ASSERT_EQ(Session->Loaded, 1);
    ASSERT_NE(Cycle, nullptr);
    EXPECT_FALSE(Session->Prompt.empty());
    EXPECT_EQ(FromQString(Panel->PromptText->text()), Session->Prompt);
    EXPECT_TRUE(Panel->PromptText->isVisibleTo(MainDialog));
    EXPECT_EQ(QuestionsAsked, 0);
}

TEST_F(SessionRestoreTest, SuccessfulOpenStartsAFreshSeriesOnTheNewQuiz) {
    StartOn(WriteTestQuiz(Dir(), "QUIZ", BasicQuiz()));
    AnswerRight();
    const auto rows = WriteTestQuiz(Dir() / "rows", "ROWS", RowsQuiz(2));
    platform.files.push_back(rows.quiz);
    MainDialog->Command(101);
    ASSERT_EQ(Session->Loaded, 1);
    EXPECT_TRUE(platform.MessageTexts().empty());
    EXPECT_EQ(Session->DisplayMode, 2);
    EXPECT_EQ(Session->Columns, (std::vector<std::int16_t>{1, 2, 3}));
    EXPECT_EQ(Session->AnswerCursor, 1);
    EXPECT_EQ(QuestionsAsked, 0);
    EXPECT_EQ(RightAnswers, 0);
    EXPECT_EQ(Panel->RowCount, 2);
}

TEST_F(SessionRestoreTest, AWrongAnswerOnTheOldQuizIsNotCheckedInTheNewRows) {
    // In display mode 1 a wrong answer stays pending; the next quiz's rows must not take it
    // for one of theirs.
    StartOn(WriteTestQuiz(Dir(), "QUIZ", BasicQuiz()));
    AnswerWrong();
    ASSERT_EQ(LastAnswerWrong, 1);
    platform.events.clear();
    platform.files.push_back(WriteTestQuiz(Dir() / "rows", "ROWS", RowsQuiz(2)).quiz);
    MainDialog->Command(101);
    ASSERT_EQ(Session->Loaded, 1);
    EXPECT_TRUE(platform.MessageTexts().empty());
    EXPECT_EQ(LastAnswerWrong, 0);
}

TEST_F(SessionRestoreTest, OpeningAnotherQuizShowsTheNewSeriesScoreValidity) {
    TestQuiz startsHigh = BasicQuiz();
    startsHigh.index.initialLevel = 2;
    StartOn(WriteTestQuiz(Dir(), "HIGH", startsHigh));
    ASSERT_EQ(ScoreValid, 0);
    platform.files.push_back(WriteTestQuiz(Dir() / "low", "LOW", BasicQuiz()).quiz);
    MainDialog->Command(101);
    ASSERT_EQ(Session->Loaded, 1);
    EXPECT_EQ(ScoreValid, 1);
    EXPECT_EQ(Panel->ScoreText->text(), QStringLiteral("Score valide"));
}

}  // namespace
}  // namespace ardevo::testing
