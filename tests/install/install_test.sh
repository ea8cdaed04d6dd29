#!/usr/bin/env bash
# The installed game, as a user meets it: `cmake --install` into a fresh prefix, then every
# program started from another directory.
#
#   install_test.sh programs|help-files|data-root SOURCE_DIR BUILD_DIR VERSION
#
# programs:   what is installed where (and that no Debian package file comes with a plain
#             install); --help and --version print, end with status 0 and say what they must,
#             and a text that cannot be written is an error; the manual pages format cleanly.
# help-files: the six help files are installed, and terno started from / finds them and
#             reaches its first screen.
# data-root:  a build configured with another data directory still puts the desktop entries,
#             icons, AppStream file and manual pages under the data root, where desktops and
#             man look, and only the help files under the data directory.
#
# Where the build installs what comes in the environment (tests/install/CMakeLists.txt):
# TERNO_PROGRAMS, TERNO_PROGRAM_DIR, TERNO_HELP_DIR, TERNO_DATAROOT_DIR, TERNO_MAN_DIR and
# TERNO_GRAPHICS (ON or OFF).
set -Eeuo pipefail
trap 'echo "failed at line $LINENO" >&2' ERR
mode="$1"
source_dir="$(realpath "$2")"
build_dir="$(realpath "$3")"
version="$4"
source "$source_dir/tests/e2e/tmux_helpers.sh"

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

expect_file() {
  [ -f "$prefix/$1" ] || fail "not installed: $1"
}

programs_test() {
  cmake --install "$build_dir" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
  local program size
  for program in $TERNO_PROGRAMS; do
    [ -x "$prefix/$TERNO_PROGRAM_DIR/$program" ] || fail "not installed: $TERNO_PROGRAM_DIR/$program"
    expect_file "$TERNO_MAN_DIR/man6/$program.6.gz"
  done
  expect_file "$TERNO_DATAROOT_DIR/applications/terno.desktop"
  expect_file "$TERNO_DATAROOT_DIR/icons/hicolor/scalable/apps/terno.svg"
  if [ "$TERNO_GRAPHICS" = ON ]; then
    expect_file "$TERNO_DATAROOT_DIR/applications/gterno.desktop"
    for size in 16 32 48 64 128 256; do
      expect_file "$TERNO_DATAROOT_DIR/icons/hicolor/${size}x$size/apps/terno.png"
    done
    compgen -G "$prefix/$TERNO_DATAROOT_DIR/metainfo/*.metainfo.xml" >/dev/null ||
      fail "no AppStream file in $TERNO_DATAROOT_DIR/metainfo"
  fi
  # The copyright file, the Debian changelog and lintian's overrides belong to the packages.
  if [ -e "$prefix/$TERNO_DATAROOT_DIR/doc" ] || [ -e "$prefix/$TERNO_DATAROOT_DIR/lintian" ]; then
    fail "a plain install holds the Debian packages' files: $(cd "$prefix" && find . -path '*doc*' -o -path '*lintian*')"
  fi

  # From another directory, with nothing of the build on the way.
  cd "$elsewhere"
  local out status option
  for program in $TERNO_PROGRAMS; do
    for option in --help -h; do
      status=0
      out="$("$prefix/$TERNO_PROGRAM_DIR/$program" "$option" </dev/null)" || status=$?
      [ "$status" -eq 0 ] || fail "$program $option ended with status $status"
      [[ "$out" == "Usage: $program "* ]] || fail "$program $option printed: $out"
      [[ "$out" == *"--version"* ]] || fail "$program $option does not name --version"
      [[ "$(tail -n 1 <<<"$out")" == "Report bugs to: "*@* ]] ||
        fail "$program $option does not end with where to report bugs: $(tail -n 1 <<<"$out")"
    done

    for option in --version -V; do
      status=0
      out="$("$prefix/$TERNO_PROGRAM_DIR/$program" "$option" </dev/null)" || status=$?
      [ "$status" -eq 0 ] || fail "$program $option ended with status $status"
      [ "$(head -n 1 <<<"$out")" = "$program (TERNO) $version" ] || fail "$program $option printed: $out"
      [[ "$(sed -n 2p <<<"$out")" == Copyright*MIT* ]] ||
        fail "$program $option gives no copyright and licence: $out"
    done

    # A full disk is a failure, not a silent success.
    status=0
    "$prefix/$TERNO_PROGRAM_DIR/$program" --version </dev/null >/dev/full 2>"$elsewhere/error" || status=$?
    [ "$status" -ne 0 ] || fail "$program --version >/dev/full reported success"
    grep -q "^$program: " "$elsewhere/error" || fail "$program gave no message for /dev/full"
  done

  # The manual pages format without warnings, packed as they are.
  if command -v man >/dev/null; then
    for program in $TERNO_PROGRAMS; do
      out="$(MANWIDTH=80 man --warnings -l "$prefix/$TERNO_MAN_DIR/man6/$program.6.gz" 2>&1 >/dev/null)"
      [ -z "$out" ] || fail "$program.6: $out"
    done
  fi
  echo "install: programs passed"
}

