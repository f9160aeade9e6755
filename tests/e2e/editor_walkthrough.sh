#!/usr/bin/env bash
# The quiz editor on a real X display (Xvfb, under a window manager), typed at with real X key
# events (xdotool) as a teacher would: Fichier › Nouveau quiz…, three rows typed over three levels
# with accented letters, a save refused while an answer is missing (its cell marked), the answer
# typed, the quiz and its source saved; the quiz's bytes equal to what ardevo-make builds from
# that source; then the quiz opened in the program and drilled.
#
#   editor_walkthrough.sh ARDEVO ARDEVO_MAKE [PICTURES_DIR]
set -euo pipefail

ardevo=$1
make=$2
pictures=${3:-}

. "$(dirname "$0")/e2e_steps.sh"
need_tools xvfb-run xdotool import icewm
run_on_virtual_display "$@"

make_work_folder
start_window_manager
mkdir -p "$work/quiz"

focus_window() {
    activate_window "$1"
    sleep 0.3
}

# A picture of the screen as it is, kept as PICTURES_DIR/NAME.png when a folder was given.
picture() {
    sleep 0.5
    if [[ -n $pictures ]]; then
        mkdir -p "$pictures"
        import -window root "$pictures/$1.png"
    fi
}

# Types TEXT into the widget with the focus, a character at a time (accents on a borrowed key).
type_text() {
    xdotool type --delay 40 "$1"
}

QT_QPA_PLATFORM=xcb "$ardevo" --journal "$journal" --seed 1 >"$work/stdout" 2>"$work/stderr" &
pid=$!
focus_window Nom >/dev/null
type_text "Eve"
xdotool key Return
# No quiz yet: the file dialog of the start is cancelled.
focus_window "Ouvrir un Fichier" >/dev/null
xdotool key Escape
wait_for_lines '^file-open ' 1

focus_window Ardevo >/dev/null
xdotool key alt+f
sleep 0.3
xdotool key n
editor=$(focus_window "Éditeur de quiz — Nouveau quiz")

# Question, Tab, answer, Enter: the next row; the third answer is left out for now.
type_text "l'été"
xdotool key Tab
type_text "summer"
xdotool key Return
type_text "l'hiver"
xdotool key Tab
type_text "winter"
xdotool key Return
type_text "la forêt"
xdotool key Return
# The levels: row 2 is of level 2, row 3 of level 3 (Enter went on to a fourth, empty row).
xdotool key Up Up Left
type_text "2"
xdotool key Return Left
type_text "3"
xdotool key Return
picture 1-typed

# The source too, then Ctrl+S: the name, and the save refused for the missing answer.
xdotool key alt+f
sleep 0.3
xdotool key u
xdotool key ctrl+s
focus_window "Enregistrer le quiz sous" >/dev/null
type_text "$work/quiz/saisons"
xdotool key Return
wait_for_lines '^message .*une faute est à corriger' 1
picture 2-refused
grep -q 'field 2: the answer is empty' "$journal" || fail "the message does not say what is wrong"
[[ ! -e $work/quiz/saisons.INW ]] || fail "a quiz with a fault was saved"
xdotool key Return
# The marked cell is selected: typing fills it.
xdotool windowactivate --sync "$editor" 2>/dev/null || xdotool windowfocus --sync "$editor"
sleep 0.3
type_text "forest"
xdotool key Return
xdotool key ctrl+s
wait_for_lines '^file-' 2
for _ in $(seq 50); do
    [[ -e $work/quiz/saisons.INW ]] && break
    sleep 0.1
done
[[ -e $work/quiz/saisons.INW ]] || fail "the quiz was not saved"
picture 3-saved

# ardevo-make on the source the editor wrote builds the same three files: both seed the fillers
# from the content.
mkdir "$work/made"
cp "$work/quiz/saisons.toml" "$work/quiz/saisons.tsv" "$work/made/"
"$make" "$work/made/saisons.toml" >/dev/null || fail "ardevo-make refused the source"
for file in saisons.INW saisons.INT saisons.DIC; do
    cmp -s "$work/quiz/$file" "$work/made/$file" || fail "$file differs from ardevo-make's"
done
grep -q "^3	la forêt	forest$" "$work/quiz/saisons.tsv" || fail "the source does not hold the typed row"

# Closed, the quiz opens in the program: the first question of level 1 is asked.
xdotool key ctrl+w
focus_window Ardevo >/dev/null
xdotool key F1
focus_window "Ouvrir un Fichier" >/dev/null
type_text "$work/quiz/saisons.INW"
xdotool key Return
wait_for_lines "^question .*l'été" 1
focus_window Ardevo >/dev/null
type_text "summer"
xdotool key Return
wait_for_lines '^question ' 2
if grep -q '^message Erreur' "$journal"; then
    fail "the typed answer was judged wrong"
fi
picture 4-drilled

quit_program
echo "ok"
