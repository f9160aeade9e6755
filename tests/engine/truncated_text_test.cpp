#include "engine/truncated_text.h"

#include <gtest/gtest.h>

#include <string>

namespace ardevo {
namespace {

// The session's fields count characters: a text is cut between two characters of any width,
// never inside one; a byte that is no UTF-8 and no continuation counts as one character.
TEST(TruncatedText, CutsBetweenCharactersOfAnyWidth) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t max;
        std::string kept;
        std::size_t characters;
    };
    const Case cases[] = {
        {"ascii", "Bogota", 4, "Bogo", 6},
        {"fits", "Léa", 3, "Léa", 3},
        {"two bytes", "Александра", 4, "Алек", 10},
        {"three bytes", "心臓水", 2, "心臓", 3},
        {"four bytes", "𝔸𝔹ℂ", 1, "𝔸", 3},
        {"a combining accent is a character", "e\u0301te\u0301", 2, "e\u0301", 5},
        {"none", "水", 0, "", 1},
        {"bytes that are no UTF-8",
         "a\xFF\xFE"
         "b",
         2, "a\xFF", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Truncated(c.text, c.max), c.kept);
        EXPECT_EQ(CharacterCount(c.text), c.characters);
    }
}

}  // namespace
}  // namespace ardevo
