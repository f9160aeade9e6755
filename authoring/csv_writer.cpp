/*
 * Writes an exported word list as CSV text. WriteCsv and AppendCsvRow both go through Row, which
 * joins the fields, and Field, which decides on quoting.
 */
#include "authoring/csv_writer.h"

namespace ardevo {

namespace {

std::string Field(std::string_view text) {
    // A space at either end also forces quotes, so that it shows as part of the field.
    const bool quoted = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                        text.starts_with(' ') || text.ends_with(' ');
    if (!quoted)
        return std::string(text);
    std::string out = "\"";
    for (const char c : text) {
        // Quotes inside are doubled: a"b is written as "a""b".
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

// The last field comes separately, so that no comma follows it.
void Row(std::string& out, const std::vector<std::string>& fields, std::string_view last) {
    for (const auto& field : fields)
        out += Field(field) + ",";
    out += Field(last);
    out += "\r\n";
}

}  // namespace

void AppendCsvRow(std::string& out, const std::vector<std::string>& fields) {
    // Without this, end() - 1 and back() would be invalid on an empty vector.
    if (fields.empty())
        return;
    Row(out, {fields.begin(), fields.end() - 1}, fields.back());
}

std::string WriteCsv(const ExportedWordList& list) {
    std::string out = "\xEF\xBB\xBF";
    Row(out, list.columnNames, CsvLevelColumn);
    for (const auto& row : list.rows)
        Row(out, row.texts, std::to_string(row.level));
    return out;
}

}  // namespace ardevo
