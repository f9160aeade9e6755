#pragma once

#include <filesystem>
#include <optional>

namespace ardevo {

// A file named after a chosen name (QUIZ.INW, its .INT, .DIC, .SCO, .CFG): under its exact name
// first, otherwise the first regular file of the same folder, in name order, whose name matches
// ignoring the case of ASCII letters. The names came from file systems that ignore case.
std::optional<std::filesystem::path> FindFileIgnoringCase(const std::filesystem::path& wanted);

}  // namespace ardevo
