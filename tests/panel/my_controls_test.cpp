/*
 * Checks the quiz panel through real Qt widgets: where each control sits, what it shows, and how
 * the answer rows change as a learner answers. The fixture fills a session and the program's
 * global figures by hand, then builds the panel on a small host dialog. A recording platform keeps
 * the messages and questions the panel sends out. A test calls Load, then ShowPanel, then drives
 * the panel with AskAndAnswer or its own calls and reads the controls back by id. The figures are
 * globals that outlive a test, so TearDown has to put them back.
 */
#include "panel/my_controls.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/my_edit.h"
#include "dialogs/qt_text.h"
#include "dialogs/shell_look.h"
#include "engine/gestore_file.h"
#include "engine/platform_services.h"
#include "engine/program_state.h"

namespace ardevo {
namespace {

// One message box as the panel asked for it. It is kept by value, so a test can still check text,
// caption and icon once the call has returned.
struct Message {
    std::string text;     // UTF-8
    std::string caption;  // UTF-8
    MessageIcon icon = MessageIcon::None;
};

// Records what the panel shows through the platform; every other request is a fault here.
class RecordingPlatform : public PlatformServices {
public:
    std::vector<Message> messages;
    std::vector<std::string> questions;  // UTF-8
    // Runs while a message box is open, before it is closed.
    std::function<void()> whileMessageOpen;

    // Answers false quietly: unlike the file, font and input dialogs below, a question neither
    // fails the test nor is kept.
    bool Question(const std::string&, const std::string&) override { return false; }
    void MessageBox(const std::string& text, const std::string& caption,
                    MessageIcon icon) override {
        // The message is stored before the hook runs, so code in the hook already finds it in the
        // list. The hook runs inside the panel's own call, which lets a test look at the controls
        // halfway through UpdateAnswerRows.
        messages.push_back({text, caption, icon});
        if (whileMessageOpen)
            whileMessageOpen();
    }
    std::optional<std::filesystem::path> FileDialog(const FileDialogRequest&) override {
        // ADD_FAILURE marks the test as failed but does not stop it, so a value still has to be
        // returned; an empty optional stands for no choice made.
        ADD_FAILURE() << "unexpected file dialog";
        return std::nullopt;
    }
    std::optional<LogFont> FontDialog(const std::string&, const LogFont&) override {
        ADD_FAILURE() << "unexpected font dialog";
        return std::nullopt;
    }
    std::optional<std::string> InputDialog(const std::string&, const std::string&,
                                           const std::string&, int) override {
        ADD_FAILURE() << "unexpected input dialog";
        return std::nullopt;
    }
    void Beep() override {}
    CalendarDate Today() override { return {}; }
    // A constant seed, so nothing derived from it changes from one run to the next.
    std::uint32_t ClockSeed() override { return 1; }
    SystemVersion Version() override { return {}; }
    // Keeps the prompts in the order shown. Tests use the list to tell a newly asked question from
    // a later column of the same item, or from a restored one, neither of which adds an entry.
    void QuestionShown(const std::string& prompt) override { questions.push_back(prompt); }
};

// The defaulted comparison lets one EXPECT_EQ check position and size together.
struct Rect {
    int x, y, w, h;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Rect. A
// failed check then prints 148,208 240x16 instead of raw bytes.
void PrintTo(const Rect& r, std::ostream* os) {
    *os << r.x << "," << r.y << " " << r.w << "x" << r.h;
}

// The position is relative to the parent widget, so it matches the panel's own coordinates. The
// pointer is used unchecked: ask only for a control that exists in the current layout.
Rect RectOf(const QWidget* widget) {
    const QRect r = widget->geometry();
    return {r.x(), r.y(), r.width(), r.height()};
}

std::string Utf8Text(const QLabel* label) {
    return FromQString(label->text());
}

// The quiz's size figures as the session would hold them after a load.
struct QuizShape {
    // Tests fill these fields by position, so their order matters. Load({2, 8, 18, 25, 15, 10, 2,
    // 3}) means display mode 2, cells of 8 by 18, prompts of 25, answers of 15, labels of 10, two
    // prompt lines and three answer columns.
    std::int16_t displayMode = 1;
    std::int16_t w = 8;
    std::int16_t h = 16;
    std::int16_t promptCapacity = 30;
    std::int16_t maxAnswerLen = 20;
    std::int16_t maxLabelLen = 0;
    std::int16_t promptLines = 1;
    std::int16_t answerColumns = 1;
};

// The dialog the panel lives in, as the main dialog hosts it: a widget, the panel's font and
// a count of Enter presses in an answer box.
class TestPanelHost : public QWidget, public PanelHost {
public:
    QWidget& PanelWidget() override { return *this; }
    // Returns a reference to the public field, so a test can change PanelFont and then have
    // ApplyFont pick up the new value.
    const QFont& CurrentPanelFont() const override { return PanelFont; }
    void AnswerEntered() override { ++answersEntered; }

