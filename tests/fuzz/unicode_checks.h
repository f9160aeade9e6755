/*
 * Each check feeds raw bytes to one reader in its Unicode form and returns an empty string when
 * the input was refused or kept the rules, else a short text naming the rule it broke. Accepted
 * quiz, index and ranking files are held to their character limits, then written again and
 * compared with what came in. Item records have no writer here, so they are compared with the
 * default format's reading instead. UnicodeSeeds makes starting inputs with the same writers and
 * puts in front of them the bytes that the matching check takes off.
 */
#pragma once

// What the second (Unicode) format's readers must keep to on any bytes: every text they accept
// is UTF-8 within its limit in characters, and what they accept their writers write back to
// the same values. Beside the first format's checks in fuzz_checks.h, with seeds of their own.

#include <array>
#include <string>
#include <vector>

#include "files/index_file.h"
#include "files/item_record.h"
#include "files/quiz_file.h"
#include "files/unicode_ranking_file.h"
#include "files/unicode_text.h"
#include "tests/fuzz/fuzz_checks.h"

namespace ardevo::fuzz {

inline std::string CheckUnicodeQuizFile(ByteSpan data) {
    const QuizFileRead read = ReadQuizFile(data, QuizFormat::Unicode);
    // Tested before ok(), so the offset has to stay inside the data even for a refused file. An
    // offset equal to the size passes.
    if (read.configurationOffset > data.size())
        return "configuration offset past the end";
    if (!read.ok())
        return {};
    const QuizFile& quiz = read.quiz;
    if (quiz.format != QuizFormat::Unicode || quiz.version != QuizVersion::V102)
        return "a Unicode quiz file read as another format or version";
    // These point into read.quiz, which outlives the loop below. The prompt and the info block add
    // their texts only when the file has them.
    std::vector<const std::string*> texts = {&quiz.dataName};
    if (quiz.prompt)
        texts.insert(texts.end(),
                     {&quiz.prompt->prefix1, &quiz.prompt->prefix2, &quiz.prompt->suffix});
    if (quiz.info) {
        texts.push_back(&quiz.info->title);
        for (const auto& t : quiz.info->info)
            texts.push_back(&t);
    }
    for (const auto& l : quiz.labels)
        texts.push_back(&l);
    for (const auto* t : texts) {
        if (!IsUtf8Within(*t, StoredTextMaxChars))
            return "accepted a text that is not UTF-8 within 200 characters";
    }
    if (quiz.lineBreakChar >= 0x80)
        return "accepted a line break outside ASCII";
    if (quiz.configuration && !IsUtf8Within(quiz.configuration->font.lfFaceName, LogFontFaceMax))
        return "accepted a face name that is not UTF-8 within 31 characters";
    // The fixed seed gives the writer the same random numbers on every run, so a failing input
    // fails again. The comparison is between parsed values, not bytes.
    RandomGenerator random(1);
    const QuizFileRead again = ReadQuizFile(WriteQuizFile(quiz, random), QuizFormat::Unicode);
    if (!again.ok())
        return "an accepted Unicode quiz file fails once written again";
    if (!(again.quiz == quiz))
        return "an accepted Unicode quiz file reads differently once written again";
    return {};
}

inline std::string CheckUnicodeIndexFile(ByteSpan data) {
    if (data.empty())
        return {};
    // Byte 0 varies the options, but version and format are then overwritten: whatever the byte
    // holds, the file is read as V102 Unicode.
    IndexReadOptions options = IndexOptionsFromByte(data[0]);
    options.quizVersion = QuizVersion::V102;
    options.format = QuizFormat::Unicode;
    const IndexFileRead read = ReadIndexFile(data.subspan(1), options);
    if (!read.ok())
        return {};
    const IndexFile& x = read.index;
    // Names must arrive in unicodeNames alone, one for each score; anything in names means the
    // other format's path was taken.
    if (!x.ranking.names.empty() || x.ranking.unicodeNames.size() != x.ranking.scores.size())
        return "ranking names do not match the scores";
    for (const auto& n : x.ranking.unicodeNames) {
        if (!IsUtf8Within(RankingFieldText(n), RankingNameMaxChars))
            return "accepted a ranking name that is not UTF-8 within 20 characters";
    }
    if (!IsUtf8Within(x.title, IndexTitleMax))
        return "accepted a title that is not UTF-8 within 40 characters";
    for (const auto* t :
         {&x.prefix1, &x.prefix2, &x.suffix, &x.info[0], &x.info[1], &x.info[2], &x.info[3]}) {
        if (!IsUtf8Within(*t, StoredTextMaxChars))
            return "accepted a text that is not UTF-8 within 200 characters";
    }
    const Bytes written = WriteIndexFile(x);
    // A rewritten index longer than PositionLimit counts as passed without being read back; one of
    // exactly that size still makes the round trip.
    if (written.size() > PositionLimit)
        return {};
    const IndexFileRead again = ReadIndexFile(written, options);
    if (!again.ok())
        return "an accepted Unicode index file fails once written again";
    // The position of the level table may move when the file is written again, so it is taken from
    // the second reading. Everything else the comparison covers must match the first.
    IndexFile expected = x;
    expected.levelTablePos = again.index.levelTablePos;
    if (!(again.index == expected))
        return "an accepted Unicode index file reads differently once written";
    return {};
}

// The input as CheckItemRecord takes it.
inline std::string CheckUnicodeItemRecord(ByteSpan data) {
    if (data.size() < 3)
        return {};
    // Read as signed, so 0xFF asks for -1 fields and the reader has to cope with negative counts.
    const int fieldCount = static_cast<std::int8_t>(data[0]);
    // Low byte first: bytes 1 and 2 give 0x0201, or 513. The position is not limited to the
    // dictionary's size, so the reader also meets ones past its end.
    const std::uint64_t pos = data[1] | (data[2] << 8);
    const ByteSpan dictionary = data.subspan(3);
    const auto fields = ReadItemRecord(dictionary, pos, fieldCount, QuizFormat::Unicode);
    if (!fields)
        return {};
    for (const auto& f : *fields) {
        if (!Utf8Characters(f))
            return "accepted a field that is not UTF-8";
    }
    // A refusal by the default format counts as a difference too, since a value never equals an
    // empty result.
    if (*fields != ReadItemRecord(dictionary, pos, fieldCount))
        return "fields differ from the first format's reading of the same bytes";
    return {};
}

// Bytes 0 and 1: a stored length to try; the rest is the ranking file, also read with the
// length its size gives.
inline std::string CheckUnicodeRankingFile(ByteSpan data) {
    if (data.size() < 2)
        return {};
    // Low byte first and signed: 3, 0 gives 3, while 0xFF, 0xFF gives -1.
    const auto stored = static_cast<std::int16_t>(data[0] | (data[1] << 8));
    const ByteSpan bytes = data.subspan(2);
    // The number of whole entries that fit, capped at 32767 because a larger count would not
    // survive the cast to 16 bits.
    const auto bySize = static_cast<std::int16_t>(
        std::min<std::size_t>(bytes.size() / UnicodeRankingEntrySize, 32767));
    for (const std::int16_t length : {stored, bySize}) {
        const auto read = ReadUnicodeRankingFile(bytes, length);
        if (!read.ok()) {
            // A refused reading must not leave the entries it got through before failing. The loop
            // then goes on to the other length.
            if (!read.entries.empty())
                return "entries kept from a refused ranking file";
            continue;
        }
        // An accepted negative length fails here as well: cast to std::size_t it becomes a huge
        // number that no entry count can equal.
        if (read.entries.size() != static_cast<std::size_t>(length))
            return "wrong entry count";
        for (const auto& e : read.entries) {
            if (!IsUtf8Within(RankingFieldText(e.name), RankingNameMaxChars) ||
                !IsUtf8Within(RankingFieldText(e.comment), RankingCommentMaxChars)) {
                return "accepted a name or comment that is not UTF-8 within its limit";
            }
        }
        // Stricter than the quiz and index checks: the bytes themselves must match, so a reader
        // that ignored trailing bytes or stray padding would be caught.
        if (WriteUnicodeRankingFile(read.entries) != Bytes(bytes.begin(), bytes.end()))
            return "Unicode ranking file not written back byte for byte";
    }
    return {};
}

// The seeds of the Unicode targets: a quiz in several scripts, with its info block in the quiz
// file and in the index file.
struct UnicodeSeed {
    // The name alone is not unique: "info-in-quiz" is used for the quiz, index and ranking
    // targets, so a seed is told apart by target and name together.
    const char* target;
    std::string name;
    Bytes bytes;
};

// Each pass of the loop adds a quiz file, an index file and a ranking file; with the two item
// records at the end that makes eight seeds.
inline std::vector<UnicodeSeed> UnicodeSeeds() {
    std::vector<UnicodeSeed> seeds;
    const std::array<std::string, 4> info = {"Cœur et sœur", "l’eau", "Ελληνικά", "Русский"};
    for (const bool infoInQuiz : {true, false}) {
        const std::string name = infoInQuiz ? "info-in-quiz" : "info-in-index";
        QuizFile q;
        q.format = QuizFormat::Unicode;
        q.dataName = "monde/мир";
        q.prompt = QuizPrompt{"Traduisez « ", "", " »"};
        q.displayMode = 2;
        q.columns = {1, 2, 3};
        if (infoInQuiz) {
            QuizInfoBlock block;
            block.questionsPerCycle = 10;
            block.minRightAnswers = 8;
            block.title = "Le monde en mots — 世界";
            block.info = info;
            block.defaultRankingDate = {1, 9, 46, 0};
            q.info = block;
            q.labels = {"Слово :", "言語 :"};
        }
        q.promptLines = 2;
        q.lineBreakChar = '|';
        ConfigurationBlock display;
        display.font.lfFaceName = "Noto Sans CJK JP";
        display.font.lfHeight = -16;
        q.configuration = display;
        RandomGenerator random(1);
        seeds.push_back({"unicode_quiz_file", name, WriteQuizFile(q, random)});

        IndexFile x;
        x.format = QuizFormat::Unicode;
        x.versionCode = std::string(UnicodeVersionCode);
        x.maxLevel = 2;
        x.initialLevel = 1;
        x.ranking.date = {21, 12, 46};
        x.ranking.scores = {{2, 5}, {1, 3}, {0, 0}};
        // Three names for the three scores, as CheckUnicodeIndexFile demands; the empty one goes
        // with the score {0, 0}.
        x.ranking.unicodeNames = {
            MakeUnicodeRankingField<UnicodeRankingNameSize>("Борис Пастернак"),
            MakeUnicodeRankingField<UnicodeRankingNameSize>("Łucja"), UnicodeRankingName{}};
        x.maxAnswerLenByte = 7;
        x.maxQuestionLenByte = 6;
        // These have to agree with where the info block went. The last value is 2 when the two
        // labels are stored in the index, and 0 when the quiz file holds them.
        IndexReadOptions options{QuizVersion::V102, infoInQuiz, false, infoInQuiz ? 0 : 2};
        if (!infoInQuiz) {
            x.title = "Le monde en mots — 世界";
            x.info = info;
            x.questionsPerCycle = 10;
            x.minRightAnswers = 8;
            x.labels = {"Слово :", "言語 :"};
        }
        x.levelTable = {2, 3};
        x.itemPositions = {0, 13, 30};
        seeds.push_back(
            {"unicode_index_file", name, Prefixed({IndexOptionsByte(options)}, WriteIndexFile(x))});

        // Built from the ranking of the index above, which has three scores; the prefix {3, 0}
        // makes the check try length 3.
        auto entries = InitialUnicodeRankingEntries(x.ranking, x.ranking.date);
        entries[0].comment = MakeUnicodeRankingField<UnicodeRankingCommentSize>("Очень хорошо!");
        seeds.push_back(
            {"unicode_ranking_file", name, Prefixed({3, 0}, WriteUnicodeRankingFile(entries))});
    }
    // Positions count UTF-8 bytes, not characters. With their backslashes the first three fields
    // take 6, 9 and 4 bytes, so the second seed's position 19 falls exactly on the first "сердце".
    const std::string dictionary = "cœur\\le cœur\\心\\сердце\\сердце\\قلب\\";
    seeds.push_back({"unicode_item_record", "first",
                     Prefixed({3, 0, 0}, Bytes(dictionary.begin(), dictionary.end()))});
    seeds.push_back({"unicode_item_record", "second",
                     Prefixed({3, 19, 0}, Bytes(dictionary.begin(), dictionary.end()))});
    return seeds;
}

}  // namespace ardevo::fuzz
