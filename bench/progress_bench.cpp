// In process: the progress dialog opened on a history of 100,000 answers of one learner to one
// quiz over four months, a third of them wrong, under the offscreen platform. The report's
// queries alone, then the report and the dialog made and its chart drawn, as the menu item
// does. Run with --benchmark_repetitions=N for the median over runs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/offscreen_benchmarks.h"

#include "dialogs/progress_dialog.h"
#include "history/history_database.h"
#include "history/progress_report.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::days;

constexpr int kAnswers = 100000;
constexpr const char* kQuiz = "00112233aabbccdd";
const std::chrono::sys_days kToday = std::chrono::sys_days(std::chrono::year(2026) / 12 / 25);

const fs::path& Folder() {
    return ardevo::bench::BenchFolder("progress");
}

// The history, filled once in one transaction (the drill commits each answer; only the reading
// is measured here).
ardevo::HistoryDatabase& History() {
    static const std::unique_ptr<ardevo::HistoryDatabase> history = [] {
        std::string reason;
        auto made = ardevo::HistoryDatabase::Open(Folder() / "history.sqlite", {}, reason);
        if (!made)
            std::abort();
        sqlite3_exec(made->Handle(), "BEGIN", nullptr, nullptr, nullptr);
        ardevo::AnsweredQuestion answer;
        answer.learner = "Banc";
        answer.quiz = {Folder() / "QUIZ.INW", Folder() / "DATA.INT", Folder() / "DATA.DIC"};
        answer.question = "Traduis : la maison";
        answer.expected = "la casa";
        for (int i = 0; i < kAnswers; ++i) {
            answer.when = kToday - days(120) + std::chrono::seconds(i * (120LL * 86400 / kAnswers));
            answer.item = (i * 7919) % 400;
            answer.verdict = i % 3 ? ardevo::AnswerVerdict::Right : ardevo::AnswerVerdict::Wrong;
            answer.typed = i % 3 ? "la casa" : "la cassa";
            answer.level = 1 + i * 4 / kAnswers;
            if (!made->AddAnswer(answer, kQuiz, reason))
                std::abort();
        }
        sqlite3_exec(made->Handle(), "COMMIT", nullptr, nullptr, nullptr);
        return made;
    }();
    return *history;
}

void ReadReport(benchmark::State& state) {
    auto& history = History();
    for (auto _ : state) {
        std::string reason;
        auto report = ardevo::ReadProgress(history, "Banc", kQuiz, kToday, 8, reason);
        if (!report || report->Empty())
            state.SkipWithError("no report");
        benchmark::DoNotOptimize(report);
    }
}

void OpenDialog(benchmark::State& state) {
    auto& history = History();
    for (auto _ : state) {
        std::string reason;
        const auto report = ardevo::ReadProgress(history, "Banc", kQuiz, kToday, 8, reason);
        ardevo::ProgressDialog dialog(nullptr, QStringLiteral("Banc"), report, {});
        dialog.adjustSize();
        benchmark::DoNotOptimize(dialog.ChartImage());
    }
}

BENCHMARK(ReadReport)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenDialog)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return ardevo::bench::RunOffscreenBenchmarksIn(Folder(), argc, argv);
}
