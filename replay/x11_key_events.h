#pragma once

#include <QEvent>
#include <QString>
#include <cstdint>
#include <vector>

#include "replay/replay_script.h"

namespace ardevo {

// One key event with every field that Qt's X11 platform fills in: the X key code (the PC scan
// code + 8) as the native scan code, the key symbol as the native virtual key, and the core
// modifier state before the event (Shift 0x1, Lock 0x2, Control 0x4) as the native modifiers.
struct X11KeyEvent {
    QEvent::Type type = QEvent::KeyPress;
    int key = 0;  // Qt::Key
    Qt::KeyboardModifiers modifiers;
    std::uint32_t keycode = 0;
    std::uint32_t keysym = 0;
    std::uint32_t state = 0;
    QString text;
    bool autoRepeat = false;
};

// A US keyboard on an X server, as far as the replay needs one: it remembers Caps Lock and
// turns chords and typed characters into the events the server would send, in order.
class X11Keyboard {
public:
    std::vector<X11KeyEvent> Chord(const KeyChord& chord);
    // One character as a keyboard types it (Shift around it when the layout needs it). A
    // character the layout lacks arrives as the X server sends a borrowed key: key code 8,
    // which stands for no PC key.
    std::vector<X11KeyEvent> Character(char32_t c);

    bool CapsLock() const { return capsLock_; }

private:
    bool capsLock_ = false;
};

}  // namespace ardevo
