#!/bin/bash
# The shipped book is the one bench_make_book makes, from the proof of fill the cube's top when
# the tree has it and the limited plays' tops it solves itself; a few of its entries solved
# afresh give its values; a proof is read through, and a bad line of one is refused.
#
#   book_test.sh BENCH_MAKE_BOOK SOURCE_DIR LIMITED
set -u
tool="$1"
source_dir="$2"
limited="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

proof="$source_dir/data/fill-the-cube-proof.txt"
if [ -f "$proof" ]; then proof_args=(--proof "$proof"); else proof_args=(--no-proof); fi
"$tool" "${proof_args[@]}" --limited "$limited" --threads 4 --out "$work/book.txt" 2>/dev/null ||
  fail "the tool failed"
cmp "$work/book.txt" "$source_dir/data/terno-book.txt" ||
  fail "data/terno-book.txt is not what the tool makes: make it again with bench_make_book ${proof_args[*]} --limited $limited"

"$tool" --verify "$source_dir/data/terno-book.txt" --plies-at-most 11 --threads 4 ||
  fail "the book's entries solved afresh differ"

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
