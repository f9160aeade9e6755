#!/usr/bin/env bash
# Whole-process time and peak memory of ardevo-make on the largest quiz source the format
# allows (every index position below 32768), as an author meets it: start, read, build,
# write, exit.
#
#   bench/make_bench.sh [BUILD_DIR]        (default /work/main/build)
set -euo pipefail

build=$(cd "${1:-/work/main/build}" && pwd)
make_tool="$build/tools/ardevo-make"
gen_tool="$build/tools/ardevo-gen-large"
source "$(dirname "${BASH_SOURCE[0]}")/tool_checks.sh"
require_tools "$make_tool" "$gen_tool"
require_commands hyperfine /usr/bin/time

work=$(mktemp -d "${TMPDIR:-/tmp}/ardevo-make-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

items=$("$gen_tool" "$work")
run=("$make_tool" "$work/grand.toml" --out "$work/out" --seed 1)
# One run first, so that a source the tool refuses is not timed as a fast failure.
"${run[@]}"
int_size=$(stat -c %s "$work/out/grand.INT")

# No shell between hyperfine and the tool: its start-up would be a good part of the figure.
# Its outlier warnings are dropped: the spread printed below says the same.
hyperfine --shell=none --warmup 3 --min-runs 20 --style none \
    --export-json "$work/times.json" "$(printf '%q ' "${run[@]}")" >/dev/null 2>"$work/hyperfine.err" ||
    { cat "$work/hyperfine.err" >&2; exit 1; }
python3 - "$work/times.json" "$items" "$int_size" <<'EOF'
import json, sys
r = json.load(open(sys.argv[1]))["results"][0]
print("ardevo-make, %s items (.INT %s bytes): median %.1f ms, mean %.1f ± %.1f ms over %d runs"
      % (sys.argv[2], sys.argv[3], r["median"] * 1000, r["mean"] * 1000, r["stddev"] * 1000,
         len(r["times"])))
EOF

/usr/bin/time -f %M -o "$work/rss" "${run[@]}"
echo "peak memory: $(cat "$work/rss") KiB maximum resident set (one run, /usr/bin/time)"
