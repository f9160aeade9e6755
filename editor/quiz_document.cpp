/*
 * Holds the quiz being edited and turns the grid's and the form's edits into commands on one undo
 * stack. An editing method checks or clamps its arguments, works out the rows or the source before
 * and after from source_, and pushes a command; source_ itself is not touched there. Edits that
 * would change nothing are mostly caught before the push, so that they leave no undo step. Changes
 * to the columns and imports replace the whole source through ReplaceContent, with the field count
 * kept beside it. Fields count from 0, while the grid's columns and the source's column numbers
 * count from 1, grid column 0 being the level.
 */
#include "editor/quiz_document.h"

#include <algorithm>
#include <numeric>

#include "editor/edit_commands.h"
#include "editor/items_table_model.h"
#include "editor/quiz_check.h"
#include "editor/quiz_settings.h"

namespace ardevo {

namespace {

// A new row's level: the one above it, where the teacher is typing.
std::int16_t LevelAt(const QuizSource& source, int row) {
    if (source.items.empty())
        return 1;
    // Clamped at both ends: row 0 has none above and takes the level of the present first row, and
    // a row past the end takes the last one's.
    const int above = std::clamp(row - 1, 0, static_cast<int>(source.items.size()) - 1);
    return source.items[static_cast<std::size_t>(above)].level;
}

SourceItem EmptyItem(std::int16_t level, int fields) {
    SourceItem item;
    item.level = level;
    item.fields.assign(static_cast<std::size_t>(fields), std::string());
    return item;
}

}  // namespace

// The widest of the column numbers and the rows, since rows may be shorter than the columns ask:
// columns {1, 3} over rows of two fields give 3.
int FieldCountOf(const QuizSource& source) {
    int count = 0;
    for (const auto column : source.columns)
        count = std::max<int>(count, column);
    for (const auto& item : source.items)
        count = std::max(count, static_cast<int>(item.fields.size()));
    return count;
}

QuizSource NewQuizSource(SourceDate today) {
    QuizSource s;
    s.version = QuizVersion::V102;
    s.title = "Nouveau quiz";
    s.displayMode = 1;
    s.columns = {1, 2};
    s.initialLevel = 1;
    // A cycle of ten questions, eight right to pass: the tools' own defaults.
    s.questionsPerCycle = 10;
    s.minRightAnswers = 8;
    s.prompt = SourcePrompt{"Traduis : ", "", ""};
    s.rankingDate = today;
    // One blank row gives the grid a place to type; CheckQuiz leaves it out while its fields are
    // empty.
    s.items.push_back(EmptyItem(1, 2));
    return s;
}

// A tab or a line end inside a field would split it in the tab-separated items file. Each such
// character becomes one space, so "a\r\nb" gets two and the length stays the same.
std::string FieldText(const QString& text) {
    QString line = text;
    for (QChar& c : line) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    }
    return line.toStdString();
}

std::optional<std::int16_t> LevelFromText(const QString& text) {
    bool ok = false;
    const int level = text.trimmed().toInt(&ok);
    // The range is checked on the int, before the cast could wrap: "32767" passes, "32768" and "0"
    // do not. Empty text already fails in toInt.
    if (!ok || level < 1 || level > INT16_MAX)
        return std::nullopt;
    return static_cast<std::int16_t>(level);
}

// The field count is read from source_, as the parameter has been moved from by then; source_ must
// therefore stay declared before fieldCount_ in the class.
QuizDocument::QuizDocument(QuizSource source, QObject* parent)
    : QObject(parent),
      source_(std::move(source)),
      fieldCount_(FieldCountOf(source_)),
      items_(new ItemsTableModel(*this)) {}

QuizDocument::~QuizDocument() {
    // The commands reach the model, which goes with the document's children after this body.
    undo_.clear();
}

// Set directly, without a command: taking the saved name adds no undo step.
void QuizDocument::TakeSavedDataName(const std::string& dataName) {
    source_.dataName = dataName;
}

