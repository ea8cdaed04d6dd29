#!/usr/bin/env bash
# Every cell terno writes is written in colours of its own, so that a terminal whose default
# colours are not white on black shows no bands: on every menu, a help page, the escape menu and
# the game screen (with a line scored and a game's result), `capture-pane -e` finds no cell in
# the terminal's default background, nor a character in its default foreground.
set -Eeuo pipefail
trap 'echo "failed at line $LINENO" >&2' ERR
TERNO="$(realpath "$1")"
source "$(dirname "$0")/tmux_helpers.sh"
cd "$(dirname "$0")/../../data" 2>/dev/null || cd "$(dirname "$0")"

# expect_own_colours WHAT: no cell of the pane in the terminal's default colours.
expect_own_colours() {
  local bad
  bad=$(tm capture-pane -p -e -N -t e2e | perl -e '
    my ($fg, $bg, $row, $found) = ("d", "d", 0, "");
    while (my $line = <STDIN>) {
      chomp $line; $row++; my $column = 0;
      while (length $line) {
        if ($line =~ s/^\e\[([0-9;]*)m//) {
          my @p = split /;/, $1; @p = (0) unless @p;
          while (@p) {
            my $c = shift @p;
            if ($c == 0) { ($fg, $bg) = ("d", "d") }
            elsif ($c == 39) { $fg = "d" } elsif ($c == 49) { $bg = "d" }
            elsif (($c >= 30 && $c <= 37) || ($c >= 90 && $c <= 97)) { $fg = $c }
            elsif (($c >= 40 && $c <= 47) || ($c >= 100 && $c <= 107)) { $bg = $c }
            elsif ($c == 38 || $c == 48) {
              my $kind = shift @p; my $v = $kind == 5 ? shift @p : join(",", splice(@p, 0, 3));
              if ($c == 38) { $fg = "x$v" } else { $bg = "x$v" }
            }
          }
          next;
        }
        if ($line =~ s/^\e[^a-zA-Z]*[a-zA-Z]//) { next }
        $line =~ s/^(.)//s; $column++;
        my $default = $bg eq "d" || ($1 ne " " && $fg eq "d");  # a blank shows no foreground
        if ($default && $found eq "") { $found = "row $row, column $column" }
      }
    }
    print $found;')
  [ -z "$bad" ] || fail "$1: a cell in the terminal's default colours at $bad"
}

start_shell 80 25
# As in an xterm: curses there ends an update in the terminal's default colours.
run_in_pane "clear; TERM=xterm-256color '$TERNO' --mouse"
wait_for "GAME VARIATIONS"
sleep 0.3
expect_own_colours "the variations menu"

# visit WHAT TEXT KEY...: the keys typed, then, once TEXT shows, the screen's colours checked.
visit() {
  local what="$1" text="$2"
  shift 2
  tm send-keys -t e2e "$@"
  wait_for "$text"
  sleep 0.3
  expect_own_colours "$what"
}
# Player vs Player with a limited number of moves: the last choice, above the first.
visit "the level menu" "SELECT LEVEL OF GAME MOVES" Up Enter
visit "the games-per-match menu" "SELECT GAMES PER MATCH" Down Down Enter  # Expert: 6 moves
visit "a help page" "RULES: LIMITED PLAYS" F1
tm send-keys -t e2e x
wait_for "SELECT GAMES PER MATCH"
visit "the game screen" "X STARTS" Enter
visit "the escape menu" "ESCAPE MENU" Escape
tm send-keys -t e2e 4  # Return to the Game
wait_for "REMAINING"
sleep 0.3

# place CELL: a click on the cell takes the cursor there, a second places the mark.
place() {
  local x=$(($(cell_column "$1") + 32)) y=$(($(cell_row "$1") + 32)) i
  for ((i = 0; i < 2; i++)); do
    tm send-keys -t e2e -H 1b 5b 4d 20 "$(printf '%x' "$x")" "$(printf '%x' "$y")"
    tm send-keys -t e2e -H 1b 5b 4d 23 "$(printf '%x' "$x")" "$(printf '%x' "$y")"
    sleep 0.3
  done
}
# X completes the line of cells 1, 2 and 3; six plays each end the game.
for pair in "1 10" "2 11" "3 19" "5 23" "7 26" "9 27"; do
  read -r x o <<<"$pair"
  place "$x"
  if [ "$x" = 3 ]; then
    sleep 0.2
    expect_own_colours "the game screen with X's line"
  fi
  place "$o"
done
wait_for "PLAYER X"
sleep 0.5
expect_own_colours "the game screen with the game's result"
kill -TERM "$(program_pid "$TERNO")"
echo "PASS"
