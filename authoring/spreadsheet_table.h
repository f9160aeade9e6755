#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/csv_table.h"
#include "files/byte_coding.h"

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace ardevo {

// One sheet of an .ods or .xlsx file as the rows a CSV table gives: a row for each sheet row
// that holds a cell, with the spreadsheet's own row number as its line, and its cells from
// column A on as fields. A cell's text has no column in a line of text, so its fields' columns
// are 0 and messages name the character within the cell.
struct SheetRead {
    std::vector<CsvRow> rows;
    std::string sheetName;
    std::vector<std::string> sheetNames;  // every sheet of the file, in its order
    std::size_t cellsPastLastColumn = 0;  // cells right of SheetMaxColumns, left out
    int errorLine = 0;                    // the sheet row of the mistake, when there is one
    std::string error;
    bool ok() const { return error.empty(); }
};

enum class SpreadsheetKind { Ods, Xlsx };

// The most columns a quiz can ask; cells further right are left out and counted.
inline constexpr std::uint32_t SheetMaxColumns = 127;
// Cells past the spreadsheets' own last row are no cells of a word list.
inline constexpr std::uint32_t SheetMaxRows = 1u << 24;
// Cells a sheet may make once its repeated rows and cells and its merged ranges are expanded:
// far more than the most items of a quiz times its most columns, far less than a bomb needs.
inline constexpr std::size_t SheetMaxCells = 1u << 20;

// The sheet named `sheet`, else the first one, of a spreadsheet file's bytes.
SheetRead ReadSpreadsheet(ByteSpan bytes, SpreadsheetKind kind,
                          const std::optional<std::string>& sheet);

namespace sheet_detail {

// Collects the cells of a sheet in any order, as its readers find them.
class SheetBuilder {
public:
    // Row and column from 1. An empty text adds nothing. False when the cells pass
    // SheetMaxCells; the read then fails.
    bool Add(std::uint32_t row, std::uint32_t column, std::string text);
    // A merged range: its first cell's text reads in the same column of each of its rows that
    // holds a cell (a level written once for ten words); across columns it stays in the first.
    void Merge(std::uint32_t row, std::uint32_t column, std::uint32_t lastRow);
    // Cells a reader passes over without adding them, right of the last column.
    void LeaveOut(std::size_t cells) { pastLastColumn_ += cells; }
    SheetRead Finish();

private:
    struct Range {
        std::uint32_t row, column, lastRow;
    };
    std::map<std::uint32_t, std::vector<std::string>> rows_;
    std::vector<Range> merges_;
    std::size_t cells_ = 0;
    std::size_t pastLastColumn_ = 0;
};

// Parses one XML member of the archive. A document type is refused before anything is
// parsed: no spreadsheet writes one, and entity definitions (the "billion laughs") live there.
std::string ParseSheetXml(const std::string& member, const std::string& xml,
                          pugi::xml_document& document);

// A node's or attribute's name without its namespace prefix.
std::string_view LocalName(const char* name);
pugi::xml_node Child(const pugi::xml_node& node, std::string_view local);
const char* AttributeValue(const pugi::xml_node& node, std::string_view local);

// "A", "B" ... quoted and separated, for a message that lists the sheets.
std::string QuotedList(const std::vector<std::string>& names);

}  // namespace sheet_detail

}  // namespace ardevo
