#include "dialogs/accent_keys.h"

#include <array>

namespace ardevo {

namespace {

constexpr std::array<AccentEntry, 5> kLowerF10 = {{
    {0x61, '\xE2'},  // a â
    {0x65, '\xEA'},  // e ê
    {0x69, '\xEE'},  // i î
    {0x6F, '\xF4'},  // o ô
    {0x75, '\xFB'},  // u û
}};

// The help dialog lists "!" and "?" among the small letters, but they are mapped only in the
// upper set.
constexpr std::array<AccentEntry, 8> kLowerF11 = {{
    {0x61, '\xE1'},  // a á
    {0x63, '\xE7'},  // c ç
    {0x65, '\xE9'},  // e é
    {0x69, '\xED'},  // i í
    {0x6E, '\xF1'},  // n ñ
    {0x6F, '\xF3'},  // o ó
    {0x73, '\xDF'},  // s ß
    {0x75, '\xFA'},  // u ú
}};

constexpr std::array<AccentEntry, 5> kLowerF12 = {{
    {0x61, '\xE0'},  // a à
    {0x65, '\xE8'},  // e è
    {0x69, '\xEC'},  // i ì
    {0x6F, '\xF2'},  // o ò
    {0x75, '\xF9'},  // u ù
}};

// Control codes of Ctrl+A, E, I, O, U, Y with the scan codes of those keys.
constexpr std::array<CtrlAccentEntry, 6> kLowerCtrl = {{
    {0x01, 0x1E, '\xE4'},  // a ä
    {0x05, 0x12, '\xEB'},  // e ë
    {0x09, 0x17, '\xEF'},  // i ï
    {0x0F, 0x18, '\xF6'},  // o ö
    {0x15, 0x16, '\xFC'},  // u ü
    {0x19, 0x15, '\xFF'},  // y ÿ
}};

constexpr std::array<AccentEntry, 5> kUpperF10 = {{
    {0x41, '\xC2'},  // A Â
    {0x45, '\xCA'},  // E Ê
    {0x49, '\xCE'},  // I Î
    {0x4F, '\xD4'},  // O Ô
    {0x55, '\xDB'},  // U Û
}};

constexpr std::array<AccentEntry, 9> kUpperF11 = {{
    {0x21, '\xA1'},  // ! ¡
    {0x3F, '\xBF'},  // ? ¿
    {0x41, '\xC1'},  // A Á
    {0x43, '\xC7'},  // C Ç
    {0x45, '\xC9'},  // E É
    {0x49, '\xCD'},  // I Í
    {0x4E, '\xD1'},  // N Ñ
    {0x4F, '\xD3'},  // O Ó
    {0x55, '\xDA'},  // U Ú
}};

constexpr std::array<AccentEntry, 5> kUpperF12 = {{
    {0x41, '\xC0'},  // A À
    {0x45, '\xC8'},  // E È
    {0x49, '\xCC'},  // I Ì
    {0x4F, '\xD2'},  // O Ò
    {0x55, '\xD9'},  // U Ù
}};

// Shift does not change a control code, so the upper set differs only in what it inserts.
// Windows-1252 has Ÿ at 0x9F, where Latin-1 has a control character.
constexpr std::array<CtrlAccentEntry, 6> kUpperCtrl = {{
    {0x01, 0x1E, '\xC4'},  // A Ä
    {0x05, 0x12, '\xCB'},  // E Ë
    {0x09, 0x17, '\xCF'},  // I Ï
    {0x0F, 0x18, '\xD6'},  // O Ö
    {0x15, 0x16, '\xDC'},  // U Ü
    {0x19, 0x15, '\x9F'},  // Y Ÿ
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
