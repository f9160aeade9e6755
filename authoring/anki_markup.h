#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ardevo {

// What flash-card programs write into a field beside the words: sound and image references,
// cloze deletions and the brackets of a fill-in-the-blank answer. A learner sees none of it and
// types none of it.

struct MarkupCounts {
    std::size_t sounds = 0;    // [sound:NAME]
    std::size_t images = 0;    // <img ...>
    std::size_t clozes = 0;    // {{c1::answer}} or {{c1::answer::hint}}
    std::size_t brackets = 0;  // [answer] of a fill-in-the-blank
};

// The text of one field without its markup, counted in `counts`: sounds and images removed,
// the field's HTML made text when `html`, each cloze deletion replaced by its answer and, in an
// answer (`answer`), the text in fill-in-the-blank brackets kept without them.
std::string WithoutMarkup(std::string_view field, bool html, bool answer, MarkupCounts& counts);

// One line a kind of markup that was found: "3 sounds removed".
std::vector<std::string> MarkupNotices(const MarkupCounts& counts);

}  // namespace ardevo
