#!/usr/bin/env bash
# Installs everything, builds everything, and runs every test: the unit, program and
# packaging tests under CTest, the same tests built with the sanitizers, then each fuzzer for
# a bounded time.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh" test
# Every build here fails on any compiler warning.
"$here/scripts/build.sh" "$here/build" -DARDEVO_WERROR=ON
(cd "$here/build" && ctest --output-on-failure --parallel "$(nproc)")
# The same suite again under the address and undefined-behaviour sanitizers. The packaging
# tests check what is installed, not how the code runs, and stay with the first run.
"$here/scripts/build.sh" "$here/build-asan" -DARDEVO_SANITIZE=ON -DARDEVO_BENCH=OFF -DARDEVO_WERROR=ON
(cd "$here/build-asan" &&
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  LSAN_OPTIONS=suppressions="$here/tests/lsan.supp" \
  ctest --output-on-failure --parallel "$(nproc)" -E '^packaging\.')
ARDEVO_WERROR=ON "$here/scripts/run-fuzzers.sh" "$here/build-fuzz" "${FUZZ_SECONDS:-30}"
