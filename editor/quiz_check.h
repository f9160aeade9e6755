#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "authoring/quiz_builder.h"
#include "authoring/quiz_source.h"

namespace ardevo {

// Where a fault the checks found lies in the editor: a cell of the grid, a setting of the form,
// or the quiz as a whole (no items in level 1, too many items).
struct CheckMark {
    enum class Place { Cell, Setting, Quiz };
    Place place = Place::Quiz;
    int row = -1;     // Cell: the grid's row
    int column = -1;  // Cell: 0 the level, 1 + i field i
    std::string key;  // Setting: the key path, as the source's places name it ("labels.0")
    std::string message;
};

// The edited quiz as ardevo-make would read and build it from the source the editor writes:
// the TOML and items texts, the source read back from them, and what the build made of it.
struct QuizCheck {
    std::string tomlText;
    std::string itemsText;
    QuizSource source;  // as read back; built as it is
    std::optional<BuiltQuiz> built;
    std::vector<CheckMark> marks;  // in the order the tools report them; empty when built
    std::uint32_t seed = 0;        // of the stored texts' fillers
    bool ok() const { return built.has_value(); }
};

// Writes `edited` as a source named `baseName` in `folder` (NAME.toml, NAME.tsv), reads it back
// and builds it as ardevo-make does, in the format it would choose. Rows whose every field is
// empty are left out: a grid keeps a blank row at its end as a spreadsheet does. The fillers'
// seed is the content's (ContentSeed), as the save's and ardevo-make's without --seed.
QuizCheck CheckQuiz(const QuizSource& edited, const std::string& baseName,
                    const std::filesystem::path& folder);

// A row that only pads the grid.
bool BlankItem(const SourceItem& item);

}  // namespace ardevo
