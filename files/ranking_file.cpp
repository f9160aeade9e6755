#include "files/ranking_file.h"

#include "files/ranking_regions.h"

namespace ardevo {

RankingDate MakeRankingDate(int day, int month, int year) {
    return {static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(month),
            static_cast<std::uint8_t>((year + 68) & 0xFF)};
}

int RankingYear(const RankingDate& date) {
    return 1980 + static_cast<std::int8_t>(date[2]);
}

std::optional<std::vector<RankingEntry>> ReadRankingFile(ByteSpan bytes, std::int16_t length) {
    if (length < 0 || bytes.size() != RankingEntrySize * static_cast<std::size_t>(length)) {
        return std::nullopt;
    }
    return ReadRankingRegions<RankingEntry>(bytes, static_cast<std::size_t>(length));
}

Bytes WriteRankingFile(const std::vector<RankingEntry>& entries) {
    return WriteRankingRegions(entries);
}

std::vector<RankingEntry> InitialRankingEntries(const IndexRanking& ranking,
                                                const RankingDate& date) {
    std::vector<RankingEntry> entries(ranking.scores.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].score = ranking.scores[i];
        if (i < ranking.names.size())
            entries[i].name = ranking.names[i];
        entries[i].date = date;
    }
    return entries;
}

bool BeatsRankingEntry(const std::vector<RankingEntry>& entries, int p, std::int16_t level,
                       std::int16_t rightAnswers) {
    if (p <= 0 || p > static_cast<int>(entries.size()))
        return false;
    const auto& stored = entries[static_cast<std::size_t>(p - 1)].score;
    if (level != stored.level)
        return level > stored.level;
    return stored.score < rightAnswers;
}

void ShiftRankingEntry(std::vector<RankingEntry>& entries, int p) {
    if (p < 1 || p >= static_cast<int>(entries.size()))
        return;
    entries[static_cast<std::size_t>(p)] = entries[static_cast<std::size_t>(p - 1)];
}

int FindRankingPosition(const std::vector<RankingEntry>& entries, std::int16_t level,
                        std::int16_t rightAnswers) {
    int p = static_cast<int>(entries.size()) + 1;
    while (BeatsRankingEntry(entries, p - 1, level, rightAnswers))
        --p;
    return p;
}

}  // namespace ardevo
