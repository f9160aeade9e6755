#!/usr/bin/env bash
# Whole-process time of ardevo-dump printing the word list of a 7,000-item quiz (some 200
# pages) into a PDF: start, load, lay out, paint, write.
#
#   bench/pdf_bench.sh [BUILD_DIR]        (default /work/main/build)
set -euo pipefail

build=$(cd "${1:-/work/main/build}" && pwd)
tools=("$build/tools/ardevo-gen-large" "$build/tools/ardevo-make" "$build/tools/ardevo-dump")
for tool in "${tools[@]}"; do
    [ -x "$tool" ] || { echo "missing $tool: build the tools first" >&2; exit 1; }
done
command -v hyperfine >/dev/null || { echo "hyperfine is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/ardevo-pdf-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
items=$("${tools[0]}" "$work" --items 7000)
"${tools[1]}" "$work/grand.toml" --out "$work/quiz" --seed 1 >/dev/null
run=("${tools[2]}" "$work/quiz/grand.INW" --pdf "$work/list.pdf" --sheet list)
# Once untimed, so that a refusal is not timed as a fast run; Qt's note on a missing
# XDG_RUNTIME_DIR is no failure.
"${run[@]}" 2>/dev/null
pages=$(pdfinfo "$work/list.pdf" 2>/dev/null | sed -n 's/^Pages: *//p')

hyperfine --shell=none --warmup 2 --min-runs 10 --style none --output=null \
    --export-json "$work/times.json" "$(printf '%q ' "${run[@]}")" >/dev/null
python3 - "$work/times.json" "$items" "${pages:-?}" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"][0]
print("ardevo-dump --pdf --sheet list, %s items (%s pages): median %.0f ms, max %.0f ms over %d runs"
      % (sys.argv[2], sys.argv[3], r["median"] * 1000, max(r["times"]) * 1000, len(r["times"])))
PY
