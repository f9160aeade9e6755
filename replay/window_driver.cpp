#include "replay/window_driver.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "app/my_dialog.h"
#include "app/program_windows.h"
#include "dialogs/my_edit.h"
#include "dialogs/qt_text.h"
#include "engine/gestore_file.h"
#include "engine/main_menu_items.h"
#include "engine/program_state.h"
#include "files/code_page.h"
#include "panel/my_controls.h"
#include "replay/replay_settings_steps.h"
#include "replay/screen_journal.h"

namespace ardevo {

namespace {

// A program that opens a dialog from a posted event is given this many turns of the event
// loop before a step that answers a dialog is taken as one that nothing asks for.
constexpr int kIdleTurnsBeforeFailing = 3;

// "the dialog "TITLE" is open", for a step that comes while it is.
std::string DialogOpenText(const QDialog* open) {
    return "the dialog " + (open ? Quoted(FromQString(open->windowTitle())) : std::string()) +
           " is open";
}

const char* ModalName(StepKind kind) {
    switch (kind) {
        case StepKind::Input:
        case StepKind::InputCancel:
            return "input dialog";
        case StepKind::File:
        case StepKind::FileCancel:
            return "file dialog";
        case StepKind::Font:
        case StepKind::FontCancel:
            return "font dialog";
        default:
            return "dialog";
    }
}

}  // namespace

WindowDriver::WindowDriver(ScriptSteps& steps, Journal& journal)
    : steps_(steps), journal_(journal) {}

void WindowDriver::Start() {
    SchedulePump();
}

void WindowDriver::SchedulePump() {
    const int depth = static_cast<int>(dialogs_.size());
    QTimer::singleShot(0, qApp, [this, depth] { Pump(depth); });
}

void WindowDriver::Pump(int depth) {
    // A pump scheduled for another dialog level than the one open now is stale.
    if (depth != static_cast<int>(dialogs_.size()) || ended_) {
        return;
    }
    // The program has closed its window (command 102): it ends as soon as the event loop
    // notices, and no step runs any more.
    if (dialogs_.empty() && MainDialog &&
        !static_cast<QWidget*>(MainDialog)->window()->isVisible()) {
        QCoreApplication::quit();
        return;
    }
    steps_.TakeStateSteps();
    const ReplayStep* next = steps_.Next();
    if (!next) {
        if (!dialogs_.empty()) {
            steps_.Fail(steps_.EndLine(),
                        "the script ends while " + DialogOpenText(dialogs_.back().dialog));
        }
        ended_ = true;
        if (MainDialog) {
            MainDialog->Command(102);
        } else {
            QCoreApplication::quit();
        }
        return;
    }
    const ReplayStep& step = *next;
    if ((step.kind == StepKind::DialogOk || step.kind == StepKind::DialogCancel) && depth > 0) {
        steps_.Take();
        auto& open = dialogs_.back();
        if (open.dialog) {
            JournalDialog(journal_, *open.dialog);
            open.endJournaled = true;
            if (step.kind == StepKind::DialogOk) {
                open.dialog->accept();
            } else {
                open.dialog->reject();
            }
        }
        return;
    }
    if (AnswersModalRequest(step.kind)) {
        if (++idleTurns_ <= kIdleTurnsBeforeFailing) {
            SchedulePump();
            return;
        }
        steps_.Fail(step.line, std::string("the program waits for the user and shows no ") +
                                   ModalName(step.kind));
    }
    idleTurns_ = 0;
    steps_.Take();
    RunWindowStep(step);
    SchedulePump();
}

void WindowDriver::RunWindowStep(const ReplayStep& step) {
    switch (step.kind) {
        case StepKind::Type: {
            const auto text = DecodeUtf8(step.text);
            for (const char32_t c : text.value_or(std::u32string())) {
                SendKeys(keyboard_.Character(c), step.line);
            }
            break;
        }
        case StepKind::Key:
            SendKeys(keyboard_.Chord(step.chord), step.line);
            break;
        case StepKind::AnswerRight:
        case StepKind::AnswerWrong: {
            // A modal dialog keeps the main window from taking a click or a key.
            FailWhileDialogOpen(step.line, "the answer box cannot be reached");
            MyEdit* box = Panel ? Panel->CurrentAnswerEdit() : nullptr;
            if (!Session || !Session->Loaded || !box) {
                steps_.Fail(step.line, "no question is on display");
            }
            const std::string& expected = Session->ExpectedAnswer;
            const std::string text = step.kind == StepKind::AnswerRight ? expected
                                     : expected == "?"                  ? "??"
                                                                        : "?";
            box->setText(ToQString(text));
            KeyChord enter;
            enter.key = "Enter";
            SendKeys(keyboard_.Chord(enter), step.line);
            break;
        }
        case StepKind::Command: {
            FailWhileDialogOpen(step.line, "the menu cannot be chosen");
            if (!MainMenu) {
                steps_.Fail(step.line, "the program has no menu");
            }
            const auto items = MainMenu->Items();
            const auto item = std::find_if(items.begin(), items.end(), [&](const MenuItemState& i) {
                return i.id == step.command;
            });
            if (item == items.end()) {
                // The learner's own items are left out of the drill's menu, never greyed.
                if (!MainMenu->Trigger(step.command))
                    steps_.Fail(step.line, "the menu has no item " + std::to_string(step.command));
                break;
            }
            if (!item->enabled) {
                journal_.Line("greyed " + std::to_string(step.command));
                break;
            }
            MainMenu->Trigger(step.command);
            break;
        }
        case StepKind::Dump:
            JournalPanelDump(journal_);
            break;
        case StepKind::Mistake:
            JournalMistake(journal_);
            break;
        case StepKind::Slider: {
            // The slider belongs to the dialog being answered; its texts are journaled again
            // when the dialog ends, so the move itself needs no line.
            QDialog* open = dialogs_.empty() ? nullptr : dialogs_.back().dialog.data();
            if (!open) {
                steps_.Fail(step.line, "a slider step needs one of the program's dialogs open");
            }
            std::string reason;
            if (!RunSliderStep(*open, step.slider, reason)) {
                steps_.Fail(step.line, reason);
            }
            break;
        }
        default:
            break;
    }
}

void WindowDriver::FailWhileDialogOpen(int line, const std::string& what) {
    if (dialogs_.empty()) {
        return;
    }
    steps_.Fail(line, what + " while " + DialogOpenText(dialogs_.back().dialog));
}

void WindowDriver::SendKeys(const std::vector<X11KeyEvent>& events, int line) {
    for (const auto& e : events) {
        // The window that takes the keys: the open modal dialog, or else the main window.
        QWidget* top = QApplication::activeModalWidget();
        if (!top && MainDialog) {
            top = static_cast<QWidget*>(MainDialog)->window();
        }
        if (!top) {
            steps_.Fail(line, "there is no window to type into");
        }
        // Shortcuts act only in the active window, as on a desktop where it has the focus.
        if (QApplication::activeWindow() != top) {
            top->activateWindow();
            QApplication::setActiveWindow(top);
        }
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != top) {
            target = top->focusWidget() ? top->focusWidget() : top;
        }
        // Sent, not posted: QApplication then offers a press to the shortcuts first, as the
        // platform's own events are.
        QKeyEvent event(e.type, e.key, e.modifiers, e.keycode, e.keysym, e.state, e.text,
                        e.autoRepeat, 1);
        QCoreApplication::sendEvent(target, &event);
    }
}

int WindowDriver::RunDialog(QDialog& dialog) {
    steps_.TakeStateSteps();
    dialogs_.push_back(OpenDialog{&dialog, false});
    const int depth = static_cast<int>(dialogs_.size());
    // Once the dialog is on screen and set up, it is journaled and the steps go on inside it.
    QTimer::singleShot(0, &dialog, [this, &dialog, depth] {
        JournalDialog(journal_, dialog);
        Pump(depth);
    });
    const int result = dialog.exec();
    const OpenDialog closed = dialogs_.back();
    dialogs_.pop_back();
    if (!closed.endJournaled) {
        // Ended by a key or by the program itself rather than by a dialog step.
        JournalDialog(journal_, dialog);
    }
    return result == QDialog::Accepted ? 1 : 2;
}

}  // namespace ardevo
