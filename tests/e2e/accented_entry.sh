#!/usr/bin/env bash
# The real program on a real X display (Xvfb), typed at with real X key events (xdotool):
# holding F11 and typing e gives é, Ctrl+A gives ä once (also when the key auto-repeats), and
# Enter judges the answer. The program's journal (--journal) shows what it did.
#
#   accented_entry.sh ARDEVO ARDEVO_MAKE FIXTURES_DIR
set -euo pipefail

ardevo=$1
make=$2
fixtures=$3

for tool in xvfb-run xdotool; do
    if ! command -v $tool >/dev/null; then
        echo "$tool is missing (scripts/install-deps.sh installs it)"
        exit 77
    fi
done

if [[ -z ${ARDEVO_E2E_INSIDE:-} ]]; then
    # xvfb-run -a picks a free display; no window manager runs there.
    ARDEVO_E2E_INSIDE=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" \
        bash "$0" "$ardevo" "$make" "$fixtures"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/ardevo-e2e.XXXXXX")
# The per-user quiz folder, where the program copies the samples, belongs to this run.
export XDG_DATA_HOME="$work/.data"
# So are the learner's settings: a name kept by another run would be offered here.
export XDG_CONFIG_HOME="$work/.config"
pid=
cleanup() {
    if [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid"
    fi
    rm -rf "$work"
}
trap cleanup EXIT

"$make" "$fixtures/accents.toml" --out "$work" --seed 1 >/dev/null
journal=$work/journal

. "$(dirname "$0")/e2e_steps.sh"

# The id of the visible window named exactly NAME, given the keyboard focus.
focus_window() {
    local id
    id=$(timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -1) ||
        fail "no window named $1"
    # Without a window manager, windowactivate has nothing to ask; set the focus directly.
    xdotool windowfocus --sync "$id"
}

QT_QPA_PLATFORM=xcb "$ardevo" --journal "$journal" --seed 1 "$work/accents.INW" \
    >"$work/stdout" 2>"$work/stderr" &
pid=$!

focus_window Nom
xdotool type --delay 30 "Eve"
xdotool key Return
wait_for_lines '^question Écris é puis ä$' 1

# F11 held while e is typed, then Ctrl held while a is typed: éä, which is right.
focus_window Ardevo
xdotool keydown F11 key e keyup F11
xdotool keydown ctrl key a keyup ctrl
xdotool key Return
wait_for_lines '^question ' 2
if grep -q -e '^message' -e '^beep' "$journal"; then
    fail "éä typed with F11+e and Ctrl+a was not judged right"
fi

# A plain letter is judged wrong: the beep and the box with the right answer.
focus_window Ardevo
xdotool key x Return
wait_for_lines '^message Erreur | La réponse juste est "éä" | exclamation$' 1
grep -q '^beep$' "$journal" || fail "no beep for a wrong answer"
focus_window Erreur
xdotool key Return
wait_for_lines '^question ' 3

# Ctrl+A held long enough for the server to repeat it still gives one ä.
focus_window Ardevo
xdotool keydown F11 key e keyup F11
xdotool keydown ctrl keydown a
sleep 1.5
xdotool keyup a keyup ctrl
xdotool key Return
wait_for_lines '^question ' 4
if [[ $(grep -c '^message' "$journal") -ne 1 ]]; then
    fail "a held Ctrl+A did not give a single ä"
fi

# F5 quits.
focus_window Ardevo
xdotool key F5
status=0
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
wait "$pid" || status=$?
pid=
[[ $status -eq 0 ]] || fail "the program ended with status $status"
echo "ok"
