#pragma once

#include <optional>
#include <string>

#include "authoring/quiz_loader.h"
#include "authoring/quiz_source.h"

namespace ardevo {

struct SourceFromQuizResult {
    std::optional<QuizSource> source;
    std::string error;  // what of the quiz a source cannot give
};

// The source that builds the quiz again: the values as the files store them, the quiz file's
// own configuration block and the index file's ranking record (never a companion
// configuration or ranking file). `baseName` names the items file (baseName.tsv).
SourceFromQuizResult SourceFromQuiz(const LoadedQuiz& quiz, const std::string& baseName);

}  // namespace ardevo
