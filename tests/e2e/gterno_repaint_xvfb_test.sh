#!/usr/bin/env bash
# Every screen of gterno right after every change of its window: on the title, a menu, the
# variables form, a help page, the game screen and the end-of-game prompt the window is resized
# and moved (under a window manager) and full screen is switched on and off, and after each the
# window's picture must be the same screen drawn whole at the window's new size. What the window
# shows is compared with what it shows once it has been asked to draw itself again whole (an
# Expose of its whole area; without a window manager, where full screen leaves the window's size
# as it was, after a small resize and back as well).
#
#   gterno_repaint_xvfb_test.sh GTERNO X11_REDRAW_WINDOW [--bare]
#
# --bare: no window manager, full screen only. Exits 77 (skipped) when a tool it needs is
# missing.
set -Eeuo pipefail
trap 'echo "failed at line $LINENO" >&2' ERR
GTERNO="$(realpath "$1")"
REDRAW="$(realpath "$2")"
bare="${3:-}"

xvfb_screen=1600x1200x24
source "$(dirname "$0")/xvfb_helpers.sh"
for tool in import compare xprop; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
[ "$bare" = --bare ] || start_window_manager
cd "$(dirname "$0")/../../data"

SDL_AUDIODRIVER=dummy "$GTERNO" >/dev/null 2>"$work/err" &
gterno_pid=$!
wait_for_window
xdotool windowfocus "$window" 2>/dev/null || true

shot() { import -window "$window" "$work/$1.png"; }
# The pixels in which two shots differ; a large number when their sizes differ.
differing() {
  compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 | sed -nE '1s/^([0-9.e+]+).*/\1/p' |
    awk '{printf "%d", $1} END {if (NR == 0) print 99999999}'
}
size() { xwininfo -id "$window" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w * h}'; }

# A cursor's blink or a phase of the prompt's frame may come between two shots; a picture drawn
# for another size or left over from before differs in far more than this.
tolerance() { echo $(($(size) / 100)); }

# settled_shot NAME: the window once the change has had time to be drawn.
settled_shot() {
  sleep 0.8
  shot "$1"
}

# matches NAME REFERENCE...: whether the shot NAME is within the tolerance of one reference.
matches() {
  local name="$1" reference best=99999999 d
  shift
  for reference in "$@"; do
    d="$(differing "$name" "$reference")"
    ((d < best)) && best=$d
  done
  last_difference=$best
  ((best <= $(tolerance)))
}

# redrawn_refs: two shots of the window after it was asked to draw itself whole, a little apart.
# Without a window manager the window is also resized a little and back: a program that took
# full screen for a size the window does not have learns its real size from that, whatever
# else it believes, so the reference is drawn for the real size even where the shot was not.
redrawn_refs() {
  if [ "$bare" = --bare ]; then
    local w h
    w="$(xwininfo -id "$window" | awk '/Width:/ {print $2}')"
    h="$(xwininfo -id "$window" | awk '/Height:/ {print $2}')"
    xdotool windowsize "$window" $((w + 8)) $((h + 6))
    sleep 0.4
    xdotool windowsize "$window" "$w" "$h"
    sleep 0.4
  fi
  "$REDRAW" "$window"
  sleep 0.4
  shot ref1
  "$REDRAW" "$window"
  sleep 0.35
  shot ref2
}

# check SCREEN CHANGE: the shot after the change equals the screen drawn whole. A screen that
# changed by itself between the two references gets a second try with a fresh change, and so
# does every shot of the title: its seconds, and its end at the seventh, may fall between the
# shot and the references, where the references cannot see it.
check() {
  local screen="$1" change="$2" attempt
  for attempt in 1 2; do
    "$change"
    settled_shot after
    redrawn_refs
    if matches after ref1 ref2; then
      echo "ok: $screen after $change (${last_difference} pixels apart)"
      return 0
    fi
    local wrong=$last_difference
    echo "attempt $attempt: $screen after $change, $wrong pixels apart"
    [[ "$screen" == title* ]] && continue
    matches ref1 ref2 && break  # the screen stood still: the shot was wrong
  done
  fail "$screen after $change: $wrong pixels differ from the screen drawn whole"
}

sizes=(1280x960 1024x768 1200x900)
size_index=0
resize_and_move() {
  local next="${sizes[size_index]}"
  size_index=$(((size_index + 1) % ${#sizes[@]}))
  xdotool windowmove "$window" $((size_index * 40)) $((size_index * 30))
  xdotool windowsize "$window" "${next%x*}" "${next#*x}"
}
toggle_full_screen() { xdotool key --window "$window" F11; }

# every_change SCREEN: each change in turn, each full-screen switch both ways.
every_change() {
  local screen="$1"
  if [ "$bare" != --bare ]; then check "$screen" resize_and_move; fi
  check "$screen.into-full-screen" toggle_full_screen
  check "$screen.out-of-full-screen" toggle_full_screen
  if [ "$bare" != --bare ]; then check "$screen.again" resize_and_move; fi
}

key() { xdotool key --window "$window" --delay 60 "$@"; sleep 0.5; }

# The title, which has ended by itself (at its seventh second) once its changes are checked.
sleep 0.5
every_change title
sleep 1
# The variations menu: two players, limited plays (the sixth choice), the fewest plays.
every_change menu
key Down Down Down Down Down Return
key Down Down Return
key Return
# The opening animation, then the game screen.
sleep 6
every_change game-screen
# The escape menu, the variables form and back, the help menu, a help page and back.
key Escape
every_change escape-menu
key 3
every_change variables-form
key Escape
key 1
key 1
every_change help-page
key Escape Escape
key 4
sleep 1
# Six plays a side: cells in turn for X and O, none of them taken twice; a key typed while a
# completed line is shown may be lost, so there are more cells than plays, and those after the
# end of the game are not taken.
for cell in "9 8 4" "9 8" "9 8 6" "9 4" "9" "9 6" "9 2 4" "9 2" "9 2 6" "3 8 4" "3 8" "3 8 6" \
  "3 4" "3" "3 6" "3 2 4" "3 2" "3 2 6"; do
  # shellcheck disable=SC2086
  key 7 $cell Return
  sleep 1
done
sleep 4
kill -0 "$gterno_pid" 2>/dev/null || fail "gterno ended during the game"
shot prompt
[ -n "${TERNO_SHOTS:-}" ] && cp "$work/prompt.png" "$TERNO_SHOTS/gterno-repaint-prompt${bare}.png"
every_change end-of-game-prompt

kill -TERM "$gterno_pid"
wait "$gterno_pid" || true
gterno_pid=""
echo "gterno repaint${bare:+ $bare}: ok"
