#include "files/unicode_ranking_file.h"

#include "files/ranking_regions.h"
#include "files/unicode_text.h"

namespace ardevo {

UnicodeRankingRead ReadUnicodeRankingFile(ByteSpan bytes, std::int16_t length) {
    UnicodeRankingRead read;
    if (length < 0 || bytes.size() != UnicodeRankingEntrySize * static_cast<std::size_t>(length)) {
        read.error = UnicodeRankingError::WrongSize;
        return read;
    }
    read.entries = ReadRankingRegions<UnicodeRankingEntry>(bytes, static_cast<std::size_t>(length));
    for (const auto& e : read.entries) {
        if (!IsUtf8Within(RankingFieldText(e.name), RankingNameMaxChars) ||
            !IsUtf8Within(RankingFieldText(e.comment), RankingCommentMaxChars)) {
            read.error = UnicodeRankingError::InvalidText;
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
    std::vector<UnicodeRankingEntry> entries(ranking.scores.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].score = ranking.scores[i];
        if (i < ranking.unicodeNames.size())
            entries[i].name = ranking.unicodeNames[i];
        entries[i].date = date;
    }
    return entries;
}

}  // namespace ardevo
