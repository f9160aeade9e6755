// ardevo-dump QUIZ.INW [--json | --source DIR | --kvtml FILE | --csv FILE | --pdf FILE --sheet
// KIND]: shows a quiz, or writes its source, or writes it as a word list for other programs, or
// prints one of its sheets.
#include <CLI/CLI.hpp>
#include <iostream>

#include "tools/csv_writer.h"
#include "tools/kvtml_writer.h"
#include "tools/output_files.h"
#include "tools/pdf_sheet.h"
#include "tools/quiz_dump.h"
#include "tools/quiz_loader.h"
#include "tools/source_from_quiz.h"
#include "tools/source_writer.h"

namespace {

ardevo::Bytes BytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "Shows a quiz as the program will use it, or writes a source that ardevo-make "
        "builds into the same quiz."};
    app.set_version_flag("-v,--version", "ardevo-dump " ARDEVO_VERSION);
    std::string quizFile;
    std::string sourceFolder;
    app.add_option("QUIZ", quizFile, "the quiz file (.INW)")->required();
    bool asJson = false;
    auto* json = app.add_flag("--json", asJson, "print the quiz as JSON");
    app.add_option("--source", sourceFolder,
                   "write NAME.toml and NAME.tsv into this folder, NAME being the quiz file's")
        ->excludes(json);
    std::string kvtmlFile, csvFile;
    auto* kvtml = app.add_option("--kvtml", kvtmlFile,
                                 "write the quiz as a KVTML 2 file: one identifier a column, one "
                                 "lesson a level")
                      ->excludes(json)
                      ->excludes("--source");
    app.add_option("--csv", csvFile, "write the quiz as CSV: a header row, a level column")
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
    const std::map<std::string, ardevo::SheetKind> kinds = {{"list", ardevo::SheetKind::List},
                                                            {"exam", ardevo::SheetKind::Exam},
                                                            {"key", ardevo::SheetKind::Key},
                                                            {"cards", ardevo::SheetKind::Cards}};
    pdf->needs(app.add_option("--sheet", sheet.kind, "the sheet: list, exam, key or cards")
                   ->transform(CLI::CheckedTransformer(kinds))
                   ->needs(pdf));
    int level = 0, count = 0;
    auto* levelOption =
        app.add_option("--level", level, "only the items of this level")->needs(pdf);
    auto* countOption = app.add_option("--count", count, "draw this many items of each level")
                            ->check(CLI::PositiveNumber)
                            ->needs(pdf);
    app.add_option("--seed", sheet.seed, "the seed of the draw (1 unless given)")->needs(pdf);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }

    const auto load = ardevo::LoadQuiz(quizFile);
    for (const auto& warning : load.warnings)
        std::cerr << "ardevo-dump: " << warning << "\n";
    if (!load.quiz) {
        std::cerr << "ardevo-dump: " << load.error << "\n";
        return 1;
    }
    if (!pdfFile.empty()) {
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
    if (!kvtmlFile.empty() || !csvFile.empty()) {
        const auto result = ardevo::SourceFromQuiz(*load.quiz, "");
        if (!result.source) {
            std::cerr << "ardevo-dump: " << quizFile
                      << ": the quiz cannot be read as a word list: " << result.error << "\n";
            return 1;
        }
        const auto list = ardevo::ExportWordList(*result.source);
        const std::vector<ardevo::OutputFile> files = {
            kvtmlFile.empty() ? ardevo::OutputFile{csvFile, BytesOf(ardevo::WriteCsv(list))}
                              : ardevo::OutputFile{kvtmlFile, BytesOf(ardevo::WriteKvtml(list))}};
        if (const auto error = ardevo::WriteOutputFiles(files)) {
            std::cerr << "ardevo-dump: " << *error << "\n";
            return 1;
        }
        return 0;
    }
    if (sourceFolder.empty()) {
        std::cout << (asJson ? ardevo::DumpQuizJson(*load.quiz) : ardevo::DumpQuizText(*load.quiz));
        return 0;
    }

    const auto base = load.quiz->quizBase.filename().string();
    const auto result = ardevo::SourceFromQuiz(*load.quiz, base);
    if (!result.source) {
        std::cerr << "ardevo-dump: " << quizFile
                  << ": no source can give this quiz: " << result.error << "\n";
        return 1;
    }
    const std::filesystem::path folder(sourceFolder);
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
