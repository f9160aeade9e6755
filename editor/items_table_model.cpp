/*
 * Presents the document's items to Qt's views without a copy of them: reads go to the document,
 * and the marked cells are the only state kept here. An edit made in a view is handed to the
 * document by setData, while the methods that change rows write the document's source directly and
 * emit the notice Qt expects. Marks are keyed by row number, so inserting, taking or moving rows
 * and changes of the whole content drop all of them; edits and replacements drop just those of the
 * cells they touch.
 */
#include "editor/items_table_model.h"

#include <QColor>
#include <algorithm>

#include "editor/quiz_document.h"

namespace ardevo {

namespace {

const QColor MarkedBackground(255, 205, 205);

}  // namespace

ItemsTableModel::ItemsTableModel(QuizDocument& document)
    : QAbstractTableModel(&document), document_(document) {}

int ItemsTableModel::rowCount(const QModelIndex& parent) const {
    // Qt also asks for the children of a cell, with a valid parent; a table has none, so both
    // counts are 0 there.
    return parent.isValid() ? 0 : static_cast<int>(document_.Source().items.size());
}

int ItemsTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 1 + document_.FieldCount();
}

QString ItemsTableModel::CellText(int row, int column) const {
    const auto& items = document_.Source().items;
    if (row < 0 || row >= static_cast<int>(items.size()) || column < 0)
        return {};
    const SourceItem& item = items[static_cast<std::size_t>(row)];
    if (column == 0)
        return QString::number(item.level);
    const auto field = static_cast<std::size_t>(column - 1);
    // An item may hold fewer fields than the grid has columns; the missing ones show as empty
    // text.
    return field < item.fields.size() ? QString::fromStdString(item.fields[field]) : QString();
}

QVariant ItemsTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return CellText(index.row(), index.column());
        case Qt::BackgroundRole:
            if (marks_.count({index.row(), index.column()}))
                return MarkedBackground;
            return {};
        case Qt::ToolTipRole:
            if (const auto found = marks_.find({index.row(), index.column()});
                found != marks_.end()) {
                return found->second;
            }
            return {};
        case MarkRole:
            return marks_.count({index.row(), index.column()}) > 0;
        case Qt::TextAlignmentRole:
            if (index.column() == 0)
                return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        default:
            return {};
    }
}

QString ItemsTableModel::FieldTitle(int field) const {
    const QuizSource& s = document_.Source();
    // `columns` counts fields from 1 and `field` counts from 0. With columns {2, 1, 3}, field 1 is
    // the question, field 0 the first answer and field 2 the second.
    if (!s.columns.empty() && s.columns[0] - 1 == field)
        return QStringLiteral("Question");
    const std::size_t answers = s.columns.empty() ? 0 : s.columns.size() - 1;
    for (std::size_t c = 1; c < s.columns.size(); ++c) {
        if (s.columns[c] - 1 != field)
            continue;
        // Labels belong to the answers alone, so the answer at columns[c] has labels[c - 1]; a
        // missing or empty label falls back to the general title, numbered when there are several
        // answers.
        if (c - 1 < s.labels.size() && !s.labels[c - 1].empty())
            return QString::fromStdString(s.labels[c - 1]);
        return answers == 1 ? QStringLiteral("Réponse")
                            : QStringLiteral("Réponse %1").arg(static_cast<int>(c));
    }
    // A field the quiz keeps but does not ask.
    return QStringLiteral("Champ %1").arg(field + 1);
}

QVariant ItemsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return section == 0 ? QStringLiteral("Niveau") : FieldTitle(section - 1);
}

Qt::ItemFlags ItemsTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

bool ItemsTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // No dataChanged is emitted here: SetCell emits it where the text is written. The result tells
    // the view whether the document took the edit.
    return document_.EditCell(index.row(), index.column(), value.toString());
}

void ItemsTableModel::SetMarks(std::map<CellKey, QString> marks) {
    marks_ = std::move(marks);
    // The whole grid is announced, as cells that lost a mark need repainting as much as those that
    // gained one. Without rows there is no valid index to announce.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void ItemsTableModel::ClearMarks() {
    if (!marks_.empty())
        SetMarks({});
}

