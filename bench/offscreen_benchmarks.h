#pragma once

#include <QApplication>
#include <cstdlib>

#include "bench/bench_folder.h"

namespace ardevo::bench {

// The benchmarks with widgets: one application object, on the offscreen platform unless the
// environment chose one, then RunBenchmarksIn.
inline int RunOffscreenBenchmarksIn(const std::filesystem::path& folder, int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    return RunBenchmarksIn(folder, argc, argv);
}

}  // namespace ardevo::bench
