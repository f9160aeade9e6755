// In process, under the offscreen platform: the quiz editor on the largest quiz the format allows
// (the 7,000-odd items of ardevo-gen-large's source, built as ardevo-make builds it). Opening it
// as "Modifier le quiz" does (the window made, the quiz read and turned into its source, the grid
// shown), and saving it (the checks, the build and the files written). Run with
// --benchmark_repetitions=N for the median over runs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <memory>

#include "authoring/large_source.h"
#include "bench/offscreen_benchmarks.h"
#include "editor/editor_save.h"
#include "editor/items_table_model.h"
#include "editor/quiz_document.h"
#include "editor/quiz_editor_window.h"
#include "engine/platform_services.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
    return ardevo::bench::BenchFolder("editor");
}

// A desktop that answers nothing: the benchmarks ask it nothing.
class SilentPlatform : public ardevo::PlatformServices {
public:
    void MessageBox(const std::string& text, const std::string&, ardevo::MessageIcon) override {
        std::fprintf(stderr, "unexpected message: %s\n", text.c_str());
        std::abort();
    }
    bool Question(const std::string&, const std::string&) override { return false; }
    std::optional<fs::path> FileDialog(const ardevo::FileDialogRequest&) override { return {}; }
    std::optional<ardevo::LogFont> FontDialog(const std::string&, const ardevo::LogFont&) override {
        return {};
    }
    std::optional<std::string> InputDialog(const std::string&, const std::string&,
                                           const std::string&, int) override {
        return {};
    }
    void Beep() override {}
    ardevo::CalendarDate Today() override { return {25, 12, 2026}; }
    std::uint32_t ClockSeed() override { return 1; }
    ardevo::SystemVersion Version() override { return {}; }
};

SilentPlatform platform;

const fs::path& LargeQuiz() {
    static const fs::path quiz = [] {
        const auto path = Folder() / "grand.INW";
        const auto check =
            ardevo::CheckQuiz(ardevo::LargeSource(ardevo::LargestItemCount()), "grand", Folder());
        if (!check.ok() || !ardevo::SaveCheckedQuiz(check, path, false).ok())
            std::abort();
        return path;
    }();
    return quiz;
}

void OpenLargeQuiz(benchmark::State& state) {
    const auto& quiz = LargeQuiz();
    for (auto _ : state) {
        auto window = std::make_unique<ardevo::QuizEditorWindow>(platform);
        if (!window->OpenQuiz(quiz))
            state.SkipWithError("the quiz did not open");
        window->show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window->Document().Items().rowCount());
    }
    state.counters["items"] = static_cast<double>(ardevo::LargestItemCount());
}

void SaveLargeQuiz(benchmark::State& state) {
    ardevo::QuizEditorWindow window(platform);
    if (!window.OpenQuiz(LargeQuiz()))
        state.SkipWithError("the quiz did not open");
    window.show();
    QApplication::processEvents();
    int n = 0;
    for (auto _ : state) {
        // One answer changed each time, as a teacher's save follows an edit.
        state.PauseTiming();
        window.Document().EditCell(0, 2, QString::number(n++));
        state.ResumeTiming();
        if (!window.Save())
            state.SkipWithError("the quiz was not saved");
    }
}

BENCHMARK(OpenLargeQuiz)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveLargeQuiz)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return ardevo::bench::RunOffscreenBenchmarksIn(Folder(), argc, argv);
}
