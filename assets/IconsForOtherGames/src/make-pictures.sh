#!/bin/sh
# Renders the shipped catalogue's pictures from the SVG sources beside this
# script: icons as 256 x 256 JPEG, the title as a 300 x 90 PNG.
# Usage: make-pictures.sh path/to/glimwarden
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out=$(dirname "$here")
game=${1:?usage: make-pictures.sh path/to/glimwarden}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cc -O2 -o "$tmp/png2jpg" "$here/png2jpg.c" -lm
for id in emberhall tidewatch frostvault mossgate; do
  mkdir -p "$out/$id"
  "$game" --render-svg "$here/$id-icon.svg" --out "$tmp/$id.png" --size 256x256
  "$tmp/png2jpg" "$tmp/$id.png" "$out/$id/Icon.jpg"
done
"$game" --render-svg "$here/emberhall-title.svg" --out "$out/emberhall/Title.png" --size 300x90
