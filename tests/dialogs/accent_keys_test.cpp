#include "dialogs/accent_keys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

namespace ardevo {

void PrintTo(const CharDecision& d, std::ostream* os) {
    switch (d.action) {
        case CharAction::Insert:
            *os << "Insert 0x" << std::hex << static_cast<std::uint32_t>(d.inserted) << std::dec;
            break;
        case CharAction::PassOn:
            *os << "PassOn";
            break;
        case CharAction::Discard:
            *os << "Discard";
            break;
    }
}

namespace {

enum class Held { F10, F11, F12, None };
enum class CaseSet { Lower, Upper };

// Written out here from the keyboard scheme the user is shown, not taken from the program's
// tables, so that a wrong or missing entry there shows up.
struct Mapping {
    CaseSet set;
    Held held;
    std::uint16_t key;
    std::uint16_t keyData;  // what a real press of the letter key carries; only Ctrl needs it
    char32_t inserted;
};

using enum CaseSet;
using enum Held;

const std::vector<Mapping> kExpected = {
    {Lower, F10, 0x61, 0x1E, 0xE2},   // a â
    {Lower, F10, 0x65, 0x12, 0xEA},   // e ê
    {Lower, F10, 0x69, 0x17, 0xEE},   // i î
    {Lower, F10, 0x6F, 0x18, 0xF4},   // o ô
    {Lower, F10, 0x75, 0x16, 0xFB},   // u û
    {Lower, F11, 0x61, 0x1E, 0xE1},   // a á
    {Lower, F11, 0x63, 0x2E, 0xE7},   // c ç
    {Lower, F11, 0x65, 0x12, 0xE9},   // e é
    {Lower, F11, 0x69, 0x17, 0xED},   // i í
    {Lower, F11, 0x6E, 0x31, 0xF1},   // n ñ
    {Lower, F11, 0x6F, 0x18, 0xF3},   // o ó
    {Lower, F11, 0x73, 0x1F, 0xDF},   // s ß
    {Lower, F11, 0x75, 0x16, 0xFA},   // u ú
    {Lower, F12, 0x61, 0x1E, 0xE0},   // a à
    {Lower, F12, 0x65, 0x12, 0xE8},   // e è
    {Lower, F12, 0x69, 0x17, 0xEC},   // i ì
    {Lower, F12, 0x6F, 0x18, 0xF2},   // o ò
    {Lower, F12, 0x75, 0x16, 0xF9},   // u ù
    {Lower, None, 0x01, 0x1E, 0xE4},  // Ctrl+A ä
    {Lower, None, 0x05, 0x12, 0xEB},  // Ctrl+E ë
    {Lower, None, 0x09, 0x17, 0xEF},  // Ctrl+I ï
    {Lower, None, 0x0F, 0x18, 0xF6},  // Ctrl+O ö
    {Lower, None, 0x15, 0x16, 0xFC},  // Ctrl+U ü
    {Lower, None, 0x19, 0x15, 0xFF},  // Ctrl+Y ÿ

    {Upper, F10, 0x41, 0x1E, 0xC2},    // A Â
    {Upper, F10, 0x45, 0x12, 0xCA},    // E Ê
    {Upper, F10, 0x49, 0x17, 0xCE},    // I Î
    {Upper, F10, 0x4F, 0x18, 0xD4},    // O Ô
    {Upper, F10, 0x55, 0x16, 0xDB},    // U Û
    {Upper, F11, 0x21, 0x02, 0xA1},    // ! ¡
    {Upper, F11, 0x3F, 0x35, 0xBF},    // ? ¿
    {Upper, F11, 0x41, 0x1E, 0xC1},    // A Á
    {Upper, F11, 0x43, 0x2E, 0xC7},    // C Ç
    {Upper, F11, 0x45, 0x12, 0xC9},    // E É
    {Upper, F11, 0x49, 0x17, 0xCD},    // I Í
    {Upper, F11, 0x4E, 0x31, 0xD1},    // N Ñ
    {Upper, F11, 0x4F, 0x18, 0xD3},    // O Ó
    {Upper, F11, 0x55, 0x16, 0xDA},    // U Ú
    {Upper, F12, 0x41, 0x1E, 0xC0},    // A À
    {Upper, F12, 0x45, 0x12, 0xC8},    // E È
    {Upper, F12, 0x49, 0x17, 0xCC},    // I Ì
    {Upper, F12, 0x4F, 0x18, 0xD2},    // O Ò
    {Upper, F12, 0x55, 0x16, 0xD9},    // U Ù
    {Upper, None, 0x01, 0x1E, 0xC4},   // Ctrl+A Ä
    {Upper, None, 0x05, 0x12, 0xCB},   // Ctrl+E Ë
    {Upper, None, 0x09, 0x17, 0xCF},   // Ctrl+I Ï
    {Upper, None, 0x0F, 0x18, 0xD6},   // Ctrl+O Ö
    {Upper, None, 0x15, 0x16, 0xDC},   // Ctrl+U Ü
    {Upper, None, 0x19, 0x15, 0x178},  // Ctrl+Y Ÿ
};

struct CaseState {
    bool shift;
    bool capsLock;
};

// Either key alone brings in the upper set, and so do both together.
const std::vector<CaseState> kLowerStates = {{false, false}};
const std::vector<CaseState> kUpperStates = {{true, false}, {false, true}, {true, true}};
const std::vector<CaseState> kAllStates = {
    {false, false}, {true, false}, {false, true}, {true, true}};

CaseSet SetOf(CaseState s) {
    return s.shift || s.capsLock ? CaseSet::Upper : CaseSet::Lower;
}

HeldKeys Keys(Held held, CaseState s) {
    HeldKeys keys;
    keys.shift = s.shift;
    keys.capsLock = s.capsLock;
    keys.f10 = held == Held::F10;
    keys.f11 = held == Held::F11;
    keys.f12 = held == Held::F12;
    return keys;
}

CharDecision Insert(char32_t c) {
    return {CharAction::Insert, c};
}
const CharDecision kPassOn = {CharAction::PassOn, 0};
const CharDecision kDiscard = {CharAction::Discard, 0};

std::optional<Mapping> Find(CaseSet set, Held held, std::uint16_t key) {
    for (const Mapping& m : kExpected) {
        if (m.set == set && m.held == held && m.key == key) {
            return m;
        }
    }
    return std::nullopt;
}

const char* Name(Held held) {
    switch (held) {
        case Held::F10:
            return "F10";
        case Held::F11:
            return "F11";
        case Held::F12:
            return "F12";
        case Held::None:
            return "no function key";
    }
    return "?";
}

TEST(AccentKeysTest, EveryMappedKeyInsertsItsLetter) {
    for (const Mapping& m : kExpected) {
        for (CaseState s : m.set == CaseSet::Lower ? kLowerStates : kUpperStates) {
            SCOPED_TRACE(testing::Message() << Name(m.held) << " key 0x" << std::hex << m.key
                                            << " shift " << s.shift << " caps " << s.capsLock);
            EXPECT_EQ(DecideChar({m.key, 1, m.keyData}, Keys(m.held, s)), Insert(m.inserted));
        }
    }
}

// Every 16-bit code is tried, so an extra entry, a letter in the wrong set (F11 with a capital
// S, "!" without Shift) or a code cut to a byte (0x161 taken for "a") is caught.
TEST(AccentKeysTest, FunctionKeyTablesPassOnEveryOtherCode) {
    for (Held held : {Held::F10, Held::F11, Held::F12}) {
        for (CaseState s : kAllStates) {
            int failures = 0;
            for (std::uint32_t key = 0; key <= 0xFFFF && failures < 5; ++key) {
                const auto code = static_cast<std::uint16_t>(key);
                const std::optional<Mapping> m = Find(SetOf(s), held, code);
                // The function-key tables look at the code only: an auto-repeated press still
                // maps, and a control code with its letter's scan code is not a Ctrl entry.
                const CharDecision got = DecideChar({code, 1, 0x401E}, Keys(held, s));
                const CharDecision want = m ? Insert(m->inserted) : kPassOn;
                if (got != want) {
                    ++failures;
                    ADD_FAILURE() << Name(held) << " shift " << s.shift << " caps " << s.capsLock
                                  << " key 0x" << std::hex << key << ": got "
                                  << testing::PrintToString(got) << ", want "
                                  << testing::PrintToString(want);
                }
            }
        }
    }
}

TEST(AccentKeysTest, CtrlTablePassesOnEveryOtherCode) {
    for (CaseState s : kAllStates) {
        int failures = 0;
        for (std::uint32_t key = 0; key <= 0xFFFF && failures < 5; ++key) {
            const auto code = static_cast<std::uint16_t>(key);
            if (Find(CaseSet::Lower, Held::None, code)) {
                continue;
            }
            for (std::uint16_t keyData : {0x00, 0x1E, 0x0F, 0x4015}) {
                const CharDecision got = DecideChar({code, 1, keyData}, Keys(Held::None, s));
                if (got != kPassOn) {
                    ++failures;
                    ADD_FAILURE() << "shift " << s.shift << " caps " << s.capsLock << " key 0x"
                                  << std::hex << key << " key data 0x" << keyData << ": got "
                                  << testing::PrintToString(got);
                }
            }
        }
    }
}

// A control code counts only from its own letter key with every flag clear; anything else
// with that code is swallowed, never typed as a control character.
TEST(AccentKeysTest, CtrlCodeFromAnythingButItsLetterKeyIsDiscarded) {
    std::vector<std::uint16_t> letterScanCodes;
    for (const Mapping& m : kExpected) {
        if (m.held == Held::None && m.set == CaseSet::Lower) {
            letterScanCodes.push_back(m.keyData);
        }
    }
    for (const Mapping& m : kExpected) {
        if (m.held != Held::None) {
            continue;
        }
        std::vector<std::uint16_t> wrong = {
            static_cast<std::uint16_t>(m.keyData | kKeyDataPreviousState),  // auto-repeat
            static_cast<std::uint16_t>(m.keyData | kKeyDataTransition),
            static_cast<std::uint16_t>(m.keyData | kKeyDataAltContext),
            static_cast<std::uint16_t>(m.keyData | kKeyDataExtended),
            static_cast<std::uint16_t>(m.keyData | 0x0200),  // an unnamed flag bit
            0x00,                                            // a synthetic event
            0x0F,                                            // Tab, which also yields 0x09
            0x10,  // the key at the US Q position, an A on the French layout
        };
        for (std::uint16_t other : letterScanCodes) {
            if (other != m.keyData) {
                wrong.push_back(other);
            }
        }
        for (CaseState s : m.set == CaseSet::Lower ? kLowerStates : kUpperStates) {
            for (std::uint16_t keyData : wrong) {
                SCOPED_TRACE(testing::Message() << "key 0x" << std::hex << m.key << " key data 0x"
                                                << keyData << " shift " << s.shift);
                EXPECT_EQ(DecideChar({m.key, 1, keyData}, Keys(Held::None, s)), kDiscard);
            }
        }
    }
}

TEST(AccentKeysTest, HeldKeyCombinations) {
    struct Case {
        const char* what;
        HeldKeys held;
        CharMessage message;
        CharDecision want;
    };
    const std::vector<Case> cases = {
        {"F10 wins over F12", {.f10 = true, .f12 = true}, {'a', 1, 0x1E}, Insert(0xE2)},
        {"F10 wins over F11 even where only F11 maps",
         {.f10 = true, .f11 = true},
         {'c', 1, 0x2E},
         kPassOn},
        {"F11 wins over F12", {.f11 = true, .f12 = true}, {'a', 1, 0x1E}, Insert(0xE1)},
        {"all three, upper set",
         {.shift = true, .f10 = true, .f11 = true, .f12 = true},
         {'U', 1, 0x16},
         Insert(0xDB)},
        {"Ctrl+A with F12 held goes to the edit", {.f12 = true}, {0x01, 1, 0x1E}, kPassOn},
        {"Ctrl+A auto-repeat with F12 held is not swallowed",
         {.f12 = true},
         {0x01, 1, 0x401E},
         kPassOn},
        {"Tab with F10 held goes to the edit", {.f10 = true}, {0x09, 1, 0x0F}, kPassOn},
        {"Caps Lock and Shift bring a small letter in the upper set",
         {.shift = true, .capsLock = true, .f10 = true},
         {'a', 1, 0x1E},
         kPassOn},
        {"Ctrl+Shift+A", {.shift = true}, {0x01, 1, 0x1E}, Insert(0xC4)},
        {"a plain letter without any held key", {}, {'a', 1, 0x1E}, kPassOn},
        {"the repeat count does not matter", {.f11 = true}, {'e', 7, 0x4012}, Insert(0xE9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DecideChar(c.message, c.held), c.want);
    }
}

TEST(AccentKeysTest, KeyDataFromX11KeyCode) {
    struct Case {
        std::uint32_t keycode;
        bool autoRepeat;
        bool alt;
        std::uint16_t want;
    };
    const std::vector<Case> cases = {
        {38, false, false, 0x1E},        {38, true, false, 0x401E},
        {38, false, true, 0x201E},       {38, true, true, 0x601E},
        {0, false, false, 0x00},         {0, true, false, 0x4000},
        {7, false, false, 0x00},         {8, false, false, 0x00},
        {263, false, false, 0xFF},       {264, false, false, 0x00},
        {8 + 0x11E, false, false, 0x00}, {0xFFFFFFFF, false, false, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "keycode " << c.keycode << " repeat " << c.autoRepeat << " alt " << c.alt);
        EXPECT_EQ(KeyDataFromX11(c.keycode, c.autoRepeat, c.alt), c.want);
    }
}

// What an X server sends for Ctrl with each letter key of a PC keyboard.
TEST(AccentKeysTest, CtrlLettersFromAnX11KeyboardInsertOnceWhenHeld) {
    struct Key {
        std::uint32_t keycode;
        std::uint16_t code;
        char32_t lower;
        char32_t upper;
    };
    const std::vector<Key> keys = {
        {38, 0x01, 0xE4, 0xC4}, {26, 0x05, 0xEB, 0xCB}, {31, 0x09, 0xEF, 0xCF},
        {32, 0x0F, 0xF6, 0xD6}, {30, 0x15, 0xFC, 0xDC}, {29, 0x19, 0xFF, 0x178},
    };
    for (const Key& k : keys) {
        SCOPED_TRACE(testing::Message() << "keycode " << k.keycode);
        const CharMessage press = {k.code, 1, KeyDataFromX11(k.keycode, false, false)};
        const CharMessage repeat = {k.code, 1, KeyDataFromX11(k.keycode, true, false)};
        const CharMessage withAlt = {k.code, 1, KeyDataFromX11(k.keycode, false, true)};
        EXPECT_EQ(DecideChar(press, {}), Insert(k.lower));
        EXPECT_EQ(DecideChar(press, {.capsLock = true}), Insert(k.upper));
        EXPECT_EQ(DecideChar(repeat, {}), kDiscard);
        EXPECT_EQ(DecideChar(withAlt, {}), kDiscard);
    }
    // Tab (keycode 23) yields 0x09 like Ctrl+I.
    EXPECT_EQ(DecideChar({0x09, 1, KeyDataFromX11(23, false, false)}, {}), kDiscard);
}

TEST(AccentKeysTest, DecodeX11Modifiers) {
    struct Case {
        std::uint32_t state;
        X11Modifiers want;
    };
    const std::vector<Case> cases = {
        {0x0000, {}},
        {0x0001, {.shift = true}},
        {0x0002, {.capsLock = true}},
        {0x0004, {.ctrl = true}},
        {0x0008, {.alt = true}},
        {0x000F, {.shift = true, .capsLock = true, .ctrl = true, .alt = true}},
        {0x0010, {}},  // Num Lock
        {0x0012, {.capsLock = true}},
        {0x0080, {}},  // AltGr on Mod5
        {0x2100, {}},  // second group, first pointer button
        {0xFFF0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state 0x" << std::hex << c.state);
        EXPECT_EQ(DecodeX11Modifiers(c.state), c.want);
    }
}

}  // namespace
}  // namespace ardevo