help_files_test() {
  cmake --install "$build_dir" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
  local n
  for n in 1 2 3 4 5 6; do
    expect_file "$TERNO_HELP_DIR/TERNO$n.TXT"
    cmp -s "$source_dir/data/TERNO$n.TXT" "$prefix/$TERNO_HELP_DIR/TERNO$n.TXT" ||
      fail "$TERNO_HELP_DIR/TERNO$n.TXT differs from data/TERNO$n.TXT"
  done
  cmp -s "$source_dir/data/terno-book.txt" "$prefix/$TERNO_HELP_DIR/terno-book.txt" ||
    fail "the book is not installed beside the help files as data/terno-book.txt"

  # Started from /, where no help file is, terno must find the installed ones and stay on its
  # first screen; a help-file fault would end it with a message instead.
  local terno="$prefix/$TERNO_PROGRAM_DIR/terno"
  start_shell 80 25
  run_in_pane "cd / && clear && '$terno'; echo terno-ended=\$?"
  # Its first screen, or its end; on a busy machine either may take a while.
  local screen i
  for ((i = 0; i < 400; i++)); do
    screen="$(tm capture-pane -p -t e2e)"
    # (The command line typed into the pane names terno-ended= too, with no status after it.)
    grep -q "GAME VARIATIONS\|terno-ended=[0-9]" <<<"$screen" && break
    sleep 0.05
  done
  if grep -q "terno-ended=[0-9]" <<<"$screen"; then
    fail "terno ended at start"
  fi
  grep -q "GAME VARIATIONS" <<<"$screen" || fail "terno did not reach its first screen"
  grep -qi 'TERNO[1-6]\.TXT' <<<"$screen" && fail "terno reports a help-file fault"
  local pid
  pid="$(program_pid "$terno")"
  [ -n "$pid" ] || fail "terno is not running"
  kill -TERM "$pid"
  wait_for "terno-ended="
  echo "install: help files passed"
}

# The install rules of a build configured with another CMAKE_INSTALL_DATADIR, read from the
# script CMake writes for them; nothing is built.
data_root_test() {
  local configured="$elsewhere/configured"
  cmake -S "$source_dir" -B "$configured" -DCMAKE_INSTALL_DATADIR=share/terno-files \
    -DTERNO_GRAPHICS="$TERNO_GRAPHICS" -DTERNO_BUILD_TESTS=OFF >"$elsewhere/configure.log" 2>&1 ||
    { tail -n 20 "$elsewhere/configure.log" >&2; fail "cannot configure with another data directory"; }
  local destinations
  destinations="$(grep -rhoE 'DESTINATION "\$\{CMAKE_INSTALL_PREFIX\}/[^"]*"' \
    --include=cmake_install.cmake "$configured" | sed 's|.*PREFIX}/||; s|"$||' | sort -u)"
  local expected=(share/applications share/icons/hicolor/scalable/apps share/man/man6
    share/terno-files/terno)
  [ "$TERNO_GRAPHICS" = ON ] && expected+=(share/metainfo share/icons/hicolor/16x16/apps)
  local destination
  for destination in "${expected[@]}"; do
    grep -qxF "$destination" <<<"$destinations" ||
      fail "nothing is installed in $destination; the destinations are: $destinations"
  done
  if grep -v '^share/terno-files/terno$' <<<"$destinations" | grep -q '^share/terno-files'; then
    fail "files for the data root go to the data directory: $destinations"
  fi
  echo "install: data root passed"
}

case "$mode" in
  programs) programs_test ;;
  help-files) help_files_test ;;
  data-root) data_root_test ;;
  *) fail "unknown mode: $mode" ;;
esac
