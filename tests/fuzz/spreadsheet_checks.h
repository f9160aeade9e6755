#pragma once

// The rules the spreadsheet readers keep on any bytes, for their fuzz targets and for the test
// that replays their seeds. Each check returns what went wrong, or an empty text.

#include <string>
#include <string_view>

#include "authoring/ods_reader.h"
#include "authoring/sheet_dates.h"
#include "authoring/spreadsheet_table.h"
#include "authoring/xlsx_reader.h"
#include "files/byte_coding.h"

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

// The shared strings, the styles and the worksheet, in this order between zero bytes; a part
// left out is empty.
inline std::string CheckXlsxSheet(ByteSpan data) {
    std::string parts[3];
    std::size_t part = 0;
    for (const auto byte : data) {
        if (byte == 0 && part < 2) {
            ++part;
        } else {
            parts[part].push_back(static_cast<char>(byte));
        }
    }
    const auto shared = ReadXlsxSharedStrings("strings", parts[0]);
    auto dates = ReadXlsxDateFormats(parts[1]);
    for (const auto& code : dates.byStyle) {
        for (const double serial : {-40345.25, 0.0, 60.5, 46023.999999, 2958465.0}) {
            const auto text = DateText(serial, code, false);
            if (!text || DateText(serial, code, true) == std::nullopt)
                return "a date in range without its text";
        }
    }
    return CheckSheetRead(ReadXlsxWorksheet("sheet", parts[2], shared.strings, dates));
}

}  // namespace ardevo::fuzz
