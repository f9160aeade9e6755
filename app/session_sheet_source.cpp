#include "app/session_sheet_source.h"

#include <algorithm>

#include "engine/gestore_file.h"
#include "engine/program_state.h"
#include "files/code_page.h"
#include "files/item_record.h"

namespace ardevo {

namespace {

std::string TrimmedUtf8(const std::string& ansi) {
    const auto first = ansi.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    const auto last = ansi.find_last_not_of(' ');
    return AnsiToUtf8(std::string_view(ansi).substr(first, last - first + 1));
}

}  // namespace

SheetSource SheetSourceFromSession(const GestoreFile& session) {
    SheetSource source;
    if (session.Loaded != 1)
        return source;
    source.title = TrimmedUtf8(session.Title);
    // The first format's records are number, question, answer; the others name their columns.
    const bool first = session.VersionId == QuizVersion::V100;
    const std::vector<std::int16_t> columns =
        first ? std::vector<std::int16_t>{2, 3} : session.Columns;
    const int fieldCount = first ? 3 : std::max<int>(session.FieldCount, 0);
    std::string prompt = OemToAnsi(session.PromptPrefix1 + session.PromptPrefix2);
    if (session.PromptLines > 1)
        std::replace(prompt.begin(), prompt.end(), session.LineBreakChar, ' ');
    const std::string asked = TrimmedUtf8(prompt);
    source.columnNames.push_back(asked.empty() ? "Question" : asked);
    const std::size_t answers = columns.empty() ? 0 : columns.size() - 1;
    for (std::size_t i = 0; i < answers; ++i) {
        std::string name = i < ColumnLabels.size() ? TrimmedUtf8(ColumnLabels[i]) : std::string();
        if (name.empty())
            name = answers == 1 ? "R\xC3\xA9ponse" : "R\xC3\xA9ponse " + std::to_string(i + 1);
        source.columnNames.push_back(std::move(name));
    }

    const IndexFile& index = session.IndexData();
    int level = 1;
    for (std::size_t i = 0; i < index.itemPositions.size(); ++i) {
        while (level <= index.maxLevel &&
               static_cast<std::size_t>(level - 1) < index.levelTable.size() &&
               static_cast<std::size_t>(index.levelTable[static_cast<std::size_t>(level - 1)]) <=
                   i) {
            ++level;
        }
        const auto fields =
            ReadItemRecord(session.DictionaryData(), index.itemPositions[i], fieldCount);
        SheetSource::Item item;
        item.level = level;
        for (const auto column : columns) {
            const auto field = static_cast<std::size_t>(column - 1);
            item.texts.push_back(column >= 1 && field < fields.size()
                                     ? AnsiToUtf8(OemToAnsi(fields[field]))
                                     : std::string());
        }
        source.items.push_back(std::move(item));
    }
    return source;
}

}  // namespace ardevo
