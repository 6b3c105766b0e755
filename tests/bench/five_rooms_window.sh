#!/usr/bin/env bash
# Five rooms through the level flow in the real window (the whole-game
# scenario up to level 6: title, covers, adverts, the rating prompt), with a
# frame log: prints the peak RSS and the frame times (median, 95th percentile,
# worst, frames over 16 ms). Run under Xvfb (DISPLAY set); everything it writes
# is in a temporary folder of its own.
#   tests/bench/five_rooms_window.sh build/release/glimwarden
set -euo pipefail
GAME=$(realpath "${1:?usage: $0 path/to/glimwarden}")
cd "$(dirname "$0")/../.."
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
SCENARIO=tests/scenarios/game/whole-game-googlePlay.scn
CUT=$(grep -n '^# ---- Level 6' "$SCENARIO" | cut -d: -f1)
head -n $((CUT - 1)) "$SCENARIO" > "$TMP/five.scn"
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} XDG_CACHE_HOME="$TMP/cache" /usr/bin/time -f "peak RSS %M KiB" -o "$TMP/rss" \
  "$GAME" --window --script "$TMP/five.scn" --data-dir "$TMP/data" --frame-log "$TMP/frames.tsv" >/dev/null 2>"$TMP/log" ||
  { tail -5 "$TMP/log"; exit 1; }
cat "$TMP/rss"
python3 - "$TMP/frames.tsv" <<'PY'
import statistics, sys
frames = [float(l.split()[1]) + float(l.split()[2]) for l in open(sys.argv[1])]
s = sorted(frames)
print(f"{len(s)} frames: median {statistics.median(s):.1f} ms, 95th percentile {s[int(0.95 * len(s))]:.1f} ms, "
      f"worst {s[-1]:.1f} ms, {sum(f > 16 for f in s)} over 16 ms")
PY
