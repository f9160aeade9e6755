#include "dialogs/accent_keys.h"

#include <array>

namespace ardevo {

namespace {

constexpr std::array<AccentEntry, 5> kLowerF10 = {{
    {0x61, U'\u00E2'},  // a â
    {0x65, U'\u00EA'},  // e ê
    {0x69, U'\u00EE'},  // i î
    {0x6F, U'\u00F4'},  // o ô
    {0x75, U'\u00FB'},  // u û
}};

// The help dialog lists "!" and "?" among the small letters, but they are mapped only in the
// upper set.
constexpr std::array<AccentEntry, 8> kLowerF11 = {{
    {0x61, U'\u00E1'},  // a á
    {0x63, U'\u00E7'},  // c ç
    {0x65, U'\u00E9'},  // e é
    {0x69, U'\u00ED'},  // i í
    {0x6E, U'\u00F1'},  // n ñ
    {0x6F, U'\u00F3'},  // o ó
    {0x73, U'\u00DF'},  // s ß
    {0x75, U'\u00FA'},  // u ú
}};

constexpr std::array<AccentEntry, 5> kLowerF12 = {{
    {0x61, U'\u00E0'},  // a à
    {0x65, U'\u00E8'},  // e è
    {0x69, U'\u00EC'},  // i ì
    {0x6F, U'\u00F2'},  // o ò
    {0x75, U'\u00F9'},  // u ù
}};

// Control codes of Ctrl+A, E, I, O, U, Y with the scan codes of those keys.
constexpr std::array<CtrlAccentEntry, 6> kLowerCtrl = {{
    {0x01, 0x1E, U'\u00E4'},  // a ä
    {0x05, 0x12, U'\u00EB'},  // e ë
    {0x09, 0x17, U'\u00EF'},  // i ï
    {0x0F, 0x18, U'\u00F6'},  // o ö
    {0x15, 0x16, U'\u00FC'},  // u ü
    {0x19, 0x15, U'\u00FF'},  // y ÿ
}};

constexpr std::array<AccentEntry, 5> kUpperF10 = {{
    {0x41, U'\u00C2'},  // A Â
    {0x45, U'\u00CA'},  // E Ê
    {0x49, U'\u00CE'},  // I Î
    {0x4F, U'\u00D4'},  // O Ô
    {0x55, U'\u00DB'},  // U Û
}};

constexpr std::array<AccentEntry, 9> kUpperF11 = {{
    {0x21, U'\u00A1'},  // ! ¡
    {0x3F, U'\u00BF'},  // ? ¿
    {0x41, U'\u00C1'},  // A Á
    {0x43, U'\u00C7'},  // C Ç
    {0x45, U'\u00C9'},  // E É
    {0x49, U'\u00CD'},  // I Í
    {0x4E, U'\u00D1'},  // N Ñ
    {0x4F, U'\u00D3'},  // O Ó
    {0x55, U'\u00DA'},  // U Ú
}};

constexpr std::array<AccentEntry, 5> kUpperF12 = {{
    {0x41, U'\u00C0'},  // A À
    {0x45, U'\u00C8'},  // E È
    {0x49, U'\u00CC'},  // I Ì
    {0x4F, U'\u00D2'},  // O Ò
    {0x55, U'\u00D9'},  // U Ù
}};

// Shift does not change a control code, so the upper set differs only in what it inserts.
constexpr std::array<CtrlAccentEntry, 6> kUpperCtrl = {{
    {0x01, 0x1E, U'\u00C4'},  // A Ä
    {0x05, 0x12, U'\u00CB'},  // E Ë
    {0x09, 0x17, U'\u00CF'},  // I Ï
    {0x0F, 0x18, U'\u00D6'},  // O Ö
    {0x15, 0x16, U'\u00DC'},  // U Ü
    {0x19, 0x15, U'\u0178'},  // Y Ÿ
}};

constexpr std::uint32_t kX11KeycodeOffset = 8;

constexpr std::uint32_t kX11ShiftMask = 0x01;
constexpr std::uint32_t kX11LockMask = 0x02;
constexpr std::uint32_t kX11ControlMask = 0x04;
constexpr std::uint32_t kX11Mod1Mask = 0x08;

}  // namespace

constinit const AccentTables kLowerAccentTables = {kLowerF10, kLowerF11, kLowerF12, kLowerCtrl};
constinit const AccentTables kUpperAccentTables = {kUpperF10, kUpperF11, kUpperF12, kUpperCtrl};

CharDecision DecideChar(const CharMessage& message, const HeldKeys& held) {
    const AccentTables& tables =
        held.shift || held.capsLock ? kUpperAccentTables : kLowerAccentTables;

    // The first held function key alone decides: with F10 and F11 held, a letter that only
    // F11 maps is entered as typed.
    const std::span<const AccentEntry>* functionTable = held.f10   ? &tables.f10
                                                        : held.f11 ? &tables.f11
                                                        : held.f12 ? &tables.f12
                                                                   : nullptr;
    if (functionTable != nullptr) {
        for (const AccentEntry& entry : *functionTable) {
            if (entry.key == message.key) {
                return {CharAction::Insert, entry.inserted};
            }
        }
        return {CharAction::PassOn, 0};
    }

    for (const CtrlAccentEntry& entry : tables.ctrl) {
        if (entry.key == message.key) {
            // The whole word must match, flags included: an auto-repeat, Tab's 0x09 or a
            // control code from a key elsewhere on another layout is swallowed, not typed.
            if (message.keyData == entry.keyData) {
                return {CharAction::Insert, entry.inserted};
            }
            return {CharAction::Discard, 0};
        }
    }
    return {CharAction::PassOn, 0};
}

std::uint16_t KeyDataFromX11(std::uint32_t keycode, bool autoRepeat, bool altHeld) {
    std::uint16_t keyData = 0;
    // Out of range stays 0 rather than being cut to a byte, which could alias a letter key.
    if (keycode >= kX11KeycodeOffset && keycode - kX11KeycodeOffset <= kKeyDataScanCode) {
        keyData = static_cast<std::uint16_t>(keycode - kX11KeycodeOffset);
    }
    if (altHeld) {
        keyData |= kKeyDataAltContext;
    }
    if (autoRepeat) {
        keyData |= kKeyDataPreviousState;
    }
    return keyData;
}

X11Modifiers DecodeX11Modifiers(std::uint32_t state) {
    return {
        .shift = (state & kX11ShiftMask) != 0,
        .capsLock = (state & kX11LockMask) != 0,
        .ctrl = (state & kX11ControlMask) != 0,
        .alt = (state & kX11Mod1Mask) != 0,
    };
}

}  // namespace ardevo
