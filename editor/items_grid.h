#pragma once

#include <QRect>
#include <QTableView>
#include <optional>
#include <vector>

namespace ardevo {

// The grid of a quiz's items, typed in as a list is: Tab goes on to the next cell, Enter to the
// first field of the next row, a new row when it was the last.
class ItemsGrid : public QTableView {
    Q_OBJECT
public:
    explicit ItemsGrid(QWidget* parent = nullptr);

    // The rows of the selection, in order; the current row when nothing is selected.
    std::vector<int> SelectedRows() const;
    // The smallest rectangle of cells around the selection: top, left, bottom, right; the
    // current cell alone when nothing is selected, nothing when there is no current cell.
    std::optional<QRect> SelectedRange() const;
    void GoToCell(int row, int column);

signals:
    // Enter ended the edit of the last row.
    void NewRowWanted();

protected:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
};

}  // namespace ardevo
