/*
 * Checks both directions between a table of cells and the tab-separated text of the clipboard. The
 * first test reads fixed texts, the second writes a table and reads it back, so reader and writer
 * have to agree on when a cell is quoted.
 */
#include "editor/clipboard_table.h"

#include <gtest/gtest.h>

namespace ardevo {
namespace {

struct ReadCase {
    const char* name;
    std::string text;
    ClipboardTable cells;
};

TEST(ClipboardTableTest, ReadsWhatSpreadsheetsWrite) {
    // Quotes count only where they open a cell: there they keep tabs and line breaks inside it,
    // and a doubled quote stands for one. A final line break adds no row, while an empty line in
    // the middle is a row of one empty cell.
    const ReadCase cases[] = {
        {"one cell", "chat", {{"chat"}}},
        {"one cell and its line break", "chat\n", {{"chat"}}},
        {"a range", "1\tchat\tcat\n2\tchien\tdog\n", {{"1", "chat", "cat"}, {"2", "chien", "dog"}}},
        {"line breaks of Windows", "a\tb\r\nc\td\r\n", {{"a", "b"}, {"c", "d"}}},
        {"empty cells kept", "\tb\t\n\t\t\n", {{"", "b", ""}, {"", "", ""}}},
        {"an empty row in the middle", "a\n\nb\n", {{"a"}, {""}, {"b"}}},
        {"a quoted tab, line break and quote",
         "\"x\ty\"\t\"l1\nl2\"\t\"il dit \"\"oui\"\"\"\n",
         {{"x\ty", "l1\nl2", "il dit \"oui\""}}},
        {"a quote inside a cell is a letter", "l'\"ami\"\tb\n", {{"l'\"ami\"", "b"}}},
        {"a quote never closed takes the rest", "\"abc\td\ne", {{"abc\td\ne"}}},
        {"a lone carriage return is a letter", "a\rb", {{"a\rb"}}},
        {"nothing", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadClipboardTable(c.text), c.cells) << c.name;
}

TEST(ClipboardTableTest, WrittenTextReadsBackCellForCell) {
    const ClipboardTable table = {
        {"1", "le \"chat\"", "a\tb"}, {"2", "deux\nlignes", ""}, {"3", "été", "\"déjà\""}};
    const std::string text = WriteClipboardTable(table);
    EXPECT_EQ(text.substr(0, 2), "1\t");
    EXPECT_NE(text.find("\"le \"\"chat\"\"\""), std::string::npos);
    EXPECT_EQ(ReadClipboardTable(text), table);
    // Plain cells are written as they are.
    EXPECT_EQ(WriteClipboardTable({{"a", "b"}, {"c", "d"}}), "a\tb\nc\td\n");
}

}  // namespace
}  // namespace ardevo
