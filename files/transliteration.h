#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ardevo {

// What --transliterate writes for a character that the quiz code pages lack, or that a learner
// cannot type on an ordinary keyboard (œ -> oe, ’ -> ', … -> ..., a non-breaking space -> a
// space). Nothing when the character is kept as it is.
std::optional<std::string_view> TransliterationOf(char32_t c);

// How often each character was replaced.
using TransliterationCounts = std::map<char32_t, std::size_t>;

// The text with every character that has a transliteration replaced, counted in `counts`.
// Invalid UTF-8 is left as it is, for the code page check to report.
std::string Transliterate(std::string_view utf8, TransliterationCounts& counts);

}  // namespace ardevo
