#!/usr/bin/env bash
# terno under a TERM that cannot carry the game (dumb, none at all, a type terminfo does not
# know): one line on standard error that names the TERM and what would work, status 1, and the
# terminal exactly as it was: nothing written to it, its mode unchanged.
set -Eeuo pipefail
trap 'echo "failed at line $LINENO" >&2' ERR
TERNO="$(realpath "$1")"
source "$(dirname "$0")/tmux_helpers.sh"
make_work_dir
cd "$(dirname "$0")/../../data" 2>/dev/null || cd "$(dirname "$0")"

readonly WORKS="run terno in a terminal emulator such as xterm"
cases=(
  "TERM=dumb|TERM=dumb cannot address the cursor; $WORKS"
  "-u TERM|TERM is not set; $WORKS"
  "TERM=no-such-terminal|TERM=no-such-terminal is a terminal type unknown to terminfo; $WORKS, or set TERM to the type of this terminal"
)

start_shell 80 25
# Everything the pane is sent from here on, to see that terno writes nothing to the terminal.
tm pipe-pane -t e2e -o "cat >>'$WORK/pane'"
n=0
for case in "${cases[@]}"; do
  setting="${case%%|*}" message="${case#*|}"
  n=$((n + 1))
  # The markers are printed from octal escapes, so that the echoed command line does not hold
  # them.
  run_in_pane "clear; stty -g >'$WORK/before.$n'; printf '\\102EGIN$n\\n'; env $setting '$TERNO' 2>'$WORK/err.$n'; echo \"status=\$?\"; printf '\\105ND$n\\n'; stty -g >'$WORK/after.$n'"
  wait_for "END$n"
  tm capture-pane -p -t e2e | grep -qF "status=1" || fail "$setting: the status is not 1"
  [ "$(cat "$WORK/err.$n")" = "terno: $message" ] ||
    fail "$setting: the message is '$(cat "$WORK/err.$n")', not 'terno: $message'"
  cmp -s "$WORK/before.$n" "$WORK/after.$n" || fail "$setting: the terminal's mode changed"
  [ "$(tm display -p -t e2e '#{alternate_on}')" = "0" ] || fail "$setting: on the alternate screen"
  # Between the markers, only the status line: terno wrote nothing.
  sleep 0.2
  between=$(tr -d '\r' <"$WORK/pane" | sed -n "/BEGIN$n\$/,/^END$n\$/p" | sed '1d;$d')
  [ "$between" = "status=1" ] || fail "$setting: terno wrote to the terminal: $(printf '%q' "$between")"
done

echo "terno refusal tmux: 1 passed, 0 failed"
