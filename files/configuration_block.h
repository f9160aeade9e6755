#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "files/byte_coding.h"
#include "files/quiz_format.h"

namespace ardevo {

// Every field of the platform's font description, so that a block round-trips byte for byte.
struct LogFont {
    std::int16_t lfHeight = 0;
    std::int16_t lfWidth = 0;
    std::int16_t lfEscapement = 0;
    std::int16_t lfOrientation = 0;
    std::int16_t lfWeight = 0;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    std::string lfFaceName;  // at most LogFontFaceMax characters (Windows-1252 or UTF-8)

    bool operator==(const LogFont&) const = default;
};

inline constexpr std::size_t LogFontFaceMax = 31;

// The display settings a quiz file or a configuration file carries.
struct ConfigurationBlock {
    LogFont font;
    std::int16_t horizontalDimension = 0;
    std::int16_t verticalDimension = 0;
    std::int16_t soundOn = 1;  // read back sign-extended from its low byte

    bool operator==(const ConfigurationBlock&) const = default;
};

// The block is the face name, its zero, and 23 bytes of fixed fields.
inline constexpr std::size_t ConfigurationFixedSize = 23;
inline constexpr std::size_t ConfigurationBlockMinSize = ConfigurationFixedSize + 1;

// Reads one block at the reader's position. Nothing when the bytes end before the block
// does, or when the second format's face name is not UTF-8. A face name longer than the
// description holds keeps its first 31 characters. A block carries no version of its own: it
// is read in the format of the quiz it goes with.
std::optional<ConfigurationBlock> ReadConfigurationBlock(ByteReader& in,
                                                         QuizFormat format = QuizFormat::CodePage);
void WriteConfigurationBlock(ByteWriter& out, const ConfigurationBlock& block,
                             QuizFormat format = QuizFormat::CodePage);

}  // namespace ardevo
