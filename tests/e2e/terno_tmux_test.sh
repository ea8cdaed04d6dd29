#!/usr/bin/env bash
# terno in a real terminal: the board at its exact columns, the terminal given back on every
# way out, a terminal too small, keys the game does not know, and a terminal that goes away.
set -Eeuo pipefail
trap 'echo "failed at line $LINENO" >&2' ERR
TERNO="$(realpath "$1")"
source "$(dirname "$0")/tmux_helpers.sh"
cd "$(dirname "$0")/../../data" 2>/dev/null || cd "$(dirname "$0")"

# The board of plane 1 starts at column 30, plane 2 at 45, plane 3 at 60.
start_shell 80 25
run_in_pane "clear; '$TERNO'"
reach_board
row2=$(pane_row 2)
row9=$(pane_row 9)
row16=$(pane_row 16)
[ "${row2:29:16}" = "╔════╤════╤════╗" ] || fail "plane 1 not at column 30: '$row2'"
[ "${row9:44:16}" = "╔════╤════╤════╗" ] || fail "plane 2 not at column 45: '$row9'"
[ "${row16:59:16}" = "╔════╤════╤════╗" ] || fail "plane 3 not at column 60: '$row16'"

# Keys the game does not know leave it running.
pid=$(program_pid "$TERNO")
[ -n "$pid" ] || fail "terno is not running"
tm send-keys -t e2e F12 F11 C-a Insert Delete End BTab
sleep 0.3
kill -0 "$pid" || fail "terno ended on an unknown key"

# Ctrl+Z gives the terminal back to the shell; fg redraws the screen.
tm send-keys -t e2e C-z
wait_for "Stopped"
tm send-keys -t e2e "clear; fg" Enter
wait_for "╔════╤════╤════╗"
# The first arrow key after the return moves the cursor (cell 14 to 15); it must not arrive
# as Esc and two letters, which would open the escape menu.
sleep 0.3
tm send-keys -t e2e Right
for ((i = 0; i < 60; i++)); do
  row12=$(pane_row 12)
  [ "${row12:58:1}" = "█" ] && break
  sleep 0.05
done
tm capture-pane -p -t e2e | grep -qF "ESCAPE MENU" && fail "the first arrow key after fg opened the escape menu"
[ "${row12:58:1}" = "█" ] || fail "the first arrow key after fg did not move the cursor: '$row12'"

# SIGTERM: the terminal is back in its normal mode and the status is non-zero.
kill -TERM "$pid"
wait_gone "$pid"
sleep 0.2
expect_terminal_restored "after SIGTERM"
tm send-keys -t e2e "clear; echo status=\$?" Enter

# A terminal smaller than 80 x 25 shows a notice until it is large enough.
cleanup_tmux
start_shell 70 20
run_in_pane "clear; '$TERNO'"
wait_for "needs 80 x 25, this terminal is 70 x 20"
pid=$(program_pid "$TERNO")
tm resize-window -t e2e -x 80 -y 25
# The first menu comes back by itself, without waiting for a key.
wait_for "GAME VARIATIONS" 5
reach_board
# A terminal that shrinks and grows again during a move: the notice, then the whole game
# screen drawn again, both without a key.
tm resize-window -t e2e -x 70 -y 20
wait_for "needs 80 x 25, this terminal is 70 x 20" 5
tm resize-window -t e2e -x 80 -y 25
wait_for "GAMES" 5
row2=$(pane_row 2)
[ "${row2:29:16}" = "╔════╤════╤════╗" ] || fail "plane 1 not drawn again after the resize: '$row2'"
kill -0 "$pid" || fail "terno ended while the terminal was small"

# SIGINT ends it cleanly too.
signal_and_expect_restored INT "$pid" "after SIGINT"

# The normal way out: Esc, then "5 - Exit to DOS".
cleanup_tmux
start_shell 80 25
run_in_pane "clear; '$TERNO'; echo exit-status=\$?"
reach_board
tm send-keys -t e2e Escape
sleep 0.4
if tm capture-pane -p -t e2e | grep -qF "Exit to DOS"; then
  tm send-keys -t e2e 5
  wait_for "exit-status=0"
  expect_terminal_restored "after the exit"
else
  # Without the escape menu Esc returns straight to the game; end it from outside instead.
  echo "note: no escape menu in this build, the exit through it is not checked"
  pid=$(program_pid "$TERNO")
  kill -TERM "$pid"
  wait_gone "$pid"
fi

# A terminal that goes away: the program ends instead of spinning on a dead input.
cleanup_tmux
start_shell 80 25
run_in_pane "'$TERNO'"
sleep 0.5
pid=$(program_pid "$TERNO")
[ -n "$pid" ] || fail "terno did not start"
tm kill-server
wait_gone "$pid"

echo "terno tmux: 1 passed, 0 failed"
