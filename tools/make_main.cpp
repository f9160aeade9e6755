// ardevo-make SOURCE.toml [--out DIR] [--seed N]: builds a quiz from its source.
#include <CLI/CLI.hpp>
#include <ctime>
#include <iostream>

#include "files/data_name.h"
#include "tools/output_files.h"
#include "tools/quiz_builder.h"
#include "tools/source_reader.h"

namespace {

ardevo::SourceDate Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::filesystem::path WithExtension(std::filesystem::path path, const char* extension) {
    path += extension;
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "Builds a quiz: the .INW file named after SOURCE, and the .INT and .DIC files "
        "named by its data key."};
    std::string source;
    std::string out;
    std::uint32_t seed = 0;
    app.add_option("SOURCE", source, "the quiz source (TOML, UTF-8)")->required();
    app.add_option("--out", out, "the folder to write into (default: beside the source)");
    auto* seedOption =
        app.add_option("--seed", seed,
                       "seed of the stored texts' filler bytes, for output that is the same "
                       "from run to run (default: the clock)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }

    const std::filesystem::path sourcePath(source);
    const auto read = ardevo::ReadQuizSource(sourcePath, Today());
    for (const auto& d : read.diagnostics)
        std::cerr << ardevo::FormatDiagnostic(d) << "\n";
    if (!read.ok())
        return 1;

    ardevo::RandomGenerator random;
    if (seedOption->count() > 0) {
        random.Seed(seed);
    } else {
        random.SeedFromClock();
    }
    const auto built = ardevo::BuildQuiz(read.source, random);
    for (const auto& d : built.diagnostics)
        std::cerr << ardevo::FormatDiagnostic(d) << "\n";
    if (!built.quiz)
        return 1;

    const std::filesystem::path folder =
        out.empty() ? sourcePath.parent_path() : std::filesystem::path(out);
    const auto data = folder / *ardevo::DataNamePath(read.source.dataName);
    const std::vector<ardevo::OutputFile> files = {
        {folder / WithExtension(sourcePath.stem(), ".INW"), built.quiz->quizFile},
        {WithExtension(data, ".INT"), built.quiz->indexFile},
        {WithExtension(data, ".DIC"), built.quiz->dictionaryFile},
    };
    if (const auto error = ardevo::WriteOutputFiles(files)) {
        std::cerr << "ardevo-make: " << *error << "\n";
        return 1;
    }
    return 0;
}
