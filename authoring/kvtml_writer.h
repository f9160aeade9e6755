#pragma once

#include <string>

#include "authoring/word_list_export.h"

namespace ardevo {

// A KVTML 2 file of the list: one identifier a column, one lesson a level ("Niveau N", only
// the levels that have items), each entry in its level's lesson.
std::string WriteKvtml(const ExportedWordList& list);

}  // namespace ardevo
