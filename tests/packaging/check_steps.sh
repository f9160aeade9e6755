# Steps the packaging checks share; sourced by them.

source "$(dirname "${BASH_SOURCE[0]}")/../support/need_tools.sh"

# A temporary folder in $work, removed when the check ends.
make_work_folder() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/ardevo-$1.XXXXXX")
  trap 'rm -rf "$work"' EXIT
}

# Installs the build BUILD_DIR under the prefix /usr into STAGE, as the package has it.
stage_install() {
  DESTDIR=$2 cmake --install "$1" --prefix /usr >/dev/null
}

# Records a failure and goes on, so that one run shows every fault; the check ends with
# `exit "$failed"`.
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}
