#pragma once

#include <cstddef>
#include <string_view>

namespace ardevo {

// One character decoded from `utf8` at `pos` (which must be inside the text): its code point
// and its length in bytes, or length 0 when the bytes there are not a well-formed UTF-8
// sequence (overlong forms, surrogates, truncated sequences, values past U+10FFFF).
struct Utf8Character {
    char32_t character = 0;
    std::size_t length = 0;
};
Utf8Character DecodeUtf8At(std::string_view utf8, std::size_t pos);

// Whether `u` is a Unicode scalar value: at most U+10FFFF and no surrogate.
bool IsScalarValue(char32_t u);

}  // namespace ardevo
