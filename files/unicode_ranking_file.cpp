/*
 * Reads and writes the ranking list with UTF-8 texts, handing layout and ordering to templates
 * shared through the entry type. Reading checks size before splitting the regions and text
 * afterwards; either error returns no entries.
 */
#include "files/unicode_ranking_file.h"

#include "files/ranking_list.h"
#include "files/unicode_text.h"

namespace ardevo {

UnicodeRankingRead ReadUnicodeRankingFile(ByteSpan bytes, std::int16_t length) {
    UnicodeRankingRead read;
    // The sign is tested first, since a negative length would turn huge in the cast. Length 10
    // needs exactly 1610 bytes; length 0 accepts an empty file.
    if (length < 0 || bytes.size() != UnicodeRankingEntrySize * static_cast<std::size_t>(length)) {
        read.error = UnicodeRankingError::WrongSize;
        return read;
    }
    read.entries = ReadRankingRegions<UnicodeRankingEntry>(bytes, static_cast<std::size_t>(length));
    for (const auto& e : read.entries) {
        // The field width alone does not bound the characters: 81 bytes could hold 80 ASCII
        // letters, four times the 20 allowed.
        if (!IsUtf8Within(RankingFieldText(e.name), RankingNameMaxChars) ||
            !IsUtf8Within(RankingFieldText(e.comment), RankingCommentMaxChars)) {
            read.error = UnicodeRankingError::InvalidText;
            // One bad entry rejects the whole list, so callers never get a partly checked one.
            read.entries.clear();
            break;
        }
    }
    return read;
}

Bytes WriteUnicodeRankingFile(const std::vector<UnicodeRankingEntry>& entries) {
    return WriteRankingRegions(entries);
}

std::vector<UnicodeRankingEntry> InitialUnicodeRankingEntries(const IndexRanking& ranking,
                                                              const RankingDate& date) {
    return InitialRankingList<UnicodeRankingEntry>(ranking.scores, ranking.unicodeNames, date);
}

bool BeatsRankingEntry(const std::vector<UnicodeRankingEntry>& entries, int p, std::int16_t level,
                       std::int16_t rightAnswers) {
    return BeatsListEntry(entries, p, level, rightAnswers);
}

void ShiftRankingEntry(std::vector<UnicodeRankingEntry>& entries, int p) {
    ShiftListEntry(entries, p);
}

int FindRankingPosition(const std::vector<UnicodeRankingEntry>& entries, std::int16_t level,
                        std::int16_t rightAnswers) {
    return FindListPosition(entries, level, rightAnswers);
}

}  // namespace ardevo
