#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/ciclo_domande.h"
#include "engine/gestore_file.h"
#include "engine/program_state.h"
#include "files/code_page.h"
#include "tests/support/fake_drill_view.h"
#include "tests/support/fake_menu.h"
#include "tests/support/fake_platform.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temporary_folder.h"
#include "tests/support/test_quiz.h"

namespace ardevo::testing {

// The session and the cycle on a temporary folder, with the fake desktop, view and menu and
// no widget: driven as the main dialog drives them (set-up, Enter, restart).
class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        Platform = &platform;
        View = &view;
        MainMenu = &menu;
        LearnerDataFolder = learnerFolder_.path();
    }
    void TearDown() override {
        // The cycle reads the session, so it goes first.
        cycle_.reset();
        Cycle = nullptr;
        session_.reset();
        Session = nullptr;
        View = nullptr;
        MainMenu = nullptr;
        Platform = nullptr;
        LearnerDataFolder.clear();
    }

    const std::filesystem::path& Dir() const { return folder_.path(); }
    // The learner's data folder the program would set, apart from the quizzes.
    const std::filesystem::path& LearnerFolder() const { return learnerFolder_.path(); }

    // The main dialog's set-up, after the learner gave `name` (UTF-8): the quiz-file dialog
    // gets `quiz`, then the first question of a fresh series if the quiz loaded.
    void Start(std::optional<std::filesystem::path> quiz, const std::string& name = "Léa") {
        platform.files.push_back(std::move(quiz));
        NewRun(name, [] { return std::make_unique<GestoreFile>(); });
    }
    // The same with the command line's quiz: no file dialog.
    void StartWithCommandLine(const std::filesystem::path& quiz) {
        NewRun("Léa", [&] { return std::make_unique<GestoreFile>(quiz); });
    }
    // Starts on a written quiz and forgets the start's dialogs.
    void StartOn(const QuizFiles& files) {
        Start(files.quiz);
        ASSERT_EQ(Session->Loaded, 1) << ::testing::PrintToString(platform.Trace());
        platform.events.clear();
        view.calls.clear();
    }

    // Enter with `ansi` in the answer box.
    void Answer(const std::string& ansi) {
        if (!Session || Session->Loaded != 1 || !Cycle)
            return;
        view.answers.push_back(ansi);
        Cycle->CheckAnswer();
        Cycle->NextQuestion();
    }
    void AnswerRight() { Answer(Session->ExpectedAnswer); }
    void AnswerWrong() { Answer(Session->ExpectedAnswer == "?" ? "??" : "?"); }
    // The restart command: back to the initial level with a new question.
    void RestartSeries() {
        Cycle->ResetToInitialLevel();
        view.UpdateStatus();
        Cycle->NextQuestion();
    }

    FakePlatform platform;
    FakeDrillView view{platform};
    FakeMenu menu;

private:
    // A new program run: the old session goes, the values start afresh, the learner is named.
    template <typename MakeSession>
    void NewRun(const std::string& name, MakeSession make) {
        cycle_.reset();
        Cycle = nullptr;
        session_.reset();
        Session = nullptr;
        ResetProgramState();
        UserName = name;
        session_ = make();
        Session = session_.get();
        if (Session->Loaded == 1) {
            cycle_ = std::make_unique<CicloDomande>();
            Cycle = cycle_.get();
        }
    }

    TemporaryFolder folder_;
    TemporaryFolder learnerFolder_;
    std::unique_ptr<GestoreFile> session_;
    std::unique_ptr<CicloDomande> cycle_;
};

}  // namespace ardevo::testing