void ItemsTableModel::SetCell(int row, int column, const std::string& text) {
    SourceItem& item = document_.MutableSource().items[static_cast<std::size_t>(row)];
    if (column == 0) {
        // A text that gives no level leaves the item's level as it was.
        item.level = LevelFromText(QString::fromStdString(text)).value_or(item.level);
    } else {
        const auto field = static_cast<std::size_t>(column - 1);
        // A short item grows just far enough, with empty fields between: a text set in column 4 of
        // an item with one field gives it four fields.
        if (item.fields.size() <= field)
            item.fields.resize(field + 1);
        item.fields[field] = text;
    }
    // The edited cell may no longer be at fault; the checks say again at the next save.
    marks_.erase({row, column});
    const QModelIndex changed = index(row, column);
    emit dataChanged(changed, changed);
}

void ItemsTableModel::InsertItems(int row, std::vector<SourceItem> items) {
    if (items.empty())
        return;
    auto& all = document_.MutableSource().items;
    marks_.clear();
    // Qt wants the first and last new row, both included: three items at row 5 are rows 5 to 7.
    // The begin call must come before the vector changes and the end call after, or the views lose
    // track of their rows and selection.
    beginInsertRows({}, row, row + static_cast<int>(items.size()) - 1);
    all.insert(all.begin() + row, std::make_move_iterator(items.begin()),
               std::make_move_iterator(items.end()));
    endInsertRows();
}

// The rows `row` to `row + count - 1` must exist; only `count` is checked. Given back to
// InsertItems at the same row, the result restores the list.
std::vector<SourceItem> ItemsTableModel::TakeItems(int row, int count) {
    auto& all = document_.MutableSource().items;
    if (count <= 0)
        return {};
    marks_.clear();
    beginRemoveRows({}, row, row + count - 1);
    std::vector<SourceItem> taken(std::make_move_iterator(all.begin() + row),
                                  std::make_move_iterator(all.begin() + row + count));
    all.erase(all.begin() + row, all.begin() + row + count);
    endRemoveRows();
    return taken;
}

void ItemsTableModel::ReplaceItems(int row, std::vector<SourceItem> items) {
    if (items.empty())
        return;
    auto& all = document_.MutableSource().items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        all[static_cast<std::size_t>(row) + i] = std::move(items[i]);
        for (int column = 0; column < columnCount(); ++column)
            marks_.erase({row + static_cast<int>(i), column});
    }
    // `items` still has its full size here, as its elements were moved from and not the vector
    // itself.
    emit dataChanged(index(row, 0),
                     index(row + static_cast<int>(items.size()) - 1, columnCount() - 1));
}

// `to` is the row of the first moved item once the move is done. Moving 2 rows from 1 to 3 in A B
// C D E gives Qt the destination 5 and turns B C D E into D E B C, so B ends on row 3.
void ItemsTableModel::MoveItems(int from, int count, int to) {
    if (count <= 0 || from == to)
        return;
    auto& all = document_.MutableSource().items;
    marks_.clear();
    // The row before which the moved rows go, counted before they leave.
    const int destination = to > from ? to + count : to;
    beginMoveRows({}, from, from + count - 1, {}, destination);
    const auto first = all.begin() + from;
    if (to > from) {
        std::rotate(first, first + count, first + count + (to - from));
    } else {
        // Moving up rotates from `to` to the end of the moved rows: 2 rows from 3 to 1 turn A B C
        // D E into A D E B C.
        std::rotate(all.begin() + to, first, first + count);
    }
    endMoveRows();
}

void ItemsTableModel::ChangeAll(const std::function<void()>& change) {
    // A reset makes the views read everything again, the column count included, at the price of
    // their selection. `change` must do all its work before it returns, between the two notices.
    beginResetModel();
    marks_.clear();
    change();
    endResetModel();
}

void ItemsTableModel::HeadersChanged() {
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

}  // namespace ardevo
