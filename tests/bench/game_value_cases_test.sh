#!/bin/sh
# bench_game_value's values on games small enough to solve in seconds, as the exact search
# gave them before its bounds and its shared table: a faster solve must give the same values,
# of each game and, from the empty cube, of each kind of first play and of each reply to it.
# The proof by null windows (--prove) must give the same values of the games, the best first
# play's value, at most that for the others, and the replies to the best first play exactly;
# each run once from a fresh checkpoint and once more from the same one; and every bound it
# files must hold when the exact search alone solves its position again.
#
#   game_value_cases_test.sh BENCH_GAME_VALUE
set -eu
tool=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# game, then "value" or the start of a line of the top of the game, then the value expected.
# The games' values, which both ways of solving must give:
values='
limited:3|value|+0
limited:4|value|+0
limited:5|value|+0
limited:6|value|+0
fill-after:16|value|+1
fill-after:15|value|+0
fill-after:14|value|+1
fill-after:13|value|+0
fill-after:12|value|+1
fill-after:11|value|-1
fill-after:10|value|+1
'
# The exact search's top of limited 6: every kind of first play exactly, the replies to the
# first best one (the corner).
cases="$values
limited:6|X opens at  1 (corner)|+0
limited:6|X opens at  2 (edge)|-1
limited:6|X opens at  5 (face centre)|+0
limited:6|X opens at 14 (centre)|+0
limited:6|after X at 1, O at  2 (edge)|+0 for X
limited:6|after X at 1, O at 14 (centre)|+0 for X
limited:6|after X at 1, O at 27 (corner)|+0 for X
"
# The proof's: the centre, which it takes as X's best first play, exactly, the others at most
# that, and the replies to the centre exactly.
proof_cases="$values
limited:6|X opens at  1 (corner)|at most +0
limited:6|X opens at  2 (edge)|at most +0
limited:6|X opens at  5 (face centre)|at most +0
limited:6|X opens at 14 (centre)|+0
limited:6|after X at 14, O at  1 (corner)|+0 for X
limited:6|after X at 14, O at  2 (edge)|+0 for X
limited:6|after X at 14, O at  5 (face centre)|+0 for X
"

# check CASES OUTPUT...: every case's value as expected in every output.
check() {
  printf '%s\n' "$1" | grep . | while IFS='|' read -r game what expected; do
    for out in "$dir/$2" "$dir/$3"; do
      if [ "$what" = value ]; then
        got=$(awk -v g="$game" '$1 == g && $NF == "move" { print $4 }' "$out")
      else
        got=$(grep -F "$game" "$out" | grep -F "$what" | sed 's/.*: //')
      fi
      if [ "$got" != "$expected" ]; then
        echo "FAIL: $game $what: expected '$expected', got '$got' ($(basename "$out"))"
        echo 1 >"$dir/failed"
      fi
    done
  done
}

games() { printf '%s\n' "$1" | cut -d'|' -f1 | sort -u | grep .; }

# shellcheck disable=SC2046
"$tool" --checkpoint "$dir/checkpoint" --threads 4 $(games "$cases") >"$dir/out"
# A second run takes every value from the checkpoint and must print the same.
# shellcheck disable=SC2046
"$tool" --checkpoint "$dir/checkpoint" --threads 4 $(games "$cases") >"$dir/again"
check "$cases" out again

for run in proof proof-again; do
  # shellcheck disable=SC2046
  "$tool" --checkpoint "$dir/proof-checkpoint" --prove --threads 4 --table-bits 20 \
    --leaf-plays 2 --proof-file "$dir/$run.txt" $(games "$proof_cases") >"$dir/$run"
done
check "$proof_cases" proof proof-again
# The proof file of the last game that starts from the empty cube is written again the same.
cmp -s "$dir/proof.txt" "$dir/proof-again.txt" || {
  echo "FAIL: the proof file differs on a resumed run"
  echo 1 >"$dir/failed"
}

# Every bound the proof files must hold when solved again by the exact search alone, also when
# many threads share out a deep split and give searches up as their siblings settle them (a
# given-up search once filed bounds it had not shown). The threads' order varies: three runs.
"$tool" --checkpoint "$dir/proof-checkpoint" --verify --threads 4 >"$dir/verified" ||
  { cat "$dir/verified"; echo 1 >"$dir/failed"; }
for run in 1 2 3; do
  "$tool" --checkpoint "$dir/split-$run" --prove --threads 8 --table-bits 20 --leaf-plays 4 \
    --whole-plies 0 limited:6 limited:7 fill-after:12 fill-after:14 >/dev/null
  "$tool" --checkpoint "$dir/split-$run" --verify --threads 4 >"$dir/verified" || {
    echo "FAIL: a bound of the split proof (run $run) does not hold"
    cat "$dir/verified"
    echo 1 >"$dir/failed"
  }
done

[ ! -e "$dir/failed" ] || { cat "$dir/out" "$dir/proof"; exit 1; }
echo "all values as expected"
