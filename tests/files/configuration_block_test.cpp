/*
 * Checks the byte layout of a configuration block: a zero-terminated face name followed by 23
 * bytes of font numbers, dimensions and sound setting. Blocks are written with a ByteWriter, read
 * back with a ByteReader and compared as fields and as bytes. Since the name varies in length, the
 * tests also watch where the reader stops.
 */
#include "files/configuration_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ardevo {
namespace {

Bytes Written(const ConfigurationBlock& block) {
    ByteWriter out;
    WriteConfigurationBlock(out, block);
    return out.Take();
}

// A block with negative numbers and bytes above 0x7F, so that lost signs and wrong widths show.
// Tests change single fields of their own copy.
ConfigurationBlock Sample() {
    ConfigurationBlock b;
    b.font.lfFaceName = "DejaVu Sans";
    b.font.lfHeight = -13;
    b.font.lfWidth = 0;
    b.font.lfEscapement = 900;
    b.font.lfOrientation = -900;
    b.font.lfWeight = 700;
    b.font.lfItalic = 1;
    b.font.lfUnderline = 0;
    b.font.lfStrikeOut = 1;
    b.font.lfCharSet = 0xFF;
    b.font.lfOutPrecision = 3;
    b.font.lfClipPrecision = 2;
    b.font.lfQuality = 1;
    b.font.lfPitchAndFamily = 0x22;
    b.horizontalDimension = 8;
    b.verticalDimension = 18;
    b.soundOn = 1;
    return b;
}

// Pins the layout to literal bytes, which a round trip cannot do: a writer and reader with the
// same wrong order would still agree. The int16 values are low byte first, so 900, or 0x0384, is
// 84 03 and -13 is F3 FF.
TEST(ConfigurationBlock, WritesTheFieldsInTheFileOrder) {
    ConfigurationBlock b = Sample();
    b.font.lfFaceName = "Ab";
    const Bytes expected = {
        'A',  'b',  0,  // face name first, then its zero
        0xF3, 0xFF, 0x00, 0x00, 0x84, 0x03, 0x7C, 0xFC, 0xBC, 0x02,  // five int16
        1,    0,    1,    0xFF, 3,    2,    1,    0x22,              // eight bytes
        8,    0,    18,   0,                                         // the two dimensions
        1,                                                           // sound
    };
    EXPECT_EQ(Written(b), expected);
    ByteReader in(expected);
    EXPECT_EQ(ReadConfigurationBlock(in), b);
    EXPECT_TRUE(in.AtEnd());
}

struct RoundTripCase {
    std::string name;
    ConfigurationBlock block;
};

std::vector<RoundTripCase> RoundTripCases() {
    std::vector<RoundTripCase> cases;
    cases.push_back({"sample", Sample()});
    ConfigurationBlock b = Sample();
    // The longest name that comes back whole; longer ones are cut.
    b.font.lfFaceName = std::string(LogFontFaceMax, 'W');
    cases.push_back({"face name of 31 characters", b});
    b = Sample();
    b.font.lfFaceName.clear();
    cases.push_back({"empty face name", b});
    // A reader that skipped white space, as a formatted stream read would, loses these.
    for (const std::uint8_t v : {32, 10, 13}) {
        b = Sample();
        b.font.lfItalic = b.font.lfUnderline = b.font.lfStrikeOut = b.font.lfCharSet = v;
        b.font.lfOutPrecision = b.font.lfClipPrecision = b.font.lfQuality = v;
        b.font.lfPitchAndFamily = v;
        cases.push_back({"every byte field " + std::to_string(v), b});
    }
    b = Sample();
    b.soundOn = 0;
    b.horizontalDimension = -1;
    b.verticalDimension = 32767;
    cases.push_back({"sound off, extreme dimensions", b});
    b = Sample();
    b.soundOn = -1;  // the low byte 0xFF comes back sign-extended
    cases.push_back({"sound byte 0xFF", b});
    return cases;
}

TEST(ConfigurationBlock, RoundTripIsByteExact) {
    for (const auto& c : RoundTripCases()) {
        const Bytes bytes = Written(c.block);
        // The minimum size already counts the name's closing zero, so just the characters are
        // added.
        EXPECT_EQ(bytes.size(), c.block.font.lfFaceName.size() + ConfigurationBlockMinSize)
            << c.name;
        ByteReader in(bytes);
        const auto read = ReadConfigurationBlock(in);
        ASSERT_TRUE(read) << c.name;
        EXPECT_EQ(*read, c.block) << c.name;
        EXPECT_TRUE(in.AtEnd()) << c.name;
        EXPECT_EQ(Written(*read), bytes) << c.name;
    }
}

// The 24 bytes are 1 for the zero, 10 for five int16, 8 single bytes, 4 for the dimensions and 1
// for sound.
TEST(ConfigurationBlock, EmptyFaceNameMakesA24ByteBlock) {
    ConfigurationBlock b = Sample();
    b.font.lfFaceName.clear();
    const Bytes bytes = Written(b);
    ASSERT_EQ(bytes.size(), 24u);
    EXPECT_EQ(bytes[0], 0);
}

// The block sits between foreign bytes: the reader starts at 2, and the trailing 0x55 must stay
// unread for whatever follows.
TEST(ConfigurationBlock, ReadsAtTheReadersPositionAndStopsAtTheBlocksEnd) {
    Bytes bytes = {0xEE, 0xEE};
    const Bytes block = Written(Sample());
    bytes.insert(bytes.end(), block.begin(), block.end());
    bytes.push_back(0x55);
    ByteReader in(bytes, 2);
    EXPECT_EQ(ReadConfigurationBlock(in), Sample());
    EXPECT_EQ(in.pos(), 2 + block.size());
}

TEST(ConfigurationBlock, LongerFaceNameKeeps31CharactersAndConsumesItsZero) {
    ConfigurationBlock b = Sample();
    b.font.lfFaceName.clear();
    Bytes bytes(40, 'L');
    // Written with an empty name, this begins with the zero that ends the 40 letters. A reader
    // that stopped after 31 would take the remaining letters for the font height.
    const Bytes rest = Written(b);
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    ByteReader in(bytes);
    const auto read = ReadConfigurationBlock(in);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->font.lfFaceName, std::string(31, 'L'));
    EXPECT_EQ(read->font.lfHeight, b.font.lfHeight);
    EXPECT_EQ(read->soundOn, b.soundOn);
    EXPECT_TRUE(in.AtEnd());
}

TEST(ConfigurationBlock, ShortBlockGivesNothing) {
    const Bytes bytes = Written(Sample());
    // Tries each length short of the full block, including none; even one missing byte gives no
    // block rather than a partly filled one.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        ByteReader in(ByteSpan(bytes).first(n));
        EXPECT_FALSE(ReadConfigurationBlock(in)) << n << " bytes";
    }
}

TEST(ConfigurationBlock, WriterCutsAFaceNameTheDescriptionCannotHold) {
    ConfigurationBlock b = Sample();
    b.font.lfFaceName = std::string(40, 'x');
    const Bytes bytes = Written(b);
    // The 40 characters are cut to 31 and the zero still follows, giving 55 bytes that the reader
    // accepts.
    EXPECT_EQ(bytes.size(), LogFontFaceMax + ConfigurationBlockMinSize);
    ByteReader in(bytes);
    EXPECT_EQ(ReadConfigurationBlock(in)->font.lfFaceName, std::string(31, 'x'));
}

}  // namespace
}  // namespace ardevo
