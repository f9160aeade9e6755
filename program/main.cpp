#include <QApplication>
#include <QStringList>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "app/my_application.h"
#include "app/qt_platform_services.h"
#include "engine/program_state.h"
#include "replay/journal.h"
#include "replay/journaling_platform_services.h"
#include "replay/replay_script.h"
#include "replay/scripted_platform_services.h"

namespace {

constexpr const char* kUsage =
    "usage: ardevo [--journal FILE] [--seed N] [QUIZ.INW]\n"
    "       ardevo --replay SCRIPT [--seed N] [QUIZ.INW]\n";

struct CommandLine {
    std::optional<std::filesystem::path> quiz;
    std::optional<std::string> replay;
    std::optional<std::string> journal;
    std::optional<std::uint32_t> seed;
};

int UsageError(const std::string& message) {
    std::fprintf(stderr, "ardevo: %s\n%s", message.c_str(), kUsage);
    return 2;
}

// Qt has already taken its own options (-platform and the like) out of the arguments.
std::optional<CommandLine> ParseCommandLine(const QStringList& args, std::string& error) {
    CommandLine line;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const std::string arg = args[i].toStdString();
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return std::nullopt;
            }
            return args[++i].toStdString();
        };
        if (arg == "--replay" || arg == "--journal") {
            const auto v = value();
            if (!v) {
                return std::nullopt;
            }
            (arg == "--replay" ? line.replay : line.journal) = *v;
        } else if (arg == "--seed") {
            const auto v = value();
            if (!v) {
                return std::nullopt;
            }
            std::uint32_t n = 0;
            const auto [ptr, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
            if (ec != std::errc() || ptr != v->data() + v->size() || v->empty()) {
                error = "--seed takes a number from 0 to 4294967295";
                return std::nullopt;
            }
            line.seed = n;
        } else if (arg == "--help" || arg == "-h") {
            error.clear();
            return std::nullopt;
        } else if (!arg.empty() && arg[0] == '-') {
            error = "unknown option " + arg;
            return std::nullopt;
        } else if (line.quiz) {
            error = "only one quiz file can be given";
            return std::nullopt;
        } else {
            // Paths from outside are made absolute on entry.
            line.quiz = std::filesystem::absolute(std::filesystem::path(arg)).lexically_normal();
        }
    }
    if (line.replay && line.journal) {
        error = "--journal goes with the normal mode; a replay journals on standard output";
        return std::nullopt;
    }
    return line;
}

int RunReplay(const CommandLine& line) {
    const std::string& scriptName = *line.replay;
    std::ifstream in(scriptName, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s:0: cannot read the script\n", scriptName.c_str());
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ardevo::ScriptError error;
    auto script = ardevo::ParseReplayScript(text, error);
    if (!script) {
        std::fprintf(stderr, "%s:%d: %s\n", scriptName.c_str(), error.line, error.reason.c_str());
        return 1;
    }
    const auto folder = std::filesystem::absolute(scriptName).parent_path();
    ardevo::Journal journal(stdout, folder);
    ardevo::ScriptedPlatformServices services(std::move(*script), scriptName, journal);
    ardevo::MyApplication program(services, line.quiz);
    program.Start();
    services.Start();
    program.Exec();
    return services.Finish();
}

int RunOnDesktop(const CommandLine& line) {
    ardevo::QtPlatformServices desktop{std::filesystem::path(ARDEVO_SAMPLES_DIR)};
    if (!line.journal) {
        ardevo::MyApplication program(desktop, line.quiz);
        return program.Run();
    }
    std::FILE* out = std::fopen(line.journal->c_str(), "a");
    if (!out) {
        std::fprintf(stderr, "ardevo: cannot write the journal %s\n", line.journal->c_str());
        return 1;
    }
    int status = 0;
    {
        ardevo::Journal journal(out, std::filesystem::current_path());
        ardevo::JournalingPlatformServices services(desktop, journal);
        ardevo::MyApplication program(services, line.quiz);
        status = program.Run();
    }
    std::fclose(out);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::string error;
    const auto line = ParseCommandLine(QApplication::arguments(), error);
    if (!line) {
        if (error.empty()) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        return UsageError(error);
    }
    ardevo::QuizStartFolder = ARDEVO_SAMPLES_DIR;
    if (line->seed) {
        ardevo::FixedSeed = true;
        ardevo::FixedSeedValue = *line->seed;
    }
    return line->replay ? RunReplay(*line) : RunOnDesktop(*line);
}
