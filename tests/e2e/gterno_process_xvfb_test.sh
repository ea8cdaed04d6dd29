#!/usr/bin/env bash
# gterno under Xvfb as a process: every signal that asks a program to end ends it through its
# own way out (the window closed, a message, the signal's status) instead of killing it; and
# started with its standard error closed, it has the descriptor open on /dev/null, so that no
# connection or pipe of its own takes its place.
#
#   gterno_process_xvfb_test.sh GTERNO
#
# Exits 77 (skipped) when a tool it needs is missing.
set -Eeuo pipefail
trap 'echo "failed at line $LINENO" >&2' ERR
GTERNO="$(realpath "$1")"

source "$(dirname "$0")/xvfb_helpers.sh"
export SDL_AUDIODRIVER=dummy
# No core files from the signals whose default action writes one.
ulimit -c 0
cd "$(dirname "$0")/../../data" 2>/dev/null || cd "$work"

# start_gterno NAME [closed]: gterno in the background, until its window shows; with "closed",
# without a standard error.
start_gterno() {
  local name="$1"
  if [ "${2:-}" = closed ]; then
    "$GTERNO" >"$work/out.$name" 2>&- &
  else
    "$GTERNO" >"$work/out.$name" 2>"$work/err.$name" &
  fi
  gterno_pid=$!
  wait_for_window "$name"
}

# expect_end WHAT STATUS: the program ends within five seconds with that status.
expect_end() {
  local what="$1" expected="$2" status=0
  for ((i = 0; i < 50; i++)); do kill -0 "$gterno_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$gterno_pid" 2>/dev/null && fail "gterno still running after $what"
  wait "$gterno_pid" || status=$?
  gterno_pid=""
  [ "$status" = "$expected" ] || fail "exit status $status after $what, not $expected"
}

for signal in HUP INT TERM USR1 USR2 ALRM VTALRM PROF XCPU XFSZ PIPE IO PWR STKFLT RTMIN RTMAX; do
  start_gterno "$signal"
  kill -s "$signal" "$gterno_pid"
  expect_end "SIG$signal" $((128 + $(kill -l "$signal")))
  grep -q "stopped by" "$work/err.$signal" || fail "no message after SIG$signal"
done

start_gterno closed closed
target=$(readlink "/proc/$gterno_pid/fd/2" || echo "closed")
[ "$target" = /dev/null ] || fail "descriptor 2 is $target, not /dev/null"
kill -TERM "$gterno_pid"
expect_end "SIGTERM with descriptor 2 closed" 143

echo "gterno as a process under Xvfb: all checks passed"
