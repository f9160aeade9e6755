#include "replay/x11_key_events.h"

#include <optional>

#include "files/code_page.h"

namespace ardevo {

namespace {

constexpr std::uint32_t kShiftMask = 0x1;
constexpr std::uint32_t kLockMask = 0x2;
constexpr std::uint32_t kControlMask = 0x4;
// X numbers its keys from 8: the key code is the PC scan code + 8.
constexpr std::uint32_t kX11KeycodeOffset = 8;

struct KeyCap {
    std::uint32_t scanCode = 0;  // PC scan code (set 1)
    int qtKey = 0;
    std::uint32_t keysym = 0;
    QString text;
};

// Where a character sits on the US layout, whether it needs Shift there, and the two
// characters of that key (without and with Shift).
struct LayoutKey {
    std::uint32_t scanCode = 0;
    bool shifted = false;
    char32_t plain = 0;
    char32_t withShift = 0;
};

std::optional<LayoutKey> UsLayout(char32_t c) {
    static constexpr std::string_view kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static constexpr std::uint32_t kRowStart[] = {0x10, 0x1E, 0x2C};
    for (int r = 0; r < 3; ++r) {
        const auto p = kRows[r].find(static_cast<char>(c | 0x20));
        if (c < 0x80 && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) &&
            p != std::string_view::npos) {
            const char32_t lower = c | 0x20;
            return LayoutKey{kRowStart[r] + static_cast<std::uint32_t>(p), c < 'a', lower,
                             lower - 0x20};
        }
    }
    // Unshifted and shifted sign of each remaining key, with its scan code.
    struct Signs {
        char plain;
        char shifted;
        std::uint32_t scanCode;
    };
    static constexpr Signs kSigns[] = {
        {'1', '!', 0x02},  {'2', '@', 0x03}, {'3', '#', 0x04},  {'4', '$', 0x05}, {'5', '%', 0x06},
        {'6', '^', 0x07},  {'7', '&', 0x08}, {'8', '*', 0x09},  {'9', '(', 0x0A}, {'0', ')', 0x0B},
        {'-', '_', 0x0C},  {'=', '+', 0x0D}, {'[', '{', 0x1A},  {']', '}', 0x1B}, {';', ':', 0x27},
        {'\'', '"', 0x28}, {'`', '~', 0x29}, {'\\', '|', 0x2B}, {',', '<', 0x33}, {'.', '>', 0x34},
        {'/', '?', 0x35},  {' ', ' ', 0x39},
    };
    for (const auto& s : kSigns) {
        const char32_t plain = static_cast<unsigned char>(s.plain);
        const char32_t shifted = static_cast<unsigned char>(s.shifted);
        if (c == plain || c == shifted) {
            return LayoutKey{s.scanCode, c != plain, plain, shifted};
        }
    }
    return std::nullopt;
}

std::optional<KeyCap> NamedKey(const std::string& name, bool shift) {
    if (name == "Enter") {
        return KeyCap{0x1C, Qt::Key_Return, 0xFF0D, QStringLiteral("\r")};
    }
    if (name == "Esc") {
        return KeyCap{0x01, Qt::Key_Escape, 0xFF1B, QString(QChar(0x1B))};
    }
    if (name == "Tab") {
        // Shift+Tab is the left tab key symbol, which Qt reports as Backtab.
        return shift ? KeyCap{0x0F, Qt::Key_Backtab, 0xFE20, QStringLiteral("\t")}
                     : KeyCap{0x0F, Qt::Key_Tab, 0xFF09, QStringLiteral("\t")};
    }
    if (name == "Space") {
        return KeyCap{0x39, Qt::Key_Space, 0x20, QStringLiteral(" ")};
    }
    if (name == "Backspace") {
        return KeyCap{0x0E, Qt::Key_Backspace, 0xFF08, QString(QChar(0x08))};
    }
    if (name == "CapsLock") {
        return KeyCap{0x3A, Qt::Key_CapsLock, 0xFFE5, QString()};
    }
    if (name.size() >= 2 && name[0] == 'F') {
        const int n = std::stoi(name.substr(1));
        // F1–F10 follow one another; F11 and F12 came later and sit elsewhere.
        const std::uint32_t scan = n <= 10 ? 0x3B + static_cast<std::uint32_t>(n - 1)
                                           : 0x57 + static_cast<std::uint32_t>(n - 11);
        return KeyCap{scan, Qt::Key_F1 + (n - 1), 0xFFBE + static_cast<std::uint32_t>(n - 1),
                      QString()};
    }
    return std::nullopt;
}

KeyCap HeldKey(const std::string& name) {
    if (name == "Shift") {
        return KeyCap{0x2A, Qt::Key_Shift, 0xFFE1, QString()};
    }
    if (name == "Ctrl") {
        return KeyCap{0x1D, Qt::Key_Control, 0xFFE3, QString()};
    }
    return *NamedKey(name, false);
}

// The key cap of a character key with the state in force: Shift and Caps Lock choose the
// letter's case, Ctrl turns a letter into its control code.
KeyCap CharacterKey(char32_t c, std::uint32_t scanCode, bool shift, bool caps, bool ctrl) {
    KeyCap cap;
    cap.scanCode = scanCode;
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (letter) {
        const char32_t lower = c | 0x20;
        const bool upper = shift != caps;
        const char32_t shown = upper ? lower - 0x20 : lower;
        cap.qtKey = static_cast<int>(lower - 0x20);
        cap.keysym = shown;
        cap.text = ctrl ? QString(QChar(static_cast<char16_t>(lower & 0x1F)))
                        : QString(QChar(static_cast<char16_t>(shown)));
        return cap;
    }
    // Latin-1 key symbols are the characters' own codes; the others are offset.
    cap.keysym = c < 0x100 ? c : (0x01000000u | c);
    cap.qtKey = c < 0x80 ? static_cast<int>(c) : static_cast<int>(QChar::toUpper(c));
    if (c == ' ') {
        cap.qtKey = Qt::Key_Space;
    }
    cap.text = QString::fromUcs4(&c, 1);
    if (ctrl && c >= '@' && c <= '_') {
        cap.text = QString(QChar(static_cast<char16_t>(c & 0x1F)));
    }
    return cap;
}

Qt::KeyboardModifiers QtModifiers(std::uint32_t state) {
    Qt::KeyboardModifiers m;
    if (state & kShiftMask) {
        m |= Qt::ShiftModifier;
    }
    if (state & kControlMask) {
        m |= Qt::ControlModifier;
    }
    return m;
}

// Qt's own events for a modifier key carry the state before the key, as X reports it; QKeyEvent
// then reports the modifier key itself as held on its press and not on its release.
X11KeyEvent Event(QEvent::Type type, const KeyCap& cap, std::uint32_t state, bool autoRepeat) {
    X11KeyEvent e;
    e.type = type;
    e.key = cap.qtKey;
    e.modifiers = QtModifiers(state);
    e.keycode = cap.scanCode + kX11KeycodeOffset;
    e.keysym = cap.keysym;
    e.state = state;
    e.text = cap.text;
    e.autoRepeat = autoRepeat;
    return e;
}

std::uint32_t MaskOf(const std::string& held) {
    return held == "Shift" ? kShiftMask : held == "Ctrl" ? kControlMask : 0;
}

}  // namespace

