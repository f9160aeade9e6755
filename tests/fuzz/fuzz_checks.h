#pragma once

// What every reader must keep to on any bytes, beyond not crashing: its results stay within
// the format's limits, and what it accepts, its writer writes back to the same values. The
// libFuzzer targets run these on generated inputs; the test suite replays the seed corpus
// through them, so a normal test run exercises them too.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "files/byte_coding.h"
#include "files/configuration_block.h"
#include "files/index_file.h"
#include "files/item_record.h"
#include "files/learner_settings_file.h"
#include "files/quiz_file.h"
#include "files/ranking_file.h"
#include "files/scrambling.h"
#include "files/write_guard.h"

namespace ardevo::fuzz {

// Each check returns what went wrong, or an empty text.

// For the fuzz targets: a problem is a finding, reported like a crash.
inline int Require(const std::string& problem) {
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}

inline Bytes Prefixed(std::initializer_list<std::uint8_t> head, const Bytes& rest) {
    Bytes out(head);
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

inline bool HoldsZero(const std::string& text) {
    return text.find('\0') != std::string::npos;
}

inline std::string CheckQuizFile(ByteSpan data) {
    const QuizFileRead read = ReadQuizFile(data);
    if (read.configurationOffset > data.size())
        return "configuration offset past the end";
    if (!read.ok())
        return {};
    const QuizFile& quiz = read.quiz;
    if (quiz.columns.size() < 2)
        return "accepted fewer than two columns";
    if (std::any_of(quiz.columns.begin(), quiz.columns.end(), [](auto c) { return c < 1; })) {
        return "accepted a column below 1";
    }
    if (quiz.prompt && quiz.prompt->prefix1.empty())
        return "prompt with an empty prefix 1";
    if (HoldsZero(quiz.dataName))
        return "data name holds a zero byte";
    RandomGenerator random(1);
    const QuizFileRead again = ReadQuizFile(WriteQuizFile(quiz, random));
    if (!again.ok())
        return "an accepted quiz file fails once written again";
    if (!(again.quiz == quiz))
        return "an accepted quiz file reads differently once written again";
    return {};
}

// The first byte chooses what the quiz file gave, as the session would pass it.
inline IndexReadOptions IndexOptionsFromByte(std::uint8_t how) {
    IndexReadOptions options;
    options.quizVersion = static_cast<QuizVersion>((how & 3) % 3);
    options.hasInfoBlock = (how >> 2) & 1;
    options.readPrompt = (how >> 3) & 1;
    options.labelCount = (how >> 4) & 3;
    return options;
}
inline std::uint8_t IndexOptionsByte(const IndexReadOptions& options) {
    return static_cast<std::uint8_t>(static_cast<int>(options.quizVersion) |
                                     (options.hasInfoBlock << 2) | (options.readPrompt << 3) |
                                     (options.labelCount << 4));
}

inline std::string CheckIndexFile(ByteSpan data) {
    if (data.empty())
        return {};
    const IndexReadOptions options = IndexOptionsFromByte(data[0]);
    const ByteSpan bytes = data.subspan(1);
    const IndexFileRead read = ReadIndexFile(bytes, options);
    if (!read.ok())
        return {};
    const IndexFile& x = read.index;
    if (x.maxLevel < 1 || static_cast<std::size_t>(x.maxLevel) != x.levelTable.size()) {
        return "level table does not match the level count";
    }
    if (x.initialLevel < 1 || x.initialLevel > x.maxLevel)
        return "initial level outside";
    if (x.levelTable.front() < 1)
        return "level 1 without items";
    if (!std::is_sorted(x.levelTable.begin(), x.levelTable.end()))
        return "levels decrease";
    if (x.itemPositions.size() != static_cast<std::size_t>(x.levelTable.back())) {
        return "item table does not match the level table";
    }
    if (static_cast<std::size_t>(x.ItemTablePos()) + 4 * x.itemPositions.size() > PositionLimit) {
        return "item table reaches past position 32768";
    }
    if (x.ranking.Length() > RankingLengthMax ||
        x.ranking.names.size() != x.ranking.scores.size()) {
        return "ranking list out of its limits";
    }
    if (x.title.size() > IndexTitleMax)
        return "title over 40 characters";
    for (const auto& t : x.info) {
        if (HoldsZero(t))
            return "info text holds a zero byte";
    }
    if (static_cast<int>(x.labels.size()) != options.labelCount)
        return "wrong label count";
    ItemPositionsFit(x, bytes.size());

    // The writer lays the file out afresh; a layout that shared bytes between records may
    // need more room than 16-bit positions give, and such a file is not written.
    const Bytes written = WriteIndexFile(x);
    if (written.size() > PositionLimit)
        return {};
    const IndexFileRead again = ReadIndexFile(written, options);
    if (!again.ok())
        return "an accepted index file fails once written again";
    IndexFile expected = x;
    expected.levelTablePos = again.index.levelTablePos;
    if (!(again.index == expected))
        return "an accepted index file reads differently once written";
    return {};
}

// Bytes 0 and 1: the field count (signed) and the low byte of the position; byte 2 its high
// byte; the rest is the dictionary.
inline std::string CheckItemRecord(ByteSpan data) {
    if (data.size() < 3)
        return {};
    const int fieldCount = static_cast<std::int8_t>(data[0]);
    const std::uint64_t pos = data[1] | (data[2] << 8);
    const ByteSpan dictionary = data.subspan(3);
    const auto fields = ReadItemRecord(dictionary, pos, fieldCount);
    if (fields.size() != static_cast<std::size_t>(std::max(fieldCount, 0))) {
        return "wrong number of fields";
    }
    std::size_t total = 0;
    for (const auto& f : fields) {
        if (f.find(FieldSeparatorChar) != std::string::npos)
            return "field holds a backslash";
        total += f.size();
    }
    const std::size_t start = std::min<std::uint64_t>(pos, dictionary.size());
    if (total > dictionary.size() - start)
        return "fields longer than the record's bytes";
    if (!fields.empty()) {
        const auto begin = dictionary.begin() + static_cast<std::ptrdiff_t>(start);
        const auto end = std::find(begin, dictionary.end(), FieldSeparatorChar);
        if (fields[0] != std::string(begin, end))
            return "first field is not the bytes at pos";
    }
    return {};
}

// Byte 0: the level, byte 1: the right answers of a result to place; bytes 2 and 3: a stored
// length to try; the rest is the ranking file, also read with the length its size gives.
inline std::string CheckRankingFile(ByteSpan data) {
    if (data.size() < 4)
        return {};
    const auto level = static_cast<std::int16_t>(static_cast<std::int8_t>(data[0]));
    const auto right = static_cast<std::int16_t>(static_cast<std::int8_t>(data[1]));
    const auto stored = static_cast<std::int16_t>(data[2] | (data[3] << 8));
    const ByteSpan bytes = data.subspan(4);
    const auto bySize = static_cast<std::int16_t>(std::min<std::size_t>(bytes.size() / 47, 32767));
    for (const std::int16_t length : {stored, bySize}) {
        const auto entries = ReadRankingFile(bytes, length);
        if (!entries)
            continue;
        if (entries->size() != static_cast<std::size_t>(length))
            return "wrong entry count";
        if (WriteRankingFile(*entries) != Bytes(bytes.begin(), bytes.end())) {
            return "ranking file not written back byte for byte";
        }
        const int n = static_cast<int>(entries->size());
        const int p = FindRankingPosition(*entries, level, right);
        if (p < 1 || p > n + 1)
            return "ranking position outside 1 to N + 1";
        if (p <= n && !BeatsRankingEntry(*entries, p, level, right)) {
            return "position taken without beating its entry";
        }
        if (BeatsRankingEntry(*entries, 0, level, right) ||
            BeatsRankingEntry(*entries, n + 1, level, right)) {
            return "beats an entry outside the list";
        }
        auto shifted = *entries;
        if (MakeRoomInRanking(shifted, level, right) != p)
            return "room made at another position than the one found";
        if (shifted.size() != entries->size())
            return "shifting changed the entry count";
        for (int q = 1; q <= n; ++q) {
            const int from = q <= p ? q : q - 1;
            if (shifted[static_cast<std::size_t>(q - 1)] !=
                (*entries)[static_cast<std::size_t>(from - 1)]) {
                return "shifting did not move the weaker entries down one place";
            }
        }
    }
    return {};
}

// The whole input is a guard file, as a start finds it in the learner's data folder.
inline std::string CheckWriteGuard(ByteSpan data) {
    const auto guard = ReadWriteGuard(data);
    if (!guard)
        return {};
    if (WriteWriteGuard(*guard) != Bytes(data.begin(), data.end()))
        return "write guard not written back byte for byte";
    if (!IsMixOf(guard->old, guard->old, guard->now) ||
        !IsMixOf(guard->now, guard->old, guard->now))
        return "the old or the new content taken for no mix of the two";
    return {};
}

// The learner's settings: any bytes give settings that are written and read back the same.
inline std::string CheckLearnerSettings(ByteSpan data) {
    const LearnerSettings read = ParseLearnerSettings(
        std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    if (read.lastName.size() > kLearnerNameMaxBytes)
        return "learner name over its limit";
    if (read.lastName.find_first_of("\r\n") != std::string::npos)
        return "learner name holds a line break";
    if (ParseLearnerSettings(FormatLearnerSettings(read)) != read)
        return "learner settings read differently once written";
    return {};
}

inline std::string CheckConfigurationBlock(ByteSpan data) {
    ByteReader in(data);
    const auto block = ReadConfigurationBlock(in);
    if (!block)
        return {};
    if (block->font.lfFaceName.size() > LogFontFaceMax)
        return "face name over 31 characters";
    ByteWriter out;
    WriteConfigurationBlock(out, *block);
    const std::size_t consumed = in.pos();
    if (consumed - ConfigurationBlockMinSize <= LogFontFaceMax) {
        if (!std::equal(out.bytes().begin(), out.bytes().end(), data.begin(),
                        data.begin() + static_cast<std::ptrdiff_t>(consumed)) ||
            out.size() != consumed) {
            return "configuration block not written back byte for byte";
        }
    }
    ByteReader again(out.bytes());
    if (ReadConfigurationBlock(again) != block)
        return "configuration block reads differently";
    return {};
}

// The bytes as a stored text, and split in two as a scrambled text and its check copy.
inline std::string CheckStoredText(ByteSpan data) {
    const bool damaged = StoredTextDamaged(data) != 0;
    const std::string text = DecodeStoredText(data);
    if (HoldsZero(text))
        return "decoded text holds a zero byte";
    if (3 * text.size() > data.size() + 2)
        return "decoded text longer than its groups";
    if (!damaged) {
        RandomGenerator random(1);
        Bytes encoded;
        EncodeStoredText(text, encoded, random);
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (encoded[3 * i] != data[3 * i] || encoded[3 * i + 1] != data[3 * i + 1]) {
                return "undamaged text encodes to other forms";
            }
        }
        if (StoredTextDamaged(ByteSpan(encoded).first(encoded.size() - 1))) {
            return "encoded text is damaged";
        }
    }

    const std::size_t half = data.size() / 2;
    const std::string first(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(half));
    const std::string second(data.begin() + static_cast<std::ptrdiff_t>(half), data.end());
    std::string a = first, b = second;
    TextPairDiffers(a, b);
    if (a != first || b != second)
        return "TextPairDiffers changed its arguments";

    // A clear text as the files may hold it: no zero byte and no DEL.
    std::string clear;
    for (const char c : first) {
        if (c != '\0' && c != '\x7F')
            clear.push_back(c);
    }
    std::string scrambled = clear;
    ScrambleText(scrambled);
    std::string check = MakeCheckText(clear);
    if (TextPairDiffers(scrambled, check))
        return "a text differs from its own check copy";
    ScrambleText(scrambled);
    if (scrambled != clear)
        return "scrambling twice does not give the text back";
    UnscrambleCheckText(check);
    if (check != clear)
        return "check copy does not give the text back";
    return {};
}

}  // namespace ardevo::fuzz
