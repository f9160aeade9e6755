// Loading the header and index of the largest quiz the format allows, and reading one item
// with its prompt, as the program does at every question. The quiz is built in memory with
// the library's writers; the files are read from memory, so disk and stream costs are not in
// these figures.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "files/code_page.h"
#include "files/index_file.h"
#include "files/item_record.h"
#include "files/quiz_file.h"

namespace ardevo {
namespace {

constexpr std::int16_t kLevels = 10;

struct LargestQuiz {
    Bytes quizFile;
    Bytes indexFile;
    Bytes dictionary;
    std::size_t items = 0;
};

// A version 1.02 quiz in display mode 2 with three answer columns, its info block and labels
// in the quiz file and its prompt texts in the index file, with as many items as keep every
// index position below 32768.
IndexFile MakeIndex(std::size_t items, Bytes& dictionary) {
    IndexFile x;
    x.maxLevel = kLevels;
    x.initialLevel = 1;
    x.versionCode = std::string(VersionCode(QuizVersion::V102));
    x.ranking.date = {21, 12, 46};
    x.ranking.scores.assign(10, {});
    x.ranking.names.assign(10, RankingName{});
    x.prefix1 = "Quelle est la capitale|de ";
    x.prefix2 = "";
    x.suffix = " ?";
    ByteWriter dic;
    for (std::size_t i = 0; i < items; ++i) {
        x.itemPositions.push_back(static_cast<std::uint32_t>(dic.size()));
        const std::string n = std::to_string(i);
        // Code page 850 texts: \x82 and, where a hex digit follows, \202 are é.
        for (const std::string& field :
             {"Pays num\x82ro " + n, "Capitale " + n, "Langue parl\202e " + n, "Monnaie " + n}) {
            dic.PutBytes(AsBytes(field));
            dic.PutU8(FieldSeparatorChar);
        }
    }
    for (std::int16_t level = 1; level <= kLevels; ++level) {
        x.levelTable.push_back(static_cast<std::int16_t>(items * level / kLevels));
    }
    x.maxQuestionLenByte = 20;
    x.maxAnswerLenByte = 20;
    dictionary = dic.Take();
    return x;
}

LargestQuiz MakeLargestQuiz() {
    LargestQuiz q;
    Bytes dictionary;
    const std::size_t header = WriteIndexFile(MakeIndex(0, dictionary)).size();
    q.items = (PositionLimit - header) / 4;
    q.indexFile = WriteIndexFile(MakeIndex(q.items, q.dictionary));

    QuizFile quiz;
    quiz.version = QuizVersion::V102;
    quiz.dataName = "pays";
    quiz.displayMode = 2;
    quiz.columns = {1, 2, 3, 4};
    QuizInfoBlock info;
    info.questionsPerCycle = 10;
    info.minRightAnswers = 8;
    info.title = "Pays d'Europe";
    info.info = {"Ardevo", "\xC9t\xE9 2026", "G\xE9ographie", "Libre"};
    info.defaultRankingDate = {21, 12, 46, 0};
    quiz.info = info;
    quiz.promptLines = 2;
    quiz.lineBreakChar = '|';
    quiz.labels = {"Capitale :", "Langue :", "Monnaie :"};
    quiz.configuration = ConfigurationBlock{};
    quiz.configuration->font.lfFaceName = "DejaVu Sans";
    RandomGenerator random(1);
    q.quizFile = WriteQuizFile(quiz, random);
    return q;
}

const LargestQuiz& Quiz() {
    static const LargestQuiz quiz = [] {
        LargestQuiz q = MakeLargestQuiz();
        if (q.indexFile.size() > PositionLimit) {
            std::fprintf(stderr, "the index file does not fit 16-bit positions\n");
            std::abort();
        }
        return q;
    }();
    return quiz;
}

IndexReadOptions OptionsFor(const QuizFile& quiz) {
    return {quiz.version, quiz.info.has_value(), !quiz.prompt.has_value(), 0};
}

void BM_LoadQuizHeaderAndIndex(benchmark::State& state) {
    const LargestQuiz& q = Quiz();
    for (auto _ : state) {
        const QuizFileRead quiz = ReadQuizFile(q.quizFile);
        const IndexFileRead index = ReadIndexFile(q.indexFile, OptionsFor(quiz.quiz));
        const bool fits = ItemPositionsFit(index.index, q.dictionary.size());
        if (!quiz.ok() || !index.ok() || !fits)
            state.SkipWithError("the quiz does not load");
        benchmark::DoNotOptimize(index.index.itemPositions.data());
    }
    state.counters["items"] = static_cast<double>(q.items);
    state.counters["index_bytes"] = static_cast<double>(q.indexFile.size());
}
BENCHMARK(BM_LoadQuizHeaderAndIndex);

// One question: draw an item of the top level as the program does, read its record, and
// build the prompt and the expected answer of its first answer column.
void BM_ReadOneItem(benchmark::State& state) {
    const LargestQuiz& q = Quiz();
    const QuizFile quiz = ReadQuizFile(q.quizFile).quiz;
    const IndexFile index = ReadIndexFile(q.indexFile, OptionsFor(quiz)).index;
    const int fieldCount = quiz.FieldCount();
    const auto itemsUpToLevel = static_cast<std::int32_t>(index.levelTable.back());
    const std::size_t maxQuestionLen = static_cast<std::size_t>(
        std::max(index.MaxAnswerLen(), static_cast<std::int16_t>(index.maxQuestionLenByte)));
    RandomGenerator random(1);
    for (auto _ : state) {
        const std::int32_t item = itemsUpToLevel * random.Next() / 32768;
        const auto fields = ReadItemRecord(
            q.dictionary, index.itemPositions[static_cast<std::size_t>(item)], fieldCount);
        std::string question = fields[static_cast<std::size_t>(quiz.columns[0] - 1)];
        if (question.size() > maxQuestionLen)
            question.resize(maxQuestionLen);
        std::string prompt = index.prefix1 + index.prefix2 + question + index.suffix;
        if (quiz.promptLines > 1) {
            std::replace(prompt.begin(), prompt.end(), static_cast<char>(quiz.lineBreakChar), '\n');
        }
        prompt = OemToAnsi(prompt);
        const std::string expected =
            OemToAnsi(fields[static_cast<std::size_t>(quiz.columns[1] - 1)]);
        benchmark::DoNotOptimize(prompt.data());
        benchmark::DoNotOptimize(expected.data());
    }
    state.counters["items"] = static_cast<double>(itemsUpToLevel);
}
BENCHMARK(BM_ReadOneItem);

}  // namespace
}  // namespace ardevo
