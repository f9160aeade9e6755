#pragma once

#include <string>

#include "authoring/quiz_loader.h"

namespace ardevo {

// A loaded quiz shown as the program will use it: each value from the quiz file's info block
// or, without one, from the index file; texts converted as the program converts them on their
// way to the screen; the display settings of the companion configuration file when there is
// one. Texts come out in UTF-8.
std::string DumpQuizText(const LoadedQuiz& quiz);
std::string DumpQuizJson(const LoadedQuiz& quiz);

}  // namespace ardevo
