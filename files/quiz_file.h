#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/byte_coding.h"
#include "files/configuration_block.h"
#include "files/quiz_format.h"
#include "files/random_generator.h"

namespace ardevo {

// The quiz file (.INW): the header that names the data files and carries the quiz's own
// rules, texts and display settings. Texts are Windows-1252 as stored and decoded in the
// first format, UTF-8 in the second.

struct QuizPrompt {
    std::string prefix1;  // never empty: an empty prefix 1 means "no prompt texts here"
    std::string prefix2;
    std::string suffix;
    bool operator==(const QuizPrompt&) const = default;
};

struct QuizInfoBlock {
    std::int16_t questionsPerCycle = 0;
    std::int16_t minRightAnswers = 0;
    std::string title;
    std::array<std::string, 4> info;                   // clear texts, info text 1 to 4
    std::array<std::uint8_t, 4> defaultRankingDate{};  // day, month, year byte, zero
    bool operator==(const QuizInfoBlock&) const = default;
};

struct QuizFile {
    QuizFormat format = QuizFormat::CodePage;
    QuizVersion version = QuizVersion::V102;  // always 1.02 in the second format
    std::string dataName;
    std::optional<QuizPrompt> prompt;  // absent: the prompt texts come from the index file
    std::int8_t displayMode = 1;
    std::vector<std::int8_t> columns;  // question column, then the answer columns
    std::optional<QuizInfoBlock> info;
    std::uint8_t promptLines = 1;     // 1.01 and 1.02
    std::uint8_t lineBreakChar = 0;   // only when promptLines > 1
    std::vector<std::string> labels;  // 1.02 with the info block only
    // The quiz's own display settings. Absent when the file ends before a whole block; the
    // session then needs a companion configuration file.
    std::optional<ConfigurationBlock> configuration;

    std::int16_t AnswerColumnCount() const { return static_cast<std::int16_t>(columns.size()) - 1; }
    // The highest column number: how many fields each item record gives.
    std::int16_t FieldCount() const;
    bool operator==(const QuizFile&) const = default;
};

// What went wrong, in the order met. Reading goes on after a damaged text, so one file can
// report it several times; the other errors end the reading.
enum class QuizFileError {
    UnknownVersion,    // the version text is none of the format's
    WrongVersionCode,  // the code after it does not match
    DamagedText,       // the two forms of a stored text disagree
    Invalid,           // cut short, a text over 600 bytes or holding the zero character, a column
                       // count below 2, a column below 1, a negative label count
    InvalidText,       // second format: a text that is not UTF-8 or holds over 200 characters,
                       // or a line-break byte outside ASCII
};

struct QuizFileRead {
    QuizFile quiz;
    std::vector<QuizFileError> errors;
    // Where the quiz file's own configuration block starts (or would start).
    std::size_t configurationOffset = 0;
    bool ok() const { return errors.empty(); }
};

// Reads a file of `format`; a file of the other format has an unknown version for it.
QuizFileRead ReadQuizFile(ByteSpan bytes, QuizFormat format = QuizFormat::CodePage);
// The format whose version text the file starts with (the first one for any other bytes).
QuizFormat QuizFileFormat(ByteSpan bytes);

// Writes the file in the quiz's format; the stored texts' fillers come from `random`. The caller
// keeps the quiz within what the format holds (the authoring tool checks it).
Bytes WriteQuizFile(const QuizFile& quiz, RandomGenerator& random);

}  // namespace ardevo
