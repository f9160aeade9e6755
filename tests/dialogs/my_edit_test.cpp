/*
 * Feeds the answer box hand-made key events and checks the text it ends up with. The fixture puts
 * the box and a second line edit in one shown window, and its helpers fill in the Qt key,
 * modifiers, X key code, X state, text and time of an event. A held F10, F11, F12 or Ctrl chooses
 * an accent table, and the letter pressed next is looked up there. The box remembers which keys
 * are down between events, so presses and releases must come in a real keyboard's order, and a
 * change of focus matters as well.
 */
#include "dialogs/my_edit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>
#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/qt_text.h"
#include "files/code_page.h"

namespace ardevo {
namespace {

// The X core modifier bits as the server reports the state before a key.
constexpr std::uint32_t kX11Shift = 0x1;
constexpr std::uint32_t kX11Lock = 0x2;
// These bits travel in the native modifiers of an event, apart from Qt's own modifier flags.
constexpr std::uint32_t kX11Control = 0x4;

// PC scan codes of the keys used here (US positions); the X key code is the scan code + 8.
const std::map<char, std::uint32_t> kLetterScanCodes = {
    {'a', 0x1E}, {'b', 0x30}, {'c', 0x2E}, {'e', 0x12}, {'i', 0x17}, {'n', 0x31},
    {'o', 0x18}, {'s', 0x1F}, {'u', 0x16}, {'x', 0x2D}, {'y', 0x15},
};
// Scan codes of the two signs on a US keyboard, where both need Shift; TypeSign relies on that
// layout.
constexpr std::uint32_t kScanExclam = 0x02;    // Shift+1
constexpr std::uint32_t kScanQuestion = 0x35;  // Shift+/
constexpr std::uint32_t kScanTab = 0x0F;
constexpr std::uint32_t kScanEnter = 0x1C;

// The window around the box; it counts the key presses that reach it.
class Window : public QWidget {
public:
    int keyPresses = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Qt passes a key press on to the parent when the focus widget does not accept it, so this
        // counts what the box let through.
        ++keyPresses;
        QWidget::keyPressEvent(event);
    }
};

// The modifiers in force while a letter is typed. Shift and Ctrl are keys held down, whereas caps
// is the lock being on.
struct KeyState {
    bool shift = false;
    bool caps = false;
    bool ctrl = false;
};

// Sends key events to the box with every native field an X server fills in.
class MyEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = std::make_unique<Window>();
        // The window is the parent of both edits and deletes them, so the raw pointers are good
        // for as long as window_ lives.
        edit_ = new MyEdit(window_.get(), 101, 101);
        edit_->setGeometry(0, 0, 200, 20);
        other_ = new QLineEdit(window_.get());
        other_->setGeometry(0, 30, 200, 20);
        window_->show();
        window_->activateWindow();
        // A widget holds the focus only in an active window. Activating it by hand and running the
        // event loop once makes sure the box has the focus before the first key is sent.
        QApplication::setActiveWindow(window_.get());
        edit_->setFocus();
        QApplication::processEvents();
    }

    // `time`: the X server's time stamp in milliseconds; 0 is an event made by a program.
    void Send(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, std::uint32_t scan,
              std::uint32_t state, const QString& text, bool autoRepeat = false,
              std::uint64_t time = 0) {
        // 0 stays 0 and stands for an event without native fields; otherwise 0x1E, the A key,
        // becomes X key code 38.
        const std::uint32_t keycode = scan == 0 ? 0 : scan + 8;
        // On X, Qt's native scan code field carries the X key code, and the native modifiers carry
        // the X state. The virtual key is left at 0.
        QKeyEvent event(type, key, modifiers, keycode, 0, state, text, autoRepeat, 1);
        event.setTimestamp(time);
        // Goes to whatever has the focus, as a real key would, and to the box when nothing has.
        // sendEvent returns after the event was handled, so the text can be checked at once.
        QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget()
                                                            : static_cast<QWidget*>(edit_),
                                &event);
    }

    // Caps Lock is left out because Qt has no modifier flag for it; the box can learn of it from
    // the native state or the letter's case.
    static Qt::KeyboardModifiers Modifiers(const KeyState& s) {
        Qt::KeyboardModifiers m;
        if (s.shift)
            m |= Qt::ShiftModifier;
        if (s.ctrl)
            m |= Qt::ControlModifier;
        return m;
    }
    static std::uint32_t NativeState(const KeyState& s) {
        return (s.shift ? kX11Shift : 0) | (s.caps ? kX11Lock : 0) | (s.ctrl ? kX11Control : 0);
    }

    void FunctionKey(int n, bool down, bool autoRepeat = false) {
        const int key = Qt::Key_F10 + (n - 10);
        // F11 and F12 do not follow F10 in scan code order, so the codes are listed, while the Qt
        // keys can be counted up from Key_F10.
        const std::uint32_t scan = n == 10 ? 0x44 : n == 11 ? 0x57 : 0x58;
        Send(down ? QEvent::KeyPress : QEvent::KeyRelease, key, {}, scan, 0, QString(), autoRepeat);
    }

    // One press of a letter key, as X delivers it under the given modifiers.
    void Letter(char letter, const KeyState& s = {}, bool autoRepeat = false,
                QEvent::Type type = QEvent::KeyPress, std::uint64_t time = 0) {
        // Key code, scan code and control character are all worked out from the lower-case letter,
        // so the caller's case plays no part here. Capitals come from the state alone.
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
        QString text;
        if (s.ctrl) {
            // With Ctrl down the text is a control character: a gives 1, s gives 0x13.
            text = QChar(static_cast<char16_t>(lower - 'a' + 1));
        } else {
            // Shift and Caps Lock cancel out: one of them gives a capital, both together give a
            // small letter.
            const bool upper = s.shift != s.caps;
            text = QChar(static_cast<char16_t>(upper ? std::toupper(lower) : lower));
        }
        // at() throws for a letter missing from the scan code map, so a new test letter needs an
        // entry there first.
        Send(type, Qt::Key_A + (lower - 'a'), Modifiers(s), kLetterScanCodes.at(lower),
             NativeState(s), text, autoRepeat, time);
    }
    // The release is part of typing: without it the box would still hold the letter as down and
    // could take its next press for a repeat.
    void TypeLetter(char letter, const KeyState& s = {}) {
        Letter(letter, s);
        Letter(letter, s, false, QEvent::KeyRelease);
    }
    // Handles two signs only: anything other than ! is sent as the question mark key.
    void TypeSign(char sign, const KeyState& s) {
        const std::uint32_t scan = sign == '!' ? kScanExclam : kScanQuestion;
        const int key = sign == '!' ? Qt::Key_Exclam : Qt::Key_Question;
        Send(QEvent::KeyPress, key, Modifiers(s), scan, NativeState(s), QString(QChar(sign)));
        Send(QEvent::KeyRelease, key, Modifiers(s), scan, NativeState(s), QString(QChar(sign)));
    }

    std::string Text() const { return FromQString(edit_->text()); }
    void SetText(const std::string& utf8) { edit_->setText(ToQString(utf8)); }

    std::unique_ptr<Window> window_;
    MyEdit* edit_ = nullptr;
    QLineEdit* other_ = nullptr;
};