    QFont PanelFont;
    int answersEntered = 0;
};

// A host dialog and a session filled by hand (no files: the session was made without a quiz
// and is then given the figures of one), and the panel on top of them, as the set-up makes it.
class PanelTest : public ::testing::Test {
protected:
    // Tests that loop over cases also call TearDown and SetUp themselves, so the platform's lists
    // and hook are emptied here as well. A hook must therefore be installed after SetUp, not
    // before.
    void SetUp() override {
        platform_.messages.clear();
        platform_.questions.clear();
        platform_.whileMessageOpen = nullptr;
        // Without the platform the session's file dialog gives no quiz.
        Platform = nullptr;
        // The order matters: the session is made while Platform is null, and the recording
        // platform is connected only afterwards. With it connected earlier, a file dialog asked
        // for during construction would count as a failure.
        session_ = std::make_unique<GestoreFile>();
        Platform = &platform_;
        dialog_ = std::make_unique<TestPanelHost>();
    }

    void TearDown() override {
        // The panel is built on the dialog, so it is destroyed first, while the dialog still
        // exists.
        panel_.reset();

        dialog_.reset();
        session_.reset();
        // Load points this global at the fixture's session, which has just been destroyed;
        // clearing it leaves no dangling pointer for the next test.
        Session = nullptr;
        Platform = nullptr;
        // These globals belong to the program, not to the fixture. A value left here, such as a
        // raised LastAnswerWrong, would change the outcome of the next test or of the next case in
        // a loop.
        HorizontalDimension = VerticalDimension = 0;
        QuestionsAsked = RightAnswers = WrongAnswers = QuestionsRemaining = 0;
        ScoreValid = LastAnswerWrong = QuestionLayoutDone = RestoringSession = 0;
        TypedAnswers.clear();
        ColumnLabels.clear();
        LastAnswer.clear();
        UserName.clear();
        ShellLook = {};
    }

    // Makes the session look loaded without reading a file. It must run before ShowPanel, because
    // the layout takes its sizes from these figures and from the two global dimensions.
    void Load(const QuizShape& shape) {
        HorizontalDimension = shape.w;
        VerticalDimension = shape.h;
        Session = session_.get();
        auto& s = *session_;
        s.DisplayMode = shape.displayMode;
        s.PromptCapacity = shape.promptCapacity;
        s.MaxAnswerLen = shape.maxAnswerLen;
        s.MaxLabelLen = shape.maxLabelLen;
        s.PromptLines = shape.promptLines;
        s.AnswerColumnCount = shape.answerColumns;
        s.Title = "Vocabulaire anglais";
        // Controls 16 to 22 show these seven figures in this order: 1, 2, 4, 12, 30, 5 and 4. The
        // status test relies on them, apart from the level, which it replaces.
        s.InitialLevel = 1;
        s.Level = 2;
        s.MaxLevel = 4;
        s.LevelItemCount = 12;
        s.ItemsUpToLevel = 30;
        s.QuestionsPerCycle = 5;
        s.MinRightAnswers = 4;
        s.Loaded = 1;
    }

    // The panel made and laid out as for the first question.
    MyControls& ShowPanel() {
        // The assignment constructs the new panel before it destroys an old one. A test that needs
        // a second panel on the same dialog resets panel_ first.
        panel_ = std::make_unique<MyControls>(*dialog_);

        panel_->ShowPanel();
        // Raised only after ShowPanel, so the layout made there still counts as the first one,
        // which puts the answer box over row 0.
        QuestionLayoutDone = 1;
        return *panel_;
    }