// False means the text or the place was refused; an accepted text that changes nothing still gives
// true. Columns run from 0 to fieldCount_ inclusive, because of the level column.
bool QuizDocument::EditCell(int row, int column, const QString& text) {
    if (row < 0 || row >= static_cast<int>(source_.items.size()) || column < 0 ||
        column > fieldCount_) {
        return false;
    }
    std::string after;
    if (column == 0) {
        const auto level = LevelFromText(text);
        if (!level)
            return false;
        // The level goes back to text from its number, so " 03 " is compared and stored as "3".
        after = std::to_string(*level);
    } else {
        after = FieldText(text);
    }
    const std::string before = items_->CellText(row, column).toStdString();
    if (before == after)
        return true;
    const QString what =
        column == 0
            ? QStringLiteral("Niveau de la ligne %1").arg(row + 1)
            : QStringLiteral("%1, ligne %2").arg(items_->FieldTitle(column - 1)).arg(row + 1);
    undo_.push(new SetCellCommand(*this, row, column, before, after, what));
    return true;
}

// A row equal to the number of items appends; anything beyond is brought back to that.
void QuizDocument::InsertRows(int row, int count) {
    row = std::clamp(row, 0, static_cast<int>(source_.items.size()));
    if (count <= 0)
        return;
    // LevelAt reads the list as it is before the insertion, so all the new rows share one level.
    std::vector<SourceItem> items(static_cast<std::size_t>(count),
                                  EmptyItem(LevelAt(source_, row), fieldCount_));
    undo_.push(new InsertItemsCommand(
        *this, row, std::move(items),
        count == 1 ? QStringLiteral("Ligne ajoutée") : QStringLiteral("Lignes ajoutées")));
}

void QuizDocument::RemoveRows(std::vector<int> rows) {
    // Sorted and without duplicates, the rows fall into runs of (first row, length): {5, 2, 3, 3}
    // gives (2, 2) and (5, 1).
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::vector<std::pair<int, int>> runs;
    for (const int row : rows) {
        if (row < 0 || row >= static_cast<int>(source_.items.size()))
            continue;
        // First plus length is the row that would continue the last run.
        if (!runs.empty() && runs.back().first + runs.back().second == row) {
            ++runs.back().second;
        } else {
            runs.emplace_back(row, 1);
        }
    }
    if (runs.empty())
        return;
    undo_.push(new RemoveItemsCommand(*this, std::move(runs),
                                      rows.size() == 1 ? QStringLiteral("Ligne supprimée")
                                                       : QStringLiteral("Lignes supprimées")));
}

bool QuizDocument::MoveRows(int first, int count, int delta) {
    const int rows = static_cast<int>(source_.items.size());
    // The block must stay whole inside the list after the move: of 5 rows, row 3 alone may go down
    // by 1 (3 + 1 + 1 = 5) but not by 2.
    if (count <= 0 || first < 0 || first + delta < 0 || first + count + delta > rows || delta == 0)
        return false;
    undo_.push(new MoveItemsCommand(
        *this, first, count, first + delta,
        delta < 0 ? QStringLiteral("Lignes montées") : QStringLiteral("Lignes descendues")));
    return true;
}

void QuizDocument::SortByLevel() {
    std::vector<int> order(source_.items.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts row indexes, not items: levels {2, 1, 2} give the order {1, 0, 2}. The stable sort
    // keeps the typed order within a level.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return source_.items[static_cast<std::size_t>(a)].level <
               source_.items[static_cast<std::size_t>(b)].level;
    });
    // A sorted permutation is the identity, so the rows are already in place.
    if (std::is_sorted(order.begin(), order.end()))
        return;
    undo_.push(new ReorderItemsCommand(*this, std::move(order), QStringLiteral("Tri par niveau")));
}

