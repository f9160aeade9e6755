#!/usr/bin/env bash
# The quiz editor on a real X display (Xvfb, under a window manager), worked with real X key and
# mouse events (xdotool) as a teacher would: a spreadsheet list imported into a new quiz and saved
# (bytes A); one answer corrected and one row moved to another level, saved (bytes B, with only
# those two changes in the quiz); both undone and saved again (bytes A again); an answer emptied,
# the save refused and the cell marked in red, then undone.
#
#   editor_import_walkthrough.sh ARDEVO ARDEVO_DUMP LIST [PICTURES_DIR]
set -euo pipefail

ardevo=$1
dump=$2
list=$3
pictures=${4:-}

. "$(dirname "$0")/e2e_steps.sh"
need_tools xvfb-run xdotool import convert icewm jq
run_on_virtual_display "$@"

make_work_folder
start_window_manager
mkdir -p "$work/quiz"

# A picture of the screen as it is, kept as PICTURES_DIR/import-NAME.png when a folder was given.
picture() {
    sleep 0.5
    if [[ -n $pictures ]]; then
        mkdir -p "$pictures"
        import -window root "$pictures/import-$1.png"
    fi
}

# The id of the visible window named NAME that is not window OTHER (a dialog of the same name as
# the one before it), activated.
other_window() {
    local id
    for _ in $(seq 200); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -vx "$2" | head -1) || true
        if [[ -n $id ]] && { xdotool windowactivate --sync "$id" 2>/dev/null ||
            xdotool windowfocus --sync "$id" 2>/dev/null; }; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    fail "no other window named $1"
}

# How many pixels of the editor's window have the background of a marked cell, the window's
# picture kept as PICTURES_DIR/import-NAME.png when a folder was given.
marked_pixels() {
    sleep 0.5
    import -window "$editor" "$work/window.png"
    if [[ -n $pictures ]]; then
        mkdir -p "$pictures"
        cp "$work/window.png" "$pictures/import-$1.png"
    fi
    convert "$work/window.png" -fill white +opaque '#ffcdcd' -fill black -opaque '#ffcdcd' \
        -format '%[fx:int(w*h*(1-mean)+0.5)]' info:
}

QT_QPA_PLATFORM=xcb "$ardevo" --journal "$journal" --seed 1 >"$work/stdout" 2>"$work/stderr" &
pid=$!
activate_window Nom >/dev/null
xdotool type --delay 40 "Eve"
xdotool key Return
activate_window "Ouvrir un Fichier" >/dev/null
xdotool key Escape
wait_for_lines '^file-open ' 1

activate_window Ardevo >/dev/null
xdotool key alt+f
sleep 0.3
xdotool key n
editor=$(activate_window "Éditeur de quiz — Nouveau quiz")
picture 0-new

xdotool key ctrl+i
chooser=$(activate_window "Importer une liste")
xdotool type --delay 20 "$list"
xdotool key Return
dialog=$(other_window "Importer une liste" "$chooser")
picture 1-dialog
# The defaults: the header row names the columns, the levels from the "niveau" column.
xdotool key Return
activate_window "Éditeur de quiz — mots\\*" >/dev/null
picture 2-imported

# Saved under a name of the teacher's, through the menu opened with the mouse: bytes A.
xdotool mousemove --window "$editor" 30 12 click 1
sleep 0.3
xdotool key s
activate_window "Enregistrer le quiz sous" >/dev/null
xdotool type --delay 20 "$work/quiz/mots"
xdotool key Return
activate_window "Éditeur de quiz — mots" >/dev/null
picture 3-saved
[[ -e $work/quiz/mots.INW ]] || fail "the imported quiz was not saved"
mkdir "$work/a"
cp "$work/quiz/"mots.* "$work/a/"

# Row 6's answer corrected, row 4 moved to level 2, from the first cell each time: bytes B.
xdotool key ctrl+Home Down Down Down Down Down Right Right
xdotool type --delay 40 "die Gasse"
xdotool key Return
xdotool key ctrl+Home Down Down Down
xdotool type --delay 40 "2"
xdotool key Return
picture 4-edited
xdotool key ctrl+s
activate_window "Éditeur de quiz — mots" >/dev/null
picture 5-saved-again
"$dump" --json "$work/a/mots.INW" >"$work/a.json" || fail "ardevo-dump refused bytes A"
"$dump" --json "$work/quiz/mots.INW" >"$work/b.json" || fail "ardevo-dump refused bytes B"
cmp -s "$work/a/mots.INW" "$work/quiz/mots.INW" && fail "the edited quiz was saved as it was"
# The quiz as A with those two changes and level 1 ending an item sooner; the data name is the
# fresh one a save over a quiz takes.
jq -S 'del(.data) | .items[5].fields[1] = "die Gasse" | .items[3].level = 2
       | .levels[0] -= 1' "$work/a.json" >"$work/expected.json"
jq -S 'del(.data)' "$work/b.json" >"$work/got.json"
diff "$work/expected.json" "$work/got.json" || fail "the saved quiz is not A with the two changes"
[[ $(jq -r '.items[5].fields[0] + "|" + .items[3].fields[0]' "$work/b.json") == "la rue|la clé" ]] ||
    fail "the changes are not on the rows they were typed on"

# Both undone and saved: the quiz, its index and its dictionary are bytes A again.
xdotool key ctrl+z ctrl+z
picture 6-undone
xdotool key ctrl+s
activate_window "Éditeur de quiz — mots" >/dev/null
for file in mots.INW mots.INT mots.DIC; do
    [[ -e $work/quiz/$file ]] || fail "$file is missing after the save"
    cmp -s "$work/quiz/$file" "$work/a/$file" || fail "$file differs from bytes A"
done

# An answer emptied: the save is refused, said, and the cell marked (its background red).
xdotool key ctrl+Home Down Right Right Delete
xdotool key ctrl+s
wait_for_lines '^message .*une faute est à corriger' 1
picture 7-refused
grep -q 'field 2: the answer is empty' "$journal" || fail "the message does not say what is wrong"
xdotool key Return
activate_window "Éditeur de quiz — mots\\*" >/dev/null
# Away from the cell, so that its mark is not under the selection.
xdotool key Up
marked=$(marked_pixels 8-marked)
[[ $marked -gt 2000 ]] || fail "the emptied cell is not marked ($marked marked pixels)"
xdotool key ctrl+z
activate_window "Éditeur de quiz — mots" >/dev/null
marked=$(marked_pixels 9-restored)
[[ $marked -eq 0 ]] || fail "a mark stays once the answer is back ($marked marked pixels)"

xdotool key ctrl+w
quit_program
echo "ok"
