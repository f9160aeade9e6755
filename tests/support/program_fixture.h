#pragma once

#include <gtest/gtest.h>

#include <QDialog>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/my_application.h"
#include "app/my_dialog.h"
#include "app/program_windows.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/my_edit.h"
#include "dialogs/qt_text.h"
#include "dialogs/shell_look.h"
#include "engine/gestore_file.h"
#include "engine/main_menu_items.h"
#include "engine/program_state.h"
#include "panel/my_controls.h"
#include "tests/support/fake_menu.h"
#include "tests/support/fake_platform.h"
#include "tests/support/file_bytes.h"
#include "tests/support/quiz_fixture.h"
#include "tests/support/temporary_folder.h"
#include "tests/support/test_quiz.h"

namespace ardevo::testing {

// The program in the test's process, on a temporary folder, with the scripted desktop. Either
// the whole program (Start…: application, frame, real menu; own dialogs such as the ranking
// list close with OK unless the test queued an answer), or the main dialog alone on the fake
// menu (StartDialog…: every own dialog must be queued).
class ProgramTest : public ::testing::Test {
protected:
    void TearDown() override {
        app_.reset();
        dialog.reset();
        if (dialogAlone_) {
            MainDialog = nullptr;
            MainMenu = nullptr;
            Platform = nullptr;
            Dialogs = nullptr;
        }
    }

    const std::filesystem::path& Dir() const { return folder.path(); }

    // The whole program: the name dialog gets `name`, the quiz-file dialog `quiz`.
    void Start(std::optional<std::filesystem::path> quiz, std::string name = "Léa") {
        platform.inputs.push_back(std::move(name));
        platform.files.push_back(std::move(quiz));
        StartWithQueuedAnswers();
    }
    void StartWithQueuedAnswers(std::optional<std::filesystem::path> commandLine = {}) {
        platform.unqueuedDialogResult = 1;
        platform.dialogTitle = DialogTitle;
        app_.reset();
        app_ = std::make_unique<MyApplication>(platform, platform, std::move(commandLine));
        app_->Start();
    }
    // The whole program on a written quiz; the start's dialogs are forgotten.
    void StartOn(const QuizFiles& files) {
        Start(files.quiz);
        ASSERT_EQ(Session->Loaded, 1) << ::testing::PrintToString(platform.Trace());
        platform.events.clear();
    }
    MyApplication& App() { return *app_; }

    // The main dialog alone: a learner named Alice opens `quiz`, or no quiz when it is empty.
    void StartDialog(const std::filesystem::path& quiz) {
        if (!dialogAlone_) {
            dialogAlone_ = true;
            Platform = &platform;
            Dialogs = &platform;
            MainMenu = &menu;
            SoundOn = 1;
            HorizontalDimension = 0;
            VerticalDimension = 0;
            RestoringSession = 0;
            ShellLook = {};
            UserName.clear();
            platform.today = {22, 12, 2025};
            platform.seed = 1;
        }
        platform.dialogTitle = DialogTitle;
        platform.inputs.push_back(std::string("Alice"));
        platform.files.push_back(quiz.empty() ? std::nullopt
                                              : std::optional<std::filesystem::path>(quiz));
        dialog = std::make_unique<MyDialog>();
        MainDialog = dialog.get();
        menu.hasHandler = [this](int id) { return dialog && dialog->HasHandler(id); };
        menu.command = [this](int id) { return dialog && dialog->Command(id); };
        dialog->SetupWindow();
        platform.fileRequests.clear();
    }
    // The main dialog alone on the quiz `fixture` writes into the folder.
    void StartDialogOn(const QuizFixture& fixture) {
        quizPath = fixture.Write(folder.path());
        StartDialog(quizPath);
        ASSERT_TRUE(Session && Session->Loaded == 1) << "the quiz did not load";
    }

    std::string AnswerBoxText() const { return FromQString(Panel->CurrentAnswerEdit()->text()); }
    void Type(const std::string& ansi) { Panel->CurrentAnswerEdit()->setText(ToQString(ansi)); }
    // Types `ansi` and presses Enter.
    void Answer(const std::string& ansi) {
        Type(ansi);
        MainDialog->Command(333);
    }
    void AnswerRight() { Answer(Session->ExpectedAnswer); }
    void AnswerWrong() { Answer(Session->ExpectedAnswer == "?" ? "??" : "?"); }

    TemporaryFolder folder;
    FakePlatform platform;
    FakeMenu menu;
    std::unique_ptr<MyDialog> dialog;
    std::filesystem::path quizPath;

private:
    static std::string DialogTitle(QDialog& d) { return FromQString(d.windowTitle()); }

    std::unique_ptr<MyApplication> app_;
    bool dialogAlone_ = false;
};

}  // namespace ardevo::testing
