# Steps the packaging checks share; sourced by them.

# Exits with status 77 (skipped) when one of the named tools is missing.
need_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "skipped: $tool is missing (scripts/install-deps.sh test installs it)"
      exit 77
    fi
  done
}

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
