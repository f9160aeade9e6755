#pragma once

#include <QPointer>
#include <string>
#include <vector>

#include "dialogs/dialog_runner.h"
#include "replay/journal.h"
#include "replay/script_steps.h"
#include "replay/x11_key_events.h"

class QDialog;

namespace ardevo {

// The replay script's hands on the windows: whenever the program waits for the user, the next
// steps that act on the window (typing, keys, answers, menu commands, dumps, slider moves and
// the end of the dialog on display) run, one at a time, from the event loop. The program's own
// dialogs run through it, so that the steps go on inside them. At the script's end the program
// quits as with command 102.
class WindowDriver : public DialogRunner {
public:
    WindowDriver(ScriptSteps& steps, Journal& journal);

    // Lets the steps run once the event loop does; call after the program's set-up.
    void Start();

    int RunDialog(QDialog& dialog) override;

private:
    void SchedulePump();
    void Pump(int depth);
    void RunWindowStep(const ReplayStep& step);
    // A step for the main window cannot run while one of the program's dialogs is open.
    void FailWhileDialogOpen(int line, const std::string& what);
    void SendKeys(const std::vector<X11KeyEvent>& events, int line);

    ScriptSteps& steps_;
    Journal& journal_;
    X11Keyboard keyboard_;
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