    // What the question cycle does for one answer column: the pick leaves `cursor` and the
    // expected answer, the prompt is shown, the learner types, the answer is read and judged.
    void AskAndAnswer(std::int16_t cursor, const std::string& expected, const std::string& typed) {
        // The cursor names the column after the one being answered and returns to 0 for the last.
        // With three columns the calls use 1, 2 and 0 for rows 0, 1 and 2.
        session_->AnswerCursor = cursor;
        session_->ExpectedAnswer = expected;
        panel_->ShowQuestion();
        panel_->CurrentAnswerEdit()->setText(ToQString(typed));
        std::string buffer;
        // ReadAnswer also files the text in TypedAnswers in display mode 2, which GetAnswerText
        // does not do. It has to come before UpdateAnswerRows, which fills the row just answered
        // and moves the box on.
        panel_->ReadAnswer(buffer);
        LastAnswer = buffer;
        // The flag is only raised here, never lowered, so a miss in an early column survives right
        // answers in the later ones. UpdateAnswerRows lowers it after the warning at the end of
        // the item.
        if (buffer != expected)
            LastAnswerWrong = 1;
        panel_->UpdateAnswerRows();
    }

    // Gives null for an id the current layout does not have, for instance 4000 in display mode 1.
    QWidget* Control(int id) { return panel_->ControlById(id); }
    Rect ControlRect(int id) { return RectOf(Control(id)); }
    bool Shown(int id) {
        const QWidget* c = Control(id);
        // isVisibleTo asks whether the control would show if the dialog did, so the result does
        // not depend on the dialog being on screen.
        return c && c->isVisibleTo(dialog_.get());
    }
    // The cast gives null for a control that is not a QLabel. Use it for the texts and frames, and
    // reach the answer boxes through the panel's edit members.
    QLabel* Label(int id) { return qobject_cast<QLabel*>(Control(id)); }

