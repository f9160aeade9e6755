#pragma once

#include <filesystem>
#include <optional>

namespace ardevo {

// The quiz file to open for a file the learner chose: the file itself, or for a quiz bundle
// the quiz file it unpacks to in the learner's quiz folder (QuizStartFolder). Nothing when a
// bundle is refused, after the "Erreur" message saying why.
std::optional<std::filesystem::path> QuizFileToOpen(const std::filesystem::path& chosen);

}  // namespace ardevo
