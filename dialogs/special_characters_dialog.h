#pragma once

#include <QDialog>
#include <string>
#include <string_view>
#include <vector>

namespace ardevo {

// The table of the accented-letter keys, as the help menu shows it.
const std::string& SpecialCharactersText();

// The text laid out on a grid: a row per line, a cell per tab-separated entry. Each column is
// named by the key of its entries (the text before the first '-': "CTRL", "F10", "F11"…), as
// the fullest line gives them, so that a line that leaves a column out puts its later entries
// under the columns they belong to. A line whose only entry names no column spans the row.
struct TextGridCell {
    int row = 0;
    int column = 0;
    int columnSpan = 1;
    std::string text;
};
struct TextGrid {
    int rows = 0;
    int columns = 0;
    std::vector<TextGridCell> cells;
};
TextGrid LayOutTabbedText(std::string_view text);

// Template 5: the special-characters table with its Ok button.
class SpecialCharactersDialog : public QDialog {
public:
    explicit SpecialCharactersDialog(QWidget* parent);
};

}  // namespace ardevo
