# Shared helpers for the end-to-end tests that run gterno on an Xvfb of their own: a work
# folder, a display, and the clean-up of both and of the program (its pid in gterno_pid).
#
# Exits 77 (skipped) when a tool it needs is missing.

for tool in Xvfb xwininfo xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work="$(mktemp -d)"
xvfb_pid=""
gterno_pid=""
wm_pid=""
cleanup_xvfb() {
  [ -n "$gterno_pid" ] && kill -KILL "$gterno_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup_xvfb EXIT

fail() {
  echo "FAIL: $*" >&2
  # The program's standard error: err, or err.NAME for each run of a test that starts it often.
  local file
  for file in "$work"/err "$work"/err.*; do
    [ -s "$file" ] && { echo "--- standard error (${file##*/})" >&2; cat "$file" >&2; }
  done
  exit 1
}

# A display of our own; Xvfb picks a free number and tells it. A test may ask for another screen
# size in xvfb_screen before it sources this file.
Xvfb -displayfd 3 -screen 0 "${xvfb_screen:-1280x1024x24}" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for ((i = 0; i < 100; i++)); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"

# wait_for_window: until a viewable window called TERNO of the program in gterno_pid stands (not
# the window of one that has just ended); its id in `window`.
wait_for_window() {
  window=""
  local i
  for ((i = 0; i < 100; i++)); do
    window="$(xdotool search --pid "$gterno_pid" --name '^TERNO$' 2>/dev/null | head -n1 || true)"
    [ -n "$window" ] && xwininfo -id "$window" | grep -q 'IsViewable' && return 0
    kill -0 "$gterno_pid" 2>/dev/null || fail "gterno ended at start${1:+ with $1}"
    sleep 0.1
  done
  fail "no window came up${1:+ with $1}"
}

# start_window_manager: openbox on the display, as a desktop has a window manager; skipped (77)
# when it is not installed.
start_window_manager() {
  command -v openbox >/dev/null || { echo "skipped: openbox is not installed"; exit 77; }
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  local i
  for ((i = 0; i < 100; i++)); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.05
  done
  fail "openbox did not start"
}
