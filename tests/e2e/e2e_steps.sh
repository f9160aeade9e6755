# Sourced by the end-to-end scripts; the steps on the program need $journal (the program's
# --journal) and $work, set by make_work_folder.

. "$(dirname "${BASH_SOURCE[0]}")/../support/need_tools.sh"

# Runs the calling script again, with ARGS, on a virtual X display of its own (xvfb-run -a picks
# a free one), unless it runs there already.
run_on_virtual_display() {
    if [[ -z ${ARDEVO_E2E_INSIDE:-} ]]; then
        ARDEVO_E2E_INSIDE=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
    fi
}

# Says what failed, shows the journal and the program's standard error, and stops the test.
# On standard error, so that it is seen from a step whose output is taken ($(activate_window …)).
fail() {
    {
        echo "FAILED: $*"
        echo "--- journal"
        cat "$journal" 2>/dev/null || true
        echo "--- program's standard error"
        cat "$work/stderr" 2>/dev/null || true
    } >&2
    exit 1
}

# Waits until the journal has COUNT lines matching PATTERN.
wait_for_lines() {
    local pattern=$1 count=$2
    for _ in $(seq 200); do
        if [[ $(grep -c -- "$pattern" "$journal" 2>/dev/null || true) -ge $count ]]; then
            return 0
        fi
        sleep 0.1
    done
    fail "no $count lines matching '$pattern' in the journal"
}

# The run's own folder ($work, removed at the end with the program and the window manager it
# started, $pid and $wm), its learner's data and settings, and its journal ($journal).
make_work_folder() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/ardevo-e2e.XXXXXX")
    export XDG_DATA_HOME="$work/.data"
    export XDG_CONFIG_HOME="$work/.config"
    journal=$work/journal
    pid=
    wm=
    trap end_run EXIT
}

end_run() {
    for p in $pid $wm; do
        if kill -0 "$p" 2>/dev/null; then
            kill "$p"
        fi
    done
    rm -rf "$work"
}

start_window_manager() {
    icewm >/dev/null 2>&1 &
    wm=$!
}

# The id of the visible window named exactly NAME (a pattern), activated through the window
# manager (given the focus directly where it will not). The search is tried again when it stops
# at an X error (a window it walked closed under it) or the window it found is gone before it is
# activated; a search that finds nothing in 20 s fails.
activate_window() {
    local id status
    for _ in $(seq 5); do
        status=0
        id=$(timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null |
            head -1) || status=$?
        [[ -z $id && $status -eq 124 ]] && fail "no window named $1"
        if [[ -n $id ]] && { xdotool windowactivate --sync "$id" 2>/dev/null ||
            xdotool windowfocus --sync "$id" 2>/dev/null; }; then
            echo "$id"
            return 0
        fi
        sleep 0.2
    done
    fail "the window named $1 could not be activated"
}

# Quits the program from its main window (F5) and fails unless it ends, with status 0.
quit_program() {
    activate_window Ardevo >/dev/null
    xdotool key F5
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    local status=0
    wait "$pid" || status=$?
    pid=
    [[ $status -eq 0 ]] || fail "the program ended with status $status"
}
