#!/usr/bin/env bash
# terno started with its standard error closed (2>&-): the descriptor is open on /dev/null for
# the whole run, so that nothing of the program's own takes its place, and a help file that
# cannot be used still ends it with its message written (to /dev/null) and status 1.
set -Eeuo pipefail
trap 'echo "failed at line $LINENO" >&2' ERR
TERNO="$(realpath "$1")"
source "$(dirname "$0")/tmux_helpers.sh"
make_work_dir

# A copy of the program with no help files beside it, started from a directory of our own.
mkdir -p "$WORK/bin" "$WORK/game" "$WORK/broken"
cp "$TERNO" "$WORK/bin/terno"
cp "$(dirname "$0")/../../data"/TERNO[1-6].TXT "$WORK/game/"
printf '3\r\n.TITLE\r\n' >"$WORK/broken/TERNO1.TXT"

# 1. A whole run with descriptor 2 closed: it is /dev/null, and a signal still ends the run
# through the wake pipe with the terminal given back.
start_shell 80 25
run_in_pane "cd '$WORK/game' && clear && '$WORK/bin/terno' 2>&-; echo exit-status=\$?"
wait_for "GAME VARIATIONS"
pid=$(program_pid "$WORK/bin/terno")
[ -n "$pid" ] || fail "terno is not running"
target=$(readlink "/proc/$pid/fd/2" || echo "closed")
[ "$target" = /dev/null ] || fail "descriptor 2 is $target, not /dev/null"
kill -TERM "$pid"
wait_gone "$pid"
wait_for "exit-status=143" 5
expect_terminal_restored "after SIGTERM with descriptor 2 closed"

# 2. A broken help file: the message is written, not lost to a descriptor of the program's own.
if ! command -v strace >/dev/null || ! strace -o /dev/null true 2>/dev/null; then
  echo "skipped the broken help file: strace is not installed or may not trace"
else
  run_in_pane "cd '$WORK/broken' && clear && strace -f -s 512 -o '$WORK/trace' -e trace=write '$WORK/bin/terno' 2>&-; echo exit-status=\$?"
  # (The command line itself shows "exit-status=$?"; the status comes as a digit.)
  for ((i = 0; i < 200; i++)); do
    tm capture-pane -p -t e2e | grep -qE 'exit-status=[0-9]' && break
    sleep 0.05
  done
  if grep -q 'GAME VARIATIONS' <(tm capture-pane -p -t e2e); then
    echo "skipped the broken help file: an installed copy of the help files was found"
  else
    tm capture-pane -p -t e2e | grep -qF "exit-status=1" || fail "a broken help file did not give status 1"
    grep -E '^[0-9]+ +write\(2, ' "$WORK/trace" >"$WORK/message" ||
      fail "nothing was written to descriptor 2"
    grep -q '= -1' "$WORK/message" && fail "the message was lost: $(cat "$WORK/message")"
    grep -qE 'TERNO1\.TXT.*= [0-9]+$' "$WORK/message" ||
      fail "the message does not name the file: $(cat "$WORK/message")"
    expect_terminal_restored "after a broken help file with descriptor 2 closed"
  fi
fi

echo "terno closed streams tmux: 1 passed, 0 failed"
