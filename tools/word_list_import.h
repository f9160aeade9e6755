#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/diagnostic.h"
#include "tools/quiz_source.h"

namespace ardevo {

// A word list from another program made into quiz sources, so that the builder checks and
// builds it like a source its author wrote.

enum class WordListFormat {
    Csv,    // a spreadsheet's CSV or TSV
    Kvtml,  // the XML vocabulary files of the KDE education programs
    Anki,   // a flash-card program's "notes in plain text" export
};

std::optional<WordListFormat> WordListFormatNamed(std::string_view name);  // csv, kvtml, anki

// Items a level gets when the list says nothing of levels.
inline constexpr int DefaultItemsPerLevel = 10;

struct WordListOptions {
    std::optional<WordListFormat> from;  // else the file's extension says
    // Columns by 1-based number or by name (a header's, an identifier's name or locale).
    std::optional<std::string> question;  // default: the first column
    std::vector<std::string> answers;     // default: the second; several make display mode 2
    std::optional<std::string> level;     // CSV only
    bool header = false;                  // the first row names the columns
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
    Diagnostics diagnostics;           // nothing may be written when there is any
    std::vector<std::string> notices;  // what was skipped or replaced
    bool ok() const { return diagnostics.empty() && !quizzes.empty(); }
};

// Whether the file's name makes it a word list (.csv, .tsv, .kvtml, .txt) rather than a source.
bool HasWordListExtension(const std::filesystem::path& path);

// Reads the word list and makes its quizzes. Every text is trimmed and checked against the code
// page it goes into here, with its line and column; the rest of the rules are the builder's.
// The quizzes are named after the file (NAME, or NAME-1 to NAME-N with a split) and their
// messages name the word list, its lines and columns.
WordListImport ImportWordList(const std::filesystem::path& path, const WordListOptions& options);

}  // namespace ardevo
