/*
 * Drives the main window as a learner would and checks what the program makes of it. A test starts
 * the program without a quiz or on a small one written into its own folder, then acts through menu
 * triggers, dialog commands or key presses. Results are read from the program's globals, the
 * menu's items and the platform's recorded events. Commands run to their end within the call, so
 * the files and names they ask for are queued on the platform beforehand.
 */
#include "app/my_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <tuple>
#include <utility>

#include "app/program_windows.h"
#include "dialogs/screen_fit.h"
#include "dialogs/shell_look.h"
#include "engine/answer_record.h"
#include "engine/ciclo_domande.h"
#include "engine/main_menu_items.h"
#include "engine/program_state.h"
#include "files/code_page.h"
#include "panel/mistake_line.h"
#include "panel/my_controls.h"
#include "resources/main_menu.h"
#include "tests/support/program_fixture.h"

namespace ardevo::testing {
namespace {

namespace fs = std::filesystem;

// Turns the whole menu into lines of text, so that one comparison covers the order, ids, states
// and texts of its items.
class WindowTest : public ProgramTest {
protected:
    // "id enabled|greyed checked? text" for every item, the text in UTF-8.
    static std::vector<std::string> Menu() {
        std::vector<std::string> lines;
        for (const auto& item : MainMenu->Items()) {
            // An item with no text still ends in the separating space, which is why the
            // information item reads "214 greyed " before a quiz gives it a name.
            lines.push_back(std::to_string(item.id) + (item.enabled ? " enabled" : " greyed") +
                            (item.checked ? " checked " : " ") + item.text);
        }
        return lines;
    }
};

TEST_F(WindowTest, BeforeAQuizTheQuizItemsCarryTheirInitialIdsGreyed) {
    Start(std::nullopt);
    EXPECT_EQ(MainWindow->windowTitle(), "Ardevo");
    EXPECT_EQ(Menu(), (std::vector<std::string>{
                          "101 enabled &Ouvrir\tF1",
                          "102 enabled &Quitter\tF5",
                          "207 greyed &Changer le Niveau\tF6",
                          "208 greyed &Recommencer\tF4",
                          "209 greyed &Effacer la Réponse\tESC",
                          "210 greyed &Score\tF3",
                          "211 greyed &Nom\tF2",
                          "112 enabled checked &Son\tCtrl+S (Éliminer ou o Insérer aussi le Sons "
                          "de Système)",
                          "203 greyed Choisir la &Police",
                          "206 greyed Modifier &Dimensions",
                          "204 greyed &Ouvrir Configuration",
                          "205 greyed Enregister &Configuration",
                          "215 enabled &Caractères spéciaux",
                          "113 enabled I&nformations sur Ardevo",
                          "214 greyed ",
                          "115 enabled In&struments",
                          "116 enabled Conditions d'&Usage",
                      }));
    // Triggering a greyed item reports false instead of running a command.
    EXPECT_FALSE(MainMenu->Trigger(208));
}

TEST_F(WindowTest, ALoadedQuizSwitchesTheItemsAndEachLoadRenamesTheInformationItem) {
    StartOn(WriteTestQuiz(Dir(), "QUIZ", BasicQuiz()));
    std::vector<std::string> ids;
    for (const auto& item : MainMenu->Items())
        ids.push_back(std::to_string(item.id));
    // Loading takes 100 off the ids of the items greyed before: 203 to 211 become 103 to 111, and
    // 214 becomes 114. Item 215 was enabled from the start and keeps its id.
    EXPECT_EQ(ids, (std::vector<std::string>{"101", "102", "107", "108", "109", "110", "111", "112",
                                             "103", "106", "104", "105", "215", "113", "114", "115",
                                             "116"}));
    // Every command of the menu has its handler once a quiz is loaded.
    for (const auto& item : MainMenu->Items())
        EXPECT_TRUE(item.enabled) << item.id;
    const auto menu = Menu();
    EXPECT_EQ(menu[3], "108 enabled &Recommencer\tF4");
    EXPECT_EQ(menu[6], "111 enabled &Nom\tF2");
    // The item's name ends with the first information text of the quiz.
    EXPECT_EQ(menu[14], "114 enabled &Informations sur Un");

    // The second quiz differs in that text and lies in a folder of its own, so the new name can
    // only come from the second load.
    TestQuiz other = BasicQuiz();
    other.quiz.info->info[0] = "Autre";
    platform.files.push_back(WriteTestQuiz(Dir() / "other", "OTHER", other).quiz);
    MainDialog->Command(101);
    ASSERT_EQ(Session->Loaded, 1);
    EXPECT_EQ(Menu()[14], "114 enabled &Informations sur Autre");
}

// The review item is made only with a history connected (a replay connects none); chosen, the
// series' first item is asked and the status counts the series.
TEST_F(WindowTest, TheReviewItemComesWithAHistory) {
    // A history with a single answer, a wrong one to item 1, so the review has exactly that item
    // to begin with.
    struct OneMiss : PracticeHistory {
        std::optional<std::vector<PastAnswer>> AnswersTo(const std::string&,
                                                         const RecordedQuiz&) override {
            return std::vector<PastAnswer>{{1, std::chrono::system_clock::now(), false}};
        }
    } history;
    // The global points to a local object, so it is set just around the calls that need it and
    // cleared before an assertion can leave the test.
    PastPractice = &history;
    StartOn(WriteTestQuiz(Dir(), "QUIZ", BasicQuiz()));
    PastPractice = nullptr;
    const auto menu = Menu();
    ASSERT_GE(menu.size(), 7u);
    EXPECT_EQ(menu[5], "110 enabled &Score\tF3");
    // The review item goes in right after the score, at the index that the name item has without a
    // history.
    EXPECT_EQ(menu[6], "121 enabled Re&voir mes erreurs");
    PastPractice = &history;
    // The history is connected again for the trigger, as the series is drawn up when the command
    // runs and not when the menu is made.
    EXPECT_TRUE(MainMenu->Trigger(ReviewItemId));
    PastPractice = nullptr;
    EXPECT_EQ(Session->ItemNumber, 1);
    ASSERT_TRUE(Cycle->Review());
    EXPECT_EQ(QuestionsRemaining, Cycle->Review()->Questions());
}

TEST_F(WindowTest, ShellLookFollowsMajorAndMinorTestedApart) {
    struct Case {
        SystemVersion version;
        ShellLookValues look;
    };
    // Version 4.0 is later than 3.95 and still gets zeros, because its minor number is judged by
    // itself; 2.95 has the minor number but fails on the major one.
    const Case cases[] = {
        {{3, 10}, {0, 0, 0, 0}},       {{3, 95}, {0x1012, 5, 7, 21}}, {{4, 0}, {0, 0, 0, 0}},
        {{4, 95}, {0x1012, 5, 7, 21}}, {{2, 95}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.version.major) + "." + std::to_string(c.version.minor));
        // A fresh platform keeps events and queued answers of one case out of the next. The
        // version has to be set before Start, which fills ShellLook.
        platform = FakePlatform();
        platform.version = c.version;
        Start(std::nullopt);
        EXPECT_EQ(ShellLook.ExtraFrameStyle, c.look.ExtraFrameStyle);
        EXPECT_EQ(ShellLook.LevelSliderShift, c.look.LevelSliderShift);
        EXPECT_EQ(ShellLook.HorizontalSliderShift, c.look.HorizontalSliderShift);
        EXPECT_EQ(ShellLook.VerticalSliderShift, c.look.VerticalSliderShift);
    }
}

TEST_F(WindowTest, SoundCommandTogglesAndTheMarkFollows) {
    StartOn(WriteTestQuiz(Dir(), "QUIZ", BasicQuiz()));
    ASSERT_EQ(SoundOn, 1);
    ASSERT_TRUE(MainMenu->IsChecked(112));
    // The first toggle goes through the menu and the second straight to the dialog's command; both
    // must change the flag and the check mark together.
    ASSERT_TRUE(MainMenu->Trigger(112));
    EXPECT_EQ(SoundOn, 0);
    EXPECT_FALSE(MainMenu->IsChecked(112));
    MainDialog->Command(112);
    EXPECT_EQ(SoundOn, 1);
    EXPECT_TRUE(MainMenu->IsChecked(112));
}

TEST_F(WindowTest, QuizWithTheSoundOffUnchecksTheItem) {
    TestQuiz quiz = BasicQuiz();
    // The setting is saved with the quiz, and loading the quiz must carry it over into the global
    // SoundOn, which starts at 1 for the plain test quiz.
    quiz.quiz.configuration->soundOn = 0;
    StartOn(WriteTestQuiz(Dir(), "QUIZ", quiz));
    EXPECT_EQ(SoundOn, 0);
    EXPECT_FALSE(MainMenu->IsChecked(112));
    AnswerWrong();
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    // The message is the first event, with no sound traced before it.
    EXPECT_EQ(platform.Trace().front().rfind("message:La réponse juste est", 0), 0u);
}

TEST_F(WindowTest, ClosingTheFrameIsTheQuitCommand) {
    StartOn(WriteTestQuiz(Dir(), "QUIZ", BasicQuiz()));
    ASSERT_TRUE(MainWindow->isVisible());
    MainWindow->close();
    EXPECT_FALSE(MainWindow->isVisible());

    // The window is closed with a quiz loaded above, and the quit command is given without one
    // here, so quitting is covered in both states.
    Start(std::nullopt);
    ASSERT_TRUE(MainWindow->isVisible());
    MainDialog->Command(102);
    EXPECT_FALSE(MainWindow->isVisible());
}

TEST_F(WindowTest, FrameFollowsTheDialogsSize) {
    StartOn(WriteTestQuiz(Dir(), "QUIZ", BasicQuiz()));
    const QSize dialog = MainDialog->size();
    EXPECT_EQ(MainWindow->width(), dialog.width());
    EXPECT_GT(MainWindow->height(), dialog.height());
    // Equal minimum and maximum sizes keep the user from resizing the frame; only the program
    // changes its size, to follow the dialog.
    EXPECT_EQ(MainWindow->minimumSize(), MainWindow->maximumSize());
    EXPECT_FALSE(MainWindow->windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(WindowTest, DimensionsLargerThanTheScreenScrollThePanelInAWindowThatFits) {
    StartOn(WriteTestQuiz(Dir(), "QUIZ", BasicQuiz()));
    // The size, place and dimensions are kept to compare with at the end. The pair holds copies,
    // so the assignments to the globals below leave it unchanged.
    const QSize fitting = MainDialog->size();
    const QSize window = MainWindow->size();
    const QPoint place = MainDialog->mapTo(MainWindow, QPoint(0, 0));
    const auto dimensions = std::pair(HorizontalDimension, VerticalDimension);
    auto* view = MainWindow->findChild<QScrollArea*>();
    ASSERT_NE(view, nullptr);

    // The largest dimensions the dialog offers, on the smaller offscreen screen.
    HorizontalDimension = 50;
    VerticalDimension = 100;
    // Changing the globals alone moves nothing; Relayout applies them to the dialog and the frame.
    Panel->Relayout();
    const QSize largest = MainDialog->size();
    const QRect area = AvailableArea(*MainWindow);
    // The checks that follow mean something only if the dialog really exceeds the screen both
    // ways, so this is asserted first.
    ASSERT_GT(largest.width(), area.width());
    ASSERT_GT(largest.height(), area.height());
    // A widget's width and height leave out the window's frame, so its extent is added before
    // comparing with the available area.
    EXPECT_LE(MainWindow->width() + FrameExtent(*MainWindow).width(), area.width());
    EXPECT_LE(MainWindow->height() + FrameExtent(*MainWindow).height(), area.height());
    EXPECT_EQ(MainWindow->minimumSize(), MainWindow->maximumSize());
    EXPECT_TRUE(view->horizontalScrollBar()->isVisibleTo(view));
    // The bar's range is the part that does not fit: a dialog 1000 wide in a viewport of 800 would
    // give 200. A smaller maximum would leave the edge out of reach.
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), largest.width() - view->viewport()->width());
    // The judged answer's line below the dialog scrolls with it.
    const int line = MainDialog->MistakeLineShown()->height();
    EXPECT_GT(line, 0);
    EXPECT_EQ(view->verticalScrollBar()->maximum(),
              largest.height() + line - view->viewport()->height());
    // The answer box the learner types in is in view.
    QWidget* answer = Panel->CurrentAnswerEdit();
    MainWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(MainWindow));
    // Setting the focus on a box that already has it does nothing, so it is dropped first; the box
    // then gains it anew and the view can scroll to it.
    answer->clearFocus();
    answer->setFocus();
    const QRect shown(answer->mapTo(view->viewport(), QPoint(0, 0)), answer->size());
    // The box is mapped into the viewport's coordinates; it is enough that part of it shows.
    EXPECT_TRUE(view->viewport()->rect().intersects(shown)) << view->verticalScrollBar()->value();

