# A tmux server of the test's own, an 80 x 25 terminal in it running a shell, and waits for
# text on its screen. Sourced by the terminal tests.
socket="terno-test-$$"
tm() { tmux -L "$socket" "$@"; }
trap 'tm kill-server 2>/dev/null || true' EXIT
fail() {
  echo "FAIL: $*" >&2
  echo "--- the terminal showed:" >&2
  tm capture-pane -p -t test >&2 || true
  exit 1
}
wait_for() {
  local i
  for ((i = 0; i < 100; i++)); do
    tm capture-pane -p -t test | grep -F -- "$1" >/dev/null && return 0
    sleep 0.1
  done
  fail "\"$1\" never appeared"
}
start_terminal() {
  # A UTF-8 terminal, as the board is drawn in box-drawing characters.
  export LANG=C.UTF-8
  tm -u -f /dev/null new-session -d -s test -x 80 -y 25 "env -i HOME=\"$HOME\" LANG=C.UTF-8 TERM=xterm-256color PATH=/usr/bin:/bin bash --norc --noprofile"
  sleep 0.3
}
run_in_terminal() { tm send-keys -t test "$*" Enter; }
