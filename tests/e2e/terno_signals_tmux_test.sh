#!/usr/bin/env bash
# terno ended by every signal whose default action ends a process, once at the first menu and
# once in the middle of a game: each time the terminal is given back (the main screen, line mode
# and echo) and the shell sees the signal's status, 128 and the signal's number.
set -Eeuo pipefail
trap 'echo "failed at line $LINENO" >&2' ERR
TERNO="$(realpath "$1")"
source "$(dirname "$0")/tmux_helpers.sh"
cd "$(dirname "$0")/../../data" 2>/dev/null || cd "$(dirname "$0")"

# The signals that ask a program to end, and those that report a fault and end it with a core
# dump: both kinds must leave the terminal as the shell had it.
ending_signals=(HUP INT TERM QUIT USR1 USR2 ALRM VTALRM PROF XCPU XFSZ PIPE IO PWR STKFLT
  RTMIN RTMAX SEGV BUS FPE ILL ABRT SYS TRAP)

start_shell 80 25
# No core files from the fault signals.
run_in_pane "ulimit -c 0"
for signal in "${ending_signals[@]}"; do
  number=$(kill -l "$signal")
  for where in menu game; do
    run_in_pane "clear; '$TERNO'; echo \"status=\$?\""
    wait_for "GAME VARIATIONS"
    [ "$where" = game ] && reach_board
    pid=$(program_pid "$TERNO")
    [ -n "$pid" ] || fail "terno is not running"
    kill -s "$signal" "$pid"
    wait_gone "$pid"
    wait_for "status=$((128 + number))" 5
    expect_terminal_restored "SIG$signal at the $where"
  done
done

echo "terno signals tmux: 1 passed, 0 failed"
