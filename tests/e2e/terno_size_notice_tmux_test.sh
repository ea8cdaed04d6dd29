#!/usr/bin/env bash
# terno while the terminal is too small: the notice holds the game. Keys typed behind it never
# reach a menu or a move, a timed game's clock does not run on, and once the terminal is large
# enough the game goes on where it stood (its clock a second down at most). A signal or a lost
# terminal still ends it while the notice stands.
set -Eeuo pipefail
trap 'echo "failed at line $LINENO" >&2' ERR
TERNO="$(realpath "$1")"
source "$(dirname "$0")/tmux_helpers.sh"
cd "$(dirname "$0")/../../data" 2>/dev/null || cd "$(dirname "$0")"

readonly NOTICE="needs 80 x 25, this terminal is 70 x 20"
shrink() {
  tm resize-window -t e2e -x 70 -y 20
  wait_for "$NOTICE" 5
}
grow() {
  tm resize-window -t e2e -x 80 -y 25
  wait_for "$1" 5
}
# The marker of the variations menu stands before the choice in force.
expect_first_variation() {
  local row5
  sleep 0.3
  row5=$(pane_row 5)
  [ "${row5:17:3}" = "X P" ] || fail "$1: the first choice is not marked: '$row5'"
  tm capture-pane -p -t e2e | grep -qF "GAME VARIATIONS" || fail "$1: the variations menu is gone"
}

# 1. Keys typed while the notice stands at the start are dropped.
start_shell 70 20
run_in_pane "clear; '$TERNO'"
wait_for "$NOTICE"
pid=$(program_pid "$TERNO")
tm send-keys -t e2e Down Down Enter
sleep 0.5
grow "GAME VARIATIONS"
expect_first_variation "keys behind the notice at the start"

# 2. And in a menu.
shrink
tm send-keys -t e2e Down Enter
sleep 0.5
grow "GAME VARIATIONS"
expect_first_variation "keys behind the notice in a menu"

# 3. A timed game: the game's clock stands while the notice does, and Enter behind it places
# nothing.
tm send-keys -t e2e Down Enter
wait_for "SELECT GAME TIME"
tm send-keys -t e2e Enter
wait_for "SELECT GAMES PER MATCH"
tm send-keys -t e2e Enter
wait_for "REMAINING"
sleep 1.2
clock_row() { pane_row 21 | cut -c1-29 | tr -d ' '; }
before=$(clock_row)
shrink
tm send-keys -t e2e Enter
sleep 5
grow "REMAINING"
sleep 0.3
after=$(clock_row)
[[ "$before" =~ ^[0-9]+$ && "$after" =~ ^[0-9]+$ ]] || fail "no clock: '$before', '$after'"
((before - after <= 2)) || fail "the clock ran on behind the notice: $before, then $after"
row12=$(pane_row 12)
[ "${row12:51:1}" = " " ] || fail "Enter behind the notice placed a mark: '$row12'"
kill -0 "$pid" || fail "terno ended"

# A signal behind the notice still ends the game, and so does a terminal that goes away.
shrink
signal_and_expect_restored TERM "$pid" "SIGTERM behind the notice"
cleanup_tmux
start_shell 70 20
run_in_pane "'$TERNO'"
wait_for "$NOTICE"
pid=$(program_pid "$TERNO")
tm kill-server
wait_gone "$pid"
echo "terno size notice tmux: 1 passed, 0 failed"
