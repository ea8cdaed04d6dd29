#!/usr/bin/env bash
# terno with a sound system that never answers: ALSA's configuration is a FIFO nobody writes
# to (an open that blocks for ever) or /dev/zero (a parser that reads without end). The game
# plays silently all the same, stays small, and every way out ends it within a second with the
# terminal given back.
set -Eeuo pipefail
trap 'echo "failed at line $LINENO" >&2' ERR
TERNO="$(realpath "$1")"
source "$(dirname "$0")/tmux_helpers.sh"
source "$(dirname "$0")/process_helpers.sh"
cd "$(dirname "$0")/../../data" 2>/dev/null || cd "$(dirname "$0")"

work="$(mktemp -d)"
mkfifo "$work/asound.fifo"
trap 'cleanup_tmux; rm -rf "$work"' EXIT

# gone_within_a_second PID WHAT
gone_within_a_second() {
  local i
  for ((i = 0; i < 20; i++)); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.05
  done
  kill -KILL "$1" 2>/dev/null || true
  fail "terno still running a second after $2"
}

start_terno() {
  start_shell 80 25
  run_in_pane "clear; ALSA_CONFIG_PATH='$1' '$TERNO'"
  reach_board
  # The oldest: terno may have a child of its own trying the sound system.
  pid="$(pgrep -o -f "^$TERNO" || true)"
  [ -n "$pid" ] || fail "terno is not running"
}

for config in "$work/asound.fifo" /dev/zero; do
  # The way out of the escape menu.
  start_terno "$config"
  # Long enough for a sound system's open to have been given up on.
  sleep 3
  rss="$(family_rss_kib "$pid")"
  [ "$rss" -lt 65536 ] || fail "with $config terno and its helpers hold $rss KiB"
  tm send-keys -t e2e Right
  sleep 0.3
  tm send-keys -t e2e Escape
  wait_for "ESCAPE MENU" 5
  tm send-keys -t e2e 5
  gone_within_a_second "$pid" "5 - Exit to DOS with $config"
  sleep 0.2
  expect_terminal_restored "Exit to DOS with $config"
  cleanup_tmux

  # SIGTERM at once, while the sound system may still be being asked.
  start_terno "$config"
  kill -TERM "$pid"
  gone_within_a_second "$pid" "SIGTERM with $config"
  sleep 0.2
  expect_terminal_restored "SIGTERM with $config"
  cleanup_tmux
done
echo "terno blocked audio: ok"
