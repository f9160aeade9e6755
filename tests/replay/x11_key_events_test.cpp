#include "replay/x11_key_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ardevo {
namespace {

// One expected event: press or release, X key code, text, core state, auto-repeat.
struct Expected {
    bool press;
    std::uint32_t keycode;
    std::u16string text;
    std::uint32_t state;
    bool autoRepeat = false;
};

KeyChord Chord(const std::string& text, int repeat = 0) {
    std::string reason;
    auto chord = ParseKeyChord(text, reason);
    EXPECT_TRUE(chord) << text << ": " << reason;
    chord->repeat = repeat;
    return *chord;
}

void ExpectEvents(const std::vector<X11KeyEvent>& events, const std::vector<Expected>& expected,
                  const std::string& what) {
    ASSERT_EQ(events.size(), expected.size()) << what;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const auto& e = events[i];
        const auto& x = expected[i];
        SCOPED_TRACE(what + ", event " + std::to_string(i));
        EXPECT_EQ(e.type, x.press ? QEvent::KeyPress : QEvent::KeyRelease);
        EXPECT_EQ(e.keycode, x.keycode);
        EXPECT_EQ(e.text, QString::fromStdU16String(x.text));
        EXPECT_EQ(e.state, x.state);
        EXPECT_EQ(e.autoRepeat, x.autoRepeat);
    }
}

// Key codes on an X server with the evdev rules: the PC scan code + 8.
constexpr std::uint32_t kShiftL = 50, kControlL = 37, kCapsLock = 66, kF10 = 76, kF11 = 95,
                        kF12 = 96, kA = 38, kE = 26, kC = 54, k1 = 10, kSlash = 61, kTab = 23,
                        kReturn = 36;

TEST(X11KeyboardTest, ChordsArriveAsTheServerSendsThem) {
    struct Case {
        std::string chord;
        int repeat;
        std::vector<Expected> events;
    };
    const std::vector<Case> cases = {
        // Ctrl+A carries the control code and the Control bit; the Ctrl key comes first.
        {"Ctrl+a",
         0,
         {{true, kControlL, u"", 0},
          {true, kA, u"\x01", 0x4},
          {false, kA, u"\x01", 0x4},
          {false, kControlL, u"", 0x4}}},
        // A held function key is a key of its own, not a modifier bit.
        {"F11+e",
         0,
         {{true, kF11, u"", 0}, {true, kE, u"e", 0}, {false, kE, u"e", 0}, {false, kF11, u"", 0}}},
        {"Shift+F12+a",
         0,
         {{true, kShiftL, u"", 0},
          {true, kF12, u"", 0x1},
          {true, kA, u"A", 0x1},
          {false, kA, u"A", 0x1},
          {false, kF12, u"", 0x1},
          {false, kShiftL, u"", 0x1}}},
        // A capital letter and a shifted sign are typed with Shift on a US keyboard.
        {"A",
         0,
         {{true, kShiftL, u"", 0},
          {true, kA, u"A", 0x1},
          {false, kA, u"A", 0x1},
          {false, kShiftL, u"", 0x1}}},
        {"F11+!",
         0,
         {{true, kShiftL, u"", 0},
          {true, kF11, u"", 0x1},
          {true, k1, u"!", 0x1},
          {false, k1, u"!", 0x1},
          {false, kF11, u"", 0x1},
          {false, kShiftL, u"", 0x1}}},
        // Shift with a sign's key gives the key's other sign, as the layout has it.
        {"Shift+1",
         0,
         {{true, kShiftL, u"", 0},
          {true, k1, u"!", 0x1},
          {false, k1, u"!", 0x1},
          {false, kShiftL, u"", 0x1}}},
        {"Shift+F11+/",
         0,
         {{true, kShiftL, u"", 0},
          {true, kF11, u"", 0x1},
          {true, kSlash, u"?", 0x1},
          {false, kSlash, u"?", 0x1},
          {false, kF11, u"", 0x1},
          {false, kShiftL, u"", 0x1}}},
        {"Shift+Ctrl+a",
         0,
         {{true, kShiftL, u"", 0},
          {true, kControlL, u"", 0x1},
          {true, kA, u"\x01", 0x5},
          {false, kA, u"\x01", 0x5},
          {false, kControlL, u"", 0x5},
          {false, kShiftL, u"", 0x1}}},
        // Each repetition is a release and a press, both marked as auto-repeated.
        {"Ctrl+a",
         2,
         {{true, kControlL, u"", 0},
          {true, kA, u"\x01", 0x4},
          {false, kA, u"\x01", 0x4, true},
          {true, kA, u"\x01", 0x4, true},
          {false, kA, u"\x01", 0x4, true},
          {true, kA, u"\x01", 0x4, true},
          {false, kA, u"\x01", 0x4},
          {false, kControlL, u"", 0x4}}},
        {"F10+F11+c",
         0,
         {{true, kF10, u"", 0},
          {true, kF11, u"", 0},
          {true, kC, u"c", 0},
          {false, kC, u"c", 0},
          {false, kF11, u"", 0},
          {false, kF10, u"", 0}}},
        {"Tab", 0, {{true, kTab, u"\t", 0}, {false, kTab, u"\t", 0}}},
        {"Enter", 0, {{true, kReturn, u"\r", 0}, {false, kReturn, u"\r", 0}}},
    };
    for (const auto& c : cases) {
        X11Keyboard keyboard;
        ExpectEvents(keyboard.Chord(Chord(c.chord, c.repeat)), c.events, c.chord);
    }
}

