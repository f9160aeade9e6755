#!/usr/bin/env bash
# The command line as a shell sees it, with no display and no Qt platform chosen: --help and
# --version answer without starting Qt's GUI, mistakes exit 2 with the usage on standard
# error, and a replay runs offscreen by itself.
#
#   command_line.sh ARDEVO ARDEVO_MAKE ARDEVO_DUMP SAMPLES_DIR
set -euo pipefail
ardevo=$1
make=$2
dump=$3
samples=$4

work=$(mktemp -d "${TMPDIR:-/tmp}/ardevo-cli.XXXXXX")
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/.data" XDG_RUNTIME_DIR="$work"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}

# expect STATUS STDOUT-PATTERN STDERR-PATTERN -- COMMAND...  (an empty pattern: anything)
expect() {
    local status=$1 out=$2 err=$3
    shift 4
    local got=0
    "$@" >"$work/out" 2>"$work/err" </dev/null || got=$?
    [ "$got" -eq "$status" ] || fail "$* exited $got, not $status ($(head -c 300 "$work/err"))"
    [ -z "$out" ] || grep -qE -- "$out" "$work/out" ||
        fail "$*: standard output lacks /$out/: $(head -c 300 "$work/out")"
    [ -z "$err" ] || grep -qE -- "$err" "$work/err" ||
        fail "$*: standard error lacks /$err/: $(head -c 300 "$work/err")"
}

for flag in --help -h; do
    expect 0 '^usage: ardevo ' '' -- "$ardevo" "$flag"
done
for flag in --version -v; do
    expect 0 '^ardevo [0-9]+\.[0-9]+\.[0-9]+$' '' -- "$ardevo" "$flag"
    expect 0 '^ardevo-make [0-9]+\.' '' -- "$make" "$flag"
    expect 0 '^ardevo-dump [0-9]+\.' '' -- "$dump" "$flag"
done
# Nothing of Qt on the error stream of an answer that needs no window.
"$ardevo" --version 2>"$work/err" >/dev/null
[ ! -s "$work/err" ] || fail "--version wrote to standard error: $(cat "$work/err")"

expect 2 '' 'unknown option --bogus' -- "$ardevo" --bogus
[ ! -s "$work/out" ] || fail "a mistake wrote to standard output"
expect 2 '' '^usage: ardevo ' -- "$ardevo" --bogus
expect 2 '' 'only one quiz file' -- "$ardevo" a.INW b.INW
# A seed is a whole number or nothing: no prefix of one is taken.
for seed in x 12abc '' -1 ' 12' 4294967296; do
    expect 2 '' '--seed takes a number' -- "$ardevo" --seed "$seed"
done
# A replay journals on standard output, so a journal file beside it is refused, in either
# order, before anything runs or is written.
printf 'input Léa\n' >"$work/refused.script"
for order in replay-first journal-first; do
    if [ "$order" = replay-first ]; then
        set -- --replay "$work/refused.script" --journal "$work/refused.journal"
    else
        set -- --journal "$work/refused.journal" --replay "$work/refused.script"
    fi
    expect 2 '' '--journal goes with the normal mode' -- "$ardevo" "$@"
    [ ! -s "$work/out" ] || fail "$order: the refused replay wrote to standard output"
    [ ! -e "$work/refused.journal" ] || fail "$order: the refused journal was made"
done

# A replay over ssh: no display, no platform named, and it runs.
cp "$samples/italien.INW" "$samples/italien.INT" "$samples/italien.DIC" "$work/"
printf 'input Léa\nfile italien.INW\nanswer right\n' >"$work/run.script"
expect 0 '^question ' '' -- "$ardevo" --replay "$work/run.script" --seed 1

# A folder whose name is not UTF-8 (Latin-1 é, as an old archive unpacks it) is opened from
# the command line as the bytes it is.
latin=$work/$'Qu\xe9bec'
mkdir "$latin"
cp "$samples/italien.INW" "$samples/italien.INT" "$samples/italien.DIC" "$latin/"
printf 'input Léa\nanswer right\n' >"$work/latin.script"
expect 0 '^question ' '' -- "$ardevo" --replay "$work/latin.script" --seed 1 "$latin/italien.INW"
[ -f "$latin/italien.SCO" ] || fail "no ranking list was made in the Latin-1 folder"

# A quiz in a read-only folder (the installed samples, a school share) opens: the level chosen
# and the ranking list go to the learner's folder for it, the folder itself is left as it was.
# The folder's mode binds only a user other than root: a root run acts as nobody.
as_learner=()
if [ "$(id -u)" = 0 ]; then
    as_learner=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
shared=$work/share
mkdir "$shared" "$work/learner"
cp "$samples/italien.INW" "$samples/italien.INT" "$samples/italien.DIC" "$shared/"
chmod 444 "$shared"/*
chmod 555 "$shared"
chmod 755 "$work"
[ ${#as_learner[@]} -eq 0 ] || chown nobody:nogroup "$work/learner"
printf 'input Léa\ncommand 107\nslider 202 -3\ndialog ok\n' >"$work/learner/level.script"
before=$(cd "$shared" && ls -la --time-style=+ . && sha256sum ./*)
if ! "${as_learner[@]}" test -x "$shared"; then
    echo "note: the read-only folder is not reached as another user here; not tried"
elif "${as_learner[@]}" test -w "$shared"; then
    echo "note: the read-only folder is writable to this user; not tried"
else
    export XDG_DATA_HOME="$work/learner/.data"
    expect 0 'message Message \| Le quiz .* lecture seule' '' -- \
        "${as_learner[@]}" "$ardevo" --replay "$work/learner/level.script" --seed 1 "$shared/italien.INW"
    place=("$XDG_DATA_HOME"/ardevo/read-only-quizzes/italien-*)
    [ "$(od -An -tx1 "${place[0]}/italien.NIV" 2>/dev/null | tr -d ' ')" = 0300 ] ||
        fail "the learner's level was not kept in ${place[0]}"
    [ -f "${place[0]}/italien.SCO" ] || fail "no learner's ranking list in ${place[0]}"
    # The change-level dialog opens at the level the quiz started at.
    printf 'input Léa\ncommand 107\ndialog cancel\n' >"$work/learner/again.script"
    expect 0 '^  3$' '' -- \
        "${as_learner[@]}" "$ardevo" --replay "$work/learner/again.script" --seed 1 "$shared/italien.INW"
    ! grep -q 'lecture seule' "$work/out" || fail "the read-only folder was told of twice"
    [ "$(cd "$shared" && ls -la --time-style=+ . && sha256sum ./*)" = "$before" ] ||
        fail "the read-only folder changed"
fi
# Without this a run as an ordinary user could not remove the folder's files at the end.
chmod 755 "$shared"

exit "$failed"
