# Shared helpers for the end-to-end tests that drive a program in tmux.
# Each test uses its own tmux server (socket), so tests can run side by side.

# The game's screen is read by characters, the box drawing among them, and terno draws it in
# Unicode only where the locale says UTF-8.
export LC_ALL=C.UTF-8

TMUX_SOCKET=""
SESSION_COUNT=0
TMUX_SOCKETS=()  # every server this test started, each ended at the end
tm() { tmux -L "$TMUX_SOCKET" "$@"; }
cleanup_tmux() {
  local socket
  for socket in "${TMUX_SOCKETS[@]}"; do tmux -L "$socket" kill-server 2>/dev/null || true; done
  return 0
}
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

# wait_at ROW COLUMN TEXT: until the pane shows TEXT at that place (1-based; in characters where
# the locale is UTF-8).
wait_at() {
  local row="$1" column="$2" text="$3" i line
  for ((i = 0; i < 300; i++)); do
    line=$(pane_row "$row")
    [ "${line:$((column - 1)):${#text}}" = "$text" ] && return 0
    sleep 0.05
  done
  fail "timed out waiting for '$text' at row $row, column $column"
}

# make_work_dir: WORK, a fresh directory of the test's own, gone with the tmux server at the end.
make_work_dir() {
  WORK="$(realpath "$(mktemp -d)")"
  trap 'cleanup_tmux; rm -rf "$WORK"' EXIT
}

# start_shell WIDTH HEIGHT: a shell in a fresh pane of a fresh tmux server.
start_shell() {
  local width="$1" height="$2"
  # Every session gets a server of its own: a server still shutting down keeps its socket.
  SESSION_COUNT=$((SESSION_COUNT + 1))
  TMUX_SOCKET="terno-e2e-$$-$SESSION_COUNT"
  TMUX_SOCKETS+=("$TMUX_SOCKET")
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
  local what="$1" modes="" i
  [ "$(tm display -p -t e2e '#{alternate_on}')" = "0" ] || fail "$what: still on the alternate screen"
  # The line typed names the modes too: only the answer has them right after the colon.
  tm send-keys -t e2e "clear; echo \"terminal-modes:\$(stty -a | tr ' ;' '\n\n' | grep -E '^-?(icanon|echo)$' | tr '\n' ' ')\"" Enter
  for ((i = 0; i < 100; i++)); do
    modes=$(tm capture-pane -p -t e2e | grep -E 'terminal-modes:-?icanon' | tail -1 || true)
    [ -n "$modes" ] && break
    sleep 0.05
  done
  [ -n "$modes" ] || fail "$what: the shell did not answer with its terminal modes"
  echo "$modes" | grep -qw -- "-icanon" && fail "$what: line mode not restored ($modes)"
  echo "$modes" | grep -qw -- "-echo" && fail "$what: echo not restored ($modes)"
  return 0
}

# The newest program started by that path, but not a process it started itself (terno tries its
# sound device in a child of its own, which has the same command line for a moment).
program_pid() {
  local pids pid parent
  pids="$(pgrep -f "^$1" || true)"
  for pid in $pids; do
    parent="$(ps -o ppid= -p "$pid" | tr -d ' ')"
    grep -qxF -- "$parent" <<<"$pids" || echo "$pid"
  done | tail -n 1
}

# signal_and_expect_restored SIGNAL PID WHAT: the signal ends the program, which gives the
# terminal back.
signal_and_expect_restored() {
  kill -s "$1" "$2"
  wait_gone "$2"
  sleep 0.2
  expect_terminal_restored "$3"
}

wait_gone() {
  local pid="$1" i
  for ((i = 0; i < 100; i++)); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.05
  done
  fail "process $pid did not end"
}

# The cell's mark as the board shows it: row and column of its letter on the game's screen.
cell_row() { local p=$((($1 - 1) / 9)) r=$((($1 - 1) % 9 / 3)); echo $((3 + 2 * r + 7 * p)); }
cell_column() { local p=$((($1 - 1) / 9)) c=$((($1 - 1) % 3)); echo $((32 + 5 * c + 15 * p)); }
