#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ardevo {

// What the command line asks for. Read from argv as bytes, before Qt starts, so that --help
// and --version need no display and a path that is not UTF-8 reaches the session unchanged.
struct CommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    std::string error;  // with Action::Error
    std::optional<std::filesystem::path> quiz;
    std::optional<std::filesystem::path> replay;
    std::optional<std::filesystem::path> journal;
    std::optional<std::uint32_t> seed;
    // What Qt is given: the program's name and Qt's own options, in their order.
    std::vector<char*> qtArguments;
};

CommandLine ParseCommandLine(int argc, char** argv);

extern const char* const kUsage;

}  // namespace ardevo
