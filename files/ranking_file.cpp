/*
 * Applies the shared list templates to the first format's entries and codes their dates. The list
 * is taken to run from best to worst, with positions counted from 1. MakeRoomInRanking joins the
 * search and the shifts, and leaves the freed entry for its caller to overwrite.
 */
#include "files/ranking_file.h"

#include "files/ranking_list.h"

namespace ardevo {

// 1995 + 68 is 2063, stored as its low byte 15, and RankingYear gives 1980 + 15. The signed byte
// limits the years to 1852 to 2107.
RankingDate MakeRankingDate(int day, int month, int year) {
    return {static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(month),
            static_cast<std::uint8_t>((year + 68) & 0xFF)};
}

int RankingYear(const RankingDate& date) {
    return 1980 + static_cast<std::int8_t>(date[2]);
}

std::optional<std::vector<RankingEntry>> ReadRankingFile(ByteSpan bytes, std::int16_t length) {
    // The negative test comes first, since the cast would turn -1 into a huge count. A length of 3
    // needs exactly 141 bytes.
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
    return InitialRankingList<RankingEntry>(ranking.scores, ranking.names, date);
}

bool BeatsRankingEntry(const std::vector<RankingEntry>& entries, int p, std::int16_t level,
                       std::int16_t rightAnswers) {
    return BeatsListEntry(entries, p, level, rightAnswers);
}

void ShiftRankingEntry(std::vector<RankingEntry>& entries, int p) {
    ShiftListEntry(entries, p);
}

// Climbs from the bottom and stops at the first entry not beaten, so entries above that one are
// not compared.
int FindRankingPosition(const std::vector<RankingEntry>& entries, std::int16_t level,
                        std::int16_t rightAnswers) {
    return FindListPosition(entries, level, rightAnswers);
}

int MakeRoomInRanking(std::vector<RankingEntry>& entries, std::int16_t level,
                      std::int16_t rightAnswers) {
    const int p = FindRankingPosition(entries, level, rightAnswers);
    // From the bottom up, so that each entry is copied before it is overwritten.
    for (int q = static_cast<int>(entries.size()); q >= p; --q)
        ShiftRankingEntry(entries, q);
    return p;
}

}  // namespace ardevo
