/*
 * Tests the two disguised forms in which texts are kept: one made by XOR with TextMask, the other
 * by adding CheckAddend modulo 256. The in-memory functions change a whole string of one form in
 * place, and TextPairDiffers compares a string of each. The stored form interleaves them, giving
 * each character a group of first form, second form and random filler, with one zero at the end.
 * Decoding reads the first form alone, while the damage check compares both.
 */
#include "files/scrambling.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ardevo {
namespace {

// Every byte a text can hold: all but the terminator and DEL, which the tools refuse.
std::string EveryTextByte() {
    std::string text;
    // This gives 254 bytes, 1 to 255 without 0x7F.
    for (int c = 1; c < 256; ++c) {
        if (c != 0x7F)
            text.push_back(static_cast<char>(c));
    }
    return text;
}

Bytes Stored(std::string_view text, std::uint32_t seed = 7) {
    RandomGenerator random(seed);
    Bytes out;
    EncodeStoredText(text, out, random);
    return out;
}

// The stored bytes as the readers see them: without the final zero.
ByteSpan Body(const Bytes& stored) {
    // At least one byte must be present, or the size would wrap. Stored meets this even for an
    // empty text, which is encoded as a single zero.
    return ByteSpan(stored).first(stored.size() - 1);
}

TEST(ScramblingConstants, NoTextByteHasAZeroForm) {
    // Both forms are zero-terminated in the files, so a zero form would cut the text there.
    for (const char ch : EveryTextByte()) {
        const auto c = static_cast<std::uint8_t>(ch);
        // Only a character equal to the mask, 0x7F, would give zero here, and that one is left out
        // of the texts.
        EXPECT_NE(c ^ TextMask, 0) << int(c);
        // The cast brings the sum back to a byte. Without it 0x7F + 0x81 would be 256 and the test
        // could not notice a zero form.
        EXPECT_NE(static_cast<std::uint8_t>(c + CheckAddend), 0) << int(c);
    }
}

TEST(ScrambleText, TwiceGivesBackTheTextAndOnceChangesEveryByte) {
    const std::string clear = EveryTextByte();
    std::string text = clear;
    // XOR with the same mask undoes itself. The second pass reaches the end only because the first
    // produced no zero byte, at which ScrambleText stops.
    ScrambleText(text);
    ASSERT_EQ(text.size(), clear.size());
    for (std::size_t i = 0; i < clear.size(); ++i)
        EXPECT_NE(text[i], clear[i]) << i;
    ScrambleText(text);
    EXPECT_EQ(text, clear);
}

TEST(ScrambleText, StopsAtAZeroByte) {
    // The explicit length keeps the zero and the letters after it in the string. Then a and b
    // change, 0x61 ^ 0x7F being 0x1E, while c and d stay clear.
    std::string text("ab\0cd", 5);
    ScrambleText(text);
    EXPECT_EQ(text, std::string("\x1E\x1D\0cd", 5));
}

TEST(UnscrambleCheckText, UndoesTheCheckCopy) {
    const std::string clear = EveryTextByte();
    std::string check = MakeCheckText(clear);
    // Addition wraps at 256, and the casts compare bytes whatever the sign of char: 1 + 0x81 is
    // 0x82.
    EXPECT_EQ(static_cast<std::uint8_t>(check[0]), static_cast<std::uint8_t>(1 + CheckAddend));
    UnscrambleCheckText(check);
    EXPECT_EQ(check, clear);
}

std::string Scrambled(std::string text) {
    ScrambleText(text);
    return text;
}

struct PairCase {
    const char* name;
    std::string text;   // scrambled
    std::string check;  // check copy
    bool differs;
};

TEST(TextPairDiffers, ComparesTheTextsAndLeavesBothAsTheyWere) {
    // In the case with a zero in both, the second bytes stand for different characters, 0x3E and
    // 0xD7, yet the pair counts as equal because the comparison ends at the zero.
    const std::vector<PairCase> cases = {
        {"equal", Scrambled("Auteur"), MakeCheckText("Auteur"), false},
        {"empty", "", "", false},
        {"accented", Scrambled("\xC9t\xE9"), MakeCheckText("\xC9t\xE9"), false},
        {"one letter changed", Scrambled("Auteur"), MakeCheckText("Auteus"), true},
        {"check longer", Scrambled("Aut"), MakeCheckText("Auteur"), true},
        {"check shorter", Scrambled("Auteur"), MakeCheckText("Aut"), true},
        {"check is the first form", Scrambled("Auteur"), Scrambled("Auteur"), true},
        // Bytes that stand for the zero character turn into terminators half way through;
        // the restoration must still reach every byte that was changed.
        {"zero character in the text", std::string("\x7F\x41"), MakeCheckText("B"), true},
        {"zero character in both", std::string("\x7F\x41"), std::string("\x81\x58"), false},
        {"zero character in the check", Scrambled("B"), std::string("\x81\x43"), true},
    };
    for (const auto& c : cases) {
        // The function works on the strings themselves, so it gets copies, and the originals serve
        // to show that both were restored.
        std::string text = c.text;
        std::string check = c.check;
        EXPECT_EQ(TextPairDiffers(text, check) != 0, c.differs) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_EQ(check, c.check) << c.name;
    }
}

TEST(EncodeStoredText, WritesBothFormsAndAFillerPerCharacter) {
    // A second generator with the same seed replays the draws, so the fillers can be predicted.
    // This holds only while encoding draws exactly once per character, in order.
    RandomGenerator expectedFillers(42);
    const Bytes stored = Stored("A\xE9", 42);
    ASSERT_EQ(stored.size(), 7u);
    EXPECT_EQ(stored[0], 'A' ^ TextMask);
    EXPECT_EQ(stored[1], static_cast<std::uint8_t>('A' + CheckAddend));
    // The scaling maps a draw of 0 to 1 and a draw of 32767 to 255, so no filler in that range is
    // zero.
    EXPECT_EQ(stored[2], 1 + expectedFillers.Next() * 255 / 32768);
    EXPECT_EQ(stored[3], 0xE9 ^ TextMask);
    // 0xE9 + 0x81 is 0x16A, of which the byte 0x6A is stored.
    EXPECT_EQ(stored[4], static_cast<std::uint8_t>(0xE9 + CheckAddend));
    EXPECT_EQ(stored[5], 1 + expectedFillers.Next() * 255 / 32768);
    EXPECT_EQ(stored[6], 0);
}

TEST(EncodeStoredText, EmptyTextIsOneZeroAndAppendsToTarget) {
    RandomGenerator random;
    Bytes target = {0xAA};
    EncodeStoredText("", target, random);
    EXPECT_EQ(target, (Bytes{0xAA, 0}));
}

TEST(EncodeStoredText, FillersStayBetween1And255AndVaryWithTheSeed) {
    const std::string text(200, 'x');
    const Bytes a = Stored(text, 1);
    const Bytes b = Stored(text, 2);
    ASSERT_EQ(a.size(), 3 * text.size() + 1);
    int fillersDiffer = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        EXPECT_EQ(a[3 * i], b[3 * i]);
        EXPECT_EQ(a[3 * i + 1], b[3 * i + 1]);
        EXPECT_GE(a[3 * i + 2], 1);
        fillersDiffer += a[3 * i + 2] != b[3 * i + 2];
    }
    // Two fillers may agree by chance, so the test asks for more than 150 differences among 200
    // instead of all.
    EXPECT_GT(fillersDiffer, 150);
}

