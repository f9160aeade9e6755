# Sourced by the test scripts that run outside tools.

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
