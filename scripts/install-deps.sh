#!/usr/bin/env bash
# Installs what building, running and testing Ardevo needs, from Debian's packages only.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libgl-dev
  libtomlplusplus-dev nlohmann-json3-dev libcli11-dev
  clang libclang-rt-14-dev
  xvfb xauth xdotool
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
