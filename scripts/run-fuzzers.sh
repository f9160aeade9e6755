#!/usr/bin/env bash
# Builds the file readers' libFuzzer targets with clang and the address and undefined-behaviour
# sanitizers, writes the seed corpus, and runs every target for a bounded time. Fails on any
# crash, sanitizer report, broken rule of a reader, or a target that does not build.
#
#   scripts/run-fuzzers.sh BUILD_DIR [SECONDS_PER_TARGET]   (default 30, or $ARDEVO_FUZZ_SECONDS)
#
# The targets run side by side. What a run finds stays in BUILD_DIR/fuzz/: the grown corpus
# (kept for the next run), the logs, and any crashing input under artifacts/.
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 BUILD_DIR [SECONDS_PER_TARGET]" >&2
  exit 2
fi
build=$1
seconds=${2:-${ARDEVO_FUZZ_SECONDS:-30}}
root=$(cd "$(dirname "$0")/.." && pwd)
targets=(quiz_file index_file item_record ranking_file configuration_block stored_text
  write_guard unicode_quiz_file unicode_index_file unicode_item_record unicode_ranking_file
  quiz_bundle learner_settings session_load csv_table kvtml_reader anki_export spreadsheet_file
  ods_content xlsx_sheet)

# ARDEVO_WERROR=ON (scripts/test.sh sets it) makes any compiler warning fail the build.
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DARDEVO_FUZZ=ON \
  -DARDEVO_GUI=OFF -DARDEVO_BENCH=OFF -DBUILD_TESTING=OFF -DARDEVO_WERROR="${ARDEVO_WERROR:-OFF}" >/dev/null
cmake --build "$build" --target ardevo_fuzzers samples -j"$(nproc)"

work=$build/fuzz
rm -rf "$work/seeds" "$work/logs" "$work/artifacts"
mkdir -p "$work/seeds" "$work/logs"
# The whole-load target also starts from the samples and every test's quizzes.
quizzes=$work/quizzes
rm -rf "$quizzes"
mkdir -p "$quizzes"
for source in "$root"/tests/*/fixtures/*.toml; do
  "$build/tools/ardevo-make" "$source" --out "$quizzes/$(basename "$(dirname "$(dirname "$source")")")" \
    --seed 1 --bundle >/dev/null 2>&1 || true
done
"$build/tests/fuzz/make_seed_corpus" "$work/seeds" "$build/samples" "$quizzes"
# The bundle reader starts from the bundles of those quizzes.
mkdir -p "$work/seeds/quiz_bundle"
find "$quizzes" -name '*.ardevo' -exec cp {} "$work/seeds/quiz_bundle/" \;
# The spreadsheet targets also start from the files LibreOffice made for the tests.
cp "$root"/tests/tools/fixtures/*.ods "$root"/tests/tools/fixtures/*.xlsx "$work/seeds/spreadsheet_file/"

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

pids=()
for t in "${targets[@]}"; do
  mkdir -p "$work/corpus/$t" "$work/artifacts/$t"
  # New inputs go into the first folder; the seeds are only read.
  "$build/tests/fuzz/${t}_fuzzer" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$work/artifacts/$t/" "$work/corpus/$t" "$work/seeds/$t" \
    >"$work/logs/$t.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  status=0
  wait "${pids[$i]}" || status=$?
  log=$work/logs/$t.log
  # A report that did not stop the run is a failure all the same.
  if [ "$status" -ne 0 ] || grep -qE 'runtime error:|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)' "$log"; then
    echo "FAIL $t (exit status $status); log: $log" >&2
    tail -n 40 "$log" >&2
    failed=1
  else
    runs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo '?')
    echo "ok   $t: $runs inputs in ${seconds}s"
  fi
done
exit "$failed"
