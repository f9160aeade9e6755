#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "files/byte_coding.h"
#include "files/index_file.h"
#include "files/ranking_file.h"
#include "files/unicode_text.h"

namespace ardevo {

// The second format's ranking file: the first format's four regions in the same order with
// the same meaning, its names and comments UTF-8 in fields wide enough for 20 and 18
// characters of four bytes: scores (4 bytes), names (81), dates (3), comments (73).

using UnicodeRankingComment = std::array<std::uint8_t, UnicodeRankingCommentSize>;
inline constexpr std::size_t UnicodeRankingEntrySize =
    4 + UnicodeRankingNameSize + RankingDateSize + UnicodeRankingCommentSize;  // 161

struct UnicodeRankingEntry {
    ScoreRecord score;
    UnicodeRankingName name{};
    RankingDate date{};
    UnicodeRankingComment comment{};
    bool operator==(const UnicodeRankingEntry&) const = default;
};

// A UTF-8 text as a zero-terminated field of `N` bytes: its first (N − 1) / 4 characters,
// never a part of one, zeros after.
template <std::size_t N>
std::array<std::uint8_t, N> MakeUnicodeRankingField(std::string_view utf8) {
    const auto kept = Utf8Prefix(utf8.substr(0, utf8.find('\0')), (N - 1) / Utf8MaxBytesPerChar);
    std::array<std::uint8_t, N> field{};
    std::copy(kept.begin(), kept.end(), field.begin());
    return field;
}

enum class UnicodeRankingError {
    WrongSize,    // not 161 × the ranking length bytes
    InvalidText,  // a name or comment that is not UTF-8, or longer than 20 or 18 characters
};

struct UnicodeRankingRead {
    std::vector<UnicodeRankingEntry> entries;
    std::optional<UnicodeRankingError> error;
    bool ok() const { return !error; }
};

UnicodeRankingRead ReadUnicodeRankingFile(ByteSpan bytes, std::int16_t length);
Bytes WriteUnicodeRankingFile(const std::vector<UnicodeRankingEntry>& entries);

// The list a second-format quiz starts with, as InitialRankingEntries makes the first's.
std::vector<UnicodeRankingEntry> InitialUnicodeRankingEntries(const IndexRanking& ranking,
                                                              const RankingDate& date);

// The order of the list and the making of room, as for the first format's entries.
bool BeatsRankingEntry(const std::vector<UnicodeRankingEntry>& entries, int p, std::int16_t level,
                       std::int16_t rightAnswers);
void ShiftRankingEntry(std::vector<UnicodeRankingEntry>& entries, int p);
int FindRankingPosition(const std::vector<UnicodeRankingEntry>& entries, std::int16_t level,
                        std::int16_t rightAnswers);

}  // namespace ardevo
