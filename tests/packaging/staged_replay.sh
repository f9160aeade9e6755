#!/usr/bin/env bash
# The installed program on a new learner's account: installs the build into a staging folder
# (DESTDIR, prefix /usr) and replays SCRIPT with the staged bin/ardevo, HOME an empty folder
# and neither a display nor a Qt platform set. The samples must be copied into the per-user
# quiz folder, the file dialog must open there, the quiz drilled there must get its ranking
# list there, and nothing may change under the staged tree. A second start must leave a
# sample the learner deleted deleted and the files already there as they are, but copy a
# damaged sample again and say so.
#
#   staged_replay.sh BUILD_DIR SCRIPT
set -euo pipefail
build=$(cd "$1" && pwd)
script=$2
source "$(dirname "$0")/check_steps.sh"

make_work_folder staged
stage=$work/stage
stage_install "$build" "$stage"
samples=$stage/usr/share/ardevo/samples
home=$work/home
quiz=$home/.local/share/ardevo/quiz
mkdir "$home"
cp "$script" "$work/start.script"
snapshot() { (cd "$stage" && find . -printf '%p %y %s %m %T@\n' | LC_ALL=C sort); }
before=$(snapshot)

start() {
  local status=0
  (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_DATA_HOME \
    -u XDG_CONFIG_HOME HOME="$home" "$stage/usr/bin/ardevo" --replay start.script --seed 1 \
    >"$work/journal.out" 2>"$work/stderr.out") || status=$?
  if [[ $status -ne 0 ]]; then
    cat "$work/stderr.out"
    fail "the replay ended with exit status $status"
  fi
}

start
if ! diff -u <(cd "$samples" && find . -type f | LC_ALL=C sort) \
  <(cd "$quiz" 2>/dev/null && find . -type f ! -name '*.SCO' | LC_ALL=C sort); then
  fail "the per-user quiz folder does not hold the samples"
fi
opened=$(grep '^file-open ' "$work/journal.out" || true)
[[ $opened == *" -> ./home/.local/share/ardevo/quiz/italien.INW" ]] ||
  fail "the file dialog did not offer the per-user quiz folder: $opened"
grep -q '^question ' "$work/journal.out" || fail "no question was asked"
[[ -f $quiz/italien.SCO ]] || fail "no ranking list beside the drilled quiz in $quiz"
[[ $(snapshot) == "$before" ]] || fail "the replay changed the staged tree: $(diff <(echo "$before") <(snapshot))"

# The learner's own files stay, and so does a sample they deleted; a damaged one is mended.
printf 'x' >>"$quiz/histoire.DIC"
kept=$(cksum <"$quiz/histoire.DIC")
rm "$quiz/pays.INW"
: >"$quiz/histoire.INT"
start
[[ $(cksum <"$quiz/histoire.DIC") == "$kept" ]] || fail "a second start overwrote histoire.DIC"
[[ ! -e $quiz/pays.INW ]] || fail "a second start copied the deleted pays.INW again"
cmp -s "$samples/histoire.INT" "$quiz/histoire.INT" || fail "a second start left histoire.INT empty"
grep -q '^message .*histoire\.INT.*copié de nouveau' "$work/journal.out" ||
  fail "the learner was not told that histoire.INT was copied again"

# Nothing about the build machine is compiled in.
if grep -qF "$build/samples" "$stage/usr/bin/ardevo"; then
  fail "bin/ardevo holds the build's samples folder $build/samples"
fi

exit "$failed"
