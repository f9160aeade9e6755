#pragma once

#include <optional>
#include <string>
#include <vector>

#include "authoring/spreadsheet_table.h"

namespace ardevo {

class ZipArchive;

// An Office Open XML workbook's sheet: shared and inline strings, formulas by the values the
// file caches for them, numbers as the shortest text of their value (up to 15 digits, with a
// point), dates and times as their number format shows them (sheet_dates.h), booleans as TRUE
// and FALSE, errors as their code; merged cells as SheetBuilder::Merge says.
SheetRead ReadXlsxSheet(ZipArchive& archive, const std::optional<std::string>& sheet);

// The parts alone: the shared strings of xl/sharedStrings.xml, and a worksheet's cells.
struct SharedStringsRead {
    std::vector<std::string> strings;
    std::string error;
};
SharedStringsRead ReadXlsxSharedStrings(const std::string& member, const std::string& xml);

// Of xl/styles.xml: for each cell style, the format code when it shows a date or a time.
struct DateFormats {
    std::vector<std::string> byStyle;
    bool from1904 = false;  // the workbook counts its days from 1904
};
DateFormats ReadXlsxDateFormats(const std::string& xml);

SheetRead ReadXlsxWorksheet(const std::string& member, const std::string& xml,
                            const std::vector<std::string>& sharedStrings,
                            const DateFormats& dates = {});

}  // namespace ardevo
