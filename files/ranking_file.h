#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/byte_coding.h"
#include "files/index_file.h"

namespace ardevo {

// The ranking file (.SCO): no header, no count. Four regions one after another, each holding
// one field of every entry in list order: scores (4 bytes), names (21), dates (3), comments
// (19). The entry count comes from the index file.

inline constexpr std::size_t RankingEntrySize =
    4 + RankingNameSize + RankingDateSize + RankingCommentSize;  // 47
using RankingComment = std::array<std::uint8_t, RankingCommentSize>;

// Fields are kept as the raw bytes of the file, so that copying an entry copies every byte.
struct RankingEntry {
    ScoreRecord score;
    RankingName name{};
    RankingDate date{};
    RankingComment comment{};
    bool operator==(const RankingEntry&) const = default;
};

// The date bytes: day, month and the low byte of year + 68, which readers take as a signed
// byte plus 1980.
RankingDate MakeRankingDate(int day, int month, int year);
int RankingYear(const RankingDate& date);

// A text (OEM) as a zero-terminated field of `N` bytes, cut to N − 1 characters, zeros after.
template <std::size_t N>
std::array<std::uint8_t, N> MakeRankingField(std::string_view text) {
    std::array<std::uint8_t, N> field{};
    for (std::size_t i = 0; i < text.size() && i + 1 < N && text[i] != '\0'; ++i) {
        field[i] = static_cast<std::uint8_t>(text[i]);
    }
    return field;
}
// The text before a field's first zero byte (a field without one gives all its bytes).
template <std::size_t N>
std::string RankingFieldText(const std::array<std::uint8_t, N>& field) {
    std::string text;
    for (const auto b : field) {
        if (b == 0)
            break;
        text.push_back(static_cast<char>(b));
    }
    return text;
}

// Nothing when the file is not 47 × `length` bytes.
std::optional<std::vector<RankingEntry>> ReadRankingFile(ByteSpan bytes, std::int16_t length);
Bytes WriteRankingFile(const std::vector<RankingEntry>& entries);

// The list a quiz starts with: the index file's scores and names, every entry dated `date`
// (the quiz file's default date when it carries its info block, else the index file's),
// comments empty.
std::vector<RankingEntry> InitialRankingEntries(const IndexRanking& ranking,
                                                const RankingDate& date);

// Whether a result (level reached, right answers) beats entry `p` (1-based); never for p = 0.
bool BeatsRankingEntry(const std::vector<RankingEntry>& entries, int p, std::int16_t level,
                       std::int16_t rightAnswers);
// Copies entry p to p + 1 (1-based); nothing when p ≥ N.
void ShiftRankingEntry(std::vector<RankingEntry>& entries, int p);
// The 1-based position the result would take: N + 1 when it beats no entry. Equal results
// never pass an entry already in the list.
int FindRankingPosition(const std::vector<RankingEntry>& entries, std::int16_t level,
                        std::int16_t rightAnswers);
// The qualification: finds the result's position and moves the entries it beats down one place
// to make room there (the last one falls out). Returns the position, N + 1 (nothing moved) when
// it beats no entry; the entry at the position is then a copy of the one moved down.
int MakeRoomInRanking(std::vector<RankingEntry>& entries, std::int16_t level,
                      std::int16_t rightAnswers);

}  // namespace ardevo
