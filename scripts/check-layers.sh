#!/usr/bin/env bash
# Fails when an include runs against the layer order. The order is declared here, once:
# a folder may include its own headers and those of the folders before it, never after.
#
#   scripts/check-layers.sh [SOURCE_DIR]
#
# authoring/ (reading and building quizzes and word lists) knows only the file formats; the
# tools and the program's editor above the dialogs build through it. tools/ builds on it, and on
# the sheets and their printing for ardevo-dump --pdf (the app prints the same sheets); tests/LAYER may include what LAYER may, plus the
# shared test support. The pure layers include no Qt header.
#
# history/ stands beside the engine: it knows the file formats and, of the engine, only the
# interface it implements (engine/answer_record.h); the engine never includes it, the layers
# above the engine and the tools may. Its tests drive the engine's drill into it.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

layers=(files resources engine sheets printing authoring dialogs panel editor app replay program)
pure=(files resources engine sheets history authoring)
beside=history
beside_after=engine
# The engine's headers the history may include: the interface it implements.
beside_knows=(engine/answer_record.h)

rank() {
    local i
    for i in "${!layers[@]}"; do
        [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }
    done
    echo -1
}

# Prints "allowed-folder ..." for the folder a file sits in.
allowed_for() {
    local dir=$1 top=${1%%/*} r i out=()
    case "$dir" in
        history) echo "files history"; return ;;
        authoring) echo "files authoring"; return ;;
        tests/history) echo "files resources engine history tests"; return ;;
        tools | tests/tools) echo "files sheets printing authoring tools history tests"; return ;;
        # The save's tests open what it saved as the program does, through the session.
        tests/authoring) echo "files resources engine authoring tests"; return ;;
        # The fuzz targets reach every pure layer: the readers, the tools' parsers, the session.
        tests/fuzz) echo "files resources engine authoring tools tests"; return ;;
        tests/support) echo "${layers[*]} $beside tests"; return ;;
        tests/*) top=${dir#tests/}; top=${top%%/*} ;;
    esac
    r=$(rank "$top")
    [ "$r" -ge 0 ] || { echo "*"; return; }
    for ((i = 0; i <= r; i++)); do out+=("${layers[$i]}"); done
    [ "$r" -gt "$(rank "$beside_after")" ] && out+=("$beside")
    [[ "$dir" == tests/* ]] && out+=(tests)
    echo "${out[*]}"
}

bad=0
count=0
while IFS= read -r file; do
    dir=$(dirname "$file")
    allowed=" $(allowed_for "$dir") "
    [ "$allowed" = " * " ] && continue
    while IFS=: read -r line target; do
        top=${target%%/*}
        if [ "${dir%%/*}" = "$beside" ] && [[ " ${beside_knows[*]} " == *" $target "* ]]; then
            continue
        fi
        if [[ "$allowed" != *" $top "* ]]; then
            echo "$file:$line: includes \"$target\", above its layer" >&2
            count=$((count + 1))
            bad=1
        fi
    done < <(grep -noE '^#include "[^"]+/[^"]+"' "$file" | sed -E 's/^([0-9]+):#include "([^"]+)"/\1:\2/')
    top=${dir%%/*}
    for p in "${pure[@]}"; do
        if [ "$top" = "$p" ] && grep -nE '^#include <Q' "$file" >/dev/null; then
            echo "$file: includes a Qt header in the pure layer $p" >&2
            bad=1
        fi
    done
done < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find . -name '*.cpp' -o -name '*.h')

if [ "$bad" -ne 0 ]; then
    echo "layer order broken: $count include(s) run upward (order: ${layers[*]}; $beside beside $beside_after)" >&2
    exit 1
fi
echo "layer order kept: ${layers[*]}; $beside beside $beside_after"
