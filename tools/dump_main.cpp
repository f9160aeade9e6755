// ardevo-dump QUIZ.INW [--json | --source DIR | --kvtml FILE | --csv FILE | --pdf FILE --sheet
// KIND]: shows a quiz, or writes its source, or writes it as a word list for other programs, or
// prints one of its sheets.
// ardevo-dump --history DB --csv FILE: a learner's history, one row a learner, quiz and day.
#include <CLI/CLI.hpp>
#include <iostream>

#include "authoring/csv_writer.h"
#include "authoring/kvtml_writer.h"
#include "authoring/output_files.h"
#include "authoring/quiz_dump.h"
#include "authoring/quiz_loader.h"
#include "authoring/source_from_quiz.h"
#include "authoring/source_writer.h"
#include "tools/history_csv.h"
#include "tools/pdf_sheet.h"

namespace {

// Copies the text byte for byte, with no terminator added and no conversion, so the file gets what
// the writer produced.
ardevo::Bytes BytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// The name that stands for standard output, as tools take it.
constexpr std::string_view StandardOutput = "-";

// One text to a file, or to standard output for "-"; the exit status.
int WriteText(const std::string& target, const std::string& text) {
    // The flush belongs to the test: buffered output could otherwise fail only at exit, for
    // instance on a full disk, after a status of 0 had been chosen.
    if (target == StandardOutput) {
        if (!(std::cout << text << std::flush)) {
            std::cerr << "ardevo-dump: cannot write to standard output\n";
            return 1;
        }
        return 0;
    }
    // The result holds an error message, so an empty one means the file was written.
    if (const auto error = ardevo::WriteOutputFiles({{target, BytesOf(text)}})) {
        std::cerr << "ardevo-dump: " << *error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

// Exit status 2 means a wrong command line, 1 a failure to read, convert or write, 0 success.
// After the checks the branches run in a fixed order, each returning: history, PDF sheet, word
// list, printed dump, and last the source files.
int main(int argc, char** argv) {
    CLI::App app{
        "Shows a quiz as the program will use it, or writes a source that ardevo-make "
        "builds into the same quiz."};
    app.set_version_flag("-v,--version", "ardevo-dump " ARDEVO_VERSION);
    std::string quizFile;
    std::string sourceFolder;
    auto* quiz = app.add_option("QUIZ", quizFile, "the quiz file (.INW)");
    std::string historyFile;
    bool asJson = false;
    // The pointer is kept so that later options can name this one in their excludes.
    auto* json = app.add_flag("--json", asJson, "print the quiz as JSON");
    app.add_option("--source", sourceFolder,
                   "write NAME.toml and NAME.tsv into this folder, NAME being the quiz file's")
        ->excludes(json);
    std::string kvtmlFile, csvFile;
    auto* kvtml = app.add_option("--kvtml", kvtmlFile,
                                 "write the quiz as a KVTML 2 file: one identifier a column, one "
                                 "lesson a level (- for standard output)")
                      ->excludes(json)
                      ->excludes("--source");
    // This one name serves two jobs, the quiz as CSV and the history with --history, so it does
    // not require QUIZ itself.
    app.add_option("--csv", csvFile,
                   "write the quiz as CSV: a header row, a level column (- for standard output)")
        ->excludes(json)
        ->excludes("--source")
        ->excludes(kvtml);
    std::string pdfFile;
    ardevo::SheetRequest sheet;
    auto* pdf = app.add_option("--pdf", pdfFile, "print one sheet of the quiz into this PDF file")
                    ->excludes(json)
                    ->excludes("--source")
                    ->excludes(kvtml)
                    ->excludes("--csv");
    // The transformer replaces the word typed by its enum value and refuses a word that is not a
    // key here.
    const std::map<std::string, ardevo::SheetKind> kinds = {{"list", ardevo::SheetKind::List},
                                                            {"exam", ardevo::SheetKind::Exam},
                                                            {"key", ardevo::SheetKind::Key},
                                                            {"cards", ardevo::SheetKind::Cards}};
    // The need runs both ways: --pdf alone is refused for lack of a sheet kind, and --sheet alone
    // for lack of a file.
    pdf->needs(app.add_option("--sheet", sheet.kind, "the sheet: list, exam, key or cards")
                   ->transform(CLI::CheckedTransformer(kinds))
                   ->needs(pdf));
    // Plain integers cannot show whether they were given, so the option pointers are kept and
    // their counts asked later. That way --level 0 still counts as a choice of level.
    int level = 0, count = 0;
    auto* levelOption =
        app.add_option("--level", level, "only the items of this level")->needs(pdf);
    auto* countOption = app.add_option("--count", count, "draw this many items of each level")
                            ->check(CLI::PositiveNumber)
                            ->needs(pdf);
    // Stored straight into the request, which keeps its own default when the option is absent.
    app.add_option("--seed", sheet.seed, "the seed of the draw (1 unless given)")->needs(pdf);
    app.add_option("--history", historyFile,
                   "with --csv: write this history database as one row a learner, quiz and day")
        ->excludes(quiz)
        ->excludes(json)
        ->excludes("--source")
        ->excludes(kvtml)
        ->excludes(pdf)
        ->needs("--csv");
    try {
        app.parse(argc, argv);
        // QUIZ cannot be marked as required, since --history works without it. Throwing inside the
        // try sends this case through the same message and exit status as the parser's own errors.
        if (quizFile.empty() && historyFile.empty())
            throw CLI::RequiredError("QUIZ");
    } catch (const CLI::ParseError& e) {
        // Help and version requests also arrive as exceptions, with exit code 0; the parser's
        // various error codes all become 2.
        return app.exit(e) == 0 ? 0 : 2;
    }
    for (auto* option :
         {app.get_option("--source"), app.get_option("--kvtml"), app.get_option("--csv")}) {
        // Further down an empty string means that the option was not given. Without this check,
        // --csv "" would pass for no option at all and the quiz would be printed as text.
        if (option->count() > 0 && option->as<std::string>().empty()) {
            std::cerr << "ardevo-dump: " << option->get_name() << ": the name is empty\n";
            return 2;
        }
    }
    // A source is two files, which one standard output cannot keep apart.
    if (sourceFolder == StandardOutput) {
        std::cerr << "ardevo-dump: --source -: a source is two files, NAME.toml and NAME.tsv; "
                     "give the folder to write them into\n";
        return 2;
    }
    // Has to come before the quiz is loaded, because --history excludes QUIZ and quizFile is empty
    // here.
    if (!historyFile.empty()) {
        std::string reason;
        const auto csv = ardevo::HistoryCsv(historyFile, reason);
        if (!csv) {
            std::cerr << "ardevo-dump: " << historyFile << ": " << reason << "\n";
            return 1;
        }
        // The name cannot be empty: --history needs --csv, and an empty name was refused above.
        return WriteText(csvFile, *csv);
    }

    const auto load = ardevo::LoadQuiz(quizFile);
    // Warnings are shown even when loading failed, and on standard error, so they never mix with a
    // dump or list sent to standard output.
    for (const auto& warning : load.warnings)
        std::cerr << "ardevo-dump: " << warning << "\n";
    if (!load.quiz) {
        std::cerr << "ardevo-dump: " << load.error << "\n";
        return 1;
    }
    if (!pdfFile.empty()) {
        // The request is touched only for options really given; otherwise its level and count stay
        // as SheetRequest sets them.
        if (levelOption->count() > 0)
            sheet.level = level;
        if (countOption->count() > 0)
            sheet.count = count;
        if (const auto error = ardevo::WritePdfSheet(*load.quiz, sheet, pdfFile)) {
            std::cerr << "ardevo-dump: " << *error << "\n";
            return 1;
        }
        return 0;
    }
    // At most one of the two names is set, since --csv excludes --kvtml. The quiz is first turned
    // back into a source, and the list is made from that, so a quiz that gives no source gives no
    // list either.
    if (!kvtmlFile.empty() || !csvFile.empty()) {
        const auto result = ardevo::SourceFromQuiz(*load.quiz, "");
        if (!result.source) {
            std::cerr << "ardevo-dump: " << quizFile
                      << ": the quiz cannot be read as a word list: " << result.error << "\n";
            return 1;
        }
        const auto list = ardevo::ExportWordList(*result.source);
        // Target and text are chosen by the same test and must stay in step, or one format would
        // land in the other's file.
        const auto& target = kvtmlFile.empty() ? csvFile : kvtmlFile;
        const auto text = kvtmlFile.empty() ? ardevo::WriteCsv(list) : ardevo::WriteKvtml(list);
        return WriteText(target, text);
    }
    if (sourceFolder.empty()) {
        std::cout << (asJson ? ardevo::DumpQuizJson(*load.quiz) : ardevo::DumpQuizText(*load.quiz));
        return 0;
    }

    // The base name comes from the loaded quiz, not from the argument as typed. A base of GEO
    // gives GEO.toml and GEO.tsv.
    const auto base = load.quiz->quizBase.filename().string();
    const auto result = ardevo::SourceFromQuiz(*load.quiz, base);
    if (!result.source) {
        std::cerr << "ardevo-dump: " << quizFile
                  << ": no source can give this quiz: " << result.error << "\n";
        return 1;
    }
    const std::filesystem::path folder(sourceFolder);
    // Both texts are complete in memory before anything is written, and go out in a single call
    // with one error to report.
    const std::vector<ardevo::OutputFile> files = {
        {folder / (base + ".toml"), BytesOf(ardevo::WriteSourceToml(*result.source))},
        {folder / (base + ".tsv"), BytesOf(ardevo::WriteSourceItems(*result.source))},
    };
    if (const auto error = ardevo::WriteOutputFiles(files)) {
        std::cerr << "ardevo-dump: " << *error << "\n";
        return 1;
    }
    return 0;
}
