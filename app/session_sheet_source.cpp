/*
 * Turns a loaded quiz session into the data of its printed sheets: the title, the column headings,
 * then one item for each position in the index. The list of columns settled first drives both the
 * headings and the texts of an item, so the two stay in the same order. A session that is not
 * loaded gives an empty source.
 */
#include "app/session_sheet_source.h"

#include <algorithm>

#include "engine/gestore_file.h"
#include "engine/program_state.h"

namespace ardevo {

namespace {

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty())
        return;
    // The search resumes after the inserted text, so a replacement that contains `from` is not
    // replaced again.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

SheetSource SheetSourceFromSession(const GestoreFile& session) {
    SheetSource source;
    if (session.Loaded != 1)
        return source;
    source.title = Trimmed(session.Title);
    // The first format's records are number, question, answer; the others name their columns.
    const bool first = session.VersionId == QuizVersion::V100;
    // Column numbers count from 1: 2 and 3 pass over the record's number.
    const std::vector<std::int16_t> columns =
        first ? std::vector<std::int16_t>{2, 3} : session.Columns;
    const int fieldCount = first ? 3 : std::max<int>(session.FieldCount, 0);
    std::string prompt = session.PromptPrefix1 + session.PromptPrefix2;
    if (session.PromptLines > 1)
        ReplaceAll(prompt, session.LineBreakText, " ");
    const std::string asked = Trimmed(prompt);
    source.columnNames.push_back(asked.empty() ? "Question" : asked);
    const std::size_t answers = columns.empty() ? 0 : columns.size() - 1;
    for (std::size_t i = 0; i < answers; ++i) {
        std::string name = i < ColumnLabels.size() ? Trimmed(ColumnLabels[i]) : std::string();
        if (name.empty())
            name = answers == 1 ? "Réponse" : "Réponse " + std::to_string(i + 1);
        source.columnNames.push_back(std::move(name));
    }

    const IndexFile& index = session.IndexData();
    int level = 1;
    for (std::size_t i = 0; i < index.itemPositions.size(); ++i) {
        // levelTable[k - 1] is the index of the first item past level k. With 3 and 5 in the
        // table, items 0 to 2 get level 1, items 3 and 4 level 2. The loop, rather than a single
        // test, steps over levels without items.
        while (level <= index.maxLevel &&
               static_cast<std::size_t>(level - 1) < index.levelTable.size() &&
               static_cast<std::size_t>(index.levelTable[static_cast<std::size_t>(level - 1)]) <=
                   i) {
            ++level;
        }
        const auto fields = session.ItemRecordTexts(index.itemPositions[i], fieldCount);
        SheetSource::Item item;
        item.level = level;
        for (const auto column : columns) {
            const auto field = static_cast<std::size_t>(column - 1);
            // A column the record lacks gives an empty text, so later texts stay under their own
            // headings.
            item.texts.push_back(column >= 1 && field < fields.size() ? fields[field]
                                                                      : std::string());
        }
        source.items.push_back(std::move(item));
    }
    return source;
}

}  // namespace ardevo
