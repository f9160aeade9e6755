#!/usr/bin/env bash
# Installs what building, running and testing Ardevo needs, from Debian's packages only.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  # The program's widgets (libgl-dev: Qt's CMake package asks for OpenGL headers).
  qt6-base-dev libgl-dev
  # The samples and the tests name DejaVu faces.
  fonts-dejavu-core
  # The authoring tools: quiz sources are TOML (toml++, header-only, used without
  # exceptions), `ardevo-dump --json` writes JSON, and the command lines are parsed by CLI11.
  libtomlplusplus-dev nlohmann-json3-dev libcli11-dev
  # ardevo-make reads KVTML vocabulary files, which are XML.
  libpugixml-dev
  # libFuzzer and the sanitizers' runtime for the fuzz targets.
  clang libclang-rt-14-dev
  # The end-to-end tests drive the real program on a virtual X display with real key events.
  xvfb xauth xdotool
  # Whole-process timings in bench/.
  hyperfine time
)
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
