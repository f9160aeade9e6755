// The session and the cycle as the main dialog and the panel show them: the parts of a drill
// that only the program's own screen gives (answer rows, labels, check mark, the commands).
#include <gtest/gtest.h>

#include <QLabel>
#include <filesystem>
#include <string>
#include <vector>

#include "app/my_dialog.h"
#include "app/program_windows.h"
#include "engine/gestore_file.h"
#include "engine/main_menu_items.h"
#include "engine/program_state.h"
#include "files/configuration_block.h"
#include "panel/my_controls.h"
#include "tests/support/program_fixture.h"

namespace ardevo::testing {
namespace {

namespace fs = std::filesystem;

class SessionLoadTest : public ProgramTest {};
class CycleTest : public ProgramTest {};

fs::path WriteBasic(const fs::path& dir) {
    return WriteTestQuiz(dir, "QUIZ", BasicQuiz()).quiz;
}

TEST_F(SessionLoadTest, CommandLineQuizSkipsTheFileDialog) {
    const auto quiz = WriteBasic(Dir());
    platform.inputs.push_back("Léa");
    StartWithQueuedAnswers(quiz);
    EXPECT_EQ(Session->Loaded, 1);
    EXPECT_TRUE(platform.fileRequests.empty());
    ASSERT_EQ(platform.events.size(), 1u);
    EXPECT_EQ(platform.events[0].kind, "input");
}

TEST_F(SessionLoadTest, EnterAfterARefusedQuizDoesNothing) {
    const struct {
        const char* name;
        fs::path (*make)(const fs::path& dir);
    } cases[] = {
        {"NameWithoutDot", [](const fs::path& dir) { return dir / "QUIZ"; }},
        {"QuizFileMissing", [](const fs::path& dir) { return dir / "NONE.INW"; }},
        {"DictionaryMissing",
         [](const fs::path& dir) {
             const auto quiz = WriteBasic(dir);
             fs::remove(dir / "DATA.DIC");
             return quiz;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = Dir() / c.name;
        fs::create_directories(dir);
        platform = FakePlatform();
        Start(c.make(dir));
        ASSERT_EQ(Session->Loaded, 0);
        const std::size_t shown = platform.events.size();
        MainDialog->Command(333);
        EXPECT_EQ(platform.events.size(), shown);
    }
}

TEST_F(SessionLoadTest, CompanionConfigurationGivesTheFontAndTheCheckMark) {
    const auto quiz = WriteBasic(Dir());
    ConfigurationBlock companion;
    companion.font.lfFaceName = "Mono";
    companion.soundOn = 0;
    ByteWriter out;
    WriteConfigurationBlock(out, companion);
    WriteBytes(Dir() / "QUIZ.CFG", out.bytes());
    Start(quiz);
    ASSERT_EQ(Session->Loaded, 1);
    EXPECT_EQ(MainDialog->FontData.lfFaceName, "Mono");
    // The check mark follows.
    EXPECT_FALSE(MainMenu->IsChecked(112));
}

TEST_F(SessionLoadTest, LabelsMissingFromTheQuizShowEmpty) {
    TestQuiz quiz = RowsQuiz(3);
    quiz.quiz.info = BasicQuiz().quiz.info;
    quiz.quiz.labels = {"Pays"};  // one label for three columns
    StartOn(WriteTestQuiz(Dir(), "ROWS", quiz));
    EXPECT_EQ(ColumnLabels, (std::vector<std::string>{"Pays", "", ""}));
    EXPECT_EQ(Session->MaxLabelLen, 4);
    ASSERT_EQ(Panel->LabelTexts.size(), 3u);
    EXPECT_EQ(FromQString(Panel->LabelTexts[2]->text()), "");
}

// In rows a wrong answer only beeps; the item's end warns, under an empty caption and no icon.
TEST_F(CycleTest, RowsWarnOnlyAtTheEndOfAnItemWithAWrongAnswer) {
    const struct {
        const char* name;
        std::string answers;  // R right, W wrong
        std::vector<std::string> trace;
        std::int16_t asked, remaining;
    } cases[] = {
        {"WrongAnswerInRowsOnlyBeeps", "W", {"beep"}, 1, 4},
        {"RowsWarnAtTheEndOfAnItemWithAWrongAnswer",
         "WR",
         {"beep", "message:Contrôle les réponses justes!"},
         2,
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = Dir() / c.name;
        fs::create_directories(dir);
        TestQuiz quiz = RowsQuiz(2);
        quiz.quiz.info = BasicQuiz().quiz.info;
        quiz.index.ranking.scores = {{9, 9}, {9, 9}, {9, 9}};
        platform = FakePlatform();
        StartOn(WriteTestQuiz(dir, "QUIZ", quiz));
        for (char a : c.answers) {
            if (a == 'R') {
                AnswerRight();
            } else {
                AnswerWrong();
            }
        }
        EXPECT_EQ(platform.Trace(), c.trace);
        for (const auto& e : platform.events) {
            if (e.kind != "message")
                continue;
            EXPECT_EQ(e.caption, "");
            EXPECT_EQ(e.icon, MessageIcon::None);
        }
        EXPECT_EQ(Session->Level, 1);
        EXPECT_EQ(QuestionsAsked, c.asked);
        EXPECT_EQ(QuestionsRemaining, c.remaining);
        EXPECT_EQ(RightAnswers + WrongAnswers, QuestionsAsked);
        EXPECT_EQ(ScoreValid, 1);
    }
}

TEST_F(CycleTest, RestartInRowsEmptiesTheRowsOfTheItemUnderWay) {
    StartOn(WriteTestQuiz(Dir(), "ROWS", RowsQuiz(3)));
    AnswerWrong();
    ASSERT_EQ(Session->AnswerCursor, 2);
    platform.events.clear();
    MainDialog->Command(108);
    EXPECT_EQ(Session->AnswerCursor, 1);  // a new item's first column
    EXPECT_EQ(LastAnswerWrong, 0);
    // The dropped item's wrong answer is not checked on the rows of the next one.
    EXPECT_TRUE(platform.MessageTexts().empty());
    for (auto* label : Panel->GivenAnswerTexts)
        EXPECT_EQ(FromQString(label->text()), "");
    for (auto* label : Panel->CorrectAnswerTexts)
        EXPECT_EQ(FromQString(label->text()), "");
}

}  // namespace
}  // namespace ardevo::testing
