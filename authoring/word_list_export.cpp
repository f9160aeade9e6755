/*
 * Flattens a quiz into a table of texts. The first asked column is the question and the others are
 * answers; the prompt and labels name them, with fallback names where these are blank. Rows are
 * built in item order and sorted by level at the end.
 */
#include "authoring/word_list_export.h"

#include <algorithm>

namespace ardevo {

namespace {

// A prompt or a label without the colon and blanks that end it.
std::string ColumnName(std::string text, std::optional<char> lineBreak) {
    // Done before the trimming, so that a line break at either end goes away as a blank does.
    if (lineBreak)
        std::replace(text.begin(), text.end(), *lineBreak, ' ');
    while (!text.empty() && (text.back() == ' ' || text.back() == ':'))
        text.pop_back();
    const auto start = text.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : text.substr(start);
}

}  // namespace

ExportedWordList ExportWordList(const QuizSource& source) {
    ExportedWordList list;
    list.title = source.title;
    // The min keeps the unsigned subtraction from wrapping when the quiz has no columns: 0 - 0
    // gives 0 answers.
    const std::size_t answers =
        source.columns.size() - std::min<std::size_t>(source.columns.size(), 1);
    const std::string asked =
        source.prompt ? ColumnName(source.prompt->prefix1 + source.prompt->prefix2,
                                   source.promptLines > 1 ? source.lineBreak : std::nullopt)
                      : std::string();
    list.columnNames.push_back(asked.empty() ? "Question" : asked);
    for (std::size_t i = 0; i < answers; ++i) {
        std::string name =
            i < source.labels.size() ? ColumnName(source.labels[i], std::nullopt) : std::string();
        // A single answer column needs no number; several are numbered from 1.
        if (name.empty())
            name = answers == 1 ? "R\xC3\xA9ponse" : "R\xC3\xA9ponse " + std::to_string(i + 1);
        list.columnNames.push_back(std::move(name));
    }
    for (const auto& item : source.items) {
        ExportedWordList::Row row;
        row.level = item.level;
        for (const auto column : source.columns) {
            // Columns count from 1. An item with too few fields gives an empty text, which keeps
            // the later texts under their own column names.
            const auto field = static_cast<std::size_t>(column - 1);
            row.texts.push_back(field < item.fields.size() ? item.fields[field] : std::string());
        }
        list.rows.push_back(std::move(row));
    }
    // Stable, so items of one level keep the order they have in the quiz.
    std::stable_sort(list.rows.begin(), list.rows.end(),
                     [](const auto& a, const auto& b) { return a.level < b.level; });
    return list;
}

}  // namespace ardevo