    RecordingPlatform platform_;
    std::unique_ptr<TestPanelHost> dialog_;
    std::unique_ptr<GestoreFile> session_;
    std::unique_ptr<MyControls> panel_;
};

// Display mode 1, W 8, H 16, prompts of 30, answers of 20, no labels, one prompt line.
TEST_F(PanelTest, SingleAnswerPanelIsLaidOutToThePixel) {
    Load({});
    ShowPanel();
    // The width is the minimum of 65 columns of 8. The height is 15 lines of 16 plus a prompt 16
    // high: 240 + 16 = 256.
    EXPECT_EQ(dialog_->width(), 520);
    EXPECT_EQ(dialog_->height(), 256);
    // The question block is 30 + 2 columns wide and centred, so it starts at (520 − 256) / 2 =
    // 132. The prompt begins two columns further in, at 148, and the answer box directly below it,
    // at 208 + 16 = 224.
    EXPECT_EQ(ControlRect(1), (Rect{148, 208, 240, 16}));
    EXPECT_EQ(ControlRect(101), (Rect{148, 224, 240, 16}));
    // A frame stands 4 pixels outside what it surrounds: the title and name lines take 320 by 32
    // from (100, 16), which gives 328 by 40 from (96, 12).
    EXPECT_EQ(ControlRect(32), (Rect{96, 12, 328, 40}));
    EXPECT_EQ(ControlRect(2), (Rect{100, 16, 320, 16}));
    EXPECT_EQ(ControlRect(23), (Rect{24 + 55 * 8, 128, 32, 32}));  // two lines high
    EXPECT_EQ(ControlRect(24), (Rect{24 + 55 * 8, 144, 32, 16}));
    EXPECT_TRUE(Shown(101));
    EXPECT_FALSE(Shown(102));
    EXPECT_FALSE(Shown(38));
    EXPECT_EQ(panel_->RowCount, 0);
    EXPECT_EQ(Control(4000), nullptr);
    EXPECT_EQ(dialog_->focusWidget(), panel_->SingleAnswerEdit);
}

// Display mode 2, W 8, H 18, prompts of 25 on two lines, answers of 15, labels of 10, three
// answer columns.
TEST_F(PanelTest, AnswerRowsPanelIsLaidOutToThePixel) {
    Load({2, 8, 18, 25, 15, 10, 2, 3});
    ColumnLabels = {"Capitale :", "Langue :", "Monnaie :"};
    ShowPanel();
    // Two fields of 25 with 3 between them, plus 10 for labels, 2 for the gap and 6 for the
    // margins, make 71 columns of 8. The height is 15 × 18 + 33, plus 18 for each row after the
    // first: 270 + 33 + 36 = 339.
    EXPECT_EQ(dialog_->width(), 568);
    EXPECT_EQ(dialog_->height(), 339);
    EXPECT_EQ(ControlRect(1), (Rect{120, 234, 200, 33}));  // hq = 36 − 3
    // Row 0 starts where the prompt ends, at 234 + 33 = 267, and each further row is one line of
    // 18 lower.
    const int rowTops[] = {267, 285, 303};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ControlRect(4000 + i), (Rect{24, rowTops[i], 96, 18}));
        EXPECT_EQ(ControlRect(5000 + i), (Rect{120, rowTops[i], 200, 18}));
        EXPECT_EQ(ControlRect(6000 + i), (Rect{344, rowTops[i], 200, 18}));
        EXPECT_EQ(Utf8Text(Label(4000 + i)), ColumnLabels[static_cast<std::size_t>(i)]);
    }
    // The frame starts one line and 4 pixels above row 0, at 267 − 18 − 4 = 245. It is four lines
    // plus both margins high: 4 × 18 + 8 = 80.
    EXPECT_EQ(ControlRect(38), (Rect{20, 245, 528, 80}));
    EXPECT_TRUE(Shown(38));
    // The first layout puts the box over row 0's given answer and hides that cell.
    EXPECT_EQ(ControlRect(102), (Rect{120, 267, 200, 18}));
    EXPECT_TRUE(Shown(102));
    EXPECT_FALSE(Shown(101));
    EXPECT_FALSE(Shown(5000));
    EXPECT_TRUE(Shown(5001));
    EXPECT_EQ(dialog_->focusWidget(), panel_->RowAnswerEdit);
}

TEST_F(PanelTest, VisibleControlsListWhatTheDialogShowsByIncreasingId) {
    Load({2, 8, 18, 25, 15, 10, 2, 3});
    ShowPanel();
    const auto controls = panel_->VisibleControls();
    std::vector<int> ids;
    for (const auto& c : controls)
        ids.push_back(c.id);
    std::vector<int> expected;
    for (int id = 1; id <= 26; ++id)
        expected.push_back(id);
    // Two ids are absent on purpose: 101 is the box of display mode 1, and 5000 is the
    // given-answer cell hidden under box 102.
    for (int id : {32, 33, 34, 35, 36, 38, 102, 4000, 4001, 4002, 5001, 5002, 6000, 6001, 6002}) {
        expected.push_back(id);
    }
    EXPECT_EQ(ids, expected);
    const auto title = std::find_if(controls.begin(), controls.end(),
                                    [](const PanelControlInfo& c) { return c.id == 2; });
    // This has to stop the test, since the next line dereferences the iterator.
    ASSERT_NE(title, controls.end());
    EXPECT_EQ(*title, (PanelControlInfo{2, 124, 18, 320, 18, "Vocabulaire anglais"}));
}

TEST_F(PanelTest, LabelsMissingForSomeRowsLeaveThoseRowsBlank) {
    Load({2, 8, 18, 25, 15, 10, 1, 3});
    ColumnLabels = {"Capitale :"};
    ShowPanel();
    EXPECT_EQ(Utf8Text(Label(4000)), "Capitale :");
    EXPECT_EQ(Utf8Text(Label(4001)), "");
    EXPECT_EQ(Utf8Text(Label(4002)), "");
    // RestorePanelTexts also runs with fewer labels than rows, so the rows past the end of
    // ColumnLabels must come out blank a second time.
    panel_->RestorePanelTexts("");
    EXPECT_EQ(Utf8Text(Label(4002)), "");
}

TEST_F(PanelTest, StatusTextsAreThePanelsOwn) {
    Load({});
    session_->Level = -3;  // numbers are signed
    QuestionsAsked = 2;
    RightAnswers = 1;
    WrongAnswers = 1;
    QuestionsRemaining = 3;
    ScoreValid = 1;
    ShowPanel();
    // The expected texts are exact, spacing included: control 6 has two spaces before its colon
    // and control 13 has none.
    const struct {
        int id;
        const char* text;
    } cases[] = {
        {2, "Vocabulaire anglais"},
        {3, "Nom : "},  // an empty name keeps the space
        {4, "Score valide"},
        {5, "Niveau Initial :"},
        {6, "Niveau Actuel  :"},
        {7, "Niveau Maximum :"},
        {8, "Articles du Niveau     :"},
        {9, "Articles jusqu'au Niveau :"},
        {10, "Questions par cycle :"},
        {11, "Minimum Réponses Justes :"},
        {12, "Questions posées :"},
        {13, "Réponses Justes:"},
        {14, "Réponses Fausses :"},
        {15, "Questions Restantes :"},
        {16, "1"},
        {17, "-3"},
        {18, "4"},
        {19, "12"},
        {20, "30"},
        {21, "5"},
        {22, "4"},
        {23, "2"},
        {24, "1"},
        {25, "1"},
        {26, "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Utf8Text(Label(c.id)), c.text);
    }
    // The panel is already built, so these two calls must read the changed globals again and
    // rewrite controls 4 and 3.
    ScoreValid = 0;
    UserName = "Léa";
    panel_->UpdateScoreValidity();
    panel_->UpdateName();
    EXPECT_EQ(Utf8Text(Label(4)), "Score non valide");
    EXPECT_EQ(Utf8Text(Label(3)), "Nom : Léa");
}

TEST_F(PanelTest, WithoutQuizThePanelHasOnlyItsFramesAndAnswerBoxes) {
    panel_ = std::make_unique<MyControls>(*dialog_);

    EXPECT_EQ(panel_->PanelCreated, 0);
    EXPECT_EQ(panel_->TitleText, nullptr);
    std::vector<int> ids;
    for (const auto& c : panel_->VisibleControls()) {
        ids.push_back(c.id);
        if (c.id < 100) {
            // Before any layout the frames have a placeholder place of one pixel; the answer
            // boxes, with ids from 101, are left out of this check. The extra parentheses keep the
            // commas inside the braces from splitting the macro's arguments.
            EXPECT_EQ((Rect{c.x, c.y, c.w, c.h}), (Rect{1, 1, 1, 1})) << c.id;
        }
    }
    EXPECT_EQ(ids, (std::vector<int>{32, 33, 34, 35, 36, 38, 101, 102}));
    // Clearing the box needs no quiz.
    panel_->ClearAnswer();
}

TEST_F(PanelTest, FramesAreSunkenOnlyWithTheNewerShellLook) {
    Load({});
    ShowPanel();
    EXPECT_EQ(Label(32)->frameShadow(), QFrame::Plain);
    // The first panel must be gone before ShowPanel builds another on the same dialog. The new
    // look is set in between, so that the second panel is built with it, and TearDown resets it.
    panel_.reset();
    ShellLook.ExtraFrameStyle = 0x1012;
    ShowPanel();
    EXPECT_EQ(Label(32)->frameShadow(), QFrame::Sunken);
    EXPECT_EQ(Label(32)->frameShape(), QFrame::Box);
}

TEST_F(PanelTest, ThreeColumnsAllRightFillTheRowsThenEmptyThem) {
    Load({2, 8, 18, 25, 15, 10, 2, 3});
    ShowPanel();
    session_->Prompt = "Pays :\nHongrie";
    // After the first of three answers, row 0 shows the given and the right answer, and box 102
    // moves to row 1. It covers cell 5001 there, while cell 5000 becomes visible again.
    AskAndAnswer(1, "Budapest", "Budapest");
    EXPECT_EQ(Utf8Text(Label(5000)), "Budapest");
    EXPECT_EQ(Utf8Text(Label(6000)), "Budapest");
    EXPECT_TRUE(Shown(5000));
    EXPECT_FALSE(Shown(5001));
    EXPECT_EQ(ControlRect(102), ControlRect(5001));
    EXPECT_EQ(TypedAnswers, (std::vector<std::string>{"Budapest", "", ""}));

    session_->Prompt = "autre";  // later columns leave the prompt as it is
    AskAndAnswer(2, "hongrois", "hongrois");
    EXPECT_EQ(Utf8Text(Label(1)), "Pays :\nHongrie");
    EXPECT_EQ(Utf8Text(Label(5001)), "hongrois");
    EXPECT_EQ(ControlRect(102), ControlRect(5002));
    EXPECT_FALSE(Shown(5002));

    // Cursor 0 closes the item. With no miss there is no warning: the rows and the stored answers
    // are emptied at once, and the box returns to row 0.
    AskAndAnswer(0, "forint", "forint");
    EXPECT_TRUE(platform_.messages.empty());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Utf8Text(Label(5000 + i)), "") << i;
        EXPECT_EQ(Utf8Text(Label(6000 + i)), "") << i;
    }
    EXPECT_EQ(ControlRect(102), ControlRect(5000));
    EXPECT_FALSE(Shown(5000));
    EXPECT_TRUE(Shown(5002));
    EXPECT_EQ(TypedAnswers, (std::vector<std::string>{"", "", ""}));
    // Three columns were answered, but the question was announced just once, with its first
    // column.
    EXPECT_EQ(platform_.questions, (std::vector<std::string>{"Pays :\nHongrie"}));
}

