#!/usr/bin/env bash
# The Debian packages, made and used as a packager and a player would: a build configured for
# them (prefix /usr, the games layout, the release flags) in a folder of its own, CPack's three
# packages from it, lintian's verdict on them (no error, no warning), their control data and
# contents, dpkg's verdict on installing them, and then the programs unpacked into a throwaway
# root and started from PATH in another directory; the desktop entries and the AppStream file
# pass their validators.
#
#   package_test.sh SOURCE_DIR BUILD_DIR VERSION CXX_COMPILER GRAPHICS(ON|OFF)
#
# The package build is kept in BUILD_DIR/package, so that a second run only builds what
# changed. Skipped (status 77) without dpkg-deb or lintian, unless TERNO_REQUIRE_PACKAGE_TOOLS
# is set, as in CI.
set -Eeuo pipefail
trap 'echo "failed at line $LINENO" >&2' ERR
source_dir="$(realpath "$1")"
build_dir="$(realpath "$2")"
version="$3"
compiler="$4"
graphics="$5"
source "$source_dir/tests/e2e/tmux_helpers.sh"

fail() {
  echo "FAIL: $*" >&2
  [ -n "$TMUX_SOCKET" ] && tm capture-pane -p -t e2e 2>/dev/null >&2 || true
  exit 1
}
for tool in dpkg-deb dpkg-shlibdeps lintian desktop-file-validate appstreamcli tmux; do
  if ! command -v "$tool" >/dev/null; then
    [ -n "${TERNO_REQUIRE_PACKAGE_TOOLS:-}" ] && fail "$tool is not installed"
    echo "SKIPPED: $tool is not installed (tools/bootstrap installs it)"
    exit 77
  fi
done

