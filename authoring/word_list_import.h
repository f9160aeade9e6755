#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "authoring/diagnostic.h"
#include "authoring/quiz_source.h"
#include "authoring/text_encoding.h"

namespace ardevo {

// A word list from another program made into quiz sources, so that the builder checks and
// builds it like a source its author wrote.

enum class WordListFormat {
    Csv,    // a spreadsheet's CSV or TSV
    Kvtml,  // the XML vocabulary files of the KDE education programs
    Anki,   // a flash-card program's "notes in plain text" export
    Ods,    // an OpenDocument spreadsheet
    Xlsx,   // an Office Open XML workbook
};

// csv, kvtml, anki, ods, xlsx
std::optional<WordListFormat> WordListFormatNamed(std::string_view name);

// Items a level gets when the list says nothing of levels.
inline constexpr int DefaultItemsPerLevel = 10;

struct WordListOptions {
    std::optional<WordListFormat> from;  // else the file's extension says
    // Columns by 1-based number or by name (a header's, an identifier's name or locale).
    std::optional<std::string> question;   // default: the first column
    std::vector<std::string> answers;      // default: the second; several make display mode 2
    std::optional<std::string> level;      // CSV and spreadsheets only
    bool header = false;                   // the first row names the columns
    std::optional<TextEncoding> encoding;  // CSV only; else as the bytes say
    std::optional<std::string> sheet;      // spreadsheets only; else the first
    int perLevel = DefaultItemsPerLevel;
    std::optional<std::string> title;
    bool transliterate = false;
    // --format: the first format holds a list's texts to its code pages; without it, or with
    // the second, any text is taken and ardevo-make chooses the format.
    std::optional<QuizFormat> format;
    int split = 0;  // 0: one quiz; N: N numbered quizzes
    SourceDate today;
};

struct ImportedQuiz {
    std::string baseName;  // of its quiz file, its data files and its source files
    QuizSource source;
};

struct WordListImport {
    std::vector<ImportedQuiz> quizzes;
    std::size_t quizCount = 0;         // the quizzes made, kept here or handed on
    Diagnostics diagnostics;           // nothing may be written when there is any
    std::vector<std::string> notices;  // what was skipped or replaced
    bool ok() const { return diagnostics.empty() && quizCount > 0; }
};

// Takes the quizzes one at a time; false stops the import.
using QuizSink = std::function<bool(ImportedQuiz&&)>;

// Whether the file's name makes it a word list (.csv, .tsv, .kvtml, .txt, .ods, .xlsx) rather than
// a source.
bool HasWordListExtension(const std::filesystem::path& path);

// Reads the word list and makes its quizzes. Every text is trimmed and checked against the code
// page it goes into here, with its line and column; the rest of the rules are the builder's.
// The quizzes are named after the file (NAME, or NAME-1 to NAME-N with a split) and their
// messages name the word list, its lines and columns.
WordListImport ImportWordList(const std::filesystem::path& path, const WordListOptions& options);
// The same, each quiz handed to `each` as soon as it is made rather than kept, so that a list
// split into many quizzes never holds them all as sources (a CSV file is read a piece at a time
// and its items kept packed either way). Quizzes are handed on only when the whole list passed
// its checks.
WordListImport ImportWordList(const std::filesystem::path& path, const WordListOptions& options,
                              const QuizSink& each);

}  // namespace ardevo
