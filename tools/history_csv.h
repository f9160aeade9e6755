#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace ardevo {

// A learner's history for a teacher's spreadsheet: one row a learner, quiz and UTC day (the
// answers, how many right, wrong and tolerated, the highest level), with a header row, as
// WriteCsv writes its lists. Nothing, with the reason, when the database cannot be read.
std::optional<std::string> HistoryCsv(const std::filesystem::path& database, std::string& reason);

}  // namespace ardevo
