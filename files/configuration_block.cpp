/*
 * Reads and writes a configuration block, a zero-terminated face name followed by fixed fields.
 * Both functions must keep the same order and widths: seven 16-bit values and nine single bytes,
 * 23 in all. The quiz format affects only how the face name is checked and cut.
 */
#include "files/configuration_block.h"

#include "files/unicode_text.h"

namespace ardevo {

std::optional<ConfigurationBlock> ReadConfigurationBlock(ByteReader& in, QuizFormat format) {
    ConfigurationBlock block;
    LogFont& f = block.font;
    // Read without a limit, so that an overlong name is consumed up to its zero and the fields
    // after it stay aligned. It is shortened only afterwards.
    f.lfFaceName = in.GetCString();
    if (format == QuizFormat::Unicode) {
        if (!Utf8Characters(f.lfFaceName))
            return std::nullopt;
        f.lfFaceName = std::string(Utf8Prefix(f.lfFaceName, LogFontFaceMax));
    } else if (f.lfFaceName.size() > LogFontFaceMax) {
        f.lfFaceName.resize(LogFontFaceMax);
    }
    f.lfHeight = in.GetI16();
    f.lfWidth = in.GetI16();
    f.lfEscapement = in.GetI16();
    f.lfOrientation = in.GetI16();
    f.lfWeight = in.GetI16();
    f.lfItalic = in.GetU8();
    f.lfUnderline = in.GetU8();
    f.lfStrikeOut = in.GetU8();
    f.lfCharSet = in.GetU8();
    f.lfOutPrecision = in.GetU8();
    f.lfClipPrecision = in.GetU8();
    f.lfQuality = in.GetU8();
    f.lfPitchAndFamily = in.GetU8();
    block.horizontalDimension = in.GetI16();
    block.verticalDimension = in.GetI16();
    block.soundOn = in.GetI8();
    // One test covers every field above, because a failed reader stays failed.
    if (!in.ok())
        return std::nullopt;
    return block;
}

void WriteConfigurationBlock(ByteWriter& out, const ConfigurationBlock& block, QuizFormat format) {
    const LogFont& f = block.font;
    const std::string_view face(f.lfFaceName);
    // Cut here too, so a longer name set in memory is not written whole.
    out.PutCString(format == QuizFormat::Unicode ? Utf8Prefix(face, LogFontFaceMax)
                                                 : face.substr(0, LogFontFaceMax));
    out.PutI16(f.lfHeight);
    out.PutI16(f.lfWidth);
    out.PutI16(f.lfEscapement);
    out.PutI16(f.lfOrientation);
    out.PutI16(f.lfWeight);
    for (const auto b : {f.lfItalic, f.lfUnderline, f.lfStrikeOut, f.lfCharSet, f.lfOutPrecision,
                         f.lfClipPrecision, f.lfQuality, f.lfPitchAndFamily}) {
        out.PutU8(b);
    }
    out.PutI16(block.horizontalDimension);
    out.PutI16(block.verticalDimension);
    // Only the low byte is stored.
    out.PutU8(static_cast<std::uint8_t>(block.soundOn & 0xFF));
}

}  // namespace ardevo
