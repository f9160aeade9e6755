# Sourced by the import benchmarks.
#
#   import_bench_setup BUILD_DIR NAME
#
# sets make_tool to the build's ardevo-make and work to a fresh folder, removed at the exit,
# after checking that the tools the timing needs are there.
import_bench_setup() {
    local build
    build=$(cd "$1" && pwd)
    make_tool="$build/tools/ardevo-make"
    [ -x "$make_tool" ] || { echo "missing $make_tool: build the target ardevo-make" >&2; exit 1; }
    command -v hyperfine >/dev/null || { echo "hyperfine is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
    [ -x /usr/bin/time ] || { echo "/usr/bin/time is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
    work=$(mktemp -d "${TMPDIR:-/tmp}/ardevo-$2-bench.XXXXXX")
    trap 'rm -rf "$work"' EXIT
}

# Times two imports as whole processes and prints, for each,
# its median, mean and spread, then its peak memory:
#
#   time_two_imports WORK ROWS NAME1 LABEL1 FILE1 NAME2 LABEL2 FILE2
#
# NAMEn names the array that holds the command line; LABELn says what it imports, FILEn the
# file, whose size is printed.
time_two_imports() {
    local work=$1 rows=$2
    declare -n first=$3 second=$6
    # No shell between hyperfine and the tool: its start-up would be a good part of the figure.
    hyperfine --shell=none --warmup 3 --min-runs 20 --style none \
        --export-json "$work/times.json" "$(printf '%q ' "${first[@]}")" "$(printf '%q ' "${second[@]}")" \
        >/dev/null 2>"$work/hyperfine.err" || { cat "$work/hyperfine.err" >&2; exit 1; }
    python3 - "$work/times.json" "$rows" "$4" "$(stat -c %s "$5")" "$7" "$(stat -c %s "$8")" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
for r, what, size in zip(results, sys.argv[3::2], sys.argv[4::2]):
    print("ardevo-make, %s rows of %s (%s bytes): median %.1f ms, mean %.1f ± %.1f ms over %d runs"
          % (sys.argv[2], what, size, r["median"] * 1000, r["mean"] * 1000, r["stddev"] * 1000,
             len(r["times"])))
PY
    for run in "$3" "$6"; do
        declare -n command=$run
        /usr/bin/time -f %M -o "$work/rss" "${command[@]}" >/dev/null
        echo "peak memory, $run: $(cat "$work/rss") KiB maximum resident set (one run, /usr/bin/time)"
    done
}
