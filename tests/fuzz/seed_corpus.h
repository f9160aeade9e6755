/*
 * Builds small quizzes in memory and turns them into named inputs for the fuzz targets.
 * MakeSampleQuiz fills a quiz, its index and its dictionary together, so that offsets, level
 * counts and text lengths agree; SampleQuizzes calls it for each combination of version and
 * placement. MakeSeedCorpus serializes the results, puts leading parameter bytes before some of
 * them, and adds hand-made edge cases. CheckEveryReader works from the other end: it gives one
 * input to the checks in turn, whichever target the input was made for.
 */
#pragma once

// The seed corpus of the fuzz targets: small quizzes shaped like the bundled samples, one of
// every version with its info block in the quiz file and in the index file, and the prompt
// texts in either, all made with the library's writers. make_seed_corpus writes them into
// a folder for libFuzzer; the test suite replays them through every reader.

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "files/byte_coding.h"
#include "files/configuration_block.h"
#include "files/index_file.h"
#include "files/quiz_file.h"
#include "files/ranking_file.h"
#include "files/scrambling.h"
#include "tests/fuzz/fuzz_checks.h"
#include "tests/fuzz/unicode_checks.h"

namespace ardevo::fuzz {

// One input of one target; `target` names its fuzzer and its folder in the corpus.
struct Seed {
    std::string target;
    // Becomes the file name inside the target's folder, so two seeds of one target need different
    // names to end up as two files.
    std::string name;
    Bytes bytes;
};

// The order matches the list of checks in CheckEveryReader, one for one. The session_load and
// spreadsheet targets are not part of it.
inline constexpr const char* kTargets[] = {
    "quiz_file",           "index_file",          "item_record",          "ranking_file",
    "configuration_block", "stored_text",         "write_guard",          "unicode_quiz_file",
    "unicode_index_file",  "unicode_item_record", "unicode_ranking_file", "learner_settings"};

// The number of fields depends on the version: three for V100, two for V101, four for V102.
struct SampleItem {
    std::int16_t level;
    std::vector<std::string> fields;  // OEM texts
};

// A quiz with its index and dictionary, and what the session would ask of the index.
struct SampleQuiz {
    std::string name;
    QuizFile quiz;
    IndexFile index;
    Bytes dictionary;
    // Has to agree with what was put into `index`, since it tells the index reader which optional
    // parts to expect.
    IndexReadOptions options;
};

// The rows must stay sorted by level, because MakeSampleQuiz opens a level when it meets the first
// item of it and adds later items to the level opened last.
inline std::vector<SampleItem> SampleItems(QuizVersion version) {
    // Country, capital, language, currency, in code page 850; octal escapes where a hex digit
    // follows: \207 is ç, \202 é, \212 è.
    const std::vector<std::pair<std::int16_t, std::vector<std::string>>> rows = {
        {1, {"France", "Paris", "fran\207ais", "euro"}},
        {1, {"Italie", "Rome", "italien", "euro"}},
        {1, {"Espagne", "Madrid", "espagnol", "euro"}},
        {2, {"Su\212de", "Stockholm", "su\202dois", "couronne"}},
        {2, {"Pologne", "Varsovie", "polonais", "zloty"}},
        {3, {"Hongrie", "Budapest", "hongrois", "forint"}},
        {3, {"Islande", "Reykjavik", "islandais", "couronne"}},
    };
    std::vector<SampleItem> items;
    int number = 0;
    for (const auto& [level, fields] : rows) {
        SampleItem item{level, {}};
        switch (version) {
            case QuizVersion::V100:  // a first field that is never shown, question, answer
                item.fields = {std::to_string(++number), fields[0], fields[1]};
                break;
            case QuizVersion::V101:
                item.fields = {fields[0], fields[1]};
                break;
            case QuizVersion::V102:
                item.fields = fields;
                break;
        }
        items.push_back(std::move(item));
    }
    return items;
}

// Sets the fields that matter for a plausible display and leaves the rest at their defaults. A
// negative lfHeight asks for a character height, as in the Windows LOGFONT structure.
inline ConfigurationBlock SampleDisplay() {
    ConfigurationBlock b;
    b.font.lfFaceName = "DejaVu Sans";
    b.font.lfHeight = -13;
    b.font.lfWeight = 400;
    b.horizontalDimension = 8;
    b.verticalDimension = 18;
    b.soundOn = 1;
    return b;
}

// Each flag sends one group of data either to the quiz file or to the index, so the info block and
// the prompt are each stored in one place. The labels of V102 go with the info block. The options
// filled in at the end repeat these choices for the index reader.
inline SampleQuiz MakeSampleQuiz(QuizVersion version, bool infoInQuiz, bool promptInQuiz) {
    SampleQuiz s;
    // The erase drops the second character of the version text, so a text such as 1.01 yields a
    // name starting with v101.
    s.name = std::string("v") + std::string(VersionText(version)).erase(1, 1) +
             (infoInQuiz ? "-info-in-quiz" : "-info-in-index") +
             (promptInQuiz ? "-prompt-in-quiz" : "-prompt-in-index");
    const std::string title = "Capitales d'Europe";
    // Here É and é are the single bytes 0xC9 and 0xE9, unlike the item fields, which are in code
    // page 850 and have é as 0x82.
    const std::array<std::string, 4> info = {"Ardevo", "\xC9t\xE9 2026", "G\xE9ographie", "Libre"};
    const RankingDate date = {21, 12, 46};
    const std::vector<std::string> labels = {"Capitale :", "Langue :", "Monnaie :"};

    QuizFile& q = s.quiz;
    q.version = version;
    q.dataName = "capitales";
    q.displayMode = version == QuizVersion::V102 ? 2 : 1;
    // Column numbers count from 1 and the first one listed is the question. V100 starts at 2
    // because its field 1 is the number that is not shown.
    switch (version) {
        case QuizVersion::V100:
            q.columns = {2, 3};
            break;
        case QuizVersion::V101:
            q.columns = {1, 2};
            break;
        case QuizVersion::V102:
            q.columns = {1, 2, 3, 4};
            break;
    }
    // The break character has to be the one used inside the V101 prompt below, where "Quelle est
    // la capitale|de " spreads over two lines.
    if (version == QuizVersion::V101) {
        q.promptLines = 2;
        q.lineBreakChar = '|';
    }
    const QuizPrompt prompt = version == QuizVersion::V101
                                  ? QuizPrompt{"Quelle est la capitale|de ", "l'", " ?"}
                                  : QuizPrompt{"Pays : ", "", ""};
    if (promptInQuiz)
        q.prompt = prompt;
    if (infoInQuiz) {
        QuizInfoBlock block;
        block.questionsPerCycle = 10;
        block.minRightAnswers = 8;
        block.title = title;
        block.info = info;
        block.defaultRankingDate = {1, 9, 46, 0};
        q.info = block;
        // Three labels serve the three columns that follow the question in V102; the other
        // versions have one answer column and no labels.
        if (version == QuizVersion::V102)
            q.labels = labels;
    }
    q.configuration = SampleDisplay();

    IndexFile& x = s.index;
    x.versionCode = std::string(VersionCode(version));
    x.initialLevel = 1;
    x.ranking.date = date;
    // Ten blank places are made first and the first is then filled, which gives a list with one
    // result and nine blank entries.
    x.ranking.scores.assign(10, {});
    x.ranking.names.assign(10, RankingName{});
    x.ranking.scores[0] = {2, 5};
    x.ranking.names[0] = MakeRankingField<RankingNameSize>("Ardevo");
    if (!infoInQuiz) {
        x.title = title;
        x.info = info;
        x.questionsPerCycle = 10;
        x.minRightAnswers = 8;
    }
    if (!promptInQuiz) {
        x.prefix1 = prompt.prefix1;
        x.prefix2 = prompt.prefix2;
        x.suffix = prompt.suffix;
    }
    const bool labelsInIndex = version == QuizVersion::V102 && !infoInQuiz;
    if (labelsInIndex)
        x.labels = labels;

    ByteWriter dictionary;
    std::size_t longestQuestion = 0, longestAnswer = 0;
    for (const auto& item : SampleItems(version)) {
        // A new level starts with the count of items before it, and each item then adds one to the
        // last entry, so an entry ends as the number of items up to and including its level. With
        // three, two and two items the table becomes 3, 5, 7. The first item must open a level, or
        // back() would be called on an empty table.
        while (x.maxLevel < item.level) {
            x.levelTable.push_back(static_cast<std::int16_t>(x.itemPositions.size()));
            ++x.maxLevel;
        }
        // The position is taken before the fields are written, so it is the offset of the item's
        // first byte. In V101, "France" and "Paris" with a separator after each take 13 bytes, so
        // the second item starts at 13.
        x.itemPositions.push_back(static_cast<std::uint32_t>(dictionary.size()));
        ++x.levelTable.back();
        for (std::size_t f = 0; f < item.fields.size(); ++f) {
            dictionary.PutBytes(AsBytes(item.fields[f]));
            dictionary.PutU8(FieldSeparatorChar);
            const auto column = static_cast<std::int8_t>(f + 1);
            // Any column other than the question is paired with the answer length, but the test
            // below lets in just the columns the quiz uses; the number field of V100 is thus left
            // out of both.
            auto& longest = column == q.columns[0] ? longestQuestion : longestAnswer;
            if (std::find(q.columns.begin(), q.columns.end(), column) != q.columns.end()) {
                longest = std::max(longest, item.fields[f].size());
            }
        }
    }
    // Each length is stored in one byte. The samples give 7 for the question ("Espagne") and 9 for
    // the answer ("Stockholm"), so nothing is cut off.
    x.maxQuestionLenByte = static_cast<std::uint8_t>(longestQuestion);
    x.maxAnswerLenByte = static_cast<std::uint8_t>(longestAnswer);
    s.dictionary = dictionary.Take();

    s.options.quizVersion = version;
    s.options.hasInfoBlock = infoInQuiz;
    s.options.readPrompt = !promptInQuiz;
    s.options.labelCount = labelsInIndex ? static_cast<int>(labels.size()) : 0;
    return s;
}

// Three versions, two places for the info block and two for the prompt make twelve quizzes, each
// with a name of its own.
inline std::vector<SampleQuiz> SampleQuizzes() {
    std::vector<SampleQuiz> quizzes;
    for (const auto v : {QuizVersion::V100, QuizVersion::V101, QuizVersion::V102}) {
        for (const bool infoInQuiz : {true, false}) {
            for (const bool promptInQuiz : {true, false}) {
                quizzes.push_back(MakeSampleQuiz(v, infoInQuiz, promptInQuiz));
            }
        }
    }
    return quizzes;
}

inline std::vector<Seed> MakeSeedCorpus() {
    std::vector<Seed> seeds;
    for (const auto& s : SampleQuizzes()) {
        // A fresh generator for each quiz keeps its encoded bytes independent of the quizzes
        // before it.
        RandomGenerator random(1);
        seeds.push_back({"quiz_file", s.name, WriteQuizFile(s.quiz, random)});
        seeds.push_back({"index_file", s.name,
                         Prefixed({IndexOptionsByte(s.options)}, WriteIndexFile(s.index))});
        const auto fieldCount = static_cast<std::uint8_t>(s.quiz.FieldCount());
        // Takes the first and the last item, numbers 0 and 6, so that both ends of the dictionary
        // are covered.
        for (const std::size_t item : {std::size_t{0}, s.index.itemPositions.size() - 1}) {
            const auto pos = s.index.itemPositions[item];
            // The item's offset is passed as two bytes, low byte first, so it has to stay below
            // 65536. For the last item of V101, at offset 90, they are 90 and 0.
            seeds.push_back({"item_record", s.name + "-item" + std::to_string(item),
                             Prefixed({fieldCount, static_cast<std::uint8_t>(pos & 0xFF),
                                       static_cast<std::uint8_t>(pos >> 8)},
                                      s.dictionary)});
        }
        // The info block's own date is used when the quiz has one, without its fourth number;
        // otherwise the date comes from the index's ranking.
        const RankingDate date = s.quiz.info ? RankingDate{s.quiz.info->defaultRankingDate[0],
                                                           s.quiz.info->defaultRankingDate[1],
                                                           s.quiz.info->defaultRankingDate[2]}
                                             : s.index.ranking.date;
        const auto length = static_cast<std::uint8_t>(s.index.ranking.Length());
        const auto initial = InitialRankingEntries(s.index.ranking, date);
        seeds.push_back(
            {"ranking_file", s.name, Prefixed({2, 6, length, 0}, WriteRankingFile(initial))});
        // The list's first entry taken by a new result, written in place.
        auto entered = initial;
        // With an empty list there is no entry to replace, and the guard then holds the same bytes
        // before and after.
        if (!entered.empty())
            entered[0].score = {9, 9};
        seeds.push_back({"write_guard", s.name,
                         WriteWriteGuard({2049, 131075, WriteRankingFile(initial),
                                          WriteRankingFile(entered)})});
    }
    seeds.push_back({"write_guard", "empty", WriteWriteGuard({})});

    // This one block is changed step by step, so each seed keeps the changes made for the one
    // before it.
    ConfigurationBlock display = SampleDisplay();
    const auto block = [](const ConfigurationBlock& b) {
        ByteWriter out;
        WriteConfigurationBlock(out, b);
        return out.Take();
    };
    seeds.push_back({"configuration_block", "sample", block(display)});
    // The longest face name the font record may hold.
    display.font.lfFaceName = std::string(LogFontFaceMax, 'F');
    display.soundOn = 0;
    seeds.push_back({"configuration_block", "face-of-31", block(display)});
    display.font.lfFaceName.clear();
    // Flag bytes that are neither 0 nor 1, to exercise readers that must cope with any nonzero
    // value. The sound stays off from the previous seed.
    display.font.lfItalic = 32;
    display.font.lfUnderline = 10;
    display.font.lfStrikeOut = 13;
    seeds.push_back({"configuration_block", "empty-face", block(display)});

    const auto stored = [](std::string_view text) {
        RandomGenerator random(1);
        Bytes out;
        EncodeStoredText(text, out, random);
        return out;
    };
    seeds.push_back({"stored_text", "empty", stored("")});
    seeds.push_back({"stored_text", "version", stored("1.02")});
    seeds.push_back({"stored_text", "title", stored("Capitales d'Europe")});
    // The ç is written in octal because the letter a after it is a hex digit and would be drawn
    // into a hex escape.
    seeds.push_back({"stored_text", "accents", stored("\xC9t\xE9 \xE0 la fran\347aise")});
    Bytes damaged = stored("Libre");
    // Flips the lowest bit of the fifth byte, which relies on the encoded text being at least five
    // bytes long.
    damaged[4] ^= 0x01;
    seeds.push_back({"stored_text", "damaged", damaged});
    for (auto& u : UnicodeSeeds())
        seeds.push_back({u.target, u.name, std::move(u.bytes)});
    const auto text = [](std::string_view t) { return Bytes(t.begin(), t.end()); };
    seeds.push_back({"learner_settings", "defaults", text(FormatLearnerSettings({}))});
    // The literal is split after the é for the same reason: the final a of "Léa" would otherwise
    // join the hex escape. The name is in UTF-8.
    seeds.push_back({"learner_settings", "all-set",
                     text("tolerate-capitals-accents=1\r\ntolerate-one-slip=1\r\n"
                          "last-name=L\xC3\xA9"
                          "a\r\nrecord-history=0\r\n")});
    return seeds;
}

// Runs one input through the check of every reader; what went wrong, or an empty text.
inline std::string CheckEveryReader(ByteSpan data) {
    // The checks share one signature, which the braced list needs to deduce its type. The first
    // problem ends the loop, so the later checks do not run on that input.
    for (auto* check :
         {CheckQuizFile, CheckIndexFile, CheckItemRecord, CheckRankingFile, CheckConfigurationBlock,
          CheckStoredText, CheckWriteGuard, CheckUnicodeQuizFile, CheckUnicodeIndexFile,
          CheckUnicodeItemRecord, CheckUnicodeRankingFile, CheckLearnerSettings}) {
        if (auto problem = check(data); !problem.empty())
            return problem;
    }
    return {};
}

}  // namespace ardevo::fuzz