std::vector<X11KeyEvent> X11Keyboard::Chord(const KeyChord& chord) {
    std::vector<X11KeyEvent> events;
    std::uint32_t state = capsLock_ ? kLockMask : 0;
    auto heldOrder = chord.heldOrder;

    std::optional<KeyCap> cap = NamedKey(chord.key, chord.shift);
    if (!cap) {
        const auto decoded = DecodeUtf8(chord.key);
        const char32_t c = decoded && !decoded->empty() ? decoded->front() : U'?';
        const auto layout = UsLayout(c);
        // A capital letter or a shifted sign is typed with Shift; the chord holds it then
        // even when it does not name it.
        bool shift = chord.shift;
        if (layout && layout->shifted && !chord.shift) {
            shift = true;
            heldOrder.insert(heldOrder.begin(), "Shift");
        }
        char32_t base = c;
        if (layout && c >= 'A' && c <= 'Z') {
            base = c | 0x20;
        }
        const bool letter = (base >= 'a' && base <= 'z');
        // For a sign the key symbol follows the Shift level, not Caps Lock: Shift+1 is "!".
        char32_t typed = base;
        if (!letter && layout) {
            typed = shift ? layout->withShift : layout->plain;
        }
        cap = CharacterKey(letter ? base : typed, layout ? layout->scanCode : 0, shift,
                           letter && capsLock_, chord.ctrl);
        if (!layout) {
            // A character the US layout lacks comes on a borrowed key code, the lowest one,
            // which stands for no PC key (scan code 0).
            cap->scanCode = 0;
        }
    }

    for (const auto& held : heldOrder) {
        events.push_back(Event(QEvent::KeyPress, HeldKey(held), state, false));
        state |= MaskOf(held);
    }
    if (chord.key == "CapsLock") {
        // The lock takes hold on the press that sets it and lets go on the release of the
        // press that clears it.
        events.push_back(Event(QEvent::KeyPress, *cap, state, false));
        if (!capsLock_) {
            state |= kLockMask;
        }
        events.push_back(Event(QEvent::KeyRelease, *cap, state, false));
        if (capsLock_) {
            state &= ~kLockMask;
        }
        capsLock_ = !capsLock_;
    } else {
        events.push_back(Event(QEvent::KeyPress, *cap, state, false));
        // Qt's X11 platform turns each repeated release and press pair into two events marked
        // as auto-repeated.
        for (int i = 0; i < chord.repeat; ++i) {
            events.push_back(Event(QEvent::KeyRelease, *cap, state, true));
            events.push_back(Event(QEvent::KeyPress, *cap, state, true));
        }
        events.push_back(Event(QEvent::KeyRelease, *cap, state, false));
    }
    for (auto it = heldOrder.rbegin(); it != heldOrder.rend(); ++it) {
        state &= ~MaskOf(*it);
        events.push_back(Event(QEvent::KeyRelease, HeldKey(*it), state | MaskOf(*it), false));
    }
    return events;
}

std::vector<X11KeyEvent> X11Keyboard::Character(char32_t c) {
    KeyChord chord;
    chord.key = EncodeUtf8(c);
    if (c == '\t') {
        chord.key = "Tab";
    } else if (c == '\n') {
        chord.key = "Enter";
    }
    // With Caps Lock on, a keyboard types a capital letter without Shift and a small one with.
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (letter && capsLock_) {
        const bool wantUpper = c < 'a';
        chord.key = EncodeUtf8(c | 0x20);
        if (!wantUpper) {
            chord.shift = true;
            chord.heldOrder.push_back("Shift");
        }
    }
    return Chord(chord);
}

}  // namespace ardevo
