#!/usr/bin/env bash
# Installs what is missing, builds, and shows a bundled sample quiz.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh" "$here/build"
"$here/build/tools/ardevo-dump" "$here/build/samples/capitales.INW"
