#include "files/utf8_decoder.h"

#include <cstdint>

namespace ardevo {

namespace {

constexpr std::uint8_t Byte(char c) {
    return static_cast<std::uint8_t>(c);
}

}  // namespace

bool IsScalarValue(char32_t u) {
    return u <= 0x10FFFF && (u < 0xD800 || u > 0xDFFF);
}

Utf8Character DecodeUtf8At(std::string_view utf8, std::size_t pos) {
    if (pos >= utf8.size())
        return {};
    const std::uint8_t lead = Byte(utf8[pos]);
    if (lead < 0x80)
        return {lead, 1};

    std::size_t length = 0;
    char32_t u = 0;
    // The smallest value each length may carry; anything below it is an overlong form.
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        u = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        u = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        u = lead & 0x07;
        minimum = 0x10000;
    } else {
        // A stray continuation byte, C0/C1 (always overlong) or F5-FF (past U+10FFFF).
        return {};
    }
    if (utf8.size() - pos < length)
        return {};
    for (std::size_t i = 1; i < length; ++i) {
        const std::uint8_t next = Byte(utf8[pos + i]);
        if ((next & 0xC0) != 0x80)
            return {};
        u = (u << 6) | (next & 0x3F);
    }
    if (u < minimum || !IsScalarValue(u))
        return {};
    return {u, length};
}

}  // namespace ardevo
