#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "authoring/quiz_source.h"

namespace ardevo {

// The items taken from a word list, kept packed until a quiz is made of them: a list of
// millions of rows split into many quizzes costs its texts and a few bytes an item, not a
// source item's vectors and strings each.
class ItemStore {
public:
    // Keeps `item`'s line, fields and field columns, with the level its file gave (0: none).
    void Add(const SourceItem& item, int level);
    std::size_t size() const { return items_.size(); }
    int GivenLevel(std::size_t i) const { return items_[i].givenLevel; }
    // Orders the items by the level their file gave, keeping the file's order within a level.
    void SortByGivenLevel();
    // Item `i` as a source holds it, at level 1 until the caller places it.
    SourceItem Item(std::size_t i) const;

private:
    struct Packed {
        int line = 0;
        int givenLevel = 0;
        std::uint64_t firstField = 0;  // in fieldEnds_ and fieldColumns_
        std::uint32_t fieldCount = 0;
        bool columnsKnown = false;
    };
    std::vector<Packed> items_;
    std::string text_;                      // every field, one after the other
    std::vector<std::uint64_t> fieldEnds_;  // where each field ends in text_
    std::vector<int> fieldColumns_;
};

}  // namespace ardevo
