#!/usr/bin/env bash
# Whole-process time and peak memory of a replay that gives a name, opens the largest quiz
# the format allows and quits after the first question, under the offscreen platform.
#
#   bench/startup_bench.sh [BUILD_DIR] [RUNS]
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
runs=${2:-40}
work=$(mktemp -d "${TMPDIR:-/tmp}/ardevo-startup.XXXXXX")
trap 'rm -rf "$work"' EXIT
# The per-user quiz folder, where the program copies the samples, belongs to this run.
export XDG_DATA_HOME="$work/.data"

"$build/tools/ardevo-gen-large" "$work" >/dev/null
"$build/tools/ardevo-make" "$work/grand.toml" --out "$work" --seed 1 >/dev/null
items=$("$build/tools/ardevo-dump" --json "$work/grand.INW" | grep -c '"level":' || true)
printf 'input Banc\nfile grand.INW\n' >"$work/startup.script"
export QT_QPA_PLATFORM=offscreen
# Qt says where it puts its runtime files when the session has no folder for them.
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$work}
run=("$build/ardevo" --replay "$work/startup.script" --seed 1)
# The first run creates the ranking file beside the quiz, as a learner's first start does.
"${run[@]}" >"$work/journal"
grep -q '^question ' "$work/journal" || { echo "no question was shown"; exit 1; }

echo "quiz: $work/grand.INW ($items items, $(stat -c %s "$work/grand.DIC") bytes of dictionary)"
if command -v hyperfine >/dev/null; then
    hyperfine --warmup 5 --runs "$runs" --style none --export-json "$work/times.json" \
        "${run[*]} >/dev/null" >/dev/null
    median=$(python3 -c 'import json,sys; r=json.load(open(sys.argv[1]))["results"][0]; print("%.1f" % (r["median"]*1000)), ' "$work/times.json")
    mean=$(python3 -c 'import json,sys; r=json.load(open(sys.argv[1]))["results"][0]; print("%.1f ± %.1f" % (r["mean"]*1000, r["stddev"]*1000))' "$work/times.json")
    echo "median time: $median ms (mean $mean ms, $runs runs, hyperfine)"
else
    for _ in $(seq "$runs"); do
        /usr/bin/time -f '%e' -a -o "$work/times" "${run[@]}" >/dev/null
    done
    median=$(sort -n "$work/times" | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]*1000}')
    echo "median time: $median ms ($runs runs, /usr/bin/time, 10 ms resolution)"
fi
for _ in $(seq 10); do
    /usr/bin/time -f '%M' -a -o "$work/rss" "${run[@]}" >/dev/null
done
peak=$(sort -n "$work/rss" | tail -1)
echo "peak memory: $((peak / 1024)) MB ($peak KiB maximum resident set, highest of 10 runs)"
