/*
 * Runs the CSV, KVTML, HTML and Anki readers on arbitrary bytes and stops at the first broken
 * rule. A refused input passes as long as its error names a line from 1 up. Accepted CSV and KVTML
 * input is copied into an ExportedWordList, written, read again and compared text by text. Anki
 * input is not written back: its rows go through CheckRows, as those of CSV do, and its fields are
 * tried with their markup taken out.
 */
#pragma once

// The rules the word-list readers keep on any bytes, for their fuzz targets and for the test
// that replays their seeds. Each check returns what went wrong, or an empty text.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "authoring/anki_export.h"
#include "authoring/anki_markup.h"
#include "authoring/csv_table.h"
#include "authoring/csv_writer.h"
#include "authoring/html_text.h"
#include "authoring/kvtml_reader.h"
#include "authoring/kvtml_writer.h"
#include "files/byte_coding.h"
#include "files/code_page.h"

namespace ardevo::fuzz {

// A view without a copy, so the bytes must outlive it. The explicit size keeps zero bytes as part
// of the text.
inline std::string_view TextOf(ByteSpan data) {
    return {reinterpret_cast<const char*>(data.data()), data.size()};
}

// Rows may share a line but not go backwards. A field may start on a later line than its row, as
// happens after a quoted field with a line break in it, yet the break itself must be gone from the
// text.
inline std::string CheckRows(const std::vector<CsvRow>& rows) {
    int line = 0;
    for (const auto& row : rows) {
        if (row.line < line || row.fields.empty())
            return "rows out of line order, or a row without fields";
        line = row.line;
        for (const auto& field : row.fields) {
            if (field.line < row.line || field.column < 0)
                return "a field placed before its row";
            if (field.text.find_first_of("\r\n") != std::string::npos)
                return "a field holds a line break";
        }
    }
    return {};
}

// Byte 0 chooses the delimiter (or its detection); the rest is the table. What is read is
// written as CSV and read again: the same fields come back.
inline std::string CheckCsvTable(ByteSpan data) {
    if (data.empty())
        return {};
    const char delimiters[] = {',', ';', '\t', 0};
    const std::string_view text = WithoutByteOrderMark(TextOf(data.subspan(1)));
    // Any byte is a valid choice: 7 % 4 is 3, which picks the 0 entry and so detection.
    const char chosen = delimiters[data[0] % 4];
    const char delimiter = chosen ? chosen : DetectCsvDelimiter(text);
    if (delimiter != ',' && delimiter != ';' && delimiter != '\t')
        return "detected a delimiter that is none of the three";
    const auto read = ReadCsvTable(text, delimiter);
    if (!read.ok())
        return read.errorLine >= 1 ? std::string() : "an error without its line";
    if (auto problem = CheckRows(read.rows); !problem.empty())
        return problem;

    // Only the texts are carried over; line and column numbers belong to the first table and are
    // not compared.
    ExportedWordList list;
    for (const auto& row : read.rows) {
        ExportedWordList::Row out;
        for (const auto& field : row.fields)
            out.texts.push_back(field.text);
        list.rows.push_back(std::move(out));
    }
    const std::string written = WriteCsv(list);
    // The written table is read with a comma whatever delimiter the input used.
    const auto again = ReadCsvTable(WithoutByteOrderMark(written), ',');
    // The writer puts one row ahead of the data, hence the + 1 here and the r + 1 below.
    if (!again.ok() || again.rows.size() != list.rows.size() + 1)
        return "a table written as CSV reads back with other rows";
    for (std::size_t r = 0; r < list.rows.size(); ++r) {
        const auto& fields = again.rows[r + 1].fields;
        // Each written row also has one field after its texts. The loop below stops before it, so
        // its content is not compared.
        if (fields.size() != list.rows[r].texts.size() + 1)
            return "a row written as CSV reads back with other fields";
        for (std::size_t f = 0; f < list.rows[r].texts.size(); ++f) {
            if (fields[f].text != list.rows[r].texts[f])
                return "a field written as CSV reads back otherwise";
        }
    }
    return {};
}

// A text the way XML gives it back: one of blanks alone is no text.
inline std::string XmlText(const std::string& text) {
    // " \n" becomes an empty text, while " a " keeps its blanks. Both sides of the KVTML
    // comparison go through this, so that such a loss is not reported.
    return text.find_first_not_of(" \t\n\r") == std::string::npos ? std::string() : text;
}

// A carriage return is turned down along with the other control characters, since an XML parser
// turns a literal one into a newline. Without the cast, bytes from 0x80 up would be negative where
// char is signed and count as below 0x20.
inline bool PlainXmlText(const std::string& text) {
    return std::none_of(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n';
    });
}