TEST_F(PanelTest, AWrongAnswerInAnItemBringsTheWarningAfterItsLastColumn) {
    // Column 1 checks that a miss is remembered through the right answer that follows it; column 2
    // checks a miss in the last column itself.
    for (const int wrongColumn : {1, 2}) {
        SCOPED_TRACE(wrongColumn);
        TearDown();
        SetUp();
        Load({2, 8, 18, 25, 15, 10, 2, 3});
        ShowPanel();
        const std::string expected[] = {"Budapest", "hongrois", "forint"};
        const std::int16_t cursors[] = {1, 2, 0};
        std::vector<std::string> rightColumnWhileOpen;
        std::vector<bool> givenShownWhileOpen;
        // Captures the rows while the message box is still open. Once it closes the rows are
        // emptied, and nothing would be left to check.
        platform_.whileMessageOpen = [&] {
            for (int i = 0; i < 3; ++i) {
                rightColumnWhileOpen.push_back(Utf8Text(Label(6000 + i)));
                givenShownWhileOpen.push_back(Shown(5000 + i));
            }
        };
        for (int c = 0; c < 3; ++c) {
            AskAndAnswer(cursors[c], expected[c], c == wrongColumn ? "?" : expected[c]);
            if (c < 2) {
                EXPECT_TRUE(platform_.messages.empty());
            }
        }
        ASSERT_EQ(platform_.messages.size(), 1u);
        EXPECT_EQ(platform_.messages[0].text, "Contrôle les réponses justes!");
        EXPECT_EQ(platform_.messages[0].caption, "");
        EXPECT_EQ(platform_.messages[0].icon, MessageIcon::None);
        // While the box is open every row still lists its right answer, the last one too.
        EXPECT_EQ(rightColumnWhileOpen,
                  (std::vector<std::string>{"Budapest", "hongrois", "forint"}));
        // Row 2's given answer is hidden because the answer box still lies over it; the box moves
        // only after the message is closed.
        EXPECT_EQ(givenShownWhileOpen, (std::vector<bool>{true, true, false}));
        EXPECT_EQ(LastAnswerWrong, 0);
        EXPECT_EQ(Utf8Text(Label(6002)), "");
    }
}

