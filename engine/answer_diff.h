#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ardevo {

// How a stretch of the typed answer stands against the right one.
enum class DiffMark {
    Same,     // typed as it should be
    Wrong,    // typed, but other characters should stand there
    Missing,  // not typed, and should have been
    Extra,    // typed, and should not have been
};

// A stretch of one mark, in UTF-8: `typed` is what the learner typed there (empty for
// Missing), `expected` what the right answer has there (empty for Extra); for Same both hold
// the same text.
struct DiffSegment {
    DiffMark mark = DiffMark::Same;
    std::string typed;
    std::string expected;

    bool operator==(const DiffSegment&) const = default;
};

// The typed answer against the right one, character by character (code points, stray bytes
// one each), as it is judged: the typed answer without its trailing blanks, both composed.
// The common beginning and end are Same; in between stands a Levenshtein alignment with the
// fewest changes, where, among alignments of equal cost, a changed character is preferred to
// a missing one and a missing one to an extra one, and a missing or extra character is put as
// late as it can stand. Neighbouring characters of one mark make one segment. Texts too long to
// align within a bounded table are marked as one changed stretch between their common beginning and
// end.
std::vector<DiffSegment> DiffAnswer(std::string_view typed, std::string_view expected);

// The diff as plain text, readable without colour, by a screen reader and in a journal: the
// typed answer with each mistake in brackets, "[typed→right]" for a wrong stretch, "[+right]"
// for missing characters and "[-typed]" for extra ones; "l'[A→a]cqua", "acq[+u]a", "eau[-x]".
std::string DescribeDiff(const std::vector<DiffSegment>& segments);

}  // namespace ardevo
