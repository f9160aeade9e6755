#!/usr/bin/env bash
# Takes the README's pictures from the real program on a virtual X display (Xvfb), typed at
# with real key events (xdotool) and photographed window by window (ImageMagick's import):
# the name dialog, the main window in display mode 1 (sample italien) and 2 (sample pays),
# each with one answer given and the next half typed, the ranking list and the font dialog,
# and in both modes a wrong answer's diff in the line below the panel.
#
#   scripts/screenshots.sh [BUILD_DIR] [OUT_DIR]   (default: build, docs)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
out=$(mkdir -p "${2:-$here/docs}" && cd "${2:-$here/docs}" && pwd)

for tool in xvfb-run xdotool import; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing (scripts/install-deps.sh test installs it)" >&2
    exit 1
  fi
done
if [[ -z ${ARDEVO_SCREENSHOTS_INSIDE:-} ]]; then
  # No window manager runs there, so the pictures are the windows without frames.
  ARDEVO_SCREENSHOTS_INSIDE=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" \
    bash "$0" "$build" "$out"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/ardevo-screenshots.XXXXXX")
export XDG_DATA_HOME=$work/data
# The learner's settings too: the pictures start from the defaults and keep nothing.
export XDG_CONFIG_HOME=$work/config
pid=
cleanup() {
  if [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
  fi
  rm -rf "$work"
}
trap cleanup EXIT
(cd "$build/samples" && find . -type f -regextype posix-extended -regex '.*\.(INW|INT|DIC)' \
  -exec cp --parents {} "$work" \;)
journal=$work/journal

fail() {
  echo "screenshots: $*" >&2
  echo "--- journal" >&2
  cat "$journal" >&2 2>/dev/null || true
  exit 1
}

# The id of the visible window named exactly NAME, focused and drawn.
window() {
  local id
  id=$(timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -1) ||
    fail "no window named $1"
  xdotool windowfocus --sync "$id"
  sleep 0.5
  echo "$id"
}

# Waits for the COUNT-th question line of the journal and prints its prompt.
question() {
  local count=$1 line
  for _ in $(seq 100); do
    line=$(grep '^question ' "$journal" 2>/dev/null | sed -n "${count}p")
    if [[ -n $line ]]; then
      echo "${line#question }"
      return 0
    fi
    sleep 0.1
  done
  fail "no question number $count"
}

# The answer field FIELD (1-based, after the level) of the item of SAMPLE whose question field
# QFIELD ends the prompt.
answer() {
  local sample=$1 prompt=$2 qfield=$3 field=$4
  awk -F'\t' -v prompt="$prompt" -v q=$((qfield + 1)) -v a=$((field + 1)) '
    !/^#/ && NF > 1 {
      tail = substr(prompt, length(prompt) - length($q) + 1)
      if (tail == $q && length($q) > length(best)) { best = $q; found = $a }
    }
    END { if (found == "") exit 1; print found }' "$here/samples/$sample.tsv" ||
    fail "no item of $sample for the prompt $prompt"
}

shoot() {
  import -window "$1" "$out/$2.png"
  echo "$out/$2.png"
}

start() {
  QT_QPA_PLATFORM=xcb "$build/ardevo" --journal "$journal" --seed 3 "$work/$1.INW" \
    >"$work/stdout" 2>"$work/stderr" &
  pid=$!
  shoot "$(window Nom)" name_dialog
  xdotool type --delay 40 "Léa"
  xdotool key Return
}

stop() {
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
  rm -f "$journal"
}

# Display mode 1: one right answer, the next one half typed, then the ranking list (F3) and
# the font dialog (Propriétés, Choisir la Police).
start italien
first=$(question 1)
main=$(window Ardevo)
xdotool type --delay 40 "$(answer italien "$first" 1 2)"
xdotool key Return
next=$(answer italien "$(question 2)" 1 2)
xdotool type --delay 40 "${next:0:4}"
shoot "$main" main_window_mode1
xdotool key F3
shoot "$(window Rang)" ranking_list
xdotool key Return
xdotool windowfocus --sync "$main"
xdotool key alt+p p
shoot "$(window 'Choisis la Police')" font_dialog
xdotool key Escape
stop

# Display mode 1, a wrong answer: one letter left out; once its box is closed, the line below
# the panel shows the typed answer against the right one.
start italien
main=$(window Ardevo)
right=$(answer italien "$(question 1)" 1 2)
xdotool type --delay 40 "${right:0:1}${right:2}"
xdotool key Return
window Erreur >/dev/null
xdotool key Return
xdotool windowfocus --sync "$main"
question 2 >/dev/null
sleep 0.5
shoot "$main" mistake_mode1
stop

# Display mode 2: the first answer column given, the second half typed.
start pays
first=$(question 1)
main=$(window Ardevo)
xdotool type --delay 40 "$(answer pays "$first" 1 2)"
xdotool key Return
sleep 0.5
second=$(answer pays "$first" 1 3)
xdotool type --delay 40 "${second:0:3}"
shoot "$main" main_window_mode2
stop

# Display mode 2, a wrong answer in the first row: a letter changed; the row is marked and the
# line below the panel shows the diff.
start pays
first=$(question 1)
main=$(window Ardevo)
right=$(answer pays "$first" 1 2)
xdotool type --delay 40 "${right:0:2}x${right:3}"
xdotool key Return
sleep 0.8
shoot "$main" mistake_mode2
stop
