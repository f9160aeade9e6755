// A CSV file read a piece at a time gives the records, lines, columns and mistakes of the file
// read whole, wherever its pieces would end.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <random>

#include "authoring/csv_file_pieces.h"
#include "tests/tools/tool_runner.h"

namespace ardevo {
namespace {

struct Record {
    int line;
    std::vector<std::tuple<std::string, int, int>> fields;  // text, line, column
    bool operator==(const Record&) const = default;
};

void PrintTo(const Record& r, std::ostream* os) {
    *os << "line " << r.line << ":";
    for (const auto& [text, line, column] : r.fields)
        *os << " [" << ::testing::PrintToString(text) << " " << line << ":" << column << "]";
}

void Append(std::vector<Record>& records, const CsvRead& read) {
    for (const auto& row : read.rows) {
        Record record{row.line, {}};
        for (const auto& f : row.fields)
            record.fields.emplace_back(f.text, f.line, f.column);
        records.push_back(std::move(record));
    }
}

TEST(CsvFilePiecesTest, GiveWhatTheWholeFileGives) {
    // Quotes, doubled quotes, quoted line breaks, every kind of line end and a character of two
    // bytes, cut anywhere.
    const std::vector<std::string> pieces = {"a",  "bc", ",",    "\"",      "\"\"",
                                             "\n", "\r", "\r\n", "\xC3\xA9"};
    std::mt19937 random(2026);
    test::TempDir dir;
    const auto file = dir / "list.csv";
    for (int round = 0; round < 300; ++round) {
        std::string text = round % 7 == 0 ? "\xEF\xBB\xBF" : "";
        const int length = static_cast<int>(random() % 120);
        for (int i = 0; i < length; ++i)
            text += pieces[random() % pieces.size()];
        test::WriteText(file, text);
        const std::size_t pieceBytes = 1 + random() % 24;
        SCOPED_TRACE(::testing::PrintToString(text) + ", pieces of " + std::to_string(pieceBytes));

        const auto whole = ReadCsvTable(WithoutByteOrderMark(text), ',');
        std::vector<Record> expected, got;
        Append(expected, whole);
        auto reader = CsvFilePieces::Open(file, pieceBytes);
        ASSERT_TRUE(reader);
        CsvRead read;
        std::string error;
        int errorLine = 0;
        while (reader->Next(',', read)) {
            if (!read.ok()) {
                error = read.error;
                errorLine = read.errorLine;
                break;
            }
            Append(got, read);
        }
        EXPECT_FALSE(reader->failed());
        EXPECT_EQ(error, whole.error);
        EXPECT_EQ(errorLine, whole.errorLine);
        if (whole.ok()) {
            EXPECT_EQ(got, expected);
        }
    }
}

TEST(CsvFilePiecesTest, AFolderOrAFifoIsNoFileToRead) {
    test::TempDir dir;
    EXPECT_FALSE(CsvFilePieces::Open(dir.path()));
    EXPECT_FALSE(CsvFilePieces::Open(dir / "missing.csv"));
    // Looked at, never waited on for a writer.
    ASSERT_EQ(::mkfifo((dir / "fifo.csv").c_str(), 0600), 0);
    EXPECT_FALSE(CsvFilePieces::Open(dir / "fifo.csv"));
}

// Whether a list is UTF-8 decides whether it is read in pieces or decoded whole: a character
// cut by the end of a piece is still one character, and a stray byte far in is still found.
TEST(CsvFilePiecesTest, UTF8IsToldAcrossThePiecesOfTheFile) {
    test::TempDir dir;
    const std::size_t piece = CsvFilePieces::PieceBytes;
    const struct {
        const char* name;
        std::string text;
        bool utf8;
    } cases[] = {
        {"empty", "", true},
        {"accent across a piece's end", std::string(piece - 1, 'a') + "\xC3\xA9,b\n", true},
        {"four bytes across a piece's end", std::string(piece - 2, 'a') + "\xF0\x9F\x98\x80\n",
         true},
        {"Windows-1252 byte past the first piece", std::string(piece + 10, 'a') + "caf\xE9\n",
         false},
        {"lead byte alone at the end", std::string(piece, 'a') + "\xC3", false},
        {"stray continuation bytes",
         "a\x80\x80\x80\x80\x80"
         "b",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir / "list.csv";
        test::WriteText(file, c.text);
        EXPECT_EQ(FileIsUtf8(file), c.utf8);
    }
    EXPECT_FALSE(FileIsUtf8(dir / "missing.csv"));
}

}  // namespace
}  // namespace ardevo
