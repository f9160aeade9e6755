/*
 * Checks conversions between code page 850 bytes, Windows-1252 bytes, Unicode code points and
 * UTF-8 text. Three tables sort characters by whether both byte sets or just one of them hold
 * them, and the table tests take each row through the converters; further tests sweep the byte
 * range, whole sentences and malformed UTF-8. Two policies run through the expectations: a
 * byte-to-byte conversion puts '?' for a character the other set lacks, while a conversion from
 * UTF-8 gives up the whole text, returns nothing and can fill in a CodePageFailure. The tests
 * share constants but no changing state, so their order does not matter.
 */
#include "files/code_page.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace ardevo {
namespace {

// Brings a byte number such as 0xE9 into the char type that the converters take and return. Where
// char is signed the result is negative, so expected bytes go through here too instead of being
// compared with a char as plain numbers.
char B(unsigned value) {
    return static_cast<char>(value);
}

// A character that both code pages hold, with its UTF-8 form written out by the editor
// rather than computed, so that the encoder is checked too.
struct SharedCase {
    const char* utf8;
    char32_t unicode;
    // Unsigned rather than char, because a constant such as 0x85 in a braced initializer would be
    // a narrowing error where char is signed.
    unsigned oem;
    // Equal to the code point in every row but the last, since Windows-1252 agrees with Latin-1
    // from 0xA0 up; ƒ is U+0192 but byte 0x83.
    unsigned ansi;
};

// Every letter of French, Italian, German and Spanish that the two sets share, and the
// signs their texts use.
constexpr SharedCase kShared[] = {
    // French
    {"à", 0xE0, 0x85, 0xE0},
    {"À", 0xC0, 0xB7, 0xC0},
    {"â", 0xE2, 0x83, 0xE2},
    {"Â", 0xC2, 0xB6, 0xC2},
    {"æ", 0xE6, 0x91, 0xE6},
    {"Æ", 0xC6, 0x92, 0xC6},
    {"ç", 0xE7, 0x87, 0xE7},
    {"Ç", 0xC7, 0x80, 0xC7},
    {"é", 0xE9, 0x82, 0xE9},
    {"É", 0xC9, 0x90, 0xC9},
    {"è", 0xE8, 0x8A, 0xE8},
    {"È", 0xC8, 0xD4, 0xC8},
    {"ê", 0xEA, 0x88, 0xEA},
    {"Ê", 0xCA, 0xD2, 0xCA},
    {"ë", 0xEB, 0x89, 0xEB},
    {"Ë", 0xCB, 0xD3, 0xCB},
    {"î", 0xEE, 0x8C, 0xEE},
    {"Î", 0xCE, 0xD7, 0xCE},
    {"ï", 0xEF, 0x8B, 0xEF},
    {"Ï", 0xCF, 0xD8, 0xCF},
    {"ô", 0xF4, 0x93, 0xF4},
    {"Ô", 0xD4, 0xE2, 0xD4},
    {"ù", 0xF9, 0x97, 0xF9},
    {"Ù", 0xD9, 0xEB, 0xD9},
    {"û", 0xFB, 0x96, 0xFB},
    {"Û", 0xDB, 0xEA, 0xDB},
    {"ü", 0xFC, 0x81, 0xFC},
    {"Ü", 0xDC, 0x9A, 0xDC},
    {"ÿ", 0xFF, 0x98, 0xFF},
    {"«", 0xAB, 0xAE, 0xAB},
    {"»", 0xBB, 0xAF, 0xBB},
    {"°", 0xB0, 0xF8, 0xB0},
    // Italian (besides the French ones)
    {"ì", 0xEC, 0x8D, 0xEC},
    {"Ì", 0xCC, 0xDE, 0xCC},
    {"í", 0xED, 0xA1, 0xED},
    {"Í", 0xCD, 0xD6, 0xCD},
    {"ò", 0xF2, 0x95, 0xF2},
    {"Ò", 0xD2, 0xE3, 0xD2},
    {"ó", 0xF3, 0xA2, 0xF3},
    {"Ó", 0xD3, 0xE0, 0xD3},
    {"ú", 0xFA, 0xA3, 0xFA},
    {"Ú", 0xDA, 0xE9, 0xDA},
    // German
    {"ä", 0xE4, 0x84, 0xE4},
    {"Ä", 0xC4, 0x8E, 0xC4},
    {"ö", 0xF6, 0x94, 0xF6},
    {"Ö", 0xD6, 0x99, 0xD6},
    {"ß", 0xDF, 0xE1, 0xDF},
    // Spanish
    {"á", 0xE1, 0xA0, 0xE1},
    {"Á", 0xC1, 0xB5, 0xC1},
    {"ñ", 0xF1, 0xA4, 0xF1},
    {"Ñ", 0xD1, 0xA5, 0xD1},
    {"¡", 0xA1, 0xAD, 0xA1},
    {"¿", 0xBF, 0xA8, 0xBF},
    {"ª", 0xAA, 0xA6, 0xAA},
    {"º", 0xBA, 0xA7, 0xBA},
    // Held by both outside Latin-1's range.
    {"ƒ", 0x192, 0x9F, 0x83},
};

// Takes each row as a small graph whose corners are the two bytes, the code point and the UTF-8
// text, and checks the edges one by one. For é these are 0x82, 0xE9, U+00E9 and the literal, so a
// wrong table entry shows up in the conversion that uses it.
TEST(CodePageTest, SharedCharactersConvertInEveryDirection) {
    for (const SharedCase& c : kShared) {
        SCOPED_TRACE(c.utf8);
        const char oem = B(c.oem);
        const char ansi = B(c.ansi);

        EXPECT_EQ(OemToAnsi(oem), ansi);
        EXPECT_EQ(AnsiToOem(ansi), oem);
        // The byte alone cannot tell success from failure, because '?' is also a real character;
        // the two predicates carry that answer.
        EXPECT_TRUE(OemHasAnsi(oem));
        EXPECT_TRUE(AnsiHasOem(ansi));

        EXPECT_EQ(OemToUnicode(oem), c.unicode);
        EXPECT_EQ(AnsiToUnicode(ansi), c.unicode);
        EXPECT_EQ(UnicodeToOem(c.unicode), oem);
        EXPECT_EQ(UnicodeToAnsi(c.unicode), ansi);

        EXPECT_EQ(EncodeUtf8(c.unicode), c.utf8);
        EXPECT_EQ(OemToUtf8(std::string(1, oem)), c.utf8);
        EXPECT_EQ(AnsiToUtf8(std::string(1, ansi)), c.utf8);
        // The conversion returns an optional, and comparing it with a string also fails when it is
        // empty, so no separate check for a value is needed.
        EXPECT_EQ(Utf8ToOem(c.utf8), std::string(1, oem));
        EXPECT_EQ(Utf8ToAnsi(c.utf8), std::string(1, ansi));
    }
}

// Windows-1252 characters that code page 850 lacks: the ligatures and Ÿ a French text
// needs, the euro and the typographic punctuation a pasted text brings along.
struct AnsiOnlyCase {
    const char* utf8;
    char32_t unicode;
    // In every row this byte lies between 0x80 and 0x9F, where Windows-1252 has printable
    // characters and Unicode has C1 controls, so byte and code point always differ.
    unsigned ansi;
};

// The 26 rows and the shared ƒ make up the 27 bytes that Windows-1252 defines from 0x80 to 0x9F;
// the other five of those 32 are tested as undefined.
constexpr AnsiOnlyCase kAnsiOnly[] = {
    {"œ", 0x153, 0x9C},  {"Œ", 0x152, 0x8C},  {"Ÿ", 0x178, 0x9F},  {"€", 0x20AC, 0x80},
    {"‘", 0x2018, 0x91}, {"’", 0x2019, 0x92}, {"“", 0x201C, 0x93}, {"”", 0x201D, 0x94},
    {"‚", 0x201A, 0x82}, {"„", 0x201E, 0x84}, {"‹", 0x2039, 0x8B}, {"›", 0x203A, 0x9B},
    {"…", 0x2026, 0x85}, {"–", 0x2013, 0x96}, {"—", 0x2014, 0x97}, {"•", 0x2022, 0x95},
    {"Š", 0x160, 0x8A},  {"š", 0x161, 0x9A},  {"Ž", 0x17D, 0x8E},  {"ž", 0x17E, 0x9E},
    {"™", 0x2122, 0x99}, {"ˆ", 0x2C6, 0x88},  {"˜", 0x2DC, 0x98},  {"‰", 0x2030, 0x89},
    {"†", 0x2020, 0x86}, {"‡", 0x2021, 0x87},
};

// Puts both policies side by side for one character: the byte converter substitutes '?', while the
// UTF-8 converter refuses the text and names the code point.
TEST(CodePageTest, AnsiCharactersThatOemLacksBecomeQuestionMarks) {
    for (const AnsiOnlyCase& c : kAnsiOnly) {
        SCOPED_TRACE(c.utf8);
        const char ansi = B(c.ansi);
        EXPECT_EQ(AnsiToOem(ansi), '?');
        EXPECT_FALSE(AnsiHasOem(ansi));
        EXPECT_EQ(AnsiToUnicode(ansi), c.unicode);
        EXPECT_EQ(UnicodeToAnsi(c.unicode), ansi);
        EXPECT_EQ(UnicodeToOem(c.unicode), std::nullopt);
        EXPECT_EQ(AnsiToUtf8(std::string(1, ansi)), c.utf8);
        EXPECT_EQ(Utf8ToAnsi(c.utf8), std::string(1, ansi));

        CodePageFailure failure;
        EXPECT_EQ(Utf8ToOem(c.utf8, &failure), std::nullopt);
        // Offsets count bytes from zero and columns count characters from one, so a failure at the
        // very first character is 0 and 1.
        EXPECT_EQ(failure.byteOffset, 0u);
        EXPECT_EQ(failure.column, 1u);
        EXPECT_EQ(failure.character, c.unicode);
    }
}

// Five Windows-1252 bytes stand for nothing. Going to code page 850 they become '?' like any
// character it lacks, but as Unicode they give no value at all.
TEST(CodePageTest, UndefinedAnsiBytesHaveNoCharacter) {
    for (unsigned ansi : {0x81u, 0x8Du, 0x8Fu, 0x90u, 0x9Du}) {
        SCOPED_TRACE(ansi);
        EXPECT_EQ(AnsiToUnicode(B(ansi)), std::nullopt);
        EXPECT_EQ(AnsiToOem(B(ansi)), '?');
        EXPECT_FALSE(AnsiHasOem(B(ansi)));
        // UTF-8 output has no way to refuse, so an undefined byte turns into the replacement
        // character and the text around it can still be converted.
        EXPECT_EQ(AnsiToUtf8(std::string(1, B(ansi))), "\uFFFD");
        // The C1 control of the same number is no Windows-1252 character either.
        EXPECT_EQ(UnicodeToAnsi(ansi), std::nullopt);
    }
    // The replacement is one-way: U+FFFD stands for an undefined byte on the way out, yet no byte
    // is chosen for it on the way in.
    EXPECT_EQ(UnicodeToAnsi(0xFFFD), std::nullopt);
}

// Code page 850 characters that Windows-1252 lacks: box drawing, blocks and the odd
// letter or two.
struct OemOnlyCase {
    const char* utf8;
    char32_t unicode;
    unsigned oem;
};

// These 31 rows complete code page 850's upper half: 96 Latin-1 characters, ƒ and these add up to
// 128. A character moved between tables must keep that sum.
constexpr OemOnlyCase kOemOnly[] = {
    {"░", 0x2591, 0xB0}, {"▒", 0x2592, 0xB1}, {"▓", 0x2593, 0xB2}, {"│", 0x2502, 0xB3},
    {"┤", 0x2524, 0xB4}, {"╣", 0x2563, 0xB9}, {"║", 0x2551, 0xBA}, {"╗", 0x2557, 0xBB},
    {"╝", 0x255D, 0xBC}, {"┐", 0x2510, 0xBF}, {"└", 0x2514, 0xC0}, {"┴", 0x2534, 0xC1},
    {"┬", 0x252C, 0xC2}, {"├", 0x251C, 0xC3}, {"─", 0x2500, 0xC4}, {"┼", 0x253C, 0xC5},
    {"╚", 0x255A, 0xC8}, {"╔", 0x2554, 0xC9}, {"╩", 0x2569, 0xCA}, {"╦", 0x2566, 0xCB},
    {"╠", 0x2560, 0xCC}, {"═", 0x2550, 0xCD}, {"╬", 0x256C, 0xCE}, {"ı", 0x131, 0xD5},
    {"┘", 0x2518, 0xD9}, {"┌", 0x250C, 0xDA}, {"█", 0x2588, 0xDB}, {"▄", 0x2584, 0xDC},
    {"▀", 0x2580, 0xDF}, {"‗", 0x2017, 0xF2}, {"■", 0x25A0, 0xFE},
};

// Mirror image of the test for characters that just Windows-1252 holds, with one difference: each
// code page 850 byte has a code point, so the way through Unicode and UTF-8 and back still works
// here.
TEST(CodePageTest, OemCharactersThatAnsiLacksBecomeQuestionMarks) {
    for (const OemOnlyCase& c : kOemOnly) {
        SCOPED_TRACE(c.utf8);
        const char oem = B(c.oem);
        EXPECT_EQ(OemToAnsi(oem), '?');
        EXPECT_FALSE(OemHasAnsi(oem));
        EXPECT_EQ(OemToUnicode(oem), c.unicode);
        EXPECT_EQ(UnicodeToOem(c.unicode), oem);
        EXPECT_EQ(UnicodeToAnsi(c.unicode), std::nullopt);
        EXPECT_EQ(OemToUtf8(std::string(1, oem)), c.utf8);
        EXPECT_EQ(Utf8ToOem(c.utf8), std::string(1, oem));
        EXPECT_EQ(Utf8ToAnsi(c.utf8), std::nullopt);
    }
}

TEST(CodePageTest, BytesBelow0x80AreThemselvesEverywhere) {
    // Control bytes included: a tab or a line break must survive, whatever glyph CP850
    // once drew for it.
    for (unsigned b = 0; b < 0x80; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(OemToAnsi(B(b)), B(b));
        EXPECT_EQ(AnsiToOem(B(b)), B(b));
        // The range includes 0x3F, the question mark itself. Its predicates must be true, which is
        // what separates a real '?' from a substituted one.
        EXPECT_TRUE(OemHasAnsi(B(b)));
        EXPECT_TRUE(AnsiHasOem(B(b)));
        EXPECT_EQ(OemToUnicode(B(b)), b);
        EXPECT_EQ(AnsiToUnicode(B(b)), b);
        EXPECT_EQ(UnicodeToOem(b), B(b));
        EXPECT_EQ(UnicodeToAnsi(b), B(b));
    }
}

// Covers all 256 values without relying on the tables above, so an entry missing there is still
// checked. Each number is used twice, first as a code page 850 byte and then, independently, as a
// Windows-1252 byte.
TEST(CodePageTest, EveryByteEitherRoundTripsOrBecomesQuestionMark) {
    int sharedOem = 0;
    int sharedAnsi = 0;
    for (unsigned b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const char oem = B(b);
        const char ansi = OemToAnsi(oem);
        // The predicate decides which rule applies: a shared byte must come back unchanged, any
        // other must have become '?'. A predicate that wrongly said false would pass for no byte
        // but one converted to '?'.
        if (OemHasAnsi(oem)) {
            ++sharedOem;
            EXPECT_EQ(AnsiToOem(ansi), oem);
            EXPECT_TRUE(AnsiHasOem(ansi));
            // Same character, not merely some byte that comes back.
            EXPECT_EQ(AnsiToUnicode(ansi), OemToUnicode(oem));
        } else {
            EXPECT_EQ(ansi, '?');
        }

        const char fromAnsi = AnsiToOem(B(b));
        if (AnsiHasOem(B(b))) {
            ++sharedAnsi;
            EXPECT_EQ(OemToAnsi(fromAnsi), B(b));
            EXPECT_EQ(AnsiToUnicode(B(b)), OemToUnicode(fromAnsi));
        } else {
            EXPECT_EQ(fromAnsi, '?');
        }

        // Each byte of a code page is a different character, so the reverse finds it.
        EXPECT_EQ(UnicodeToOem(OemToUnicode(oem)), oem);
        // The five undefined bytes have no code point to turn back, so they are left out of this
        // reverse check.
        if (const auto u = AnsiToUnicode(B(b))) {
            EXPECT_EQ(UnicodeToAnsi(*u), B(b));
        }
    }
    // ASCII, Latin-1's upper half and the florin sign: a table entry that points a shared
    // character at the wrong code point drops out of this count.
    EXPECT_EQ(sharedOem, 128 + 96 + 1);
    // Both counts have to be 225, because the shared characters pair the bytes of the two sets one
    // to one.
    EXPECT_EQ(sharedAnsi, 128 + 96 + 1);
}

TEST(CodePageTest, TextsConvertByteForByte) {
    // "Où ça? «Œuvre» ─ 20°" with a zero byte inside, which must not end the text.
    const std::string ansi = std::string(
                                 "O\xF9 \xE7"
                                 "a? \xAB\x8Cuvre\xBB ") +
                             '\0' + "20\xB0";
    // The literals are split after a byte such as \x87 because a hex escape takes in all hex
    // digits that follow, and \x87a would be one number too large for a char. The zero is appended
    // as a char, since a string built from a literal ends at the first zero. Œ, 0x8C in the
    // source, has no byte here and becomes '?'.
    const std::string oem = std::string(
                                "O\x97 \x87"
                                "a? \xAE?uvre\xAF ") +
                            '\0' + "20\xF8";
    EXPECT_EQ(AnsiToOem(ansi), oem);
    // The way back restores all but Œ: once it is '?', nothing records what it was.
    EXPECT_EQ(OemToAnsi(AnsiToOem(ansi)), std::string("O\xF9 \xE7"
                                                      "a? \xAB?uvre\xBB ") +
                                              '\0' + "20\xB0");
    // Byte 0xC4 is the line ─ in code page 850 but Ä in Windows-1252, so bytes copied unconverted
    // would show up here as ÄÄ instead of two question marks.
    EXPECT_EQ(OemToAnsi(std::string("\xC4\xC4 Gr\x94\xE1"
                                    "e")),
              "?? Gr\xF6\xDF"
              "e");
    EXPECT_EQ(AnsiToOem(""), "");
}

// Each row spells one sentence three times, so every result is compared with a literal and not
// just with its own inverse. The sentences mix one-byte and two-byte UTF-8 sequences, which the
// single-character tests do not.
TEST(CodePageTest, SentencesGoThroughUtf8) {
    struct Case {
        const char* utf8;
        const char* ansi;
        const char* oem;
    };
    const Case cases[] = {
        {"L'été, déjà «très» chaud : 30 °C.",
         "L'\xE9t\xE9, d\xE9j\xE0 \xABtr\xE8s\xBB chaud : 30 \xB0"
         "C.",
         "L'\x82t\x82, d\x82j\x85 \xAEtr\x8As\xAF chaud : 30 \xF8"
         "C."},
        {"¿Señor Muñoz? ¡Sí!", "\xBFSe\xF1or Mu\xF1oz? \xA1S\xED!",
         "\xA8Se\xA4or Mu\xA4oz? \xADS\xA1!"},
        {"Größe, Übel, Äpfel",
         "Gr\xF6\xDF"
         "e, \xDC"
         "bel, \xC4pfel",
         "Gr\x94\xE1"
         "e, \x9A"
         "bel, \x8Epfel"},
        {"Perché più città", "Perch\xE9 pi\xF9 citt\xE0", "Perch\x82 pi\x97 citt\x85"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        const auto ansi = Utf8ToAnsi(c.utf8);
        // Stops the test here when there is no value, because reading an empty optional below
        // would be undefined.
        ASSERT_TRUE(ansi.has_value());
        EXPECT_EQ(*ansi, c.ansi);
        EXPECT_EQ(AnsiToUtf8(*ansi), c.utf8);
        const auto oem = Utf8ToOem(c.utf8);
        ASSERT_TRUE(oem.has_value());
        EXPECT_EQ(*oem, c.oem);
        EXPECT_EQ(OemToUtf8(*oem), c.utf8);
        // Closes the triangle: converting the bytes directly must give what the way through UTF-8
        // gave.
        EXPECT_EQ(AnsiToOem(*ansi), *oem);
    }
}

TEST(CodePageTest, ZeroBytePassesThroughUtf8) {
    // The explicit length keeps the zero and the b; built from the pointer alone, the view would
    // end after a.
    const std::string_view text("a\0b", 3);
    EXPECT_EQ(Utf8ToAnsi(text), std::string(text));
    EXPECT_EQ(Utf8ToOem(text), std::string(text));
    EXPECT_EQ(DecodeUtf8(text), std::u32string(U"a\0b", 3));
}

TEST(CodePageTest, MissingCharacterIsReportedWhereItStands) {
    struct Case {
        const char* utf8;
        bool toOem;
        // Counts bytes, so it runs ahead of the column after accented letters. In "déjà €" the
        // letters take 1, 2, 1 and 2 bytes and the space 1, which puts the euro at byte 7 but in
        // column 6.
        std::size_t byteOffset;
        std::size_t column;
        // The code point that was decoded correctly but has no byte in the target set.
        char32_t character;
    };
    const Case cases[] = {
        {"Cœur", true, 1, 2, 0x153},
        {"«Ÿ»", true, 2, 2, 0x178},
        {"déjà €", true, 7, 6, 0x20AC},
        {"l’été", true, 1, 2, 0x2019},
        {"déjà ─", false, 7, 6, 0x2500},
        {"Straße ẞ", false, 8, 8, 0x1E9E},
        {"Straße ẞ", true, 8, 8, 0x1E9E},
        // A C1 control in the source is not the Windows-1252 byte of that number.
        {"ab\u0081", false, 2, 3, 0x81},
        {"x😀", false, 1, 2, 0x1F600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        CodePageFailure failure;
        const auto result = c.toOem ? Utf8ToOem(c.utf8, &failure) : Utf8ToAnsi(c.utf8, &failure);
        EXPECT_EQ(result, std::nullopt);
        EXPECT_EQ(failure.byteOffset, c.byteOffset);
        EXPECT_EQ(failure.column, c.column);
        EXPECT_EQ(failure.character, c.character);
    }
    // Without a place to report, the refusal alone.
    EXPECT_EQ(Utf8ToOem("Cœur"), std::nullopt);
}

// Malformed input is reported at the first byte of the bad sequence, not at the byte that reveals
// it. In "continuation missing", é fills bytes 0 and 1 and the x at byte 4 breaks the sequence,
// yet the report says byte 2, column 2.
TEST(CodePageTest, InvalidUtf8IsRefusedAtItsStart) {
    struct Case {
        const char* what;
        std::string_view utf8;
        std::size_t byteOffset;
        std::size_t column;
    };
    const Case cases[] = {
        {"overlong 2-byte slash", "ab\xC0\xAF", 2, 3},
        {"overlong 2-byte via C1", "\xC3\xA9\xC1\xBF", 2, 2},
        {"overlong 3-byte", "\xE0\x80\xAF", 0, 1},
        {"overlong 3-byte just below U+0800", "\xE0\x9F\xBF", 0, 1},
        {"overlong 4-byte", "x\xF0\x80\x80\xAF", 1, 2},
        {"overlong 4-byte just below U+10000", "\xF0\x8F\xBF\xBF", 0, 1},
        {"truncated at the end", "abc\xC3", 3, 4},
        {"truncated 3-byte at the end", "\xE2\x82", 0, 1},
        {"truncated 4-byte at the end", "\xF0\x9F\x98", 0, 1},
        // A field cut out of a file buffer: the byte past its end must not complete it.
        {"truncated inside a longer buffer", std::string_view("a\xE2\x82\xAC", 3), 1, 2},
        {"continuation missing", "\xC3\xA9\xE2\x82x", 2, 2},
        {"lead after lead", "\xC3\xC3\xA9", 0, 1},
        {"low surrogate start", "\xED\xA0\x80", 0, 1},
        {"high surrogate end", "a\xC3\xA9\xED\xBF\xBF", 3, 3},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0, 1},
        {"F5 lead", "\xF5\x80\x80\x80", 0, 1},
        {"stray continuation", "a\x80", 1, 2},
        {"FF byte", "\xFF", 0, 1},
        {"Windows-1252 byte passed as UTF-8", "caf\xE9", 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Filled with 99 so that a field the decoder leaves untouched cannot pass for a correct
        // zero.
        CodePageFailure decodeFailure{99, 99, 99};
        EXPECT_EQ(DecodeUtf8(c.utf8, &decodeFailure), std::nullopt);
        EXPECT_EQ(decodeFailure.byteOffset, c.byteOffset);
        EXPECT_EQ(decodeFailure.column, c.column);
        // Zero marks malformed text as opposed to a missing character. The two cannot be confused,
        // because U+0000 exists in both code pages and is never missing.
        EXPECT_EQ(decodeFailure.character, 0u);

        // Both converters must report the same place as the decoder, whichever code page is the
        // target.
        for (bool toOem : {false, true}) {
            CodePageFailure failure{99, 99, 99};
            const auto result = toOem ? Utf8ToOem(c.utf8, &failure) : Utf8ToAnsi(c.utf8, &failure);
            EXPECT_EQ(result, std::nullopt);
            EXPECT_EQ(failure.byteOffset, c.byteOffset);
            EXPECT_EQ(failure.column, c.column);
            EXPECT_EQ(failure.character, 0u);
        }
    }
}

// Tests the edges where the sequence length changes, such as U+07FF with two bytes and U+0800 with
// three, the neighbours of the surrogate range, and the last code point.
TEST(CodePageTest, Utf8BoundariesDecodeAndEncode) {
    struct Case {
        std::string_view utf8;
        char32_t unicode;
    };
    const Case cases[] = {
        {"\x7F", 0x7F},
        {"\xC2\x80", 0x80},
        {"\xDF\xBF", 0x7FF},
        {"\xE0\xA0\x80", 0x800},
        {"\xED\x9F\xBF", 0xD7FF},
        {"\xEE\x80\x80", 0xE000},
        {"\xEF\xBF\xBF", 0xFFFF},
        {"\xF0\x90\x80\x80", 0x10000},
        {"\xF4\x8F\xBF\xBF", 0x10FFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<std::uint32_t>(c.unicode));
        EXPECT_EQ(DecodeUtf8(c.utf8), std::u32string(1, c.unicode));
        EXPECT_EQ(EncodeUtf8(c.unicode), c.utf8);
    }
    // No encoder output may be invalid UTF-8.
    EXPECT_EQ(EncodeUtf8(0xD800), "\uFFFD");
    // One past the last code point; like the surrogate above, it is encoded as the replacement
    // character.
    EXPECT_EQ(EncodeUtf8(0x110000), "\uFFFD");
}

}  // namespace
}  // namespace ardevo
