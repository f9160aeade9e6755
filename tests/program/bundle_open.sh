#!/usr/bin/env bash
# A quiz handed out as one file, as a learner gets it: made with ardevo-make --bundle, mailed
# (copied) into an empty home, opened by the command line the desktop entry runs (ardevo %f),
# drilled into the ranking list by a replay, which is made in the learner's quiz folder. Then
# the bundles that must be renamed or refused: a different quiz of the same name, a member
# whose name leaves its folder, a zip bomb; nothing is ever written outside that folder.
#
#   bundle_open.sh ARDEVO ARDEVO_MAKE QUIZ_SOURCE
set -euo pipefail
ardevo=$1
make=$2
source=$3

work=$(mktemp -d "${TMPDIR:-/tmp}/ardevo-bundle.XXXXXX")
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_RUNTIME_DIR="$work"
export QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" "$work/mail" "$work/teacher"
quizzes=$XDG_DATA_HOME/ardevo/quiz

failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}

"$make" "$source" --out "$work/teacher" --seed 1 --bundle >/dev/null
cp "$work/teacher/drill.ardevo" "$work/mail/"

# The replay's first question is asked of the quiz given on the command line.
cat >"$work/drill.script" <<'SCRIPT'
date 2024-03-05
input Léa
answer right
answer right
answer right
answer wrong
answer right
input Bravo moi
dialog ok
SCRIPT
(cd "$work" && "$ardevo" --replay drill.script --seed 1 "$work/mail/drill.ardevo" >journal 2>err) ||
    fail "the drill of the bundle failed: $(cat "$work/err")"
for file in drill.INW drill.INT drill.DIC; do
    cmp -s "$work/teacher/$file" "$quizzes/drill/$file" || fail "$file was not unpacked as made"
done
[ -s "$quizzes/drill/drill.SCO" ] || fail "no ranking list in the learner's quiz folder"
grep -q 'Bravo moi' "$work/journal" ||
    fail "the drill did not reach the ranking list: $(head -c 300 "$work/journal")"
[ "$(ls -A "$work/mail")" = drill.ardevo ] || fail "the mail folder changed: $(ls -A "$work/mail")"

# The same bundle again reopens its copy; a different quiz of that name gets the next number.
printf 'input Léa\n' >"$work/open.script"
open_bundle() {
    (cd "$work" && "$ardevo" --replay open.script --seed 1 "$1" >journal 2>err) || true
}
# Again through the replay's file step, as Fichier › Ouvrir would give it.
printf 'input Léa\nfile mail/drill.ardevo\n' >"$work/dialog.script"
(cd "$work" && "$ardevo" --replay dialog.script --seed 1 >journal 2>err) ||
    fail "the bundle from the file dialog failed: $(cat "$work/err")"
grep -q '^question ' "$work/journal" || fail "no question from the file dialog's bundle"
[ ! -e "$quizzes/drill-2" ] || fail "the same bundle was unpacked twice"
sed 's/Couleurs/Autres couleurs/' "$source" >"$work/teacher/drill.toml"
cp "$(dirname "$source")/drill.tsv" "$work/teacher/"
"$make" "$work/teacher/drill.toml" --out "$work/other" --seed 1 --bundle >/dev/null
open_bundle "$work/other/drill.ardevo"
cmp -s "$work/other/drill.INW" "$quizzes/drill-2/drill.INW" ||
    fail "a different quiz of the same name was not unpacked as drill-2"
cmp -s "$work/teacher/drill.INW" "$quizzes/drill/drill.INW" || fail "the first drill was changed"

# Refused with the message box "Erreur", and nothing written: a member named ../ll.DIC (the
# same length as drill.DIC, so the archive stays whole), a member that unpacks a thousand to one.
LC_ALL=C sed 's|drill\.DIC|\.\./ll\.DIC|g' "$work/mail/drill.ardevo" >"$work/mail/evasion.ardevo"
cp "$work/mail/drill.ardevo" "$work/mail/bomb.ardevo"
head -c 8M /dev/zero >"$work/drill.CFG"
(cd "$work" && zip -q mail/bomb.ardevo drill.CFG && rm drill.CFG)
before=$(cd "$work" && find . -path ./journal -prune -o -path ./err -prune -o -print | sort)
for bundle in evasion bomb; do
    open_bundle "$work/mail/$bundle.ardevo"
    grep -q "^message Erreur | Le fichier .*$bundle.ardevo n'est pas un quiz à partager valide" \
        "$work/journal" || fail "$bundle.ardevo was not refused: $(head -c 400 "$work/journal")"
    after=$(cd "$work" && find . -path ./journal -prune -o -path ./err -prune -o -print | sort)
    [ "$before" = "$after" ] || fail "$bundle.ardevo wrote: $(diff <(echo "$before") <(echo "$after"))"
done
exit $failed
