#!/usr/bin/env bash
# The Debian package: CPack builds it from the build tree; its control data and contents are
# checked, dpkg is asked whether it would install it, and the programs unpacked from it run.
#
#   package_test.sh SOURCE_DIR BUILD_DIR VERSION
set -Eeuo pipefail
trap 'echo "failed at line $LINENO" >&2' ERR
source_dir="$(realpath "$1")"
build_dir="$(realpath "$2")"
version="$3"
source "$source_dir/tests/install/answering_programs.sh"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed"; exit 77; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

(cd "$build_dir" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
package="$(find "$work/out" -maxdepth 1 -name 'terno_*.deb' | head -n 1)"
[ -n "$package" ] || fail "cpack made no terno_*.deb"

field() { dpkg-deb --field "$package" "$1"; }
[ "$(field Package)" = terno ] || fail "package name: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "package version: $(field Version)"
[ "$(field Section)" = games ] || fail "section: $(field Section)"
# The shared libraries the programs link are found and named as dependencies.
[[ "$(field Depends)" == *libncursesw6* ]] || fail "Depends lacks ncursesw: $(field Depends)"

contents="$(dpkg-deb --contents "$package" | awk '{print $NF}')"
prefix="$(grep -oE '^\./.*/bin/terno$' <<<"$contents" | sed 's|^\./||; s|/bin/terno$||')"
[ -n "$prefix" ] || fail "no bin/terno in the package"
expected=(bin/terno bin/gterno bin/hgcnote
  share/man/man6/terno.6 share/man/man6/gterno.6 share/man/man6/hgcnote.6
  share/applications/gterno.desktop share/icons/hicolor/scalable/apps/gterno.svg)
if [ -f "$source_dir/data/TERNO1.TXT" ]; then
  for n in 1 2 3 4 5 6; do expected+=("share/terno/TERNO$n.TXT"); done
else
  echo "note: the source tree has no help files yet; the package is not checked for them"
fi
for file in "${expected[@]}"; do
  grep -qxF "./$prefix/$file" <<<"$contents" || fail "not in the package: /$prefix/$file"
done
# Nothing of the build machine or the tests may be packed.
if grep -E '/(include|lib)/|\.a$|_tests?$' <<<"$contents"; then
  fail "the package holds build files"
fi

# dpkg's own verdict on installing it, without changing the system (needs dpkg's database).
if [ "$(id -u)" -eq 0 ]; then
  dpkg --dry-run -i "$package" >"$work/dpkg.log" 2>&1 ||
    { cat "$work/dpkg.log" >&2; fail "dpkg would not install the package"; }
fi

# The unpacked programs run, from another directory.
dpkg-deb -x "$package" "$work/root"
cd /
for program in $(answering_programs); do
  out="$("$work/root/$prefix/bin/$program" --version </dev/null)" ||
    fail "the packaged $program --version failed"
  [ "$out" = "$program (TERNO) $version" ] || fail "packaged $program --version printed: $out"
done
echo "package: $(basename "$package") passed"
