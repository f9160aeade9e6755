#include "replay/scripted_platform_services.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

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

std::string Quoted(std::string_view ansi) {
    return "\"" + AnsiToUtf8(ansi) + "\"";
}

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

ScriptedPlatformServices::ScriptedPlatformServices(ReplayScript script, std::string scriptName,
                                                   Journal& journal)
    : script_(std::move(script)), scriptName_(std::move(scriptName)), journal_(journal) {
    // The system version is read at start, so the steps at the top count before anything runs.
    TakeStateSteps();
}

void ScriptedPlatformServices::Fail(int line, const std::string& reason) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s:%d: %s\n", scriptName_.c_str(), line, reason.c_str());
    std::fflush(stderr);
    // The program is somewhere inside a command; nothing of it needs to run any more.
    std::_Exit(1);
}

void ScriptedPlatformServices::TakeStateSteps() {
    while (next_ < script_.steps.size()) {
        const auto& step = script_.steps[next_];
        if (step.kind == StepKind::Date) {
            date_ = step.date;
        } else if (step.kind == StepKind::Version) {
            version_ = step.version;
        } else {
            return;
        }
        ++next_;
    }
}

const ReplayStep& ScriptedPlatformServices::TakeModalStep(const std::string& what, StepKind a,
                                                          StepKind b) {
    TakeStateSteps();
    if (next_ >= script_.steps.size()) {
        Fail(EndLine(), "the program shows " + what + " but the script has no step left");
    }
    const auto& step = script_.steps[next_];
    if (step.kind != a && step.kind != b) {
        Fail(step.line,
             "the program shows " + what + ", which \"" + step.source + "\" does not answer");
    }
    ++next_;
    return step;
}

void ScriptedPlatformServices::Start() {
    SchedulePump();
}

int ScriptedPlatformServices::Finish() {
    TakeStateSteps();
    if (next_ < script_.steps.size()) {
        Fail(script_.steps[next_].line, "the program has ended before this step");
    }
    return 0;
}

void ScriptedPlatformServices::SchedulePump() {
    const int depth = static_cast<int>(dialogs_.size());
    QTimer::singleShot(0, qApp, [this, depth] { Pump(depth); });
}

void ScriptedPlatformServices::Pump(int depth) {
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
    TakeStateSteps();
    if (next_ >= script_.steps.size()) {
        if (!dialogs_.empty()) {
            Fail(EndLine(), "the script ends while " + DialogOpenText(dialogs_.back().dialog));
        }
        ended_ = true;
        if (MainDialog) {
            MainDialog->Command(102);
        } else {
            QCoreApplication::quit();
        }
        return;
    }
    const auto& step = script_.steps[next_];
    if ((step.kind == StepKind::DialogOk || step.kind == StepKind::DialogCancel) && depth > 0) {
        ++next_;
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
        Fail(step.line,
             std::string("the program waits for the user and shows no ") + ModalName(step.kind));
    }
    idleTurns_ = 0;
    ++next_;
    RunWindowStep(step);
    SchedulePump();
}

void ScriptedPlatformServices::RunWindowStep(const ReplayStep& step) {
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
                Fail(step.line, "no question is on display");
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
                Fail(step.line, "the program has no menu");
            }
            const auto items = MainMenu->Items();
            const auto item = std::find_if(items.begin(), items.end(), [&](const MenuItemState& i) {
                return i.id == step.command;
            });
            if (item == items.end()) {
                Fail(step.line, "the menu has no item " + std::to_string(step.command));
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
        case StepKind::Slider: {
            // The slider belongs to the dialog being answered; its texts are journaled again
            // when the dialog ends, so the move itself needs no line.
            QDialog* open = dialogs_.empty() ? nullptr : dialogs_.back().dialog.data();
            if (!open) {
                Fail(step.line, "a slider step needs one of the program's dialogs open");
            }
            std::string reason;
            if (!RunSliderStep(*open, step.slider, reason)) {
                Fail(step.line, reason);
            }
            break;
        }
        default:
            break;
    }
}

void ScriptedPlatformServices::FailWhileDialogOpen(int line, const std::string& what) {
    if (dialogs_.empty()) {
        return;
    }
    Fail(line, what + " while " + DialogOpenText(dialogs_.back().dialog));
}

