#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/my_dialog.h"
#include "app/program_windows.h"
#include "dialogs/shell_look.h"
#include "engine/gestore_file.h"
#include "engine/program_state.h"
#include "fake_platform.h"
#include "quiz_fixture.h"

namespace ardevo::testing {

// The main dialog with a fake desktop: a learner named Alice opens the quiz a test wrote.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform = &platform;
        MainMenu = &menu;
        SoundOn = 1;
        HorizontalDimension = 0;
        VerticalDimension = 0;
        RestoringSession = 0;
        ShellLook = {};
        UserName.clear();
    }
    void TearDown() override {
        dialog.reset();
        MainDialog = nullptr;
        MainMenu = nullptr;
        Platform = nullptr;
    }

    // Starts the program on `quiz`, or without a quiz when it is empty.
    void Start(const std::filesystem::path& quiz) {
        platform.inputs.push_back(std::string("Alice"));
        platform.files.push_back(quiz.empty() ? std::nullopt
                                              : std::optional<std::filesystem::path>(quiz));
        dialog = std::make_unique<MyDialog>();
        MainDialog = dialog.get();
        menu.dialog = dialog.get();
        dialog->SetupWindow();
        platform.fileRequests.clear();
    }
    void StartOn(const QuizFixture& fixture) {
        quizPath = fixture.Write(folder.path());
        Start(quizPath);
        ASSERT_TRUE(Session && Session->Loaded == 1) << "the quiz did not load";
    }

    TemporaryFolder folder;
    FakePlatform platform;
    FakeMenu menu;
    std::unique_ptr<MyDialog> dialog;
    std::filesystem::path quizPath;
};

}  // namespace ardevo::testing