TEST(X11KeyboardTest, CapsLockShowsOnlyInTheStateAndTheLettersCase) {
    X11Keyboard keyboard;
    // The lock takes hold with the press, so only the release carries it.
    ExpectEvents(keyboard.Chord(Chord("CapsLock")),
                 {{true, kCapsLock, u"", 0}, {false, kCapsLock, u"", 0x2}}, "on");
    EXPECT_TRUE(keyboard.CapsLock());
    ExpectEvents(keyboard.Chord(Chord("F11+e")),
                 {{true, kF11, u"", 0x2},
                  {true, kE, u"E", 0x2},
                  {false, kE, u"E", 0x2},
                  {false, kF11, u"", 0x2}},
                 "F11+e with Caps Lock");
    // Shift undoes Caps Lock for a letter.
    const auto shifted = keyboard.Chord(Chord("Shift+F10+a"));
    ASSERT_EQ(shifted.size(), 6u);
    EXPECT_EQ(shifted[2].text, QStringLiteral("a"));
    EXPECT_EQ(shifted[2].state, 0x3u);
    // Signs are not letters: Caps Lock leaves them alone.
    const auto sign = keyboard.Chord(Chord("1"));
    ASSERT_EQ(sign.size(), 2u);
    EXPECT_EQ(sign[0].text, QStringLiteral("1"));
    // Turning it off: the release of the second press still carries the lock.
    ExpectEvents(keyboard.Chord(Chord("CapsLock")),
                 {{true, kCapsLock, u"", 0x2}, {false, kCapsLock, u"", 0x2}}, "off");
    EXPECT_FALSE(keyboard.CapsLock());
    EXPECT_EQ(keyboard.Chord(Chord("e"))[0].state, 0u);
}

TEST(X11KeyboardTest, TypedCharactersFollowTheLayout) {
    X11Keyboard keyboard;
    ExpectEvents(keyboard.Character(U'b'), {{true, 56, u"b", 0}, {false, 56, u"b", 0}}, "b");
    ExpectEvents(keyboard.Character(U'?'),
                 {{true, kShiftL, u"", 0},
                  {true, 61, u"?", 0x1},
                  {false, 61, u"?", 0x1},
                  {false, kShiftL, u"", 0x1}},
                 "?");
    // A letter the US layout lacks comes on a borrowed key code that stands for no PC key.
    ExpectEvents(keyboard.Character(U'é'), {{true, 8, u"é", 0}, {false, 8, u"é", 0}}, "é");
    keyboard.Chord(Chord("CapsLock"));
    // With Caps Lock on, a capital needs no Shift and a small letter needs it.
    ExpectEvents(keyboard.Character(U'B'), {{true, 56, u"B", 0x2}, {false, 56, u"B", 0x2}}, "B");
    EXPECT_EQ(keyboard.Character(U'b').size(), 4u);
}

TEST(X11KeyboardTest, QtKeysAndSymbolsMatchThePlatformsOwn) {
    X11Keyboard keyboard;
    const auto ctrlA = keyboard.Chord(Chord("Ctrl+a"));
    EXPECT_EQ(ctrlA[1].key, Qt::Key_A);
    EXPECT_EQ(ctrlA[1].keysym, 0x61u);
    EXPECT_EQ(ctrlA[1].modifiers, Qt::ControlModifier);
    const auto exclam = keyboard.Chord(Chord("Shift+1"));
    EXPECT_EQ(exclam[1].key, Qt::Key_Exclam);
    EXPECT_EQ(exclam[1].keysym, 0x21u);
    const auto f4 = keyboard.Chord(Chord("F4"));
    EXPECT_EQ(f4[0].key, Qt::Key_F4);
    EXPECT_EQ(f4[0].keycode, 70u);
    EXPECT_EQ(f4[0].keysym, 0xFFC1u);
    const auto backtab = keyboard.Chord(Chord("Shift+Tab"));
    EXPECT_EQ(backtab[1].key, Qt::Key_Backtab);
    const auto esc = keyboard.Chord(Chord("Esc"));
    EXPECT_EQ(esc[0].key, Qt::Key_Escape);
    EXPECT_EQ(esc[0].keycode, 9u);
}

}  // namespace
}  // namespace ardevo
