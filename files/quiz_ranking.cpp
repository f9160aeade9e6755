/*
 * Holds a ranking list as one of two entry types and sends each operation to the functions for
 * that type. Only the vector that format_ selects is filled, so a method must test format_ before
 * it touches entries. A new result takes two calls in order: MakeRoom finds its position and moves
 * the beaten entries down, then Put fills that position. Text is converted in Put and RowAt alone,
 * which leaves the entries that are merely moved or written back unchanged.
 */
#include "files/quiz_ranking.h"

#include "files/code_page.h"
#include "files/ranking_list.h"
#include "files/unicode_text.h"

namespace ardevo {

std::size_t QuizRanking::Size() const {
    return format_ == QuizFormat::Unicode ? unicode_.size() : codePage_.size();
}

std::optional<QuizRanking> QuizRanking::Read(ByteSpan bytes, std::int16_t length,
                                             QuizFormat format) {
    QuizRanking list(format);
    if (format == QuizFormat::Unicode) {
        auto read = ReadUnicodeRankingFile(bytes, length);
        if (!read.ok())
            return std::nullopt;
        list.unicode_ = std::move(read.entries);
        return list;
    }
    auto entries = ReadRankingFile(bytes, length);
    if (!entries)
        return std::nullopt;
    list.codePage_ = std::move(*entries);
    return list;
}

Bytes QuizRanking::Write() const {
    return format_ == QuizFormat::Unicode ? WriteUnicodeRankingFile(unicode_)
                                          : WriteRankingFile(codePage_);
}

QuizRanking QuizRanking::Initial(const IndexRanking& ranking, const RankingDate& date,
                                 QuizFormat format) {
    QuizRanking list(format);
    if (format == QuizFormat::Unicode)
        list.unicode_ = InitialUnicodeRankingEntries(ranking, date);
    else
        list.codePage_ = InitialRankingEntries(ranking, date);
    return list;
}

bool QuizRanking::Beats(int p, std::int16_t level, std::int16_t rightAnswers) const {
    return format_ == QuizFormat::Unicode ? BeatsListEntry(unicode_, p, level, rightAnswers)
                                          : BeatsListEntry(codePage_, p, level, rightAnswers);
}

void QuizRanking::Shift(int p) {
    if (format_ == QuizFormat::Unicode)
        ShiftListEntry(unicode_, p);
    else
        ShiftListEntry(codePage_, p);
}

// With levels 5, 4, 3 in the list, a level 4 result with more right answers than the second entry
// gets p = 2. Shift(3) does nothing, as the last entry has no place below it, and Shift(2) then
// overwrites the third. A result that beats nothing gets Size() + 1 and the loop does not run.
int QuizRanking::MakeRoom(std::int16_t level, std::int16_t rightAnswers) {
    const int p = format_ == QuizFormat::Unicode ? FindListPosition(unicode_, level, rightAnswers)
                                                 : FindListPosition(codePage_, level, rightAnswers);
    // From the bottom up, so that each entry is copied before it is overwritten.
    for (int q = static_cast<int>(Size()); q >= p; --q)
        Shift(q);
    return p;
}

void QuizRanking::Put(int p, ScoreRecord score, std::string_view name, const RankingDate& date,
                      std::string_view comment) {
    // MakeRoom's answer for a result that beats nothing, Size() + 1, is ignored here, so it can be
    // passed on without a test.
    if (p < 1 || static_cast<std::size_t>(p) > Size())
        return;
    const auto i = static_cast<std::size_t>(p - 1);
    if (format_ == QuizFormat::Unicode) {
        // All four fields are set, because after MakeRoom this entry still holds a copy of the one
        // moved down.
        auto& e = unicode_[i];
        e.score = score;
        e.name = MakeUnicodeRankingField<UnicodeRankingNameSize>(name);
        e.date = date;
        e.comment = MakeUnicodeRankingField<UnicodeRankingCommentSize>(comment);
        return;
    }
    auto& e = codePage_[i];
    e.score = score;
    // Converted before the field is cut: code page 850 has one byte per character, so the cut
    // cannot split one, as it could in UTF-8.
    e.name =
        MakeRankingField<RankingNameSize>(Utf8ToCodePageTransliterated(name, CodePage::Oem).bytes);
    e.date = date;
    e.comment = MakeRankingField<RankingCommentSize>(
        Utf8ToCodePageTransliterated(comment, CodePage::Oem).bytes);
}

// Counts from 0, unlike the positions above: the entry at position p is RowAt(p - 1). An index
// past the end gives a blank row.
QuizRanking::Row QuizRanking::RowAt(std::size_t i) const {
    Row row;
    if (i >= Size())
        return row;
    if (format_ == QuizFormat::Unicode) {
        const auto& e = unicode_[i];
        return {e.score, RankingFieldText(e.name), e.date, RankingFieldText(e.comment)};
    }
    const auto& e = codePage_[i];
    return {e.score, OemToUtf8(RankingFieldText(e.name)), e.date,
            OemToUtf8(RankingFieldText(e.comment))};
}

}  // namespace ardevo
