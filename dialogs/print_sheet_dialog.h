#pragma once

#include <QDialog>
#include <optional>

#include "sheets/sheet.h"

class QComboBox;
class QSpinBox;

namespace ardevo {

// What to print of the open quiz: the sheet, all levels or one, how many items of each level
// an exam draws, and the variant (the seed that draws them).
class PrintSheetDialog : public QDialog {
public:
    PrintSheetDialog(QWidget* parent, int maxLevel);

    // Runs the dialog through the program's dialog runner; the request after OK.
    std::optional<SheetRequest> Execute();
    SheetRequest Request() const;

    QComboBox* KindBox = nullptr;
    QComboBox* LevelBox = nullptr;  // "Tous" first, then each level
    QSpinBox* CountBox = nullptr;   // 0: as the sheet does by default
    QSpinBox* SeedBox = nullptr;
};

}  // namespace ardevo
