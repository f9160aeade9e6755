/*
 * Lets the user choose how a word list is read and turns it into a quiz. The import functions ask
 * for the file, run the dialog, pass its choices to ImportWordList and run the same dialog again
 * after a refusal. Inside it, ReadFile loads the first rows, OfferColumns fills the column choices
 * from them, and ShowPreview draws the sample and enables Ok; a change by the user enters this
 * chain at the first step it affects. Filling the controls emits their signals, so `updating_` is
 * held meanwhile to keep the handlers out.
 */
#include "editor/list_import_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "authoring/anki_export.h"
#include "authoring/csv_file_pieces.h"
#include "authoring/header_row.h"
#include "authoring/kvtml_reader.h"
#include "authoring/spreadsheet_table.h"
#include "authoring/text_encoding.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/qt_text.h"
#include "engine/platform_services.h"
#include "engine/program_state.h"
#include "files/file_access.h"

namespace ardevo {

namespace {

constexpr const char* Caption = "Importer une liste";

QString Text(std::string_view utf8) {
    // The length is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The extension of the file's name in lower case.
std::string ExtensionOf(const std::filesystem::path& path) {
    return QString::fromStdString(path.extension().string()).toLower().toStdString();
}

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    // The second search cannot fail, since a character that is not blank was just found. For "  ab
    // " the first is at 2 and the last at 3, which gives a length of 2.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool IsSheet(WordListFormat format) {
    return format == WordListFormat::Ods || format == WordListFormat::Xlsx;
}

// Only a table of cells has a header row and a level column; KVTML lessons and Anki decks give
// their own levels.
bool IsTable(WordListFormat format) {
    return format == WordListFormat::Csv || IsSheet(format);
}

// The format a file's name and first bytes say, as the import reads it without --from; a name
// it does not know is tried as a CSV list.
WordListFormat FormatOfFile(const std::filesystem::path& path) {
    const auto extension = ExtensionOf(path);
    if (extension == ".ods")
        return WordListFormat::Ods;
    if (extension == ".xlsx")
        return WordListFormat::Xlsx;
    if (extension == ".kvtml")
        return WordListFormat::Kvtml;
    if (extension == ".txt") {
        // A .txt name fits an Anki export and a plain list alike, so the start of the content
        // decides. A file that cannot be read falls through to CSV, whose reading then reports the
        // problem.
        const auto start = ReadFileStart(path, 4096);
        if (start && LooksLikeAnkiExport(std::string_view(
                         reinterpret_cast<const char*>(start->data()), start->size()))) {
            return WordListFormat::Anki;
        }
    }
    return WordListFormat::Csv;
}

// A level as a list writes it: a whole number of 1 to 32767.
bool IsLevel(std::string_view text) {
    // At most five digits keep stoi within an int: 99999 still converts and is then refused by the
    // range. "12" and "00012" pass; "0", "40000", "+3" and "1.5" do not.
    if (text.empty() || text.size() > 5 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    const int value = std::stoi(std::string(text));
    return value >= 1 && value <= INT16_MAX;
}

// What the first rows of a list hold, read as the import reads them.
struct ListTable {
    std::vector<CsvRow> rows;
    // For each column, its possible names in order of preference: name then locale for KVTML, one
    // name for Anki. CSV files and spreadsheets leave this empty, as their names stand in a header
    // row.
    std::vector<std::vector<std::string>> names;
    // Column numbers counted from 1, filled for Anki exports only; OfferColumns passes over these
    // columns when it sorts the others into words and numbers.
    std::vector<int> otherColumns;
    std::vector<std::string> sheets;
    // The sheet the reader says it read, which ReadFile then selects in the box.
    std::string sheet;
    // Empty when the reading succeeded. ReadFile shows any other text under the preview, and Ok
    // stays disabled while it is there.
    std::string problem;
};

std::string_view AsText(const Bytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

void ReadCsvStart(const std::filesystem::path& path, std::optional<TextEncoding> encoding,
                  ListTable& table) {
    auto pieces = CsvFilePieces::Open(path);
    if (!pieces) {
        table.problem = "cannot read the file";
        return;
    }
    const std::string_view start = pieces->Start();
    // A zip archive starts with these four bytes, and without this test a spreadsheet under
    // another name would go on to be read as text. Choosing an encoding by hand turns the test
    // off.
    if (!encoding && start.starts_with("PK\x03\x04")) {
        table.problem = "this is a zip archive, as an .ods or .xlsx spreadsheet is, not a CSV file";
        return;
    }
    const bool utf16Mark = start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF");
    // A chosen encoding decides alone. Without one, a UTF-16 byte order mark or content that is
    // not UTF-8 calls for decoding, and the file is examined only when there is no mark.
    const bool decode = encoding ? *encoding != TextEncoding::Utf8 : utf16Mark || !FileIsUtf8(path);
    if (decode) {
        // Only text that needs decoding is loaded whole; a UTF-8 file stays with the pieces opened
        // above.
        const auto bytes = ReadWholeFile(path);
        if (!bytes) {
            table.problem = "cannot read the file";
            return;
        }
        auto decoded = DecodeWordListText(AsText(*bytes), encoding);
        if (!decoded.ok()) {
            table.problem = decoded.error;
            return;
        }
        // From here on the pieces are those of the decoded text, so the delimiter and the rows are
        // found in the same way for every encoding.
        pieces = CsvFilePieces::FromText(std::move(decoded.utf8));
    }
    // A .tsv list is split by tabs whatever its first lines look like, as the import splits it.
    const char delimiter = ExtensionOf(path) == ".tsv" ? '\t' : DetectCsvDelimiter(pieces->Start());
    CsvRead read;
    // One piece is enough for the preview and for guessing the columns; an error further down the
    // list is not seen here. ImportWordList is given the path and not these rows.
    pieces->Next(delimiter, read);
    if (!read.ok()) {
        table.problem = "line " + std::to_string(read.errorLine) + ": " + read.error;
        return;
    }
    table.rows = std::move(read.rows);
}

ListTable ReadListTable(const std::filesystem::path& path, WordListFormat format,
                        const std::optional<std::string>& sheet,
                        std::optional<TextEncoding> encoding) {
    ListTable table;
    if (format == WordListFormat::Csv) {
        ReadCsvStart(path, encoding, table);
        return table;
    }
    const auto bytes = ReadWholeFile(path);
    if (!bytes) {
        table.problem = "cannot read the file";
        return table;
    }
    if (IsSheet(format)) {
        auto read = ReadSpreadsheet(
            AsBytes(AsText(*bytes)),
            format == WordListFormat::Ods ? SpreadsheetKind::Ods : SpreadsheetKind::Xlsx, sheet);
        // The names are kept along with the error and not instead of it, so the sheets the reader
        // did name stay on offer when there is a problem.
        table.sheets = std::move(read.sheetNames);
        table.sheet = std::move(read.sheetName);
        table.problem = std::move(read.error);
        table.rows = std::move(read.rows);
    } else if (format == WordListFormat::Kvtml) {
        auto read = ReadKvtml(AsText(*bytes));
        if (!read.document) {
            table.problem = "line " + std::to_string(read.errorLine) + ": " + read.error;
            return table;
        }
        for (const auto& identifier : read.document->identifiers)
            table.names.push_back({identifier.name, identifier.locale});
        for (const auto& entry : read.document->entries) {
            CsvRow row;
            row.line = entry.line;
            // One cell per translation, in order. A missing translation becomes an empty cell, so
            // that the ones after it stay in their own column.
            for (const auto& translation : entry.translations)
                row.fields.push_back({translation ? translation->text : std::string(), 0, 0});
            table.rows.push_back(std::move(row));
        }
    } else {
        auto read = ReadAnkiExport(AsText(*bytes));
        if (!read.export_) {
            table.problem = "line " + std::to_string(read.errorLine) + ": " + read.error;
            return table;
        }
        for (const auto& name : read.export_->columnNames)
            table.names.push_back({name});
        table.otherColumns = read.export_->otherColumns;
        table.rows = std::move(read.export_->rows);
    }
    return table;
}

// What the import says of a list it refused, in one message.
std::string ImportFailure(const std::filesystem::path& path, const WordListImport& result) {
    constexpr std::size_t Shown = 8;
    std::string text = "La liste " + path.filename().string() + " ne peut pas être importée :";
    // With 11 diagnostics, 8 are listed and the last line counts the other 3. The line number is
    // put in front only when there is one.
    for (std::size_t i = 0; i < result.diagnostics.size() && i < Shown; ++i) {
        const Diagnostic& d = result.diagnostics[i];
        text += "\n" + (d.line > 0 ? "ligne " + std::to_string(d.line) + " : " : std::string()) +
                d.message;
    }
    if (result.diagnostics.size() > Shown)
        text += "\n… et " + std::to_string(result.diagnostics.size() - Shown) + " de plus.";
    // A result can hold neither a quiz nor a diagnostic, and the message must still give a reason.
    if (result.diagnostics.empty())
        text += "\nelle ne donne aucun quiz.";
    return text;
}

}  // namespace

// The format and encoding boxes get their first values before the handlers are connected, so
// setting them reads nothing; the call to ReadFile at the end does the first reading.
ListImportDialog::ListImportDialog(std::filesystem::path path, QWidget* parent)
    : QDialog(parent), path_(std::move(path)) {
    setWindowTitle(QString::fromUtf8(Caption));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    form->addRow(QStringLiteral("Fichier :"), new QLabel(Text(path_.filename().string()), this));

    FormatBox = new QComboBox(this);
    FormatBox->addItem(QStringLiteral("CSV ou TSV"), static_cast<int>(WordListFormat::Csv));
    FormatBox->addItem(QStringLiteral("Classeur OpenDocument (.ods)"),
                       static_cast<int>(WordListFormat::Ods));
    FormatBox->addItem(QStringLiteral("Classeur Excel (.xlsx)"),
                       static_cast<int>(WordListFormat::Xlsx));
    FormatBox->addItem(QStringLiteral("Vocabulaire KVTML"),
                       static_cast<int>(WordListFormat::Kvtml));
    FormatBox->addItem(QStringLiteral("Export texte d'Anki"),
                       static_cast<int>(WordListFormat::Anki));
    // Each entry carries its enum value as data, and the choice is set and read through that, so
    // the order of the entries is free.
    FormatBox->setCurrentIndex(FormatBox->findData(static_cast<int>(FormatOfFile(path_))));
    form->addRow(QStringLiteral("&Format :"), FormatBox);

    SheetBox = new QComboBox(this);
    form->addRow(QStringLiteral("&Feuille :"), SheetBox);
    EncodingBox = new QComboBox(this);
    // -1 means that no encoding is imposed: Options and ReadFile pass one on only from 0 up.
    EncodingBox->addItem(QStringLiteral("Selon le fichier"), -1);
    EncodingBox->addItem(QStringLiteral("UTF-8"), static_cast<int>(TextEncoding::Utf8));
    EncodingBox->addItem(QStringLiteral("UTF-16"), static_cast<int>(TextEncoding::Utf16));
    EncodingBox->addItem(QStringLiteral("Windows-1252"),
                         static_cast<int>(TextEncoding::Windows1252));
    EncodingBox->addItem(QStringLiteral("Latin-1 (ISO-8859-1)"),
                         static_cast<int>(TextEncoding::Latin1));
    form->addRow(QStringLiteral("&Codage :"), EncodingBox);
    HeaderCheck = new QCheckBox(QStringLiteral("La première ligne &nomme les colonnes"), this);
    form->addRow(HeaderCheck);
    QuestionBox = new QComboBox(this);
    form->addRow(QStringLiteral("Colonne de la &question :"), QuestionBox);
    AnswerList = new QListWidget(this);
    AnswerList->setMaximumHeight(110);
    form->addRow(QStringLiteral("Colonnes des &réponses :"), AnswerList);
    LevelBox = new QComboBox(this);
    PerLevelBox = new QSpinBox(this);
    PerLevelBox->setRange(1, INT16_MAX);
    PerLevelBox->setValue(DefaultItemsPerLevel);
    PerLevelBox->setSuffix(QStringLiteral(" mots par niveau"));
    auto* levels = new QHBoxLayout;
    levels->addWidget(LevelBox, 1);
    levels->addWidget(PerLevelBox);
    auto* levelsLabel = new QLabel(QStringLiteral("&Niveaux :"), this);
    levelsLabel->setBuddy(LevelBox);
    form->addRow(levelsLabel, levels);

    layout->addWidget(new QLabel(QStringLiteral("Premières lignes du fichier :"), this));
    Preview = new QTableWidget(this);
    Preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Preview->setMinimumSize(480, 220);
    layout->addWidget(Preview, 1);
    Problem = new QLabel(this);
    Problem->setWordWrap(true);
    Problem->setStyleSheet(QStringLiteral("color: #c00000;"));
    layout->addWidget(Problem);
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Importer"));
    Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    layout->addWidget(Buttons);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    const auto reread = [this] {
        if (!updating_)
            ReadFile();
    };
    // These choices leave the rows as they are, so the file is not read again. `false` makes
    // OfferColumns keep the user's choices instead of guessing anew.
    const auto rechoose = [this] {
        if (updating_)
            return;
        OfferColumns(false);
        ShowPreview();
    };
    connect(FormatBox, &QComboBox::currentIndexChanged, this, [this] {
        if (updating_)
            return;
        // Another format has other sheets, or none.
        SheetBox->clear();
        ReadFile();
    });
    connect(SheetBox, &QComboBox::currentIndexChanged, this, reread);
    connect(EncodingBox, &QComboBox::currentIndexChanged, this, reread);
    connect(HeaderCheck, &QCheckBox::toggled, this, rechoose);
    connect(QuestionBox, &QComboBox::currentIndexChanged, this, rechoose);
    connect(LevelBox, &QComboBox::currentIndexChanged, this, rechoose);
    // A tick changes only the headers and the state of Ok. Rebuilding the list here would delete
    // the very item whose signal is being handled.
    connect(AnswerList, &QListWidget::itemChanged, this, [this] {
        if (!updating_)
            ShowPreview();
    });
    ReadFile();
}

WordListOptions ListImportDialog::Options() const {
    WordListOptions options;
    const auto format = static_cast<WordListFormat>(FormatBox->currentData().toInt());
    options.from = format;
    if (IsSheet(format) && SheetBox->currentIndex() >= 0)
        options.sheet = SheetBox->currentText().toStdString();
    if (format == WordListFormat::Csv && EncodingBox->currentData().toInt() >= 0)
        options.encoding = static_cast<TextEncoding>(EncodingBox->currentData().toInt());
    options.header = IsTable(format) && HeaderCheck->isChecked();
    // The options take columns as text counted from 1, while the controls hold them from 0: the
    // third column is 2 in the box and "3" in the options. The answers and the level are converted
    // alike.
    options.question = std::to_string(QuestionBox->currentData().toInt() + 1);
    for (int i = 0; i < AnswerList->count(); ++i) {
        const QListWidgetItem* item = AnswerList->item(i);
        if (item->checkState() == Qt::Checked)
            options.answers.push_back(std::to_string(item->data(Qt::UserRole).toInt() + 1));
    }
    // Values from 0 up are columns; the two choices that are no column lie below 0 and set the
    // group size instead.
    const int level = LevelBox->currentData().toInt();
    if (level >= 0) {
        options.level = std::to_string(level + 1);
    } else {
        // One level is a group larger than any quiz holds.
        options.perLevel = level == OneLevel ? INT16_MAX : PerLevelBox->value();
    }
    return options;
}

void ListImportDialog::ReadFile() {
    updating_ = true;
    const auto format = static_cast<WordListFormat>(FormatBox->currentData().toInt());
    // With nothing in the box, as at the first reading, no sheet is asked for, and the one the
    // reader names is selected below. The box has to be read here, before it is cleared and filled
    // again.
    std::optional<std::string> sheet;
    if (IsSheet(format) && SheetBox->currentIndex() >= 0)
        sheet = SheetBox->currentText().toStdString();
    std::optional<TextEncoding> encoding;
    if (EncodingBox->currentData().toInt() >= 0)
        encoding = static_cast<TextEncoding>(EncodingBox->currentData().toInt());
    ListTable table = ReadListTable(path_, format, sheet, encoding);
    rows_ = std::move(table.rows);
    names_ = std::move(table.names);
    otherColumns_ = std::move(table.otherColumns);
    sheets_ = std::move(table.sheets);
    // Rows can be of uneven length, so the widest one counts: two names and a row of four fields
    // make four columns.
    columnCount_ = names_.size();
    for (const auto& row : rows_)
        columnCount_ = std::max(columnCount_, row.fields.size());
    Problem->setText(table.problem.empty() ? QString()
                                           : QStringLiteral("Le fichier ne se lit pas ainsi : ") +
                                                 Text(table.problem));

    SheetBox->clear();
    for (const auto& name : sheets_)
        SheetBox->addItem(Text(name));
    // findText gives -1 when the name is not in the box, as for a format without sheets, and then
    // nothing is selected.
    SheetBox->setCurrentIndex(SheetBox->findText(Text(table.sheet)));
    SheetBox->setEnabled(IsSheet(format));
    EncodingBox->setEnabled(format == WordListFormat::Csv);
    HeaderCheck->setEnabled(IsTable(format));
    // A first row is a header only when it looks like one, as the tools point it out.
    const bool looksLikeHeader =
        IsTable(format) && FindHeaderLikeRow(rows_, {}, {0, 1}, std::nullopt, true).has_value();
    // This must come before OfferColumns, which skips the header row when it guesses. With
    // "Niveau" above 1, 2 and 3, the column holds only levels once the header is skipped;
    // otherwise that word would put it among the words.
    HeaderCheck->setChecked(looksLikeHeader);
    OfferColumns(true);
    updating_ = false;
    ShowPreview();
}

std::size_t ListImportDialog::FirstDataRow() const {
    // The result is 1 only when `rows_` has a first row, which ColumnName relies on when it takes
    // the front one.
    return HeaderCheck->isEnabled() && HeaderCheck->isChecked() && !rows_.empty() ? 1 : 0;
}

// An empty result means that the column has no name, and the callers then show its number alone. A
// header row takes precedence over `names_`; if it is shorter than the other rows, the columns
// past its end have no name.
std::string ListImportDialog::ColumnName(std::size_t column) const {
    if (FirstDataRow() == 1) {
        const auto& header = rows_.front().fields;
        return column < header.size() ? std::string(Trimmed(header[column].text)) : std::string();
    }
    if (column < names_.size()) {
        for (const auto& name : names_[column]) {
            if (!Trimmed(name).empty())
                return std::string(Trimmed(name));
        }
    }
    return {};
}

// Rebuilds the question, level and answer controls so that no column has two roles. The old
// choices are read before anything is cleared; `defaults` replaces them with guesses from the
// rows, otherwise they are kept and adapted to what changed.
void ListImportDialog::OfferColumns(bool defaults) {
    // The former value is put back at the end instead of false, because ReadFile calls this while
    // it holds the flag itself.
    const bool was = updating_;
    updating_ = true;
    const auto format = static_cast<WordListFormat>(FormatBox->currentData().toInt());
    const auto count = static_cast<int>(columnCount_);
    // An empty box has no valid data, as on the first call, so the question starts at column 0 and
    // the levels at groups.
    int question = QuestionBox->currentData().isValid() ? QuestionBox->currentData().toInt() : 0;
    int level = LevelBox->currentData().isValid() ? LevelBox->currentData().toInt() : LevelsByCount;
    std::vector<int> answers;
    for (int i = 0; i < AnswerList->count(); ++i) {
        if (AnswerList->item(i)->checkState() == Qt::Checked)
            answers.push_back(AnswerList->item(i)->data(Qt::UserRole).toInt());
    }
    if (defaults) {
        // Words are asked, whole numbers give the levels: the first two columns of words are the
        // question and its answer, and the first column of numbers the level, as a teacher's
        // list is usually laid out.
        const std::size_t first = FirstDataRow();
        std::vector<int> words, numbers;
        for (int c = 0; c < count; ++c) {
            // Blank cells count neither for nor against a column. It gives levels when it has at
            // least one filled cell and each filled cell is a level; a wholly blank column goes
            // with the words.
            bool filled = false, allLevels = true;
            for (std::size_t r = first; r < rows_.size(); ++r) {
                const auto& fields = rows_[r].fields;
                const auto cell = static_cast<std::size_t>(c) < fields.size()
                                      ? Trimmed(fields[static_cast<std::size_t>(c)].text)
                                      : std::string_view();
                if (cell.empty())
                    continue;
                filled = true;
                allLevels = allLevels && IsLevel(cell);
            }
            if (std::find(otherColumns_.begin(), otherColumns_.end(), c + 1) != otherColumns_.end())
                continue;
            if (filled && allLevels && IsTable(format)) {
                numbers.push_back(c);
            } else {
                words.push_back(c);
            }
        }
        // A list with the columns 1, chien, dog gives numbers {0} and words {1, 2}: the question
        // is column 1, the answer column 2 and the level column 0.
        question = words.empty() ? 0 : words.front();
        answers.clear();
        if (words.size() > 1) {
            answers.push_back(words[1]);
        } else if (count > 1) {
            // With fewer than two columns of words the answer comes from whatever else there is:
            // column 1, or column 0 when the question is elsewhere.
            answers.push_back(question == 0 ? 1 : 0);
        }
        level = numbers.empty() ? LevelsByCount : numbers.front();
    } else if (question != lastQuestion_) {
        // An answer column made the question gives its place to the old question.
        std::replace(answers.begin(), answers.end(), question, lastQuestion_);
    }
    // With no columns the upper bound would be -1, below the lower one, which std::clamp does not
    // allow; the max makes it 0.
    question = std::clamp(question, 0, std::max(count - 1, 0));
    // The level falls back to groups when its column is now the question, no longer exists or
    // belongs to a format without a level column. In a list of two number columns both guesses
    // land on column 0: it stays the question and the levels go by count.
    if (level == question || level >= count || (level >= 0 && !IsTable(format)))
        level = LevelsByCount;

    const auto label = [&](int c) {
        const std::string name = ColumnName(static_cast<std::size_t>(c));
        return name.empty() ? QStringLiteral("Colonne %1").arg(c + 1)
                            : QStringLiteral("Colonne %1 : %2").arg(c + 1).arg(Text(name));
    };
    QuestionBox->clear();
    for (int c = 0; c < count; ++c)
        QuestionBox->addItem(label(c), c);
    QuestionBox->setCurrentIndex(QuestionBox->findData(question));

    LevelBox->clear();
    LevelBox->addItem(QStringLiteral("Par groupes de"), LevelsByCount);
    LevelBox->addItem(QStringLiteral("Un seul niveau"), OneLevel);
    if (IsTable(format)) {
        for (int c = 0; c < count; ++c) {
            if (c != question)
                LevelBox->addItem(QStringLiteral("Donnés par la ") + label(c), c);
        }
    }
    LevelBox->setCurrentIndex(LevelBox->findData(level));
    // Kept for the next change of question, which swaps the roles: with question 0 and answer 2,
    // choosing 2 as the question makes 0 the answer.
    lastQuestion_ = question;
    PerLevelBox->setEnabled(level == LevelsByCount);

    AnswerList->clear();
    for (int c = 0; c < count; ++c) {
        // A column used as question or level is not listed, so its tick is lost: when it comes
        // back to the list later, it comes back unticked unless it takes over the old question's
        // place.
        if (c == question || c == level)
            continue;
        auto* item = new QListWidgetItem(label(c), AnswerList);
        item->setData(Qt::UserRole, c);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        const bool asked = std::find(answers.begin(), answers.end(), c) != answers.end();
        item->setCheckState(asked ? Qt::Checked : Qt::Unchecked);
    }
    updating_ = was;
}

void ListImportDialog::ShowPreview() {
    const int question = QuestionBox->currentData().toInt();
    const int level = LevelBox->currentData().toInt();
    PerLevelBox->setEnabled(level == LevelsByCount);
    std::vector<int> answers;
    for (int i = 0; i < AnswerList->count(); ++i) {
        if (AnswerList->item(i)->checkState() == Qt::Checked)
            answers.push_back(AnswerList->item(i)->data(Qt::UserRole).toInt());
    }
    const std::size_t first = FirstDataRow();
    // The inner min keeps the unsigned difference from wrapping below zero. A header and three
    // rows give 4 - 1 = 3 rows to show, or PreviewRows if that is less.
    const std::size_t shown = std::min(rows_.size() - std::min(first, rows_.size()),
                                       static_cast<std::size_t>(PreviewRows));
    // clear() removes the cells and headers but keeps the table's dimensions, so both counts are
    // set again each time.
    Preview->clear();
    Preview->setColumnCount(static_cast<int>(columnCount_));
    Preview->setRowCount(static_cast<int>(shown));
    QStringList headers;
    for (int c = 0; c < static_cast<int>(columnCount_); ++c) {
        QString header = QString::number(c + 1);
        if (c == question) {
            header += QStringLiteral(" · question");
        } else if (std::find(answers.begin(), answers.end(), c) != answers.end()) {
            header += QStringLiteral(" · réponse");
        } else if (c == level) {
            header += QStringLiteral(" · niveau");
        }
        const std::string name = ColumnName(static_cast<std::size_t>(c));
        if (!name.empty())
            header += QLatin1Char('\n') + Text(name);
        headers << header;
    }
    Preview->setHorizontalHeaderLabels(headers);
    QStringList lines;
    for (std::size_t r = 0; r < shown; ++r) {
        const CsvRow& row = rows_[first + r];
        // Rows are labelled with their line in the file and not their place in the preview, so
        // that a message naming a line can be matched to its row.
        lines << QString::number(row.line);
        for (std::size_t c = 0; c < row.fields.size(); ++c) {
            // The table takes ownership of the item and deletes it at the next clear(). A row
            // shorter than the others leaves its last cells without an item.
            Preview->setItem(static_cast<int>(r), static_cast<int>(c),
                             new QTableWidgetItem(Text(row.fields[c].text)));
        }
    }
    Preview->setVerticalHeaderLabels(lines);
    // Ok needs a file that was read without a problem, at least one ticked answer and two columns,
    // one to ask and one to answer.
    Buttons->button(QDialogButtonBox::Ok)
        ->setEnabled(Problem->text().isEmpty() && !answers.empty() && columnCount_ >= 2);
}

std::optional<QuizSource> ImportWordListFrom(const std::filesystem::path& path, QWidget* parent) {
    if (!Dialogs || !Platform)
        return std::nullopt;
    // The dialog is made once, outside the loop, so that after a refused import the user finds the
    // earlier choices as they were. The loop ends with a quiz or when the dialog is not accepted.
    ListImportDialog dialog(path, parent);
    for (;;) {
        if (Dialogs->RunDialog(dialog) != 1)
            return std::nullopt;
        WordListOptions options = dialog.Options();
        // Options() leaves the date unset, so it is filled in here at each attempt.
        const CalendarDate today = Platform->Today();
        options.today = {today.year, today.month, today.day};
        // Only the source of the first quiz is returned, however many the list gives. A result
        // that is ok but holds no quiz is treated as a refusal.
        WordListImport result = ImportWordList(path, options);
        // The notices speak of the command line's options; the grid shows what was imported.
        if (result.ok() && !result.quizzes.empty())
            return std::move(result.quizzes.front().source);
        Platform->MessageBox(FromQString(Text(ImportFailure(path, result))), Caption,
                             MessageIcon::Exclamation);
    }
}

std::optional<QuizSource> ImportWordListInteractively(QWidget* parent) {
    if (!Platform)
        return std::nullopt;
    FileDialogRequest request;
    request.caption = Caption;
    // Labels and patterns alternate between the bars, and semicolons separate the patterns of one
    // entry.
    request.filter =
        "Listes de mots (*.csv *.tsv *.txt *.ods *.xlsx *.kvtml)|"
        "*.csv;*.tsv;*.txt;*.ods;*.xlsx;*.kvtml|Tous les fichiers (*.*)|*.*|";
    request.mustExist = true;
    const auto path = Platform->FileDialog(request);
    if (!path)
        return std::nullopt;
    return ImportWordListFrom(*path, parent);
}

}  // namespace ardevo
