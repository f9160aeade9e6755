#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "authoring/quiz_source.h"

namespace ardevo {

class QuizDocument;

// The items of a quiz as a grid: column 0 the level, then one column per field, headed by what
// the quiz asks in it (its label, "Question", "Réponse"). Editing a cell is an undo step of the
// document's; the rest changes the rows only for the undo commands. Cells that failed the checks
// are marked (background and tooltip) until they are edited.
class ItemsTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ItemsTableModel(QuizDocument& document);

    // True for a cell the checks marked: the grid frames it, selected or not.
    static constexpr int MarkRole = Qt::UserRole + 1;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The text a cell shows and edits.
    QString CellText(int row, int column) const;
    // The header of field `field` (from 0).
    QString FieldTitle(int field) const;

    using CellKey = std::pair<int, int>;  // row, column
    void SetMarks(std::map<CellKey, QString> marks);
    void ClearMarks();
    const std::map<CellKey, QString>& Marks() const { return marks_; }

    // For the undo commands: each change made and shown.
    void SetCell(int row, int column, const std::string& text);
    void InsertItems(int row, std::vector<SourceItem> items);
    std::vector<SourceItem> TakeItems(int row, int count);
    void ReplaceItems(int row, std::vector<SourceItem> items);  // the same number of rows
    void MoveItems(int from, int count, int to);
    // A change of the whole content or of the field count, made by `change`.
    void ChangeAll(const std::function<void()>& change);
    // After the settings changed the field titles.
    void HeadersChanged();

private:
    QuizDocument& document_;
    std::map<CellKey, QString> marks_;
};

}  // namespace ardevo
