#!/usr/bin/env bash
# terno --mouse in a real terminal, played by clicks of the mouse as tmux hands them to the
# program (the mouse reports the terminal sends, written into the pane): the variations menu and
# the games-per-match menu chosen by clicks, X and O placed by a click on a cell and a second
# on it, the escape menu's items clicked, and "Exit to DOS" clicked, after which the terminal
# reports the mouse no more. The screen stands in the middle of a larger terminal, so every
# click lands through the screen's place in it. Without --mouse terno asks for no mouse reports
# at all, and a click does nothing.
set -Eeuo pipefail
trap 'echo "failed at line $LINENO" >&2' ERR
TERNO="$(realpath "$1")"
source "$(dirname "$0")/tmux_helpers.sh"
cd "$(dirname "$0")/../../data" 2>/dev/null || cd "$(dirname "$0")"

# The game's screen in a terminal of 100 x 31: from row 4, column 11 (1-based).
WIDTH=100
HEIGHT=31
TOP=$(((HEIGHT - 25) / 2))
LEFT=$(((WIDTH - 80) / 2))

mouse_reported() { tm display -p -t e2e '#{mouse_any_flag}'; }

# exit_and_expect_restored WHAT: terno ends (its child for the sound's trial open, if any, with
# it) and gives the terminal back.
exit_and_expect_restored() {
  local i
  for ((i = 0; i < 100; i++)); do
    pgrep -f "^$TERNO" >/dev/null || break
    sleep 0.05
  done
  pgrep -f "^$TERNO" >/dev/null && fail "$1: terno did not end"
  sleep 0.2
  expect_terminal_restored "$1"
}

# click ROW COLUMN: the first button pressed and let go on that cell of the game's screen (from
# 1), as the terminal reports it in the mode terno asked for: Esc [ M and the button, column and
# row, each plus 32.
hex() { printf '%x' "$1"; }
# click ROW COLUMN [SECONDS]: the button pressed there and released, SECONDS later if given.
click() {
  local x=$((LEFT + $2 + 32)) y=$((TOP + $1 + 32))
  tm send-keys -t e2e -H 1b 5b 4d "$(hex 32)" "$(hex "$x")" "$(hex "$y")"
  [ -n "${3:-}" ] && sleep "$3"
  tm send-keys -t e2e -H 1b 5b 4d "$(hex 35)" "$(hex "$x")" "$(hex "$y")"
  sleep 0.2
}

# screen_at ROW COLUMN LENGTH: that much of a row of the game's screen.
screen_at() {
  local line
  line=$(pane_row $((TOP + $1)))
  printf '%s' "${line:$((LEFT + $2 - 1)):$3}"
}
wait_screen() {
  local row="$1" column="$2" text="$3" i
  for ((i = 0; i < 100; i++)); do
    [ "$(screen_at "$row" "$column" "${#text}")" = "$text" ] && return 0
    sleep 0.05
  done
  fail "timed out waiting for '$text' at row $row, column $column of the game's screen"
}


# (1) Without --mouse: no mouse reports asked for; a click on a choice moves nothing.
start_shell "$WIDTH" "$HEIGHT"
run_in_pane "clear; '$TERNO'"
wait_screen 5 18 "X Player vs Computer"
[ "$(mouse_reported)" = 0 ] || fail "terno without --mouse asked the terminal for the mouse"
click 14 30
sleep 0.3
[ "$(screen_at 5 18 1)" = X ] || fail "a click without --mouse moved the marker"
[ "$(screen_at 14 18 1)" = " " ] || fail "a click without --mouse moved the marker"
kill -TERM "$(pgrep -o -f "^$TERNO")"  # the oldest: terno, not a child of its own
exit_and_expect_restored "terno without --mouse"

# (2) With --mouse the menus are chosen by clicks: player against player, seven games.
start_shell "$WIDTH" "$HEIGHT"
run_in_pane "clear; '$TERNO' --mouse"
wait_screen 5 18 "X Player vs Computer"
[ "$(mouse_reported)" = 1 ] || fail "terno --mouse did not ask the terminal for the mouse"
click 15 50  # the line under the fourth choice's heading
wait_screen 14 18 "X Player vs Player"
[ "$(screen_at 5 18 1)" = " " ] || fail "the marker stayed on the first choice as well"
click 14 25  # the marked choice: confirmed
wait_for "SELECT GAMES PER MATCH"
click 12 60
wait_screen 12 23 "X Intermediate"
click 12 30
wait_for "X STARTS"

# (3) A click on a cell takes the cursor there, a second places the mark: X in cell 1 (two
# planes, a row and a column from the centre), then O in cell 27.
click "$(cell_row 1)" "$(cell_column 1)"
sleep 0.3
[ "$(screen_at "$(cell_row 1)" "$(cell_column 1)" 1)" = " " ] || fail "a mark after one click"
click "$(cell_row 1)" "$(cell_column 1)"
wait_screen "$(cell_row 1)" "$(cell_column 1)" X
click "$(cell_row 27)" "$(($(cell_column 27) + 2))"  # the cursor's column of the cell
click "$(cell_row 27)" "$(cell_column 27)"
wait_screen "$(cell_row 27)" "$(cell_column 27)" O
# X's move begins on O's cell: a click there is Enter on a full cell.
click "$(cell_row 27)" "$(cell_column 27)"
wait_for "Box Occupied"

# (4) The escape menu by clicks: an item's line returns to the game, another exits.
tm send-keys -t e2e Escape
wait_for "ESCAPE MENU"
click 13 40  # "4 - Return to the Game"
wait_screen "$(cell_row 27)" "$(cell_column 27)" O
tm send-keys -t e2e Escape
wait_for "ESCAPE MENU"
# A person's click: the program has ended on the press before the release comes, and that
# report must not reach the shell as typed text (it would turn the next command line into junk).
click 15 22 0.15  # "5 - Exit to DOS"
exit_and_expect_restored "a click on Exit to DOS"
[ "$(mouse_reported)" = 0 ] || fail "the terminal still reports the mouse after terno ended"
echo "terno --mouse in tmux: 1 passed, 0 failed"
