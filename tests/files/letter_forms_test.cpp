/*
 * Checks composing letters with their marks, removing accents, lowering capitals, and the
 * conversion between bytes and text units that these work on. The tests decode bytes to units,
 * transform them and encode them again, so expectations can be written as UTF-8 bytes. One test
 * walks the whole composition table, and the last shows that the conversion loses nothing even
 * when the bytes are not valid UTF-8.
 */
#include "files/letter_forms.h"

#include <gtest/gtest.h>

#include <string>

#include "files/letter_tables.h"
#include "files/text_units.h"

namespace ardevo::testing {
namespace {

// Bytes that are not UTF-8 pass through both conversions unchanged, which is what lets the
// stray-byte cases below expect them back.
std::string Nfc(std::string_view utf8) {
    return EncodeTextUnits(Composed(DecodeTextUnits(utf8)));
}

TEST(LetterFormsTest, ComposesLettersWithTheirMarks) {
    struct Case {
        const char* name;
        std::string text;
        std::string composed;
    };
    // The order of marks below and above a letter must not matter, so both orders of dot below and
    // circumflex give one letter. A mark with no composed form stays behind its letter. The
    // literal "\xCC\x81" is split from "a" because a hex escape would take the "a" as another
    // digit.
    const Case cases[] = {
        {"already composed", "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
        {"e acute", "e\xCC\x81", "\xC3\xA9"},
        {"two levels: u diaeresis macron", "u\xCC\x88\xCC\x84", "\xC7\x96"},
        {"dot below before circumflex", "e\xCC\xA3\xCC\x82", "\xE1\xBB\x87"},
        {"circumflex before dot below", "e\xCC\x82\xCC\xA3", "\xE1\xBB\x87"},
        {"Greek alpha with psili, oxia, ypogegrammeni", "\xCE\xB1\xCC\x93\xCC\x81\xCD\x85",
         "\xE1\xBE\x84"},
        {"Cyrillic yo", "\xD0\xB5\xCC\x88", "\xD1\x91"},
        {"two of one mark: the second stays", "a\xCC\x81\xCC\x81", "\xC3\xA1\xCC\x81"},
        {"mark with no letter",
         "\xCC\x81"
         "a",
         "\xCC\x81"
         "a"},
        {"no composed form", "q\xCC\x81", "q\xCC\x81"},
        {"other scripts unchanged", "\xE0\xA4\x95\xE0\xA4\xBC", "\xE0\xA4\x95\xE0\xA4\xBC"},
        {"stray bytes kept", "e\xCC\x81\xFF\xE9", "\xC3\xA9\xFF\xE9"},
        {"a mark after a stray byte", "\xE9\xCC\x81", "\xE9\xCC\x81"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Nfc(c.text), c.composed);
    }
}

// Every letter the table can compose comes back from its full decomposition: the table and
// the algorithm agree on every pair, nested ones and Greek's many marks included.
TEST(LetterFormsTest, EveryComposedLetterSurvivesItsDecomposition) {
    for (const Composition& c : Compositions()) {
        // The first half may itself be a composed letter, as with u diaeresis plus macron.
        // Composing must then leave that half alone and still join the new mark to it.
        const std::u32string pair{c.first, c.second};
        EXPECT_EQ(Composed(pair), std::u32string(1, c.composed))
            << std::hex << static_cast<unsigned>(c.composed);
        // A letter that is already composed must come through unchanged, so composing twice is
        // harmless.
        EXPECT_EQ(Composed(std::u32string(1, c.composed)), std::u32string(1, c.composed));
    }
}

TEST(LetterFormsTest, StripsAccentsAndLowersCapitals) {
    const auto bare = [](std::string_view s) {
        return EncodeTextUnits(WithoutAccents(DecodeTextUnits(s)));
    };
    const auto small = [](std::string_view s) {
        return EncodeTextUnits(Lowercased(DecodeTextUnits(s)));
    };
    EXPECT_EQ(bare("\xC3\xA9t\xC3\xA9"), "ete");
    // Unicode gives the barred L no decomposition, and the same holds for the slashed O below.
    // Splitting off marks is therefore not enough to reach these plain letters.
    EXPECT_EQ(bare("\xC5\x81\xC3\xB3"
                   "d\xC5\xBA"),
              "Lodz");
    EXPECT_EQ(bare("\xC3\x98re"), "Ore");
    EXPECT_EQ(bare("\xE1\xBE\x84"), "\xCE\xB1");  // Greek alpha, every mark gone
    EXPECT_EQ(bare("\xD0\x99"), "\xD0\x98");      // Й -> И
    EXPECT_EQ(bare("\xC5\x93"), "\xC5\x93");      // œ is a letter of its own
    EXPECT_EQ(small("\xC3\x89T\xC3\x89 \xC3\x9F"), "\xC3\xA9t\xC3\xA9 \xC3\x9F");
    EXPECT_EQ(small("\xC4\xB0stanbul"), "istanbul");
    EXPECT_EQ(small("\xC4\x8C\xC5\x98\xC5\xBD"), "\xC4\x8D\xC5\x99\xC5\xBE");  // ČŘŽ
    // Both forms of small sigma become the same one, so a word compares equal whether its last
    // letter was written as a final sigma or not.
    EXPECT_EQ(small("\xCE\x86\xCE\xA3\xCF\x82"), "\xCE\xAC\xCF\x83\xCF\x83");  // Άς -> άσσ
    EXPECT_EQ(small("\xD0\x81\xD0\xAF"), "\xD1\x91\xD1\x8F");                  // ЁЯ
    EXPECT_EQ(small("\xE1\xBA\x9E"), "\xC3\x9F");                              // capital sharp s
}

TEST(LetterFormsTest, TextUnitsGiveBackAnyBytes) {
    std::string every;
    for (int b = 0; b < 256; ++b)
        every += static_cast<char>(b);
    // Besides all 256 byte values in a row, the inputs are a four-byte sequence missing its last
    // byte, an encoded surrogate, an overlong slash and plain valid text.
    for (const std::string& bytes :
         {every, std::string("\xF0\x9F\x98"), std::string("\xED\xA0\x80"), std::string("\xC0\xAF"),
          std::string("caf\xC3\xA9 \xE2\x80\x99")}) {
        EXPECT_EQ(EncodeTextUnits(DecodeTextUnits(bytes)), bytes);
    }
    EXPECT_EQ(DecodeTextUnits("caf\xC3\xA9"), U"caf\u00E9");
    // A lead byte with nothing after it still takes one unit of its own and is not dropped.
    EXPECT_EQ(DecodeTextUnits("\xC3").size(), 1u);
}

}  // namespace
}  // namespace ardevo::testing
