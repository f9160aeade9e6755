#pragma once

#include <QLineEdit>
#include <cstdint>
#include <optional>

#include "dialogs/accent_keys.h"
#include "dialogs/keys_down.h"

class QFocusEvent;
class QKeyEvent;

namespace ardevo {

// The answer box: a line edit that turns a letter typed while Ctrl, F10, F11 or F12 is held
// into a Western European letter (DecideChar). Qt cannot be asked which keys are down, so the
// box follows every key from its own press and release events (which also tells a held key's
// repeats from new presses) and takes Caps Lock from the X server's modifier state that comes
// with each key event.
class MyEdit : public QLineEdit {
    Q_OBJECT
public:
    // `textLen` counts the terminating zero of the original edit: the box holds
    // textLen − 1 characters.
    MyEdit(QWidget* parent, int resourceId, int textLen);

    int ResourceId() const { return resourceId_; }
    // The held keys as the box sees them now (Shift and Caps Lock come with each key event).
    bool F10Held() const { return f10_; }
    bool F11Held() const { return f11_; }
    bool F12Held() const { return f12_; }

    // The character message a key press stands for, or none for a key that makes no
    // character (arrows, function keys) and for a character past U+FFFF. `repeat`:
    // the press is a held key's repeat.
    static std::optional<CharMessage> CharMessageOf(const QKeyEvent& event, bool repeat);

signals:
    // Enter was pressed in the box: the main dialog's default command.
    void answerEntered();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The key an event is of, for the record of keys that are down.
    static KeysDown::Key KeyOf(const QKeyEvent& event);
    // Whether the press or release was one of the followed function keys.
    bool FollowFunctionKey(const QKeyEvent& event, bool down);
    // The keys held while `event` was typed.
    HeldKeys HeldKeysOf(const QKeyEvent& event) const;
    // Runs the accented-letter decision; true when the event was dealt with (inserted or
    // discarded), false when the line edit's own handling should take it.
    bool HandleCharacter(QKeyEvent& event);

    int resourceId_ = 0;
    bool f10_ = false;
    bool f11_ = false;
    bool f12_ = false;
    KeysDown keysDown_;
    // Whether the key press being handled is a repeat, as the record decided when it came.
    bool pressIsRepeat_ = false;
};

}  // namespace ardevo
