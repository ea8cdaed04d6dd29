#!/usr/bin/env bash
# terno's menus in a real terminal: the setup menus at start, a few moves, the escape menu and
# the variables form in the middle of a game, the help menu and pages, a game played to its
# end, and the way out through "5 - Exit to DOS" with the terminal given back. Then a copy of
# the program that finds no help files stops with a message naming the file.
set -Eeuo pipefail
trap 'echo "failed at line $LINENO" >&2' ERR
TERNO="$(realpath "$1")"
source "$(dirname "$0")/tmux_helpers.sh"
make_work_dir

key() {
  tm send-keys -t e2e "$@"
  sleep 0.25
}
# (grep without -q: with pipefail an early exit of grep would fail the pipeline.)
screen_has() { tm capture-pane -p -t e2e | grep -F -- "$1" >/dev/null; }
# expect_cursor ROW COLUMN WHAT: the terminal's cursor is shown at that place (1-based).
expect_cursor() {
  local want="$1 $2 1" got="" i
  for ((i = 0; i < 100; i++)); do
    got=$(tm display -p -t e2e '#{cursor_y} #{cursor_x} #{cursor_flag}')
    read -r y x flag <<<"$got"
    [ "$((y + 1)) $((x + 1)) $flag" = "$want" ] && return 0
    sleep 0.05
  done
  fail "$3: cursor not shown at row $1, column $2 (tmux reports y x shown: $got)"
}

# An installed tree of our own: the program in bin/, the help files in share/terno/, and an
# empty directory to start it from, so that it must find the files beside itself. (A copy also
# keeps other tests that look for the built program by its path away from this one.)
DATA="$(dirname "$0")/../../data"
mkdir -p "$WORK/tree/bin" "$WORK/tree/share/terno" "$WORK/empty"
cp "$TERNO" "$WORK/tree/bin/terno"
cp "$DATA"/TERNO[1-6].TXT "$WORK/tree/share/terno/"

start_shell 80 25
run_in_pane "cd '$WORK/empty' && clear && '$WORK/tree/bin/terno'; echo exit-status=\$?"
wait_for "GAME VARIATIONS"
# The choice menus show a block cursor on the marker; it must be visible on every terminal.
expect_cursor 5 18 "the variations menu"
# Player vs Computer with a limited number of moves: the third choice.
key Down
key Down
key Enter
wait_for "SELECT LEVEL OF GAME MOVES"
key Down
key Down
key Enter  # Expert: 6 moves each
wait_for "SELECT GAMES PER MATCH"
key F1  # F1 confirms and shows the rules of the chosen variation
wait_for "RULES: LIMITED PLAYS"
key x
wait_for "SELECT GAMES PER MATCH"
key Enter
wait_for "╔════╤════╤════╗"
screen_has "PLAYS" || fail "no plays panel"

[ "$(tm display -p -t e2e '#{cursor_flag}')" = "0" ] || fail "the game screen shows the text cursor"

# A first move beside the centre (cell 13); the computer answers in the centre (cell 14).
key Left
key Enter
wait_at 12 46 " X "
wait_at 12 51 " O "

# The escape menu; Esc there is a wrong entry.
key Escape
wait_for "ESCAPE MENU"
key Escape
wait_for "Incorrect Entry"
key 3
wait_for "CHANGE GAME VARIABLES"
expect_cursor 11 67 "the variables form"
key Down
key 1
key Enter  # speed 1, the fastest
wait_for "╔════╤════╤════╗"
wait_at 12 46 " X "  # both marks drawn again
wait_at 12 51 " O "

# The help menu by F1 and the page on selecting a box, then the two pages of F10.
key F1
wait_for "Help Menu"
key 2
wait_for "HOW TO SELECT A BOX"
key x
wait_for "Help Menu"
key 3
wait_for "╔════╤════╤════╗"
key F10
wait_for "NOUGHTS AND CROSSES IN A CUBE"
key x
wait_for "KEYS"
key x
wait_for "╔════╤════╤════╗"

# Play on to the end: Enter, then a step in a direction drawn at random. The cursor does not
# wrap at the cube's edges, so a fixed walk can end up pushing against a corner whose box is
# taken; a random one reaches every box. The computer's walks and pauses take their time, longer
# on a busy machine, so the keys go on until the end or a minute and a half.
steps=(Right Left Down Up PageDown PageUp)
deadline=$((SECONDS + 90))
while ((SECONDS < deadline)); do
  screen_has "Press 'S'" && break
  key Enter
  key "${steps[RANDOM % ${#steps[@]}]}"
done
screen_has "Press 'S'" || fail "the game did not come to its end"

# From the end-of-game prompt, the escape menu and out.
key Escape
wait_for "5 - Exit to DOS"
key 5
wait_for "exit-status=0"
expect_terminal_restored "after Exit to DOS"

# A copy of the program with no help files anywhere near it.
mkdir -p "$WORK/bare/bin"
cp "$TERNO" "$WORK/bare/bin/terno"
run_in_pane "clear; cd '$WORK/empty' && '$WORK/bare/bin/terno'; echo exit-status=\$?"
# (The command line itself shows "exit-status=$?"; the status comes as a digit.)
for ((i = 0; i < 200; i++)); do
  screen_has "exit-status=1" && break
  screen_has "GAME VARIATIONS" && break
  sleep 0.05
done
if screen_has "GAME VARIATIONS"; then
  echo "skipped the missing-file case: an installed copy of the help files was found"
  key Escape
else
  screen_has "terno: TERNO1.TXT cannot be opened: not found in" || fail "no message naming TERNO1.TXT"
  screen_has "exit-status=1" || fail "a missing help file did not give a non-zero status"
  expect_terminal_restored "after a missing help file"
fi

echo "terno menus tmux: 1 passed, 0 failed"
