/*
 * Changes a quiz document through undo commands. Constructors only record what is needed; pushing
 * a command on a QUndoStack calls redo() for the first time. Redo and undo must alternate, since
 * the insert and remove commands move the items back and forth between the document and
 * themselves. Row edits go through the item model, while reordering, settings and whole content
 * are written to the source directly, inside ChangeAll when rows or columns change. The commands
 * hold the document by reference, so it must outlive them.
 */
#include "editor/edit_commands.h"

#include "editor/items_table_model.h"
#include "editor/quiz_document.h"
#include "editor/quiz_settings.h"

namespace ardevo {

SetCellCommand::SetCellCommand(QuizDocument& document, int row, int column, std::string before,
                               std::string after, const QString& text)
    : QUndoCommand(text),
      document_(document),
      row_(row),
      column_(column),
      before_(std::move(before)),
      after_(std::move(after)) {}

void SetCellCommand::redo() {
    document_.Items().SetCell(row_, column_, after_);
}

void SetCellCommand::undo() {
    document_.Items().SetCell(row_, column_, before_);
}

// count_ is declared after items_ and so is initialised after it: it counts the member, not the
// parameter that has been moved from.
InsertItemsCommand::InsertItemsCommand(QuizDocument& document, int row,
                                       std::vector<SourceItem> items, const QString& text)
    : QUndoCommand(text),
      document_(document),
      row_(row),
      items_(std::move(items)),
      count_(static_cast<int>(items_.size())) {}

void InsertItemsCommand::redo() {
    document_.Items().InsertItems(row_, std::move(items_));
    items_.clear();
}

// The count comes from count_, because items_ is empty while the rows are in the document.
void InsertItemsCommand::undo() {
    items_ = document_.Items().TakeItems(row_, count_);
}

RemoveItemsCommand::RemoveItemsCommand(QuizDocument& document,
                                       std::vector<std::pair<int, int>> runs, const QString& text)
    : QUndoCommand(text), document_(document), runs_(std::move(runs)) {}

void RemoveItemsCommand::redo() {
    // From the last run up, so that each run's first row still counts from the top.
    taken_.assign(runs_.size(), {});
    for (std::size_t i = runs_.size(); i-- > 0;)
        taken_[i] = document_.Items().TakeItems(runs_[i].first, runs_[i].second);
}

void RemoveItemsCommand::undo() {
    // Goes from the first run down, the reverse of redo: with runs (1, 2) and (5, 1), row 5 is the
    // right place only once the two rows at 1 are back.
    for (std::size_t i = 0; i < runs_.size(); ++i)
        document_.Items().InsertItems(runs_[i].first, std::move(taken_[i]));
    taken_.clear();
}

MoveItemsCommand::MoveItemsCommand(QuizDocument& document, int from, int count, int to,
                                   const QString& text)
    : QUndoCommand(text), document_(document), from_(from), count_(count), to_(to) {}

void MoveItemsCommand::redo() {
    document_.Items().MoveItems(from_, count_, to_);
}

void MoveItemsCommand::undo() {
    // Swapping the two rows reverses the move only if to_ is the block's first row after the move.
    document_.Items().MoveItems(to_, count_, from_);
}

ChangeRowsCommand::ChangeRowsCommand(QuizDocument& document, int row,
                                     std::vector<SourceItem> before, std::vector<SourceItem> after,
                                     const QString& text)
    : QUndoCommand(text),
      document_(document),
      row_(row),
      before_(std::move(before)),
      after_(std::move(after)) {}

// after_ must be at least as long as before_. Its first entries replace the existing rows and the
// rest are inserted below: with 2 before and 5 after at row 10, rows 10 and 11 are replaced and
// three rows go in at 12.
void ChangeRowsCommand::redo() {
    const auto kept = before_.size();
    document_.Items().ReplaceItems(row_, {after_.begin(), after_.begin() + kept});
    document_.Items().InsertItems(row_ + static_cast<int>(kept),
                                  {after_.begin() + kept, after_.end()});
}

void ChangeRowsCommand::undo() {
    const auto kept = before_.size();
    // The added rows go first, and the returned items can be dropped because after_ still holds
    // copies.
    document_.Items().TakeItems(row_ + static_cast<int>(kept),
                                static_cast<int>(after_.size() - kept));
    document_.Items().ReplaceItems(row_, before_);
}

ReorderItemsCommand::ReorderItemsCommand(QuizDocument& document, std::vector<int> order,
                                         const QString& text)
    : QUndoCommand(text), document_(document), order_(std::move(order)) {
    // `order` must hold each index from 0 to n - 1 once. The order {2, 0, 1} gives the inverse {1,
    // 2, 0}, which puts every row back.
    inverse_.resize(order_.size());
    for (std::size_t i = 0; i < order_.size(); ++i)
        inverse_[static_cast<std::size_t>(order_[i])] = static_cast<int>(i);
}

void ReorderItemsCommand::Apply(const std::vector<int>& order) {
    document_.Items().ChangeAll([&] {
        auto& items = document_.MutableSource().items;
        std::vector<SourceItem> reordered;
        reordered.reserve(items.size());
        // Items are moved out one by one, so an index that came twice would yield an emptied item
        // the second time.
        for (const int from : order)
            reordered.push_back(std::move(items[static_cast<std::size_t>(from)]));
        items = std::move(reordered);
    });
}

void ReorderItemsCommand::redo() {
    Apply(order_);
}

void ReorderItemsCommand::undo() {
    Apply(inverse_);
}

// Reads the field count from the document here, so the command must be made before the change is
// applied. With 3 fields now, settings that ask for 5 give 5, and settings that ask for 2 keep 3.
SettingsCommand::SettingsCommand(QuizDocument& document, QuizSource before, QuizSource after,
                                 const QString& text)
    : QUndoCommand(text),
      document_(document),
      before_(std::move(before)),
      after_(std::move(after)),
      fieldsBefore_(document.FieldCount()),
      // Columns may ask a field no row has yet: the grid grows to show it.
      fieldsAfter_(std::max(fieldsBefore_, FieldCountOf(after_))) {}

void SettingsCommand::Apply(const QuizSource& settings, int fields) {
    // A new field count changes the model's columns, so it needs ChangeAll; otherwise refreshing
    // the headers is enough.
    if (fields != document_.FieldCount()) {
        document_.Items().ChangeAll([&] {
            ApplySettings(settings, document_.MutableSource());
            document_.SetFieldCount(fields);
        });
    } else {
        ApplySettings(settings, document_.MutableSource());
        document_.Items().HeadersChanged();
    }
    document_.NotifySettingsChanged();
}

void SettingsCommand::redo() {
    Apply(after_, fieldsAfter_);
}

void SettingsCommand::undo() {
    Apply(before_, fieldsBefore_);
}

ContentCommand::ContentCommand(QuizDocument& document, QuizSource before, int fieldsBefore,
                               QuizSource after, int fieldsAfter, const QString& text)
    : QUndoCommand(text),
      document_(document),
      before_(std::move(before)),
      after_(std::move(after)),
      fieldsBefore_(fieldsBefore),
      fieldsAfter_(fieldsAfter) {}

void ContentCommand::Apply(const QuizSource& source, int fields) {
    document_.Items().ChangeAll([&] {
        // Copied rather than moved, because the same source is needed again at the next undo or
        // redo.
        document_.MutableSource() = source;
        document_.SetFieldCount(fields);
    });
    // Comes after ChangeAll, so that whoever is notified finds the source and field count already
    // in step.
    document_.NotifySettingsChanged();
}

void ContentCommand::redo() {
    Apply(after_, fieldsAfter_);
}

void ContentCommand::undo() {
    Apply(before_, fieldsBefore_);
}

}  // namespace ardevo
