# Shared helpers for the end-to-end tests that drive a program in tmux.
# Each test uses its own tmux server (socket), so tests can run side by side.

TMUX_SOCKET=""
SESSION_COUNT=0
tm() { tmux -L "$TMUX_SOCKET" "$@"; }
cleanup_tmux() { [ -n "$TMUX_SOCKET" ] && tm kill-server 2>/dev/null || true; }
trap cleanup_tmux EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "--- screen ---" >&2
  tm capture-pane -p -t e2e >&2 2>/dev/null || true
  exit 1
}

# wait_for TEXT [SECONDS]: until the pane shows TEXT.
wait_for() {
  local text="$1" limit="${2:-10}" i
  for ((i = 0; i < limit * 20; i++)); do
    tm capture-pane -p -t e2e 2>/dev/null | grep -qF -- "$text" && return 0
    sleep 0.05
  done
  fail "timed out waiting for: $text"
}

# row N of the pane (1-based)
pane_row() { tm capture-pane -p -t e2e | sed -n "${1}p"; }

# start_shell WIDTH HEIGHT: a shell in a fresh pane of a fresh tmux server.
start_shell() {
  local width="$1" height="$2"
  # Every session gets a server of its own: a server still shutting down keeps its socket.
  SESSION_COUNT=$((SESSION_COUNT + 1))
  TMUX_SOCKET="terno-e2e-$$-$SESSION_COUNT"
  tm new-session -d -s e2e -x "$width" -y "$height" "env -u TMUX bash --norc --noprofile"
  tm set-option -t e2e status off >/dev/null
  tm set-option -t e2e remain-on-exit on >/dev/null
  sleep 0.2
}

run_in_pane() { tm send-keys -t e2e "$*" Enter; }

# Whatever setup menus come first, Enter takes their start values: player against computer,
# fill the cube. No Enter once the board is up: it would place an X.
reach_board() {
  local i
  sleep 0.5
  for ((i = 0; i < 8; i++)); do
    tm capture-pane -p -t e2e | grep -q '╔════╤════╤════╗' && return 0
    tm send-keys -t e2e Enter
    sleep 0.4
  done
  wait_for "╔════╤════╤════╗"
}

# The pane's shell must be back in its normal line mode with echo, on the main screen.
expect_terminal_restored() {
  local what="$1"
  [ "$(tm display -p -t e2e '#{alternate_on}')" = "0" ] || fail "$what: still on the alternate screen"
  tm send-keys -t e2e "clear; stty -a | tr ' ;' '\n\n' | grep -E '^-?(icanon|echo)$' | tr '\n' ' '; echo" Enter
  wait_for "icanon" 5
  local modes
  modes=$(tm capture-pane -p -t e2e | grep -E 'icanon' | tail -1)
  echo "$modes" | grep -qw -- "-icanon" && fail "$what: line mode not restored ($modes)"
  echo "$modes" | grep -qw -- "-echo" && fail "$what: echo not restored ($modes)"
  return 0
}

program_pid() { pgrep -n -f "^$1" || true; }

wait_gone() {
  local pid="$1" i
  for ((i = 0; i < 100; i++)); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.05
  done
  fail "process $pid did not end"
}