struct TableCase {
    const char* held;  // "F10", "F11", "F12" or "Ctrl"
    char typed;        // a letter (upper case: Shift held) or ! ?
    const char* inserted;
};

// Every entry of the lower and upper tables, and F11 with a capital S, which has none.
const TableCase kTableCases[] = {
    {"F10", 'a', "â"},  {"F10", 'e', "ê"},  {"F10", 'i', "î"},  {"F10", 'o', "ô"},
    {"F10", 'u', "û"},  {"F11", 'a', "á"},  {"F11", 'c', "ç"},  {"F11", 'e', "é"},
    {"F11", 'i', "í"},  {"F11", 'n', "ñ"},  {"F11", 'o', "ó"},  {"F11", 's', "ß"},
    {"F11", 'u', "ú"},  {"F12", 'a', "à"},  {"F12", 'e', "è"},  {"F12", 'i', "ì"},
    {"F12", 'o', "ò"},  {"F12", 'u', "ù"},  {"Ctrl", 'a', "ä"}, {"Ctrl", 'e', "ë"},
    {"Ctrl", 'i', "ï"}, {"Ctrl", 'o', "ö"}, {"Ctrl", 'u', "ü"}, {"Ctrl", 'y', "ÿ"},
    {"F10", 'A', "Â"},  {"F10", 'E', "Ê"},  {"F10", 'I', "Î"},  {"F10", 'O', "Ô"},
    {"F10", 'U', "Û"},  {"F11", '!', "¡"},  {"F11", '?', "¿"},  {"F11", 'A', "Á"},
    {"F11", 'C', "Ç"},  {"F11", 'E', "É"},  {"F11", 'I', "Í"},  {"F11", 'N', "Ñ"},
    {"F11", 'O', "Ó"},  {"F11", 'U', "Ú"},  {"F12", 'A', "À"},  {"F12", 'E', "È"},
    {"F12", 'I', "Ì"},  {"F12", 'O', "Ò"},  {"F12", 'U', "Ù"},  {"Ctrl", 'A', "Ä"},
    {"Ctrl", 'E', "Ë"}, {"Ctrl", 'I', "Ï"}, {"Ctrl", 'O', "Ö"}, {"Ctrl", 'U', "Ü"},
    {"Ctrl", 'Y', "Ÿ"}, {"F11", 'S', "S"},
};

