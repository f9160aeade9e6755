#pragma once

#include <QPointer>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform_services.h"
#include "replay/journal.h"
#include "replay/replay_script.h"
#include "replay/x11_key_events.h"

class QDialog;

namespace ardevo {

// The platform as a replay script drives it: each modal request of the program takes the next
// step of the script (a message box needs none), and whenever the program waits for the user
// the next steps that act on the window (typing, keys, answers, menu commands, dumps, slider
// moves in the dialog on display) run, one at a time, from the event loop. Everything a person
// would have seen goes to the journal.
// A step that does not fit what the program asks for ends the run at once: "SCRIPT:LINE:
// reason" on standard error and exit status 1. At the script's end the program quits as with
// command 102.
class ScriptedPlatformServices : public PlatformServices {
public:
    ScriptedPlatformServices(ReplayScript script, std::string scriptName, Journal& journal);

    // Lets the steps run once the event loop does; call after the program's set-up.
    void Start();
    // After the event loop has ended: 0 when the script ran to its end; otherwise it reports
    // the first step that never ran and does not return.
    int Finish();

    void MessageBox(const std::string& text, const std::string& caption, MessageIcon icon) override;
    std::optional<std::filesystem::path> FileDialog(const FileDialogRequest& request) override;
    std::optional<LogFont> FontDialog(const std::string& caption, const LogFont& initial) override;
    std::optional<std::string> InputDialog(const std::string& caption, const std::string& prompt,
                                           const std::string& initial, int bufferSize) override;
    int RunDialog(QDialog& dialog) override;
    void Beep() override;
    CalendarDate Today() override;
    std::uint32_t ClockSeed() override;
    SystemVersion Version() override;
    void QuestionShown(const std::string& prompt) override;

private:
    [[noreturn]] void Fail(int line, const std::string& reason);
    // The line to blame when the script has no step left.
    int EndLine() const { return script_.lineCount + 1; }
    // Takes the date and version steps in front of the next step, which only set state.
    void TakeStateSteps();
    // The next step for a modal request of `what` (for messages); fails when there is none
    // or it is not one of `a` / `b`.
    const ReplayStep& TakeModalStep(const std::string& what, StepKind a, StepKind b);

    void SchedulePump();
    void Pump(int depth);
    void RunWindowStep(const ReplayStep& step);
    // A step for the main window cannot run while one of the program's dialogs is open.
    void FailWhileDialogOpen(int line, const std::string& what);
    void SendKeys(const std::vector<X11KeyEvent>& events, int line);

    ReplayScript script_;
    std::string scriptName_;
    Journal& journal_;
    std::size_t next_ = 0;
    X11Keyboard keyboard_;
    std::optional<CalendarDate> date_;
    SystemVersion version_;
    bool ended_ = false;  // the script ran out and the program was told to quit
    int idleTurns_ = 0;

    // The program's own dialogs that are open, innermost last; the steps run at the depth of
    // the innermost one.
    struct OpenDialog {
        QPointer<QDialog> dialog;
        bool endJournaled = false;
    };
    std::vector<OpenDialog> dialogs_;
};

}  // namespace ardevo
