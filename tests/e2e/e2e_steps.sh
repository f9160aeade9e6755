# Sourced by the end-to-end scripts once $journal (the program's --journal) and $work are set.

# Says what failed, shows the journal and the program's standard error, and stops the test.
fail() {
    echo "FAILED: $*"
    echo "--- journal"
    cat "$journal" 2>/dev/null || true
    echo "--- program's standard error"
    cat "$work/stderr" 2>/dev/null || true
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
