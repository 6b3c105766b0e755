#!/usr/bin/env bash
# Builds the .deb with cpack into a folder of its own and inspects it: its name, section and
# library dependencies (worked out by dpkg-shlibdeps), and that every file lies under
# /usr/games or /usr/share, with the binary in /usr/games.
#   deb-test.sh BUILD_DIR VERSION
set -euo pipefail
build=$(realpath "$1") version=$2

work=$(mktemp -d "${TMPDIR:-/tmp}/glimwarden-deb-XXXXXX")
trap 'rm -rf -- "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; exit 1; }
deb=$work/glimwarden_${version}_$(dpkg --print-architecture).deb
[[ -f "$deb" ]] || { fail "no $(basename "$deb"); cpack made: $(ls "$work")"; exit 1; }

info=$(dpkg-deb -I "$deb")
echo "$info"
field() { sed -n "s/^ $1: //p" <<<"$info"; }
[[ $(field Package) == glimwarden ]] || fail "Package is not glimwarden"
[[ $(field Section) == games ]] || fail "Section is not games"
[[ -n $(field Maintainer) ]] || fail "no Maintainer"
[[ -n $(field Description) ]] || fail "no Description"
depends=$(field Depends)
for lib in libsdl2 libcairo2 libpango libcurl libpugixml libpng libturbojpeg libc6 fonts-dejavu-core; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

files=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/games/glimwarden ./usr/share/applications/glimwarden.desktop \
         ./usr/share/icons/hicolor/48x48/apps/glimwarden.png ./usr/share/man/man6/glimwarden.6.gz \
         ./usr/share/glimwarden/walkthroughs/room1.scn ./usr/share/glimwarden/art/menuAssets/screens/Cover.svg; do
  grep -qxF "$f" <<<"$files" || fail "the package lacks $f"
done
outside=$(grep -vE '^\./(usr/?|usr/games/.*|usr/share/.*)?$' <<<"$files" || true)
[[ -z "$outside" ]] || fail "files outside /usr/games and /usr/share: $outside"

((failures == 0)) || exit 1
echo "package test passed: $(basename "$deb")"
