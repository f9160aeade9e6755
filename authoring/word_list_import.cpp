/*
 * Makes quizzes from a word list in a CSV, spreadsheet, KVTML or Anki file. Run opens the file,
 * ReadTable brings it into one WordTable, Run settles the question, answer and level columns, and
 * MakeQuizzes checks the rows and passes finished quizzes to a sink. Errors and notices gather in
 * a shared result: an error does not stop the work where it is found, but at checkpoints that
 * compare the number of diagnostics with an earlier one. A CSV file comes in pieces, so its later
 * rows are read and cleaned only inside MakeQuizzes.
 */
#include "authoring/word_list_import.h"
#include "authoring/plural.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>

#include "authoring/anki_decks.h"
#include "authoring/anki_export.h"
#include "authoring/anki_markup.h"
#include "authoring/csv_file_pieces.h"
#include "authoring/csv_table.h"
#include "authoring/format_choice.h"
#include "authoring/header_row.h"
#include "authoring/item_store.h"
#include "authoring/kvtml_reader.h"
#include "authoring/quiz_builder.h"
#include "authoring/source_text.h"
#include "authoring/spreadsheet_table.h"
#include "files/code_page.h"
#include "files/file_access.h"
#include "files/quiz_format.h"
#include "files/random_generator.h"
#include "files/transliteration.h"

