/*
 * Follows the chain of files a quiz needs and stops at the first one that is missing or damaged.
 * The order matters: the quiz file gives the data name and the options for reading the index, and
 * the index gives the item positions that are tested against the dictionary. Of the dictionary
 * only the size is taken; its contents are not read.
 */
#include "files/quiz_files_check.h"

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>

#include "files/code_page.h"
#include "files/configuration_block.h"
#include "files/data_name.h"
#include "files/file_access.h"
#include "files/index_file.h"
#include "files/quiz_file.h"

namespace ardevo {

namespace fs = std::filesystem;

namespace {

using State = QuizFilesCheck::State;

// Far above any quiz or index file the formats can describe: a larger one is no quiz's.
constexpr std::size_t kMaxHeaderBytes = 16u << 20;

// Appends to the whole name instead of replacing an extension, so a dot in the name survives:
// "a.b" becomes "a.b.INT".
fs::path WithSuffix(const fs::path& base, const char* suffix) {
    return fs::path(base.string() + suffix);
}

// A companion configuration file gives the display settings a quiz file may lack.
bool CompanionConfigurationReads(const fs::path& quizBase) {
    const auto found = FindFileIgnoringCase(WithSuffix(quizBase, ".CFG"));
    const auto bytes = found ? ReadWholeFile(*found, kMaxHeaderBytes) : std::nullopt;
    if (!bytes)
        return false;
    ByteReader in(*bytes);
    return ReadConfigurationBlock(in).has_value();
}

// What the session asks of the index for this quiz file.
IndexReadOptions IndexOptionsFor(const QuizFile& quiz) {
    IndexReadOptions options;
    options.quizVersion = quiz.version;
    options.hasInfoBlock = quiz.info.has_value();
    options.readPrompt = !quiz.prompt.has_value();
    const bool labelsFromQuiz = quiz.version == QuizVersion::V102 && quiz.info.has_value();
    // Labels are asked of the index only in display mode 2 and when the quiz file does not carry
    // them. A 1.01 quiz with columns 1, 2, 3 has two answer columns and asks for 2. With no
    // columns the count would be -1, which max turns into 0.
    options.labelCount =
        !labelsFromQuiz && quiz.displayMode == 2 ? std::max<int>(quiz.AnswerColumnCount(), 0) : 0;
    return options;
}

}  // namespace

QuizFilesCheck CheckQuizFiles(const fs::path& quizFile) {
    const auto quizFound = FindFileIgnoringCase(quizFile);
    if (!quizFound)
        return {State::Missing, quizFile};
    const auto quizBytes = ReadWholeFile(*quizFound, kMaxHeaderBytes);
    if (!quizBytes)
        return {State::Damaged, *quizFound};
    const QuizFileRead read = ReadQuizFile(*quizBytes);
    // A failed read gives no data name, so the test below catches it together with an unusable
    // name. The companion file is looked for only when the quiz file has no settings of its own.
    const auto dataName =
        read.ok() ? DataNamePath(AnsiToUtf8(read.quiz.dataName)) : std::optional<fs::path>();
    const fs::path quizBase = quizFile.parent_path() / quizFile.stem();
    if (!dataName || (!read.quiz.configuration && !CompanionConfigurationReads(quizBase)))
        return {State::Damaged, *quizFound};

    const fs::path dataBase = quizFile.parent_path() / *dataName;
    const fs::path indexName = WithSuffix(dataBase, ".INT");
    const auto indexFound = FindFileIgnoringCase(indexName);
    if (!indexFound)
        return {State::Missing, indexName};
    const auto indexBytes = ReadWholeFile(*indexFound, kMaxHeaderBytes);
    const IndexFileRead index =
        indexBytes ? ReadIndexFile(*indexBytes, IndexOptionsFor(read.quiz)) : IndexFileRead{};
    if (!indexBytes || !index.ok())
        return {State::Damaged, *indexFound};

    const fs::path dictionaryName = WithSuffix(dataBase, ".DIC");
    const auto dictionaryFound = FindFileIgnoringCase(dictionaryName);
    if (!dictionaryFound)
        return {State::Missing, dictionaryName};
    // With the error code, a failing size query is reported as damage instead of thrown. It is
    // tested first, since the size means nothing after a failure.
    std::error_code ec;
    const auto size = fs::file_size(*dictionaryFound, ec);
    if (ec || !ItemPositionsFit(index.index, size))
        return {State::Damaged, *dictionaryFound};
    return {};
}

}  // namespace ardevo
