#!/usr/bin/env bash
# Configures and builds Ardevo in the given folder (default: build); further arguments go to
# CMake's configure step (scripts/run.sh turns the tests and benchmarks off that way).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$here/build"}
shift || true
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