// The document read, its rules, and its entries written as KVTML and read again.
inline std::string CheckKvtml(ByteSpan data) {
    const auto read = ReadKvtml(TextOf(data));
    if (!read.document)
        return read.errorLine >= 1 ? std::string() : "an error without its line";
    const KvtmlDocument& document = *read.document;
    // One flag for each entry, shared by all lessons, so a repeat within one lesson is caught as
    // well as one across two. An entry that is in no lesson is accepted.
    std::vector<bool> seen(document.entries.size(), false);
    for (const auto& lesson : document.lessons) {
        for (const auto index : lesson.entries) {
            if (index >= seen.size() || seen[index])
                return "a lesson entry out of range or in two lessons";
            seen[index] = true;
        }
    }
    ExportedWordList list;
    // The widest of the identifiers and the entries. Every row is filled up to this width with
    // empty texts, so that all have as many texts as there are column names.
    std::size_t columns = document.identifiers.size();
    for (const auto& entry : document.entries) {
        if (entry.translations.size() > KvtmlMaxColumns || entry.line < 1)
            return "an entry past the columns a quiz has, or without its line";
        columns = std::max(columns, entry.translations.size());
    }
    list.columnNames.assign(columns, "");
    for (const auto& entry : document.entries) {
        ExportedWordList::Row row;
        for (std::size_t c = 0; c < columns; ++c) {
            const bool has = c < entry.translations.size() && entry.translations[c];
            row.texts.push_back(has ? XmlText(entry.translations[c]->text) : std::string());
            // One such text ends the whole check as passed, not just its row.
            if (!PlainXmlText(row.texts.back()) || DecodeUtf8(row.texts.back()) == std::nullopt)
                return {};  // what XML cannot carry is not written back
        }
        list.rows.push_back(std::move(row));
    }
    const auto again = ReadKvtml(WriteKvtml(list));
    if (!again.document || again.document->entries.size() != list.rows.size())
        return "entries written as KVTML read back otherwise";
    for (std::size_t e = 0; e < list.rows.size(); ++e) {
        const auto& translations = again.document->entries[e].translations;
        for (std::size_t c = 0; c < columns; ++c) {
            // A missing translation and an empty one count as the same, because the row written
            // above held an empty text for both.
            const std::string text = c < translations.size() && translations[c]
                                         ? XmlText(translations[c]->text)
                                         : std::string();
            if (text != list.rows[e].texts[c])
                return "a translation written as KVTML reads back otherwise";
        }
    }
    return {};
}

// What the learner is shown of HTML: no tag break or blank left at either end, no blank run.
inline std::string CheckHtmlText(std::string_view html) {
    const std::string text = HtmlToText(html);
    if (!text.empty() && (text.front() == ' ' || text.back() == ' '))
        return "HTML text starts or ends in a blank";
    if (text.find("  ") != std::string::npos || text.find_first_of("\t\n\r\f") != std::string::npos)
        return "HTML text keeps a run of blanks";
    // Asked only of valid input: bytes that were not UTF-8 to begin with may come out invalid.
    if (DecodeUtf8(html) && !DecodeUtf8(text))
        return "HTML text of valid UTF-8 is not valid UTF-8";
    return {};
}

// The same bytes are used twice, first as plain HTML and then as an export, so the HTML rules are
// tested even when the export is refused.
inline std::string CheckAnkiExport(ByteSpan data) {
    const std::string_view text = TextOf(data);
    if (auto problem = CheckHtmlText(text); !problem.empty())
        return problem;
    const auto read = ReadAnkiExport(text);
    if (!read.export_)
        return read.errorLine >= 1 ? std::string() : "an error without its line";
    const AnkiExport& anki = *read.export_;
    // Columns are numbered from 1, so 0 or less cannot name one.
    if (std::any_of(anki.otherColumns.begin(), anki.otherColumns.end(),
                    [](int c) { return c < 1; })) {
        return "a column below 1";
    }
    if (auto problem = CheckRows(anki.rows); !problem.empty())
        return problem;
    // Taking the markup out of a field only ever takes away, and keeps valid UTF-8 valid.
    MarkupCounts counts;
    for (const auto& row : anki.rows) {
        for (const auto& field : row.fields) {
            // Each field is tried in both roles, as the flag may change what is taken out. The
            // counts add up over all calls and are not checked.
            for (const bool answer : {false, true}) {
                const std::string text = WithoutMarkup(field.text, anki.html, answer, counts);
                if (text.size() > field.text.size())
                    return "a field grew when its markup was taken out";
                if (DecodeUtf8(field.text) && !DecodeUtf8(text))
                    return "a field of valid UTF-8 lost it with its markup";
            }
        }
    }
    return {};
}

}  // namespace ardevo::fuzz
