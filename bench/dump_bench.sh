#!/usr/bin/env bash
# Peak memory of ardevo-dump writing a word list or a source of a 7,000-item quiz whose
# dictionary (1.2 MB) lost its field separators, as a careless copy or an editor leaves it:
# every field would run to the end of the file.
#
#   bench/dump_bench.sh [BUILD_DIR]        (default /work/main/build)
set -euo pipefail

build=$(cd "${1:-/work/main/build}" && pwd)
make_tool="$build/tools/ardevo-make"
dump_tool="$build/tools/ardevo-dump"
source "$(dirname "${BASH_SOURCE[0]}")/tool_checks.sh"
require_tools "$make_tool" "$dump_tool"
require_commands /usr/bin/time

work=$(mktemp -d "${TMPDIR:-/tmp}/ardevo-dump-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
items=7000

printf '%s\n' 'format = "1.02"' 'title = "Sept mille"' 'data = "sept"' 'items = "sept.tsv"' \
    'display_mode = 1' 'columns = [1, 2]' 'questions_per_cycle = 10' 'min_right_answers = 8' \
    >"$work/sept.toml"
# A third field no column asks, as notes are kept, makes the dictionary 1.2 MB.
awk -v n=$items 'BEGIN {
    note = sprintf("%0140d", 0)
    for (i = 1; i <= n; i++)
        printf "%d\tle mot %d\tla parola %d\t%s\n", int((i - 1) / 100) + 1, i, i, note
}' >"$work/sept.tsv"
"$make_tool" "$work/sept.toml" --out "$work/quiz" --seed 1 >/dev/null
tr '\\' '/' <"$work/quiz/sept.DIC" >"$work/damaged.DIC"
mv "$work/damaged.DIC" "$work/quiz/sept.DIC"
echo "ardevo-dump, $items items, dictionary of $(stat -c %s "$work/quiz/sept.DIC") bytes without separators"

for option in --csv --kvtml --source; do
    target="$work/out$option"
    # The quiz is refused (its source would not build it again); the figure is what that took.
    /usr/bin/time -f %M -o "$work/rss" "$dump_tool" "$work/quiz/sept.INW" "$option" "$target" \
        >/dev/null 2>&1 || true
    echo "peak memory, $option: $(tail -n 1 "$work/rss") KiB maximum resident set (one run, /usr/bin/time)"
done