TEST_F(PanelTest, RestoringTheSecondOfThreeColumns) {
    Load({2, 8, 18, 25, 15, 10, 2, 3});
    ColumnLabels = {"Capitale :", "Langue :", "Monnaie :"};
    ShowPanel();
    session_->Prompt = "Pays :\nHongrie";
    session_->Columns = {1, 2, 3, 4};
    // OEM fields of the item: 0x82 is é in code page 850.
    session_->ItemFields = {"Hongrie", "Budapest", "hongrois", "forint"};
    // The right answer is made to differ from the typed one. Row 0 can then show that its given
    // cell comes from TypedAnswers and its right cell from the item's fields.
    session_->ItemFields[1] = "Budépest";
    TypedAnswers = {"Budapest", "", ""};
    // Cursor 2 means the second column is being answered, so the box goes over row 1 and only row
    // 0 is filled in. The right answers of rows 1 and 2 stay blank, or the learner would see them
    // too early.
    session_->AnswerCursor = 2;
    panel_->RestorePanelTexts("hon");
    EXPECT_EQ(Utf8Text(Label(1)), "Pays :\nHongrie");
    EXPECT_EQ(FromQString(panel_->RowAnswerEdit->text()), "hon");
    EXPECT_EQ(ControlRect(102), ControlRect(5001));
    EXPECT_FALSE(Shown(5001));
    EXPECT_EQ(Utf8Text(Label(5000)), "Budapest");
    EXPECT_EQ(Utf8Text(Label(6000)), "Budépest");
    EXPECT_EQ(Utf8Text(Label(6001)), "");
    EXPECT_EQ(Utf8Text(Label(6002)), "");
    EXPECT_EQ(Utf8Text(Label(4001)), "Langue :");
}

