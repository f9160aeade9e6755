// ardevo-make SOURCE [--out DIR] [--seed N] [--bundle] [word list options]: builds a quiz from its
// TOML source, or builds quizzes from a word list (CSV, TSV, KVTML, Anki export).
#include <CLI/CLI.hpp>
#include <ctime>
#include <iostream>

#include "authoring/format_choice.h"
#include "authoring/output_files.h"
#include "authoring/plural.h"
#include "authoring/quiz_save.h"
#include "authoring/source_reader.h"
#include "authoring/text_encoding.h"
#include "authoring/word_list_import.h"
#include "files/quiz_bundle.h"

namespace {

// The local date, not the UTC one. tm_year counts from 1900 and tm_mon from 0, so 126 and 0 become
// the year 2026 and month 1.
ardevo::SourceDate Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// Goes to standard error, which leaves standard output to the list of quizzes made.
void Print(const ardevo::Diagnostics& diagnostics) {
    for (const auto& d : diagnostics)
        std::cerr << ardevo::FormatDiagnostic(d) << "\n";
}

// Takes the highest level number, not the number of different levels: items at levels 1, 1 and 3
// count as 3 levels. A source without items gives 0.
std::string Summary(const ardevo::QuizSource& source) {
    std::int16_t levels = 0;
    for (const auto& item : source.items)
        levels = std::max(levels, item.level);
    return ardevo::Counted(source.items.size(), "item") + " in " + ardevo::Counted(levels, "level");
}

// What the command line chose, plus the state that the quizzes of one run share. It is passed by
// non-const reference because Stage hands on the generator and records unicodeNeeded.
struct Settings {
    std::filesystem::path source;
    std::filesystem::path folder;
    bool sourceOnly = false;
    bool bundle = false;
    std::optional<ardevo::QuizFormat> format;  // --format
    bool unicodeNeeded = false;                // --format 1 refused texts the Unicode format holds
    ardevo::RandomGenerator random;
    bool seedFromContent = false;  // no --seed
    // The quizzes of the folder, read once for all the quizzes of a run.
    std::shared_ptr<ardevo::FolderQuizzes> folderQuizzes = ardevo::ShareFolderQuizzes();
};

// After the refusals of texts the first format's code pages lack: the way out they do not name.
void PrintUnicodeAdvice(const Settings& settings) {
    // Silent unless Stage has noted such a refusal, so callers need not test first.
    if (settings.unicodeNeeded) {
        std::cerr << "ardevo-make: without --format 1 these texts are kept in the Unicode format "
                     "(format 2), which Ardevo opens\n";
    }
}

// Builds in the format the source needs and stages the quiz's files, and its bundle when asked.
// A first-format build says nothing of its format, as before.
ardevo::StagedQuiz Stage(ardevo::OutputFiles& files, Settings& settings,
                         const ardevo::QuizSource& source, const std::string& base,
                         const std::string& name) {
    ardevo::QuizStaging staging;
    staging.folder = settings.folder;
    staging.baseName = base;
    staging.format = settings.format;
    // Without --bundle the path stays unset. The extension is appended to the base name rather
    // than substituted, so a base name with a dot in it keeps its whole text.
    if (settings.bundle)
        staging.bundlePath = settings.folder / (base + std::string(ardevo::QuizBundleExtension));
    staging.seedFromContent = settings.seedFromContent;
    staging.folderQuizzes = settings.folderQuizzes;
    auto staged = ardevo::StageQuizSave(files, source, settings.random, staging);
    if (staged.format.format == ardevo::QuizFormat::Unicode)
        std::cerr << "ardevo-make: " << name << ": format 2 (Unicode): " << staged.format.reason
                  << "\n";
    // Once set, the flag stays set: when a list is split, a later quiz that builds must not erase
    // the refusal of an earlier one. A quiz that was built needs no advice, hence the second
    // condition.
    settings.unicodeNeeded =
        settings.unicodeNeeded || (staged.format.unicodeNeeded && !staged.built.quiz);
    return staged;
}

// Read, stage, commit, then remove what was replaced. Each step that fails returns 1 before the
// next, so a source with errors never reaches the staging.
int BuildSource(Settings& settings) {
    const auto read = ardevo::ReadQuizSource(settings.source, Today());
    Print(read.diagnostics);
    if (!read.ok())
        return 1;
    ardevo::OutputFiles files;
    // The quiz is named after the file without its extension, while messages name the file itself:
    // geo.toml gives geo and geo.toml.
    const auto staged = Stage(files, settings, read.source, settings.source.stem().string(),
                              settings.source.filename().string());
    Print(staged.built.diagnostics);
    if (!staged.built.quiz) {
        PrintUnicodeAdvice(settings);
        return 1;
    }
    // Commit runs only when staging succeeded, and the message is taken from whichever of the two
    // failed. The staged result lives until the return, so a ranking lock it holds covers the
    // commit.
    if (!staged.staged || !files.Commit()) {
        std::cerr << "ardevo-make: " << (staged.staged ? files.error() : staged.error) << "\n";
        return 1;
    }
    // Only after the commit: until then the replaced files may be the only good copy of the quiz.
    ardevo::RemoveReplacedFiles(files, staged.replaced);
    return 0;
}

// The importer calls the stage function below for its quizzes; the commit comes once, after the
// import has ended. Status 1 covers a failed import, build, staging or commit, and in each case
// the list of quizzes made is not printed.
int ImportWordList(Settings& settings, const ardevo::WordListOptions& options) {
    // Each quiz is built and staged as soon as it is made, so that a list split into many
    // quizzes never holds them all; nothing is put into place unless all of them are.
    ardevo::OutputFiles files;
    // Collected here rather than printed in the callback, so that they follow the importer's own
    // notices and diagnostics.
    ardevo::Diagnostics buildDiagnostics;
    bool buildFailed = false;
    std::vector<std::string> made;
    std::vector<std::filesystem::path> replaced;
    std::vector<ardevo::FileLock> lists;  // the learners' lists carried over, until the commit
    std::string stageError;
    // Captures the variables above by reference and returns whether the quiz was staged. Errors
    // cannot travel through that bool, so they are left in buildFailed, buildDiagnostics and
    // stageError.
    const auto stage = [&](ardevo::ImportedQuiz&& quiz) {
        // No quiz is built here, so formats, bundles, replaced files and locks play no part.
        if (settings.sourceOnly) {
            made.push_back(quiz.baseName + ".toml: " + Summary(quiz.source));
            return ardevo::StageQuizSource(files, settings.folder, quiz.baseName, quiz.source);
        }
        auto staged = Stage(files, settings, quiz.source, quiz.baseName, quiz.baseName + ".INW");
        buildDiagnostics.insert(buildDiagnostics.end(), staged.built.diagnostics.begin(),
                                staged.built.diagnostics.end());
        // A failed build is explained by its diagnostics, so it sets a flag and no stageError.
        if (!staged.built.quiz) {
            buildFailed = true;
            return false;
        }
        made.push_back(quiz.baseName + ".INW: " + Summary(quiz.source));
        replaced.insert(replaced.end(), staged.replaced.begin(), staged.replaced.end());
        // The lock is moved out because staged ends with this call, while the commit comes only
        // after the last quiz; left in place, it would be released too early.
        if (staged.rankingLock)
            lists.push_back(std::move(*staged.rankingLock));
        if (!staged.error.empty())
            stageError = staged.error;
        return staged.staged;
    };
    const auto imported = ardevo::ImportWordList(settings.source, options, stage);
    for (const auto& notice : imported.notices)
        std::cerr << notice << "\n";
    Print(imported.diagnostics);
    Print(buildDiagnostics);
    PrintUnicodeAdvice(settings);
    // The reasons were printed just above, so nothing is added. Returning here skips the commit.
    if (!imported.ok() || buildFailed)
        return 1;
    // Commit must stay last in this condition, since it runs only when no error is known. A
    // staging error takes precedence in the message over one from files.
    if (!stageError.empty() || !files.error().empty() || !files.Commit()) {
        std::cerr << "ardevo-make: " << (stageError.empty() ? files.error() : stageError) << "\n";
        return 1;
    }
    ardevo::RemoveReplacedFiles(files, replaced);
    // Each line already holds the file name and its summary, so joining it to the folder puts the
    // path in front of the whole text. A run that failed prints none of them.
    for (const auto& line : made)
        std::cout << (settings.folder / line).string() << "\n";
    return 0;
}

}  // namespace

