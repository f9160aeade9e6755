#pragma once

#include <cstddef>

#include "authoring/quiz_source.h"

namespace ardevo {

// A generated quiz of `itemCount` items over ten levels, for measuring the tools on the
// largest quiz the format allows. Its items file is "grand.tsv".
QuizSource LargeSource(std::size_t itemCount);

// The most items LargeSource can have while every position of its index file stays below
// 32768.
std::size_t LargestItemCount();

}  // namespace ardevo
