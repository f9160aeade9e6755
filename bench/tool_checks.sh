# Sourced by the tools' benchmarks: stops with a plain message when something they run is
# missing.
#
#   require_tools FILE...     the built tools, by path
#   require_commands NAME...  hyperfine and /usr/bin/time, which scripts/install-deps.sh installs

require_tools() {
    for tool in "$@"; do
        [ -x "$tool" ] || { echo "missing $tool: build the target $(basename "$tool")" >&2; exit 1; }
    done
}

require_commands() {
    for command in "$@"; do
        command -v "$command" >/dev/null ||
            { echo "$command is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
    done
}
