#!/usr/bin/env bash
# terno in a real terminal plays a whole game against the computer: X takes the first empty
# cell each move, the computer answers, the 27th cell fills itself, and the result and the
# prompt appear; S starts the next game on an empty board.
set -Eeuo pipefail
trap 'echo "failed at line $LINENO" >&2' ERR
TERNO="$(realpath "$1")"
source "$(dirname "$0")/tmux_helpers.sh"
cd "$(dirname "$0")/../../data" 2>/dev/null || cd "$(dirname "$0")"

# The letter of cell c (1..27) as the pane shows it: X, O or a blank.
screen=()
read_board() { mapfile -t screen < <(tm capture-pane -p -t e2e); }
cell_mark() {
  local c=$1 p r col
  p=$(((c - 1) / 9 + 1)) r=$((((c - 1) % 9) / 3 + 1)) col=$(((c - 1) % 3 + 1))
  local row=$((3 + 2 * (r - 1) + 7 * (p - 1))) column=$((31 + 5 * (col - 1) + 15 * (p - 1)))
  local line="${screen[row - 1]:-}"
  printf '%s' "${line:column:1}"
}
count_marks() {
  local c n=0
  for ((c = 1; c <= 27; c++)); do [ "$(cell_mark "$c")" = "$1" ] && n=$((n + 1)); done
  echo "$n"
}

# Centre the cursor, then step to cell c: planes, rows, columns.
play_cell() {
  local c=$1 p r col keys=(Home)
  p=$(((c - 1) / 9 + 1)) r=$((((c - 1) % 9) / 3 + 1)) col=$(((c - 1) % 3 + 1))
  [ "$p" = 1 ] && keys+=(PPage)
  [ "$p" = 3 ] && keys+=(NPage)
  [ "$r" = 1 ] && keys+=(Up)
  [ "$r" = 3 ] && keys+=(Down)
  [ "$col" = 1 ] && keys+=(Left)
  [ "$col" = 3 ] && keys+=(Right)
  tm send-keys -t e2e "${keys[@]}" Enter
}

start_shell 80 25
run_in_pane "clear; '$TERNO'"
reach_board
wait_for "X STARTS"

for ((move = 1; move <= 13; move++)); do
  # X's move comes when the computer has answered every X.
  for ((i = 0; i < 200; i++)); do
    read_board
    xs=$(count_marks X) os=$(count_marks O)
    [ "$xs" = $((move - 1)) ] && [ "$os" = $((move - 1)) ] && break
    sleep 0.1
  done
  [ "$xs" = $((move - 1)) ] && [ "$os" = $((move - 1)) ] || fail "move $move: $xs X and $os O on the board"
  target=0
  for ((c = 1; c <= 27; c++)); do
    if [ "$(cell_mark "$c")" = " " ]; then target=$c; break; fi
  done
  [ "$target" != 0 ] || fail "move $move: no empty cell"
  play_cell "$target"
done

# The computer's 13th O and the automatic 27th X; then the result and the prompt.
wait_for "Press 'S'" 60
read_board
[ "$(count_marks X)" = 14 ] || fail "the finished game shows $(count_marks X) X, not 14"
[ "$(count_marks O)" = 13 ] || fail "the finished game shows $(count_marks O) O, not 13"
result="${screen[18]:13:8}|${screen[19]:13:8}"
case "$result" in
  "PLAYER X|  WINS  " | "COMPUTER|  WINS  " | "  CATS  |  GAME  ") ;;
  *) fail "no result in the result lines: '$result'" ;;
esac
[ "${screen[23]:11:8}" = "to Start" ] || fail "prompt line 2: '${screen[23]:11:12}'"
[ "${screen[24]:11:8}" = "New Game" ] || fail "prompt line 3: '${screen[24]:11:12}'"
# The games table counts the game just played.
games="${screen[15]:10:14}"
case "$result" in
  PLAYER*) [ "${games:0:2}" = " 1" ] || fail "X's games count: '$games'" ;;
  COMPUTER*) [ "${games:4:2}" = " 1" ] || fail "O's games count: '$games'" ;;
  *) [ "${games:9:3}" = " 1 " ] || fail "the drawn games count: '$games'" ;;
esac
echo "result: $result"

# Keys other than S leave the prompt waiting; S starts the next game on an empty board.
tm send-keys -t e2e x 5 Enter
sleep 0.5
tm capture-pane -p -t e2e | grep -qF "Press 'S'" || fail "a key other than S ended the prompt"
tm send-keys -t e2e S
wait_for "X STARTS"
read_board
[ "$(count_marks X)" = 0 ] && [ "$(count_marks O)" = 0 ] || fail "the next game's board is not empty"
[ "${screen[15]:10:14}" = "$games" ] || fail "the games table changed: '${screen[15]:10:14}'"

signal_and_expect_restored TERM "$(program_pid "$TERNO")" "after the game"
echo "terno game tmux: 1 passed, 0 failed"
