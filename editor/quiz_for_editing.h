#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "authoring/quiz_source.h"

namespace ardevo {

// A quiz opened for editing: its source and the quiz file it is saved to.
struct QuizForEditing {
    std::optional<QuizSource> source;
    std::filesystem::path quizPath;  // NAME.INW
    bool savesSource = false;        // its source lies beside it, and is kept up to date
    std::string error;               // why it cannot be edited, in the tools' words
};

// A quiz file (NAME.INW, read as the program reads it and turned into the source that builds
// it again) or a quiz source (NAME.toml, its quiz file NAME.INW beside it). `today` is the
// ranking date of a source that gives none.
QuizForEditing OpenQuizForEditing(const std::filesystem::path& path, SourceDate today);

// NAME.INW for a name chosen to save as, whatever the case of its extension or without one.
std::filesystem::path QuizFilePath(std::filesystem::path chosen);

}  // namespace ardevo
