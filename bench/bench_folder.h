#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace ardevo::bench {

// A folder of this process's own under the temporary folder, named after the benchmark on the
// first call and made then; the benchmark's main removes it at its end.
inline const std::filesystem::path& BenchFolder(const std::string& name) {
    static const std::filesystem::path folder = [&] {
        std::filesystem::path made = std::filesystem::temp_directory_path() /
                                     ("ardevo-" + name + "-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(made);
        return made;
    }();
    return folder;
}

// Runs the benchmarks the command line names, then removes `folder`.
inline int RunBenchmarksIn(const std::filesystem::path& folder, int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}

}  // namespace ardevo::bench
