#!/usr/bin/env bash
# What the program's start loads: neither the executable nor a replay's whole run (which opens
# no bundle and keeps no history) brings in the libraries that only the history (SQLite), the
# quiz bundles (libzip, and libcrypto through it), the progress dialog (Qt Charts), the print
# preview (Qt PrintSupport) and the quiz editor (pugixml, through the word lists it imports) need. Then they come when asked: the quiz shared as a bundle loads
# libzip, and the bundle written opens.
#
#   start_libraries.sh ARDEVO OBJDUMP QUIZ
set -euo pipefail
ardevo=$1
objdump=$2
quiz=$3

work=$(mktemp -d "${TMPDIR:-/tmp}/ardevo-start.XXXXXX")
trap 'rm -rf "$work"' EXIT
export HOME="$work" XDG_DATA_HOME="$work/.data" XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=offscreen
on_demand='lib(sqlite3|zip|crypto|pugixml|Qt6Charts|Qt6PrintSupport)\.so'

failed=0
if needed=$("$objdump" -p "$ardevo" | grep -E "NEEDED +$on_demand"); then
    echo "FAIL: the executable links what it loads on demand:" >&2
    echo "$needed" >&2
    failed=1
fi

printf 'input Banc\nfile %s\n' "$quiz" >"$work/start.script"
LD_DEBUG=files "$ardevo" --replay "$work/start.script" --seed 1 >"$work/journal" 2>"$work/loaded"
grep -q '^question ' "$work/journal" || { echo "FAIL: the replay asked no question" >&2; exit 1; }
if loaded=$(grep -E "file=[^ ]*$on_demand" "$work/loaded"); then
    echo "FAIL: a start loads what it loads on demand:" >&2
    echo "$loaded" | sort -u >&2
    failed=1
fi

# Fichier > Enregistrer pour partager (command 125) writes the bundle through libzip, loaded now.
cp "$(dirname "$quiz")"/"$(basename "$quiz" .INW)".* "$work/"
printf 'input Banc\ncommand 125\nfile shared.ardevo\n' >"$work/share.script"
LD_DEBUG=files "$ardevo" --replay "$work/share.script" --seed 1 "$work/$(basename "$quiz")" \
    >"$work/journal" 2>"$work/loaded"
grep -q 'file=[^ ]*libzip\.so' "$work/loaded" || { echo "FAIL: sharing loaded no libzip" >&2; failed=1; }
printf 'input Banc\n' >"$work/open.script"
"$ardevo" --replay "$work/open.script" --seed 1 "$work/shared.ardevo" >"$work/journal"
grep -q '^question ' "$work/journal" || { echo "FAIL: the shared bundle does not open" >&2; failed=1; }
exit $failed
