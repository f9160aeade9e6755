/*
 * Turns the command line into one run of the program. Help, version and mistakes are answered
 * before Qt is created; otherwise the QApplication, the quiz folder and the seed are set up, and
 * control goes to a scripted replay or to the desktop. Both build the platform services first and
 * MyApplication on top of them, and the status they return is the exit code. What the rest of the
 * program shares is set through variables of the ardevo namespace, before MyApplication is built.
 */
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/data_folders.h"
#include "app/desktop_identity.h"
#include "app/learner_history.h"
#include "app/learner_settings.h"
#include "app/my_application.h"
#include "app/qt_platform_services.h"
#include "app/qt_translation.h"
#include "engine/program_state.h"
#include "program/command_line.h"
#include "replay/journal.h"
#include "replay/journaling_platform_services.h"
#include "replay/replay_script.h"
#include "replay/script_steps.h"
#include "replay/scripted_platform_services.h"
#include "replay/window_driver.h"

namespace {

using ardevo::CommandLine;
using Paths = std::vector<std::filesystem::path>;

// A replay keeps no history: a script is no learner's practice, and its journal stays as it was.
int RunReplay(const CommandLine& line, const Paths& repairedSamples) {
    const std::string scriptName = line.replay->string();
    std::ifstream in(scriptName, std::ios::binary);
    if (!in) {
        // Written in the same file:line: reason form as a parse error, with 0 because no line was
        // read.
        std::fprintf(stderr, "%s:0: cannot read the script\n", scriptName.c_str());
        return 1;
    }
    // The parentheses around the first iterator keep this from being read as the declaration of a
    // function.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ardevo::ScriptError error;
    auto script = ardevo::ParseReplayScript(text, error);
    if (!script) {
        std::fprintf(stderr, "%s:%d: %s\n", scriptName.c_str(), error.line, error.reason.c_str());
        return 1;
    }
    // The journal shortens paths below the script's own folder: for /a/b/test.txt, the file
    // /a/b/quiz.inw is written ./quiz.inw, wherever the replay is started from.
    const auto folder = std::filesystem::absolute(scriptName).parent_path();
    ardevo::Journal journal(stdout, folder);
    ardevo::ScriptSteps steps(std::move(*script), scriptName);
    // The services and the driver work on the same steps and the same journal, which are declared
    // before them and so outlive them.
    ardevo::ScriptedPlatformServices services(steps, journal);
    ardevo::WindowDriver driver(steps, journal);
    ardevo::TellRepairedSamples(services, repairedSamples);
    ardevo::MyApplication program(services, driver, line.quiz);
    program.Start();
    // The driver starts once the program has started, but before Exec takes over control.
    driver.Start();
    program.Exec();
    // The status comes from the script's steps; what Exec returns is not used.
    return steps.Finish();
}

int RunOnDesktop(const CommandLine& line, const Paths& repairedSamples) {
    ardevo::QtPlatformServices desktop{ardevo::QuizStartFolder};
    // Only a desktop run keeps the learner's settings: a replay starts from the defaults.
    ardevo::LearnerSettingsFile = ardevo::LearnerSettingsPath();
    // Reads the file named just above, so the path has to be set first.
    ardevo::RecordLearnerHistory =
        ardevo::LoadLearnerSettings(ardevo::LearnerSettingsFile).recordHistory;
    ardevo::OfferLearnerProgress = true;
    if (!line.journal) {
        ardevo::TellRepairedSamples(desktop, repairedSamples);
        ardevo::StartLearnerHistory(desktop);
        // The desktop object fills both roles here; with a journal, the journaling services take
        // its place in both.
        ardevo::MyApplication program(desktop, desktop, line.quiz);
        const int status = program.Run();
        ardevo::StopLearnerHistory();
        return status;
    }
    // Opened for appending, so the lines of earlier runs stay in the file.
    std::FILE* out = std::fopen(line.journal->c_str(), "a");
    if (!out) {
        std::fprintf(stderr, "ardevo: cannot write the journal %s\n", line.journal->c_str());
        return 1;
    }
    int status = 0;
    {
        // The inner block ends the program, the services and the journal, in that order, before
        // the file is closed: the journal writes to it through a plain pointer and must not
        // outlive it.
        ardevo::Journal journal(out, std::filesystem::current_path());
        ardevo::JournalingPlatformServices services(desktop, desktop, journal);
        ardevo::TellRepairedSamples(services, repairedSamples);
        ardevo::StartLearnerHistory(services);
        ardevo::MyApplication program(services, services, line.quiz);
        status = program.Run();
        ardevo::StopLearnerHistory();
    }
    std::fclose(out);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine line = ardevo::ParseCommandLine(argc, argv);
    switch (line.action) {
        case CommandLine::Action::Help:
            std::fputs(ardevo::kUsage, stdout);
            return 0;
        case CommandLine::Action::Version:
            std::puts("ardevo " ARDEVO_VERSION);
            return 0;
        case CommandLine::Action::Error:
            std::fprintf(stderr, "ardevo: %s\n%s", line.error.c_str(), ardevo::kUsage);
            // A mistake on the command line gives 2, while a script or journal that cannot be
            // opened gives 1.
            return 2;
        case CommandLine::Action::Run:
            break;
    }
    // A replay needs no screen: over ssh, without a display, it runs offscreen.
    if (line.replay && !std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") &&
        !std::getenv("WAYLAND_DISPLAY")) {
        // Must come before the QApplication, which chooses its platform when it is constructed.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    // A named variable, because QApplication keeps a reference to the count and needs it, like the
    // arguments, for as long as it lives. The closing null is not counted.
    int qtArgc = static_cast<int>(line.qtArguments.size()) - 1;
    QApplication app(qtArgc, line.qtArguments.data());
    QApplication::setApplicationName(QStringLiteral("ardevo"));
    ardevo::SetDesktopIdentity();
    ardevo::LoadQtFrenchTranslation(app);
    const auto userFolder = ardevo::PrepareUserQuizFolder(ardevo::BundledSamplesFolder());
    ardevo::QuizStartFolder = userFolder.folder;
    ardevo::LearnerDataFolder = ardevo::LearnerDataLocation();
    // Tests whether a seed was given, not its value: "--seed 0" fixes the seed at 0.
    if (line.seed) {
        ardevo::FixedSeed = true;
        ardevo::FixedSeedValue = *line.seed;
    }
    const Paths& repaired = userFolder.samples.repaired;
    return line.replay ? RunReplay(line, repaired) : RunOnDesktop(line, repaired);
}
