#!/usr/bin/env bash
# Installs what Ardevo needs, from Debian's packages only.
#
#   scripts/install-deps.sh run       building and running the program, the tools, the samples
#   scripts/install-deps.sh package   that, and making the Debian package (scripts/package.sh)
#   scripts/install-deps.sh [test]    everything: also the tests, fuzzers and benchmarks
set -euo pipefail
mode=${1:-test}

run_packages=(
  build-essential cmake ninja-build pkg-config
  # The program's widgets and its print preview, Qt PrintSupport (libgl-dev: Qt's CMake
  # package asks for OpenGL headers).
  qt6-base-dev libgl-dev
  # The samples and the tests name DejaVu faces.
  fonts-dejavu-core
  # Faces for every script a quiz may hold (Arabic, Hebrew, Greek, Cyrillic, ... and CJK):
  # the panel and the printed sheets fall back to them through fontconfig.
  fonts-noto-core fonts-noto-cjk
  # Qt's own dialogs in French (qtbase_fr).
  qt6-translations-l10n
  # The authoring tools: quiz sources are TOML (toml++, header-only, used without
  # exceptions), `ardevo-dump --json` writes JSON, and the command lines are parsed by CLI11.
  libtomlplusplus-dev nlohmann-json3-dev libcli11-dev
  # ardevo-make reads KVTML vocabulary files, which are XML.
  libpugixml-dev
  # ardevo-make reads .ods and .xlsx spreadsheets, which are zip archives of XML.
  libzip-dev
  # The PNG icons are drawn from the SVG one at build time.
  librsvg2-bin
  # The learner's history is an SQLite database (the package then depends on libsqlite3-0).
  libsqlite3-dev
  # The progress dialog's chart (the package then depends on libqt6charts6).
  qt6-charts-dev
)
package_packages=(
  # CPack's Debian generator: dpkg-shlibdeps computes the Depends field, `file` finds the
  # binaries it reads, dpkg-buildflags gives Debian's hardening flags.
  dpkg-dev file
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  # libFuzzer and the sanitizers' runtime for the fuzz targets.
  clang libclang-rt-14-dev
  # The end-to-end tests drive the real program on a virtual X display with real key events.
  xvfb xauth xdotool
  # The printed sheets' checks read the PDFs' text, paper and pages (pdftotext, pdfinfo).
  poppler-utils
  # Whole-process timings in bench/.
  hyperfine time
  # The installed tree's checks: the desktop entry, the metainfo, the quiz file type (xdg-mime
  # asks `mimetype` from libfile-mimeinfo-perl), the manual pages.
  desktop-file-utils appstream shared-mime-info xdg-utils libfile-mimeinfo-perl man-db
  # An ordinary zip archive beside a bundle, to show the bundle's type claims only its own.
  zip
  # The Debian package's check.
  lintian
  # scripts/screenshots.sh photographs the program's windows on Xvfb with ImageMagick's import.
  imagemagick
  # The end-to-end test of the mistake line runs the program under a window manager, as a
  # learner's desktop does.
  icewm
  # The end-to-end test of an imported list compares the edited quiz with the saved one as
  # ardevo-dump's JSON.
  jq
)

case $mode in
  run) packages=("${run_packages[@]}") ;;
  package) packages=("${run_packages[@]}" "${package_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${package_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: $0 [run|package|test]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  $sudo apt-get install -y -o DPkg::Lock::Timeout=300 "${missing[@]}"
fi