    // Back to dimensions that fit, everything is where it was.
    std::tie(HorizontalDimension, VerticalDimension) = dimensions;
    Panel->Relayout();
    ASSERT_EQ(MainDialog->size(), fitting);
    EXPECT_EQ(MainWindow->size(), window);
    // The place is compared as well as the size, since a leftover scroll offset would shift the
    // dialog without resizing it.
    EXPECT_EQ(MainDialog->mapTo(MainWindow, QPoint(0, 0)), place);
    EXPECT_FALSE(view->horizontalScrollBar()->isVisibleTo(view));
    EXPECT_FALSE(view->verticalScrollBar()->isVisibleTo(view));
}

// Keys reach the dialog's commands through its accelerators, the answer box holding the focus.
class AcceleratorTest : public WindowTest {
protected:
    // Key clicks reach the accelerators only with the window active and the focus inside the
    // dialog, so tests call this after starting and before the first key.
    void Focus() {
        QApplication::setActiveWindow(MainWindow);
        ASSERT_TRUE(QTest::qWaitForWindowActive(MainWindow));
        Panel->CurrentAnswerEdit()->setFocus();
        // Before a quiz the answer box has no size and takes no focus; the dialog does.
        if (!MainDialog->isAncestorOf(QApplication::focusWidget()))
            MainDialog->setFocus();
    }
};

