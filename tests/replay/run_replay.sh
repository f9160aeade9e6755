#!/usr/bin/env bash
# Runs one replay case in a fresh temporary folder and compares what the program wrote with
# what is expected.
#
#   run_replay.sh ARDEVO ARDEVO_MAKE SAMPLES_DIR CASE_DIR NAME
#
# The folder gets the built samples, the quizzes built from CASE_DIR/fixtures/*.toml and the
# script NAME.script, which runs there. A "# args: …" line in the script gives the arguments
# after "--replay NAME.script". The journal on standard output must equal NAME.journal; when
# NAME.stderr exists, the run must fail with exit status 1 and that standard error.
# Set ARDEVO_JOURNAL_OUT=DIR to keep the journals written (to review them as expected files).
set -euo pipefail

ardevo=$1
make=$2
samples=$3
cases=$4
name=$5

work=$(mktemp -d "${TMPDIR:-/tmp}/ardevo-replay.XXXXXX")
trap 'rm -rf "$work"' EXIT
# The per-user quiz folder, where the program copies the samples, belongs to this run.
export XDG_DATA_HOME="$work/.data"

if [[ -d $samples ]]; then
    # A sample's data may sit in a subfolder of its quiz file's folder.
    (cd "$samples" && find . -type f -regextype posix-extended \
        -iregex '.*\.(inw|int|dic|cfg|sco)' -exec cp --parents {} "$work" \;)
fi
for source in "$cases"/fixtures/*.toml; do
    "$make" "$source" --out "$work" --seed 1 >/dev/null
done
cp "$cases/$name.script" "$work/"

args=()
if line=$(grep -m1 '^# args:' "$cases/$name.script"); then
    read -r -a args <<<"${line#\# args:}"
fi

status=0
(cd "$work" && QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} \
    "$ardevo" --replay "$name.script" "${args[@]}" >journal.out 2>stderr.out) || status=$?

if [[ -n ${ARDEVO_JOURNAL_OUT:-} ]]; then
    mkdir -p "$ARDEVO_JOURNAL_OUT"
    cp "$work/journal.out" "$ARDEVO_JOURNAL_OUT/$name.journal"
    cp "$work/stderr.out" "$ARDEVO_JOURNAL_OUT/$name.stderr.out"
fi

failed=0
if [[ -f $cases/$name.stderr ]]; then
    if [[ $status -ne 1 ]]; then
        echo "exit status $status, expected 1"
        failed=1
    fi
    # Qt's own warnings are not the program's: only the script's report is compared.
    if ! diff -u "$cases/$name.stderr" <(grep "^$name.script:" "$work/stderr.out"); then
        failed=1
    fi
elif [[ $status -ne 0 ]]; then
    echo "exit status $status, expected 0; standard error:"
    cat "$work/stderr.out"
    failed=1
fi
if ! diff -u "$cases/$name.journal" "$work/journal.out"; then
    failed=1
fi
exit $failed
