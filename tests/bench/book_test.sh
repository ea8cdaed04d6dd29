#!/bin/bash
# The shipped book is the one bench_make_book makes, from the proof of fill the cube's top when
# the tree has it, the limited plays' tops it solves itself and O's strategies against the
# classic X; its entries within 11 plays of the end solved afresh give its values; each
# strategy followed through the book meets no position of O's the book lacks; a proof is read
# through, and a bad line of one is refused.
#
#   book_test.sh BENCH_MAKE_BOOK SOURCE_DIR LIMITED CLASSIC REMADE
#
# CLASSIC: the limited plays whose strategies against the classic X the book holds; REMADE: those
# of them made afresh here (the others take minutes: they are checked by the entries solved
# afresh and the strategy followed through the book).
set -u
tool="$1"
source_dir="$2"
limited="$3"
classic="$4"
remade="$5"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

proof="$source_dir/data/fill-the-cube-proof.txt"
if [ -f "$proof" ]; then proof_args=(--proof "$proof"); else proof_args=(--no-proof); fi
"$tool" "${proof_args[@]}" --limited "$limited" --against-classic "$remade" --threads 4 \
  --out "$work/book.txt" 2>/dev/null || fail "the tool failed"
# The shipped book without the strategies not made afresh, and without the header line that
# names the strategies: an entry on a board as it stands ('@', O to move) is of limited plays of
# (marks + plays left) / 2 a side.
only_remade() {
  awk -v remade=",$remade," '
    /^# Solved here for O against the classic/ { next }
    /^@/ { marks = gsub(/[XO]/, "&", $1); if (index(remade, "," (marks + $3) / 2 ",") == 0) next }
    { print }' "$1"
}
echo "limited plays of $remade against the classic X made afresh; of $classic, the rest checked" \
  "by their entries solved afresh and their strategies followed through the book"
cmp <(only_remade "$work/book.txt") <(only_remade "$source_dir/data/terno-book.txt") ||
  fail "data/terno-book.txt is not what the tool makes: make it again with bench_make_book ${proof_args[*]} --limited $limited --against-classic $classic"
grep -q "^# Solved here for O against the classic computer's X, limited plays of ${classic//,/ }:" \
  "$source_dir/data/terno-book.txt" || fail "the book does not hold the strategies of $classic"

"$tool" --verify "$source_dir/data/terno-book.txt" --plies-at-most 11 --against-classic "$classic" \
  --threads 4 >"$work/verify.txt" || fail "the book's entries solved afresh differ"
tail -n 4 "$work/verify.txt"

# A proof's entries pass into the book as they are; one bad line and there is no book.
fixture="$source_dir/tests/data/book-proof-fixture.txt"
"$tool" --proof "$fixture" --out "$work/fixture.txt" 2>/dev/null || fail "the fixture's proof was refused"
while read -r line; do
  case "$line" in '#'* | '') continue ;; esac
  grep -qxF "$line"$'\r' "$work/fixture.txt" || fail "the book lost the proof's line: $line"
done <"$fixture"
{ cat "$fixture"; echo "..X........................ O 11 =0 1"; } >"$work/bad-proof.txt"
if "$tool" --proof "$work/bad-proof.txt" --out "$work/bad.txt" 2>"$work/bad.err"; then
  fail "a proof with a board that is not canonical was taken"
fi
grep -q "canonical" "$work/bad.err" || fail "the refusal does not say why: $(cat "$work/bad.err")"
exit $failed
