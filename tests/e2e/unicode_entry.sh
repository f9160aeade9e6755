#!/usr/bin/env bash
# The real program on a real X display (Xvfb, under a window manager), typed at with real X
# key events (xdotool maps each letter to a key of its own): a Unicode quiz's words in many
# scripts judged right as typed, "été" typed decomposed (e and a combining accent) and "řeřicha"
# typed with dead keys judged right, a Cyrillic learner name taken. With PICTURES_DIR, pictures
# of the right-to-left questions and of a Japanese answer typed are kept there.
#
#   unicode_entry.sh ARDEVO ARDEVO_MAKE FIXTURES_DIR [PICTURES_DIR]
set -euo pipefail

ardevo=$1
make=$2
fixtures=$3
pictures=${4:-}

. "$(dirname "$0")/e2e_steps.sh"
need_tools xvfb-run xdotool import icewm
run_on_virtual_display "$@"

work=$(mktemp -d "${TMPDIR:-/tmp}/ardevo-e2e.XXXXXX")
export XDG_DATA_HOME="$work/.data"
export XDG_CONFIG_HOME="$work/.config"
pid=
wm=
cleanup() {
    for p in $pid $wm; do
        if kill -0 "$p" 2>/dev/null; then
            kill "$p"
        fi
    done
    rm -rf "$work"
}
trap cleanup EXIT

icewm >/dev/null 2>&1 &
wm=$!
"$make" "$fixtures/scripts.toml" --out "$work" --seed 1 >/dev/null
journal=$work/journal

focus_window() {
    local id
    id=$(timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -1) ||
        fail "no window named $1"
    xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowfocus --sync "$id"
    echo "$id"
}

# What the learner types for each question, read from the quiz's own list; "été" is typed
# decomposed, as some input methods give it.
declare -A answer
while IFS=$'\t' read -r _ question right; do
    answer[$question]=$right
done <"$fixtures/scripts.tsv"
answer["l’été"]=$'e\xcc\x81te\xcc\x81'

QT_QPA_PLATFORM=xcb "$ardevo" --journal "$journal" --seed 1 "$work/scripts.INW" \
    >"$work/stdout" 2>"$work/stderr" &
pid=$!
focus_window Nom >/dev/null
xdotool type --delay 30 "Борис"
xdotool key Return
wait_for_lines '^question ' 1
grep -q '^input Nom | .* -> Борис$' "$journal" || fail "the Cyrillic name was not taken as typed"

main=$(focus_window Ardevo)
declare -A seen
asked=0
# Fewer answers than a cycle asks, so that no level ends on the way.
while ((asked < 59)); do
    question=$(grep '^question ' "$journal" | tail -n 1)
    question=${question#question Écris }
    [[ -n ${answer[$question]+set} ]] || fail "a question the list does not hold: $question"
    seen[$question]=1
    case $question in
    שלום* | مرحبا*)
        if [[ -n $pictures ]]; then
            sleep 0.5
            import -window "$main" "$pictures/e2e_rtl_${#seen[@]}.png"
        fi
        ;;
    esac
    if [[ $question == "le cresson (tchèque)" ]]; then
        # Typed with dead keys, as a Czech layout gives ř: the caron first, then the letter.
        xdotool key --delay 40 dead_caron r e dead_caron r i c h a
    else
        # xdotool binds each letter no key has to a spare key for a moment: the pause lets a
        # loaded program read the key before that binding goes.
        xdotool type --delay 120 "${answer[$question]}"
    fi
    # The answer box drawing letters its quiz's face lacks, from the faces fontconfig finds.
    if [[ -n $pictures && $question == *japonais* ]]; then
        sleep 0.5
        import -window "$main" "$pictures/e2e_cjk_typed.png"
    fi
    xdotool key Return
    asked=$((asked + 1))
    wait_for_lines '^question ' $((asked + 1))
    if grep -q -e '^message' -e '^beep' "$journal"; then
        fail "\"${answer[$question]}\" typed for \"$question\" was not judged right"
    fi
    ((${#seen[@]} < ${#answer[@]})) || break
done
((${#seen[@]} == ${#answer[@]})) || fail "only ${#seen[@]} of ${#answer[@]} words came in $asked questions"
echo "ok: $asked answers typed, every word of ${#answer[@]} judged right"
