#!/usr/bin/env bash
# gterno under Xvfb plays one whole game against the computer, fill the cube, to its result:
# the title is ended with a key, the setup menus are confirmed (fill the cube, five games per
# match), and X's moves are typed as keypad digits (7 centres the cursor, 9/3 plane, 8/2 row,
# 4/6 column) and Enter, trying the cells in a fixed order; an occupied cell only says so and
# the next one is tried. Screenshots are taken of the board after the opening animation, of the
# game with marks and a completed line highlighted, and of the result, checked for content and
# kept in the artefact directory.
#
#   gterno_game_xvfb_test.sh GTERNO ARTEFACT_DIRECTORY
#
# Exits 77 (skipped) when a tool it needs is missing.
set -Eeuo pipefail
trap 'echo "failed at line $LINENO" >&2' ERR
GTERNO="$(realpath "$1")"
ARTEFACTS="$2"

for tool in Xvfb xwininfo import convert xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
mkdir -p "$ARTEFACTS"
ARTEFACTS="$(realpath "$ARTEFACTS")"
rm -f "$ARTEFACTS"/gterno-*.png

work="$(mktemp -d)"
xvfb_pid=""
gterno_pid=""
cleanup() {
  local pid
  for pid in $gterno_pid $xvfb_pid; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -s "$work/err" ] && { echo "--- gterno's messages" >&2; cat "$work/err" >&2; }
  echo "screenshots so far in $ARTEFACTS" >&2
  exit 1
}

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for ((i = 0; i < 100; i++)); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
cd "$(dirname "$0")/../../data"

"$GTERNO" >"$work/out" 2>"$work/err" &
gterno_pid=$!
window=""
for ((i = 0; i < 100; i++)); do
  window="$(xdotool search --name '^TERNO$' 2>/dev/null | head -n1 || true)"
  [ -n "$window" ] && xwininfo -id "$window" | grep -q 'IsViewable' && break
  kill -0 "$gterno_pid" 2>/dev/null || fail "gterno ended at start"
  window=""
  sleep 0.1
done
[ -n "$window" ] || fail "no window called TERNO appeared"
xdotool windowfocus "$window"
width="$(xwininfo -id "$window" | awk '/Width:/ {print $2}')"
height="$(xwininfo -id "$window" | awk '/Height:/ {print $2}')"

# Regions of the graphics page (x, y, width, height in page pixels) in window pixels.
region() {
  echo "$(($3 * width / 720))x$(($4 * height / 348))+$(($1 * width / 720))+$(($2 * height / 348))"
}
board="$(region 256 6 414 336)"
result_box="$(region 36 238 126 58)"
shot() { import -window "$window" "$work/$1.png"; }
mean() { convert "$work/$1.png" -crop "$2" +repage -format '%[fx:mean]' info:; }
above() { awk "BEGIN {exit !($1 > $2)}"; }
keep() { cp "$work/$1.png" "$ARTEFACTS/$2.png"; }

# The title ends on a key in its last seconds; the variations menu and the games-per-match menu
# are confirmed as they stand: fill the cube against the computer, five games.
sleep 0.5
xdotool key --clearmodifiers Return
sleep 6
kill -0 "$gterno_pid" 2>/dev/null || fail "gterno ended in the menus"
xdotool key --clearmodifiers Return
sleep 0.5
xdotool key --clearmodifiers Return

# (a) The board after the opening animation: the three planes drawn, the scoreboard beside it.
intro_done=""
for ((i = 0; i < 60; i++)); do
  sleep 0.25
  shot intro
  if above "$(mean intro "$board")" 0.09; then intro_done=yes; break; fi
done
[ -n "$intro_done" ] || fail "the board never appeared (board mean $(mean intro "$board"))"
sleep 0.5
shot intro
keep intro gterno-intro
above "$(mean intro "$(region 50 0 110 130)")" 0.03 || fail "no scoreboard beside the board"

# X's moves: the cells in an order that makes lines likely, then every other cell.
cell_keys() { # plane row column -> the keys that take the cursor there from the centre
  local keys="7"
  case $1 in 1) keys+=" 9" ;; 3) keys+=" 3" ;; esac
  case $2 in 1) keys+=" 8" ;; 3) keys+=" 2" ;; esac
  case $3 in 1) keys+=" 4" ;; 3) keys+=" 6" ;; esac
  echo "$keys Return"
}
order=(111 222 333 113 331 311 133 112 121 123 132 211 213 231 233 313 321 323 332 212 221 223 232
  122 322 312 131)

# The turn marker over X's column is inverted while X is to move. The next move's keys wait for
# it: typed while the computer plays they would pile up, and the game keeps only a PC's
# keyboard buffer of them, dropping the rest as the PC did.
x_marker="$(region 58 60 44 10)"
wait_for_x_to_move() {
  for ((w = 0; w < 60; w++)); do
    shot turn
    above "$(mean turn "$x_marker")" 0.5 && return 0
    above "$(mean turn "$result_box")" 0.05 && return 0
    sleep 0.25
  done
}

best_jump=0
previous="$(mean intro "$board")"
finished=""
for cell in "${order[@]}"; do
  kill -0 "$gterno_pid" 2>/dev/null || fail "gterno ended during the game"
  wait_for_x_to_move
  # shellcheck disable=SC2046
  xdotool key --clearmodifiers --delay 40 $(cell_keys "${cell:0:1}" "${cell:1:1}" "${cell:2:1}")
  # Watch the board while the computer answers: a completed line inverts a wide band at once.
  for ((i = 0; i < 6; i++)); do
    shot now
    current="$(mean now "$board")"
    jump="$(awk "BEGIN {print $current - $previous}")"
    if above "$jump" "$best_jump"; then
      best_jump="$jump"
      cp "$work/now.png" "$work/game.png"
    fi
    previous="$current"
    if above "$(mean now "$result_box")" 0.05; then finished=yes; break 2; fi
  done
done

# (c) The result: its box beside the board, the prompt for the next game below it.
for ((i = 0; i < 40; i++)); do
  [ -n "$finished" ] && break
  sleep 0.5
  shot now
  above "$(mean now "$result_box")" 0.05 && finished=yes
done
[ -n "$finished" ] || fail "the game did not come to its result"
sleep 3  # the game-over tune, then the prompt
shot result
keep result gterno-result
above "$(mean result "$result_box")" 0.05 || fail "no result box"
above "$(mean result "$(region 36 301 108 44)")" 0.03 || fail "no prompt for the next game"
kill -0 "$gterno_pid" 2>/dev/null || fail "gterno ended at the result"

# (b) The game with marks and a highlighted line: the band makes the board much brighter.
[ -f "$work/game.png" ] || fail "no shot of the game"
keep game gterno-game
above "$best_jump" 0.02 || fail "no highlighted line seen (largest step $best_jump)"

kill -TERM "$gterno_pid"
wait "$gterno_pid" 2>/dev/null || true
gterno_pid=""
echo "gterno plays a game under Xvfb: all checks passed; screenshots in $ARTEFACTS"
