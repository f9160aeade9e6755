#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sheets/card_pages.h"
#include "sheets/sheet_source.h"

namespace ardevo {

enum class SheetKind {
    List,   // every item of the chosen levels, by level, with its answers
    Exam,   // numbered questions drawn per level, an empty answer line each
    Key,    // the exam of the same seed with its answers
    Cards,  // flashcards: question on the front, answers on the back
};

// The exam and its key draw this many items of each level unless told.
inline constexpr int DefaultExamCount = 10;

struct SheetRequest {
    SheetKind kind = SheetKind::List;
    std::optional<int> level;  // only this level
    std::optional<int> count;  // this many items drawn from each level
    // A seed gives one exam and its key; another seed a variant of the same levels.
    std::uint32_t seed = 1;
};

struct SheetRow {
    int number = 0;  // 1, 2, ... through the whole sheet
    std::string question;
    std::vector<std::string> answers;  // empty texts on an exam
};

struct SheetSection {
    int level = 0;
    std::vector<SheetRow> rows;
};

// What one sheet holds, in the order it is printed.
struct Sheet {
    SheetKind kind = SheetKind::List;
    std::string title;
    std::vector<std::string> columnNames;
    bool drawn = false;  // the items were drawn with `seed`
    std::uint32_t seed = 1;
    std::vector<SheetSection> sections;  // one a level, in level order
    std::vector<CardPage> cardPages;     // for cards, indices into Rows()

    std::vector<SheetRow> Rows() const;
    std::size_t AnswerColumns() const { return columnNames.empty() ? 0 : columnNames.size() - 1; }
    // The points of an exam: one an answer asked.
    std::size_t Points() const;
};

struct SheetResult {
    std::optional<Sheet> sheet;
    std::string error;  // why no sheet can be made
};

SheetResult MakeSheet(const SheetSource& source, const SheetRequest& request);

}  // namespace ardevo
