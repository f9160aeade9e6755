#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "authoring/quiz_source.h"

namespace ardevo {

// A quiz as a word list for other programs: the asked columns, question first, with names,
// and one row an item, in level order.
struct ExportedWordList {
    std::string title;
    std::vector<std::string> columnNames;
    struct Row {
        std::int16_t level = 1;
        std::vector<std::string> texts;
    };
    std::vector<Row> rows;
};

// The question column is named after the prompt ("Traduis : " gives "Traduis"), the answer
// columns after their labels; so a list made into a quiz and back keeps its names.
ExportedWordList ExportWordList(const QuizSource& source);

}  // namespace ardevo
