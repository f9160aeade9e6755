#include "authoring/source_from_quiz.h"

#include <algorithm>
#include <functional>

#include "authoring/format_choice.h"
#include "authoring/quiz_builder.h"
#include "authoring/quiz_texts.h"
#include "authoring/source_reader.h"
#include "authoring/source_writer.h"
#include "files/code_page.h"
#include "files/file_access.h"
#include "files/item_record.h"
#include "files/random_generator.h"

namespace ardevo {

namespace {

// The fields of the record at `pos`: none past `end`, where the next record starts, at least as
// many as the column table needs, and each the program reads cut at the longest field a quiz
// holds, so that a dictionary that lost its separators gives records no longer than its own.
std::vector<std::string> RecordFields(ByteSpan dictionary, std::uint32_t pos, std::uint64_t end,
                                      int fieldCount) {
    const auto record =
        dictionary.first(static_cast<std::size_t>(std::min<std::uint64_t>(end, dictionary.size())));
    const auto separators = std::count(record.begin() + std::min<std::size_t>(pos, record.size()),
                                       record.end(), static_cast<std::uint8_t>(FieldSeparatorChar));
    auto fields =
        ReadItemRecord(record, pos, std::max<int>(fieldCount, static_cast<int>(separators)));
    for (std::size_t i = 0; i < fields.size() && i < static_cast<std::size_t>(fieldCount); ++i) {
        if (fields[i].size() > QuestionMaxChars)
            fields[i].resize(QuestionMaxChars);
    }
    return fields;
}

// The builder lays the records out one after the other in item order from the file's start;
// positions in any other order cannot come from a source, and records that share or skip
// bytes would make a dump many times the dictionary's size.
bool RecordsInBuildOrder(const std::vector<std::uint32_t>& positions) {
    if (!positions.empty() && positions.front() != 0)
        return false;
    return std::adjacent_find(positions.begin(), positions.end(), std::greater_equal<>()) ==
           positions.end();
}

bool HoldsLineControl(std::string_view text) {
    return text.find_first_of("\t\r\n") != std::string_view::npos;
}

// Why the source would not build this very quiz, if it would not: the source is written,
// read and built as ardevo-make would, and the files it makes are compared with the quiz's.
// The quiz file's stored texts carry random fillers, so it is compared as written again with
// the same fillers, and by its length.
std::optional<std::string> RebuildProblem(const LoadedQuiz& loaded, const QuizSource& source,
                                          const std::string& baseName) {
    const auto read = ReadQuizSourceText(baseName + ".toml", WriteSourceToml(source),
                                         WriteSourceItems(source), source.rankingDate);
    const auto refused = [](const Diagnostics& diagnostics) {
        return "ardevo-make would refuse its source: " + FormatDiagnostic(diagnostics.front());
    };
    if (!read.ok())
        return refused(read.diagnostics);
    constexpr std::uint32_t Seed = 1;
    RandomGenerator random(Seed);
    const auto built =
        BuildQuiz(read.source, random, ChooseFormat(read.source, std::nullopt).format);
    if (!built.quiz)
        return refused(built.diagnostics);
    const auto indexBytes = ReadWholeFile(loaded.indexPath);
    const auto quizBytes = ReadWholeFile(loaded.quizPath);
    RandomGenerator sameFillers(Seed);
    const std::pair<const char*, bool> differences[] = {
        {"quiz file", !quizBytes || quizBytes->size() != built.quiz->quizFile.size() ||
                          WriteQuizFile(loaded.quiz, sameFillers) != built.quiz->quizFile},
        {"index file", indexBytes != built.quiz->indexFile},
        {"dictionary file", loaded.dictionary != built.quiz->dictionaryFile},
    };
    for (const auto& [file, differs] : differences) {
        if (differs)
            return std::string("its source would build a different ") + file;
    }
    return std::nullopt;
}

}  // namespace

SourceFromQuizResult SourceFromQuiz(const LoadedQuiz& loaded, const std::string& baseName) {
    SourceFromQuizResult result;
    const QuizFile& quiz = loaded.quiz;
    const IndexFile& index = loaded.index;
    const QuizTexts texts(quiz.format);
    QuizSource s;
    s.version = quiz.version;
    s.format = quiz.format;
    s.dataName = texts.Ansi(quiz.dataName);
    s.itemsFile = baseName + ".tsv";
    s.displayMode = quiz.displayMode;
    s.columns = quiz.columns;
    s.initialLevel = index.initialLevel;
    s.promptLines = quiz.promptLines;
    if (quiz.version != QuizVersion::V100 && quiz.promptLines > 1) {
        s.lineBreak = static_cast<char>(quiz.lineBreakChar);
    }
    s.infoInQuiz = quiz.info.has_value();
    RankingDate date = index.ranking.date;
    if (quiz.info) {
        s.title = texts.Ansi(quiz.info->title);
        for (std::size_t i = 0; i < s.info.size(); ++i)
            s.info[i] = texts.Ansi(quiz.info->info[i]);
        s.questionsPerCycle = quiz.info->questionsPerCycle;
        s.minRightAnswers = quiz.info->minRightAnswers;
        std::copy_n(quiz.info->defaultRankingDate.begin(), date.size(), date.begin());
    } else {
        s.title = texts.Oem(index.title);
        for (std::size_t i = 0; i < s.info.size(); ++i)
            s.info[i] = texts.Ansi(index.info[i]);
        s.questionsPerCycle = index.questionsPerCycle;
        s.minRightAnswers = index.minRightAnswers;
    }
    if (quiz.prompt) {
        s.prompt = SourcePrompt{texts.Ansi(quiz.prompt->prefix1), texts.Ansi(quiz.prompt->prefix2),
                                texts.Ansi(quiz.prompt->suffix)};
    } else if (!index.prefix1.empty()) {
        // A source puts a nonempty prefix 1 into the quiz file.
        result.error = "the index file gives a prompt prefix 1, which a source cannot place there";
        return result;
    } else if (!index.prefix2.empty() || !index.suffix.empty()) {
        s.prompt = SourcePrompt{"", texts.Oem(index.prefix2), texts.Oem(index.suffix)};
    }
    for (const auto& label : loaded.QuizGivesLabels() ? quiz.labels : index.labels) {
        s.labels.push_back(texts.Ansi(label));
    }

    s.rankingLength = index.ranking.Length();
    if (date[0] < 1 || date[0] > 31 || date[1] < 1 || date[1] > 12) {
        result.error = "its ranking date is no date (day " + std::to_string(date[0]) + ", month " +
                       std::to_string(date[1]) + ")";
        return result;
    }
    s.rankingDate = {RankingYear(date), date[1], date[0]};
    for (std::size_t i = 0; i < index.ranking.scores.size(); ++i) {
        const auto name = loaded.Unicode() ? RankingFieldText(index.ranking.unicodeNames[i])
                                           : OemToUtf8(RankingFieldText(index.ranking.names[i]));
        s.rankingEntries.push_back(
            {name, index.ranking.scores[i].level, index.ranking.scores[i].score});
    }
    // The entries that fill a list are empty; a source leaves them out.
    while (!s.rankingEntries.empty() && s.rankingEntries.back().name.empty() &&
           s.rankingEntries.back().level == 0 && s.rankingEntries.back().score == 0) {
        s.rankingEntries.pop_back();
    }
    // Such a quiz opens only with its companion .CFG, which a source never takes.
    if (!quiz.configuration) {
        result.error =
            "its quiz file ends before its own configuration block, which every source gives";
        return result;
    }
    s.display = *quiz.configuration;
    s.display.font.lfFaceName = texts.Ansi(quiz.configuration->font.lfFaceName);

    if (!RecordsInBuildOrder(index.itemPositions)) {
        result.error = "its source would build a different dictionary file";
        return result;
    }
    std::int16_t level = 1;
    for (std::size_t i = 0; i < index.itemPositions.size(); ++i) {
        while (static_cast<std::size_t>(index.levelTable[level - 1]) <= i)
            ++level;
        const auto pos = index.itemPositions[i];
        // A record ends where the next one starts.
        const std::uint64_t end = i + 1 < index.itemPositions.size() ? index.itemPositions[i + 1]
                                                                     : loaded.dictionary.size();
        SourceItem item;
        item.level = level;
        for (const auto& field : RecordFields(loaded.dictionary, pos, end, quiz.FieldCount())) {
            if (HoldsLineControl(field)) {
                result.error = "item " + std::to_string(i + 1) +
                               " holds a tab or a line break, which an items file cannot";
                return result;
            }
            item.fields.push_back(texts.Oem(field));
        }
        s.items.push_back(std::move(item));
    }
    const std::int16_t highest = s.items.empty() ? 0 : s.items.back().level;
    if (highest != index.maxLevel) {
        result.error = "its levels above " + std::to_string(highest) +
                       " hold no items, and a source gives only the levels its items use";
        return result;
    }
    if (auto problem = RebuildProblem(loaded, s, baseName)) {
        result.error = std::move(*problem);
        return result;
    }
    result.source = std::move(s);
    return result;
}

}  // namespace ardevo
