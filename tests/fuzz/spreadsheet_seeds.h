/*
 * Keeps the XML of small sheets as literal texts and turns them into seeds of two sorts. Whole
 * archives, zipped by MakeZip, exercise the container and the parts behind it, while bare XML
 * reaches the sheet parsers without having to get through a valid zip first. The worksheet, shared
 * strings and styles refer to each other by index, so a change in one has to be matched in the
 * others.
 */
#pragma once

// Seeds of the spreadsheet fuzz targets: small workbooks and sheets in the shapes LibreOffice
// and Excel write, with every kind of cell the readers know. run-fuzzers.sh adds the test
// fixtures LibreOffice made.

#include <string>
#include <vector>

#include "tests/fuzz/seed_corpus.h"
#include "tests/fuzz/zip_maker.h"

namespace ardevo::fuzz {

// MakeSpreadsheetSeeds uses these same names as its targets; spreadsheet_file gets two seeds, one
// for each archive kind.
inline constexpr const char* kSpreadsheetTargets[] = {"spreadsheet_file", "ods_content",
                                                      "xlsx_sheet"};

// Covers a cell spanning two rows, repeated spaces, a line break and a second paragraph, then a
// row and a cell that are each repeated twice. The last row stands for 1048570 rows of 1024 empty
// cells, which a reader has to pass over without expanding them.
inline const std::string& SeedOdsContent() {
    static const std::string content = OdsContent(
        "<table:table table:name=\"Mots\"><table:table-column "
        "table:number-columns-repeated=\"3\"/><table:table-row><table:table-cell "
        "office:value-type=\"string\"><text:p>fran\xC3\xA7"
        "ais</text:p></table:table-cell><table:table-cell><text:p>niveau</text:p>"
        "</table:table-cell></table:table-row><table:table-row><table:table-cell "
        "table:number-rows-spanned=\"2\"><text:p>la<text:s text:c=\"2\"/>for\xC3\xAA"
        "t<text:line-break/>"
        "</text:p><text:p><text:span>noire</text:span></text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"float\" office:value=\"1\"><text:p>1</text:p>"
        "</table:table-cell></table:table-row><table:table-row "
        "table:number-rows-repeated=\"2\"><table:covered-table-cell/><table:table-cell "
        "table:number-columns-repeated=\"2\" office:value-type=\"float\" office:value=\"2\"/>"
        "</table:table-row><table:table-row table:number-rows-repeated=\"1048570\">"
        "<table:table-cell table:number-columns-repeated=\"1024\"/></table:table-row>"
        "</table:table><table:table table:name=\"Autre\"/>");
    return content;
}

// The worksheet picks these by position from 0: "la maison", then "le chat" joined from two runs
// beside a phonetic text, then a string whose _x000A_ is the escape for a line feed.
inline const std::string& SeedSharedStrings() {
    static const std::string strings =
        "<sst><si><t>la maison</t></si><si><r><t>le </t></r><r><t>chat</t></r><rPh><t>x</t>"
        "</rPh></si><si><t>a_x000A_b</t></si></sst>";
    return strings;
}

// A cell's s attribute counts the xf entries from 0, so s="1" leads to format 164 and s="3" to
// 165. Formats 14 and 46 are built in and need no numFmt.
inline const std::string& SeedStyles() {
    static const std::string styles =
        "<styleSheet><numFmts><numFmt numFmtId=\"164\" formatCode=\"[$-40C]dd/mm/yyyy\\ "
        "hh:mm AM/PM;@\"/><numFmt numFmtId=\"165\" formatCode=\"d mmmm yy\"/></numFmts>"
        "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"14\"/><xf "
        "numFmtId=\"165\"/><xf numFmtId=\"46\"/></cellXfs></styleSheet>";
    return styles;
}

// Row 2 is missing, F3 and G3 come before B3, and the last row and its cells carry no reference,
// so their place follows from what precedes them: A4 and B4. F3 holds 46381.4375, which is 25
// December 2026 at 10:30, as .4375 of a day is 10.5 hours.
inline const std::string& SeedWorksheet() {
    static const std::string sheet =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet><sheetData><row r=\"1\"><c "
        "r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c></row><row r=\"3\"><c "
        "r=\"A3\" t=\"str\"><f>A1</f><v>la maison</v></c><c r=\"F3\" "
        "s=\"1\"><v>46381.4375</v></c><c r=\"G3\" s=\"3\"><v>-40345</v></c><c r=\"B3\" "
        "t=\"inlineStr\"><is><t>"
        "en ligne</t></is></c><c r=\"C3\"><v>0.30000000000000004</v></c><c r=\"D3\" t=\"b\">"
        "<v>1</v></c><c r=\"E3\" t=\"e\"><v>#N/A</v></c></row><row><c><v>7</v></c><c t=\"s\">"
        "<v>2</v></c></row></sheetData><mergeCells><mergeCell ref=\"A3:A4\"/></mergeCells>"
        "</worksheet>";
    return sheet;
}

inline std::vector<Seed> MakeSpreadsheetSeeds() {
    const auto seed = [](const char* target, const char* name, const std::string& bytes) {
        return Seed{target, name, Bytes(bytes.begin(), bytes.end())};
    };
    // The xlsx_sheet parts are joined in the order CheckXlsxSheet splits them: strings, styles,
    // worksheet. The separator is built as std::string(1, '\0') because a "\0" literal would
    // append nothing.
    return {
        seed("spreadsheet_file", "ods", MakeZip(OdsMembers(SeedOdsContent()))),
        seed("spreadsheet_file", "xlsx",
             MakeZip(XlsxMembers(SeedWorksheet(), SeedSharedStrings()))),
        seed("ods_content", "repeats-spans-paragraphs", SeedOdsContent()),
        seed("xlsx_sheet", "every-kind-of-cell",
             SeedSharedStrings() + std::string(1, '\0') + SeedStyles() + std::string(1, '\0') +
                 SeedWorksheet()),
    };
}

}  // namespace ardevo::fuzz
