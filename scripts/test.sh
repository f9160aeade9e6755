#!/usr/bin/env bash
# Installs everything, builds everything, and runs every test: the unit, program and
# packaging tests under CTest, then each fuzzer for a bounded time.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh" test
"$here/scripts/build.sh" "$here/build"
(cd "$here/build" && ctest --output-on-failure --parallel "$(nproc)")
"$here/scripts/run-fuzzers.sh" "$here/build-fuzz" "${FUZZ_SECONDS:-30}"
