#!/usr/bin/env bash
# gterno under Xvfb played with the mouse (xdotool): a click ends the title, clicks choose in
# the variations menu and the games-per-match menu, then, in a window of another shape with
# bars beside the picture, a click on a cell of the cube and a second on it place X there and
# two more place O in another cell; the escape menu and the help menu are taken by clicks on
# their items and a help page is turned by a click. What the window shows is read from
# screenshots: the choice marker by the ink of its text cell, a mark by the ink at the middle
# of its cell's parallelogram, where the board itself has none.
#
#   gterno_pointer_xvfb_test.sh GTERNO
#
# Exits 77 (skipped) when a tool it needs is missing.
set -Eeuo pipefail
trap 'echo "failed at line $LINENO" >&2' ERR
GTERNO="$(realpath "$1")"

source "$(dirname "$0")/xvfb_helpers.sh"
for tool in import convert; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
cd "$(dirname "$0")/../../data"

SDL_AUDIODRIVER=dummy "$GTERNO" >/dev/null 2>"$work/err" &
gterno_pid=$!
wait_for_window

# The picture in the window as the window host places it: the largest 4:3 rectangle, centred.
measure() {
  width="$(xwininfo -id "$window" | awk '/Width:/ {print $2}')"
  height="$(xwininfo -id "$window" | awk '/Height:/ {print $2}')"
  pw=$width ph=$((width * 3 / 4))
  if ((ph > height)); then ph=$height pw=$((height * 4 / 3)); fi
  left=$(((width - pw) / 2)) top=$(((height - ph) / 2))
}
measure

# Window pixels of a text cell (row, column from 1; 9 x 14 of the picture's 720 x 350) and of
# a point of the page (720 x 348).
text_x() { echo $((left + ((($1 - 1) * 9 + 4) * pw + pw / 2) / 720)); }
text_y() { echo $((top + ((($1 - 1) * 14 + 7) * ph + ph / 2) / 350)); }
page_x() { echo $((left + ($1 * pw + pw / 2) / 720)); }
page_y() { echo $((top + ($1 * ph + ph / 2) / 348)); }

click_text() {
  xdotool mousemove --window "$window" "$(text_x "$2")" "$(text_y "$1")" click 1
  sleep 0.3
}
click_page() {
  xdotool mousemove --window "$window" "$(page_x "$1")" "$(page_y "$2")" click 1
  sleep 0.3
}

shot() { import -window "$window" "$work/now.png"; }
mean() { convert "$work/now.png" -crop "$1" +repage -format '%[fx:mean]' info:; }
above() { awk "BEGIN {exit !($1 > $2)}"; }
# The ink of a text cell, and of a page rectangle (x, y, width, height).
text_ink() {
  local x0 y0 x1 y1
  x0=$((left + ($2 - 1) * 9 * pw / 720)) x1=$((left + $2 * 9 * pw / 720))
  y0=$((top + ($1 - 1) * 14 * ph / 350)) y1=$((top + $1 * 14 * ph / 350))
  mean "$((x1 - x0))x$((y1 - y0))+$x0+$y0"
}
page_ink() {
  mean "$(($3 * pw / 720))x$(($4 * ph / 348))+$(page_x "$1")+$(page_y "$2")"
}

# wait_until WHAT CHECK...: until the check holds on a fresh screenshot.
wait_until() {
  local what="$1" i
  shift
  for ((i = 0; i < 60; i++)); do
    shot
    "$@" && return 0
    sleep 0.25
  done
  fail "not seen: $what"
}
# A character stands in the text cell: more ink than the underline of the marker's empty places.
marker_on() { above "$(text_ink "$1" "$2")" 0.15; }
no_marker_on() { ! marker_on "$1" "$2"; }
# The cell's lower-left corner (the cell-position table), and the middle of its parallelogram,
# which the X's strokes cross and the board leaves empty.
cell_x() { echo $((260 + 45 * (2 - ($1 - 1) % 9 / 3) + 90 * (($1 - 1) % 3))); }
cell_y() { echo $((111 + 113 * (($1 - 1) / 9) - 34 * (2 - ($1 - 1) % 9 / 3))); }
marked() { above "$(page_ink $(($(cell_x "$1") + 45)) $(($(cell_y "$1") - 26)) 46 19)" 0.02; }
unmarked() { ! marked "$1"; }
board_shown() { above "$(page_ink 256 6 414 336)" 0.05; }

# (1) The title ends with a click, as with a key; the variations menu comes.
sleep 0.5
click_text 12 40
wait_until "the variations menu's marker on its first choice" marker_on 5 18
kill -0 "$gterno_pid" 2>/dev/null || fail "gterno ended in the title"

# (2) The choice menus: a click on a choice puts the marker there, a click on it confirms.
click_text 15 50  # the line under the fourth choice's heading: player against player
wait_until "the marker on the fourth choice" marker_on 14 18
no_marker_on 5 18 || fail "the marker stayed on the first choice as well"
click_text 14 25
wait_until "the games-per-match menu" marker_on 10 23
click_text 12 60
wait_until "the marker on seven games" marker_on 12 23
click_text 12 30

# (3) In a window of another shape, with bars beside the picture, the cube played by clicks.
xdotool windowsize "$window" 1100 600
sleep 0.5
measure
((left > 0)) || fail "no bars beside the picture in 1100 x 600"
wait_until "the cube" board_shown
sleep 0.5
shot
unmarked 1 || fail "cell 1 is marked before any click"
click_page $(($(cell_x 1) + 67)) $(($(cell_y 1) - 17))
sleep 0.4
shot
unmarked 1 || fail "one click placed a mark"
click_page $(($(cell_x 1) + 67)) $(($(cell_y 1) - 17))
wait_until "X in cell 1" marked 1
click_page $(($(cell_x 27) + 20)) $(($(cell_y 27) - 4))  # near the cell's lower-left corner
click_page $(($(cell_x 27) + 115)) $(($(cell_y 27) - 30))  # near its upper-right corner
wait_until "O in cell 27" marked 27
# A click on the bar beside the picture is nothing.
xdotool mousemove --window "$window" $((left / 2)) $((height / 2)) click 1
sleep 0.3

# (4) The numbered menus and a help page by clicks: Esc, then the help menu's second item, a
# click to turn the page, and "Return to the Game".
xdotool key --window "$window" Escape
wait_until "the escape menu" marker_on 15 20  # "5 - Exit to DOS"
click_text 7 30  # "1 - Display Help Menu"
wait_until "the help menu" eval 'marker_on 13 20 && no_marker_on 15 20'
click_text 11 30  # "2 - How to Select a Box"
wait_until "a help page" marker_on 24 28  # "Press any key to Continue"
click_text 5 10
wait_until "the help menu again" eval 'marker_on 13 20 && no_marker_on 24 28'
click_text 13 30  # "3 - Return to the Game"
wait_until "the cube again, its marks redrawn" eval 'board_shown && marked 1 && marked 27'
kill -0 "$gterno_pid" 2>/dev/null || fail "gterno ended"

kill -TERM "$gterno_pid"
wait "$gterno_pid" || true
gterno_pid=""
echo "gterno played with the mouse under Xvfb: ok"
