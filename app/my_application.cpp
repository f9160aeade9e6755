/*
 * Builds the main dialog and its frame, publishes them through program-wide pointers and runs Qt's
 * event loop. The constructor sets Platform and resets the program state before InitMainWindow
 * reads the system version. Start then sets the window up before showing it.
 */
#include "app/my_application.h"

#include <QApplication>

#include "app/my_dialog.h"
#include "app/my_window.h"
#include "app/program_windows.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/shell_look.h"
#include "engine/platform_services.h"
#include "engine/program_state.h"

namespace ardevo {

MyApplication::MyApplication(PlatformServices& platform, DialogRunner& dialogs,
                             std::optional<std::filesystem::path> quiz)
    : quiz_(std::move(quiz)) {
    Platform = &platform;
    Dialogs = &dialogs;
    ResetProgramState();
    ShellLook = {};
}

MyApplication::~MyApplication() {
    // The window goes while Platform and Dialogs are still set, so no destructor under it runs
    // with them already null.
    window_.reset();
    MainWindow = nullptr;
    MainDialog = nullptr;
    ReleaseScratchText();
    Platform = nullptr;
    Dialogs = nullptr;
}

void MyApplication::InitMainWindow() {
    if (window_)
        return;
    // The newer shell: major version 3 or more and, tested on its own, minor 95 or more.
    const SystemVersion version = Platform->Version();
    // So 3.95 and 4.95 take the newer look, while 4.0 falls back to the default.
    if (version.major >= 3 && version.minor >= 95) {
        ShellLook = {0x00001012, 5, 7, 21};
    } else {
        ShellLook = {};
    }
    auto* dialog = new MyDialog();
    MainDialog = dialog;
    dialog->StartQuiz = quiz_;
    window_ = std::make_unique<MyWindow>(dialog);
    MainWindow = window_.get();
    dialog_ = dialog;
}

void MyApplication::Start() {
    if (started_)
        return;
    // Set before the set-up, so a second call made while its dialogs are open returns at once.
    started_ = true;
    InitMainWindow();
    window_->SetupWindow();
    window_->show();
}

int MyApplication::Exec() {
    return QApplication::exec();
}

int MyApplication::Run() {
    Start();
    return Exec();
}

}  // namespace ardevo
