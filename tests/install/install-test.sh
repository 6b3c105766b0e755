#!/usr/bin/env bash
# Installs the built game into a prefix of its own, moves the prefix elsewhere and plays from the
# moved copy: the installed game must find everything beside itself, with no path of the build
# tree. Then checks the installed layout and validates the desktop entry, the AppStream metadata
# and the man page against the game's --help.
#   install-test.sh BUILD_DIR SOURCE_DIR SCENARIO APP_ID
set -euo pipefail
build=$(realpath "$1") source=$(realpath "$2") scenario=$(realpath "$3") app_id=$4

work=$(mktemp -d "${TMPDIR:-/tmp}/glimwarden-install-XXXXXX")
trap 'rm -rf -- "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$work/first" >/dev/null
mv "$work/first" "$work/moved"
prefix=$work/moved
game=$prefix/games/glimwarden
unset GLIMWARDEN_ASSET_DIR

# The layout.
for f in games/glimwarden share/applications/glimwarden.desktop share/metainfo/$app_id.metainfo.xml \
         share/man/man6/glimwarden.6.gz share/icons/hicolor/scalable/apps/glimwarden.svg \
         share/glimwarden/art/menuAssets/screens/Cover.svg share/glimwarden/art/room1/sounds/SoundBrickRemove.sound \
         share/glimwarden/IconsForOtherGames/Zelkor.xml share/glimwarden/walkthroughs/room1.scn \
         share/glimwarden/walkthroughs/room18.scn; do
  [[ -f "$prefix/$f" ]] || fail "not installed: $f"
done
for size in 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/glimwarden.png
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  read -r -a b < <(od -An -tu1 -j16 -N8 "$png" 2>/dev/null || true)
  if ((${#b[@]} != 8)) || (( (b[2] << 8 | b[3]) != size || (b[6] << 8 | b[7]) != size )); then
    fail "icon $png is not a ${size}x${size} PNG"
  fi
done
stray=$(cd "$prefix" && find . -name '*.py' -o -name '*.sh' -o -name '*.c' -o -path '*/IconsForOtherGames/src' \
        -o -name glimwarden-assets.path)
[[ -z "$stray" ]] || fail "installed what the game does not read: $stray"

# The binary does not name the source tree's assets (its debug information may name the sources),
# and the moved install plays from a folder of its own.
! grep -qF "$source/assets" "$game" || fail "the installed binary names the assets of the build, $source/assets"
(cd "$work" && "$game" --script "$scenario") || fail "the moved install did not play $scenario"
# The same binary without its share/ beside it has no assets to play with.
mkdir "$work/lone"
cp "$game" "$work/lone/"
if (cd "$work" && "$work/lone/glimwarden" --script "$scenario" >"$work/lone.out" 2>&1); then
  fail "a binary without its installed assets still played: it found assets elsewhere"
elif ! grep -q "no game assets at" "$work/lone.out"; then
  fail "a binary without its installed assets did not say where it looked:"; cat "$work/lone.out" >&2
fi

desktop-file-validate "$prefix/share/applications/glimwarden.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" || fail "appstreamcli validate"

# Every option --help lists is in the man page.
man=$(gzip -dc "$prefix/share/man/man6/glimwarden.6.gz" | sed 's/\\-/-/g')
for option in $("$game" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
  grep -qF -- "$option" <<<"$man" || fail "the man page does not describe $option"
done

((failures == 0)) || exit 1
echo "install test passed"
