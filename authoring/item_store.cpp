/*
 * Packs items into shared arrays and unpacks one on request. Add appends an item's fields to a
 * single string and records where each ends, and Item cuts them out again; fieldEnds_ and
 * fieldColumns_ must therefore grow in step.
 */
#include "authoring/item_store.h"

#include <algorithm>

namespace ardevo {

void ItemStore::Add(const SourceItem& item, int level) {
    Packed packed;
    packed.line = item.line;
    packed.givenLevel = level;
    // Taken before the loop appends, so it is the index of this item's first field.
    packed.firstField = fieldEnds_.size();
    packed.fieldCount = static_cast<std::uint32_t>(item.fields.size());
    packed.columnsKnown = !item.fieldColumns.empty();
    for (std::size_t f = 0; f < item.fields.size(); ++f) {
        text_ += item.fields[f];
        fieldEnds_.push_back(text_.size());
        // Unknown columns are stored as 0 to keep both arrays parallel.
        fieldColumns_.push_back(
            packed.columnsKnown && f < item.fieldColumns.size() ? item.fieldColumns[f] : 0);
    }
    items_.push_back(packed);
}

void ItemStore::SortByGivenLevel() {
    // Only the packed records move; their indexes into the untouched field arrays stay valid.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Packed& a, const Packed& b) { return a.givenLevel < b.givenLevel; });
}

SourceItem ItemStore::Item(std::size_t i) const {
    const Packed& packed = items_[i];
    SourceItem item;
    item.line = packed.line;
    for (std::uint64_t f = packed.firstField; f < packed.firstField + packed.fieldCount; ++f) {
        // A field begins where the one before it ends, even when that belongs to another item:
        // "der" and "Hund" have ends 3 and 7, so the second is cut from 3 with length 4.
        const std::uint64_t begin = f == 0 ? 0 : fieldEnds_[f - 1];
        item.fields.push_back(text_.substr(begin, fieldEnds_[f] - begin));
        if (packed.columnsKnown)
            item.fieldColumns.push_back(fieldColumns_[f]);
    }
    return item;
}

}  // namespace ardevo
