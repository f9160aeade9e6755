#include "editor/items_grid.h"

#include <QHeaderView>
#include <QIntValidator>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>

#include "editor/items_table_model.h"

namespace ardevo {

namespace {

// A marked cell keeps a red frame when it is selected, as the first fault is: its background
// alone would be hidden by the selection's.
class MarkedCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        if (!index.data(ItemsTableModel::MarkRole).toBool())
            return;
        painter->save();
        painter->setPen(QPen(QColor(200, 0, 0), 2));
        painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
        painter->restore();
    }
    // A level is typed as the whole number it is.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor); line && index.column() == 0)
            line->setValidator(new QIntValidator(1, INT16_MAX, line));
        return editor;
    }
};

}  // namespace

ItemsGrid::ItemsGrid(QWidget* parent) : QTableView(parent) {
    setItemDelegate(new MarkedCellDelegate(this));
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setAlternatingRowColors(true);
    // Rows of one height, never measured: a grid of thousands of items opens at once.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setDefaultSectionSize(220);
    horizontalHeader()->setStretchLastSection(true);
    setWordWrap(false);
}

std::vector<int> ItemsGrid::SelectedRows() const {
    std::set<int> rows;
    if (selectionModel()) {
        for (const QModelIndex& index : selectionModel()->selectedIndexes())
            rows.insert(index.row());
    }
    if (rows.empty() && currentIndex().isValid())
        rows.insert(currentIndex().row());
    return {rows.begin(), rows.end()};
}

std::optional<QRect> ItemsGrid::SelectedRange() const {
    const QModelIndexList selected =
        selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    if (selected.isEmpty()) {
        if (!currentIndex().isValid())
            return std::nullopt;
        return QRect(QPoint(currentIndex().column(), currentIndex().row()), QSize(1, 1));
    }
    int top = selected.front().row(), bottom = top;
    int left = selected.front().column(), right = left;
    for (const QModelIndex& index : selected) {
        top = std::min(top, index.row());
        bottom = std::max(bottom, index.row());
        left = std::min(left, index.column());
        right = std::max(right, index.column());
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

void ItemsGrid::GoToCell(int row, int column) {
    if (!model())
        return;
    const QModelIndex index = model()->index(row, column);
    if (!index.isValid())
        return;
    setCurrentIndex(index);
    // Before the window is shown the columns have no widths yet: scrolling then would hide the
    // level column of a quiz just opened.
    if (isVisible())
        scrollTo(index);
}

void ItemsGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    const QModelIndex edited = currentIndex();
    QTableView::closeEditor(editor, hint);
    // Enter: the next row, where the next item is typed, from its first field.
    if (hint != QAbstractItemDelegate::SubmitModelCache || !edited.isValid() || !model())
        return;
    if (edited.row() + 1 >= model()->rowCount())
        emit NewRowWanted();
    GoToCell(edited.row() + 1, 1);
}

}  // namespace ardevo
