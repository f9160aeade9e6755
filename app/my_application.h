#pragma once

#include <filesystem>
#include <memory>
#include <optional>

namespace ardevo {

class MyDialog;
class MyWindow;
class DialogRunner;
class PlatformServices;

// The program: its program-wide values, its main window and its run. A QApplication must
// exist first (the program's entry makes it, with the platform services and the runner of the
// program's own dialogs it chose).
class MyApplication {
public:
    // `quiz`: the quiz file of the command line, opened at start instead of asking for one.
    MyApplication(PlatformServices& platform, DialogRunner& dialogs,
                  std::optional<std::filesystem::path> quiz = std::nullopt);
    ~MyApplication();
    MyApplication(const MyApplication&) = delete;
    MyApplication& operator=(const MyApplication&) = delete;

    // The look values from the system version, the main dialog and its frame.
    void InitMainWindow();
    // InitMainWindow when not done yet, then the set-up (name, quiz, panel, first question,
    // menu) and the window shown. Every dialog of the set-up has closed when it returns.
    void Start();
    // The event loop, until the program quits (command 102 or the frame closed).
    int Exec();
    // Start, then Exec.
    int Run();

    MyWindow* Window() const { return window_.get(); }
    MyDialog* Dialog() const { return dialog_; }

private:
    std::optional<std::filesystem::path> quiz_;
    std::unique_ptr<MyWindow> window_;
    MyDialog* dialog_ = nullptr;  // owned by the window
    bool started_ = false;
};

}  // namespace ardevo
