#!/usr/bin/env bash
# Whole-process time and peak memory of a replay that gives a name, opens a quiz and quits
# after the first question, under the offscreen platform: the largest quiz the first format
# allows, then 7,000 items in the first format and the same 7,000 items in the Unicode format
# (every "e" of their texts a Cyrillic "е"), which must open as fast.
#
#   bench/startup_bench.sh [BUILD_DIR] [RUNS]
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
runs=${2:-40}
work=$(mktemp -d "${TMPDIR:-/tmp}/ardevo-startup.XXXXXX")
trap 'rm -rf "$work"' EXIT
# The per-user quiz folder, where the program copies the samples, belongs to this run.
export XDG_DATA_HOME="$work/.data"
export QT_QPA_PLATFORM=offscreen
# Qt says where it puts its runtime files when the session has no folder for them.
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$work}

# Makes quiz NAME in its own folder from grand.toml and the items file TSV; MAKE_ARGS follow.
make_quiz() {
    local name=$1 tsv=$2
    shift 2
    mkdir -p "$work/$name"
    sed "s/grand\.tsv/$(basename "$tsv")/" "$work/grand.toml" >"$work/$name/grand.toml"
    cp "$tsv" "$work/$name/"
    "$build/tools/ardevo-make" "$work/$name/grand.toml" --out "$work/$name" --seed 1 "$@" \
        >/dev/null 2>&1
}

# Times the start on the quiz in folder NAME, described as WHAT.
measure() {
    local name=$1 what=$2 quiz=$work/$1/grand.INW
    local items
    items=$("$build/tools/ardevo-dump" --json "$quiz" | grep -c '"level":' || true)
    printf 'input Banc\nfile %s\n' "$quiz" >"$work/$name.script"
    local run=("$build/ardevo" --replay "$work/$name.script" --seed 1)
    # The first run creates the ranking file beside the quiz, as a learner's first start does.
    "${run[@]}" >"$work/$name.journal"
    grep -q '^question ' "$work/$name.journal" || { echo "$what: no question was shown"; exit 1; }

    echo "$what: $items items, $(stat -c %s "$work/$name/grand.DIC") bytes of dictionary"
    if command -v hyperfine >/dev/null; then
        hyperfine --warmup 5 --runs "$runs" --style none --export-json "$work/$name.json" \
            "${run[*]} >/dev/null" >/dev/null
        python3 -c 'import json,sys; r=json.load(open(sys.argv[1]))["results"][0]; print("  median time: %.1f ms (mean %.1f ± %.1f ms, %s runs, hyperfine)" % (r["median"]*1000, r["mean"]*1000, r["stddev"]*1000, sys.argv[2]))' \
            "$work/$name.json" "$runs"
    else
        for _ in $(seq "$runs"); do
            /usr/bin/time -f '%e' -a -o "$work/$name.times" "${run[@]}" >/dev/null
        done
        echo "  median time: $(sort -n "$work/$name.times" | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]*1000}') ms ($runs runs, /usr/bin/time, 10 ms resolution)"
    fi
    for _ in $(seq 10); do
        /usr/bin/time -f '%M' -a -o "$work/$name.rss" "${run[@]}" >/dev/null
    done
    local peak
    peak=$(sort -n "$work/$name.rss" | tail -1)
    echo "  peak memory: $((peak / 1024)) MB ($peak KiB maximum resident set, highest of 10 runs)"
}

"$build/tools/ardevo-gen-large" "$work" >/dev/null
"$build/tools/ardevo-gen-large" "$work/seven" --items 7000 >/dev/null
sed 's/e/е/g' "$work/seven/grand.tsv" >"$work/seven-unicode.tsv"
make_quiz largest "$work/grand.tsv"
make_quiz first "$work/seven/grand.tsv"
make_quiz unicode "$work/seven-unicode.tsv" --format 2

measure largest "the largest first-format quiz"
measure first "7,000 items, first format"
measure unicode "7,000 items, Unicode format"
