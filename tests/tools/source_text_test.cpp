/*
 * Runs EncodeSourceText over a table of texts and code pages, and CharacterCount over two short
 * strings. Each row of the table becomes one test: a row with bytes expects success and exactly
 * those bytes, a row whose bytes are nullptr expects a refusal. A refusal is judged by the
 * TextProblem that the call fills in, by its column and a part of its message, so the rest of the
 * wording may change freely.
 */
#include "authoring/source_text.h"

#include <gtest/gtest.h>

namespace ardevo {
namespace {

struct TextCase {
    const char* text;
    TextCodePage page;
    const char* bytes;    // what the file keeps; nullptr when refused
    // Counted from 1: the œ of "cœur" is at 2. Rows that expect bytes put 0 here, which the test
    // does not read.
    std::size_t column;   // of the refused character
    const char* message;  // part of the reason
};

// GoogleTest finds this by argument-dependent lookup and shows a failing row by its text; without
// it the struct would print as raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class EncodeSourceTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(EncodeSourceTextTest, KeepsOrRefusesTheText) {
    const TextCase& c = GetParam();
    TextProblem problem;
    const auto bytes = EncodeSourceText(c.text, c.page, problem);
    if (c.bytes) {
        ASSERT_TRUE(bytes) << problem.message;
        EXPECT_EQ(*bytes, c.bytes);
    } else {
        ASSERT_FALSE(bytes) << *bytes;
        EXPECT_EQ(problem.column, c.column);
        EXPECT_NE(problem.message.find(c.message), std::string::npos) << problem.message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EncodeSourceTextTest,
    ::testing::Values(
        // French letters exist in both code pages; each file keeps its own bytes.
        TextCase{"été à Noël", TextCodePage::Oem, "\x82t\x82 \x85 No\x89l", 0, ""},
        TextCase{"été à Noël", TextCodePage::Ansi, "\xE9t\xE9 \xE0 No\xEBl", 0, ""},
        TextCase{"été à Noël", TextCodePage::AnsiThroughOem, "\xE9t\xE9 \xE0 No\xEBl", 0, ""},
        TextCase{"ÿ ƒ", TextCodePage::Oem, "\x98 \x9F", 0, ""},
        // œ, € and typographic quotes are Windows-1252 only.
        TextCase{"cœur", TextCodePage::Ansi,
                 "c\x9C"
                 "ur",
                 0, ""},
        TextCase{"cœur", TextCodePage::Oem, nullptr, 2, "write \"oe\" instead"},
        TextCase{"cœur", TextCodePage::AnsiThroughOem, nullptr, 2,
                 "not in code page 850, through which"},
        TextCase{"5 €", TextCodePage::Oem, nullptr, 3, "write \"EUR\" instead"},
        TextCase{"l’été", TextCodePage::Oem, nullptr, 2, "write \"'\" instead"},
        // Box drawing is code page 850 only: the program could not show it.
        TextCase{"a═b", TextCodePage::Oem, nullptr, 2,
                 "not in Windows-1252, in which the "
                 "program shows"},
        TextCase{"Ω", TextCodePage::Ansi, nullptr, 1, "'Ω' (U+03A9) is not in Windows-1252"},
        TextCase{"a\tb", TextCodePage::Ansi, nullptr, 2, "control character U+0009"},
        TextCase{"a\x7F", TextCodePage::Oem, nullptr, 2, "control character U+007F"},
        TextCase{"a\u0085", TextCodePage::Ansi, nullptr, 2, "control character U+0085"},
        TextCase{"ab\xC3", TextCodePage::Oem, nullptr, 3, "not valid UTF-8"},
        TextCase{"", TextCodePage::Oem, "", 0, ""}));

// In UTF-8 "été" takes 5 bytes and "€ œ" takes 6, so a count of bytes would fail both lines.
TEST(SourceTextTest, CharacterCountCountsCodePoints) {
    EXPECT_EQ(CharacterCount("été"), 3u);
    EXPECT_EQ(CharacterCount("€ œ"), 3u);
}

}  // namespace
}  // namespace ardevo
