#pragma once

#include <QObject>
#include <QString>
#include <QUndoStack>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "authoring/quiz_source.h"
#include "editor/clipboard_table.h"

namespace ardevo {

class ItemsTableModel;

// A quiz being edited: its source, every change to it one step of its undo stack, and the quiz
// file it was opened from and is saved to. Only the undo commands change the source.
class QuizDocument : public QObject {
    Q_OBJECT
public:
    explicit QuizDocument(QuizSource source, QObject* parent = nullptr);
    ~QuizDocument() override;

    const QuizSource& Source() const { return source_; }
    ItemsTableModel& Items() { return *items_; }
    QUndoStack& UndoStack() { return undo_; }
    // The fields every row shows: at least those the columns ask and those any item has.
    int FieldCount() const { return fieldCount_; }

    // The .INW it is saved to; empty for a quiz never saved.
    const std::filesystem::path& QuizPath() const { return quizPath_; }
    void SetQuizPath(std::filesystem::path path) { quizPath_ = std::move(path); }
    // Whether the source (TOML and TSV) is written beside the quiz when it is saved.
    bool SavesSource() const { return savesSource_; }
    void SetSavesSource(bool saves) { savesSource_ = saves; }
    // Changed since it was opened or last saved; undoing back to that point is unchanged.
    bool IsModified() const { return !undo_.isClean(); }
    void MarkSaved() { undo_.setClean(); }
    // A value the save changed (the data name) that is no edit of the teacher's.
    void TakeSavedDataName(const std::string& dataName);

    // The edits, each one undo step; false (nothing done) when it cannot be made.
    // `column` 0 is the level, 1 + i field i.
    bool EditCell(int row, int column, const QString& text);
    void InsertRows(int row, int count);
    void RemoveRows(std::vector<int> rows);
    bool MoveRows(int first, int count, int delta);
    void SortByLevel();
    // Pastes the table with its top left cell at (row, column); rows past the last are added,
    // cells past the last column left out. Returns how many cells were left out.
    int Paste(int row, int column, const ClipboardTable& table);
    // Empties the field cells of the rectangle (levels stay).
    void ClearCells(int top, int left, int bottom, int right);
    void ChangeSettings(const QuizSource& settings, const QString& what);
    // An imported list: its settings and items instead of these, or its items after these.
    void ReplaceWithImport(const QuizSource& imported);
    void AddImportedItems(const QuizSource& imported);
    void AddColumn();
    // Why the field cannot go (the question, the only answer), or nothing when it went.
    std::optional<QString> RemoveColumn(int field);

    // The next field cell after (row, column) in reading order, wrapping, whose text holds
    // `text` ignoring capitals; nothing when none does.
    std::optional<std::pair<int, int>> FindNext(const QString& text, int row, int column) const;

    // The undo commands' own access.
    QuizSource& MutableSource() { return source_; }
    void SetFieldCount(int count) { fieldCount_ = count; }
    void NotifySettingsChanged() { emit SettingsChanged(); }

signals:
    // The settings changed (an edit, its undo or redo): the form shows them again.
    void SettingsChanged();

private:
    void ReplaceContent(QuizSource after, int fieldCount, const QString& what);

    QuizSource source_;
    int fieldCount_ = 0;
    QUndoStack undo_;
    ItemsTableModel* items_;  // a child
    std::filesystem::path quizPath_;
    bool savesSource_ = false;
};

// The fields a source's rows show.
int FieldCountOf(const QuizSource& source);

// A quiz from nothing: two fields asked question then answer, level 1, a title and today's
// ranking date; one empty row to type in.
QuizSource NewQuizSource(SourceDate today);

// A text as a field holds it: one line, so tabs and line breaks become spaces.
std::string FieldText(const QString& text);
// A level typed or pasted: a whole number from 1 to 32767, spaces around allowed.
std::optional<std::int16_t> LevelFromText(const QString& text);

}  // namespace ardevo
