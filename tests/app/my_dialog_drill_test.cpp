// The session and the cycle as the main dialog and the panel show them: the parts of a drill
// that only the program's own screen gives (answer rows, labels, check mark, the commands).
#include <gtest/gtest.h>

#include <QLabel>
#include <filesystem>
#include <string>
#include <vector>

#include "app/my_dialog.h"
#include "app/program_windows.h"
#include "dialogs/graduatoria_dialog.h"
#include "engine/gestore_file.h"
#include "engine/main_menu_items.h"
#include "engine/program_state.h"
#include "files/code_page.h"
#include "files/configuration_block.h"
#include "files/ranking_file.h"
#include "panel/my_controls.h"
#include "tests/support/program_fixture.h"

namespace ardevo::testing {
namespace {

namespace fs = std::filesystem;

class SessionLoadTest : public ProgramTest {};
class CycleTest : public ProgramTest {};

// The ranking list as the learner meets it: the comment asked by the main dialog, the list
// shown by F3.
class RankingListTest : public ProgramTest {
protected:
    // The next ranking dialog's rows, name and comment as UTF-8, the header row left out.
    void WhenTheListIsShown(std::vector<std::vector<std::string>>& rows) {
        platform.dialogs.push_back([&rows](QDialog& shown) {
            const auto* list = dynamic_cast<GraduatoriaDialog*>(&shown);
            EXPECT_NE(list, nullptr);
            if (!list)
                return 2;
            const auto table = list->TableRows();
            for (std::size_t r = 1; r < table.size(); ++r) {
                rows.push_back({FromQString(table[r][0]), FromQString(table[r][4])});
            }
            return 1;
        });
    }
};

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

// Eighteen characters of the comment are kept, stored in code page 850 as the list's names
// are, and the list shows them back as typed.
TEST_F(RankingListTest, TheCommentKeepsEighteenCharactersInTheListsCodePage) {
    StartOn(WriteTestQuiz(Dir(), "QUIZ", BasicQuiz(1, 2)));
    platform.inputs.push_back("Très bien, Zoé! Ça va?");
    std::vector<std::vector<std::string>> shown;
    WhenTheListIsShown(shown);
    AnswerRight();
    AnswerRight();
    AnswerRight();

    ASSERT_EQ(platform.inputSizes.back(), 19);
    // Level 1 with 3 right answers beats only the last of the three entries.
    ASSERT_EQ(RankingPosition, 3);
    const Bytes list = ReadBytes(Dir() / "QUIZ.SCO");
    ASSERT_EQ(list.size(), 47u * 3);
    const auto comment = list.begin() + 28 * 3 + 2 * 19;
    // OEM è is 0x8A, é 0x82, Ç 0x80.
    const Bytes expected = {'T', 'r', 0x8A, 's',  ' ', 'b', 'i',  'e', 'n', ',',
                            ' ', 'Z', 'o',  0x82, '!', ' ', 0x80, 'a', 0};
    EXPECT_EQ(Bytes(comment, comment + 19), expected);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2], (std::vector<std::string>{"Léa", "Très bien, Zoé! Ça"}));
}

// Another instance may have entered a score since the quiz was opened: F3 shows the file.
TEST_F(RankingListTest, F3ShowsTheListAsTheFileHoldsItNow) {
    StartOn(WriteTestQuiz(Dir(), "QUIZ", BasicQuiz()));
    std::vector<RankingEntry> entries = Session->RankingEntries();
    ASSERT_EQ(entries.size(), 3u);
    entries[0].name = MakeRankingField<RankingNameSize>("Dora");
    entries[0].comment = MakeRankingField<RankingCommentSize>("d\x82j\x85");  // OEM é, à
    WriteBytes(Dir() / "QUIZ.SCO", WriteRankingFile(entries));

    std::vector<std::vector<std::string>> shown;
    WhenTheListIsShown(shown);
    MainDialog->Command(110);

    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], (std::vector<std::string>{"Dora", "déjà"}));
    EXPECT_EQ(shown[1], (std::vector<std::string>{"Bruno", ""}));
}

}  // namespace
}  // namespace ardevo::testing
