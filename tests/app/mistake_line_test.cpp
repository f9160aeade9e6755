// The judged answer as the learner sees it: the line below the panel, the rows marked in
// display mode 2, and what screen readers are told. No control of the panel moves for it.
#include <gtest/gtest.h>

#include <QLabel>
#include <string>
#include <vector>

#include "app/my_dialog.h"
#include "app/program_windows.h"
#include "engine/gestore_file.h"
#include "engine/program_state.h"
#include "files/code_page.h"
#include "panel/mistake_line.h"
#include "panel/my_controls.h"
#include "tests/support/program_fixture.h"

namespace ardevo::testing {
namespace {

class MistakeLineTest : public ProgramTest {
protected:
    // Every item's answer columns hold `expected` (UTF-8).
    void StartWithAnswers(TestQuiz quiz, const std::string& expected) {
        quiz.quiz.info = BasicQuiz().quiz.info;
        quiz.quiz.info->minRightAnswers = 100;
        quiz.quiz.info->questionsPerCycle = 100;
        for (auto& record : quiz.records) {
            for (std::size_t c = 1; c < record.size(); ++c)
                record[c] = *Utf8ToOem(expected);
        }
        StartOn(WriteTestQuiz(Dir(), "QUIZ", quiz));
    }
    void AnswerUtf8(const std::string& typed) { Answer(typed); }
    MistakeLine& Line() { return *MainDialog->MistakeLineShown(); }
    std::string Spoken() { return Line().Spoken().toStdString(); }
};

// Where each visible control is, whatever its text.
std::vector<std::vector<int>> Places(const std::vector<PanelControlInfo>& controls) {
    std::vector<std::vector<int>> places;
    for (const auto& c : controls)
        places.push_back({c.id, c.x, c.y, c.w, c.h});
    return places;
}

TEST_F(MistakeLineTest, WrongAnswerShowsTheDiffUntilTheNextAnswerWithoutMovingThePanel) {
    StartWithAnswers(BasicQuiz(), "acqua");
    const auto places = Places(Panel->VisibleControls());
    const QSize dialog = MainDialog->size();
    EXPECT_EQ(Spoken(), "");

    AnswerUtf8("axqu");
    EXPECT_EQ(Spoken(), "Faux : a[x→c]qu[+a]");
    EXPECT_EQ(Line().accessibleDescription().toStdString(),
              "Tu as écrit « axqu », la réponse juste est « acqua »");
    // Struck in the typed text, underlined in the right one: readable without colour.
    EXPECT_TRUE(Line().text().contains(QStringLiteral("<s ")));
    EXPECT_TRUE(Line().text().contains(QStringLiteral("<u ")));
    EXPECT_TRUE(Line().isVisible());
    // The message box keeps its text, and the panel its controls where they were.
    EXPECT_EQ(platform.MessageTexts(), std::vector<std::string>{"La réponse juste est \"acqua\""});
    EXPECT_EQ(Places(Panel->VisibleControls()), places);
    EXPECT_EQ(MainDialog->size(), dialog);
    // Below the dialog, inside the window.
    EXPECT_EQ(Line().geometry().top(), MainDialog->geometry().bottom() + 1);

    AnswerUtf8("acqua");
    EXPECT_EQ(Spoken(), "");
}

TEST_F(MistakeLineTest, ToleratedAnswerSaysWhichMistakeWasForgiven) {
    const struct {
        const char* name;
        JudgingOptions options;
        std::string expected;
        std::string typed;
        std::string spoken;
    } cases[] = {
        {"accents",
         {.capitals = true, .accents = true},
         "été",
         "ete",
         "Juste, mais attention aux accents : « été »"},
        {"capitals",
         {.capitals = true, .accents = true},
         "acqua",
         "Acqua",
         "Juste, mais attention aux majuscules : « acqua »"},
        {"one slip",
         {.oneSlip = true},
         "maison",
         "masion",
         "Juste, mais attention à la faute de frappe : « maison »"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartWithAnswers(BasicQuiz(), c.expected);
        Tolerance = c.options;
        AnswerUtf8(c.typed);
        EXPECT_EQ(Spoken(), c.spoken);
        EXPECT_EQ(RightAnswers, 1);
        EXPECT_TRUE(platform.MessageTexts().empty());
    }
}

TEST_F(MistakeLineTest, RowsMarkTheRowAnsweredWrongUntilTheItemEnds) {
    StartWithAnswers(RowsQuiz(2), "acqua");
    const QLabel* given = Panel->GivenAnswerTexts[0];
    const QLabel* right = Panel->CorrectAnswerTexts[0];
    const QRect givenPlace = given->geometry();
    const QRect rightPlace = right->geometry();
    const QSize dialog = MainDialog->size();

    AnswerUtf8("acqa");
    EXPECT_EQ(Spoken(), "Faux : acq[+u]a");
    ASSERT_EQ(Panel->MarkedRows(), std::vector<int>{0});
    EXPECT_TRUE(given->font().strikeOut());
    EXPECT_TRUE(right->font().underline());
    EXPECT_EQ(given->accessibleDescription().toStdString(), "Faux : acq[+u]a");
    EXPECT_FALSE(Panel->GivenAnswerTexts[1]->font().strikeOut());
    // The marked cells keep their places and sizes, and the dialog its size.
    EXPECT_EQ(given->geometry(), givenPlace);
    EXPECT_EQ(right->geometry(), rightPlace);
    EXPECT_EQ(MainDialog->size(), dialog);

    // The second column right: the line clears, the row stays marked until the item ends,
    // then the rows are reset and unmarked.
    AnswerUtf8("acqua");
    EXPECT_EQ(Spoken(), "");
    EXPECT_TRUE(Panel->MarkedRows().empty());
    EXPECT_FALSE(given->font().strikeOut());
    EXPECT_FALSE(right->font().underline());
    EXPECT_EQ(given->accessibleDescription().toStdString(), "");
}

}  // namespace
}  // namespace ardevo::testing
