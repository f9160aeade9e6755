/*
 * Rebuilds a QuizSource from the loaded quiz, its index and its dictionary, passes it through
 * ExportWordList, and copies the resulting title, column names and rows into the sheet source.
 * Texts become UTF-8 while the QuizSource is filled.
 */
#include "tools/quiz_sheet_source.h"

#include "authoring/quiz_builder.h"
#include "authoring/word_list_export.h"
#include "files/code_page.h"
#include "files/item_record.h"

namespace ardevo {

SheetSource SheetSourceFromQuiz(const LoadedQuiz& loaded) {
    const QuizFile& quiz = loaded.quiz;
    const IndexFile& index = loaded.index;
    // Only what the word list's columns and names are made of.
    QuizSource source;
    // The quiz file's title is ANSI text and the index's is OEM, so the conversion changes with
    // the source; labels are ANSI from either.
    source.title =
        quiz.info ? AnsiToUtf8(quiz.info->title) : OemToUtf8(TrimIndexTitle(index.title));
    source.columns = quiz.columns;
    for (const auto& label : loaded.QuizGivesLabels() ? quiz.labels : index.labels)
        source.labels.push_back(AnsiToUtf8(label));
    if (quiz.prompt) {
        source.prompt =
            SourcePrompt{AnsiToUtf8(quiz.prompt->prefix1), AnsiToUtf8(quiz.prompt->prefix2), ""};
    } else {
        source.prompt = SourcePrompt{OemToUtf8(index.prefix1), OemToUtf8(index.prefix2), ""};
    }
    source.promptLines = quiz.promptLines;
    if (quiz.version != QuizVersion::V100 && quiz.promptLines > 1)
        source.lineBreak = static_cast<char>(quiz.lineBreakChar);
    int level = 1;
    for (std::size_t i = 0; i < index.itemPositions.size(); ++i) {
        // Each table entry is the index of the first item past its level: with maxLevel 2 and
        // entries 3 and 5, items 0 to 2 get level 1, items 3 and 4 level 2. A loop, not a single
        // test, steps over levels without items, and the maxLevel bound stops the table read.
        while (level <= index.maxLevel &&
               static_cast<std::size_t>(index.levelTable[level - 1]) <= i) {
            ++level;
        }
        SourceItem item;
        item.level = static_cast<std::int16_t>(level);
        for (auto& field :
             ReadItemRecord(loaded.dictionary, index.itemPositions[i], quiz.FieldCount())) {
            // No quiz holds a longer text; a damaged dictionary cannot make a sheet of pages.
            if (field.size() > QuestionMaxChars)
                field.resize(QuestionMaxChars);
            // Converted after the cut, so the limit counts code page characters, not UTF-8 bytes.
            item.fields.push_back(OemToUtf8(field));
        }
        source.items.push_back(std::move(item));
    }

    const ExportedWordList list = ExportWordList(source);
    SheetSource sheet{list.title, list.columnNames, {}};
    for (const auto& row : list.rows)
        sheet.items.push_back({row.level, row.texts});
    return sheet;
}

}  // namespace ardevo
