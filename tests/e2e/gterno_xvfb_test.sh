#!/usr/bin/env bash
# gterno in a real X window under Xvfb: the window opens at 4:3 and shows the title in shades of
# grey, a key typed during the title ends it early, a close request and SIGTERM end the program
# cleanly, and without a display it says so and stops.
#
#   gterno_xvfb_test.sh GTERNO [X11_CLOSE_WINDOW]
#
# Exits 77 (skipped) when a tool it needs is missing.
set -Eeuo pipefail
trap 'echo "failed at line $LINENO" >&2' ERR
GTERNO="$(realpath "$1")"
CLOSE_WINDOW="${2:-}"

for tool in Xvfb xwininfo import convert compare xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work="$(mktemp -d)"
xvfb_pid=""
gterno_pid=""
started=()
cleanup() {
  local pid
  for pid in "${started[@]}" $xvfb_pid; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  for f in "$work"/err.*; do [ -s "$f" ] && { echo "--- $f" >&2; cat "$f" >&2; }; done
  exit 1
}

# A display of our own; Xvfb picks a free number and tells it.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for ((i = 0; i < 100; i++)); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
cd "$(dirname "$0")/../../data" 2>/dev/null || cd "$work"

start_gterno() {
  "$GTERNO" >"$work/out.$1" 2>"$work/err.$1" &
  gterno_pid=$!
  started+=("$gterno_pid")
  window=""
  for ((i = 0; i < 100; i++)); do
    window="$(xdotool search --name '^TERNO$' 2>/dev/null | head -n1 || true)"
    [ -n "$window" ] && xwininfo -id "$window" | grep -q 'IsViewable' && return 0
    kill -0 "$gterno_pid" 2>/dev/null || fail "gterno ended at start"
    sleep 0.1
  done
  fail "no window called TERNO appeared"
}

# Waits for the program to end and checks its exit status.
expect_end() {
  local what="$1" expected="$2" status=0 i
  for ((i = 0; i < 50; i++)); do kill -0 "$gterno_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$gterno_pid" 2>/dev/null && fail "gterno still running after $what"
  wait "$gterno_pid" || status=$?
  gterno_pid=""
  [ "$status" = "$expected" ] || fail "exit status $status after $what, not $expected"
}

shot() { import -window "$window" "$work/$1.png"; }
mean() { convert "$work/$1.png" "${@:2}" -format '%[fx:mean]' info:; }
differ() { # pixels that differ between two shots, in the region given
  compare -metric AE -crop "$3" "$work/$1.png" "$work/$2.png" null: 2>&1 | cut -d' ' -f1 || true
}

# 1. The window opens at 4:3 and shows the title: lit pixels, greys only.
start_gterno run1
width="$(xwininfo -id "$window" | awk '/Width:/ {print $2}')"
height="$(xwininfo -id "$window" | awk '/Height:/ {print $2}')"
[ $((width * 3)) -eq $((height * 4)) ] || fail "window is ${width}x${height}, not 4:3"
lit=""
for ((i = 0; i < 60; i++)); do
  shot title
  lit="$(mean title)"
  awk "BEGIN {exit !($lit > 0.02)}" && break
  sleep 0.1
done
awk "BEGIN {exit !($lit > 0.02)}" || fail "the window stays dark (mean $lit)"
saturation="$(mean title -colorspace HSL -channel G -separate +channel)"
awk "BEGIN {exit !($saturation < 0.001)}" || fail "the title is not in shades of grey ($saturation)"

# 2. A key during the title ends it early. The name appears on the title's second clock tick;
# from its fourth on a key ends the title at once, which without a key lasts until its seventh.
# The credits at the bottom right are the title's own: they must be gone soon after the key.
cell_w=$((width / 80))
cell_h=$((height / 25))
credits="$((16 * cell_w))x$((2 * cell_h))+$((59 * cell_w))+$((19 * cell_h))"
name="$((9 * cell_w))x$((3 * cell_h))+$((34 * cell_w))+$((7 * cell_h))"
appeared=""
for ((i = 0; i < 60; i++)); do
  shot now
  if [ "$(differ title now "$name")" != "0" ]; then appeared=yes; break; fi
  sleep 0.1
done
[ -n "$appeared" ] || fail "the name never appeared on the title"
shot named
sleep 3.3
xdotool windowfocus "$window"
xdotool key --clearmodifiers Return
sleep 1.0
shot after_key
kill -0 "$gterno_pid" 2>/dev/null || fail "gterno ended on Enter"
[ "$(differ named after_key "$credits")" != "0" ] || fail "the title did not end on a key"

# 3. A close request (the window manager's close button) ends it with status 0.
if [ -n "$CLOSE_WINDOW" ]; then
  "$CLOSE_WINDOW" TERNO || fail "could not ask the window to close"
  expect_end "a close request" 0
fi

# 4. SIGTERM and SIGINT end it with the signal's status and a message.
start_gterno run2
kill -TERM "$gterno_pid"
expect_end "SIGTERM" 143
grep -q "stopped by" "$work/err.run2" || fail "no message after SIGTERM"
start_gterno run3
kill -INT "$gterno_pid"
expect_end "SIGINT" 130

# 5. Without a display it says so and stops.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 10 "$GTERNO" >"$work/out.nodisplay" \
  2>"$work/err.nodisplay" || status=$?
[ "$status" != 124 ] || fail "gterno without a display ran on"
[ "$status" != 0 ] || fail "gterno without a display reported success"
grep -q "cannot open a window" "$work/err.nodisplay" || fail "no clear message without a display"
rm -f "$work/err.nodisplay"

# 6. Its messages are its own, one line each, and name what failed: without XDG_RUNTIME_DIR no
# library's line comes first; with too few descriptors it says so instead of blaming DISPLAY.
# only_line NAME PATTERN: the standard error of run NAME is the one line PATTERN.
only_line() {
  local lines
  lines="$(wc -l <"$work/err.$1")"
  [ "$lines" = 1 ] || fail "$1: $lines lines on standard error, not one: $(cat "$work/err.$1")"
  grep -q "$2" "$work/err.$1" || fail "$1: not the message expected: $(cat "$work/err.$1")"
  rm -f "$work/err.$1"
}
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR timeout 10 "$GTERNO" \
  >/dev/null 2>"$work/err.noruntime" || true
only_line noruntime '^gterno: cannot open a window: no display (DISPLAY is not set)$'
(
  ulimit -n 6
  exec env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy timeout 10 "$GTERNO"
) >/dev/null 2>"$work/err.descriptors" || true
only_line descriptors '^gterno: cannot open a window: no file descriptors left for a display connection (.*Too many open files)*$'
[ -s "$work/err.run1" ] && fail "messages from a run that ended normally"
grep -v -q "stopped by" "$work/err.run3" && fail "unexpected messages after SIGINT"
echo "gterno under Xvfb: all checks passed"
