#!/usr/bin/env bash
# Installs the build into a staging folder (DESTDIR, prefix /usr) and checks the tree with the
# desktop's own tools: the file list, the desktop entry, the metainfo, the quiz file type by
# name and by content, the icons and the manual pages.
#
#   installed_tree.sh BUILD_DIR EXPECTED_FILES
#
# Exit status 77 (skipped) when one of the checking tools is missing.
set -euo pipefail
build=$1
expected=$2
source "$(dirname "$0")/check_steps.sh"

need_tools desktop-file-validate appstreamcli update-mime-database xdg-mime mimetype man file zip
make_work_folder installed
stage_install "$build" "$work/stage"
usr=$work/stage/usr
app=org.ardevo.Ardevo

# Every file the tree should hold, and nothing else.
if ! diff -u "$expected" <(cd "$usr" && find . -type f -printf '%P\n' | LC_ALL=C sort); then
  fail "the installed files differ from $expected"
fi

out=$(desktop-file-validate "$usr/share/applications/$app.desktop" 2>&1) ||
  fail "desktop-file-validate failed"
[[ -z $out ]] || fail "desktop-file-validate: $out"

# Errors fail the validation; warnings do not, so they are looked for.
out=$(appstreamcli validate --no-net --no-color "$usr/share/metainfo/$app.metainfo.xml" 2>&1) ||
  fail "appstreamcli validate failed: $out"
if grep -E '^(E|W):' <<<"$out"; then
  fail "appstreamcli validate reports errors or warnings"
fi
# The tree as a whole: the metainfo's launchable names an installed desktop entry.
out=$(appstreamcli validate-tree --no-net --no-color "$work/stage" 2>&1) ||
  fail "appstreamcli validate-tree failed: $out"
if grep -E '^(E|W):' <<<"$out"; then
  fail "appstreamcli validate-tree reports errors or warnings"
fi

# One id throughout: the entry's icon is installed, and the type it opens is the one declared.
desktop=$usr/share/applications/$app.desktop
icon=$(sed -n 's/^Icon=//p' "$desktop")
[[ -f $usr/share/icons/hicolor/scalable/apps/$icon.svg ]] || fail "no icon $icon.svg for the desktop entry"
declared=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1;/p' "$usr/share/mime/packages/$app.xml" | tr -d '\n')
[[ $(sed -n 's/^MimeType=//p' "$desktop") == "$declared" ]] ||
  fail "the desktop entry opens $(sed -n 's/^MimeType=//p' "$desktop"), the MIME package declares $declared"

# The quiz and bundle types, as a file manager sees them: by the name in any case, and by the
# content alone; an ordinary zip archive is not taken for one (only the staged types are known
# here, so it stays a stream of bytes).
# xdg-mime outside a known desktop asks `mimetype`, which reads XDG_DATA_DIRS.
export XDG_DATA_DIRS=$usr/share XDG_DATA_HOME=$work/no-user-data
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
update-mime-database "$usr/share/mime"
samples=$usr/share/ardevo/samples
mkdir "$work/files"
cp "$samples/pays.INW" "$work/files/pays.INW"
cp "$samples/pays.INW" "$work/files/pays.inw"
cp "$samples/italien.INW" "$work/files/Italien.Inw"
cp "$samples/histoire.INW" "$work/files/histoire-sans-extension"
cp "$samples/donnees/pays.INT" "$work/files/pays.INT"
printf 'not a quiz\n' >"$work/files/faux.txt"
"$usr/bin/ardevo-make" "$usr/share/doc/ardevo/examples/pays.toml" --out "$work/made" --bundle \
  >/dev/null || fail "the staged ardevo-make cannot write a bundle"
cp "$work/made/pays.ardevo" "$work/files/pays.ardevo"
cp "$work/made/pays.ardevo" "$work/files/PAYS.ARDEVO"
cp "$work/made/pays.ardevo" "$work/files/quiz-sans-extension"
(cd "$work/made" && zip -q "$work/files/donnees.zip" donnees/pays.INT)
while read -r name type; do
  got=$(xdg-mime query filetype "$work/files/$name" 2>&1) || true
  [[ $got == "$type" ]] || fail "xdg-mime query filetype $name: $got, expected $type"
done <<EOF
pays.INW application/x-ardevo-quiz
pays.inw application/x-ardevo-quiz
Italien.Inw application/x-ardevo-quiz
histoire-sans-extension application/x-ardevo-quiz
pays.INT application/octet-stream
faux.txt text/plain
pays.ardevo application/x-ardevo-bundle
PAYS.ARDEVO application/x-ardevo-bundle
quiz-sans-extension application/x-ardevo-bundle
donnees.zip application/octet-stream
EOF

for size in 16 24 32 48 64 128 256; do
  png=$usr/share/icons/hicolor/${size}x${size}/apps/$app.png
  [[ -f $png ]] || continue
  file -b "$png" | grep -q "^PNG image data, $size x $size," || fail "$png: $(file -b "$png")"
done

# The manual pages render without a warning, and the one that names installed folders names
# those of this prefix.
for page in "$usr"/share/man/man*/*.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) ||
    fail "man -l $page failed"
  [[ -z $warnings ]] || fail "man --warnings -l $page: $warnings"
done
for name in ardevo ardevo-make; do
  page=$(zcat "$usr/share/man/man1/$name.1.gz")
  grep -q '@' <<<"$page" && fail "$name.1 keeps a placeholder: $(grep '@' <<<"$page")"
done
grep -q '/usr/share/ardevo/samples/' <<<"$(zcat "$usr/share/man/man1/ardevo.1.gz")" ||
  fail "ardevo.1 does not name /usr/share/ardevo/samples/"

# The desktop ties the window to the entry by its class, which is the program's name.
[[ $(sed -n 's/^StartupWMClass=//p' "$desktop") == ardevo ]] ||
  fail "the desktop entry's StartupWMClass is not the window's class ardevo"

# The staged tools read the staged samples.
"$usr/bin/ardevo-dump" "$samples/pays.INW" | grep -q '^pays.INW: quiz file version 1.02' ||
  fail "the staged ardevo-dump cannot read the staged pays.INW"

# ardevo-make(1)'s example, as a reader would type it, gives the installed sample again.
example=$(zcat "$usr/share/man/man1/ardevo-make.1.gz" | sed -n 's/^ardevo\\-make \(.*examples.*\)$/\1/p' |
  sed 's/\\-/-/g')
[[ $example == "/usr/share/doc/ardevo/examples/pays.toml --out quiz --seed 2026" ]] ||
  fail "ardevo-make.1's example is not the shipped source: $example"
read -r source _ out _ seed <<<"$example"
(cd "$work" && "$usr/bin/ardevo-make" "$work/stage$source" --out "$out" --seed "$seed" >/dev/null) ||
  fail "the staged ardevo-make cannot build the example source"
for file in pays.INW donnees/pays.INT donnees/pays.DIC; do
  cmp -s "$work/$out/$file" "$samples/$file" || fail "the example's $file differs from the sample's"
done

exit "$failed"
