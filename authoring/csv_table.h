#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ardevo {

// A table as spreadsheets export it: records of fields split by one delimiter, a field quoted
// in double quotes when it holds the delimiter, a quote ("" inside) or a line break. Lines end
// in LF, CR LF or CR.

struct CsvField {
    std::string text;
    int line = 0;  // 1-based line of the field's first character
    // 1-based, in characters of that line, of the text's first character; 0 when the text is
    // not the line's own characters (a quoted field with a doubled quote or a line break)
    int column = 0;
};

struct CsvRow {
    int line = 0;  // where the record starts
    std::vector<CsvField> fields;
};

struct CsvRead {
    std::vector<CsvRow> rows;
    int errorLine = 0;  // where the mistake is; 0 when there is none
    std::string error;
    bool ok() const { return error.empty(); }
};

// The text without a leading UTF-8 byte-order mark.
std::string_view WithoutByteOrderMark(std::string_view text);

// The delimiter the table is written with: whichever of comma, semicolon and tab splits its
// first records (outside quotes) into the same number of fields, and the most; comma when none
// does.
char DetectCsvDelimiter(std::string_view text);

// A line break inside a quoted field joins the lines with one space: a learner types one line.
// A quote left open reports the line where its field starts. `firstLine` numbers the text's
// first line, for a table that follows header lines.
CsvRead ReadCsvTable(std::string_view text, char delimiter, int firstLine = 1);

}  // namespace ardevo
