#!/usr/bin/env bash
# terno's numeric keypad in tmux, which sends it as SS3 sequences (Esc, "O" and a letter) once
# the game has switched the keypad mode on: the keypad confirms the menus, steps and centres the
# cursor and places a mark in a move, chooses in the escape menu and types the variables; its
# other keys are wrong entries in a move, not an Esc; and Esc alone still opens the escape menu
# at once.
set -Eeuo pipefail
trap 'echo "failed at line $LINENO" >&2' ERR
TERNO="$(realpath "$1")"
source "$(dirname "$0")/tmux_helpers.sh"
cd "$(dirname "$0")/../../data" 2>/dev/null || cd "$(dirname "$0")"

key() {
  tm send-keys -t e2e "$@"
  sleep 0.25
}
# The board's places of cell c (1..27): its mark, and the block of its cursor two columns on.
cell_row() { local c=$(($1 - 1)); echo $((3 + 2 * (c % 9 / 3) + 7 * (c / 9))); }
cell_column() { local c=$(($1 - 1)); echo $((32 + 5 * (c % 3) + 15 * (c / 9))); }
expect_cursor_on() {
  wait_at "$(cell_row "$1")" $(($(cell_column "$1") + 2)) "█"
}
# Until the computer has answered: an O in one of the cells.
wait_for_answer() {
  local i c line
  for ((i = 0; i < 200; i++)); do
    for ((c = 1; c <= 27; c++)); do
      line=$(pane_row "$(cell_row "$c")")
      [ "${line:$(($(cell_column "$c") - 1)):1}" = "O" ] && return 0
    done
    sleep 0.05
  done
  fail "the computer did not answer"
}
readonly BOARD="╔════╤════╤════╗"

# Esc alone opens the escape menu at once, and the keypad chooses in it: "3" opens the
# variables form, "5" is the way out.
escape_menu_choice() {
  tm send-keys -t e2e Escape
  wait_for "ESCAPE MENU" 2
  key "$1"
}
# start_game [SETTING]: terno (under the setting) up to its board, the keypad's Enter taking the
# setup menus' start values.
start_game() {
  run_in_pane "clear; $* '$TERNO'; echo exit-status=\$?"
  wait_for "GAME VARIATIONS"
  key KPEnter
  wait_for "SELECT GAMES PER MATCH"
  key KPEnter
  wait_for "$BOARD"
}

start_shell 80 25
start_game

# In a move: 9 plane up, 8 row up, 4 column left, 6 right, 2 down, 3 plane down, 7 centre.
expect_cursor_on 14 "at the start"
steps=("KP9 5" "KP8 2" "KP4 1" "KP6 2" "KP2 5" "KP3 14" "KP1 14" "KP7 14")
for step in "${steps[@]}"; do
  read -r keypad cell <<<"$step"
  key "$keypad"
  expect_cursor_on "$cell" "after $keypad"
done
# 5, 0 and the point mean nothing in a move: a wrong entry each, so the hint shows.
key KP5
key KP0
key KP.
wait_for "For Help"
tm capture-pane -p -t e2e | grep -qF "ESCAPE MENU" && fail "a keypad key opened the escape menu"
key KPEnter
wait_at "$(cell_row 14)" "$(cell_column 14)" "X"
wait_for_answer

# The variables form: the sound off, and the speed typed on the keypad.
escape_menu_choice KP3
wait_for "CHANGE GAME VARIABLES"
key KP0
wait_at 11 67 "0"
key Down
key KP1
key KP2
key KP5
wait_at 13 67 "125"
key KPEnter
wait_for "$BOARD"
escape_menu_choice KP3
wait_for "CHANGE GAME VARIABLES"
wait_at 11 56 " 0 "
wait_at 13 56 " 125 "
key KPEnter
wait_for "$BOARD"
escape_menu_choice KP5
wait_for "exit-status=0"
expect_terminal_restored "after the keypad's Exit to DOS"

# Under a terminal type whose entry names the keypad's corners and centre by these sequences
# (xterm's), they still type their digits.
start_game TERM=xterm-256color
escape_menu_choice KP3
wait_for "CHANGE GAME VARIABLES"
key Down
key KP7
key KP9
key KP5
wait_at 13 67 "795"
key KPEnter
wait_for "$BOARD"
escape_menu_choice KP5
wait_for "exit-status=0"
echo "terno keypad tmux: 1 passed, 0 failed"
