/*
 * Converts text to units and back without losing a byte, giving each malformed byte a unit of its
 * own.
 */
#include "files/text_units.h"

#include "files/code_page.h"
#include "files/utf8_decoder.h"

namespace ardevo {

namespace {

constexpr char32_t kStrayByteBase = 0xDC00;

}  // namespace

std::u32string DecodeTextUnits(std::string_view utf8) {
    std::u32string units;
    units.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const Utf8Character c = DecodeUtf8At(utf8, pos);
        // Length 0 means malformed input; advancing a single byte lets decoding resume at the next
        // one.
        if (c.length == 0) {
            units += kStrayByteBase + static_cast<unsigned char>(utf8[pos]);
            ++pos;
        } else {
            units += c.character;
            pos += c.length;
        }
    }
    return units;
}

std::string EncodeTextUnits(std::u32string_view units) {
    std::string utf8;
    utf8.reserve(units.size());
    for (const char32_t u : units) {
        // ASCII bytes are well-formed alone, so stray units start at U+DC80: byte 0xE9 becomes
        // U+DCE9 and returns as 0xE9.
        if (u >= kStrayByteBase + 0x80 && u <= kStrayByteBase + 0xFF)
            utf8 += static_cast<char>(u - kStrayByteBase);
        else
            utf8 += EncodeUtf8(u);
    }
    return utf8;
}

}  // namespace ardevo
