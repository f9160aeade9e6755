#pragma once

#include <QUndoCommand>
#include <string>
#include <utility>
#include <vector>

#include "authoring/quiz_source.h"

namespace ardevo {

class QuizDocument;

// The changes to a quiz document, each undone exactly: what a change replaces is kept in it.

class SetCellCommand : public QUndoCommand {
public:
    SetCellCommand(QuizDocument& document, int row, int column, std::string before,
                   std::string after, const QString& text);
    void redo() override;
    void undo() override;

private:
    QuizDocument& document_;
    int row_, column_;
    std::string before_, after_;
};

class InsertItemsCommand : public QUndoCommand {
public:
    InsertItemsCommand(QuizDocument& document, int row, std::vector<SourceItem> items,
                       const QString& text);
    void redo() override;
    void undo() override;

private:
    QuizDocument& document_;
    int row_;
    std::vector<SourceItem> items_;  // while they are out of the document
    int count_;
};

// Rows taken out in runs of neighbours, each run kept with the row it started at.
class RemoveItemsCommand : public QUndoCommand {
public:
    using Run = std::pair<int, std::vector<SourceItem>>;
    RemoveItemsCommand(QuizDocument& document, std::vector<std::pair<int, int>> runs,
                       const QString& text);  // first row and count of each run, in order
    void redo() override;
    void undo() override;

private:
    QuizDocument& document_;
    std::vector<std::pair<int, int>> runs_;
    std::vector<std::vector<SourceItem>> taken_;
};

class MoveItemsCommand : public QUndoCommand {
public:
    MoveItemsCommand(QuizDocument& document, int from, int count, int to, const QString& text);
    void redo() override;
    void undo() override;

private:
    QuizDocument& document_;
    int from_, count_, to_;
};

// Rows from `row` changed, and rows added after them (a paste past the end).
class ChangeRowsCommand : public QUndoCommand {
public:
    ChangeRowsCommand(QuizDocument& document, int row, std::vector<SourceItem> before,
                      std::vector<SourceItem> after, const QString& text);
    void redo() override;
    void undo() override;

private:
    QuizDocument& document_;
    int row_;
    std::vector<SourceItem> before_, after_;
};

// The rows put in another order: row i becomes the row that was `order[i]`.
class ReorderItemsCommand : public QUndoCommand {
public:
    ReorderItemsCommand(QuizDocument& document, std::vector<int> order, const QString& text);
    void redo() override;
    void undo() override;

private:
    void Apply(const std::vector<int>& order);
    QuizDocument& document_;
    std::vector<int> order_, inverse_;
};

// The settings, without the items.
class SettingsCommand : public QUndoCommand {
public:
    SettingsCommand(QuizDocument& document, QuizSource before, QuizSource after,
                    const QString& text);
    void redo() override;
    void undo() override;

private:
    void Apply(const QuizSource& settings, int fields);
    QuizDocument& document_;
    QuizSource before_, after_;
    int fieldsBefore_, fieldsAfter_;
};

// The whole source and its field count (an import, a column added or removed).
class ContentCommand : public QUndoCommand {
public:
    ContentCommand(QuizDocument& document, QuizSource before, int fieldsBefore, QuizSource after,
                   int fieldsAfter, const QString& text);
    void redo() override;
    void undo() override;

private:
    void Apply(const QuizSource& source, int fields);
    QuizDocument& document_;
    QuizSource before_, after_;
    int fieldsBefore_, fieldsAfter_;
};

}  // namespace ardevo
