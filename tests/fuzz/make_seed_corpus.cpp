// Writes the seed corpus into a folder, one subfolder per fuzz target:
//   make_seed_corpus DIR [QUIZ_FOLDER ...]
// Every quiz file (*.INW) found in the quiz folders also becomes a seed of the whole-load
// target, with its index, dictionary, ranking list and configuration file.
#include <cstdio>
#include <filesystem>
#include <string>

#include "files/data_name.h"
#include "files/file_access.h"
#include "files/quiz_file.h"
#include "tests/fuzz/seed_corpus.h"
#include "tests/fuzz/session_input.h"
#include "tests/fuzz/spreadsheet_seeds.h"
#include "tests/fuzz/word_list_seeds.h"

namespace {

namespace fs = std::filesystem;
using namespace ardevo;

// A file that is missing and one that cannot be read both give empty bytes, so a quiz without some
// of its companions still packs into a seed.
Bytes ReadOrEmpty(const fs::path& path) {
    const auto found = FindFileIgnoringCase(path);
    return found ? ReadWholeFile(*found).value_or(Bytes{}) : Bytes{};
}

// The suffix is added to the whole name instead of replacing an extension, so a dot in the base
// name survives: "my.quiz" becomes "my.quiz.INT", not "my.INT".
fs::path WithSuffix(const fs::path& base, const char* suffix) {
    return fs::path(base.string() + suffix);
}

// The five files of the quiz `inw`, packed as the whole-load target reads them.
Bytes PackedQuiz(const fs::path& inw) {
    fuzz::SessionFiles files;
    files[fuzz::kQuizPart] = ReadOrEmpty(inw);
    const fs::path base = inw.parent_path() / inw.stem();
    // The index and dictionary follow the data name stored in the quiz, while the ranking list and
    // configuration follow the quiz's own name. For a.INW with the data name "capitales" that is
    // capitales.INT and capitales.DIC beside a.SCO and a.CFG. A quiz that cannot be read, or whose
    // data name gives no path, falls back to its own name for all four.
    fs::path data = base;
    const QuizFileRead read = ReadQuizFile(files[fuzz::kQuizPart]);
    if (read.ok()) {
        if (const auto name = DataNamePath(read.quiz.dataName))
            data = inw.parent_path() / *name;
    }
    files[fuzz::kIndexPart] = ReadOrEmpty(WithSuffix(data, ".INT"));
    files[fuzz::kDictionaryPart] = ReadOrEmpty(WithSuffix(data, ".DIC"));
    files[fuzz::kRankingPart] = ReadOrEmpty(WithSuffix(base, ".SCO"));
    files[fuzz::kConfigPart] = ReadOrEmpty(WithSuffix(base, ".CFG"));
    return fuzz::PackSessionInput(files);
}

bool Write(const fs::path& path, const Bytes& bytes) {
    fs::create_directories(path.parent_path());
    if (ardevo::WriteWholeFile(path, bytes))
        return true;
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
}

}  // namespace

// Exits with 2 when no folder is given and with 1 at the first seed that cannot be written,
// leaving the seeds before it in place.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR [QUIZ_FOLDER ...]\n", argv[0]);
        return 2;
    }
    const fs::path root = argv[1];
    for (const auto& seed : fuzz::MakeSeedCorpus()) {
        if (!Write(root / seed.target / seed.name, seed.bytes))
            return 1;
    }
    for (const auto& seed : fuzz::MakeWordListSeeds()) {
        if (!Write(root / seed.target / seed.name, seed.bytes))
            return 1;
    }
    for (const auto& seed : fuzz::MakeSpreadsheetSeeds()) {
        if (!Write(root / seed.target / seed.name, seed.bytes))
            return 1;
    }
    // These seeds leave the ranking and configuration parts empty. The generator is built anew for
    // each quiz, so the bytes of one do not depend on those before it.
    for (const auto& s : fuzz::SampleQuizzes()) {
        RandomGenerator random(1);
        fuzz::SessionFiles files;
        files[fuzz::kQuizPart] = WriteQuizFile(s.quiz, random);
        files[fuzz::kIndexPart] = WriteIndexFile(s.index);
        files[fuzz::kDictionaryPart] = s.dictionary;
        if (!Write(root / "session_load" / s.name, fuzz::PackSessionInput(files)))
            return 1;
    }
    for (int i = 2; i < argc; ++i) {
        std::error_code ec;
        // Errors go to ec instead of being thrown: a quiz folder that cannot be opened adds no
        // seeds and does not change the exit code.
        for (auto it = fs::recursive_directory_iterator(argv[i], ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            const fs::path& path = it->path();
            std::string ext = path.extension().string();
            if (ext != ".INW" && ext != ".inw")
                continue;
            // The path below the quiz folder becomes one flat file name, x/a.INW giving x-a.INW,
            // so quizzes of the same name in different subfolders keep separate seeds.
            const std::string name = fs::relative(path, argv[i]).string();
            std::string flat;
            for (char c : name)
                flat.push_back(c == '/' ? '-' : c);
            if (!Write(root / "session_load" / flat, PackedQuiz(path)))
                return 1;
        }
    }
    return 0;
}
