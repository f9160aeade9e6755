#pragma once

#include <string>
#include <string_view>

namespace ardevo {

// A text as the units that judging and the mistake's diff compare: one code point per UTF-8
// character, and one unit for each byte that is not part of a well-formed character, so any
// bytes compare, align and come back out unchanged. Such a byte b becomes U+DC00 + b, a lone
// surrogate that no well-formed character decodes to.
std::u32string DecodeTextUnits(std::string_view utf8);

// The bytes again: characters in UTF-8, the units of stray bytes as those bytes.
std::string EncodeTextUnits(std::u32string_view units);

}  // namespace ardevo
