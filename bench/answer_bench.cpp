// In process: an answer judged, then the next question shown (command 333, the Enter key of
// the answer box), on the largest quiz the format allows, under the offscreen platform; and
// the same with the learner's history kept, each answer committed to it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/learner_history.h"
#include "app/my_application.h"
#include "app/my_dialog.h"
#include "app/program_windows.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/my_edit.h"
#include "dialogs/qt_text.h"
#include "engine/gestore_file.h"
#include "engine/platform_services.h"
#include "engine/program_state.h"
#include "panel/my_controls.h"

namespace {

// A learner who closes every box at once, gives the same name and comment and confirms every
// dialog unseen.
class QuietPlatform : public ardevo::PlatformServices, public ardevo::DialogRunner {
public:
    void MessageBox(const std::string&, const std::string&, ardevo::MessageIcon) override {}
    bool Question(const std::string&, const std::string&) override { return false; }
    std::optional<std::filesystem::path> FileDialog(const ardevo::FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<ardevo::LogFont> FontDialog(const std::string&, const ardevo::LogFont&) override {
        return std::nullopt;
    }
    std::optional<std::string> InputDialog(const std::string&, const std::string&,
                                           const std::string&, int) override {
        return "Banc";
    }
    // Returns 1, the value of QDialog::Accepted, without running the dialog, so no modal loop can
    // stall a timed iteration.
    int RunDialog(QDialog&) override { return 1; }
    void Beep() override {}
    // A constant date, like the constant seed below, keeps runs from depending on the clock.
    ardevo::CalendarDate Today() override { return {1, 6, 2024}; }
    std::uint32_t ClockSeed() override { return 1; }
    ardevo::SystemVersion Version() override { return {}; }
};

// Each iteration answers the question that the previous iteration's command left on show, so the
// answer box and the expected answer are fetched again every time. A quiz must be loaded first,
// since Panel, Session and MainDialog are used unchecked.
void Answer(benchmark::State& state, bool right) {
    for (auto _ : state) {
        auto* box = static_cast<QLineEdit*>(ardevo::Panel->CurrentAnswerEdit());
        box->setText(ardevo::ToQString(right ? ardevo::Session->ExpectedAnswer : "?"));
        ardevo::MainDialog->Command(333);
        // Let the panel lay out and paint the new question, as it would before the next key.
        QCoreApplication::processEvents();
    }
}

// Runs two tools in turn: the first leaves grand.toml in the folder, the second builds the quiz
// from it with a constant seed. The && skips the build when generation fails. The single quotes
// keep a path with spaces as one shell argument, and only standard output is dropped, so the
// tools' errors still show.
bool MakeLargestQuiz(const std::filesystem::path& folder) {
    const std::string tools = std::string(ARDEVO_BINARY_DIR) + "/tools/";
    const std::string dir = "'" + folder.string() + "'";
    return std::system((tools + "ardevo-gen-large " + dir + " >/dev/null").c_str()) == 0 &&
           std::system(
               (tools + "ardevo-make " + dir + "/grand.toml --out " + dir + " --seed 1 >/dev/null")
                   .c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before QApplication is constructed, which is when Qt picks its platform plugin. A
    // value already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    // The process id keeps runs at the same time out of each other's folder.
    const auto folder =
        std::filesystem::temp_directory_path() /
        ("ardevo-answer-bench-" + std::to_string(QCoreApplication::applicationPid()));
    std::filesystem::create_directories(folder);
    if (!MakeLargestQuiz(folder)) {
        std::fprintf(stderr, "answer_bench: could not build the largest quiz\n");
        return 1;
    }
    int status = 0;
    {
        // Declared before the program so that it is destroyed after it; the program receives it
        // twice, once for each interface.
        QuietPlatform platform;
        ardevo::FixedSeed = true;
        ardevo::FixedSeedValue = 1;
        ardevo::MyApplication program(platform, platform, folder / "grand.INW");
        program.Start();
        if (!ardevo::Session || !ardevo::Session->Loaded) {
            std::fprintf(stderr, "answer_bench: the quiz did not load\n");
            status = 1;
        } else {
            // Registration only stores the function; it runs inside RunSpecifiedBenchmarks below,
            // while the program, the platform and the folder captured by reference still exist.
            benchmark::RegisterBenchmark("AnswerJudgedToNextQuestion/right",
                                         [](benchmark::State& s) { Answer(s, true); });
            benchmark::RegisterBenchmark("AnswerJudgedToNextQuestion/wrong",
                                         [](benchmark::State& s) { Answer(s, false); });
            benchmark::RegisterBenchmark(
                "AnswerJudgedToNextQuestion/right/recorded", [&](benchmark::State& s) {
                    // Opened before the timed loop in Answer starts, so opening the database is
                    // not measured; it lasts until that run of the benchmark ends.
                    ardevo::LearnerHistory history(platform, folder / "history.sqlite");
                    Answer(s, true);
                });
            benchmark::RunSpecifiedBenchmarks();
        }
    }
    benchmark::Shutdown();
    // Comes after the block above, once the program using these files is destroyed. A failed load
    // also gets here, with status 1.
    std::filesystem::remove_all(folder);
    return status;
}
