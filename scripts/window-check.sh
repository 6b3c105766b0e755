#!/usr/bin/env bash
# Starts the real window under Xvfb, lets it run for a few seconds, and checks
# that it drew the start screen (a screenshot that is not blank) and exited cleanly;
# then plays a short scenario in the window (--window --script) to its verdict.
set -euo pipefail
BIN=${1:-build/release/glimwarden}
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} xvfb-run -a -s "-screen 0 1280x720x24" \
  "$BIN" --data-dir "$OUT/data" --exit-after-ms 3000 --screenshot "$OUT/window.png"
python3 - "$OUT/window.png" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG'
w, h = struct.unpack('>II', data[16:24])
assert w > 0 and h > 0, 'empty picture'
# Gather IDAT, inflate, and count distinct byte values as a cheap "not blank" check.
pos, idat = 8, b''
while pos < len(data):
    n = struct.unpack('>I', data[pos:pos+4])[0]
    kind = data[pos+4:pos+8]
    if kind == b'IDAT':
        idat += data[pos+8:pos+8+n]
    pos += 12 + n
raw = zlib.decompress(idat)
assert len(set(raw[::97])) > 8, 'the window drew nothing visible'
print(f'window check: {w}x{h} screenshot, drawn')
PY
printf 'start level 1\nclick SceneMain/rocks\nexpect scene SceneRocks\nclick back\nexpect scene SceneMain\n' >"$OUT/short.scn"
verdict=$(SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} xvfb-run -a -s "-screen 0 1280x720x24" \
  "$BIN" --window --script "$OUT/short.scn" --data-dir "$OUT/data2")
[[ "$verdict" == "scenario passed: 5 commands" ]] || { echo "window check: --window --script said: $verdict"; exit 1; }
echo "window check: $verdict in the window"
