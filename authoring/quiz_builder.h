#pragma once

#include <optional>

#include "authoring/diagnostic.h"
#include "authoring/quiz_source.h"
#include "files/byte_coding.h"
#include "files/index_file.h"
#include "files/quiz_file.h"
#include "files/random_generator.h"

namespace ardevo {

// What the formats hold as a quiz source sets it.
struct BuiltQuiz {
    QuizFile quiz;
    IndexFile index;
    Bytes quizFile;        // .INW
    Bytes indexFile;       // .INT
    Bytes dictionaryFile;  // .DIC
};

struct BuildResult {
    std::optional<BuiltQuiz> quiz;
    Diagnostics diagnostics;
};

// Checks every value of the source against the file that will keep it and lays the three
// files out in `format` (ChooseFormat picks it); nothing is built when anything is wrong. The
// stored texts' fillers come from `random`.
BuildResult BuildQuiz(const QuizSource& source, RandomGenerator& random,
                      QuizFormat format = QuizFormat::CodePage);

// The limits a source's texts are held to.
inline constexpr std::size_t AnswerMaxChars = 100;    // what the answer box takes
inline constexpr std::size_t QuestionMaxChars = 255;  // the longest-question byte

}  // namespace ardevo
