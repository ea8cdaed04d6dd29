#!/usr/bin/env bash
# gterno's window asked to grow far beyond any screen: with no window manager to refuse it,
# the program keeps it to its largest size itself, so that its memory stays bounded.
#
#   gterno_huge_window_xvfb_test.sh GTERNO
#
# Exits 77 (skipped) when a tool it needs is missing.
set -Eeuo pipefail
trap 'echo "failed at line $LINENO" >&2' ERR
GTERNO="$(realpath "$1")"

source "$(dirname "$0")/xvfb_helpers.sh"
cd "$(dirname "$0")/../../data" 2>/dev/null || cd "$work"

SDL_AUDIODRIVER=dummy "$GTERNO" >/dev/null 2>"$work/err" &
gterno_pid=$!
wait_for_window

# Through the title into the first menu, where the text cursor blinks.
sleep 1
xdotool key --window "$window" Return
sleep 1

xdotool windowsize "$window" 20000 20000
sleep 2
kill -0 "$gterno_pid" 2>/dev/null || fail "gterno ended after the resize"
width="$(xwininfo -id "$window" | awk '/Width:/ {print $2}')"
height="$(xwininfo -id "$window" | awk '/Height:/ {print $2}')"
[ "$width" -le 7680 ] && [ "$height" -le 4320 ] ||
  fail "the window is ${width} x ${height}, beyond the largest size"
rss="$(awk '/^VmHWM:/ {print $2}' "/proc/$gterno_pid/status")"
[ "$rss" -lt 262144 ] || fail "gterno's peak memory is $rss KiB after the resize"

# A size the window may take is taken as it is.
xdotool windowsize "$window" 1600 1200
sleep 1
width="$(xwininfo -id "$window" | awk '/Width:/ {print $2}')"
height="$(xwininfo -id "$window" | awk '/Height:/ {print $2}')"
[ "$width" = 1600 ] && [ "$height" = 1200 ] || fail "the window is ${width} x ${height}, not 1600 x 1200"

kill -TERM "$gterno_pid"
wait "$gterno_pid" || true
gterno_pid=""
echo "gterno huge window: ok"
