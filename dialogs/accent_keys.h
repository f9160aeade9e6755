#pragma once

#include <cstdint>
#include <span>

namespace ardevo {

// The answer box turns a letter typed while Ctrl, F10, F11 or F12 is held into a Western
// European letter. Everything here is decided from one character message and the keys held
// at that moment; nothing is remembered between messages.

// A typed character and the letter that takes its place.
struct AccentEntry {
    std::uint16_t key;
    char32_t inserted;
};

// Ctrl with a letter yields a control code. It counts only when it comes from the letter key
// itself, told by that key's PC scan code (US key positions).
struct CtrlAccentEntry {
    std::uint16_t key;
    std::uint16_t keyData;
    char32_t inserted;
};

struct AccentTables {
    std::span<const AccentEntry> f10;
    std::span<const AccentEntry> f11;
    std::span<const AccentEntry> f12;
    std::span<const CtrlAccentEntry> ctrl;
};

// Shift up and Caps Lock off.
extern const AccentTables kLowerAccentTables;
// Shift held or Caps Lock on. There is no capital sharp s: F11 with "S" is not mapped.
extern const AccentTables kUpperAccentTables;

// The high word of a key message's information: the scan code in the low byte, flags above.
inline constexpr std::uint16_t kKeyDataScanCode = 0x00FF;
inline constexpr std::uint16_t kKeyDataExtended = 0x0100;
inline constexpr std::uint16_t kKeyDataAltContext = 0x2000;
inline constexpr std::uint16_t kKeyDataPreviousState = 0x4000;
inline constexpr std::uint16_t kKeyDataTransition = 0x8000;

struct CharMessage {
    std::uint16_t key = 0;
    std::uint16_t repeatCount = 1;
    std::uint16_t keyData = 0;
};

// The keys as the platform reports them at the time of the character message. Ctrl is not
// among them: the Ctrl table is the fallback when no function key is held, and its control
// code together with the letter key's exact scan code is what shows that Ctrl made the
// character.
struct HeldKeys {
    bool shift = false;
    bool capsLock = false;  // toggled on, not held
    bool f10 = false;
    bool f11 = false;
    bool f12 = false;
};

enum class CharAction {
    Insert,   // replace the selection with `inserted`; the typed character is dropped
    PassOn,   // the edit's own handling, with the message unchanged
    Discard,  // neither
};

struct CharDecision {
    CharAction action = CharAction::PassOn;
    char32_t inserted = 0;  // for Insert only

    friend bool operator==(const CharDecision&, const CharDecision&) = default;
};

CharDecision DecideChar(const CharMessage& message, const HeldKeys& held);

// X servers number each key by its PC scan code plus 8, so a key press can carry the key data
// that the Ctrl table asks for. An auto-repeated press sets the previous-key-state bit, which
// is what keeps a held Ctrl+A from inserting more than one letter. A key code that names no
// scan code (a synthetic event carries 0) gives scan code 0, which no letter key has. Extended
// keys are not told apart: none of them is a letter key.
std::uint16_t KeyDataFromX11(std::uint32_t keycode, bool autoRepeat, bool altHeld);

// The core X11 modifier state of a key event (xcb's native modifiers). Num Lock and the other
// Mod2-Mod5 bits and the pointer buttons are ignored; Alt is taken to be Mod1, as the standard
// keymaps have it.
struct X11Modifiers {
    bool shift = false;
    bool capsLock = false;
    bool ctrl = false;
    bool alt = false;

    friend bool operator==(const X11Modifiers&, const X11Modifiers&) = default;
};

X11Modifiers DecodeX11Modifiers(std::uint32_t state);

}  // namespace ardevo