// Declares the options, settles the folder, format and seed, then sends SOURCE to BuildSource or
// ImportWordList. As in those two, 1 is a failed build; 2 is a wrong command line.
int main(int argc, char** argv) {
    CLI::App app{
        "Builds a quiz: the .INW file named after SOURCE, and the .INT and .DIC files named by "
        "its data key. SOURCE is a quiz source (.toml) or a word list: a spreadsheet's CSV or "
        "TSV, a KVTML file, an Anki plain-text export (.txt), or an .ods or .xlsx spreadsheet."};
    app.set_version_flag("-v,--version", "ardevo-make " ARDEVO_VERSION);
    std::string source;
    std::string out;
    std::uint32_t seed = 0;
    app.add_option("SOURCE", source, "the quiz source (TOML, UTF-8) or a word list")->required();
    app.add_option("--out", out, "the folder to write into (default: beside the source)");
    bool bundle = false;
    app.add_flag("--bundle", bundle,
                 "also write NAME.ardevo, the quiz and its companions in one file to hand out");
    auto* seedOption =
        app.add_option("--seed", seed,
                       "seed of the stored texts' filler bytes, for output that is the same "
                       "from run to run (default: one taken from the content, which does too)");
    int format = 0;
    auto* formatOption =
        app.add_option("--format", format,
                       "1: the first format, whose texts are in code pages 850 and 1252; 2: the "
                       "Unicode format, every text in UTF-8 (default: the first whenever every "
                       "text fits its code pages, else 2)")
            ->check(CLI::IsMember({1, 2}));

    ardevo::WordListOptions options;
    options.today = Today();
    // Held as plain text first and copied into options only when given, so that an absent option
    // leaves the importer's own default in force.
    std::string from, question, level, title, encoding, sheet;
    bool sourceOnly = false;
    auto* group = app.add_option_group("word lists", "Options for a word list");
    auto* titleOption = group->add_option(
        "--title", title, "the quiz's title (default: the file's own title, else its name)");
    // Assigned inside the list below, because its count is needed again after parsing.
    CLI::Option* sheetOption = nullptr;
    // Everything in this list is refused for a quiz source. A new word list option has to be added
    // here, or it would be silently ignored for a TOML file.
    std::vector<CLI::Option*> listOptions = {
        group
            ->add_option("--from", from,
                         "read SOURCE as csv, kvtml, anki, ods or xlsx, whatever its name")
            ->check(CLI::IsMember({"csv", "kvtml", "anki", "ods", "xlsx"})),
        group
            ->add_option("--encoding", encoding,
                         "the CSV's encoding: utf-8, utf-16, windows-1252 or latin-1 (default: "
                         "its byte-order mark, else UTF-8 when it is valid UTF-8, else "
                         "Windows-1252)")
            ->check([](const std::string& name) {
                // For a CLI11 check an empty string means accepted; other text is the error shown.
                return ardevo::TextEncodingNamed(name)
                           ? std::string()
                           : "expected utf-8, utf-16, windows-1252 or latin-1";
            }),
        sheetOption = group->add_option(
            "--sheet", sheet,
            "the sheet of an .ods or .xlsx file to read, by name (default: the first)"),
        group->add_option("--question", question,
                          "the question column, by number (from 1) or name (default: 1)"),
        group->add_option("--answer", options.answers,
                          "an answer column, by number or name (default: 2); give it once per "
                          "answer column, several make a quiz with labelled answers"),
        group->add_option(
            "--level", level,
            "the column that gives each row's level, by number or name (CSV or spreadsheet)"),
        group->add_flag("--header", options.header,
                        "the first row names the columns (CSV or spreadsheet); implied when a "
                        "column is chosen by name"),
        group
            ->add_option("--per-level", options.perLevel,
                         "items a level gets when the list gives no levels (default: 10)")
            ->check(CLI::Range(1, 32767)),
        titleOption,
        group->add_flag("--transliterate", options.transliterate,
                        "replace characters the quiz cannot hold (oe for œ, ' for ’...) and say "
                        "how many"),
        group
            ->add_option("--split", options.split,
                         "make N numbered quizzes of the list (NAME-1 to NAME-N)")
            ->check(CLI::Range(1, 1000)),
        group->add_flag("--source-only", sourceOnly,
                        "write the TOML source and items file of the import instead of the quiz"),
    };
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }

    Settings settings;
    settings.source = source;
    // For lists/geo.csv this is lists. A bare geo.csv has an empty parent path, which makes the
    // output names relative to the current folder.
    settings.folder = out.empty() ? settings.source.parent_path() : std::filesystem::path(out);
    settings.sourceOnly = sourceOnly;
    settings.bundle = bundle;
    // Refused here because --source-only stages no quiz, which would leave nothing to bundle.
    if (bundle && sourceOnly) {
        std::cerr << "ardevo-make: --bundle writes a quiz, --source-only none\n";
        return 2;
    }
    if (formatOption->count() > 0) {
        // The check on --format lets only 1 and 2 through, so anything but 2 is 1. The importer is
        // told as well, since it prepares the texts before Stage sees them.
        settings.format = format == 2 ? ardevo::QuizFormat::Unicode : ardevo::QuizFormat::CodePage;
        options.format = settings.format;
    }
    // Without --seed the fillers come from the content: the same source always gives the same
    // bytes, and the program's editor, which saves so, agrees with a build of the source it wrote.
    if (seedOption->count() > 0)
        settings.random.Seed(seed);
    else
        settings.seedFromContent = true;

    // --from wins over the extension, so --from csv reads even a .toml file as a list.
    const bool wordList = !from.empty() || ardevo::HasWordListExtension(settings.source);
    if (!wordList) {
        // Counts are tested rather than values, so an option given with its default value is
        // refused too.
        for (const auto* option : listOptions) {
            if (option->count() > 0) {
                std::cerr << "ardevo-make: " << option->get_name()
                          << " applies to a word list (.csv, .tsv, .kvtml, .txt, .ods, .xlsx or "
                             "--from), not "
                             "to a quiz source\n";
                return 2;
            }
        }
        return BuildSource(settings);
    }
    // The parser has already limited the name to the five listed formats.
    if (!from.empty())
        options.from = ardevo::WordListFormatNamed(from);
    if (!question.empty())
        options.question = question;
    if (!level.empty())
        options.level = level;
    if (!encoding.empty())
        options.encoding = ardevo::TextEncodingNamed(encoding);
    // Sheet and title go by count, not by content, so a name given as an empty string is still
    // passed on.
    if (sheetOption->count() > 0)
        options.sheet = sheet;
    if (titleOption->count() > 0)
        options.title = title;
    return ImportWordList(settings, options);
}
