#pragma once

#include <gtest/gtest.h>
#include "tests/qt_test_application.h"

#include <QApplication>
#include <QLabel>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "app/main_menu_items.h"
#include "app/my_application.h"
#include "app/my_dialog.h"
#include "app/program_state.h"
#include "app/qt_text.h"
#include "dialogs/my_edit.h"
#include "fake_platform.h"
#include "files/byte_coding.h"
#include "files/gestore_file.h"
#include "panel/my_controls.h"
#include "test_quiz.h"

namespace ardevo::testing {

inline Bytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// The whole program in the test's process, on a temporary folder, with the scripted desktop.
class ProgramTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }

    void SetUp() override {
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() /
               ("ardevo-program-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        app_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    const std::filesystem::path& Dir() const { return dir_; }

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
    std::filesystem::path dir_;
    std::unique_ptr<MyApplication> app_;
};

}  // namespace ardevo::testing
