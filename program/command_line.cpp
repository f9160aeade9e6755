/*
 * Walks argv once from left to right and sorts each argument into an option of the program, an
 * option of Qt's or the one quiz path. Help and version end the walk at once, and so does the
 * first mistake, which comes back as an Error result with its message. The Qt arguments are the
 * pointers from argv, not copies, so argv must outlive the result.
 */
#include "program/command_line.h"

#include <array>
#include <charconv>
#include <string_view>

namespace ardevo {

const char* const kUsage =
    "usage: ardevo [--journal FILE] [--seed N] [QUIZ.INW]\n"
    "       ardevo --replay SCRIPT [--seed N] [QUIZ.INW]\n"
    "       ardevo --help | --version\n";

namespace {

// Qt's own options pass through to Qt (the ones that take a value take the next argument).
constexpr std::array<std::string_view, 13> kQtOptionsWithValue = {"-platform",
                                                                  "-platformpluginpath",
                                                                  "-platformtheme",
                                                                  "-plugin",
                                                                  "-style",
                                                                  "-stylesheet",
                                                                  "-display",
                                                                  "-geometry",
                                                                  "-qwindowgeometry",
                                                                  "-qwindowtitle",
                                                                  "-qwindowicon",
                                                                  "-session",
                                                                  "-name"};
// These take no value, so the argument after one is read on its own: in "-reverse quiz.inw" the
// second word is still the quiz.
constexpr std::array<std::string_view, 5> kQtFlags = {"-reverse", "-widgetcount", "-nograb",
                                                      "-dograb", "-sync"};

// Only the exact spelling matches: "--platform" with two dashes is no Qt option here and is
// refused as unknown.
bool Contains(auto& list, std::string_view word) {
    for (std::string_view w : list) {
        if (w == word)
            return true;
    }
    return false;
}

// Starts from a fresh CommandLine, so nothing read before the mistake is carried along with the
// error.
CommandLine Failed(std::string message) {
    CommandLine line;
    line.action = CommandLine::Action::Error;
    line.error = std::move(message);
    return line;
}

}  // namespace

CommandLine ParseCommandLine(int argc, char** argv) {
    CommandLine line;
    line.qtArguments.push_back(argc > 0 ? argv[0] : nullptr);
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Moves i onto the value, so that the loop does not read it again as an argument; null
        // when the option came last. The value may begin with a dash: "--journal --seed" names a
        // file "--seed".
        const auto value = [&]() -> char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--help" || arg == "-h") {
            line.action = CommandLine::Action::Help;
            return line;
        }
        if (arg == "--version" || arg == "-v") {
            line.action = CommandLine::Action::Version;
            return line;
        }
        if (arg == "--replay" || arg == "--journal") {
            char* v = value();
            if (!v)
                return Failed(std::string(arg) + " needs a value");
            (arg == "--replay" ? line.replay : line.journal) = std::filesystem::path(v);
        } else if (arg == "--seed") {
            char* v = value();
            if (!v)
                return Failed("--seed needs a value");
            const std::string_view text = v;
            std::uint32_t n = 0;
            const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
            // The whole text must be the number: "12x" stops at the x, before the end, and
            // 4294967296 sets ec because it does not fit 32 bits. A sign or a leading space is
            // refused too.
            if (text.empty() || ec != std::errc() || ptr != text.data() + text.size())
                return Failed("--seed takes a number from 0 to 4294967295");
            // A repeated option replaces the earlier value, whereas a second quiz is refused.
            line.seed = n;
        } else if (Contains(kQtOptionsWithValue, arg)) {
            line.qtArguments.push_back(argv[i]);
            // A missing value is no error here: the option goes on alone and is left to Qt.
            if (char* v = value())
                line.qtArguments.push_back(v);
        } else if (Contains(kQtFlags, arg)) {
            line.qtArguments.push_back(argv[i]);
        } else if (!arg.empty() && arg[0] == '-') {
            return Failed("unknown option " + std::string(arg));
        } else if (line.quiz) {
            return Failed("only one quiz file can be given");
        } else {
            // The bytes as given: a folder name in Latin-1 stays the folder it names.
            line.quiz = std::filesystem::absolute(std::filesystem::path(arg)).lexically_normal();
        }
    }
    // Checked after the loop, so that the order of the two options makes no difference.
    if (line.replay && line.journal)
        return Failed("--journal goes with the normal mode; a replay journals on standard output");
    // The closing null of an argv, which main leaves out of the count: "ardevo -style x" gives
    // four entries and a count of 3. Help, Version and Error results return without it.
    line.qtArguments.push_back(nullptr);
    return line;
}

}  // namespace ardevo
