#pragma once

#include <algorithm>
#include <vector>

#include "files/byte_coding.h"

namespace ardevo {

// Both formats' ranking files keep one field of every entry per region, in the order score,
// name, date, comment; only the widths of the name and the comment differ. `bytes` must hold
// the whole list (the callers check its size).
template <typename Entry>
std::vector<Entry> ReadRankingRegions(ByteSpan bytes, std::size_t count) {
    std::vector<Entry> entries(count);
    ByteReader in(bytes);
    for (auto& e : entries) {
        e.score.level = in.GetI16();
        e.score.score = in.GetI16();
    }
    const auto copy = [&](auto& field) {
        const Bytes b = in.GetBytes(field.size());
        std::copy(b.begin(), b.end(), field.begin());
    };
    for (auto& e : entries)
        copy(e.name);
    for (auto& e : entries)
        copy(e.date);
    for (auto& e : entries)
        copy(e.comment);
    return entries;
}

template <typename Entry>
Bytes WriteRankingRegions(const std::vector<Entry>& entries) {
    ByteWriter out;
    for (const auto& e : entries) {
        out.PutI16(e.score.level);
        out.PutI16(e.score.score);
    }
    for (const auto& e : entries)
        out.PutBytes(e.name);
    for (const auto& e : entries)
        out.PutBytes(e.date);
    for (const auto& e : entries)
        out.PutBytes(e.comment);
    return out.Take();
}

}  // namespace ardevo