TEST_F(PanelTest, RestoreInSingleAnswerModeSetsPromptAndBoxOnly) {
    Load({});
    ShowPanel();
    session_->Prompt = "Traduis la commode ?";
    panel_->RestorePanelTexts("chest");
    EXPECT_EQ(Utf8Text(Label(1)), "Traduis la commode ?");
    EXPECT_EQ(FromQString(panel_->SingleAnswerEdit->text()), "chest");
    EXPECT_TRUE(platform_.questions.empty());  // a restore shows no new question
}

// A screen reader says each status value with its label and names the answer box after its
// question; what is drawn stays as it was.
TEST_F(PanelTest, StatusValuesAndTheAnswerBoxCarryTheNamesAScreenReaderSays) {
    Load({});
    session_->Level = 3;
    QuestionsAsked = 2;
    ShowPanel();
    // The drawn label has two spaces before its colon, the spoken name only one. In the same way,
    // the line break in the prompt below becomes a space in the box's name.
    EXPECT_EQ(Label(17)->accessibleName(), QStringLiteral("Niveau Actuel : 3"));
    EXPECT_EQ(Utf8Text(Label(17)), "3");
    EXPECT_EQ(Label(20)->accessibleName(), QStringLiteral("Articles jusqu'au Niveau : 30"));
    EXPECT_EQ(Label(23)->accessibleName(), QStringLiteral("Questions posées : 2"));
    session_->Prompt = "Traduis en italien :\nle livre";
    panel_->ShowQuestion();
    EXPECT_EQ(panel_->CurrentAnswerEdit()->accessibleName(),
              QStringLiteral("Traduis en italien : le livre"));
}

