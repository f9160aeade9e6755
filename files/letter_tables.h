#pragma once

#include <span>

namespace ardevo {

// The Unicode data that judging needs for the letters of European languages: Latin, Greek and
// Cyrillic letters with the combining marks U+0300-036F. files/letter_tables.cpp is generated
// by scripts/make-letter-tables.py.

// A canonical decomposition: `composed` is `first` followed by `second` (0 for a character
// that is only another spelling of `first`, such as the Greek oxia of U+1F71).
struct Decomposition {
    char32_t composed;
    char32_t first;
    char32_t second;
};

// A pair that composes into one character; the composition exclusions are left out.
struct Composition {
    char32_t first;
    char32_t second;
    char32_t composed;
};

// A combining mark's canonical combining class (never 0 here).
struct CombiningClass {
    char32_t mark;
    int combiningClass;
};

// Capitals `first` to `last`, every `step`-th of them, lowered by adding `offset`.
struct LowercaseRun {
    char32_t first;
    char32_t last;
    int offset;
    int step;
};

// A letter written with a stroke or bar and the letter without it.
struct StrokeLetter {
    char32_t letter;
    char32_t base;
};

// Sorted by `composed`, by `first` then `second`, by `mark`, by `first`, by `letter`.
std::span<const Decomposition> Decompositions();
std::span<const Composition> Compositions();
std::span<const CombiningClass> CombiningClasses();
std::span<const LowercaseRun> LowercaseRuns();
std::span<const StrokeLetter> StrokeLetters();

}  // namespace ardevo
