#!/usr/bin/env bash
# Times `glimwarden --render-svg` against librsvg's `rsvg-convert` on one art
# file (the largest of assets/ unless named) at twice its size: N runs of each,
# interleaved so that both see the same machine load, medians printed.
#   tests/bench/render_svg_vs_rsvg.sh build/release/glimwarden [FILE.svg] [N]
set -euo pipefail
GAME=${1:?usage: $0 path/to/glimwarden [FILE.svg] [N]}
cd "$(dirname "$0")/../.."
FILE=${2:-$(find assets -name '*.svg' -printf '%s %p\n' | sort -n | tail -1 | cut -d' ' -f2)}
N=${3:-15}
command -v rsvg-convert >/dev/null || { echo "rsvg-convert missing (scripts/setup.sh installs librsvg2-bin)"; exit 1; }
# Twice the file's own width and height.
read -r W H < <(sed -n 's/.*<svg[^>]* width="\([0-9.]*\)"[^>]* height="\([0-9.]*\)".*/\1 \2/p' "$FILE" | head -1)
W=$(printf '%.0f' "$(echo "$W * 2" | bc)")
H=$(printf '%.0f' "$(echo "$H * 2" | bc)")
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
ms() { local t0 t1; t0=$(date +%s%N); "$@" >/dev/null; t1=$(date +%s%N); echo $(((t1 - t0) / 1000000)); }
ours=() theirs=()
for ((i = 0; i < N; ++i)); do
  ours+=("$(ms "$GAME" --render-svg "$FILE" --out "$TMP/ours.png" --size "${W}x${H}")")
  theirs+=("$(ms rsvg-convert -w "$W" -h "$H" -o "$TMP/rsvg.png" "$FILE")")
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }
mo=$(median "${ours[@]}") mt=$(median "${theirs[@]}")
echo "file: $FILE at ${W}x${H}, $N runs each"
echo "glimwarden --render-svg: median ${mo} ms"
echo "rsvg-convert:            median ${mt} ms"
echo "speed-up: $(echo "scale=2; $mt / $mo" | bc)x"
python3 tools/pngdiff.py "$TMP/ours.png" "$TMP/rsvg.png" || true
python3 - "$TMP/ours.png" "$TMP/rsvg.png" <<'PY'
import math, sys
sys.path.insert(0, 'tools')
from pngdiff import read_png
_, _, a = read_png(sys.argv[1])
_, _, b = read_png(sys.argv[2])
sq = sum((p[i] - q[i]) ** 2 for p, q in zip(a, b) for i in range(3))
print(f'RMSE (0..1 channels, over white): {math.sqrt(sq / (3 * len(a))) / 255:.4f}')
PY