namespace ardevo {

namespace {

// Every item takes 4 bytes of the index file, whose positions stay below 32768.
constexpr std::size_t MostItemsOfAQuiz = PositionLimit / 4;

// A word list in the shape every format is read into: rows of cells, columns that may have
// names, and the levels the file gives, if any.
struct WordTable {
    // An inner list holds alternatives for one column, such as a KVTML identifier's name and
    // locale. The outer one may be shorter than columnCount.
    std::vector<std::vector<std::string>> names;  // per column, what chooses it by name
    std::vector<CsvRow> rows;
    // A CSV file's rows after those of its first piece, read a piece at a time.
    std::function<bool(CsvRead&)> moreRows;
    // Either empty or as long as `rows`, since MakeQuizzes reads it by row index. Empty means that
    // the file gives no levels this way.
    std::vector<int> rowLevels;     // by row, when the file groups its rows into lessons
    // They are passed over when columns are chosen by default; an option can still name them.
    std::vector<int> otherColumns;  // 1-based columns that are no word (an export's tags)
    std::optional<CsvField> title;
    // The widest row or list of names. For a CSV file it is measured on the first piece, and
    // column numbers in options are checked against it.
    std::size_t columnCount = 0;
    std::string cellWord = "field";  // what a cell and a row are called in messages
    bool html = false;               // the cells are HTML
    bool headerless = false;         // a CSV read without a header, which --header would take
    std::string rowWord = "row", rowsWord = "rows";
};

std::string Lower(std::string_view text) {
    std::string out;
    for (const char c : text)
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return out;
}

// The blanks trimmed off both ends of every imported text: a learner cannot type what they
// cannot see. The three-byte ones are the narrow and the figure non-breaking space.
constexpr std::string_view kBlanks[] = {" ", "\t", "\xC2\xA0", "\xE2\x80\xAF", "\xE2\x80\x87"};

// The length in bytes of one blank at the chosen end, or 0 when there is none.
std::size_t BlankLength(std::string_view text, bool atEnd) {
    if (text.empty())
        return 0;
    // Most texts start and end with a letter: one look at the byte that a blank would begin
    // (or end) with settles it.
    const auto edge = static_cast<unsigned char>(atEnd ? text.back() : text.front());
    // The multi-byte blanks begin and end with bytes from 0x80 on, so such an edge has to go on to
    // the full comparison from either side.
    if (edge != ' ' && edge != '\t' && edge < 0x80)
        return 0;
    for (const std::string_view blank : kBlanks) {
        if (atEnd ? text.ends_with(blank) : text.starts_with(blank))
            return blank.size();
    }
    return 0;
}

struct Trimmed {
    std::string_view text;
    std::size_t leading = 0;  // characters cut off the front
};

// The result is a view into `text`, which has to outlive it. `leading` counts characters, not
// bytes: a space and a non-breaking space cut three bytes but count as 2.
Trimmed Trim(std::string_view text) {
    Trimmed t{text, 0};
    // Cuts one blank at a time, since different kinds may be mixed. An empty text has blank length
    // 0, which ends both loops.
    while (const auto n = BlankLength(t.text, false)) {
        t.text.remove_prefix(n);
        ++t.leading;
    }
    while (const auto n = BlankLength(t.text, true))
        t.text.remove_suffix(n);
    return t;
}

bool IsNumber(std::string_view text) {
    // Five digits at most keep std::stoi from overflowing. "123456" is therefore no number, and
    // neither is anything with a sign.
    return !text.empty() && text.size() <= 5 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Twelve lines give the first ten and then " and 2 more".
std::string LineList(const std::vector<int>& lines) {
    constexpr std::size_t Shown = 10;
    std::string out;
    for (std::size_t i = 0; i < lines.size() && i < Shown; ++i)
        out += (i ? ", " : "") + std::to_string(lines[i]);
    if (lines.size() > Shown)
        out += " and " + std::to_string(lines.size() - Shown) + " more";
    return out;
}

class Importer {
public:
    // Keeps references to all four arguments, so they have to outlive the importer.
    Importer(const std::filesystem::path& path, const WordListOptions& options,
             WordListImport& result, const QuizSink& sink)
        : path_(path), options_(options), result_(result), sink_(sink) {}

    void Run();

private:
    void Error(int line, std::string message) {
        result_.diagnostics.push_back({path_, line, std::move(message)});
    }
    void Notice(std::string message) {
        result_.notices.push_back(path_.string() + ": " + std::move(message));
    }

    std::optional<WordTable> ReadTable(std::string_view text);
    bool OpenCsvPieces();
    std::optional<WordTable> ReadCsvFile(bool tabs);
    CsvRead ReadSheet(std::string_view bytes, SpreadsheetKind kind);
    std::optional<WordTable> ReadCsv(CsvRead read);
    std::optional<WordTable> ReadKvtml(std::string_view text);
    std::optional<WordTable> ReadAnki(std::string_view text);

    std::optional<std::size_t> Column(const WordTable& table, const std::string& spec,
                                      const std::string& option);
    std::optional<std::string> Text(std::string_view raw, const CsvField& where,
                                    const std::string& what, TextCodePage page);
    std::string ColumnName(const WordTable& table, std::size_t column);
    void MakeQuizzes(const WordTable& table, std::size_t question,
                     const std::vector<std::size_t>& answers, std::optional<std::size_t> level);
    QuizSource Defaults(const WordTable& table, std::size_t question,
                        const std::vector<std::size_t>& answers);
    struct PartSize {
        std::size_t items = 0;
        std::size_t levels = 0;
    };
    bool CheckIndexRoom(QuizSource probe, const std::vector<PartSize>& parts, bool levelsGiven);
    void RemoveMarkup(CsvRow& row, bool html, std::size_t question,
                      const std::vector<std::size_t>& answers);

    // Owned by the caller of the importer, as are the three references below.
    const std::filesystem::path& path_;
    const WordListOptions& options_;
    WordListImport& result_;
    const QuizSink& sink_;
    // Opened by Run before anything is read, and replaced by OpenCsvPieces when the text had to be
    // decoded. The table's moreRows reads from it, so it stays in place until MakeQuizzes is done.
    std::optional<CsvFilePieces> pieces_;
    // Counted by Text as it replaces characters, and reported once at the end of Run.
    TransliterationCounts replaced_;
    MarkupCounts markup_;
};

// Leaves pieces_ giving UTF-8 text, or reports an error and returns false. It has to run before
// the delimiter is detected.
bool Importer::OpenCsvPieces() {
    const std::string_view start = pieces_->Start();
    // A spreadsheet saved under a .csv name would read as 300 lines of Windows-1252 noise.
    if (!options_.encoding && start.starts_with("PK\x03\x04")) {
        Error(0,
              "this is a zip archive, as an .ods or .xlsx spreadsheet is, not a CSV file; "
              "say --from ods or --from xlsx");
        return false;
    }
    // UTF-8, the usual case, is read a piece at a time; a list in another encoding is decoded
    // whole first (a UTF-16 mark, a forced encoding, or bytes that are not UTF-8 anywhere).
    const bool utf16Mark = start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF");
    // The file is tested for UTF-8 only when no encoding is given and there is no UTF-16 mark.
    const bool decode = options_.encoding ? *options_.encoding != TextEncoding::Utf8
                                          : utf16Mark || !FileIsUtf8(path_);
    if (!decode)
        return true;
    const auto bytes = ReadWholeFile(path_);
    if (!bytes) {
        Error(0, "cannot read the file");
        return false;
    }
    const std::string_view whole(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    auto decoded = DecodeWordListText(whole, options_.encoding);
    if (!decoded.ok()) {
        Error(decoded.errorLine, decoded.error);
        return false;
    }
    // Guessing is not an error: the import goes on, and the notice gives the place of the first
    // byte that did not fit.
    if (decoded.guessed) {
        Notice("not valid UTF-8 (line " + std::to_string(decoded.notUtf8Line) + ", column " +
               std::to_string(decoded.notUtf8Column) +
               "), so read as Windows-1252 (say --encoding to read it otherwise)");
    }
    // The decoded text takes the place of the file's pieces, so ReadCsvFile reads both kinds
    // through the same calls.
    pieces_ = CsvFilePieces::FromText(std::move(decoded.utf8));
    return true;
}

// Repacks the sheet as a CSV read, error included, so that ReadCsv handles its header and its
// failures as it does for a CSV file.
CsvRead Importer::ReadSheet(std::string_view bytes, SpreadsheetKind kind) {
    auto sheet = ReadSpreadsheet(AsBytes(bytes), kind, options_.sheet);
    if (sheet.cellsPastLastColumn > 0) {
        Notice("skipped " + Counted(sheet.cellsPastLastColumn, "cell", "cells") + " past column " +
               std::to_string(SheetMaxColumns) + ", the most a quiz has");
    }
    CsvRead read;
    read.rows = std::move(sheet.rows);
    read.errorLine = sheet.errorLine;
    read.error = std::move(sheet.error);
    return read;
}

std::optional<WordTable> Importer::ReadCsvFile(bool tabs) {
    if (!OpenCsvPieces())
        return std::nullopt;
    // Detected only after OpenCsvPieces, because the start of a UTF-16 file shows no usable
    // delimiter until it is decoded. With tabs given nothing is detected.
    const char delimiter = tabs ? '\t' : DetectCsvDelimiter(pieces_->Start());
    CsvRead read;
    pieces_->Next(delimiter, read);
    if (pieces_->failed()) {
        Error(0, "cannot read the file");
        return std::nullopt;
    }
    // Only the first piece goes through ReadCsv, which takes off the header; the later ones hold
    // nothing but rows. The function that fetches them keeps `this`, so the table must not outlive
    // the importer.
    auto table = ReadCsv(std::move(read));
    if (table)
        table->moreRows = [this, delimiter](CsvRead& more) {
            return pieces_->Next(delimiter, more);
        };
    return table;
}

// Serves CSV files and spreadsheets alike. The first row becomes the names when there is a header,
// and otherwise stays an item.
std::optional<WordTable> Importer::ReadCsv(CsvRead read) {
    if (!read.ok()) {
        Error(read.errorLine, read.error);
        return std::nullopt;
    }
    WordTable table;
    table.rows = std::move(read.rows);
    // No guessing: a header and a first item look alike.
    const auto byName = [](const std::optional<std::string>& spec) {
        return spec && !IsNumber(Trim(*spec).text);
    };
    // Choosing a column by name implies a header even without --header: "--question Mot" makes the
    // first row names, while "--question 2" does not.
    bool header = options_.header || byName(options_.question) || byName(options_.level) ||
                  std::any_of(options_.answers.begin(), options_.answers.end(),
                              [&](const std::string& a) { return byName(a); });
    if (header) {
        if (table.rows.empty()) {
            Error(1, "the header row is missing: the file is empty");
            return std::nullopt;
        }
        for (const auto& field : table.rows.front().fields)
            table.names.push_back({std::string(Trim(field.text).text)});
    }
    // Measured while the header row is still there, so a header wider than the rows below it
    // counts with its full width.
    for (const auto& row : table.rows)
        table.columnCount = std::max(table.columnCount, row.fields.size());
    if (header)
        table.rows.erase(table.rows.begin());
    table.headerless = !header;
    return table;
}

std::optional<WordTable> Importer::ReadKvtml(std::string_view text) {
    // The namespace is spelled out because the member function of the same name hides the free
    // one.
    auto read = ardevo::ReadKvtml(text);
    if (!read.document) {
        Error(read.errorLine, read.error);
        return std::nullopt;
    }
    const KvtmlDocument& document = *read.document;
    WordTable table;
    table.cellWord = "translation";
    table.rowWord = "entry";
    table.rowsWord = "entries";
    table.columnCount = document.identifiers.size();
    for (const auto& identifier : document.identifiers)
        table.names.push_back({identifier.name, identifier.locale});
    if (document.title)
        table.title = CsvField{document.title->text, document.title->line, document.title->column};

    // Adds a row and its level together, which keeps rows and rowLevels the same length.
    const auto row = [&](std::size_t index, int level) {
        const KvtmlEntry& entry = document.entries[index];
        CsvRow out;
        out.line = entry.line;
        for (const auto& translation : entry.translations) {
            if (translation) {
                out.fields.push_back({translation->text, translation->line, translation->column});
            } else {
                // A missing translation still takes its place as an empty cell; without it the
                // later ones would slide into the wrong column.
                out.fields.push_back({"", entry.line, 0});
            }
        }
        // An identifier list shorter than the translations: the translations count.
        table.columnCount = std::max(table.columnCount, out.fields.size());
        table.rows.push_back(std::move(out));
        table.rowLevels.push_back(level);
    };
    std::vector<bool> placed(document.entries.size(), false);
    int level = 0;
    // A lesson without entries uses up no level: lessons of 3, 0 and 2 entries become levels 1 and
    // 2.
    for (const auto& lesson : document.lessons) {
        if (lesson.entries.empty())
            continue;
        ++level;
        for (const std::size_t index : lesson.entries) {
            row(index, level);
            placed[index] = true;
        }
    }
    // Entries in no lesson make one more level at the end; a file without lessons is one list.
    const int rest = level + 1;
    // The entries left over follow in file order. They come after the lessons' rows, so table
    // order need not be file order.
    for (std::size_t i = 0; i < document.entries.size(); ++i) {
        if (!placed[i])
            row(i, rest);
    }
    // Without a filled lesson each row was given level 1. Clearing the list makes MakeQuizzes cut
    // the rows into levels of perLevel items instead.
    if (level == 0)
        table.rowLevels.clear();

    if (document.translationsPastLastColumn > 0) {
        Notice("skipped " +
               Counted(document.translationsPastLastColumn, "translation", "translations") +
               " past identifier " + std::to_string(KvtmlMaxColumns) + ", the most a quiz has");
    }
    if (document.lessonEntriesRepeated > 0) {
        Notice(Counted(document.lessonEntriesRepeated, "entry is", "entries are") +
               " in more than one lesson; each stays in its first");
    }
    if (document.lessonEntriesUnknown > 0) {
        Notice("lessons name " + Counted(document.lessonEntriesUnknown, "entry", "entries") +
               " that the file does not hold; they are left out");
    }
    return table;
}

std::optional<WordTable> Importer::ReadAnki(std::string_view text) {
    auto read = ReadAnkiExport(text);
    if (!read.export_) {
        Error(read.errorLine, read.error);
        return std::nullopt;
    }
    AnkiExport& anki = *read.export_;
    WordTable table;
    table.rows = std::move(anki.rows);
    table.otherColumns = anki.otherColumns;
    table.html = anki.html;
    // The deck column counts from 1, with 0 for none, while LevelsFromDecks takes an index from 0.
    if (anki.deckColumn > 0) {
        auto decks = LevelsFromDecks(table.rows, static_cast<std::size_t>(anki.deckColumn - 1));
        std::string list;
        for (const auto& deck : decks.decks)
            list += (list.empty() ? "\"" : ", \"") + deck + "\"";
        if (!list.empty())
            Notice("the decks make the levels, in the order they first appear: " + list);
        table.rowLevels = std::move(decks.rowLevels);
    }
    for (const auto& name : anki.columnNames)
        table.names.push_back({std::string(Trim(name).text)});
    // Starts from the names and widens to the longest row, so a named column that no row fills can
    // still be chosen.
    table.columnCount = table.names.size();
    for (const auto& row : table.rows)
        table.columnCount = std::max(table.columnCount, row.fields.size());
    if (!anki.ignoredHeaders.empty()) {
        std::string keys;
        for (const auto& key : anki.ignoredHeaders)
            keys += (keys.empty() ? "#" : ", #") + key;
        Notice("header lines that change nothing here: " + keys);
    }
    return table;
}

// `text` is only the start of the file and serves to recognize an Anki export. Each format then
// reads the file through its own path.
std::optional<WordTable> Importer::ReadTable(std::string_view text) {
    const auto extension = Lower(path_.extension().string());
    auto format = options_.from;
    // A format given with --from wins over the extension. Without it, a .txt file is accepted only
    // when it looks like an Anki export.
    if (!format) {
        if (extension == ".csv" || extension == ".tsv") {
            format = WordListFormat::Csv;
        } else if (extension == ".ods" || extension == ".xlsx") {
            format = extension == ".ods" ? WordListFormat::Ods : WordListFormat::Xlsx;
        } else if (extension == ".kvtml") {
            format = WordListFormat::Kvtml;
        } else if (extension == ".txt" && LooksLikeAnkiExport(text)) {
            format = WordListFormat::Anki;
        } else {
            Error(0, extension == ".txt"
                         ? "a .txt file is read as an Anki export when it starts with its "
                           "#key:value header lines, and this one does not; for a tab-separated "
                           "list say --from csv"
                         : "cannot tell how to read this file from its name; say --from csv, "
                           "kvtml, anki, ods or xlsx");
            return std::nullopt;
        }
    }
    // The options can be checked only now that the format is known. One that does not fit is
    // refused instead of being ignored, before the file's rows are read.
    const bool sheet = *format == WordListFormat::Ods || *format == WordListFormat::Xlsx;
    if (options_.encoding && *format != WordListFormat::Csv) {
        Error(0,
              "--encoding: only a CSV or TSV file needs it; the other formats say their "
              "own encoding");
        return std::nullopt;
    }
    if (options_.sheet && !sheet) {
        Error(0, "--sheet: only an .ods or .xlsx file has sheets");
        return std::nullopt;
    }
    if (*format != WordListFormat::Csv && !sheet && (options_.level || options_.header)) {
        Error(0, std::string(options_.level ? "--level" : "--header") +
                     ": only a CSV or TSV file or a spreadsheet has a level column and a header "
                     "row; " +
                     (*format == WordListFormat::Kvtml ? "a KVTML file's lessons give the levels"
                                                       : "an Anki export names its columns in "
                                                         "#columns:"));
        return std::nullopt;
    }
    // The .tsv extension fixes the tab as delimiter. Under another name, even with --from csv, the
    // delimiter is detected.
    if (*format == WordListFormat::Csv)
        return ReadCsvFile(extension == ".tsv");
    // Only a CSV file is read a piece at a time; the others are read whole.
    const auto bytes = ReadWholeFile(path_);
    if (!bytes) {
        Error(0, "cannot read the file");
        return std::nullopt;
    }
    const std::string_view whole(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    switch (*format) {
        case WordListFormat::Ods:
            return ReadCsv(ReadSheet(whole, SpreadsheetKind::Ods));
        case WordListFormat::Xlsx:
            return ReadCsv(ReadSheet(whole, SpreadsheetKind::Xlsx));
        case WordListFormat::Kvtml:
            return ReadKvtml(whole);
        case WordListFormat::Anki:
            return ReadAnki(whole);
        // Already returned above; the case is there to complete the switch.
        case WordListFormat::Csv:
            break;
    }
    return std::nullopt;
}

// Turns a number or a name from an option into a column index from 0. On failure it reports an
// error that starts with the option's name and returns nothing.
std::optional<std::size_t> Importer::Column(const WordTable& table, const std::string& spec,
                                            const std::string& option) {
    const std::string_view wanted = Trim(spec).text;
    // Digits are taken as a position, never as a name: with three columns, "2024" is out of range
    // even if a column is called that.
    if (IsNumber(wanted)) {
        const auto n = static_cast<std::size_t>(std::stoi(std::string(wanted)));
        if (n >= 1 && n <= table.columnCount)
            return n - 1;
        Error(0, option + " " + std::string(wanted) + ": the file has " +
                     Counted(table.columnCount, "column", "columns") + ", numbered from 1");
        return std::nullopt;
    }
    const std::string lower = Lower(wanted);
    std::string known;
    // The first match wins when two columns share a name, and case does not matter. The names
    // passed on the way are collected for the error message.
    for (std::size_t c = 0; c < table.names.size(); ++c) {
        for (const auto& name : table.names[c]) {
            if (name.empty())
                continue;
            if (Lower(name) == lower)
                return c;
            known += (known.empty() ? "\"" : ", \"") + name + "\"";
        }
    }
    Error(0,
          option + " \"" + std::string(wanted) + "\": no column has that name" +
              (known.empty() ? std::string(" (the file names none)") : "; the names are " + known));
    return std::nullopt;
}

// Trims a text, replaces characters if asked to, and tries to encode it for the quiz. The result
// is still UTF-8; the encoding here only shows whether it would work. A text that fails is
// reported with its place in the file.
std::optional<std::string> Importer::Text(std::string_view raw, const CsvField& where,
                                          const std::string& what, TextCodePage page) {
    const Trimmed trimmed = Trim(raw);
    std::string text(trimmed.text);
    // origin[i]: the 1-based character of the trimmed text that character i + 1 comes from.
    std::vector<std::size_t> origin;
    if (options_.transliterate) {
        // A text that is not valid UTF-8 skips the replacing and goes as it is to the check below.
        if (const auto decoded = DecodeUtf8(text)) {
            std::string out;
            for (std::size_t i = 0; i < decoded->size(); ++i) {
                const char32_t c = (*decoded)[i];
                const auto replacement = TransliterationOf(c);
                const std::string piece = replacement ? std::string(*replacement) : EncodeUtf8(c);
                if (replacement)
                    ++replaced_[c];
                out += piece;
                // A replacement may be longer than its character: when the third character becomes
                // three, origin gains 3, 3, 3, so a problem in any of them points back to the same
                // place.
                origin.insert(origin.end(), CharacterCount(piece), i + 1);
            }
            text = std::string(Trim(out).text);
            // A replacement blank at either end was trimmed: shift the origins with it.
            const std::size_t lead = Trim(out).leading;
            origin.erase(origin.begin(), origin.begin() + static_cast<std::ptrdiff_t>(
                                                              std::min(lead, origin.size())));
        }
    }
    TextProblem problem;
    // Formats other than CodePage are checked as UTF-8, so the code page a caller asks for does
    // not limit them.
    if (options_.format != QuizFormat::CodePage)
        page = TextCodePage::Utf8;
    if (EncodeSourceText(text, page, problem))
        return text;
    // Without replacements origin is empty, and the problem's own column already counts in the
    // trimmed text.
    const std::size_t at = problem.column >= 1 && problem.column <= origin.size()
                               ? origin[problem.column - 1]
                               : problem.column;
    // A field at column 5 with one blank cut off and a problem at its character 3 gives 5 + 1 + 3
    // - 1 = column 8. Where the field's column is not known, the message counts characters within
    // the text.
    const auto place = where.column > 0
                           ? "column " + std::to_string(static_cast<std::size_t>(where.column) +
                                                        trimmed.leading + at - 1)
                           : "character " + std::to_string(at);
    std::string hint;
    // The hint is given only when the failing character itself has a replacement.
    if (const auto decoded = DecodeUtf8(text);
        decoded && problem.column >= 1 && problem.column <= decoded->size()) {
        if (TransliterationOf((*decoded)[problem.column - 1]))
            hint = " (--transliterate replaces it)";
    }
    Error(where.line, what + ", " + place + ": " + problem.message + hint);
    return std::nullopt;
}

// The first alternative that is not blank, so a KVTML identifier without a name falls back to its
// locale. An unnamed column gives an empty string.
std::string Importer::ColumnName(const WordTable& table, std::size_t column) {
    if (column >= table.names.size())
        return {};
    for (const auto& name : table.names[column]) {
        const auto trimmed = Trim(name).text;
        if (!trimmed.empty())
            return std::string(trimmed);
    }
    return {};
}

// Fills in what all parts of a split list share. The title, file names, items and cycle lengths
// differ by part and are set in makePart.
QuizSource Importer::Defaults(const WordTable& table, std::size_t question,
                              const std::vector<std::size_t>& answers) {
    QuizSource s;
    s.tomlPath = path_;
    s.itemsPath = path_;
    s.version = QuizVersion::V102;
    s.displayMode = answers.size() > 1 ? 2 : 1;
    // These number the new items' fields, not the file's columns: the question is always 1 and the
    // answers follow, as in `wanted` in MakeQuizzes. Run limits them to 127 in all, which fits the
    // 8-bit type.
    for (std::size_t i = 0; i <= answers.size(); ++i)
        s.columns.push_back(static_cast<std::int8_t>(i + 1));
    s.infoInQuiz = true;
    s.rankingLength = DefaultRankingLength;
    s.rankingDate = options_.today;
    s.display = DefaultDisplay();

    // The names of the columns say what is asked; they are checked like the texts they become.
    const auto nameText = [&](std::size_t column, const std::string& fallback) {
        // A name that cannot be encoded is reported by Text and replaced by the fallback, so the
        // work here goes on; MakeQuizzes sees the new diagnostic afterwards and stops.
        const std::string name = ColumnName(table, column);
        if (name.empty())
            return fallback;
        const CsvField where{name, 0, 0};
        return Text(name, where, "the name of column " + std::to_string(column + 1),
                    TextCodePage::AnsiThroughOem)
            .value_or(fallback);
    };
    const std::string asked = nameText(question, "");
    s.prompt = SourcePrompt{asked.empty() ? "Traduis : " : asked + " : ", "", ""};
    // Labels are made only when there are several answers, one for each in the same order.
    if (s.displayMode == 2) {
        for (std::size_t i = 0; i < answers.size(); ++i) {
            const std::string name = nameText(answers[i], "");
            s.labels.push_back(name.empty() ? "R\xC3\xA9ponse " + std::to_string(i + 1) + " :"
                                            : name + " :");
        }
    }
    return s;
}

// Works in stages: collect and check the rows, settle title and defaults, measure the parts, and
// only then build them. No quiz reaches the sink before the whole list has been read without an
// error.
void Importer::MakeQuizzes(const WordTable& table, std::size_t question,
                           const std::vector<std::size_t>& answers,
                           std::optional<std::size_t> levelColumn) {
    struct Taken {
        SourceItem item;
        int level = 0;  // as the file gives it; 0 when it gives none
    };
    ItemStore taken;
    // Past what one quiz can hold, a list that is not split is only counted: it is refused.
    std::size_t beyond = 0;
    int highestGiven = 0;
    std::vector<int> skipped;
    // The question comes first and then the answers; this order becomes the order of each item's
    // fields.
    std::vector<std::size_t> wanted = {question};
    wanted.insert(wanted.end(), answers.begin(), answers.end());
    // Earlier diagnostics are not counted, so the checks below react only to errors made here.
    const std::size_t errorsBefore = result_.diagnostics.size();
    // `r` numbers the rows of table.rows, the only ones that can have a level of their own.
    const auto take = [&](const CsvRow& row, std::size_t r) {
        const bool blank = std::all_of(row.fields.begin(), row.fields.end(),
                                       [](const CsvField& f) { return Trim(f.text).text.empty(); });
        // A row of blanks is dropped without a word; one that has some text but lacks an asked
        // cell is listed in a notice.
        if (blank)
            return;
        // Stands in for cells that a short row does not have. It carries the row's line, and
        // `cell` returns a reference to it, so it has to live as long as the row is being handled.
        const CsvField missing{"", row.line, 0};
        const auto cell = [&](std::size_t c) -> const CsvField& {
            return c < row.fields.size() ? row.fields[c] : missing;
        };
        if (std::any_of(wanted.begin(), wanted.end(),
                        [&](std::size_t c) { return Trim(cell(c).text).text.empty(); })) {
            skipped.push_back(row.line);
            return;
        }
        Taken t;
        t.item.line = row.line;
        bool columnsKnown = true;
        bool fine = true;
        // Goes on after a cell that fails, so that one run reports each bad cell of the row.
        for (const std::size_t c : wanted) {
            const CsvField& field = cell(c);
            auto text = Text(field.text, field, table.cellWord + " " + std::to_string(c + 1),
                             TextCodePage::Oem);
            fine = fine && text.has_value();
            t.item.fields.push_back(text.value_or(""));
            // Columns are useful only if they are known for every field and all on the item's own
            // line. One exception, such as a field after a quoted line break, clears the whole
            // list below.
            columnsKnown = columnsKnown && field.column > 0 && field.line == row.line;
            t.item.fieldColumns.push_back(field.column +
                                          static_cast<int>(Trim(field.text).leading));
        }
        if (!columnsKnown)
            t.item.fieldColumns.clear();
        if (levelColumn) {
            const auto value = Trim(cell(*levelColumn).text).text;
            // IsNumber comes first because std::stoi throws on a text without digits. "40000"
            // passes it but is above INT16_MAX, 32767.
            if (!IsNumber(value) || std::stoi(std::string(value)) < 1 ||
                std::stoi(std::string(value)) > INT16_MAX) {
                Error(row.line, "level \"" + std::string(value) +
                                    "\": expected a whole number from 1 to " +
                                    std::to_string(INT16_MAX));
                fine = false;
            } else {
                t.level = std::stoi(std::string(value));
            }
        } else if (!table.rowLevels.empty()) {
            // Only rows of table.rows may come here, since rowLevels has no entries for rows of
            // later pieces.
            t.level = table.rowLevels[r];
        }
        if (!fine)
            return;
        // Tracked apart from the store, because rows that are only counted also affect how many
        // levels the quiz would need.
        highestGiven = std::max(highestGiven, t.level);
        if (options_.split == 0 && taken.size() >= MostItemsOfAQuiz) {
            ++beyond;
        } else {
            taken.Add(t.item, t.level);
        }
    };
    // These rows had their markup removed in Run.
    for (std::size_t r = 0; r < table.rows.size(); ++r)
        take(table.rows[r], r);
    for (CsvRead more; table.moreRows && table.moreRows(more);) {
        // A piece that does not parse ends the reading; its diagnostic then stops the method at
        // the check below.
        if (!more.ok()) {
            Error(more.errorLine, more.error);
            break;
        }
        // Run saw only the first piece, so markup is removed here. The index 0 is not used,
        // because only CSV files have further pieces and they have no rowLevels.
        for (auto& row : more.rows) {
            RemoveMarkup(row, table.html, question, answers);
            take(row, 0);
        }
    }
    // Told only now, since the later pieces add to the counts.
    for (auto& notice : MarkupNotices(markup_))
        Notice(std::move(notice));
    // Asked for separately, because the loop above looks only at parse errors and would take a
    // failed read for the end of the list.
    if (pieces_ && pieces_->failed())
        Error(0, "cannot read the file");
    if (!skipped.empty()) {
        Notice("skipped " + Counted(skipped.size(), table.rowWord, table.rowsWord) +
               " without a question or an " + "answer (" +
               (skipped.size() == 1 ? "line " : "lines ") + LineList(skipped) + ")");
    }
    if (result_.diagnostics.size() != errorsBefore)
        return;
    const std::size_t total = taken.size() + beyond;
    if (total == 0) {
        Error(0, "no row has both a question and an answer");
        return;
    }

    const bool levelsGiven = levelColumn || !table.rowLevels.empty();
    // Brings items of one level together. levelOf starts a new level at every change of the given
    // one, so scattered items would otherwise make a level several times.
    if (levelsGiven)
        taken.SortByGivenLevel();
    const std::size_t parts = options_.split > 0 ? static_cast<std::size_t>(options_.split) : 1;
    // Each part needs at least one item.
    if (parts > total) {
        Error(0, "--split " + std::to_string(parts) + ": the list has only " +
                     Counted(total, "item", "items"));
        return;
    }

    // The order is --title, then the file's own title if it is not blank, then the file name
    // without its extension. An empty --title is kept as given.
    std::string title = options_.title.value_or("");
    int titleLine = 0;
    if (!options_.title && table.title && !Trim(table.title->text).text.empty()) {
        title = table.title->text;
        titleLine = table.title->line;
    }
    if (title.empty() && !options_.title)
        title = path_.stem().string();
    const CsvField titlePlace = options_.title ? CsvField{title, 0, 0}
                                : table.title  ? *table.title
                                               : CsvField{title, 0, 0};
    // The title is also the first information line, which passes through code page 850.
    const auto checkedTitle =
        Text(title, titlePlace, options_.title ? "--title" : "title", TextCodePage::AnsiThroughOem);
    if (!checkedTitle)
        return;

    // Column names that cannot be encoded show up here as new diagnostics, hence the check that
    // follows.
    const QuizSource base = Defaults(table, question, answers);
    if (result_.diagnostics.size() != errorsBefore)
        return;
    const std::string stem = path_.stem().string();
    // A list that gives its levels keeps them (renumbered from 1 in a part or across empty
    // lessons); one that does not is cut in order into levels of perLevel items.
    const bool renumber = !table.rowLevels.empty() || parts > 1;
    // Must be called for the items of a part in order, with lastGiven and level starting at 0,
    // because it carries its state there. Renumbered, the given levels 3, 3, 7 become 1, 1, 2.
    // Without given levels and with perLevel 10, the item at offset 25 falls in level 25 / 10 + 1
    // = 3.
    const auto levelOf = [&](std::size_t i, std::size_t from, int& lastGiven, int& level) {
        if (!levelsGiven) {
            level = static_cast<int>((i - from) / static_cast<std::size_t>(options_.perLevel)) + 1;
        } else if (!renumber) {
            level = taken.GivenLevel(i);
        } else if (taken.GivenLevel(i) != lastGiven) {
            lastGiven = taken.GivenLevel(i);
            ++level;
        }
        return static_cast<std::int16_t>(level);
    };
    // Builds part p from the items in [from, to). Its levels start again at 1 whenever they are
    // renumbered or cut by perLevel.
    const auto makePart = [&](std::size_t p, std::size_t from, std::size_t to) {
        ImportedQuiz quiz;
        quiz.baseName = parts == 1 ? stem : stem + "-" + std::to_string(p + 1);
        quiz.source = base;
        QuizSource& s = quiz.source;
        s.title = parts == 1 ? *checkedTitle
                             : *checkedTitle + " (" + std::to_string(p + 1) + "/" +
                                   std::to_string(parts) + ")";
        s.info[0] = s.title;
        if (titleLine > 0)
            s.places.Set("title", {titleLine, 0});
        s.dataName = quiz.baseName;
        s.itemsFile = quiz.baseName + ".tsv";
        int lastGiven = 0, level = 0;
        for (std::size_t i = from; i < to; ++i) {
            SourceItem item = taken.Item(i);
            item.level = levelOf(i, from, lastGiven, level);
            s.items.push_back(std::move(item));
        }
        // Cycles fitted to the levels: as many questions as a level has items on average, and
        // four right answers in five to pass.
        std::int16_t maxLevel = 0;
        for (const auto& item : s.items)
            maxLevel = std::max(maxLevel, item.level);
        // Rounded to the nearest whole number: 25 items in 10 levels give (25 + 5) / 10 = 3. The
        // lower bound of 1 guards the division.
        const auto perLevel = (s.items.size() + static_cast<std::size_t>(maxLevel) / 2) /
                              static_cast<std::size_t>(std::max<std::int16_t>(maxLevel, 1));
        // Each answer column is a question: a cycle asks every column of that many whole items.
        const auto questions =
            static_cast<std::int16_t>(std::clamp<std::size_t>(perLevel, 1, 50) * answers.size());
        // At most 50 items times 126 answer columns, 6300, which fits 16 bits.
        s.questionsPerCycle = questions;
        // Adding 4 before dividing by 5 rounds up: 10 questions need 8 right answers and 7 need 6.
        s.minRightAnswers = static_cast<std::int16_t>(std::max(1, (questions * 4 + 4) / 5));
        return quiz;
    };
    // Shares what is left among the parts still to come, so sizes differ by at most one and the
    // last part ends at `total`. Ten items in three parts end at 3, 6 and 10.
    const auto partEnd = [&](std::size_t p, std::size_t from) {
        return from + (total - from) / (parts - p);
    };

    // The parts' sizes first, so that a list too long for its quizzes is refused before any
    // is made.
    std::vector<PartSize> sizes;
    // Happens only without --split, so there is one part. Its items past the limit were not
    // stored, so the levels come from the highest one seen or from a division rounded up.
    if (beyond > 0) {
        sizes.push_back({total, levelsGiven
                                    ? static_cast<std::size_t>(highestGiven)
                                    : (total + static_cast<std::size_t>(options_.perLevel) - 1) /
                                          static_cast<std::size_t>(options_.perLevel)});
    } else {
        // Runs the same numbering as makePart, so the sizes match the quizzes built later.
        for (std::size_t p = 0, from = 0; p < parts; from = partEnd(p, from), ++p) {
            int lastGiven = 0, level = 0;
            std::int16_t top = 0;
            for (std::size_t i = from; i < partEnd(p, from); ++i)
                top = std::max(top, levelOf(i, from, lastGiven, level));
            sizes.push_back({partEnd(p, from) - from, static_cast<std::size_t>(top)});
        }
    }
    // One item on level 1 gives an index with exactly one item and one level, the amounts
    // CheckIndexRoom subtracts.
    ImportedQuiz probe = makePart(0, 0, 1);
    probe.source.items.front().level = 1;
    if (!CheckIndexRoom(std::move(probe.source), sizes, levelsGiven))
        return;
    if (beyond > 0) {
        // Not even split would a level table this long leave room for the items.
        Error(0, Counted(total, "item", "items") +
                     " are too many for one quiz: its index file would pass the " +
                     std::to_string(PositionLimit) + " bytes its 16-bit offsets address");
        return;
    }
    for (std::size_t p = 0, from = 0; p < parts; from = partEnd(p, from), ++p) {
        // Counted before the sink is asked, so a quiz that it turns down counts too. A false from
        // the sink ends the import without an error.
        ++result_.quizCount;
        if (!sink_(makePart(p, from, partEnd(p, from))))
            return;
    }
}

// The index file takes 4 bytes an item and 2 a level beside a part that does not depend on
// them: a quiz built of one item measures that part, so that a list too long for one quiz gets
// the number of quizzes to split it into before anything is built.
bool Importer::CheckIndexRoom(QuizSource probe, const std::vector<PartSize>& parts,
                              bool levelsGiven) {
    // A fixed seed will do, as only the size of the index is used from this quiz.
    RandomGenerator random(1);
    const auto built = BuildQuiz(probe, random, ChooseFormat(probe, options_.format).format);
    if (!built.quiz) {
        // The full build reports why; a list not kept whole never gets one.
        if (parts.size() == 1 && parts.front().items > MostItemsOfAQuiz) {
            result_.diagnostics.insert(result_.diagnostics.end(), built.diagnostics.begin(),
                                       built.diagnostics.end());
            return false;
        }
        return true;
    }
    // If the probe's index has 106 bytes, the fixed part is 100, and 1000 items in 50 levels need
    // 100 + 4000 + 100 = 4200.
    const std::size_t fixed = built.quiz->indexFile.size() - 4 - 2;
    const auto size = [&](std::size_t items, std::size_t levels) {
        return fixed + 4 * items + 2 * levels;
    };
    std::size_t total = 0, maxLevel = 0, largest = 0;
    bool over = false;
    for (const auto& part : parts) {
        maxLevel = std::max(maxLevel, part.levels);
        largest = std::max(largest, part.items);
        total += part.items;
        over = over || size(part.items, part.levels) > PositionLimit;
    }
    if (!over)
        return true;
    const auto perLevel = static_cast<std::size_t>(options_.perLevel);
    // Tries the smallest number of parts first and measures the largest part, rounded up: 10 items
    // in 3 parts give 4. Where the file gives levels, each part is assumed to have as many as the
    // fullest one now, so the estimate errs on the high side.
    for (std::size_t count = 2; count <= total; ++count) {
        const std::size_t items = (total + count - 1) / count;
        const std::size_t levels = levelsGiven ? maxLevel : (items + perLevel - 1) / perLevel;
        if (size(items, levels) > PositionLimit)
            continue;
        Error(0, Counted(largest, "item", "items") +
                     " are too many for one quiz: its index file would pass the " +
                     std::to_string(PositionLimit) +
                     " bytes its 16-bit offsets address; split the list with --split " +
                     std::to_string(count));
        return false;
    }
    // No number of parts makes the list fit. The caller goes on, and for a list with items that
    // were only counted it reports this itself.
    return true;
}

// The asked cells as a learner sees and types them.
void Importer::RemoveMarkup(CsvRow& row, bool html, std::size_t question,
                            const std::vector<std::size_t>& answers) {
    // `answer` tells WithoutMarkup whether the text will be typed or only shown. A short row has
    // nothing to clean in a column it lacks.
    const auto clean = [&](std::size_t c, bool answer) {
        if (c >= row.fields.size())
            return;
        CsvField& field = row.fields[c];
        auto text = WithoutMarkup(field.text, html, answer, markup_);
        // Where the text is no longer the written one, its columns say nothing.
        if (text != field.text) {
            field.text = std::move(text);
            field.column = 0;
        }
    };
    clean(question, false);
    for (const std::size_t c : answers)
        clean(c, true);
}

// The order matters: columns are chosen first, because only asked cells lose their markup, and the
// look for a header-like row comes after that, on the cleaned texts.
void Importer::Run() {
    // MakeQuizzes and CheckIndexRoom divide by this value.
    if (options_.perLevel < 1) {
        Error(0, "--per-level must be 1 or more");
        return;
    }
    pieces_ = CsvFilePieces::Open(path_);
    if (!pieces_) {
        Error(0, "cannot read the file");
        return;
    }
    auto table = ReadTable(pieces_->Start());
    if (!table)
        return;

    std::size_t question = 0;
    std::vector<std::size_t> answers;
    std::optional<std::size_t> level;
    // By default the first two columns that hold words.
    std::vector<std::size_t> words;
    for (std::size_t c = 0; c < table->columnCount; ++c) {
        if (std::find(table->otherColumns.begin(), table->otherColumns.end(),
                      static_cast<int>(c + 1)) == table->otherColumns.end()) {
            words.push_back(c);
        }
    }
    const std::size_t errorsBefore = result_.diagnostics.size();
    if (options_.question) {
        // The 0 only fills the gap: Column has already reported the error, and the import stops
        // before any quiz is made.
        question = Column(*table, *options_.question, "--question").value_or(0);
    } else if (!words.empty()) {
        question = words[0];
    }
    // A bad --answer does not end the loop, so one run names all of them.
    for (const auto& spec : options_.answers) {
        if (const auto c = Column(*table, spec, "--answer"))
            answers.push_back(*c);
    }
    if (options_.answers.empty()) {
        // The first word column other than the question: with "--question 2" the answer is column
        // 1.
        const auto next =
            std::find_if(words.begin(), words.end(), [&](std::size_t c) { return c != question; });
        if (next == words.end()) {
            Error(0, "the file has " + Counted(table->columnCount, "column", "columns") +
                         "; a quiz needs a question column and an answer column");
            return;
        }
        answers.push_back(*next);
    }
    if (options_.level)
        level = Column(*table, *options_.level, "--level");
    if (result_.diagnostics.size() != errorsBefore)
        return;
    // With the question that makes 127 columns, the most an 8-bit column number can hold.
    if (answers.size() + 1 > 127) {
        Error(0, "a quiz asks at most 126 answer columns");
        return;
    }
    // Each answer is compared with the question, the level and the answers before it. Column takes
    // names and numbers, so two different options can mean the same column.
    for (std::size_t i = 0; i < answers.size(); ++i) {
        const bool repeated =
            answers[i] == question || (level && answers[i] == *level) ||
            std::find(answers.begin(), answers.begin() + static_cast<std::ptrdiff_t>(i),
                      answers[i]) != answers.begin() + static_cast<std::ptrdiff_t>(i);
        if (repeated) {
            Error(0, "--answer: column " + std::to_string(answers[i] + 1) +
                         " is chosen twice; each column has one part");
            return;
        }
    }
    if (level && *level == question) {
        Error(0, "--level: column " + std::to_string(*level + 1) + " is the question column");
        return;
    }
    // Covers the rows read so far; MakeQuizzes does the same for those still to come.
    for (auto& row : table->rows)
        RemoveMarkup(row, table->html, question, answers);
    std::vector<std::size_t> asked = {question};
    asked.insert(asked.end(), answers.begin(), answers.end());
    // Only a notice: the row stays an item and the import goes on.
    if (const auto header =
            FindHeaderLikeRow(table->rows, table->names, asked, level, table->headerless)) {
        result_.notices.push_back(path_.string() + ":" + std::to_string(header->line) + ": " +
                                  header->message);
    }
    MakeQuizzes(*table, question, answers, level);

    // Has to follow MakeQuizzes, where Text does the counting. It is told even when the import
    // failed.
    if (!replaced_.empty()) {
        std::string list;
        // Text counts only characters that have a replacement, so the result of TransliterationOf
        // can be dereferenced here.
        for (const auto& [c, count] : replaced_) {
            list += (list.empty() ? "" : ", ") + DescribeCharacter(c) + " -> \"" +
                    std::string(*TransliterationOf(c)) + "\" " + Counted(count, "time", "times");
        }
        Notice("--transliterate replaced " + list);
    }
}

}  // namespace

// Takes the exact lower-case names; "CSV" gives nothing.
std::optional<WordListFormat> WordListFormatNamed(std::string_view name) {
    if (name == "csv")
        return WordListFormat::Csv;
    if (name == "kvtml")
        return WordListFormat::Kvtml;
    if (name == "anki")
        return WordListFormat::Anki;
    if (name == "ods")
        return WordListFormat::Ods;
    if (name == "xlsx")
        return WordListFormat::Xlsx;
    return std::nullopt;
}

// Judges by the name alone. A .txt file passes here, yet ReadTable refuses it without --from
// unless it looks like an Anki export.
bool HasWordListExtension(const std::filesystem::path& path) {
    const auto extension = Lower(path.extension().string());
    return extension == ".csv" || extension == ".tsv" || extension == ".kvtml" ||
           extension == ".txt" || extension == ".ods" || extension == ".xlsx";
}

// The quizzes go to `each` one at a time and are not kept, so result.quizzes stays empty and
// quizCount tells how many were made.
WordListImport ImportWordList(const std::filesystem::path& path, const WordListOptions& options,
                              const QuizSink& each) {
    WordListImport result;
    Importer(path, options, result, each).Run();
    return result;
}

WordListImport ImportWordList(const std::filesystem::path& path, const WordListOptions& options) {
    WordListImport result;
    // Takes each quiz over into the result and always asks for the next one.
    const QuizSink keep = [&](ImportedQuiz&& quiz) {
        result.quizzes.push_back(std::move(quiz));
        return true;
    };
    Importer(path, options, result, keep).Run();
    // With any error no quiz is handed out, so a caller never gets part of a list.
    if (!result.diagnostics.empty())
        result.quizzes.clear();
    return result;
}

}  // namespace ardevo
