#!/usr/bin/env bash
# Where terno finds its help files: TERNO_DATA_DIR first, then its own (beside the program, or
# the share tree of the prefix it stands in), then the configured data directory, then the
# current directory last, so that a stray, broken TERNO1.TXT where the game is started cannot
# stop an installed game; a broken file where the game's own are is refused with its full path.
set -Eeuo pipefail
trap 'echo "failed at line $LINENO" >&2' ERR
TERNO="$(realpath "$1")"
source "$(dirname "$0")/tmux_helpers.sh"
make_work_dir

DATA="$(dirname "$0")/../../data"
readonly BROKEN=$'3\r\n.TITLE\r\n'
# tree NAME: a program of its own in NAME/bin, without help files yet.
tree() {
  mkdir -p "$WORK/$1/bin"
  cp "$TERNO" "$WORK/$1/bin/terno"
}
help_files() {
  mkdir -p "$1"
  cp "$DATA"/TERNO[1-6].TXT "$1/"
}
mkdir -p "$WORK/stray"
printf '%s' "$BROKEN" >"$WORK/stray/TERNO1.TXT"

# run_from_stray COMMAND: runs it where the stray file stands, until the game is up or over.
run_from_stray() {
  run_in_pane "clear; cd '$WORK/stray' && $1; echo exit-status=\$?"
  # (The command line itself shows "exit-status=$?"; the status comes as a digit.)
  for ((i = 0; i < 200; i++)); do
    tm capture-pane -p -t e2e | grep -qE 'GAME VARIATIONS|exit-status=[0-9]' && return 0
    sleep 0.05
  done
}
# starts WHAT COMMAND: the game comes up; then it is ended by a signal.
starts() {
  run_from_stray "$2"
  tm capture-pane -p -t e2e | grep -qF "GAME VARIATIONS" || fail "$1: the game did not start"
  local pid
  pid=$(program_pid "$WORK/")
  [ -n "$pid" ] || fail "$1: no program to end"
  kill -TERM "$pid"
  wait_gone "$pid"
  wait_for "exit-status=143"
}
# refuses WHAT COMMAND PATH: the game stops at once with a message naming the file by PATH.
refuses() {
  run_from_stray "$2"
  tm capture-pane -p -t e2e | grep -qF "exit-status=1" || fail "$1: not refused"
  # The message is one line; the pane may wrap it.
  tm capture-pane -p -J -t e2e | grep -qF "terno: $3: the file ends before all its items were read" ||
    fail "$1: the message does not name $3"
  expect_terminal_restored "$1"
}

start_shell 200 25

# An installed tree, started where a broken file stands.
tree installed
help_files "$WORK/installed/share/terno"
starts "a stray file in the current directory" "'$WORK/installed/bin/terno'"
# A built program with its files beside it.
tree built
help_files "$WORK/built/bin"
starts "a stray file beside a built program's own" "'$WORK/built/bin/terno'"
# TERNO_DATA_DIR comes before the program's own files.
help_files "$WORK/chosen"
printf '%s' "$BROKEN" >"$WORK/installed/share/terno/TERNO1.TXT"
starts "TERNO_DATA_DIR before a broken installed file" \
  "TERNO_DATA_DIR='$WORK/chosen' '$WORK/installed/bin/terno'"

# A broken file where the program's own files are, and one in TERNO_DATA_DIR.
refuses "a broken installed file" "'$WORK/installed/bin/terno'" \
  "$WORK/installed/share/terno/TERNO1.TXT"
printf '%s' "$BROKEN" >"$WORK/chosen/TERNO1.TXT"
refuses "a broken file in TERNO_DATA_DIR" "TERNO_DATA_DIR='$WORK/chosen' '$WORK/built/bin/terno'" \
  "$WORK/chosen/TERNO1.TXT"

echo "terno help files tmux: 1 passed, 0 failed"
