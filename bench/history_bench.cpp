// In process: what keeping the history adds to an answer, the commit included. One answer
// recorded (its own transaction, WAL) into a database in a temporary folder, and a cycle's
// result; the quiz's hash is computed once, as in a run. Run with --benchmark_repetitions=N
// for the median over runs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/bench_folder.h"

#include "history/history_recorder.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
    return ardevo::bench::BenchFolder("history");
}

ardevo::AnsweredQuestion SomeAnswer(int i) {
    ardevo::AnsweredQuestion answer;
    answer.when = std::chrono::system_clock::now();
    answer.learner =
        "L\xE9"
        "a";
    answer.quiz = {Folder() / "QUIZ.INW", Folder() / "DATA.INT", Folder() / "DATA.DIC"};
    answer.item = i % 400;
    answer.question = "Traduis : la maison";
    answer.expected = "la casa";
    answer.typed = i % 3 ? "la casa" : "la cassa";
    answer.verdict = i % 3 ? ardevo::AnswerVerdict::Right : ardevo::AnswerVerdict::Wrong;
    answer.level = 2;
    answer.timeToAnswer = std::chrono::milliseconds(1800);
    return answer;
}

void RecordAnswer(benchmark::State& state) {
    const fs::path file = Folder() / "answers.sqlite";
    ardevo::HistoryRecorder recorder(
        file, {}, [&](const std::string& text) { state.SkipWithError(text.c_str()); });
    if (!recorder.Open())
        return;
    int i = 0;
    for (auto _ : state)
        recorder.RecordAnswer(SomeAnswer(i++));
    state.SetItemsProcessed(state.iterations());
}

void RecordCycle(benchmark::State& state) {
    ardevo::HistoryRecorder recorder(Folder() / "cycles.sqlite", {}, [&](const std::string& text) {
        state.SkipWithError(text.c_str());
    });
    if (!recorder.Open())
        return;
    ardevo::CycleResult cycle;
    cycle.learner =
        "L\xE9"
        "a";
    cycle.quiz = SomeAnswer(0).quiz;
    cycle.asked = 5;
    cycle.right = 3;
    cycle.wrong = 2;
    for (auto _ : state) {
        cycle.when = std::chrono::system_clock::now();
        recorder.RecordCycle(cycle);
    }
}

BENCHMARK(RecordAnswer)->ArgName("rollback")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(RecordCycle)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return ardevo::bench::RunBenchmarksIn(Folder(), argc, argv);
}