TEST(StoredText, EveryTextByteSurvivesEncodingAndDecoding) {
    const std::string text = EveryTextByte();
    const Bytes stored = Stored(text);
    EXPECT_EQ(StoredTextDamaged(Body(stored)), 0);
    EXPECT_EQ(DecodeStoredText(Body(stored)), text);
    EXPECT_EQ(DecodeStoredText(stored), text);  // the final zero ends it as well
}

TEST(DecodeStoredText, UsesOnlyTheFirstFormAndStopsAtAZeroFirstByte) {
    // The second forms are wrong on purpose and do not disturb decoding. The zero stands where a
    // third group would begin, so the x behind it is not read.
    const Bytes stored = {'H' ^ TextMask, 0x01, 0x01,           'i' ^ TextMask, 0x02,
                          0x02,           0,    'x' ^ TextMask, 0x03,           0x03};
    EXPECT_EQ(DecodeStoredText(stored), "Hi");
    EXPECT_EQ(DecodeStoredText(ByteSpan()), "");
    EXPECT_EQ(DecodeStoredText(Bytes{0}), "");
}

TEST(DecodeStoredText, EndsTheTextAtADecodedZeroCharacter) {
    // 0x7F and 0x81 are the two forms of the zero character: they agree, but a text cannot
    // hold that character, and in the files it would end the text.
    const Bytes stored = {'A' ^ TextMask, 'A' + CheckAddend, 1, 0x7F, 0x81, 1,
                          'B' ^ TextMask, 'B' + CheckAddend, 1};
    EXPECT_EQ(DecodeStoredText(stored), "A");
}

struct DamageCase {
    const char* name;
    std::size_t byte;  // which byte of the stored "Rome" to change
    std::uint8_t value;
    bool damaged;
};

TEST(StoredTextDamaged, ChecksBothFormsButNotTheFiller) {
    // Character i occupies bytes 3i to 3i + 2, which puts the last letter's forms at 9 and 10 and
    // its filler at 11. The changed forms are valid forms of other letters, so only disagreement
    // within the group reveals them.
    const Bytes clean = Stored("Rome");
    const std::vector<DamageCase> cases = {
        {"filler of the first character", 2, 0xFF, false},
        {"filler of the last character", 11, 0x01, false},
        {"first form of the first character", 0, 'P' ^ TextMask, true},
        {"second form of the first character", 1, 'P' + CheckAddend, true},
        {"first form of the last character", 9, 'a' ^ TextMask, true},
        {"second form of the last character", 10, static_cast<std::uint8_t>('a' + CheckAddend),
         true},
    };
    for (const auto& c : cases) {
        Bytes stored = clean;
        stored[c.byte] = c.value;
        EXPECT_EQ(StoredTextDamaged(Body(stored)), c.damaged ? 1 : 0) << c.name;
        if (!c.damaged) {
            EXPECT_EQ(DecodeStoredText(Body(stored)), "Rome") << c.name;
        }
    }
}

TEST(StoredTextDamaged, EmptyIsNotDamagedAndALengthOffTheGroupsIs) {
    EXPECT_EQ(StoredTextDamaged(ByteSpan()), 0);
    const Bytes stored = Stored("Rome");
    const ByteSpan body = Body(stored);
    EXPECT_EQ(StoredTextDamaged(body.first(12)), 0);
    EXPECT_EQ(StoredTextDamaged(body.first(11)), 1);  // the last filler missing
    EXPECT_EQ(StoredTextDamaged(body.first(10)), 1);  // filler and second form missing
    // Nine bytes are three whole groups, "Rom", so neither the length nor the forms show any
    // damage.
    EXPECT_EQ(StoredTextDamaged(body.first(9)), 0);
    Bytes longer(body.begin(), body.end());
    longer.push_back('x' ^ TextMask);
    EXPECT_EQ(StoredTextDamaged(longer), 1);
}

}  // namespace
}  // namespace ardevo
