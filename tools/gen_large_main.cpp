// ardevo-gen-large DIR [--items N]: writes the source of the largest quiz the format allows,
// for the benchmarks.
#include <CLI/CLI.hpp>
#include <iostream>

#include "authoring/large_source.h"
#include "authoring/output_files.h"
#include "authoring/source_writer.h"

// Generates the source in memory, writes both files in one call, then reports the item count. Exit
// status is 2 for a wrong command line and 1 for a failed write.
int main(int argc, char** argv) {
    CLI::App app{
        "Writes grand.toml and grand.tsv: a generated quiz source with as many items "
        "as the index file's 16-bit offsets can address."};
    std::string folder;
    // Zero stands for "not given", so --items 0 also asks for the largest count.
    std::size_t items = 0;
    app.add_option("DIR", folder, "the folder to write into")->required();
    app.add_option("--items", items, "how many items (default: the most the format allows)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }
    if (items == 0)
        items = ardevo::LargestItemCount();
    const auto source = ardevo::LargeSource(items);
    const auto toml = ardevo::WriteSourceToml(source);
    const auto tsv = ardevo::WriteSourceItems(source);
    const std::filesystem::path dir(folder);
    // Each inner pair of iterators builds the file's bytes from its text.
    if (const auto error =
            ardevo::WriteOutputFiles({{dir / "grand.toml", {toml.begin(), toml.end()}},
                                      {dir / "grand.tsv", {tsv.begin(), tsv.end()}}})) {
        std::cerr << "ardevo-gen-large: " << *error << "\n";
        return 1;
    }
    // Printed only after a successful write, so the number describes files that exist.
    std::cout << items << "\n";
    return 0;
}
