#pragma once

class QDialog;

namespace ardevo {

// Runs one of the program's own dialogs modally, so that a test or the replay mode can answer
// it. It belongs to the widget layers, not to the engine's platform services: the engine asks
// nothing of a dialog, and another front-end would run its own dialogs its own way.
class DialogRunner {
public:
    virtual ~DialogRunner() = default;

    // 1 for OK, 2 for cancel.
    virtual int RunDialog(QDialog& dialog) = 0;
};

// The runner the program uses, set with the platform services; it does not own.
inline DialogRunner* Dialogs = nullptr;

}  // namespace ardevo
