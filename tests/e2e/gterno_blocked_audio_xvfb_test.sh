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

source "$(dirname "$0")/xvfb_helpers.sh"
source "$(dirname "$0")/process_helpers.sh"
mkfifo "$work/asound.fifo"
cd "$(dirname "$0")/../../data" 2>/dev/null || cd "$work"

start_gterno() {
  # SDL picks ALSA when no sound server answers, as on this machine.
  env -u SDL_AUDIODRIVER ALSA_CONFIG_PATH="$1" "$GTERNO" >/dev/null 2>"$work/err" &
  gterno_pid=$!
  wait_for_window "ALSA_CONFIG_PATH=$1"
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
