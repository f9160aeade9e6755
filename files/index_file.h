#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/byte_coding.h"
#include "files/quiz_format.h"

namespace ardevo {

// The index file (.INT): levels, where each item's record lies in the dictionary file, the
// limits of the texts, the initial ranking list, and the texts the quiz file may leave out.
// Its texts are OEM (code page 850) in the first format, labels and info texts used as
// stored; UTF-8 in the second, whose title field and ranking names are wider (see below).

struct ScoreRecord {
    std::int16_t level = 0;
    std::int16_t score = 0;
    bool operator==(const ScoreRecord&) const = default;
};

inline constexpr std::size_t RankingNameSize = 21;     // 20 characters and a zero
inline constexpr std::size_t RankingCommentSize = 19;  // 18 characters and a zero
inline constexpr std::size_t RankingDateSize = 3;      // day, month, year byte
using RankingName = std::array<std::uint8_t, RankingNameSize>;
using RankingDate = std::array<std::uint8_t, RankingDateSize>;
// The second format's fields hold their characters in UTF-8, four bytes at most each.
inline constexpr std::size_t RankingNameMaxChars = RankingNameSize - 1;
inline constexpr std::size_t RankingCommentMaxChars = RankingCommentSize - 1;
inline constexpr std::size_t UnicodeRankingNameSize = Utf8MaxBytesPerChar * RankingNameMaxChars + 1;
inline constexpr std::size_t UnicodeRankingCommentSize =
    Utf8MaxBytesPerChar * RankingCommentMaxChars + 1;
using UnicodeRankingName = std::array<std::uint8_t, UnicodeRankingNameSize>;

// The initial ranking list: one score and one 21-byte name per entry, copied unchanged into a
// new ranking file.
struct IndexRanking {
    RankingDate date{};
    std::vector<ScoreRecord> scores;
    std::vector<RankingName> names;                // first format
    std::vector<UnicodeRankingName> unicodeNames;  // second format
    std::int16_t Length() const { return static_cast<std::int16_t>(scores.size()); }
    bool operator==(const IndexRanking&) const = default;
};

// A ranking list holds at most 400 entries: the 1600-byte scratch buffer copies 4 bytes each.
inline constexpr std::int16_t RankingLengthMax = 400;
// The stored longest-answer byte 248 stands for 514.
inline constexpr std::uint8_t LongAnswerMarker = 248;
inline constexpr std::int16_t LongAnswerLength = 514;
// Fixed offsets of the index file.
inline constexpr std::size_t IndexTitleOffset = 17;
inline constexpr std::size_t IndexTitleEnd = 58;  // the title's zero byte comes before this
inline constexpr std::size_t IndexTitleMax = IndexTitleEnd - IndexTitleOffset - 1;
inline constexpr std::size_t InitialLevelOffset = 2;
// The second format's title field holds the same 40 characters in UTF-8; the pointers of the
// fixed part follow it, each that much further on.
inline constexpr std::size_t UnicodeIndexTitleSize = Utf8MaxBytesPerChar * IndexTitleMax + 1;
inline constexpr std::size_t UnicodeIndexShift = UnicodeIndexTitleSize - (IndexTitleMax + 1);

struct IndexFile {
    QuizFormat format = QuizFormat::CodePage;
    std::int16_t maxLevel = 0;
    std::int16_t initialLevel = 1;
    std::int16_t levelTablePos = 0;  // set by the reader; the writer places the table itself
    std::string versionCode;  // the 10 characters, of "1.00" or of the quiz's version (second
                              // format: its own code only)
    std::string title;
    IndexRanking ranking;
    std::int16_t questionsPerCycle = 0;
    std::int16_t minRightAnswers = 0;
    std::uint8_t maxAnswerLenByte = 0;  // as stored: see MaxAnswerLen(); lengths count
                                        // characters in both formats
    std::string prefix1, prefix2, suffix;
    std::uint8_t maxQuestionLenByte = 0;
    std::vector<std::string> labels;
    std::array<std::string, 4> info;       // clear texts 1 to 4; stored scrambled with check copies
    std::vector<std::int16_t> levelTable;  // items of levels 1 to L, for L = 1 … maxLevel
    std::vector<std::uint32_t> itemPositions;  // record positions in the dictionary file

    std::int16_t MaxAnswerLen() const {
        return maxAnswerLenByte == LongAnswerMarker ? LongAnswerLength : maxAnswerLenByte;
    }
    std::int16_t ItemTablePos() const {
        return static_cast<std::int16_t>(levelTablePos + 2 * maxLevel);
    }
    bool operator==(const IndexFile&) const = default;
};

// What the loader reads depends on the quiz file: texts it gave are not read (and an info
// record that is not read is not checked either).
struct IndexReadOptions {
    QuizVersion quizVersion = QuizVersion::V102;
    bool hasInfoBlock = false;  // the quiz file gave title, cycle rules and info texts
    bool readPrompt = true;     // the quiz file gave no prompt texts
    int labelCount = 0;         // labels to read from the text record (0: none)
    QuizFormat format = QuizFormat::CodePage;  // the quiz file's
};

enum class IndexFileError {
    WrongVersionCode,  // neither the code of "1.00" nor that of the quiz's version
    DamagedInfo,       // an info text differs from its check copy
    Invalid,      // a pointer or table outside the file, levels that decrease or do not fit, an
                  // initial level outside the levels, level 1 without items, a ranking length
                  // below 0 or above 400, a title without its zero before offset 58
    InvalidText,  // second format: a text that is not UTF-8 or holds more characters than
                  // its field (title 40, ranking names 20, the others 200)
};

struct IndexFileRead {
    IndexFile index;
    std::optional<IndexFileError> error;
    bool ok() const { return !error; }
};

IndexFileRead ReadIndexFile(ByteSpan bytes, const IndexReadOptions& options);

// False when some item's record would start at or past the end of a dictionary file of
// `dictionarySize` bytes.
bool ItemPositionsFit(const IndexFile& index, std::uint64_t dictionarySize);

// Lays the file out. Every position the program computes must stay below 32768, so a
// result longer than PositionLimit is unusable; the authoring tool refuses such a quiz.
Bytes WriteIndexFile(const IndexFile& index);

// The item table's 4 bytes per entry: two little-endian words, the high word first.
std::uint32_t DecodeItemPosition(const std::uint8_t* entry);
void EncodeItemPosition(std::uint32_t pos, std::uint8_t* entry);

// A hash (64-bit FNV-1a) of an index file's bytes but its initial level, the one word a drill
// writes into it: the same for the index a session opened as long as it lies in its place.
std::uint64_t IndexContentHash(ByteSpan bytes);

// Removes trailing spaces, then the run of periods that then ends the text.
std::string TrimIndexTitle(std::string title);

}  // namespace ardevo
