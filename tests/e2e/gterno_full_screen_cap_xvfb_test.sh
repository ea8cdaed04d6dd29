#!/usr/bin/env bash
# gterno's largest window holds in full screen too: on a screen larger than any there are, full
# screen is not taken (the window manager would make the window as large as the screen, and
# its pixels with it), and the window stays within its largest size and its memory small.
#
#   gterno_full_screen_cap_xvfb_test.sh GTERNO
#
# Exits 77 (skipped) when a tool it needs is missing.
set -Eeuo pipefail
trap 'echo "failed at line $LINENO" >&2' ERR
GTERNO="$(realpath "$1")"

# Far wider and taller than the largest window, 7680 x 4320, so that pixels made for the whole
# screen would show in the memory; 16 bits a pixel keep the server smaller.
xvfb_screen=12000x8000x16
source "$(dirname "$0")/xvfb_helpers.sh"
start_window_manager
cd "$(dirname "$0")/../../data" 2>/dev/null || cd "$work"

SDL_AUDIODRIVER=dummy "$GTERNO" >/dev/null 2>"$work/err" &
gterno_pid=$!
wait_for_window
sleep 1
xdotool key --window "$window" Return
sleep 1

for key in F11 alt+Return; do
  xdotool key --window "$window" "$key"
  sleep 2
  kill -0 "$gterno_pid" 2>/dev/null || fail "gterno ended after $key"
  width="$(xwininfo -id "$window" | awk '/Width:/ {print $2}')"
  height="$(xwininfo -id "$window" | awk '/Height:/ {print $2}')"
  [ "$width" -le 7680 ] && [ "$height" -le 4320 ] ||
    fail "after $key the window is ${width} x ${height}, beyond the largest size"
done
rss="$(awk '/^VmHWM:/ {print $2}' "/proc/$gterno_pid/status")"
[ "$rss" -lt 131072 ] || fail "gterno's peak memory is $rss KiB"

kill -TERM "$gterno_pid"
wait "$gterno_pid" || true
gterno_pid=""
echo "gterno full screen cap: ok (peak memory $rss KiB)"
