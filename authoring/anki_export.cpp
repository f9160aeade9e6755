/*
 * Reads a flash-card text export in two stages: header lines are taken off the front of the text
 * one at a time, then the remainder goes to the CSV reader as notes. The separator and the line
 * count gathered from the headers feed the second stage, so the headers have to be finished first.
 * The first error ends the reading with its line and message and leaves export_ unset. Detection
 * applies the same header test to the first line alone.
 */
#include "authoring/anki_export.h"

#include <algorithm>
#include <cctype>

#include "authoring/html_text.h"

namespace ardevo {

namespace {

// Both views point into the line that was parsed and hold only as long as its text does.
struct HeaderLine {
    std::string_view key;
    std::string_view value;
};

// "#key:value", the key in lower-case letters and blanks.
std::optional<HeaderLine> Header(std::string_view line) {
    if (!line.starts_with('#'))
        return std::nullopt;
    const auto colon = line.find(':');
    // A colon at position 1 means an empty key, as in "#:x".
    if (colon == std::string_view::npos || colon < 2)
        return std::nullopt;
    const std::string_view key = line.substr(1, colon - 1);
    // A capital or a digit in the key makes the line a note: "#1: one" is no header.
    for (const char c : key) {
        if (!(c >= 'a' && c <= 'z') && c != ' ')
            return std::nullopt;
    }
    return HeaderLine{key, line.substr(colon + 1)};
}

// Takes the first line off `rest` and gives it without its LF or CR LF. When no LF is left, it
// takes everything and leaves `rest` empty.
std::string_view NextLine(std::string_view& rest) {
    const auto end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    return line;
}

std::string Lower(std::string_view text) {
    std::string out;
    // The cast matters: std::tolower is undefined for the negative values a plain char can have.
    for (const char c : text)
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return out;
}

std::optional<char> Separator(std::string_view value) {
    const std::string name = Lower(value);
    const std::pair<std::string_view, char> names[] = {
        {"tab", '\t'},  {"comma", ','}, {"semicolon", ';'},
        {"space", ' '}, {"pipe", '|'},  {"colon", ':'},
    };
    for (const auto& [n, c] : names) {
        if (name == n)
            return c;
    }
    if (value.size() == 1 && value[0] != '"' && value[0] != '\n' && value[0] != '\r')
        return value[0];
    return std::nullopt;
}

std::optional<int> ColumnNumber(std::string_view value) {
    // Three digits keep the number at 999 or less, so the sum below cannot overflow. "0" passes
    // here and is refused at the end, as columns count from 1.
    if (value.empty() || value.size() > 3)
        return std::nullopt;
    int n = 0;
    for (const char c : value) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n >= 1 ? std::optional<int>(n) : std::nullopt;
}

}  // namespace

bool LooksLikeAnkiExport(std::string_view text) {
    // A byte-order mark would otherwise stand before the `#` and hide the header.
    std::string_view rest = WithoutByteOrderMark(text);
    return Header(NextLine(rest)).has_value();
}

AnkiRead ReadAnkiExport(std::string_view text) {
    AnkiRead read;
    AnkiExport anki;
    std::string_view rest = WithoutByteOrderMark(text);
    int line = 0;
    std::string_view columns;
    int columnsLine = 0;
    for (;;) {
        // Kept so that the first line that is no header can be put back for the notes.
        std::string_view before = rest;
        const std::string_view current = NextLine(rest);
        const auto header = before.empty() ? std::nullopt : Header(current);
        if (!header) {
            rest = before;
            break;
        }
        // Counted before the value is checked, so an error names this header's own line, from 1.
        ++line;
        const auto fail = [&](std::string message) {
            read.errorLine = line;
            read.error = std::move(message);
        };
        const std::string value(header->value);
        if (header->key == "separator") {
            const auto separator = Separator(header->value);
            if (!separator) {
                fail("#separator:" + value +
                     ": expected tab, comma, semicolon, space, pipe, "
                     "colon or one character");
                return read;
            }
            anki.separator = *separator;
        } else if (header->key == "html") {
            const std::string flag = Lower(header->value);
            if (flag != "true" && flag != "false") {
                fail("#html:" + value + ": expected true or false");
                return read;
            }
            anki.html = flag == "true";
        } else if (header->key == "columns") {
            columns = header->value;
            columnsLine = line;
        } else if (header->key == "notetype column" || header->key == "deck column" ||
                   header->key == "tags column" || header->key == "guid column") {
            const auto n = ColumnNumber(header->value);
            if (!n) {
                fail("#" + std::string(header->key) + ":" + value + ": expected a column number");
                return read;
            }
            anki.otherColumns.push_back(*n);
            if (header->key == "deck column")
                anki.deckColumn = *n;
        } else {
            anki.ignoredHeaders.emplace_back(header->key);
        }
    }
    // The names are split by the separator, which a later line may give.
    if (columnsLine > 0) {
        // Read as a small table, so a quoted name may hold the separator.
        const auto names = ReadCsvTable(columns, anki.separator, columnsLine);
        if (!names.ok() || names.rows.empty()) {
            read.errorLine = columnsLine;
            read.error = "#columns: " + (names.ok() ? std::string("no names") : names.error);
            return read;
        }
        for (const auto& field : names.rows.front().fields) {
            // Names are compared without HTML, as the fields are.
            anki.columnNames.push_back(anki.html ? HtmlToText(field.text) : field.text);
        }
    }
    // Ascending by column, whatever the order of the header lines; a column named twice stays
    // twice.
    std::sort(anki.otherColumns.begin(), anki.otherColumns.end());

    // After three header lines the notes are numbered from 4, so errors give lines of the whole
    // text.
    auto table = ReadCsvTable(rest, anki.separator, line + 1);
    if (!table.ok()) {
        read.errorLine = table.errorLine;
        read.error = table.error;
        return read;
    }
    anki.rows = std::move(table.rows);
    read.export_ = std::move(anki);
    return read;
}

}  // namespace ardevo