void ScriptedPlatformServices::SendKeys(const std::vector<X11KeyEvent>& events, int line) {
    for (const auto& e : events) {
        // The window that takes the keys: the open modal dialog, or else the main window.
        QWidget* top = QApplication::activeModalWidget();
        if (!top && MainDialog) {
            top = static_cast<QWidget*>(MainDialog)->window();
        }
        if (!top) {
            Fail(line, "there is no window to type into");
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

void ScriptedPlatformServices::MessageBox(const std::string& text, const std::string& caption,
                                          MessageIcon icon) {
    journal_.Line(MessageJournalLine(journal_, text, caption, icon));
}

std::optional<std::filesystem::path> ScriptedPlatformServices::FileDialog(
    const FileDialogRequest& request) {
    const auto& step = TakeModalStep("the file dialog " + Quoted(request.caption), StepKind::File,
                                     StepKind::FileCancel);
    if (step.kind == StepKind::FileCancel) {
        journal_.Line(FileJournalLine(journal_, request, std::nullopt));
        return std::nullopt;
    }
    std::filesystem::path path(step.text);
    // "@/NAME": the file NAME in the folder the dialog opened in, as a person picks it there.
    if (step.text.starts_with("@/")) {
        if (request.startFolder.empty()) {
            Fail(step.line, "the file dialog opened in no particular folder, so " + step.text +
                                " names nothing");
        }
        path = request.startFolder / step.text.substr(2);
    } else if (path.is_relative()) {
        path = journal_.BaseFolder() / path;
    }
    path = path.lexically_normal();
    // The dialog adds the default extension to a name typed without one.
    if (!path.has_extension() && !request.defaultExtension.empty()) {
        path += "." + request.defaultExtension;
    }
    std::error_code ec;
    if (request.mustExist && !std::filesystem::is_regular_file(path, ec)) {
        Fail(step.line,
             "the file dialog takes only an existing file, and " + step.text + " is none");
    }
    if (!std::filesystem::is_directory(path.parent_path(), ec)) {
        Fail(step.line, "the file dialog takes only a path that exists, and " +
                            path.parent_path().string() + " does not");
    }
    journal_.Line(FileJournalLine(journal_, request, path));
    return path;
}

std::optional<LogFont> ScriptedPlatformServices::FontDialog(const std::string& caption,
                                                            const LogFont& initial) {
    const auto& step =
        TakeModalStep("the font dialog " + Quoted(caption), StepKind::Font, StepKind::FontCancel);
    std::optional<LogFont> chosen;
    if (step.kind == StepKind::Font) {
        std::string reason;
        chosen = FontOfStep(step.font, initial, reason);
        if (!chosen) {
            Fail(step.line, reason);
        }
    }
    journal_.Line(FontJournalLine(journal_, caption, initial, chosen));
    return chosen;
}

std::optional<std::string> ScriptedPlatformServices::InputDialog(const std::string& caption,
                                                                 const std::string& prompt,
                                                                 const std::string& initial,
                                                                 int bufferSize) {
    const auto& step = TakeModalStep("the input dialog " + Quoted(caption), StepKind::Input,
                                     StepKind::InputCancel);
    if (step.kind == StepKind::InputCancel) {
        journal_.Line(InputJournalLine(journal_, caption, prompt, initial, std::nullopt));
        return std::nullopt;
    }
    auto text = Utf8ToAnsi(step.text);
    if (!text) {
        Fail(step.line, "the text has a character that Windows-1252 lacks");
    }
    if (bufferSize > 0 && text->size() > static_cast<std::size_t>(bufferSize - 1)) {
        text->resize(static_cast<std::size_t>(bufferSize - 1));
    }
    journal_.Line(InputJournalLine(journal_, caption, prompt, initial, text));
    return text;
}

int ScriptedPlatformServices::RunDialog(QDialog& dialog) {
    TakeStateSteps();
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

void ScriptedPlatformServices::Beep() {
    journal_.Line("beep");
}

CalendarDate ScriptedPlatformServices::Today() {
    if (date_) {
        return *date_;
    }
    const QDate today = QDate::currentDate();
    return CalendarDate{today.day(), today.month(), today.year()};
}

std::uint32_t ScriptedPlatformServices::ClockSeed() {
    return static_cast<std::uint32_t>(std::time(nullptr)) & 0xFFFFu;
}

SystemVersion ScriptedPlatformServices::Version() {
    return version_;
}

void ScriptedPlatformServices::QuestionShown(const std::string& prompt) {
    journal_.Line("question " + journal_.Text(prompt));
}

}  // namespace ardevo
