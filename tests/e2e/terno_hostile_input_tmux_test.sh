#!/usr/bin/env bash
# terno against a broken or hostile terminal, with --mouse: a mouse report cut short in either
# form (the old one, Esc [ M and three bytes, and the SGR one, Esc [ < ... M) holds nothing up:
# a signal still ends terno within a second with the terminal given back, and the key typed
# after it arrives as itself. A press and its release in one write are one click. A megabyte
# pasted into the game leaves Esc answered within a second. Output stopped by Ctrl+S does not
# keep SIGTERM from ending terno within a second. A fault signal leaves no keypad mode behind.
set -Eeuo pipefail
trap 'echo "failed at line $LINENO" >&2' ERR
TERNO="$(realpath "$1")"
source "$(dirname "$0")/tmux_helpers.sh"
cd "$(dirname "$0")/../../data" 2>/dev/null || cd "$(dirname "$0")"
make_work_dir

terno_pid() { program_pid "$TERNO"; }
char_at() {
  local line
  line=$(pane_row "$1")
  printf '%s' "${line:$(($2 - 1)):1}"
}

# start_terno [ENV...]: terno --mouse in a fresh pane of 80 x 25, at its variations menu.
start_terno() {
  start_shell 80 25
  run_in_pane "clear; env $* '$TERNO' --mouse; echo exit-status=\$?"
  wait_at 5 18 "X Player vs Computer"
}

# ends_within_a_second SIGNAL WHAT: the signal ends terno within a second.
ends_within_a_second() {
  local pid i
  pid="$(terno_pid)"
  [ -n "$pid" ] || fail "$2: terno is not running"
  kill -s "$1" "$pid"
  for ((i = 0; i < 20; i++)); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.05
  done
  fail "$2: terno still runs a second after SIG$1"
}

hex() { printf '%x' "$1"; }
hex_text() { printf '%s' "$1" | od -An -tx1 | tr -s ' \n' '  '; }
# The reports of a press and a release of the first button on a cell of the screen (from 1), in
# the old form and in the SGR form.
press_x10() { echo "1b 5b 4d $(hex 32) $(hex $(($2 + 32))) $(hex $(($1 + 32)))"; }
release_x10() { echo "1b 5b 4d $(hex 35) $(hex $(($2 + 32))) $(hex $(($1 + 32)))"; }
press_sgr() { echo "1b 5b 3c $(hex_text "0;$2;$1M")"; }
release_sgr() { echo "1b 5b 3c $(hex_text "0;$2;$1m")"; }

# (1) A report cut short, in both forms: the next key moves the marker, then SIGTERM ends terno.
for form in "1b 5b 4d 20" "1b 5b 3c 30 3b 31 32" "1b 5b 3c"; do
  for env in "" "TERM=xterm-256color"; do
    start_terno $env
    # shellcheck disable=SC2086
    tm send-keys -t e2e -H $form
    sleep 0.5
    tm send-keys -t e2e Down
    for ((i = 0; i < 40; i++)); do
      [ "$(char_at 5 18)" = " " ] && break
      sleep 0.05
    done
    [ "$(char_at 5 18)" = " " ] ||
      fail "after the cut report '$form' ($env) Down did not move the marker"
    ends_within_a_second TERM "after the cut report '$form' ($env)"
    wait_for "exit-status=143" 2
    expect_terminal_restored "after the cut report '$form' ($env)"
  done
done

# (2) A click whose press and release come in one write, in both forms: two clicks on cell 1
# (row 3, column 32 of the screen) place X there.
for form in x10 sgr; do
  env=""
  [ "$form" = sgr ] && env="TERM=xterm-256color"
  start_terno $env
  tm send-keys -t e2e Enter Enter
  wait_for "X STARTS"
  for ((click = 0; click < 2; click++)); do
    # shellcheck disable=SC2046
    tm send-keys -t e2e -H $("press_$form" 3 32) $("release_$form" 3 32)
    sleep 0.4
  done
  wait_at 3 32 X
  ends_within_a_second TERM "after the clicks in one write ($form)"
done

# (3) A megabyte pasted on the game screen: Esc still opens the escape menu within a second.
start_terno
tm send-keys -t e2e Enter Enter
wait_for "X STARTS"
head -c 1048576 /dev/zero | tr '\0' 'x' >"$WORK/paste"
tm load-buffer -b paste "$WORK/paste"
tm paste-buffer -b paste -t e2e
started=$(date +%s%N)
tm send-keys -t e2e Escape
wait_for "ESCAPE MENU" 5
elapsed_ms=$((($(date +%s%N) - started) / 1000000))
echo "Esc after a 1 MB paste answered in $elapsed_ms ms"
[ "$elapsed_ms" -lt 1000 ] || fail "Esc after a 1 MB paste took $elapsed_ms ms"
ends_within_a_second TERM "after the paste"

# (4) Ctrl+S stops the terminal's output while the cursor blinks on: SIGTERM still ends terno
# within a second, and once output flows again the terminal is given back.
for signal in TERM HUP INT; do
  start_terno
  tm send-keys -t e2e C-s
  sleep 1.5  # a few blinks of the marker, each a write that cannot go out
  ends_within_a_second "$signal" "with the output stopped by Ctrl+S"
  tm send-keys -t e2e C-q
  sleep 0.3
  expect_terminal_restored "with the output stopped by Ctrl+S (SIG$signal)"
done

# (5) A fault signal puts back the keypad, the mouse and the screen modes.
start_terno
[ "$(tm display -p -t e2e '#{keypad_flag}')" = 1 ] || fail "terno did not switch the keypad mode on"
kill -s SEGV "$(terno_pid)"
wait_for "exit-status=139" 5
[ "$(tm display -p -t e2e '#{keypad_flag}')" = 0 ] || fail "the keypad mode stayed on after SIGSEGV"
[ "$(tm display -p -t e2e '#{keypad_cursor_flag}')" = 0 ] ||
  fail "the cursor keys' mode stayed on after SIGSEGV"
[ "$(tm display -p -t e2e '#{mouse_any_flag}')" = 0 ] || fail "mouse reports stayed on after SIGSEGV"
expect_terminal_restored "after SIGSEGV"

echo "PASS"