// Runs through the keys in one session, each step building on the state the last one left.
TEST_F(AcceleratorTest, KeysDeliverTheirCommandsFromTheAnswerBox) {
    StartOn(WriteTestQuiz(Dir(), "QUIZ", BasicQuiz()));
    Focus();
    QWidget* box = Panel->CurrentAnswerEdit();

    QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(SoundOn, 0);
    EXPECT_FALSE(MainMenu->IsChecked(112));
    // The sound key is the character Ctrl+S gives, and Shift does not change that character.
    QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(SoundOn, 1);
    EXPECT_TRUE(MainMenu->IsChecked(112));
    // The accelerator takes the key before the box does, so no character is typed into the answer.
    EXPECT_EQ(AnswerBoxText(), "");

    Type("abc");
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ(AnswerBoxText(), "");

    // The events so far are dropped, so the trace holds just what F3 causes: one dialog.
    platform.events.clear();
    QTest::keyClick(box, Qt::Key_F3);
    EXPECT_EQ(platform.Trace(), std::vector<std::string>{"dialog"});

    platform.inputs.push_back("Max");
    QTest::keyClick(box, Qt::Key_F2);
    EXPECT_EQ(UserName, "Max");

    // Enter judges the answer.
    Type(Session->ExpectedAnswer);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(RightAnswers, 1);
    // A count of one also shows that the earlier Escape and name change were not judged as
    // answers.
    EXPECT_EQ(QuestionsAsked, 1);
}

