// The spreadsheet readers on the XML that LibreOffice and Excel write, one feature a case, and
// the encodings a CSV file arrives in.
#include <gtest/gtest.h>

#include "authoring/ods_reader.h"
#include "authoring/sheet_dates.h"
#include "authoring/text_encoding.h"
#include "authoring/xlsx_reader.h"
#include "tests/fuzz/zip_maker.h"

namespace ardevo {
namespace {

// Each row as "line: cell|cell|...".
std::vector<std::string> Rows(const SheetRead& read) {
    std::vector<std::string> out;
    for (const auto& row : read.rows) {
        // A gap in the row shows as nothing between two bars, so "5: ||d" is two empty cells and
        // then d. A row without fields gives the number and colon alone. Bars inside a cell's text
        // are not escaped.
        std::string line = std::to_string(row.line) + ":";
        for (std::size_t i = 0; i < row.fields.size(); ++i)
            line += (i ? "|" : " ") + row.fields[i].text;
        out.push_back(line);
    }
    return out;
}

// The after text goes behind sheetData, where a worksheet keeps its mergeCells: the reader meets
// the merges only once the cells have gone by.
std::string Worksheet(const std::string& rows, const std::string& after = "") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
           "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" +
           rows + "</sheetData>" + after + "</worksheet>";
}

TEST(XlsxReaderTest, EveryKindOfCell) {
    // The runs of a rich string are joined, "le " and "chat", while the phonetic guide in rPh is
    // left out. The escape _x000A_ stands for a line break.
    const auto strings = ReadXlsxSharedStrings(
        "s.xml",
        "<sst><si><t>la maison</t></si><si><r><t>le </t></r><r><rPr/><t>chat</t></r>"
        "<rPh><t>phonetic</t></rPh></si><si><t>ligne_x000A_suivante</t></si></sst>");
    ASSERT_EQ(strings.error, "");
    EXPECT_EQ(strings.strings,
              (std::vector<std::string>{"la maison", "le chat", "ligne\nsuivante"}));
    // The t attribute decides what v means: with "s" it is an index from 0 into the shared
    // strings. String 2 holds a line break, which becomes a space once it is a cell's text, as G3
    // shows.
    const auto read = ReadXlsxWorksheet(
        "sheet.xml",
        Worksheet("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"C1\" t=\"s\"><v>1</v></c>"
                  "</row>"
                  // Formulas by their cached values, inline strings, numbers as shown.
                  "<row r=\"3\"><c r=\"A3\" t=\"str\"><f>A1&amp;\"!\"</f><v>la maison!</v></c>"
                  "<c r=\"B3\" t=\"inlineStr\"><is><t>en ligne</t></is></c>"
                  "<c r=\"C3\"><f>0.1+0.2</f><v>0.30000000000000004</v></c>"
                  "<c r=\"D3\"><v>1E-3</v></c><c r=\"E3\" t=\"b\"><v>1</v></c>"
                  "<c r=\"F3\" t=\"e\"><v>#N/A</v></c><c r=\"G3\" t=\"s\"><v>2</v></c></row>"
                  // Cells and rows without their places follow the ones before.
                  "<row><c><v>7</v></c><c><v>8</v></c><c r=\"EZ4\"><v>past</v></c></row>"),
        strings.strings);
    ASSERT_EQ(read.error, "");
    // Row 2 is not in the XML and gives no entry, so rows[1] below is the sheet's row 3. The last
    // row has no number and becomes 4, its unplaced cells taking columns A and B.
    EXPECT_EQ(Rows(read), (std::vector<std::string>{
                              "1: la maison||le chat",
                              "3: la maison!|en ligne|0.3|0.001|TRUE|#N/A|ligne suivante",
                              "4: 7|8",
                          }));
    // EZ is column 5 * 26 + 26 = 156, beyond the last column the reader keeps. The cell is
    // counted, so that its loss can be reported, and is no error.
    EXPECT_EQ(read.cellsPastLastColumn, 1u);
    // Column 0 says that the field has no place within a line of text; its line is the sheet's
    // row.
    EXPECT_EQ(read.rows[1].fields[0].column, 0);
    EXPECT_EQ(read.rows[1].fields[0].line, 3);
}

// The value of A2 is repeated in rows 3 and 4. The second merge starts at B5, which is empty: it
// has nothing to hand down, leaves the d in C5 alone and makes no rows 6 to 9.
TEST(XlsxReaderTest, MergedCellsFillTheirRowsDown) {
    const auto read = ReadXlsxWorksheet(
        "sheet.xml",
        Worksheet("<row r=\"2\"><c r=\"A2\"><v>1</v></c><c r=\"B2\" t=\"inlineStr\"><is><t>a"
                  "</t></is></c></row><row r=\"3\"><c r=\"B3\" t=\"inlineStr\"><is><t>b</t></is>"
                  "</c></row><row r=\"4\"><c r=\"B4\" t=\"inlineStr\"><is><t>c</t></is></c></row>"
                  "<row r=\"5\"><c r=\"C5\" t=\"inlineStr\"><is><t>d</t></is></c></row>",
                  "<mergeCells><mergeCell ref=\"A2:A4\"/><mergeCell ref=\"B5:D9\"/></mergeCells>"),
        {});
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(Rows(read), (std::vector<std::string>{"2: 1|a", "3: 1|b", "4: 1|c", "5: ||d"}));
}

TEST(XlsxReaderTest, DatesShowAsTheirStylesFormatThem) {
    // A cell's s attribute is a position in cellXfs, not a format number, so the result has one
    // entry for each xf. Format 14 is built in and has no numFmt to look up; formats that show no
    // date give an empty string.
    const auto dates = ReadXlsxDateFormats(
        "<styleSheet><numFmts><numFmt numFmtId=\"164\" formatCode=\"General\"/><numFmt "
        "numFmtId=\"165\" formatCode=\"mm/dd/yy\\ hh:mm\"/></numFmts><cellXfs><xf "
        "numFmtId=\"164\"/><xf numFmtId=\"14\"/><xf numFmtId=\"165\"/><xf numFmtId=\"2\"/>"
        "</cellXfs></styleSheet>");
    EXPECT_EQ(dates.byStyle, (std::vector<std::string>{"", "dd/mm/yyyy", "mm/dd/yy\\ hh:mm", ""}));
    // The same serial 46023 is a date under style 1 and a plain number under styles 0 and 3. In
    // 46381.4375 the fraction is the time: 0.4375 * 24 = 10.5, hence 10:30. Style 9 is past the
    // list and leaves its number as it is.
    const auto read = ReadXlsxWorksheet(
        "sheet.xml",
        Worksheet("<row r=\"1\"><c r=\"A1\" s=\"1\"><v>46023</v></c><c r=\"B1\" s=\"2\">"
                  "<v>46381.4375</v></c><c r=\"C1\" s=\"3\"><v>46023</v></c><c r=\"D1\" "
                  "s=\"0\"><v>46023</v></c><c r=\"E1\" s=\"9\"><v>12</v></c></row>"),
        {}, dates);
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(Rows(read),
              (std::vector<std::string>{"1: 01/01/2026|12/25/26 10:30|46023|46023|12"}));
}

TEST(SheetDatesTest, SerialsAsTheFormatShowsThem) {
    struct Case {
        double serial;
        const char* code;
        bool from1904;
        // No value when the serial is too large to be a date, as 1e9 is.
        std::optional<std::string> text;
    };
    // The whole part of a serial counts days and the fraction is the time, so 0.75 is 18:00.
    // Quoted, escaped and bracketed parts of a format are not date letters: in the French format
    // the quoted h is copied and the bare hh gives the hour.
    const std::vector<Case> cases = {
        {46023, "dd/mm/yyyy", false, "01/01/2026"},
        {1, "yyyy-mm-dd", false, "1900-01-01"},
        {59, "yyyy-mm-dd", false, "1900-02-28"},
        {60, "yyyy-mm-dd", false, "1900-02-29"},  // the 1900 system's false leap day
        {61, "yyyy-mm-dd", false, "1900-03-01"},
        {-40345, "d/m/yyyy", false, "14/7/1789"},  // before 1900, as LibreOffice writes it
        {0, "yyyy-mm-dd", true, "1904-01-01"},
        {0.75, "h:mm", false, "18:00"},
        {0.75, "hh:mm:ss AM/PM", false, "06:00:00 PM"},
        {46381.4375, "[$-40C]dd\"/\"mm\\ hh\"h\"mm", false, "25/12 10h30"},
        {46023, "d mmmm yyyy", false, "2026-01-01"},  // month names depend on a language
        {1e9, "yyyy", false, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateText(c.serial, c.code, c.from1904), c.text) << c.serial << " " << c.code;
    // The d and y of "days" stand in quotes and the d of [Red] in brackets, so a plain search for
    // date letters would take these number formats for dates.
    for (const char* code : {"General", "0.00", "#,##0 \"days\"", "[Red]0", "0%"})
        EXPECT_FALSE(IsDateFormat(code)) << code;
    for (const char* code : {"dd/mm", "yyyy", "h:mm", "mm:ss"})
        EXPECT_TRUE(IsDateFormat(code)) << code;
}

TEST(XlsxReaderTest, SharedStringOutOfRangeNamesItsCell) {
    // With a single shared string only index 0 exists. The reader must stop with an error here,
    // since the index comes from the file and would reach past the list.
    const auto read = ReadXlsxWorksheet(
        "sheet.xml", Worksheet("<row r=\"6\"><c r=\"B6\" t=\"s\"><v>3</v></c></row>"), {"a"});
    EXPECT_EQ(read.errorLine, 6);
    EXPECT_EQ(read.error, "sheet.xml: cell B6 names shared string \"3\" of 1");
}

TEST(OdsReaderTest, RepeatsSpansParagraphsAndValues) {
    // No sheet is named, so the first one is read. Its columns and header rows come in the
    // elements that real files use, and the header row must count as row 1 like any other.
    const auto read = ReadOdsContent(
        fuzz::OdsContent(
            "<table:table table:name=\"Feuille1\"><table:table-column "
            "table:number-columns-repeated=\"3\"/>"
            "<table:table-header-rows><table:table-row><table:table-cell><text:p>mot</text:p>"
            "</table:table-cell><table:table-cell office:value-type=\"float\" "
            "office:value=\"1\"><text:p>1</text:p></table:table-cell></table:table-row>"
            "</table:table-header-rows>"
            // Empty cells repeated far, then a cell past them; a paragraph's spaces and breaks.
            "<table:table-row><table:table-cell table:number-columns-repeated=\"2\"/>"
            "<table:table-cell><text:p>a<text:s text:c=\"3\"/>b<text:line-break/>c</text:p>"
            "<text:p><text:span>d</text:span></text:p><office:annotation><text:p>note</text:p>"
            "</office:annotation></table:table-cell></table:table-row>"
            // A row repeated with its text, the empty rows LibreOffice writes to the sheet's end.
            "<table:table-row table:number-rows-repeated=\"2\"><table:table-cell "
            "table:number-columns-repeated=\"2\"><text:p>x</text:p></table:table-cell>"
            "</table:table-row><table:table-row table:number-rows-repeated=\"1048570\">"
            "<table:table-cell table:number-columns-repeated=\"1024\"/></table:table-row>"
            "</table:table>"),
        std::nullopt);
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.sheetName, "Feuille1");
    // The two empty cells are kept because a cell with text follows them. In that cell text:s
    // gives three spaces, a line break and a new paragraph one space each, and the note is left
    // out. The 1048570 empty rows at the end give no rows and do not count against the limit on
    // repeated cells.
    EXPECT_EQ(Rows(read),
              (std::vector<std::string>{"1: mot|1", "2: ||a   b c d", "3: x|x", "4: x|x"}));
}

TEST(OdsReaderTest, MergedRowsValuesWithoutTextAndCellsPastTheLastColumn) {
    // The covered cell in the second row takes the 2 of the merged cell above it. The second cell
    // has a value but no paragraph, so its text comes from office:value.
    const auto read = ReadOdsContent(
        fuzz::OdsContent(
            "<table:table table:name=\"T\"><table:table-row><table:table-cell "
            "table:number-rows-spanned=\"2\"><text:p>2</text:p></table:table-cell>"
            "<table:table-cell office:value-type=\"float\" office:value=\"3.5\"/>"
            "<table:table-cell table:number-columns-repeated=\"200\"><text:p>z</text:p>"
            "</table:table-cell></table:table-row><table:table-row><table:covered-table-cell/>"
            "<table:table-cell><text:p>b</text:p></table:table-cell></table:table-row>"
            "</table:table>"),
        std::nullopt);
    ASSERT_EQ(read.error, "");
    // Asserted, not merely expected, because the lines below index the rows.
    ASSERT_EQ(read.rows.size(), 2u);
    EXPECT_EQ(read.rows[0].fields.size(), SheetMaxColumns);
    EXPECT_EQ(read.rows[0].fields[1].text, "3.5");
    // The row asks for 1 + 1 + 200 = 202 cells; 127 are kept and 75 counted as past the end.
    EXPECT_EQ(read.cellsPastLastColumn, 75u);
    EXPECT_EQ(Rows(read)[1], "2: 2|b");
}

// Every sheet is listed whichever is read, so that an editor can offer the others; a name
// that is no sheet's still lists them.
TEST(SpreadsheetReaderTest, ListsEverySheet) {
    const std::string tables =
        "<table:table table:name=\"Italien\"><table:table-row><table:table-cell><text:p>gatto"
        "</text:p></table:table-cell></table:table-row></table:table><table:table "
        "table:name=\"Allemand\"><table:table-row><table:table-cell><text:p>Katze</text:p>"
        "</table:table-cell></table:table-row></table:table>";
    const std::vector<std::string> both = {"Italien", "Allemand"};
    const auto first = ReadOdsContent(fuzz::OdsContent(tables), std::nullopt);
    EXPECT_EQ(first.sheetName, "Italien");
    EXPECT_EQ(first.sheetNames, both);
    const auto second = ReadOdsContent(fuzz::OdsContent(tables), "Allemand");
    EXPECT_EQ(Rows(second), std::vector<std::string>{"1: Katze"});
    EXPECT_EQ(second.sheetNames, both);
    // Only the names are checked here; the read itself finds no sheet to give rows from.
    EXPECT_EQ(ReadOdsContent(fuzz::OdsContent(tables), "Anglais").sheetNames, both);

    // A whole archive this time, as the names of an .xlsx file's sheets are not in the worksheet's
    // own XML.
    const std::string workbook = fuzz::MakeZip(fuzz::XlsxMembers(
        Worksheet("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>chat</t></is></c></row>")));
    const auto xlsx = ReadSpreadsheet(AsBytes(workbook), SpreadsheetKind::Xlsx, std::nullopt);
    ASSERT_EQ(xlsx.error, "");
    EXPECT_EQ(xlsx.sheetNames, std::vector<std::string>{"Mots"});
    EXPECT_EQ(ReadSpreadsheet(AsBytes(workbook), SpreadsheetKind::Xlsx, "Autre").sheetNames,
              std::vector<std::string>{"Mots"});
}

// A few tags ask for 1048576 * 100 cells, a hundred times the limit. Repeats with text in them are
// what counts, so the reader must not expand them without a bound.
TEST(OdsReaderTest, RepeatedCellsPastTheBudgetAreRefused) {
    const auto read = ReadOdsContent(
        fuzz::OdsContent("<table:table><table:table-row table:number-rows-repeated=\"1048576\">"
                         "<table:table-cell table:number-columns-repeated=\"100\"><text:p>x"
                         "</text:p></table:table-cell></table:table-row></table:table>"),
        std::nullopt);
    EXPECT_EQ(read.error, "the sheet's repeated cells make more than 1048576 cells");
}

struct EncodingCase {
    const char* name;
    // Texts with zero bytes are built with an explicit length, since a plain literal would end at
    // the first zero.
    std::string bytes;
    // Empty lets the decoder find the encoding by itself; a value overrides it and rules out a
    // guess.
    std::optional<TextEncoding> forced;
    std::string utf8;
    TextEncoding encoding;
    bool guessed;
};

TEST(TextEncodingTest, DecodesWhatSpreadsheetsSave) {
    // A mark is written as a literal of its own before an "a", which would otherwise be read as
    // one more hex digit of the escape. In the surrogate case the bytes 3D D8 00 DE are the units
    // D83D and DE00, together U+1F600. Without a mark, zeros in front of the letters show that the
    // high byte comes first. Forced UTF-8 hands a wrong byte on without an error; the import
    // reports it later with its field.
    const std::vector<EncodingCase> cases = {
        {"Utf8", "\xC3\xA9t\xC3\xA9", {}, "\xC3\xA9t\xC3\xA9", TextEncoding::Utf8, false},
        {"Utf8Mark",
         "\xEF\xBB\xBF"
         "a",
         {},
         "a",
         TextEncoding::Utf8,
         false},
        {"Windows1252Guessed",
         "\xE9t\xE9 \x80 \x9C",
         {},
         "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xC5\x93",
         TextEncoding::Windows1252,
         true},
        {"Latin1KeepsControls", "\x80\xE9", TextEncoding::Latin1, "\xC2\x80\xC3\xA9",
         TextEncoding::Latin1, false},
        {"Windows1252UndefinedByte", "\x81", TextEncoding::Windows1252, "\xC2\x81",
         TextEncoding::Windows1252, false},
        {"Utf16LeSurrogatePair",
         std::string("\xFF\xFE"
                     "a\0\x3D\xD8\x00\xDE",
                     8),
         {},
         "a\xF0\x9F\x98\x80",
         TextEncoding::Utf16,
         false},
        {"Utf16BeMark",
         std::string("\xFE\xFF\0\xE9", 4),
         {},
         "\xC3\xA9",
         TextEncoding::Utf16,
         false},
        {"Utf16WithoutMarkByItsZeros", std::string("\0a\0b", 4), TextEncoding::Utf16, "ab",
         TextEncoding::Utf16, false},
        {"ForcedUtf8KeepsItsBytes", "\xE9", TextEncoding::Utf8, "\xE9", TextEncoding::Utf8, false},
    };
    for (const auto& c : cases) {
        const auto decoded = DecodeWordListText(c.bytes, c.forced);
        EXPECT_EQ(decoded.error, "") << c.name;
        EXPECT_EQ(decoded.utf8, c.utf8) << c.name;
        EXPECT_EQ(decoded.encoding, c.encoding) << c.name;
        EXPECT_EQ(decoded.guessed, c.guessed) << c.name;
    }
}

TEST(TextEncodingTest, AGuessSaysWhereTheTextStopsBeingUtf8) {
    const auto decoded = DecodeWordListText("ab\nc\xC3\xA9\xE9t\n\xE9", std::nullopt);
    EXPECT_TRUE(decoded.guessed);
    EXPECT_EQ(decoded.notUtf8Line, 2);
    EXPECT_EQ(decoded.notUtf8Column, 3);
}

TEST(TextEncodingTest, BrokenUtf16NamesItsLine) {
    const auto lone = DecodeWordListText(std::string("\xFF\xFE"
                                                     "a\0\n\0\x00\xDC",
                                                     8),
                                         std::nullopt);
    EXPECT_EQ(lone.errorLine, 2);
    EXPECT_EQ(lone.error.find("not valid UTF-16: a surrogate without its pair"), 0u);
    // Three bytes are the mark and half of a two-byte unit.
    const auto odd = DecodeWordListText(std::string("\xFF\xFE"
                                                    "a",
                                                    3),
                                        std::nullopt);
    EXPECT_EQ(odd.error, "not valid UTF-16: the file ends in half a character");
}

}  // namespace
}  // namespace ardevo
