/*
 * Turns a zipped spreadsheet's bytes into the rows a CSV table gives. ReadSpreadsheet opens the
 * archive and hands it to the reader for its kind; the sheet_detail helpers gather cells by row
 * number, parse XML members and look names up without their namespace prefix. Cells and merged
 * ranges may come in any order, but Finish must come last and once: it spreads merged texts over
 * the gathered rows and then moves the texts out. One cell count runs through Add and Finish, so
 * both draw on the same limit.
 */
#include "authoring/spreadsheet_table.h"

#include <algorithm>
#include <pugixml.hpp>

#include "authoring/ods_reader.h"
#include "authoring/xlsx_reader.h"
#include "files/zip_archive.h"

namespace ardevo {

namespace sheet_detail {

bool SheetBuilder::Add(std::uint32_t row, std::uint32_t column, std::string text) {
    // Leaving before the row is touched means a sheet row of empty cells makes no row at all.
    if (text.empty())
        return true;
    // A position of 0 or past a limit is counted and dropped; the read goes on, and the cell uses
    // none of the SheetMaxCells budget.
    if (row < 1 || row > SheetMaxRows || column < 1 || column > SheetMaxColumns) {
        ++pastLastColumn_;
        return true;
    }
    // Counts accepted calls, so writing the same cell twice counts twice. Cell 1048576 still
    // passes; the next one returns false.
    if (++cells_ > SheetMaxCells)
        return false;
    // A line break in a cell joins its lines with one space, as in a quoted CSV field: a
    // learner types one line.
    std::string joined;
    joined.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The carriage return of a pair is dropped and its line feed gives the space, so "a\r\nb"
        // becomes "a b", while two line feeds in a row give two spaces.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        joined.push_back(text[i] == '\r' || text[i] == '\n' ? ' ' : text[i]);
    }
    auto& cells = rows_[row];
    // A row is only as long as its rightmost cell so far: a first cell in column 3 makes three
    // fields, two of them empty.
    if (cells.size() < column)
        cells.resize(column);
    cells[column - 1] = std::move(joined);
    return true;
}

void SheetBuilder::Merge(std::uint32_t row, std::uint32_t column, std::uint32_t lastRow) {
    // A range within one row has nothing to copy down. lastRow needs no limit, since Finish visits
    // only rows that exist.
    if (column >= 1 && column <= SheetMaxColumns && row <= SheetMaxRows && lastRow > row &&
        merges_.size() < SheetMaxCells)
        merges_.push_back({row, column, lastRow});
}

SheetRead SheetBuilder::Finish() {
    SheetRead read;
    // Ranges apply in the order they were added, so a cell filled by one can be the first cell of
    // a later one.
    for (const Range& range : merges_) {
        const auto first = rows_.find(range.row);
        if (first == rows_.end() || first->second.size() < range.column ||
            first->second[range.column - 1].empty()) {
            continue;
        }
        const std::string text = first->second[range.column - 1];
        // Steps through the rows already gathered, so a range down to the sheet's end creates no
        // rows and costs nothing for missing ones.
        for (auto it = std::next(first); it != rows_.end() && it->first <= range.lastRow; ++it) {
            auto& cells = it->second;
            if (cells.size() < range.column)
                cells.resize(range.column);
            // A cell with a text of its own keeps it. A filled one counts toward the same limit as
            // added cells, so many overlapping ranges cannot grow the sheet without bound.
            if (cells[range.column - 1].empty()) {
                if (++cells_ > SheetMaxCells) {
                    read.error = "the sheet's merged cells make more than " +
                                 std::to_string(SheetMaxCells) + " cells";
                    return read;
                }
                cells[range.column - 1] = text;
            }
        }
    }
    read.rows.reserve(rows_.size());
    // The map is ordered by row number, so rows come out from top to bottom however they were
    // added. Rows without cells leave gaps in the line numbers, such as 2 and then 5.
    for (auto& [number, cells] : rows_) {
        CsvRow row;
        row.line = static_cast<int>(number);
        row.fields.reserve(cells.size());
        for (auto& text : cells)
            row.fields.push_back({std::move(text), row.line, 0});
        read.rows.push_back(std::move(row));
    }
    read.cellsPastLastColumn = pastLastColumn_;
    return read;
}

// Returns an empty string on success and otherwise a message that starts with the member's name;
// use `document` only after an empty return.
std::string ParseSheetXml(const std::string& member, const std::string& xml,
                          pugi::xml_document& document) {
    // Only a comment or a CDATA section could hold these bytes without them being markup, and
    // a spreadsheet writes neither.
    if (xml.find("<!DOCTYPE") != std::string::npos || xml.find("<!ENTITY") != std::string::npos) {
        return member +
               ": the XML declares a document type or entities, which no spreadsheet writes; "
               "refused, since entity tricks hide there";
    }
    // parse_doctype keeps a document type as a node, which the default flags would drop, so that
    // the loop below can find it. The fixed encoding makes pugixml read the bytes just as the
    // search above did.
    const auto result = document.load_buffer(
        xml.data(), xml.size(), pugi::parse_default | pugi::parse_doctype, pugi::encoding_utf8);
    if (!result) {
        const auto offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(result.offset, 0));
        const auto line =
            1 + std::count(xml.begin(),
                           xml.begin() + static_cast<std::ptrdiff_t>(std::min(offset, xml.size())),
                           '\n');
        return member + ", line " + std::to_string(line) +
               ": not well-formed XML: " + result.description();
    }
    for (const auto& node : document.children()) {
        if (node.type() == pugi::node_doctype)
            return member + ": the XML declares a document type, which no spreadsheet writes";
    }
    return {};
}

// "table:name" gives "name". The view points into `name`, which has to outlive it.
std::string_view LocalName(const char* name) {
    const std::string_view full(name);
    const auto colon = full.find(':');
    return colon == std::string_view::npos ? full : full.substr(colon + 1);
}

// Looks at direct children only and gives the first match, or a null node when there is none.
pugi::xml_node Child(const pugi::xml_node& node, std::string_view local) {
    for (const auto& child : node.children()) {
        if (child.type() == pugi::node_element && LocalName(child.name()) == local)
            return child;
    }
    return {};
}

// A null pointer means the attribute is absent, which differs from an empty value. The text
// belongs to the document.
const char* AttributeValue(const pugi::xml_node& node, std::string_view local) {
    for (const auto& attribute : node.attributes()) {
        if (LocalName(attribute.name()) == local)
            return attribute.value();
    }
    return nullptr;
}

std::string QuotedList(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& name : names)
        out += (out.empty() ? "\"" : ", \"") + name + "\"";
    return out;
}

}  // namespace sheet_detail

SheetRead ReadSpreadsheet(ByteSpan bytes, SpreadsheetKind kind,
                          const std::optional<std::string>& sheet) {
    auto opened = ZipArchive::Open(bytes);
    if (!opened.archive) {
        SheetRead read;
        read.error = opened.error;
        return read;
    }
    return kind == SpreadsheetKind::Ods ? ReadOdsSheet(*opened.archive, sheet)
                                        : ReadXlsxSheet(*opened.archive, sheet);
}

}  // namespace ardevo
