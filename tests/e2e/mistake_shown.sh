#!/usr/bin/env bash
# The judged answer's line on a real X display (Xvfb, under a window manager), typed at with
# real X key events (xdotool): after a wrong answer, in display mode 1 and in display mode 2,
# the line below the panel shows the typed answer struck and the right one underlined, in
# their colours. Read from a picture of the window (ImageMagick's import), as a person sees it.
#
#   mistake_shown.sh ARDEVO ARDEVO_MAKE FIXTURES_DIR [PICTURES_DIR]
set -euo pipefail

ardevo=$1
make=$2
fixtures=$3
pictures=${4:-}

for tool in xvfb-run xdotool import convert icewm; do
    if ! command -v $tool >/dev/null; then
        echo "$tool is missing (scripts/install-deps.sh installs it)"
        exit 77
    fi
done

if [[ -z ${ARDEVO_E2E_INSIDE:-} ]]; then
    ARDEVO_E2E_INSIDE=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" \
        bash "$0" "$@"
fi

. "$(dirname "$0")/e2e_steps.sh"
make_work_folder
start_window_manager
for source in "$fixtures"/drill.toml "$fixtures"/layout_rows.toml; do
    "$make" "$source" --out "$work" --seed 1 >/dev/null
done

focus_window() {
    activate_window "$1"
}

# How many pixels of COLOUR (#rrggbb) the bottom HEIGHT pixels of picture FILE hold.
pixels_below() {
    local file=$1 height=$2 colour=$3
    convert "$file" -gravity south -crop "0x${height}+0+0" +repage -fill white \
        +opaque "$colour" -fill black -opaque "$colour" -format '%[fx:int(w*h*(1-mean)+0.5)]' info:
}

# Starts the program on QUIZ, gives the name, and waits for the first question.
start() {
    rm -f "$journal"
    QT_QPA_PLATFORM=xcb "$ardevo" --journal "$journal" --seed 1 "$work/$1.INW" \
        >"$work/stdout" 2>"$work/stderr" &
    pid=$!
    focus_window Nom >/dev/null
    xdotool type --delay 30 "Eve"
    xdotool key Return
    wait_for_lines '^question ' 1
}

stop() {
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=
}

# A picture of window ID named NAME; the line below the panel must show both marks.
check_marks() {
    local id=$1 name=$2 file=$work/$2.png
    sleep 0.5
    import -window "$id" "$file"
    [[ -n $pictures ]] && cp "$file" "$pictures/"
    local struck underlined
    struck=$(pixels_below "$file" 24 '#b00000')
    underlined=$(pixels_below "$file" 24 '#006000')
    [[ $struck -gt 0 ]] || fail "$name: nothing struck in red in the line below the panel"
    [[ $underlined -gt 0 ]] || fail "$name: nothing underlined in green in the line below the panel"
}

# Display mode 1: "vert" is "verde"; "vedre" is wrong, its box is closed, and the line stays.
start drill
main=$(focus_window Ardevo)
xdotool type --delay 30 "vedre"
xdotool key Return
wait_for_lines '^message Erreur | La réponse juste est "verde" | exclamation$' 1
focus_window Erreur >/dev/null
xdotool key Return
wait_for_lines '^question ' 2
check_marks "$main" e2e_mistake_mode1
stop

# Display mode 2: "Budapest" typed "budapest": the first row is marked, the line shows why.
start layout_rows
main=$(focus_window Ardevo)
xdotool type --delay 30 "budapest"
xdotool key Return
wait_for_lines '^beep$' 1
check_marks "$main" e2e_mistake_mode2
stop
echo "ok"
