#pragma once

#include <string>

#include "authoring/quiz_source.h"

namespace ardevo {

// The TOML file of a source; its `items` key names the items file.
std::string WriteSourceToml(const QuizSource& source);
// The items file: a level and the fields of each item, tab-separated, one item a line.
std::string WriteSourceItems(const QuizSource& source);

}  // namespace ardevo
