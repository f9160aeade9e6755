#pragma once

#include <string>
#include <string_view>

namespace ardevo {

// The forms of a text (as units, files/text_units.h) that judging compares and transliteration
// strips. They know the letters of files/letter_tables.h; any other character, and every stray
// byte, stays itself.

// Canonical composition (NFC): a letter followed by combining marks becomes the precomposed
// letter wherever one exists, whatever order marks of different kinds were typed in.
std::u32string Composed(std::u32string_view units);

// The letters without their accents: every combining mark removed after decomposition, and
// the stroke of ł, ø, đ, ħ, ŧ and their like too.
std::u32string WithoutAccents(std::u32string_view units);

// Capitals made small letters, one character for one, as the simple case mapping does; the
// final sigma counts as a sigma.
std::u32string Lowercased(std::u32string_view units);

}  // namespace ardevo