work="$(mktemp -d)"
cleanup() {
  cleanup_tmux
  if [ -n "${gterno_pid:-}" ]; then kill -KILL "$gterno_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

package_build="$build_dir/package"
log="$work/build.log"
{
  cmake -S "$source_dir" -B "$package_build" -DCMAKE_CXX_COMPILER="$compiler" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr -DTERNO_GAMES_LAYOUT=ON \
    -DTERNO_GRAPHICS="$graphics" -DTERNO_BUILD_TESTS=OFF &&
    cmake --build "$package_build" -j"${TERNO_PACKAGE_JOBS:-4}" &&
    (cd "$package_build" && cpack -B "$work/out")
} >"$log" 2>&1 || {
  tail -n 40 "$log" >&2
  fail "the package build failed"
}

release="$version-1"
architecture="$(dpkg --print-architecture)"
declare -A deb=(
  [terno]="$work/out/terno_${release}_$architecture.deb"
  [terno-data]="$work/out/terno-data_${release}_all.deb"
)
[ "$graphics" = ON ] && deb[gterno]="$work/out/gterno_${release}_$architecture.deb"
for package in "${!deb[@]}"; do
  [ -f "${deb[$package]}" ] || fail "cpack made no $(basename "${deb[$package]}")"
done

# lintian first: it speaks for Debian's rules, the checks below for this game's.
lintian --fail-on error,warning --tag-display-limit 0 "${deb[@]}" >"$work/lintian.log" 2>&1 ||
  { grep -v 'root privileges' "$work/lintian.log" >&2; fail "lintian found errors or warnings"; }
grep -E '^[IP]: ' "$work/lintian.log" || true

field() { dpkg-deb --field "${deb[$1]}" "$2"; }
contact='^[^<]+ <[^@>]+@[^>]+>$'  # Name <address>
depends_on() { [[ ", $(field "$1" Depends)," == *", $2 "* || ", $(field "$1" Depends)," == *", $2,"* ]]; }
for package in "${!deb[@]}"; do
  [ "$(field "$package" Package)" = "$package" ] || fail "$package is named $(field "$package" Package)"
  [ "$(field "$package" Version)" = "$release" ] || fail "$package's version: $(field "$package" Version)"
  [ "$(field "$package" Section)" = games ] || fail "$package's section: $(field "$package" Section)"
  [[ "$(field "$package" Maintainer)" =~ $contact ]] ||
    fail "$package's maintainer has no address: $(field "$package" Maintainer)"
  if [ "$package" != terno-data ]; then
    depends_on "$package" "terno-data (= $release)" ||
      fail "$package does not depend on terno-data (= $release): $(field "$package" Depends)"
  fi
done
[ "$(field terno-data Architecture)" = all ] || fail "terno-data is not architecture-independent"
# The source package and these packages name the same home page.
homepage="$(sed -n 's/^Homepage: //p' "$source_dir/debian/control")"
for package in "${!deb[@]}"; do
  [ "$(field "$package" Homepage)" = "$homepage" ] ||
    fail "$package's home page is '$(field "$package" Homepage)', debian/control's '$homepage'"
done
# The text edition needs no window or SDL: a machine that wants only it gets neither.
depends_on terno libncursesw6 || fail "terno does not depend on ncursesw: $(field terno Depends)"
depends_on terno libasound2 || fail "terno does not depend on ALSA: $(field terno Depends)"
[[ "$(field terno Depends)" != *sdl* ]] || fail "terno depends on SDL: $(field terno Depends)"
if [ "$graphics" = ON ]; then
  depends_on gterno libsdl2-2.0-0 || fail "gterno does not depend on SDL2: $(field gterno Depends)"
fi

# What each package holds, where Debian keeps a game's files.
declare -A expected=(
  [terno]="usr/games/terno usr/games/hgcnote usr/share/man/man6/terno.6.gz
    usr/share/man/man6/hgcnote.6.gz usr/share/applications/terno.desktop"
  [terno-data]="usr/share/games/terno/TERNO1.TXT usr/share/games/terno/TERNO6.TXT
    usr/share/games/terno/terno-book.txt
    usr/share/icons/hicolor/scalable/apps/terno.svg"
  [gterno]="usr/games/gterno usr/share/man/man6/gterno.6.gz usr/share/applications/gterno.desktop"
)
[ "$graphics" = ON ] && for size in 16 32 48 64 128 256; do
  expected[terno-data]+=" usr/share/icons/hicolor/${size}x$size/apps/terno.png"
done
for package in "${!deb[@]}"; do
  contents="$(dpkg-deb --contents "${deb[$package]}" | awk '{print $NF}' | sed 's|^\./||')"
  for file in ${expected[$package]} usr/share/doc/$package/copyright \
    usr/share/doc/$package/changelog.Debian.gz; do
    grep -qxF "$file" <<<"$contents" || fail "$package does not hold /$file"
  done
  # Nothing of the build machine or the tests.
  if grep -E '/(include|lib)/|\.a$|_tests?$|/usr/local/' <<<"$contents"; then
    fail "$package holds build files"
  fi
done

# dpkg's own verdict on installing all three together, without changing the system.
if [ "$(id -u)" -eq 0 ]; then
  dpkg --dry-run -i "${deb[@]}" >"$work/dpkg.log" 2>&1 ||
    { cat "$work/dpkg.log" >&2; fail "dpkg would not install the packages"; }
fi

root="$work/root"
for package in "${!deb[@]}"; do dpkg-deb -x "${deb[$package]}" "$root"; done

# Hardened and stripped: full RELRO bound at start-up, position-independent, no symbols.
for program in terno hgcnote ${deb[gterno]:+gterno}; do
  binary="$root/usr/games/$program"
  readelf -d "$binary" | grep -q 'BIND_NOW' || fail "$program is not linked with bind-now"
  readelf -lW "$binary" | grep -q 'GNU_RELRO' || fail "$program has no RELRO segment"
  readelf -h "$binary" | grep -q 'DYN' || fail "$program is not position-independent"
  ! readelf -SW "$binary" | grep -qE '\.(symtab|debug_info) ' || fail "$program is not stripped"
done

# The changelog's latest entry is this release; the copyright records the font's sources.
latest="$(zcat "$root/usr/share/doc/terno/changelog.Debian.gz" | head -n 1)"
[[ "$latest" == "terno ($release) "* ]] || fail "the changelog's latest entry is: $latest"
grep -q 'console-setup-linux' "$root/usr/share/doc/terno/copyright" ||
  fail "the copyright file does not say where the font comes from"

# The desktop entries and the AppStream file, as the desktops' own validators see them.
desktop-file-validate "$root"/usr/share/applications/*.desktop ||
  fail "desktop-file-validate refused a desktop entry"
if [ "$graphics" = ON ]; then
  appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml >"$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log" >&2; fail "appstreamcli refused the AppStream file"; }
  grep -q "<release version=\"$version\"" "$root"/usr/share/metainfo/*.metainfo.xml ||
    fail "the AppStream file does not name release $version"
  # Each icon is as large as the folder it stands in says.
  for size in 16 32 48 64 128 256; do
    png="$root/usr/share/icons/hicolor/${size}x$size/apps/terno.png"
    read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
      awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    [ "$width" = "$size" ] && [ "$height" = "$size" ] ||
      fail "the ${size}x$size icon is $width x $height"
  done
fi

# The programs from PATH, in a directory with nothing of theirs, the throwaway root's
# /usr/games standing where a player's PATH has /usr/games.
elsewhere="$work/elsewhere"
mkdir -p "$elsewhere"
cd "$elsewhere"
export PATH="$root/usr/games:$PATH"
for program in terno hgcnote ${deb[gterno]:+gterno}; do
  [ "$(command -v "$program")" = "$root/usr/games/$program" ] || fail "$program is not on PATH"
  out="$("$program" --version </dev/null)" || fail "the packaged $program --version failed"
  [ "$(head -n 1 <<<"$out")" = "$program (TERNO) ${TERNO_DESCRIBED_VERSION:-$version}" ] ||
    fail "the packaged $program --version printed: $out"
done
out="$(hgcnote </dev/null)" || fail "the packaged hgcnote failed"
grep -qi 'gterno' <<<"$out" || fail "the packaged hgcnote printed: $out"

# terno reaches its first screen: it found the help files in the root's share/games/terno
# (a help-file fault would end it with a message naming the file).
start_shell 80 25
run_in_pane "cd '$elsewhere' && clear && terno; echo terno-ended=\$?"
sleep 1.5
screen="$(tm capture-pane -p -t e2e)"
grep -q 'terno-ended=' <<<"$screen" && fail "the packaged terno ended at start"
grep -q '[^[:space:]]' <<<"$screen" || fail "the packaged terno shows an empty screen"
pid="$(pgrep -P "$(tm display -p -t e2e '#{pane_pid}')" -x terno || true)"
[ -n "$pid" ] || fail "the packaged terno is not running"
kill -TERM "$pid"
wait_for "terno-ended="

# gterno likewise, on SDL's drawing-nowhere driver and silent.
if [ "$graphics" = ON ]; then
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy gterno >"$work/gterno.log" 2>&1 &
  gterno_pid=$!
  sleep 1.5
  kill -0 "$gterno_pid" 2>/dev/null ||
    { cat "$work/gterno.log" >&2; fail "the packaged gterno ended at start"; }
  kill -TERM "$gterno_pid"
  status=0
  wait "$gterno_pid" || status=$?
  gterno_pid=""
  [ "$status" -eq 143 ] || { cat "$work/gterno.log" >&2; fail "gterno ended with status $status"; }
fi

echo "package: ${#deb[@]} packages passed: $(cd "$work/out" && ls -- *.deb | tr '\n' ' ')"
