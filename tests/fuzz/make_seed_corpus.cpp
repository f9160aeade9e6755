// Writes the seed corpus into a folder, one subfolder per fuzz target:
//   make_seed_corpus DIR
#include <cstdio>
#include <filesystem>

#include "files/file_access.h"
#include "tests/fuzz/seed_corpus.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    for (const auto& seed : ardevo::fuzz::MakeSeedCorpus()) {
        const auto folder = root / seed.target;
        std::filesystem::create_directories(folder);
        if (!ardevo::WriteWholeFile(folder / seed.name, seed.bytes)) {
            std::fprintf(stderr, "cannot write %s\n", (folder / seed.name).c_str());
            return 1;
        }
    }
    return 0;
}
