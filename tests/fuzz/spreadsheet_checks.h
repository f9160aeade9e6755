#pragma once

// The rules the spreadsheet readers keep on any bytes, for their fuzz targets and for the test
// that replays their seeds. Each check returns what went wrong, or an empty text.

#include <string>
#include <string_view>

#include "files/byte_coding.h"
#include "tools/ods_reader.h"
#include "tools/spreadsheet_table.h"
#include "tools/xlsx_reader.h"

namespace ardevo::fuzz {

// A sheet read is the table a CSV reader gives: rows in the sheet's order, each with its cells
// from column A, none past the last column a quiz has, none holding a line break.
inline std::string CheckSheetRead(const SheetRead& read) {
    if (!read.ok())
        return read.rows.empty() ? std::string() : "a failed read keeps rows";
    int line = 0;
    std::size_t cells = 0;
    for (const auto& row : read.rows) {
        if (row.line <= line || row.fields.empty() || row.fields.size() > SheetMaxColumns)
            return "rows out of order, or a row without cells or past the last column";
        line = row.line;
        for (const auto& field : row.fields) {
            cells += field.text.empty() ? 0 : 1;
            if (field.line != row.line || field.column != 0)
                return "a cell placed outside its row";
            if (field.text.find_first_of("\r\n") != std::string::npos)
                return "a cell keeps a line break";
        }
        if (row.fields.back().text.empty())
            return "a row ends in an empty cell";
    }
    if (cells > SheetMaxCells)
        return "more cells than a sheet may make";
    return {};
}

// Any bytes as both kinds of archive: the container and every part behind it.
inline std::string CheckSpreadsheetFile(ByteSpan data) {
    for (const auto kind : {SpreadsheetKind::Ods, SpreadsheetKind::Xlsx}) {
        const auto read = ReadSpreadsheet(data, kind, std::nullopt);
        if (auto problem = CheckSheetRead(read); !problem.empty())
            return problem;
    }
    return {};
}

inline std::string CheckOdsContent(ByteSpan data) {
    const std::string xml(data.begin(), data.end());
    return CheckSheetRead(ReadOdsContent(xml, std::nullopt));
}

// The shared strings up to the first zero byte, then the worksheet.
inline std::string CheckXlsxSheet(ByteSpan data) {
    const std::string bytes(data.begin(), data.end());
    const auto zero = bytes.find('\0');
    const std::string strings = zero == std::string::npos ? "" : bytes.substr(0, zero);
    const std::string sheet = zero == std::string::npos ? bytes : bytes.substr(zero + 1);
    const auto shared = ReadXlsxSharedStrings("strings", strings);
    return CheckSheetRead(ReadXlsxWorksheet("sheet", sheet, shared.strings));
}

}  // namespace ardevo::fuzz
