#!/usr/bin/env bash
# Messages that show outside text (an option's value, an unknown option, TERM, a help file's
# directory) cannot drive the terminal: a title sequence or a switch to the alternate screen in
# them comes out escaped, and the pane's title and modes stay as they were. A help file that is
# a FIFO when it is opened is refused at once, not waited on.
set -Eeuo pipefail
trap 'echo "failed at line $LINENO" >&2' ERR
TERNO="$(realpath "$1")"
HGCNOTE="$(dirname "$TERNO")/hgcnote"
source "$(dirname "$0")/tmux_helpers.sh"
make_work_dir

# A title, the alternate screen and the keypad mode, as hostile text would carry them.
readonly EVIL=$'\e]2;owned\a\e[?1049h\e[?1h'
readonly SHOWN='\e]2;owned\x07\e[?1049h\e[?1h'

# terno in a tree of its own, with no help files anywhere it looks but where a case puts them.
mkdir -p "$WORK/tree/bin" "$WORK/empty" "$WORK/data$EVIL"
cp "$TERNO" "$WORK/tree/bin/terno"
mkfifo "$WORK/data$EVIL/TERNO1.TXT"

# The cases, one script each, so that the bytes reach the program without passing through tmux.
case_count=0
add_case() {
  case_count=$((case_count + 1))
  printf '%s\n' "cd '$WORK/empty'" "$1" >"$WORK/case-$case_count.sh"
}
add_case "'$WORK/tree/bin/terno' --computer='$EVIL'"
add_case "'$WORK/tree/bin/terno' --'$EVIL'"
add_case "TERM='xterm$EVIL' '$WORK/tree/bin/terno'"
add_case "TERNO_DATA_DIR='$WORK/data$EVIL' '$WORK/tree/bin/terno'"
[ -x "$HGCNOTE" ] && add_case "'$HGCNOTE' -'$EVIL' </dev/null"
readonly expected_status=(2 2 1 1 2)
readonly expected_text=(
  "terno: unknown computer '$SHOWN' for --computer"
  "terno: unknown option '--$SHOWN'"
  "TERM=xterm$SHOWN is a terminal type unknown to terminfo"
  "$WORK/data$SHOWN/TERNO1.TXT is not a regular file"
  "hgcnote: unknown option '-$SHOWN'"
)

# What a message could change, as tmux knows it.
modes() { tm display -p -t e2e '#{pane_title}|#{alternate_on}|#{keypad_flag}|#{cursor_flag}|#{insert_flag}'; }

start_shell 200 40
tm select-pane -t e2e -T "the pane's own title"
before="$(modes)"
for ((n = 1; n <= case_count; n++)); do
  run_in_pane "clear; start=\$(date +%s%N); bash '$WORK/case-$n.sh'; echo case-$n-status=\$? ms=\$(( (\$(date +%s%N) - start) / 1000000 ))"
  # The line typed shows "status=$?"; only the answer has a digit there.
  line=""
  for ((i = 0; i < 400; i++)); do
    line="$(tm capture-pane -p -J -t e2e | grep -E "^case-$n-status=[0-9]" || true)"
    [ -n "$line" ] && break
    sleep 0.05
  done
  [ -n "$line" ] || fail "case $n: no status"
  [[ "$line" == "case-$n-status=${expected_status[n - 1]} "* ]] ||
    fail "case $n: expected status ${expected_status[n - 1]}, got '$line'"
  # Refused at once: the FIFO is not waited on (a wait would never end without a writer).
  ms="${line##*ms=}"
  [ "$ms" -lt 5000 ] || fail "case $n: took $ms ms"
  tm capture-pane -p -J -t e2e | grep -qF -- "${expected_text[n - 1]}" ||
    fail "case $n: the message does not show '${expected_text[n - 1]}'"
  [ "$(modes)" = "$before" ] || fail "case $n: the pane changed from '$before' to '$(modes)'"
  echo "case $n: status ${expected_status[n - 1]} in $ms ms, pane unchanged"
done
expect_terminal_restored "after the messages"
echo "PASS"
