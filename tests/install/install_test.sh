#!/usr/bin/env bash
# The installed game, as a user meets it: `cmake --install` into a fresh prefix, then every
# program started from another directory.
#
#   install_test.sh programs|help-files SOURCE_DIR BUILD_DIR VERSION
#
# programs:   what is installed where; --help and --version print and end with status 0, and a
#             text that cannot be written is an error.
# help-files: the six help files are installed, and terno started from / finds them and reaches
#             its first screen. Skipped (status 77) while the source tree has no help files.
set -Eeuo pipefail
trap 'echo "failed at line $LINENO" >&2' ERR
mode="$1"
source_dir="$(realpath "$2")"
build_dir="$(realpath "$3")"
version="$4"
source "$source_dir/tests/e2e/tmux_helpers.sh"
source "$source_dir/tests/install/answering_programs.sh"

fail() {
  echo "FAIL: $*" >&2
  [ -n "$TMUX_SOCKET" ] && tm capture-pane -p -t e2e 2>/dev/null >&2 || true
  exit 1
}

prefix="$(mktemp -d)"
elsewhere="$(mktemp -d)"
cleanup() {
  cleanup_tmux
  rm -rf "$prefix" "$elsewhere"
}
trap cleanup EXIT

if [ "$mode" = help-files ] && [ ! -f "$source_dir/data/TERNO1.TXT" ]; then
  echo "SKIPPED: the source tree has no help files yet (data/TERNO1.TXT is missing)"
  exit 77
fi

cmake --install "$build_dir" --prefix "$prefix" >/dev/null || fail "cmake --install failed"

expect_file() {
  [ -f "$prefix/$1" ] || fail "not installed: $1"
}

programs_test() {
  local program
  for program in terno gterno hgcnote; do
    [ -x "$prefix/bin/$program" ] || fail "not installed: bin/$program"
    expect_file "share/man/man6/$program.6"
  done
  expect_file share/applications/gterno.desktop
  expect_file share/icons/hicolor/scalable/apps/gterno.svg

  # From another directory, with nothing of the build on the way.
  cd "$elsewhere"
  local out status
  for program in $(answering_programs); do
    status=0
    out="$("$prefix/bin/$program" --help </dev/null)" || status=$?
    [ "$status" -eq 0 ] || fail "$program --help ended with status $status"
    [[ "$out" == "Usage: $program [--help | --version]"* ]] || fail "$program --help printed: $out"
    [[ "$out" == *"--version"* ]] || fail "$program --help does not name --version"

    status=0
    out="$("$prefix/bin/$program" --version </dev/null)" || status=$?
    [ "$status" -eq 0 ] || fail "$program --version ended with status $status"
    [ "$out" = "$program (TERNO) $version" ] || fail "$program --version printed: $out"

    # A full disk is a failure, not a silent success.
    status=0
    "$prefix/bin/$program" --version </dev/null >/dev/full 2>"$elsewhere/error" || status=$?
    [ "$status" -ne 0 ] || fail "$program --version >/dev/full reported success"
    grep -q "^$program: " "$elsewhere/error" || fail "$program gave no message for /dev/full"
  done

  # The manual pages format without warnings.
  if command -v man >/dev/null; then
    for program in terno gterno hgcnote; do
      out="$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man6/$program.6" 2>&1 >/dev/null)"
      [ -z "$out" ] || fail "$program.6: $out"
    done
  fi
  echo "install: programs passed"
}

help_files_test() {
  local n
  for n in 1 2 3 4 5 6; do
    expect_file "share/terno/TERNO$n.TXT"
    cmp -s "$source_dir/data/TERNO$n.TXT" "$prefix/share/terno/TERNO$n.TXT" ||
      fail "share/terno/TERNO$n.TXT differs from data/TERNO$n.TXT"
  done

  # Started from /, where no help file is, terno must find the installed ones and stay on its
  # first screen; a help-file fault would end it with a message instead.
  start_shell 80 25
  run_in_pane "cd / && clear && '$prefix/bin/terno'; echo terno-ended=\$?"
  sleep 1.5
  local screen
  screen="$(tm capture-pane -p -t e2e)"
  if grep -q "terno-ended=" <<<"$screen"; then
    fail "terno ended at start"
  fi
  grep -q '[^[:space:]]' <<<"$screen" || fail "terno shows an empty screen"
  grep -qi 'TERNO[1-6]\.TXT' <<<"$screen" && fail "terno reports a help-file fault"
  local pid
  pid="$(program_pid "$prefix/bin/terno")"
  [ -n "$pid" ] || fail "terno is not running"
  kill -TERM "$pid"
  wait_for "terno-ended="
  echo "install: help files passed"
}

case "$mode" in
  programs) programs_test ;;
  help-files) help_files_test ;;
  *) fail "unknown mode: $mode" ;;
esac