// Gives the number of clipboard cells that found no place. The table overwrites rows from `row` on
// and adds rows when it runs past the end; it never adds columns.
int QuizDocument::Paste(int row, int column, const ClipboardTable& table) {
    const int rows = static_cast<int>(source_.items.size());
    if (table.empty() || row < 0 || row > rows || column < 0 || column > fieldCount_)
        return 0;
    // Rows overwritten, the rest being added: 4 rows pasted at row 8 of 10 give 2 in `before` and
    // 4 in `after`.
    const int existing = std::min(rows - row, static_cast<int>(table.size()));
    std::vector<SourceItem> before(source_.items.begin() + row,
                                   source_.items.begin() + row + existing);
    std::vector<SourceItem> after = before;
    int leftOut = 0;
    for (std::size_t r = 0; r < table.size(); ++r) {
        // An added row starts with the level of the pasted row above it, so a level pasted there
        // carries down until another cell gives one.
        if (r >= after.size())
            after.push_back(
                EmptyItem(after.empty() ? LevelAt(source_, row) : after.back().level, fieldCount_));
        SourceItem& item = after[r];
        for (std::size_t c = 0; c < table[r].size(); ++c) {
            const int target = column + static_cast<int>(c);
            if (target > fieldCount_) {
                ++leftOut;
                continue;
            }
            const QString text = QString::fromStdString(table[r][c]);
            if (target == 0) {
                // A cell that is no level leaves the row's level as it was.
                if (const auto level = LevelFromText(text))
                    item.level = *level;
                else
                    ++leftOut;
                continue;
            }
            const auto field = static_cast<std::size_t>(target - 1);
            // A row may hold fewer fields than the grid shows; it grows only as far as this cell
            // needs.
            if (item.fields.size() <= field)
                item.fields.resize(field + 1);
            item.fields[field] = FieldText(text);
        }
    }
    undo_.push(new ChangeRowsCommand(*this, row, std::move(before), std::move(after),
                                     QStringLiteral("Collage")));
    return leftOut;
}

void QuizDocument::ClearCells(int top, int left, int bottom, int right) {
    const int rows = static_cast<int>(source_.items.size());
    top = std::max(top, 0);
    bottom = std::min(bottom, rows - 1);
    // Starts at column 1 at least: levels cannot be blank, so a selection over them leaves them
    // alone.
    left = std::max(left, 1);
    right = std::min(right, fieldCount_);
    if (top > bottom || left > right)
        return;
    std::vector<SourceItem> before(source_.items.begin() + top, source_.items.begin() + bottom + 1);
    std::vector<SourceItem> after = before;
    bool changed = false;
    for (auto& item : after) {
        for (int c = left; c <= right; ++c) {
            const auto field = static_cast<std::size_t>(c - 1);
            // A field missing from a short row is already empty and does not count as a change.
            if (field < item.fields.size() && !item.fields[field].empty()) {
                item.fields[field].clear();
                changed = true;
            }
        }
    }
    if (changed) {
        undo_.push(new ChangeRowsCommand(*this, top, std::move(before), std::move(after),
                                         QStringLiteral("Cellules effacées")));
    }
}

void QuizDocument::ChangeSettings(const QuizSource& settings, const QString& what) {
    undo_.push(new SettingsCommand(*this, SettingsOf(source_), SettingsOf(settings), what));
}

// The field count travels with the source because the source alone may not tell it: a column added
// to a list without rows leaves no trace there.
void QuizDocument::ReplaceContent(QuizSource after, int fieldCount, const QString& what) {
    undo_.push(new ContentCommand(*this, source_, fieldCount_, std::move(after), fieldCount, what));
}

// Title, columns, labels and the other settings come from the import too, not just its items.
void QuizDocument::ReplaceWithImport(const QuizSource& imported) {
    QuizSource after = imported;
    // The imported list is this quiz now: it is saved where this one is, under its name.
    after.dataName = source_.dataName;
    after.itemsFile = source_.itemsFile;
    after.tomlPath = source_.tomlPath;
    after.itemsPath = source_.itemsPath;
    ReplaceContent(std::move(after), FieldCountOf(imported), QStringLiteral("Liste importée"));
}

// Only the items are taken; this quiz keeps its own columns and settings. The grid widens if the
// import is wider: 2 fields and 3 give 3.
void QuizDocument::AddImportedItems(const QuizSource& imported) {
    QuizSource after = source_;
    // The pad rows at the end go: the list follows the last item typed.
    while (!after.items.empty() && BlankItem(after.items.back()))
        after.items.pop_back();
    after.items.insert(after.items.end(), imported.items.begin(), imported.items.end());
    ReplaceContent(std::move(after), std::max(fieldCount_, FieldCountOf(imported)),
                   QStringLiteral("Liste ajoutée"));
}

