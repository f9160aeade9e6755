#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit and program tests under
# CTest, then each fuzzer for a bounded time.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh" "$here/build"
(cd "$here/build" && ctest --output-on-failure --parallel "$(nproc)")
"$here/scripts/run-fuzzers.sh" "$here/build-fuzz" "${FUZZ_SECONDS:-30}"
