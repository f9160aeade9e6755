#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "files/byte_coding.h"
#include "files/index_file.h"

namespace ardevo {

// What both formats' ranking lists share: entries with a score, a name, a date and a comment,
// of which only the widths of the name and the comment differ.

// The file keeps one field of every entry per region, in the order score, name, date,
// comment. `bytes` must hold the whole list (the callers check its size).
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

// The new list: the initial scores and names, every entry dated `date`, comments empty.
template <typename Entry, typename Name>
std::vector<Entry> InitialRankingList(const std::vector<ScoreRecord>& scores,
                                      const std::vector<Name>& names, const RankingDate& date) {
    std::vector<Entry> entries(scores.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].score = scores[i];
        if (i < names.size())
            entries[i].name = names[i];
        entries[i].date = date;
    }
    return entries;
}

template <typename Entry>
bool BeatsListEntry(const std::vector<Entry>& entries, int p, std::int16_t level,
                    std::int16_t rightAnswers) {
    if (p <= 0 || p > static_cast<int>(entries.size()))
        return false;
    const auto& stored = entries[static_cast<std::size_t>(p - 1)].score;
    if (level != stored.level)
        return level > stored.level;
    return stored.score < rightAnswers;
}

template <typename Entry>
void ShiftListEntry(std::vector<Entry>& entries, int p) {
    if (p < 1 || p >= static_cast<int>(entries.size()))
        return;
    entries[static_cast<std::size_t>(p)] = entries[static_cast<std::size_t>(p - 1)];
}

template <typename Entry>
int FindListPosition(const std::vector<Entry>& entries, std::int16_t level,
                     std::int16_t rightAnswers) {
    int p = static_cast<int>(entries.size()) + 1;
    while (BeatsListEntry(entries, p - 1, level, rightAnswers))
        --p;
    return p;
}

}  // namespace ardevo
