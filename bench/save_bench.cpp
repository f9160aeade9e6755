// Saving a quiz of 7,000 items through the one save of ardevo-make and the editor: built,
// written into a folder of its own, and saved over itself with one answer changed (fresh data
// files, the old ones removed). The disk's flushes are in these figures.

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "authoring/quiz_save.h"
#include "authoring/source_reader.h"
#include "bench/bench_folder.h"

namespace ardevo {
namespace {

constexpr int kItems = 7000;
constexpr int kLevels = 10;

const std::filesystem::path& Folder() {
    return bench::BenchFolder("save");
}

QuizSource LargeSource() {
    // The unnamed stream is closed at the end of this statement, so the description is complete on
    // disk before ReadQuizSource is called.
    std::ofstream(Folder() / "grand.toml") << "format = \"1.02\"\n"
                                              "title = \"Vocabulaire\"\n"
                                              "data = \"grand\"\n"
                                              "items = \"grand.tsv\"\n"
                                              "display_mode = 1\n"
                                              "columns = [1, 2]\n"
                                              "questions_per_cycle = 10\n"
                                              "min_right_answers = 8\n"
                                              "[ranking]\n"
                                              "length = 10\n"
                                              "date = 2026-12-25\n";
    std::ofstream items(Folder() / "grand.tsv");
    // Levels rise in equal blocks of 700 items: item 699 gets 1 + 6990 / 7000 = 1, item 700 gets 2
    // and item 6999 gets 1 + 69990 / 7000 = 10.
    for (int i = 0; i < kItems; ++i)
        items << 1 + i * kLevels / kItems << "\tmot numéro " << i << "\tréponse " << i << "\n";
    // Closed by hand because the stream lives to the end of the function: rows still in its buffer
    // would be absent from the file read below.
    items.close();
    auto read = ReadQuizSource(Folder() / "grand.toml", {2026, 12, 25});
    if (!read.ok())
        std::abort();
    // The source is a member of a local, so without std::move it would be copied.
    return std::move(read.source);
}

void SaveNew(benchmark::State& state) {
    const QuizSource source = LargeSource();
    int run = 0;
    for (auto _ : state) {
        QuizSaveRequest request;
        // The number grows with each pass of the loop, so no pass saves over the folder of the
        // pass before it.
        request.folder = Folder() / ("new" + std::to_string(run++));
        request.baseName = "grand";
        if (!SaveQuiz(source, request).ok())
            state.SkipWithError("the save failed");
    }
}

void SaveOver(benchmark::State& state) {
    QuizSource source = LargeSource();
    QuizSaveRequest request;
    request.folder = Folder() / "over";
    request.baseName = "grand";
    // Outside the timed loop, so that the first timed pass already has files to replace.
    SaveQuiz(source, request);
    int run = 0;
    for (auto _ : state) {
        // The growing number keeps the text different from the one saved last.
        source.items[0].fields[1] = "changée " + std::to_string(run++);
        if (!SaveQuiz(source, request).ok())
            state.SkipWithError("the save failed");
    }
}

BENCHMARK(SaveNew)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveOver)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ardevo

int main(int argc, char** argv) {
    return ardevo::bench::RunBenchmarksIn(ardevo::Folder(), argc, argv);
}
