#pragma once

#include <gtest/gtest.h>
#include "tests/qt_test_application.h"

#include <QApplication>
#include <QLabel>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/my_application.h"
#include "app/my_dialog.h"
#include "app/program_windows.h"
#include "dialogs/my_edit.h"
#include "dialogs/qt_text.h"
#include "engine/gestore_file.h"
#include "engine/main_menu_items.h"
#include "engine/program_state.h"
#include "fake_platform.h"
#include "files/byte_coding.h"
#include "panel/my_controls.h"
#include "test_quiz.h"
#include "tests/file_bytes.h"
#include "tests/temporary_folder.h"

namespace ardevo::testing {

// The whole program in the test's process, on a temporary folder, with the scripted desktop.
class ProgramTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }

    void TearDown() override { app_.reset(); }

    const std::filesystem::path& Dir() const { return folder_.path(); }

    // Starts the program: the name dialog gets `name`, the quiz-file dialog `quiz`.
    void Start(std::optional<std::filesystem::path> quiz, std::string name = "Léa") {
        platform.inputs.push_back(std::move(name));
        platform.files.push_back(std::move(quiz));
        StartWithQueuedAnswers();
    }
    void StartWithQueuedAnswers(std::optional<std::filesystem::path> commandLine = {}) {
        app_.reset();
        app_ = std::make_unique<MyApplication>(platform, std::move(commandLine));
        app_->Start();
    }
    // Starts on a written quiz and forgets the start's dialogs.
    void StartOn(const QuizFiles& files) {
        Start(files.quiz);
        ASSERT_EQ(Session->Loaded, 1) << ::testing::PrintToString(platform.Trace());
        platform.events.clear();
    }

    MyApplication& App() { return *app_; }

    std::string AnswerBoxText() const { return FromQString(Panel->CurrentAnswerEdit()->text()); }
    void Type(const std::string& ansi) { Panel->CurrentAnswerEdit()->setText(ToQString(ansi)); }
    // Types `ansi` and presses Enter.
    void Answer(const std::string& ansi) {
        Type(ansi);
        MainDialog->Command(333);
    }
    void AnswerRight() { Answer(Session->ExpectedAnswer); }
    void AnswerWrong() { Answer(Session->ExpectedAnswer == "?" ? "??" : "?"); }

    FakePlatform platform;

private:
    TemporaryFolder folder_;
    std::unique_ptr<MyApplication> app_;
};

}  // namespace ardevo::testing
