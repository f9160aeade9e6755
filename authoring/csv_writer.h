#pragma once

#include <string>
#include <vector>

#include "authoring/word_list_export.h"

namespace ardevo {

// The list as a spreadsheet reads it: UTF-8 with a byte-order mark (without one, some
// spreadsheets take the accents for another code page), commas, CR LF line ends, a header row
// of the column names and a last column "level", fields quoted where they need it.
std::string WriteCsv(const ExportedWordList& list);

// One record: each field quoted where it needs it, CR LF at its end.
void AppendCsvRow(std::string& out, const std::vector<std::string>& fields);

// The name of the level column.
inline constexpr const char* CsvLevelColumn = "level";

}  // namespace ardevo
