#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "editor/quiz_check.h"
#include "files/byte_coding.h"

namespace ardevo {

// Writes a quiz that passed its checks as `quizPath` (NAME.INW) and the data files its data name
// names beside it, and with `withSource` its source (NAME.toml, NAME.tsv) too: every file or
// none. What went wrong, if anything.
std::optional<std::string> SaveCheckedQuiz(const QuizCheck& check,
                                           const std::filesystem::path& quizPath, bool withSource);

// The bundle that hands out the checked quiz named `baseName`: its three files, and the
// configuration file of that name in `folder` when there is one.
Bytes CheckedQuizBundle(const QuizCheck& check, const std::string& baseName,
                        const std::filesystem::path& folder);

}  // namespace ardevo