TEST_F(MyEditTest, EveryTableEntryTypedAsOnAnXKeyboard) {
    for (const auto& c : kTableCases) {
        SCOPED_TRACE(std::string(c.held) + "+" + c.typed);
        edit_->clear();
        const std::string held = c.held;
        KeyState s;
        // Shift is derived from the typed character, as on the US layout: capitals and both signs
        // need it.
        s.shift =
            std::isupper(static_cast<unsigned char>(c.typed)) || c.typed == '!' || c.typed == '?';
        s.ctrl = held == "Ctrl";
        // 0 stands for Ctrl, which is no separate key event here and reaches the box only through
        // the letter's modifiers and state.
        const int f = held == "F10" ? 10 : held == "F11" ? 11 : held == "F12" ? 12 : 0;
        if (f)
            FunctionKey(f, true);
        if (std::isalpha(static_cast<unsigned char>(c.typed))) {
            TypeLetter(c.typed, s);
        } else {
            TypeSign(c.typed, s);
        }
        // Letting go before the next round keeps one case's function key from choosing the table
        // for the next.
        if (f)
            FunctionKey(f, false);
        EXPECT_EQ(Text(), c.inserted);
    }
}

// Shift or Caps Lock alone, or both, select the upper set, while the letter's own case follows
// from one being on without the other. With both on, F10 finds a small a in a set of capitals, has
// no match, and the plain letter goes in.
TEST_F(MyEditTest, CapsLockAndShiftChooseTheTableSet) {
    struct Case {
        const char* name;
        int f;
        char typed;
        KeyState state;
        const char* inserted;
    };
    const Case cases[] = {
        {"F11 e, Caps Lock on: the letter arrives as E", 11, 'e', {false, true, false}, "É"},
        {"F10 a, Caps Lock and Shift: a lower-case letter in the upper set",
         10,
         'a',
         {true, true, false},
         "a"},
        {"plain e, Caps Lock on", 0, 'e', {false, true, false}, "E"},
        {"Ctrl+A, Caps Lock on", 0, 'a', {false, true, true}, "Ä"},
        {"F11 e, Shift", 11, 'e', {true, false, false}, "É"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        edit_->clear();
        if (c.f)
            FunctionKey(c.f, true);
        TypeLetter(c.typed, c.state);
        if (c.f)
            FunctionKey(c.f, false);
        EXPECT_EQ(Text(), c.inserted);
    }
}

// The inverted mark stands in the upper set alone. No Shift is reported here, so Caps Lock
// decides: off, F11 looks in the lower set, finds nothing and ! goes in as typed; on, it becomes
// ¡.
TEST_F(MyEditTest, AnExclamationMarkWithoutShiftTakesTheTableOnlyWithCapsLock) {
    // A layout where ! needs no Shift.
    for (const auto& [caps, inserted] : {std::pair{false, "!"}, std::pair{true, "¡"}}) {
        edit_->clear();
        FunctionKey(11, true);
        const std::uint32_t state = caps ? kX11Lock : 0;
        Send(QEvent::KeyPress, Qt::Key_Exclam, {}, 0x35, state, QStringLiteral("!"));
        FunctionKey(11, false);
        EXPECT_EQ(Text(), inserted) << caps;
    }
}

// With F10 down, a gives â although F12 would give à, and c stays c although F11 would give ç. A
// miss in F10's table ends the search.
TEST_F(MyEditTest, F10WinsOverF11AndF12) {
    FunctionKey(10, true);
    FunctionKey(12, true);
    TypeLetter('a');
    FunctionKey(12, false);
    FunctionKey(11, true);
    TypeLetter('c');  // F10 has no c, and F11's table is not consulted
    FunctionKey(11, false);
    FunctionKey(10, false);
    EXPECT_EQ(Text(), "âc");
}

// A line edit takes Ctrl+A as select all, so the press and its repeats must be kept from it even
// when they insert nothing. The first press adds ä and the three repeats add no more.
TEST_F(MyEditTest, CtrlAGivesOneUmlautAndNeverSelectsAll) {
    SetText("xyz");
    KeyState ctrl;
    ctrl.ctrl = true;
    Letter('a', ctrl);
    for (int i = 0; i < 3; ++i)
        Letter('a', ctrl, true);  // held: auto-repeated presses
    Letter('a', ctrl, false, QEvent::KeyRelease);
    EXPECT_EQ(Text(), "xyzä");
    EXPECT_FALSE(edit_->hasSelectedText());
}

// One key event as the X server timed it and as Qt marked it.
struct KeyStep {
    // FocusAwayAndBack sends no key event, so the other members mean nothing for it.
    enum Kind { Press, Release, FocusAwayAndBack } kind;
    char key = 0;  // a letter, 'C' for the left Ctrl key, 'F' for F11
    std::uint64_t time = 0;
    bool marked = false;  // Qt's auto-repeat mark
};

// One named run of steps and the whole text it should leave in an empty box.
struct KeyOrderCase {
    const char* name;
    std::vector<KeyStep> steps;
    const char* typed;
};

constexpr auto P = KeyStep::Press;
constexpr auto R = KeyStep::Release;
constexpr KeyStep kFocusAwayAndBack{KeyStep::FocusAwayAndBack};

// The orders in which an X server's events reach the box, Qt's mark right or wrong.
const KeyOrderCase kKeyOrderCases[] = {
    {"Ctrl+A pressed twice",
     {{P, 'C', 10}, {P, 'a', 100}, {R, 'a', 180}, {P, 'a', 400}, {R, 'a', 480}, {R, 'C', 500}},
     "ää"},
    {"Ctrl+A held, each repeat's release and press marked by Qt",
     {{P, 'C', 10},
      {P, 'a', 100},
      {R, 'a', 760, true},
      {P, 'a', 760, true},
      {R, 'a', 800, true},
      {P, 'a', 800, true},
      {R, 'a', 900},
      {R, 'C', 950}},
     "ä"},
    {"Ctrl+A held, each release read before its press arrived: nothing marked",
     {{P, 'C', 10},
      {P, 'a', 100},
      {R, 'a', 760},
      {P, 'a', 760},
      {R, 'a', 800},
      {P, 'a', 800},
      {R, 'a', 900},
      {R, 'C', 950}},
     "ä"},
    {"Ctrl+A held, repeated as presses with no release",
     {{P, 'C', 10}, {P, 'a', 100}, {P, 'a', 760}, {P, 'a', 800}, {R, 'a', 900}},
     "ä"},
    {"a release and a press of the same time with another key between are two presses",
     {{P, 'C', 10},
      {P, 'a', 100},
      {R, 'a', 300},
      {P, 'e', 300},
      {R, 'e', 350},
      {P, 'a', 350},
      {R, 'a', 400}},
     "äëä"},
    {"Ctrl held until it repeats, then Ctrl+A twice",
     {{P, 'C', 10},
      {R, 'C', 670},
      {P, 'C', 670},
      {R, 'C', 710},
      {P, 'C', 710},
      {P, 'a', 800},
      {R, 'a', 850},
      {P, 'a', 900},
      {R, 'a', 950},
      {R, 'C', 990}},
     "ää"},
    {"F11 held until it repeats, unmarked, then e; e again once F11 is up",
     {{P, 'F', 10},
      {R, 'F', 670},
      {P, 'F', 670},
      {R, 'F', 710},
      {P, 'F', 710},
      {P, 'e', 800},
      {R, 'e', 850},
      {R, 'F', 900},
      {P, 'e', 950},
      {R, 'e', 990}},
     "ée"},
    {"F11+e held: the accented letter repeats",
     {{P, 'F', 10},
      {P, 'e', 100},
      {R, 'e', 760},
      {P, 'e', 760},
      {R, 'e', 800},
      {P, 'e', 800},
      {R, 'e', 900},
      {R, 'F', 950}},
     "ééé"},
    {"Ctrl+A held while the focus goes away and back: its repeats stay repeats",
     {{P, 'C', 10},
      {P, 'a', 100},
      kFocusAwayAndBack,
      {R, 'a', 760},
      {P, 'a', 760},
      {R, 'a', 900},
      {R, 'C', 950}},
     "ä"},
    {"Ctrl+A released while the focus was away, then pressed again",
     {{P, 'C', 10},
      {P, 'a', 100},
      kFocusAwayAndBack,
      {P, 'a', 2000},
      {R, 'a', 2100},
      {R, 'C', 2200}},
     "ää"},
    {"F11 released while the focus was away",
     {{P, 'F', 10}, kFocusAwayAndBack, {P, 'e', 2000}, {R, 'e', 2100}},
     "e"},
};

// A release and a press of one key with the same time and no other key between them count as a
// repeat, and so does a press without a release. The Ctrl table ignores repeats: up at 180 and
// down at 400 gives a second ä, up and down at 760 does not. The F11 table lets the letter repeat,
// so three presses of e give ééé. After the focus was away, a press with no release before it
// counts as new.
TEST_F(MyEditTest, RepeatsAreToldFromTheKeysThatAreDownNotFromQtsMark) {
    for (const auto& c : kKeyOrderCases) {
        SCOPED_TRACE(c.name);
        edit_->clear();
        KeyState s;
        for (const KeyStep& step : c.steps) {
            // Goes through the second edit so the box really loses the focus. Both event loop runs
            // let the change take effect before the next key. The test's own Ctrl state stays as
            // it was, as the user may still be holding the key.
            if (step.kind == KeyStep::FocusAwayAndBack) {
                other_->setFocus();
                QApplication::processEvents();
                edit_->setFocus();
                QApplication::processEvents();
                continue;
            }
            const auto type = step.kind == KeyStep::Press ? QEvent::KeyPress : QEvent::KeyRelease;
            if (step.key == 'C') {
                // X reports the state before the key: Control is set on its release only.
                s.ctrl = step.kind == KeyStep::Press;
                // Qt's flags are taken after the key and the X state before it: a press carries
                // ControlModifier with state 0, the release no flag with the Control bit.
                Send(type, Qt::Key_Control, Modifiers(s), 0x1D, s.ctrl ? 0 : kX11Control, QString(),
                     step.marked, step.time);
            } else if (step.key == 'F') {
                Send(type, Qt::Key_F11, Modifiers(s), 0x57, NativeState(s), QString(), step.marked,
                     step.time);
            } else {
                Letter(step.key, s, step.marked, type, step.time);
            }
        }
        EXPECT_EQ(Text(), c.typed);
        // A Ctrl+A that slipped through to the line edit would leave the text right but selected.
        EXPECT_FALSE(edit_->hasSelectedText());
    }
}

// The Ctrl table wants the letter from its own scan code, not just the Qt key. When they disagree,
// the press is swallowed: no ä, no plain a and no select all.
TEST_F(MyEditTest, CtrlLetterNotFromItsOwnKeyIsDiscarded) {
    SetText("xyz");
    struct Case {
        const char* name;
        std::uint32_t scan;
        std::uint32_t state;
        QString text;
    };
    const Case cases[] = {
        // Qt's synthetic events carry no native fields and the letter as text.
        {"no native fields", 0, 0, QStringLiteral("a")},
        // The A key of a layout where it does not sit at scan code 0x1E.
        {"A at the Q position", 0x10, kX11Control, QString(QChar(char16_t{1}))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Send(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, c.scan, c.state, c.text);
        EXPECT_EQ(Text(), "xyz");
        EXPECT_FALSE(edit_->hasSelectedText());
    }
}

// A held function key takes the place of the Ctrl table, so Ctrl+A falls through to the line edit
// and selects xyz. Typing b then replaces the selection, which leaves b alone.
TEST_F(MyEditTest, CtrlAWhileF12IsHeldIsTheLineEditsOwn) {
    SetText("xyz");
    FunctionKey(12, true);
    KeyState ctrl;
    ctrl.ctrl = true;
    TypeLetter('a', ctrl);
    FunctionKey(12, false);
    EXPECT_EQ(Text(), "xyz");
    EXPECT_TRUE(edit_->hasSelectedText());
    TypeLetter('b');
    EXPECT_EQ(Text(), "b");
}

// Qt normally uses Tab to move the focus before a widget's key handler sees it. The second edit
// gives the focus somewhere to go, so a box that failed to stop Tab would be noticed.
TEST_F(MyEditTest, TabIsDiscardedAndTheFocusStays) {
    SetText("ab");
    Send(QEvent::KeyPress, Qt::Key_Tab, {}, kScanTab, 0, QStringLiteral("\t"));
    Send(QEvent::KeyRelease, Qt::Key_Tab, {}, kScanTab, 0, QStringLiteral("\t"));
    EXPECT_EQ(Text(), "ab");
    EXPECT_EQ(QApplication::focusWidget(), edit_);
}

TEST_F(MyEditTest, HeldFunctionKeysFollowTheirOwnEvents) {
    FunctionKey(11, true);
    for (int i = 0; i < 2; ++i) {
        // Auto-repeat: release and press pairs that keep the key down.
        FunctionKey(11, false, true);
        FunctionKey(11, true, true);
    }
    // A repeat's release must not count as letting go, or the e typed next would come out plain.
    // Just the unmarked release further down ends the hold.
    EXPECT_TRUE(edit_->F11Held());
    TypeLetter('e');
    FunctionKey(11, false);
    EXPECT_FALSE(edit_->F11Held());
    TypeLetter('e');
    EXPECT_EQ(Text(), "ée");
}

// Keys let go in another widget send their release there. Without forgetting them on focus loss,
// the box would keep accenting letters after the user returned.
TEST_F(MyEditTest, LosingTheFocusForgetsTheHeldKeys) {
    FunctionKey(10, true);
    FunctionKey(11, true);
    FunctionKey(12, true);
    other_->setFocus();
    QApplication::processEvents();
    edit_->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(edit_->F10Held() || edit_->F11Held() || edit_->F12Held());
    TypeLetter('e');
    EXPECT_EQ(Text(), "e");
}

TEST_F(MyEditTest, AnAccentedLetterReplacesTheSelection) {
    SetText("abc");
    // Selects the b alone. The accented letter has to go in the way typing does, replacing what is
    // selected, and not be added beside it.
    edit_->setSelection(1, 1);
    FunctionKey(11, true);
    TypeLetter('e');
    FunctionKey(11, false);
    EXPECT_EQ(Text(), "aéc");
}

// An input method (ibus, fcitx, the compose table behind dead keys) hands over what it composed
// as one commit, not as key presses: the box takes it as it is, in any script, and a letter
// typed after it still goes through the accent tables.
TEST_F(MyEditTest, WhatAnInputMethodCommitsIsTaken) {
    // Qt sends input method events only to widgets with this attribute set.
    EXPECT_TRUE(edit_->testAttribute(Qt::WA_InputMethodEnabled));
    // A Chinese character, a Latin letter outside the accent tables, right-to-left text, and an e
    // with a separate combining accent. The last one must stay two code points, so the box may not
    // compose it.
    for (const QString& commit : {QStringLiteral("水"), QStringLiteral("ř"),
                                  QStringLiteral("مرحبا"), QStringLiteral("e\u0301")}) {
        SetText("");
        // Text still being composed is shown but does not belong to text(). The commit replaces
        // it, so "pre" must leave no trace.
        QInputMethodEvent preedit(QStringLiteral("pre"), {});
        QApplication::sendEvent(edit_, &preedit);
        QInputMethodEvent event;
        event.setCommitString(commit);
        QApplication::sendEvent(edit_, &event);
        EXPECT_EQ(edit_->text(), commit);
    }
    FunctionKey(11, true);
    TypeLetter('e');
    FunctionKey(11, false);
    // The text of the loop's last round is still there. The é after it is a single code point from
    // the F11 table, unlike the committed pair before it.
    EXPECT_EQ(edit_->text(), QStringLiteral("e\u0301é"));
}

// The box was built with 101 and holds one character less. Once it is full, the accented and the
// plain e are both dropped, so inserting from a table obeys the same limit as typing.
TEST_F(MyEditTest, TheBoxHoldsAHundredCharacters) {
    EXPECT_EQ(edit_->maxLength(), 100);
    SetText(std::string(100, 'x'));
    FunctionKey(11, true);
    TypeLetter('e');
    FunctionKey(11, false);
    TypeLetter('e');
    EXPECT_EQ(Text(), std::string(100, 'x'));
}

// Enter is reported through the signal and accepted by the box; a press left unaccepted would
// travel on to the window. The text is left in place for the receiver to read.
TEST_F(MyEditTest, EnterIsTheAnswerAndGoesNoFurther) {
    int entered = 0;
    QObject::connect(edit_, &MyEdit::answerEntered, [&] { ++entered; });
    SetText("Paris");
    Send(QEvent::KeyPress, Qt::Key_Return, {}, kScanEnter, 0, QStringLiteral("\r"));
    Send(QEvent::KeyRelease, Qt::Key_Return, {}, kScanEnter, 0, QStringLiteral("\r"));
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(window_->keyPresses, 0);
    EXPECT_EQ(Text(), "Paris");
}

// Before delivering a key press, Qt asks the focus widget whether it wants to override a shortcut.
// The box has to claim the letters of its Ctrl table at that point and leave other keys alone, or
// either the accents or the accelerators would stop working.
TEST_F(MyEditTest, AcceleratorsStillReachTheirShortcutsButTheCtrlTableIsTheBoxs) {
    std::map<std::string, int> fired;
    const auto shortcut = [&](const char* keys) {
        auto* s = new QShortcut(QKeySequence(QString::fromLatin1(keys)), window_.get());
        // With this context a shortcut of the window also fires while the focus is in a child,
        // which is where the box has it.
        s->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(s, &QShortcut::activated, [&fired, keys] { ++fired[keys]; });
    };
    for (const char* keys : {"F1", "F6", "Esc", "Ctrl+S", "Ctrl+A", "Ctrl+O"})
        shortcut(keys);
    SetText("ab");
    Send(QEvent::KeyPress, Qt::Key_F1, {}, 0x3B, 0, QString());
    Send(QEvent::KeyPress, Qt::Key_F6, {}, 0x40, 0, QString());
    Send(QEvent::KeyPress, Qt::Key_Escape, {}, 0x01, 0, QStringLiteral("\x1b"));
    // The s has an entry under F11 but none under Ctrl, so this press is left to the shortcut.
    Send(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier, kLetterScanCodes.at('s'), kX11Control,
         QString(QChar(char16_t{0x13})));
    KeyState ctrl;
    ctrl.ctrl = true;
    // The line edit claims Ctrl+A for itself, but not Ctrl+O: the table takes both first.
    Letter('a', ctrl);
    Letter('o', ctrl);
    // A key enters the map when its shortcut first fires, so the missing Ctrl+A and Ctrl+O show
    // that theirs did not.
    EXPECT_EQ(fired, (std::map<std::string, int>{{"F1", 1}, {"F6", 1}, {"Esc", 1}, {"Ctrl+S", 1}}));
    EXPECT_EQ(Text(), "abäö");
}

}  // namespace
}  // namespace ardevo
