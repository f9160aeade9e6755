#!/usr/bin/env bash
# Builds the Debian package: a Release build for the prefix /usr with the program, the tools
# and the samples only, then `cpack -G DEB`. The .deb lands in the build folder.
#
#   scripts/package.sh [BUILD_DIR]   (default: build-package)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$here/build-package"}
"$here/scripts/install-deps.sh" package
# Debian's hardening flags, as a package built by dpkg-buildpackage would have them (run from
# the source folder, whose path they then map to "." in the binaries).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cd "$here"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DBUILD_TESTING=OFF -DARDEVO_FUZZ=OFF -DARDEVO_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
(cd "$build" && cpack -G DEB)
ls "$build"/ardevo_*.deb
