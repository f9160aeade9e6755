#include "dialogs/my_edit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <algorithm>
#include <string>

namespace ardevo {

MyEdit::MyEdit(QWidget* parent, int resourceId, int textLen)
    : QLineEdit(parent), resourceId_(resourceId) {
    setObjectName(QStringLiteral("control-%1").arg(resourceId));
    setMaxLength(std::max(textLen - 1, 0));
}

std::optional<CharMessage> MyEdit::CharMessageOf(const QKeyEvent& event, bool repeat) {
    std::uint16_t key = 0;
    const int qtKey = event.key();
    if ((event.modifiers() & Qt::ControlModifier) && qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        // X11 gives Ctrl+letter as the control code already; other platforms give the letter.
        // Either way the character message carries the control code.
        key = static_cast<std::uint16_t>(qtKey - Qt::Key_A + 1);
    } else if (qtKey == Qt::Key_Tab || qtKey == Qt::Key_Backtab) {
        key = 0x09;
    } else {
        const QString text = event.text();
        // A character beyond the 16 bits of a character message (two UTF-16 units) makes none
        // of its own: the line edit takes it as typed, as it takes any letter no table maps.
        if (text.size() != 1 || text[0].isSurrogate())
            return std::nullopt;
        key = text[0].unicode();
    }
    const bool alt =
        (event.modifiers() & Qt::AltModifier) || DecodeX11Modifiers(event.nativeModifiers()).alt;
    CharMessage message;
    message.key = key;
    message.repeatCount = static_cast<std::uint16_t>(std::clamp(event.count(), 1, 0xFFFF));
    message.keyData = KeyDataFromX11(event.nativeScanCode(), repeat, alt);
    return message;
}

KeysDown::Key MyEdit::KeyOf(const QKeyEvent& event) {
    // X key codes are below 256; an event without one (made by a program) is told by its Qt key.
    constexpr KeysDown::Key kQtKeyBase = 0x100;
    if (event.nativeScanCode() != 0)
        return event.nativeScanCode();
    return kQtKeyBase + static_cast<KeysDown::Key>(event.key() & 0x01FFFFFF);
}

bool MyEdit::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::ShortcutOverride: {
            // A key that the accented-letter tables take (Ctrl+A, Ctrl+E…) belongs to the box,
            // before any shortcut and before the line edit's own editing keys. The press
            // itself comes next, so the record is only asked here.
            auto* key = static_cast<QKeyEvent*>(event);
            const bool repeat =
                keysDown_.IsRepeat(KeyOf(*key), key->timestamp(), key->isAutoRepeat());
            if (const auto message = CharMessageOf(*key, repeat)) {
                if (DecideChar(*message, HeldKeysOf(*key)).action != CharAction::PassOn) {
                    event->accept();
                    return true;
                }
            }
            break;
        }
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            pressIsRepeat_ = keysDown_.Press(KeyOf(*key), key->timestamp(), key->isAutoRepeat());
            // Tab would move the focus before keyPressEvent sees it; in the box it is the
            // character 0x09, which the Ctrl table discards unless it came from the I key.
            if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
                !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                keyPressEvent(key);
                return true;
            }
            break;
        }
        case QEvent::KeyRelease: {
            const auto* key = static_cast<const QKeyEvent*>(event);
            keysDown_.Release(KeyOf(*key), key->timestamp());
            break;
        }
        default:
            break;
    }
    return QLineEdit::event(event);
}

bool MyEdit::FollowFunctionKey(const QKeyEvent& event, bool down) {
    bool* held = nullptr;
    switch (event.key()) {
        case Qt::Key_F10:
            held = &f10_;
            break;
        case Qt::Key_F11:
            held = &f11_;
            break;
        case Qt::Key_F12:
            held = &f12_;
            break;
        default:
            return false;
    }
    // A held key's repeat comes as a release and a press one right after the other, so the
    // key is up only between two events and no letter can come in between.
    *held = down;
    return true;
}

HeldKeys MyEdit::HeldKeysOf(const QKeyEvent& event) const {
    return {(event.modifiers() & Qt::ShiftModifier) != 0,
            DecodeX11Modifiers(event.nativeModifiers()).capsLock, f10_, f11_, f12_};
}

bool MyEdit::HandleCharacter(QKeyEvent& event) {
    const auto message = CharMessageOf(event, pressIsRepeat_);
    if (!message)
        return false;
    const CharDecision decision = DecideChar(*message, HeldKeysOf(event));
    switch (decision.action) {
        case CharAction::Insert:
            // The edit's own replace-selection, so that its length limit and undo apply.
            insert(QString::fromUcs4(&decision.inserted, 1));
            event.accept();
            return true;
        case CharAction::Discard:
            event.accept();
            return true;
        case CharAction::PassOn:
            break;
    }
    return false;
}

void MyEdit::keyPressEvent(QKeyEvent* event) {
    if (FollowFunctionKey(*event, true)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        emit answerEntered();
        return;
    }
    if (HandleCharacter(*event))
        return;
    QLineEdit::keyPressEvent(event);
}

void MyEdit::keyReleaseEvent(QKeyEvent* event) {
    FollowFunctionKey(*event, false);
    QLineEdit::keyReleaseEvent(event);
}

void MyEdit::focusOutEvent(QFocusEvent* event) {
    // A release can be missed while another window has the keyboard (a message box).
    f10_ = f11_ = f12_ = false;
    keysDown_.Clear();
    QLineEdit::focusOutEvent(event);
}

}  // namespace ardevo
