#!/usr/bin/env bash
# Installs what building and running need, builds the program, the tools and the samples (no
# tests, fuzzers or benchmarks) in build-run/, and starts the program on a bundled sample quiz.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh" run
"$here/scripts/build.sh" "$here/build-run" -DBUILD_TESTING=OFF -DARDEVO_BENCH=OFF -DARDEVO_FUZZ=OFF
exec "$here/build-run/ardevo" "$here/build-run/samples/pays.INW"
