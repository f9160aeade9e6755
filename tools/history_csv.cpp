/*
 * Reads the days of a history database and turns each into a CSV row; every failure returns
 * nothing, with the cause left in the caller's reason.
 */
#include "tools/history_csv.h"

#include "authoring/csv_writer.h"
#include "history/history_database.h"

namespace ardevo {

std::optional<std::string> HistoryCsv(const std::filesystem::path& database, std::string& reason) {
    std::error_code ec;
    // SQLite would take a missing file for an empty database.
    if (!std::filesystem::is_regular_file(database, ec)) {
        reason = "no such file";
        return std::nullopt;
    }
    HistoryOptions options;
    // An export must not alter the learner's database.
    options.readOnly = true;
    const auto history = HistoryDatabase::Open(database, options, reason);
    if (!history)
        return std::nullopt;
    const auto days = history->Days(reason);
    if (!days)
        return std::nullopt;
    // The UTF-8 byte-order mark, by which spreadsheets recognise the encoding.
    std::string out = "\xEF\xBB\xBF";
    AppendCsvRow(out, {"learner", "quiz", "quiz_hash", "day", "answers", "right", "wrong",
                       "tolerated", "highest_level"});
    for (const HistoryDay& day : *days) {
        // These nine cells must keep the order of the header above, as nothing else ties value to
        // column.
        AppendCsvRow(out,
                     {day.learner, day.quizPath, day.quizHash, day.day, std::to_string(day.answers),
                      std::to_string(day.right), std::to_string(day.wrong),
                      std::to_string(day.tolerated), std::to_string(day.highestLevel)});
    }
    return out;
}

}  // namespace ardevo
