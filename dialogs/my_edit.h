#pragma once

#include <QLineEdit>
#include <cstdint>
#include <optional>

#include "dialogs/accent_keys.h"

class QFocusEvent;
class QKeyEvent;

namespace ardevo {

// The answer box: a line edit that turns a letter typed while Ctrl, F10, F11 or F12 is held
// into a Western European letter (DecideChar). Qt cannot be asked which keys are down, so the
// box follows F10, F11 and F12 from their own press and release events and takes Caps Lock
// from the X server's modifier state that comes with each key event.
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
    // character (arrows, function keys) and for a character Windows-1252 lacks.
    static std::optional<CharMessage> CharMessageOf(const QKeyEvent& event);

signals:
    // Enter was pressed in the box: the main dialog's default command.
    void answerEntered();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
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
};

}  // namespace ardevo
