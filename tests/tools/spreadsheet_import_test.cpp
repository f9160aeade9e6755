// ardevo-make on word lists as spreadsheets save them: the fixtures LibreOffice and iconv made
// of one UTF-8 list (tests/tools/fixtures/make-spreadsheets.sh) build that list's quiz byte for
// byte, and archives and XML made to exhaust the reader are refused with what they are.
#include <gtest/gtest.h>

#include "tests/fuzz/zip_maker.h"
#include "tests/tools/tool_runner.h"

namespace ardevo {
namespace {

using test::ReadText;
using test::RunMake;
using test::TempDir;
using test::WriteText;

const std::filesystem::path Fixtures =
    std::filesystem::path(ARDEVO_SOURCE_DIR) / "tests/tools/fixtures";

// Every BuildAs call passes these same options, the seed included, so that two builds can be
// compared byte for byte and a difference points to how the list was read.
const std::vector<std::string> ListOptions = {"--header", "--answer", "2",      "--answer",
                                              "3",        "--level",  "niveau", "--title",
                                              "Mots",     "--seed",   "1"};

// Builds the fixture copied as mots.EXT into its own folder; the three files' bytes, in order.
struct Built {
    test::ToolRun run;
    std::vector<std::string> files;
};
// Callers may add options through extra, which follow ListOptions on the command line. The folder
// is named after the fixture, so two fixtures built in one TempDir keep their lists and outputs
// apart.
Built BuildAs(const TempDir& dir, const std::string& fixture, const std::string& extension,
              std::vector<std::string> extra = {}) {
    const auto folder = dir / fixture;
    // The copy is called mots whatever the fixture's name, since the outputs read below are named
    // after the list: mots-utf-16le.csv must also give mots.INW.
    const auto list = folder / ("mots" + extension);
    WriteText(list, ReadText(Fixtures / fixture));
    std::vector<std::string> args = {list.string(), "--out", (folder / "out").string()};
    args.insert(args.end(), ListOptions.begin(), ListOptions.end());
    args.insert(args.end(), extra.begin(), extra.end());
    Built built{RunMake(args, dir.path()), {}};
    // The outputs are read whatever the exit status, even after a run that was meant to fail. A
    // caller checks run.status before it compares files.
    for (const char* file : {"mots.INW", "mots.INT", "mots.DIC"})
        built.files.push_back(ReadText(folder / "out" / file));
    return built;
}

struct SavedCopy {
    // Also the suffix of the test's name, so it must be unique in the table and hold only ASCII
    // letters, digits and underscores, as GoogleTest demands.
    const char* name;
    std::string fixture;
    // Given apart from the fixture so that a case can save a file under a name that does not tell
    // its format: mots.xlsx becomes mots.bin and is read through --from.
    std::string extension;
    std::vector<std::string> args;
    // Written without the list's path before it and the line break after it, which the test adds.
    // Empty means that standard error must stay empty.
    std::string notice;  // the whole standard error
};

void PrintTo(const SavedCopy& c, std::ostream* os) {
    *os << c.name;
}

class SavedCopyTest : public ::testing::TestWithParam<SavedCopy> {};

TEST_P(SavedCopyTest, BuildsTheSameQuizAsTheUtf8List) {
    const auto& c = GetParam();
    TempDir dir;
    // The reference is built anew in each test, not stored as expected bytes. It must succeed
    // without a word, or the comparison below would prove nothing about the copy.
    const Built expected = BuildAs(dir, "mots.csv", ".csv");
    ASSERT_EQ(expected.run.status, 0) << expected.run.err;
    ASSERT_EQ(expected.run.err, "");
    const Built built = BuildAs(dir, c.fixture, c.extension, c.args);
    ASSERT_EQ(built.run.status, 0) << built.run.err;
    // Must be the same path that BuildAs composes, because the tool begins its notice with the
    // path it was given.
    const std::string list = (dir / c.fixture / ("mots" + c.extension)).string();
    EXPECT_EQ(built.run.err, c.notice.empty() ? "" : list + ": " + c.notice + "\n");
    EXPECT_EQ(built.files, expected.files);
}

// Three cases share the Windows-1252 fixture: without --encoding the tool guesses and says so,
// with either encoding named it stays silent. The last two options show that names are accepted in
// either case, "Latin-1" as well as "windows-1252".
INSTANTIATE_TEST_SUITE_P(
    Fixtures, SavedCopyTest,
    ::testing::Values(
        SavedCopy{"Ods", "mots.ods", ".ods", {}, ""},
        SavedCopy{"Xlsx", "mots.xlsx", ".xlsx", {}, ""},
        SavedCopy{"Windows1252WithItsNotice",
                  "mots-windows-1252.csv",
                  ".csv",
                  {},
                  "not valid UTF-8 (line 1, column 5), so read as Windows-1252 (say --encoding to "
                  "read it otherwise)"},
        SavedCopy{"Windows1252Named",
                  "mots-windows-1252.csv",
                  ".csv",
                  {"--encoding", "windows-1252"},
                  ""},
        SavedCopy{"Latin1Named", "mots-windows-1252.csv", ".csv", {"--encoding", "Latin-1"}, ""},
        SavedCopy{"Utf16LittleEndian", "mots-utf-16le.csv", ".csv", {}, ""},
        SavedCopy{"Utf16BigEndian", "mots-utf-16be.csv", ".csv", {}, ""},
        SavedCopy{"Utf16Named", "mots-utf-16be.csv", ".csv", {"--encoding", "utf-16"}, ""},
        SavedCopy{"XlsxAsNamedWhateverItsName", "mots.xlsx", ".bin", {"--from", "xlsx"}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Forcing UTF-8 switches the guess off: the fixture that builds with a notice when nothing is said
// about its encoding fails here.
TEST(SpreadsheetImportTest, ForcedUtf8NamesTheBytesThatAreNot) {
    TempDir dir;
    const Built built = BuildAs(dir, "mots-windows-1252.csv", ".csv", {"--encoding", "utf-8"});
    EXPECT_EQ(built.run.status, 1);
    const std::string list = (dir / "mots-windows-1252.csv" / "mots.csv").string();
    // Only the first line is compared, since more complaints may follow it. If there is no line
    // break, find gives npos and substr keeps the whole text.
    EXPECT_EQ(built.run.err.substr(0, built.run.err.find('\n')),
              list + ":2: field 1, column 7: the text is not valid UTF-8");
}

TEST(SpreadsheetImportTest, UnknownEncodingIsACommandLineMistake) {
    TempDir dir;
    const auto run = RunMake(
        {(Fixtures / "mots.csv").string(), "--encoding", "ebcdic", "--out", (dir / "out").string()},
        dir.path());
    // Status 2 stands for a command line that cannot be understood; the runs in this file that
    // refuse a list, or an option that does not suit it, expect 1.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("expected utf-8, utf-16, windows-1252 or latin-1"), std::string::npos)
        << run.err;
}

// An option that the list's format cannot use is refused, not silently ignored. The whole of
// standard error is compared, so nothing else may be printed beside that line.
TEST(SpreadsheetImportTest, EncodingAndSheetOnlyWhereTheyMeanSomething) {
    TempDir dir;
    WriteText(dir / "mots.ods", ReadText(Fixtures / "mots.ods"));
    auto run = RunMake({(dir / "mots.ods").string(), "--encoding", "latin-1"}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, (dir / "mots.ods").string() +
                           ": --encoding: only a CSV or TSV file needs it; the other formats say "
                           "their own encoding\n");
    WriteText(dir / "mots.csv", ReadText(Fixtures / "mots.csv"));
    run = RunMake({(dir / "mots.csv").string(), "--sheet", "Mots"}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              (dir / "mots.csv").string() + ": --sheet: only an .ods or .xlsx file has sheets\n");
}

// A workbook of two sheets, the second chosen by name.
TEST(SpreadsheetImportTest, SheetChosenByName) {
    TempDir dir;
    // Both sheets begin with the same word, "chat", so only the second cell, "gatto" or "Katze",
    // tells which sheet was read.
    const std::string content = fuzz::OdsContent(
        "<table:table table:name=\"Italien\"><table:table-row><table:table-cell><text:p>chat"
        "</text:p></table:table-cell><table:table-cell><text:p>gatto</text:p></table:table-cell>"
        "</table:table-row></table:table><table:table table:name=\"Allemand\"><table:table-row>"
        "<table:table-cell><text:p>chat</text:p></table:table-cell><table:table-cell><text:p>"
        "Katze</text:p></table:table-cell></table:table-row></table:table>");
    WriteText(dir / "mots.ods", fuzz::MakeZip(fuzz::OdsMembers(content)));
    auto run = RunMake({(dir / "mots.ods").string(), "--sheet", "Allemand", "--source-only",
                        "--out", (dir / "out").string()},
                       dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    // The sheet holds just the two words; the 1 in front of them is added by the tool.
    EXPECT_NE(ReadText(dir / "out" / "mots.tsv").find("1\tchat\tKatze\n"), std::string::npos);

    // A name that no sheet has does not fall back to the first sheet: the run fails and lists the
    // names in the workbook's order.
    run = RunMake({(dir / "mots.ods").string(), "--sheet", "Anglais"}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, (dir / "mots.ods").string() +
                           ": --sheet \"Anglais\": no sheet has that name; the sheets are "
                           "\"Italien\", \"Allemand\"\n");
}

// A cell's text has no column in a line: the message names the sheet's row and the character.
// Unasked, such a cell makes a Unicode quiz; the first format refuses or transliterates it.
TEST(SpreadsheetImportTest, CellTheCodePagesLackIsRefusedOrTransliterated) {
    TempDir dir;
    // The only row is numbered 4, so a message that counted the rows present would say 1. In "le
    // cœur" the œ is the fifth character, after l, e, the space and c.
    WriteText(dir / "mots.xlsx",
              fuzz::MakeZip(fuzz::XlsxMembers(
                  "<worksheet><sheetData><row r=\"4\"><c r=\"A4\" t=\"inlineStr\"><is><t>le "
                  "c\xC5\x93ur</t></is></c><c r=\"B4\" t=\"inlineStr\"><is><t>das Herz</t></is>"
                  "</c></row></sheetData></worksheet>")));
    auto run =
        RunMake({(dir / "mots.xlsx").string(), "--out", (dir / "unicode").string()}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("mots.INW: format 2 (Unicode)"), std::string::npos) << run.err;
    run = RunMake({(dir / "mots.xlsx").string(), "--format", "1", "--out", (dir / "out").string()},
                  dir.path());
    EXPECT_EQ(run.status, 1);
    // The comparison stops before " in code page", which leaves the end of the message free to
    // change.
    EXPECT_EQ(
        run.err.substr(0, run.err.find(" in code page")),
        (dir / "mots.xlsx").string() + ":4: field 1, character 5: '\xC5\x93' (U+0153) is not");
    run = RunMake({(dir / "mots.xlsx").string(), "--transliterate", "--source-only", "--out",
                   (dir / "out").string()},
                  dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(ReadText(dir / "out" / "mots.tsv").find("1\tle coeur\tdas Herz\n"),
              std::string::npos);
}

// The sheet's local and central headers rewritten to declare `declared` bytes unpacked.
std::string WithDeclaredSize(std::string zip, const std::string& member, std::uint32_t declared) {
    // Writes the size as four bytes, lowest first, as zip headers store numbers: 1000 is 0x3E8 and
    // becomes E8 03 00 00. The bytes are overwritten in place, so the archive keeps its length and
    // its other offsets stay right.
    const auto put = [&](std::size_t at) {
        for (int i = 0; i < 4; ++i)
            zip[at + static_cast<std::size_t>(i)] = static_cast<char>((declared >> (8 * i)) & 0xFF);
    };
    // The name stands in the local header and again in the central directory, so the search goes
    // on after the first hit. A hit with neither signature before it is left alone, and a member
    // that is absent leaves the archive unchanged.
    for (std::size_t at = zip.find(member); at != std::string::npos;
         at = zip.find(member, at + 1)) {
        // A local header has 30 fixed bytes before the name and keeps the unpacked size at offset
        // 22; a central one has 46 and keeps it at 24. Testing at first stops the unsigned
        // subtraction from wrapping below zero.
        if (at >= 30 && zip.compare(at - 30, 4, "PK\x03\x04") == 0)
            put(at - 30 + 22);
        if (at >= 46 && zip.compare(at - 46, 4, "PK\x01\x02") == 0)
            put(at - 46 + 24);
    }
    return zip;
}

struct Refused {
    const char* name;
    // The extension matters: it sets the format the tool expects, and one case puts a zip archive
    // under a .csv name to be told so.
    std::string file;
    std::string bytes;
    // Compared as a beginning, so it may stop early: the zip bomb's message ends before the packed
    // size, which depends on the compressor.
    std::string message;  // what the first line of the standard error holds after the name
};

void PrintTo(const Refused& c, std::ostream* os) {
    *os << c.name;
}

std::vector<Refused> RefusedFiles() {
    const std::string sheet = "xl/worksheets/sheet1.xml";
    // Ten megabytes of zeros pack into some ten kilobytes.
    const std::string zeros(10u << 20, '\0');
    // The zeros are no XML at all, yet the expected message speaks of the size: 10u << 20 is the
    // 10485760 it names.
    auto bomb = fuzz::XlsxMembers(zeros);
    // Two megabytes of blanks in a sheet that claims a thousand bytes: the directory lies.
    std::string wide = "<worksheet><sheetData/>" + std::string(2u << 20, ' ') + "</worksheet>";
    // The sheet is well-formed, so its size is the only thing to refuse. Both headers must tell
    // the same lie, or the reader could notice that they disagree instead.
    const std::string lying = WithDeclaredSize(fuzz::MakeZip(fuzz::XlsxMembers(wide)), sheet, 1000);
    return {
        {"ZipBomb", "mots.xlsx", fuzz::MakeZip(bomb),
         ": " + sheet + ": expands 10485760 bytes packed into "},
        {"MemberLargerThanItsDirectorySays", "mots.xlsx", lying,
         ": " + sheet +
             ": expands past the 1000 bytes the archive declares; refused as a zip "
             "bomb\n"},
        {"EntityBombInASheet", "mots.xlsx",
         fuzz::MakeZip(fuzz::XlsxMembers(fuzz::EntityBomb("worksheet"))),
         ": " + sheet +
             ": the XML declares a document type or entities, which no spreadsheet writes; "
             "refused, since entity tricks hide there"},
        {"EntityBombInAnOdsContent", "mots.ods",
         fuzz::MakeZip(fuzz::OdsMembers(fuzz::EntityBomb("office:document-content"))),
         ": content.xml: the XML declares a document type or entities"},
        {"NoZipArchive", "mots.xlsx", "mot,parola\n",
         ": not a zip archive, as an .ods or .xlsx file is\n"},
        {"SpreadsheetUnderACsvName", "mots.csv", fuzz::MakeZip(fuzz::XlsxMembers("<worksheet/>")),
         ": this is a zip archive, as an .ods or .xlsx spreadsheet is, not a CSV file; say "
         "--from ods or --from xlsx\n"},
        {"ArchiveWithoutASpreadsheet", "mots.ods", fuzz::MakeZip({{"readme.txt", "hello"}}),
         ": not an OpenDocument spreadsheet: the archive has no content.xml\n"},
        {"SheetNotWellFormed", "mots.xlsx",
         fuzz::MakeZip(fuzz::XlsxMembers("<worksheet>\n<sheetData>\n</worksheet>")),
         ": " + sheet + ", line 3: not well-formed XML: Start-end tags mismatch\n"},
    };
}

class RefusedTest : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedTest, IsRefusedWithWhatItIs) {
    const auto& c = GetParam();
    // Guards the table itself: an empty file would be refused too, but not for the reason the case
    // is about.
    ASSERT_FALSE(c.bytes.empty());
    TempDir dir;
    WriteText(dir / c.file, c.bytes);
    const auto run =
        RunMake({(dir / c.file).string(), "--out", (dir / "out").string()}, dir.path());
    EXPECT_EQ(run.status, 1);
    // A result of 0 means that standard error begins with the path and the message; what comes
    // after them is not checked.
    EXPECT_EQ(run.err.find((dir / c.file).string() + c.message), 0u) << run.err;
    // A refusal must come before any output: not even the folder may be left behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "out"));
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedTest, ::testing::ValuesIn(RefusedFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ardevo
