#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program on a bundled sample quiz.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh" "$here/build"
exec "$here/build/ardevo" "$here/build/samples/pays.INW"
