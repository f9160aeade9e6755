#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "files/byte_coding.h"
#include "files/random_generator.h"

namespace ardevo {

// The first form of a character is c ^ TextMask, the second (c + CheckAddend) mod 256.
// DEL (0x7F) is the one byte no text may hold (the tools refuse control characters), so it
// is the only character whose first form is 0 (0x7F ^ 0x7F) and whose second form is 0
// (0x7F + 0x81): every other character keeps a nonzero form and the zero terminators hold.
// UTF-8 texts are scrambled byte by byte alike: their bytes above ASCII are 0x80 to 0xF4, so
// 0x7F stays DEL, the one byte with a zero form, and no text holds it in either format.
inline constexpr std::uint8_t TextMask = 0x7F;
inline constexpr std::uint8_t CheckAddend = 0x81;

// Texts here are the bytes before a terminator; std::string carries the length instead.
// An embedded zero byte ends the text, as it would in the files.

// Scrambles a clear text, or unscrambles a scrambled one, in place.
void ScrambleText(std::string& text);
// Turns a check copy back into the clear text, in place.
void UnscrambleCheckText(std::string& text);
// Nonzero when the scrambled `text` and the check copy `check` stand for different texts.
// Both are left exactly as they were.
std::int16_t TextPairDiffers(std::string& text, std::string& check);
// The check copy of a clear text (its second form).
std::string MakeCheckText(std::string_view clear);

// Appends the stored form of `source` (three bytes a character, then a zero) to `target`.
// The filler bytes come from `random`, which the caller seeds (from the clock, or from a
// fixed seed so that a tool's output is the same from run to run).
void EncodeStoredText(std::string_view source, Bytes& target, RandomGenerator& random);
// The text a stored text stands for; `source` is the stored bytes without their zero.
std::string DecodeStoredText(ByteSpan source);
// 1 when the two forms of some character disagree, or the length is not a multiple of 3.
std::int16_t StoredTextDamaged(ByteSpan source);

}  // namespace ardevo