void QuizDocument::AddColumn() {
    QuizSource after = source_;
    const int fields = fieldCount_ + 1;
    // Rows that were shorter are filled up to the new width as well. The source's columns stay as
    // they are, so the new field is neither question nor answer yet.
    for (auto& item : after.items)
        item.fields.resize(static_cast<std::size_t>(fields));
    ReplaceContent(std::move(after), fields, QStringLiteral("Colonne ajoutée"));
}

// Gives the reason when the column must stay, nothing when it was removed.
std::optional<QString> QuizDocument::RemoveColumn(int field) {
    if (field < 0 || field >= fieldCount_)
        return QStringLiteral("Il n'y a pas de telle colonne.");
    const int number = field + 1;
    const auto& columns = source_.columns;
    if (!columns.empty() && columns[0] == number)
        return QStringLiteral("La colonne de la question ne peut pas être supprimée.");
    const auto answers = std::count_if(columns.begin() + std::min<std::size_t>(1, columns.size()),
                                       columns.end(), [&](std::int8_t c) { return c != number; });
    // Also the way out when the source has no columns at all, which is what lets the code below
    // read columns[0].
    if (answers == 0)
        return QStringLiteral("La seule colonne des réponses ne peut pas être supprimée.");
    QuizSource after = source_;
    for (auto& item : after.items) {
        if (static_cast<std::size_t>(field) < item.fields.size())
            item.fields.erase(item.fields.begin() + field);
    }
    // The columns after it move up by one; an answer column asked in it goes, with its label.
    std::vector<std::int8_t> kept = {columns[0] > number ? static_cast<std::int8_t>(columns[0] - 1)
                                                         : columns[0]};
    std::vector<std::string> labels;
    // Label c - 1 belongs to column c, as the question has none, and there may be fewer labels
    // than answers. Removing number 2 from columns {1, 2, 4} with labels {"a", "b"} leaves {1, 3}
    // and {"b"}.
    for (std::size_t c = 1; c < columns.size(); ++c) {
        if (columns[c] == number)
            continue;
        kept.push_back(columns[c] > number ? static_cast<std::int8_t>(columns[c] - 1) : columns[c]);
        if (c - 1 < source_.labels.size())
            labels.push_back(source_.labels[c - 1]);
    }
    after.columns = std::move(kept);
    after.labels = std::move(labels);
    ReplaceContent(std::move(after), fieldCount_ - 1, QStringLiteral("Colonne supprimée"));
    return std::nullopt;
}

std::optional<std::pair<int, int>> QuizDocument::FindNext(const QString& text, int row,
                                                          int column) const {
    const int rows = static_cast<int>(source_.items.size());
    if (text.isEmpty() || rows == 0 || fieldCount_ == 0)
        return std::nullopt;
    // Cells in reading order, the level columns left out: the one after (row, column) first.
    const long long cells = static_cast<long long>(rows) * fieldCount_;
    // Column 0 gives -1, one cell before the row's first field, so that a search from the level
    // column begins with that field: with 2 fields, row 1 starts at 1 and looks at cell 2 first.
    long long start = static_cast<long long>(std::clamp(row, 0, rows - 1)) * fieldCount_ +
                      std::clamp(column - 1, -1, fieldCount_ - 1);
    // Wraps past the end and comes to the starting cell last, so a sole match under the cursor is
    // found again.
    for (long long step = 1; step <= cells; ++step) {
        const long long cell = (start + step) % cells;
        const int r = static_cast<int>(cell / fieldCount_);
        const int f = static_cast<int>(cell % fieldCount_);
        const auto& fields = source_.items[static_cast<std::size_t>(r)].fields;
        if (static_cast<std::size_t>(f) < fields.size() &&
            QString::fromStdString(fields[static_cast<std::size_t>(f)])
                .contains(text, Qt::CaseInsensitive)) {
            return std::make_pair(r, f + 1);
        }
    }
    return std::nullopt;
}

}  // namespace ardevo
