#!/usr/bin/env python3
"""Compares two PNG files of the same size: mean and max channel difference and
the share of pixels that differ by more than a threshold. Plain Python, no
imaging library, for comparing our renderer with other SVG renderers."""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', f'{path}: not a PNG'
    pos, idat, w, h, bitdepth, ctype = 8, b'', 0, 0, 0, 0
    while pos < len(data):
        n = struct.unpack('>I', data[pos:pos + 4])[0]
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        if kind == b'IHDR':
            w, h, bitdepth, ctype = struct.unpack('>IIBB', body[:10])
        elif kind == b'IDAT':
            idat += body
        pos += 12 + n
    assert bitdepth == 8 and ctype in (2, 6), f'{path}: only 8-bit RGB/RGBA'
    bpp = 4 if ctype == 6 else 3
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    # Composite over white so transparent areas compare alike.
    px = []
    for line in rows:
        for x in range(w):
            r, g, b = line[x * bpp:x * bpp + 3]
            al = line[x * bpp + 3] if bpp == 4 else 255
            px.append(tuple((v * al + 255 * (255 - al)) // 255 for v in (r, g, b)))
    return w, h, px


def main():
    a, b = sys.argv[1], sys.argv[2]
    threshold = int(sys.argv[3]) if len(sys.argv) > 3 else 16
    wa, ha, pa = read_png(a)
    wb, hb, pb = read_png(b)
    assert (wa, ha) == (wb, hb), f'sizes differ: {wa}x{ha} and {wb}x{hb}'
    total, worst, off = 0, 0, 0
    for p, q in zip(pa, pb):
        d = max(abs(p[i] - q[i]) for i in range(3))
        total += sum(abs(p[i] - q[i]) for i in range(3))
        worst = max(worst, d)
        off += d > threshold
    n = len(pa)
    print(f'{wa}x{ha}: mean channel difference {total / (3 * n):.2f}, max {worst}, '
          f'pixels off by more than {threshold}: {100 * off / n:.2f}%')


if __name__ == '__main__':
    main()
