/*
 * Warns when the first row that is not blank looks like column names; it reports and leaves the
 * rows as they are. FindHeaderLikeRow first tests whether the asked columns repeat their own
 * names, which applies to any list. Only with headerOption does it go on to look for a word
 * standing above numbers, column by column through WordAboveNumbers. The first hit gives the one
 * warning returned.
 */
#include "authoring/header_row.h"

#include <algorithm>
#include <cctype>

namespace ardevo {

namespace {

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    // A character other than a blank exists here, so the second search cannot fail. For "  ab "
    // the ends are 2 and 3, which gives a length of 2.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool IsDigits(std::string_view text) {
    // all_of is true for an empty range, so emptiness is tested apart. Signs and decimal points
    // are not digits: "-1" and "2.5" fail.
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // Equal sizes are needed before std::equal, which reads as many bytes from b as a holds. Bytes
    // are compared singly, so a letter of several UTF-8 bytes is not matched across case in the C
    // locale.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Cell(const CsvRow& row, std::size_t column) {
    // Rows may have fewer fields than the first; a missing cell reads as an empty one.
    return column < row.fields.size() ? Trimmed(row.fields[column].text) : std::string_view();
}

// A word in `column` of the first row where every row below that fills the column holds a
// whole number, as a level or a count would be written.
bool WordAboveNumbers(const std::vector<CsvRow>& rows, std::size_t first, std::size_t column) {
    const auto head = Cell(rows[first], column);
    if (head.empty() || IsDigits(head))
        return false;
    // At least one number must be seen, so a word with nothing but empty cells below is no header.
    // "Level" above "", "3" and "1" passes; "Level" above "3" and "x" does not.
    bool numbers = false;
    for (std::size_t r = first + 1; r < rows.size(); ++r) {
        const auto cell = Cell(rows[r], column);
        if (cell.empty())
            continue;
        if (!IsDigits(cell))
            return false;
        numbers = true;
    }
    return numbers;
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

}  // namespace

std::optional<HeaderRowWarning> FindHeaderLikeRow(
    const std::vector<CsvRow>& rows, const std::vector<std::vector<std::string>>& names,
    const std::vector<std::size_t>& asked, std::optional<std::size_t> levelColumn,
    bool headerOption) {
    // Cells of spaces and tabs count as empty, so rows made of them are passed over.
    const auto first = std::find_if(rows.begin(), rows.end(), [](const CsvRow& row) {
        return std::any_of(row.fields.begin(), row.fields.end(),
                           [](const CsvField& f) { return !Trimmed(f.text).empty(); });
    });
    if (first == rows.end())
        return std::nullopt;
    const auto index = static_cast<std::size_t>(first - rows.begin());
    const CsvRow& row = *first;

    // With no asked columns all_of would be true and each list would be warned about, hence the
    // test for emptiness. Each asked column must match one of its names; a single cell that
    // differs, or is empty, ends the match.
    const bool repeatsNames =
        !asked.empty() && std::all_of(asked.begin(), asked.end(), [&](auto c) {
            const auto cell = Cell(row, c);
            return c < names.size() && !cell.empty() &&
                   std::any_of(names[c].begin(), names[c].end(), [&](const std::string& name) {
                       return SameIgnoringCase(cell, name);
                   });
        });
    if (repeatsNames) {
        std::string cells;
        for (const auto c : asked)
            cells += (cells.empty() ? "" : ", ") + Quoted(Cell(row, c));
        // Only a list that has names already can repeat them: it has its header.
        return HeaderRowWarning{row.line, "this row repeats the names of its columns (" + cells +
                                              "), so it looks like a header, not an item; "
                                              "delete it if it is one"};
    }
    if (!headerOption)
        return std::nullopt;

    std::vector<std::size_t> columns;
    // Put first so that its warning wins over one for another column. The loop below adds the
    // column again, which does no harm: a second test gives the same answer.
    if (levelColumn)
        columns.push_back(*levelColumn);
    for (std::size_t c = 0; c < row.fields.size(); ++c)
        columns.push_back(c);
    for (const auto c : columns) {
        if (!WordAboveNumbers(rows, index, c))
            continue;
        // The --level advice is given only when no level column was chosen and the list does not
        // already use this column for something else.
        const bool unused = std::find(asked.begin(), asked.end(), c) == asked.end() && !levelColumn;
        // Columns are counted from 0 here and from 1 in the message: index 2 is shown as column 3.
        const std::string n = std::to_string(c + 1);
        return HeaderRowWarning{
            row.line,
            "the first row looks like a header: column " + n + " holds " + Quoted(Cell(row, c)) +
                " where the rows below hold numbers; if the row names the columns, "
                "say --header" +
                (unused ? " (and --level " + n + " to take the levels from that column)" : "")};
    }
    return std::nullopt;
}

}  // namespace ardevo
