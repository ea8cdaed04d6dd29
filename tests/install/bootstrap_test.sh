#!/usr/bin/env bash
# tools/bootstrap on a system without apt-get: it installs nothing, names the packages to
# install for Debian and Ubuntu, Fedora and Arch, and ends with status 1 and a message of its
# own, not a shell's "command not found". Run with a PATH that holds bash alone, for each mode.
# Then on Debian as a user without sudo: the one apt-get line to run as root, and status 1.
#
#   bootstrap_test.sh SOURCE_DIR
set -Eeuo pipefail
trap 'echo "failed at line $LINENO" >&2' ERR
source_dir="$(realpath "$1")"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

bare="$(mktemp -d)"
trap 'rm -rf "$bare"' EXIT
ln -s "$(command -v bash)" "$bare/bash"

# mode, then a package each list must name, and one it must not (or -)
cases=(
  "test libsdl2-dev SDL2-devel sdl2 -"
  "play libncurses-dev ncurses-devel ncurses sdl"
  "ci libclang-rt-14-dev compiler-rt clang -"
)
for case in "${cases[@]}"; do
  read -r mode debian fedora arch absent <<<"$case"
  status=0
  out="$(env -i PATH="$bare" bash "$source_dir/tools/bootstrap" "$mode" 2>&1)" || status=$?
  [ "$status" -eq 1 ] || fail "bootstrap $mode ended with status $status: $out"
  grep -q "not found\|No such file" <<<"$out" && fail "bootstrap $mode met a missing command: $out"
  grep -q "^tools/bootstrap: apt-get is not available" <<<"$out" ||
    fail "bootstrap $mode gave no message of its own: $out"
  for list in "Debian, Ubuntu:.*apt-get install.* $debian( |$)" "Fedora:.*dnf install.* $fedora( |$)" \
    "Arch:.*pacman -S.* $arch( |$)"; do
    grep -qE "$list" <<<"$out" || fail "bootstrap $mode does not print /$list/: $out"
  done
  if [ "$absent" != - ] && grep -iE "^ *(Debian|Fedora|Arch).*$absent" <<<"$out"; then
    fail "bootstrap $mode asks for $absent"
  fi
done

# On Debian, as a user without sudo: nothing runs apt-get, and the one line to run as root
# names every missing package. apt-get, dpkg-query (nothing installed) and id (a user's id)
# are stand-ins.
debian="$(mktemp -d)"
trap 'rm -rf "$bare" "$debian"' EXIT
ln -s "$(command -v bash)" "$debian/bash"
ln -s "$(command -v grep)" "$debian/grep"
printf '#!%s\ntouch "%s/apt-get-ran"; exit 0\n' "$(command -v bash)" "$debian" >"$debian/apt-get"
printf '#!%s\nexit 1\n' "$(command -v bash)" >"$debian/dpkg-query"
printf '#!%s\necho 1000\n' "$(command -v bash)" >"$debian/id"
chmod +x "$debian/apt-get" "$debian/dpkg-query" "$debian/id"
status=0
out="$(env -i PATH="$debian" bash "$source_dir/tools/bootstrap" play 2>&1)" || status=$?
[ "$status" -eq 1 ] || fail "bootstrap without sudo ended with status $status: $out"
[ ! -e "$debian/apt-get-ran" ] || fail "bootstrap without sudo ran apt-get"
grep -q "not found\|No such file\|output is above" <<<"$out" && fail "bootstrap without sudo: $out"
grep -qx "  apt-get update && apt-get install -y --no-install-recommends build-essential cmake pkg-config libncurses-dev libasound2-dev" <<<"$out" ||
  fail "bootstrap without sudo does not give the line to run as root: $out"
echo "bootstrap: off Debian and without sudo passed"