TEST_F(AcceleratorTest, QuizKeysBeforeAQuizDoNothingThatFails) {
    Start(std::nullopt);
    Focus();
    QWidget* box = Panel->CurrentAnswerEdit();
    platform.events.clear();
    // These commands need a loaded quiz. Their keys, and Enter after them, must pass without a
    // dialog, a message or any other traced event.
    for (const auto key : {Qt::Key_F4, Qt::Key_F3, Qt::Key_Escape, Qt::Key_F6}) {
        QTest::keyClick(box, key);
    }
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(platform.events.empty());
    EXPECT_EQ(Session->Loaded, 0);

    // F1 opens a quiz from there.
    platform.files.push_back(WriteTestQuiz(Dir(), "QUIZ", BasicQuiz()).quiz);
    QTest::keyClick(box, Qt::Key_F1);
    EXPECT_EQ(Session->Loaded, 1);
    EXPECT_NE(Cycle, nullptr);
}

TEST_F(WindowTest, NameCommandAsksWithTheCurrentNameAndRedrawsAfterCancelToo) {
    StartOn(WriteTestQuiz(Dir(), "QUIZ", BasicQuiz()));
    platform.inputs.push_back("Un nom bien trop long pour tenir");
    MainDialog->Command(111);
    // The name is cut to 20 characters, so "long" loses its last letter. The size of 21 passed to
    // the input is one more than what is kept.
    EXPECT_EQ(UserName, "Un nom bien trop lon");
    // The input opens with the name in use at that moment, the one given at the start.
    EXPECT_EQ(platform.inputInitials.back(), "Léa");
    EXPECT_EQ(platform.inputSizes.back(), 21);
    EXPECT_EQ(FromQString(Panel->NameText->text()), "Nom : Un nom bien trop lon");
    // An empty answer stands for a cancelled input, which must leave the name as it was.
    platform.inputs.push_back(std::nullopt);
    MainDialog->Command(111);
    EXPECT_EQ(UserName, "Un nom bien trop lon");
}

}  // namespace
}  // namespace ardevo::testing
