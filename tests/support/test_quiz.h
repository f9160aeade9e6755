#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "files/index_file.h"
#include "files/quiz_file.h"

namespace ardevo::testing {

// A small quiz made by the test with the program's own writers: a quiz file, and the index
// and dictionary files it names. Item i's fields are "Q<i>", "A<i>", "B<i>", "C<i>" (OEM), so
// every column's answer is known from the item.
struct TestQuiz {
    QuizFile quiz;
    IndexFile index;
    std::vector<std::vector<std::string>> records;
};

// Version 1.02, display mode 1, columns 1 then 2, the quiz's own info block (5 questions a
// cycle, 3 right to pass, default ranking date 5 March 1995), `levels` levels of
// `itemsPerLevel` items, a ranking list of three entries, its own configuration block.
TestQuiz BasicQuiz(int levels = 3, int itemsPerLevel = 2);

// Display mode 2 with `answerColumns` answer columns (fields 2, 3, 4 …), labels from the index.
TestQuiz RowsQuiz(int answerColumns);

// BasicQuiz in the Unicode format (version 2.00), its texts in many scripts: item i asks
// UnicodeWords()[i % 6] (question, answer), the title is "Города России", the ranking names
// Cyrillic and Greek.
TestQuiz UnicodeQuiz(int levels = 3, int itemsPerLevel = 2);
struct UnicodeWord {
    std::string question, answer;
};
const std::vector<UnicodeWord>& UnicodeWords();

struct QuizFiles {
    std::filesystem::path quiz, index, dictionary;
};

// Writes `<dir>/<name>.INW` and the data files `<dir>/<quiz.dataName>.INT` and `.DIC`.
QuizFiles WriteTestQuiz(const std::filesystem::path& dir, const std::string& name, TestQuiz quiz);

// The expected answer of column `column` (1-based field number) of item `item`.
std::string Field(int item, int field);

}  // namespace ardevo::testing
