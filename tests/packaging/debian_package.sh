#!/usr/bin/env bash
# Makes the Debian package from the build tree with CPack (into a temporary folder, so the
# build's own files stay as they are) and checks its file list, its control fields and
# lintian's verdict: no error and no warning.
#
#   debian_package.sh BUILD_DIR EXPECTED_FILES
#
# Exit status 77 (skipped) when a packaging tool is missing.
set -euo pipefail
build=$1
expected=$2
source "$(dirname "$0")/check_steps.sh"

need_tools cpack dpkg-deb dpkg-shlibdeps lintian file
make_work_folder deb
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack -G DEB failed"
  exit 1
fi
deb=$(find "$work" -maxdepth 1 -name 'ardevo_*.deb' -print -quit)
if [[ -z $deb ]]; then
  ls "$work"
  echo "FAIL: no ardevo_VERSION_ARCH.deb was made"
  exit 1
fi
# The same files as an install under /usr, owned by root, with the permissions of a package.
listing=$(dpkg-deb -c "$deb")
if ! diff -u <(sed 's|^|usr/|' "$expected") \
  <(awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' <<<"$listing" | LC_ALL=C sort); then
  fail "the package's files differ from $expected under usr/"
fi
while read -r mode owner _ _ _ path; do
  [[ $owner == root/root ]] || fail "$path is owned by $owner"
  case $mode:$path in
    d*:* | -rwxr-xr-x:./usr/bin/* | -rw-r--r--:./usr/share/* | -rw-r--r--:./usr/lib/ardevo/*) ;;
    *) fail "$path has the mode $mode" ;;
  esac
done <<<"$listing"

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == ardevo ]] || fail "Package: $(field Package)"
[[ $(field Section) == education ]] || fail "Section: $(field Section)"
[[ $(field Maintainer) == *"Ardevo team <"*"@"*">" ]] || fail "Maintainer: $(field Maintainer)"
[[ -n $(field Description) ]] || fail "no Description"

# Depends: the libraries the binaries link, found by dpkg-shlibdeps, and the data the
# program reads at run time. Nothing a build needs. The program loads SQLite and libzip on
# demand without linking them: the tools' and the modules' links must still bring them.
depends=$(field Depends)
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6charts6 \
  libqt6printsupport6 libsqlite3-0 fonts-dejavu-core qt6-translations-l10n; do
  [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] ||
    fail "Depends lacks $package: $depends"
done
[[ ", $depends," =~ ,\ libzip[0-9]+[\ ,] ]] || fail "Depends lacks libzip: $depends"
# The faces of every script a quiz may hold are recommended, not forced on a small system.
recommends=$(field Recommends)
for package in fonts-noto-core fonts-noto-cjk; do
  [[ ", $recommends," == *", $package,"* ]] || fail "Recommends lacks $package: $recommends"
done
if grep -qE -- '-dev( |,|$)' <<<"$depends"; then
  fail "Depends names a development package: $depends"
fi

# The manual page names the package's folders, not those of the build's configuration.
page=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/man/man1/ardevo.1.gz | zcat)
grep -q '/usr/share/ardevo/samples/' <<<"$page" || fail "ardevo.1 does not name /usr/share/ardevo/samples/"

# lintian warns once about running as root, which is no tag.
status=0
tags=$(lintian --fail-on error,warning "$deb" 2>&1) || status=$?
grep -v 'running with root privileges' <<<"$tags" || true
[[ $status -eq 0 ]] || fail "lintian reports errors or warnings"

exit "$failed"