TEST_F(PanelTest, ShowQuestionSetsThePromptWhereTheModeSaysAndEmptiesTheBox) {
    struct Case {
        const char* name;
        std::int16_t mode;
        std::int16_t columns;
        std::int16_t cursor;
        bool promptShown;
    };
    // The prompt is replaced only when an item's first column is asked. That is cursor 1 with
    // several columns, but cursor 0 with a single one, because the cursor has then already come
    // round.
    const Case cases[] = {
        {"mode 1", 1, 1, 0, true},
        {"mode 2, first column", 2, 3, 1, true},
        {"mode 2, second column", 2, 3, 2, false},
        {"mode 2, last column", 2, 3, 0, false},
        {"mode 2, a single column", 2, 1, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Load({c.mode, 8, 16, 30, 20, 0, 1, c.columns});
        ShowPanel();
        // Marker texts: the prompt must keep its marker where the mode leaves it alone, while the
        // box must lose its own in every case.
        Label(1)->setText(QStringLiteral("before"));
        panel_->CurrentAnswerEdit()->setText(QStringLiteral("typed"));
        session_->Prompt = "Traduis été ?";
        session_->AnswerCursor = c.cursor;
        panel_->ShowQuestion();
        EXPECT_EQ(Utf8Text(Label(1)), c.promptShown ? "Traduis été ?" : "before");
        EXPECT_EQ(platform_.questions.size(), c.promptShown ? 1u : 0u);
        EXPECT_TRUE(panel_->CurrentAnswerEdit()->text().isEmpty());
    }
}

TEST_F(PanelTest, AnswersAreReadWholeEvenPastTheLongestAnswer) {
    // The longest answer has 5 characters; a longer typed answer is not cut to it, or
    // "Bogotá." would be judged right for "Bogotá".
    Load({1, 8, 16, 30, 5, 0, 1, 1});
    ShowPanel();
    std::string buffer;
    // The buffer is reused from case to case, so the empty answer at the end also checks that the
    // earlier text is replaced.
    for (const auto& [typed, read] :
         {std::pair{"abcde", "abcde"}, std::pair{"abcdefg", "abcdefg"}, std::pair{"", ""}}) {
        panel_->SingleAnswerEdit->setText(QString::fromLatin1(typed));
        panel_->ReadAnswer(buffer);
        EXPECT_EQ(buffer, read);
        panel_->GetAnswerText(buffer);
        EXPECT_EQ(buffer, read);
    }
    // Display mode 1 files nothing.
    EXPECT_TRUE(TypedAnswers.empty());
}

TEST_F(PanelTest, GetAnswerTextFilesNothingAndClearAnswerTouchesOnlyTheBox) {
    Load({2, 8, 18, 25, 15, 10, 2, 3});
    ShowPanel();
    AskAndAnswer(1, "Budapest", "Budapest");
    // With the cursor on 2, filing the text would put it in the second slot. The unchanged store
    // below shows that GetAnswerText only reads.
    session_->AnswerCursor = 2;
    panel_->RowAnswerEdit->setText(QStringLiteral("hon"));
    std::string buffer;
    panel_->GetAnswerText(buffer);
    EXPECT_EQ(buffer, "hon");
    EXPECT_EQ(TypedAnswers, (std::vector<std::string>{"Budapest", "", ""}));
    panel_->ClearAnswer();
    EXPECT_TRUE(panel_->RowAnswerEdit->text().isEmpty());
    EXPECT_EQ(Utf8Text(Label(5000)), "Budapest");
    EXPECT_EQ(TypedAnswers, (std::vector<std::string>{"Budapest", "", ""}));
}

TEST_F(PanelTest, TheAnswerStoreSurvivesARebuildOnlyWhileASessionIsRestored) {
    Load({2, 8, 18, 25, 15, 10, 2, 3});
    ShowPanel();
    EXPECT_EQ(panel_->AnswerStoreCreated, 1);
    TypedAnswers = {"Budapest", "", ""};
    // With this flag raised, a rebuild keeps the answers already typed; once it is lowered, the
    // next rebuild gives every column an empty slot again.
    RestoringSession = 1;
    panel_->RebuildPanel();
    EXPECT_EQ(TypedAnswers, (std::vector<std::string>{"Budapest", "", ""}));
    EXPECT_EQ(panel_->AnswerStoreCreated, 1);
    RestoringSession = 0;
    panel_->RebuildPanel();
    EXPECT_EQ(TypedAnswers, (std::vector<std::string>{"", "", ""}));
}

TEST_F(PanelTest, AFontChangeMovesNothing) {
    Load({2, 8, 18, 25, 15, 10, 2, 3});
    ShowPanel();
    const auto before = panel_->VisibleControls();
    dialog_->PanelFont = QFont(QStringLiteral("DejaVu Serif"), 30);
    // The layout is counted in cells of HorizontalDimension by VerticalDimension, not in font
    // sizes, so a font of 30 points changes the texts' look but not their places.
    panel_->ApplyFont(1);
    EXPECT_EQ(panel_->VisibleControls(), before);
    EXPECT_EQ(Label(1)->font().pointSize(), 30);
    EXPECT_EQ(Label(6002)->font().pointSize(), 30);
    EXPECT_EQ(panel_->RowAnswerEdit->font().pointSize(), 30);
    // The frames and the other answer box keep the dialog's font.
    EXPECT_NE(Label(32)->font().pointSize(), 30);
    EXPECT_NE(panel_->SingleAnswerEdit->font().pointSize(), 30);
}

TEST_F(PanelTest, RelayoutFollowsNewDimensionsAndDisplayMode) {
    Load({});
    ShowPanel();
    HorizontalDimension = 10;
    VerticalDimension = 20;
    panel_->Relayout();
    EXPECT_EQ(dialog_->width(), 650);  // 65 columns
    EXPECT_EQ(dialog_->height(), 15 * 20 + 20);
    EXPECT_EQ(ControlRect(101), (Rect{(650 - 320) / 2 + 20, 13 * 20 + 20, 300, 20}));
    // Another quiz in display mode 2: rows appear, the single box goes.
    session_->DisplayMode = 2;
    // The session's figures are changed first, then one Relayout rebuilds the rows from them: two
    // columns give two rows.
    session_->AnswerColumnCount = 2;
    session_->MaxLabelLen = 10;
    panel_->Relayout();
    EXPECT_EQ(panel_->RowCount, 2);
    EXPECT_FALSE(Shown(101));
    EXPECT_TRUE(Shown(102));
    EXPECT_TRUE(Shown(38));
    EXPECT_EQ(ControlRect(102), ControlRect(5000));
    // And back: no row controls are left behind.
    session_->DisplayMode = 1;
    panel_->Relayout();
    EXPECT_EQ(panel_->RowCount, 0);
    // Searches the dialog's children by object name instead of asking the panel, because a label
    // the panel no longer tracks would still sit on the dialog. The second search makes sure
    // control 1 was not created twice.
    EXPECT_EQ(dialog_->findChildren<QLabel*>(QStringLiteral("control-5000")).size(), 0);
    EXPECT_EQ(dialog_->findChildren<QLabel*>(QStringLiteral("control-1")).size(), 1);
}

}  // namespace
}  // namespace ardevo
