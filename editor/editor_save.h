#pragma once

#include <filesystem>

#include "authoring/quiz_save.h"
#include "editor/quiz_check.h"

namespace ardevo {

// Saves a quiz that passed its checks as `quizPath` (NAME.INW) through the tools' own save, with
// its source (NAME.toml, NAME.tsv) beside it when `withSource`: every file or none, a save over
// the quiz never leaving a mix of old and new files, the fillers seeded from the content.
QuizSaveResult SaveCheckedQuiz(const QuizCheck& check, const std::filesystem::path& quizPath,
                               bool withSource);

}  // namespace ardevo
