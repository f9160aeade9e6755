#pragma once

#include <QDialog>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "authoring/csv_table.h"
#include "authoring/quiz_source.h"
#include "authoring/word_list_import.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QListWidget;
class QSpinBox;
class QTableWidget;

namespace ardevo {

// "Importer une liste": how to read one word list (format, sheet, encoding, header row, which
// columns are the question and the answers, where the levels come from), with a preview of its
// first rows as the file holds them, read again as the choices change. It only chooses: the
// import itself is ImportWordList's, with the options it gives.
class ListImportDialog : public QDialog {
    Q_OBJECT

public:
    explicit ListImportDialog(std::filesystem::path path, QWidget* parent = nullptr);

    // The choices as ImportWordList takes them (its date is the caller's).
    WordListOptions Options() const;

    // Rows the preview shows at most.
    static constexpr int PreviewRows = 20;
    // The level choice's entries besides the columns.
    static constexpr int LevelsByCount = -2;
    static constexpr int OneLevel = -1;

    QComboBox* FormatBox = nullptr;  // data: WordListFormat
    QComboBox* SheetBox = nullptr;
    QComboBox* EncodingBox = nullptr;  // data: -1 as the bytes say, else TextEncoding
    QCheckBox* HeaderCheck = nullptr;
    QComboBox* QuestionBox = nullptr;   // data: the column from 0
    QListWidget* AnswerList = nullptr;  // checkable, data: the column from 0
    QComboBox* LevelBox = nullptr;      // data: the column from 0, LevelsByCount or OneLevel
    QSpinBox* PerLevelBox = nullptr;
    QTableWidget* Preview = nullptr;
    QLabel* Problem = nullptr;  // why the file cannot be read so, empty when it can
    QDialogButtonBox* Buttons = nullptr;

private:
    // The file read with the format, sheet and encoding chosen; the header and the columns
    // take their guessed defaults.
    void ReadFile();
    void OfferColumns(bool defaults);
    void ShowPreview();
    std::string ColumnName(std::size_t column) const;
    std::size_t FirstDataRow() const;

    std::filesystem::path path_;
    std::vector<CsvRow> rows_;                     // as read, the header row too
    std::vector<std::vector<std::string>> names_;  // a column's name the format gives (KVTML, Anki)
    std::vector<int> otherColumns_;                // from 1: no word (an export's tags)
    std::vector<std::string> sheets_;
    std::size_t columnCount_ = 0;
    int lastQuestion_ = 0;  // the question column before the latest choice
    bool updating_ = false;
};

// Asks the word list's file through the platform services, then the import's options; the
// source ImportWordList makes of it (items, columns, labels, prompt, cycle numbers), or nothing
// when the author cancels either. A list that cannot be imported so is said in a message and
// the options are asked again: nothing half imported ever comes back.
std::optional<QuizSource> ImportWordListInteractively(QWidget* parent);

// The same for a file already chosen.
std::optional<QuizSource> ImportWordListFrom(const std::filesystem::path& path, QWidget* parent);

}  // namespace ardevo
