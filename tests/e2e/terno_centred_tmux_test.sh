#!/usr/bin/env bash
# terno in a terminal larger than 80 x 25: the game's screen stands in the middle, every cell of
# it where it stands in an 80 x 25 terminal, and the rest is blank; a resize centres it again at
# once, and back at 80 x 25 it fills the terminal as ever.
set -Eeuo pipefail
trap 'echo "failed at line $LINENO" >&2' ERR
TERNO="$(realpath "$1")"
source "$(dirname "$0")/tmux_helpers.sh"
cd "$(dirname "$0")/../../data" 2>/dev/null || cd "$(dirname "$0")"

# screen_at TOP LEFT: the 25 rows of 80 columns from that corner of the pane (1-based), without
# their trailing blanks; and outside_at TOP LEFT: everything else that is not blank.
trimmed() { sed 's/ *$//'; }
screen_at() {
  local top="$1" left="$2" line n=0
  while IFS= read -r line; do
    n=$((n + 1))
    if ((n >= top && n < top + 25)); then printf '%s\n' "${line:left-1:80}"; fi
  done < <(tm capture-pane -p -t e2e) | trimmed
}
outside_at() {
  local top="$1" left="$2" line n=0
  while IFS= read -r line; do
    n=$((n + 1))
    if ((n >= top && n < top + 25)); then
      printf '%s%s' "${line:0:left-1}" "${line:left+79}"
    else
      printf '%s' "$line"
    fi
  done < <(tm capture-pane -p -t e2e) | tr -d ' '
}

# expect_centred WIDTH HEIGHT: the game's screen where it must stand in a pane of that size.
expect_centred() {
  local width="$1" height="$2" top=$((($2 - 25) / 2 + 1)) left=$((($1 - 80) / 2 + 1)) i got=""
  for ((i = 0; i < 60; i++)); do
    got=$(screen_at "$top" "$left")
    [ "$got" = "$reference" ] && [ -z "$(outside_at "$top" "$left")" ] && return 0
    sleep 0.05
  done
  echo "--- expected at row $top, column $left ---" >&2
  echo "$reference" >&2
  fail "the screen is not centred in $width x $height"
}

start_shell 80 25
run_in_pane "clear; '$TERNO'"
wait_for "GAME VARIATIONS"
sleep 0.3
reference=$(tm capture-pane -p -t e2e | trimmed)

tm resize-window -t e2e -x 120 -y 40
expect_centred 120 40
# The terminal's own cursor stands on the menu's marker, moved with the screen.
cursor=$(tm display -p -t e2e '#{cursor_y} #{cursor_x}')
[ "$cursor" = "$((7 + 4)) $((20 + 17))" ] || fail "the cursor is at $cursor in 120 x 40"
tm resize-window -t e2e -x 100 -y 30
expect_centred 100 30
tm resize-window -t e2e -x 80 -y 25
expect_centred 80 25

# The game's board, centred the same way: plane 1 at row 2, column 30 of the game's screen.
reach_board
tm resize-window -t e2e -x 120 -y 40
for ((i = 0; i < 60; i++)); do
  row=$(pane_row $((7 + 2)))
  [ "${row:$((20 + 29)):16}" = "╔════╤════╤════╗" ] && break
  sleep 0.05
done
[ "${row:$((20 + 29)):16}" = "╔════╤════╤════╗" ] || fail "plane 1 not at row 9, column 50: '$row'"
row=$(pane_row $((7 + 16)))
[ "${row:$((20 + 59)):16}" = "╔════╤════╤════╗" ] || fail "plane 3 not at row 23, column 80: '$row'"

signal_and_expect_restored TERM "$(program_pid "$TERNO")" "after the centred game"
echo "terno centred tmux: 1 passed, 0 failed"
