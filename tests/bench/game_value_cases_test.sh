#!/bin/sh
# bench_game_value's values on games small enough to solve in seconds, as the exact search
# gave them before its bounds and its shared table: a faster solve must give the same values,
# of each game and, from the empty cube, of each kind of first play and of each reply to it.
#
#   game_value_cases_test.sh BENCH_GAME_VALUE
set -eu
tool=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# game, then "value" or the start of a line of the top of the game, then the value expected.
cases='
limited:3|value|+0
limited:4|value|+0
limited:5|value|+0
limited:6|value|+0
limited:6|X opens at  1 (corner)|+0
limited:6|X opens at  2 (edge)|-1
limited:6|X opens at  5 (face centre)|+0
limited:6|X opens at 14 (centre)|+0
limited:6|after X at 1, O at  2 (edge)|+0 for X
limited:6|after X at 1, O at 14 (centre)|+0 for X
limited:6|after X at 1, O at 27 (corner)|+0 for X
fill-after:16|value|+1
fill-after:15|value|+0
fill-after:14|value|+1
fill-after:13|value|+0
fill-after:12|value|+1
fill-after:11|value|-1
fill-after:10|value|+1
'

games=$(printf '%s\n' "$cases" | cut -d'|' -f1 | sort -u | grep .)
# shellcheck disable=SC2086
"$tool" --checkpoint "$dir/checkpoint" --threads 4 $games >"$dir/out"
# A second run takes every value from the checkpoint and must print the same.
# shellcheck disable=SC2086
"$tool" --checkpoint "$dir/checkpoint" --threads 4 $games >"$dir/again"

printf '%s\n' "$cases" | grep . | while IFS='|' read -r game what expected; do
  for out in "$dir/out" "$dir/again"; do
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
[ ! -e "$dir/failed" ] || { cat "$dir/out"; exit 1; }
echo "all values as expected"
