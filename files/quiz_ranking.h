#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/byte_coding.h"
#include "files/index_file.h"
#include "files/quiz_format.h"
#include "files/ranking_file.h"
#include "files/unicode_ranking_file.h"

namespace ardevo {

// A quiz's ranking list in the quiz's format, for the session: the entries are kept as the
// file's raw fields, so that a first-format list is written back byte for byte, while what
// goes in and comes out as text is UTF-8, converted here at the file's edge.
class QuizRanking {
public:
    explicit QuizRanking(QuizFormat format = QuizFormat::CodePage) : format_(format) {}
    explicit QuizRanking(std::vector<RankingEntry> entries)
        : format_(QuizFormat::CodePage), codePage_(std::move(entries)) {}
    explicit QuizRanking(std::vector<UnicodeRankingEntry> entries)
        : format_(QuizFormat::Unicode), unicode_(std::move(entries)) {}

    QuizFormat Format() const { return format_; }
    std::size_t Size() const;
    bool Empty() const { return Size() == 0; }

    // The list of a file of `length` entries; nothing when the bytes are no such list.
    static std::optional<QuizRanking> Read(ByteSpan bytes, std::int16_t length, QuizFormat format);
    Bytes Write() const;
    // The list a new ranking file starts with.
    static QuizRanking Initial(const IndexRanking& ranking, const RankingDate& date,
                               QuizFormat format);

    // As the functions of the same names in files/ranking_file.h, in either format.
    bool Beats(int p, std::int16_t level, std::int16_t rightAnswers) const;
    void Shift(int p);
    int MakeRoom(std::int16_t level, std::int16_t rightAnswers);

    // Puts a new entry at position `p` (1-based, within the list). The name and comment are
    // UTF-8: a first-format list keeps them in code page 850, transliterated where it lacks a
    // character (Ł as L), never cut inside a character; the second keeps 20 and 18 characters.
    void Put(int p, ScoreRecord score, std::string_view name, const RankingDate& date,
             std::string_view comment);

    // One entry as it is shown: texts in UTF-8.
    struct Row {
        ScoreRecord score;
        std::string name;
        RankingDate date{};
        std::string comment;
    };
    Row RowAt(std::size_t i) const;

    // The raw entries of each format (the other format's are empty).
    const std::vector<RankingEntry>& CodePageEntries() const { return codePage_; }
    const std::vector<UnicodeRankingEntry>& UnicodeEntries() const { return unicode_; }

    bool operator==(const QuizRanking&) const = default;

private:
    QuizFormat format_ = QuizFormat::CodePage;
    std::vector<RankingEntry> codePage_;
    std::vector<UnicodeRankingEntry> unicode_;
};

}  // namespace ardevo
