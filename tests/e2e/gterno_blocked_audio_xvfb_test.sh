#!/usr/bin/env bash
# gterno with a sound system that never answers: ALSA's configuration is a FIFO nobody writes
# to (an open that blocks for ever) or /dev/zero (a parser that reads without end). The window
# comes up all the same, the program stays small, and SIGINT and SIGTERM end it within a
# second.
#
#   gterno_blocked_audio_xvfb_test.sh GTERNO
#
# Exits 77 (skipped) when a tool it needs is missing.
set -Eeuo pipefail
trap 'echo "failed at line $LINENO" >&2' ERR
GTERNO="$(realpath "$1")"

for tool in Xvfb xwininfo xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work="$(mktemp -d)"
mkfifo "$work/asound.fifo"
xvfb_pid=""
gterno_pid=""
cleanup() {
  [ -n "$gterno_pid" ] && kill -KILL "$gterno_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -s "$work/err" ] && { echo "--- standard error" >&2; cat "$work/err" >&2; }
  exit 1
}

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for ((i = 0; i < 100; i++)); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
cd "$(dirname "$0")/../../data" 2>/dev/null || cd "$work"

family_rss_kib() {
  local total=0 pid rss
  for pid in "$1" $(pgrep -P "$1" || true); do
    rss="$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)"
    total=$((total + ${rss:-0}))
  done
  echo "$total"
}

start_gterno() {
  # SDL picks ALSA when no sound server answers, as on this machine.
  env -u SDL_AUDIODRIVER ALSA_CONFIG_PATH="$1" "$GTERNO" >/dev/null 2>"$work/err" &
  gterno_pid=$!
  local window="" i
  for ((i = 0; i < 100; i++)); do
    window="$(xdotool search --name '^TERNO$' 2>/dev/null | head -n1 || true)"
    [ -n "$window" ] && xwininfo -id "$window" | grep -q 'IsViewable' && return 0
    kill -0 "$gterno_pid" 2>/dev/null || fail "gterno ended at start with $1"
    sleep 0.1
  done
  fail "no window came up with ALSA_CONFIG_PATH=$1"
}

# end_within_a_second SIGNAL WHAT
end_within_a_second() {
  kill "-$1" "$gterno_pid"
  local i
  for ((i = 0; i < 20; i++)); do
    kill -0 "$gterno_pid" 2>/dev/null || { wait "$gterno_pid" || true; gterno_pid=""; return 0; }
    sleep 0.05
  done
  fail "gterno still running a second after SIG$1 with $2"
}

for config in "$work/asound.fifo" /dev/zero; do
  start_gterno "$config"
  end_within_a_second INT "$config"

  start_gterno "$config"
  sleep 3
  rss="$(family_rss_kib "$gterno_pid")"
  [ "$rss" -lt 131072 ] || fail "with $config gterno and its helpers hold $rss KiB"
  end_within_a_second TERM "$config"
done
echo "gterno blocked audio: ok"
