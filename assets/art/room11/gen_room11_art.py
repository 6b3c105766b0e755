#!/usr/bin/env python3
# Draws the room 11 art: the vitriol cellar (sulfur, fire, water, the acid and the
# cauldron), the root room hidden behind the cauldron with its tree of seven twigs,
# the poster that shows the twigs, and the items. Run it to rewrite every SVG here.
#
# Each object is drawn once, in the coordinates of its close-up, and placed into the
# main view (or the hidden room) by a transform, so both views always show the same
# thing. A state that takes something away ("_woodTaken", "_sulfurDust") draws again,
# whole and unclipped, the solid things that stood behind and in front of it (the
# fire basket's iron shield, the crate's boards), so it lines up without a seam.
import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
FLOOR_Y = 284  # where the wall meets the floor in the main view

# --- gradients (the palette of the cellar rooms) ------------------------------
def _stops(colours, opacities=None):
    n = len(colours)
    out = []
    for i, c in enumerate(colours):
        op = '' if opacities is None else ' stop-opacity="%s"' % opacities[i]
        out.append('<stop offset="%.2f" stop-color="%s"%s/>' % (i / (n - 1), c, op))
    return "".join(out)

LINEAR = {  # name: (x2, y2, colours)
    "brickA": (0, 1, ["#898077", "#6f6459", "#534b43"]), "brickB": (0, 1, ["#7e766e", "#62584e", "#4a423a"]),
    "brickC": (0, 1, ["#93887d", "#7b6e60", "#5c5248"]), "brickD": (0, 1, ["#756d66", "#574d45", "#413a34"]),
    "plankA": (1, 0, ["#64391a", "#9a6436", "#7c4b25", "#3f230f"]), "plankB": (1, 0, ["#3f230f", "#7c4b25", "#64391a", "#3f230f"]),
    "plankV": (0, 1, ["#9a6436", "#7c4b25", "#4f2d14"]), "floorG": (0, 1, ["#2b221c", "#4b3c30", "#564536"]),
    "ironG": (1, 1, ["#9aa3ad", "#5b626b", "#2a2e34"]), "ironDark": (0, 1, ["#4a4e55", "#23252a", "#111215"]),
    "brassG": (1, 1, ["#f2cf6a", "#c9952e", "#7e5816"]), "copperG": (1, 0, ["#f0a46a", "#b8642e", "#6a3214"]),
    "rustG": (1, 1, ["#9a5a2e", "#6e3a1c", "#4a2412"]), "stoneG": (1, 1, ["#a39788", "#7b6e60", "#4d443b"]),
    "paperG": (1, 0, ["#d9c79d", "#f3e7c4", "#d9c79d"]), "barkG": (1, 0, ["#3a2414", "#6b4526", "#5a3820", "#2e1c10"]),
    "earthG": (0, 1, ["#3a2a1e", "#4f3a28", "#5c4430"]), "earthWall": (0, 1, ["#2a1f18", "#3b2c20", "#33261c"]),
    "sulfurG": (1, 1, ["#fff27a", "#e8c81c", "#a88a08"]), "woodStick": (0, 1, ["#8a5a30", "#5a3518", "#3a200c"]),
    "leafG": (1, 1, ["#9fd36a", "#5e9a34", "#2f5e1a"]), "acidG": (0, 1, ["#e8ff7a", "#a8d82a", "#5e8a10"]),
    "waterG": (0, 1, ["#bfe6f5", "#7fc0e0", "#4a8fb8"]), "redCloth": (0, 1, ["#a8323a", "#701a22", "#4a0e14"]),
}
RADIAL = {  # name: (cx, cy, r, colours, opacities)
    "fireGlow": (0.5, 0.5, 0.5, ["#ffc65a", "#ffc65a", "#ffc65a"], [0.55, 0.22, 0]),
    "greenGlow": (0.5, 0.5, 0.5, ["#d8ff70", "#a8e040", "#a8e040"], [0.6, 0.25, 0]),
    "dayGlow": (0.5, 0.5, 0.5, ["#fff6d8", "#f2e2b0", "#f2e2b0"], [0.5, 0.18, 0]),
    "flameG": (0.5, 0.7, 0.6, ["#fff1a8", "#ffb73d", "#d9531e"], None),
    "glassG": (0.35, 0.3, 0.75, ["#ffffff", "#cfe6ee", "#8fb3c0"], [0.35, 0.14, 0.3]),
    "potG": (0.35, 0.3, 0.8, ["#5a5e66", "#2a2c31", "#0e0f12"], None),
    "vig": (0.5, 0.5, 0.8, ["#000", "#000", "#05030a"], [0, 0.05, 0.65]),
    "holeG": (0.5, 0.4, 0.6, ["#120c08", "#1e140c", "#3a2818"], None),
}

def defs(extra=""):
    out = ["<defs>"]
    for name, (x2, y2, cols) in LINEAR.items():
        out.append('<linearGradient id="%s" x1="0" y1="0" x2="%d" y2="%d">%s</linearGradient>' % (name, x2, y2, _stops(cols)))
    for name, (cx, cy, r, cols, ops) in RADIAL.items():
        out.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s">%s</radialGradient>' % (name, cx, cy, r, _stops(cols, ops)))
    out.append(extra)
    out.append("</defs>")
    return "\n".join(out)

class Picture:
    """One SVG file being written: its body and the clip paths it needs."""
    def __init__(self):
        self.parts, self.clips = [], []

    def add(self, *fragments):
        self.parts.extend(fragments)

    def write(self, name, comment, w=690, h=405):
        with open(os.path.join(HERE, name + ".svg"), "w") as f:
            f.write('<?xml version="1.0" encoding="UTF-8"?>\n<!-- Room 11: %s -->\n' % comment)
            f.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n' % (w, h, w, h))
            f.write(defs("".join(self.clips)) + "\n" + "\n".join(self.parts) + "\n</svg>\n")

def hit_path(d):
    """An invisible path that takes clicks over the whole object where its drawing is thin."""
    return '<path d="%s" fill="#fff" fill-opacity="0"/>' % d

def node(name, body, hit=None, cls=None):
    """A named child; hit is a path's d that takes clicks over the whole object."""
    c = ' data-class="%s"' % cls if cls else ''
    h = hit_path(hit) if hit else ''
    return '<g id="%s"%s>%s%s</g>' % (name, c, body, h)

def state(name, body):
    return '<g id="%s" display="none">%s</g>' % (name, body)

def shown(fragment):
    """A state picture that the room starts with on show."""
    return fragment.replace(' display="none"', '', 1)

def hotspot(name, d):
    return '<path id="%s" data-class="%sHotspot" d="%s" fill="#fff" opacity="0"/>' % (name, name[0].upper() + name[1:], d)

def place(body, tx, ty, s, ox=0, oy=0):
    """body drawn at scale s, its point (ox, oy) landing on (tx, ty)."""
    return '<g transform="translate(%.2f %.2f) scale(%.4f) translate(%.2f %.2f)">%s</g>' % (tx, ty, s, -ox, -oy, body)

def rect_d(x, y, w, h):
    return "M%s,%s h%s v%s h%s Z" % (x, y, w, h, -w)

def ellipse_d(cx, cy, rx, ry):
    return "M%s,%s a%s,%s 0 1 0 %s,0 a%s,%s 0 1 0 %s,0 Z" % (cx - rx, cy, rx, ry, 2 * rx, rx, ry, -2 * rx)

def poly(points, fill, stroke="#1b120c", sw=1.5, extra=""):
    return '<polygon points="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"%s/>' % (
        " ".join("%.1f,%.1f" % p for p in points), fill, stroke, sw, extra)

def blob(cx, cy, rx, ry, n, rnd, jag=0.18):
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        k = 1 + rnd.uniform(-jag, jag)
        pts.append((cx + rx * k * math.cos(a), cy + ry * k * math.sin(a)))
    return pts

def text(x, y, s, size, fill="#3a2410", anchor="middle", weight="normal", family="DejaVu Serif"):
    return '<text x="%s" y="%s" font-family="%s" font-size="%s" font-weight="%s" fill="%s" text-anchor="%s">%s</text>' % (
        x, y, family, size, weight, fill, anchor, s)

# --- walls and floors ----------------------------------------------------------
def brick_wall(x0, y0, x1, y1, row_h=28, seed=11):
    rnd = random.Random(seed)
    out = ['<rect x="%s" y="%s" width="%s" height="%s" fill="#2e2621"/>' % (x0, y0, x1 - x0, y1 - y0)]
    y = y0
    while y < y1:
        x = x0 - rnd.uniform(0, row_h * 1.5)
        while x < x1:
            w = rnd.uniform(row_h * 1.6, row_h * 3.0)
            a, b = max(x, x0) + 1.5, min(x + w, x1) - 1.5
            h = min(row_h - 3, y1 - y - 1.5)
            if b - a > 2 and h > 2:
                out.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="3" fill="url(#brick%s)"/>' % (
                    a, y + 1.5, b - a, h, "ABCD"[rnd.randrange(4)]))
            x += w
        y += row_h
    return "\n".join(out)

def plank_floor(y0, y1, vx=345, spacing=88, rows=(0.12, 0.3, 0.55, 0.88)):
    out = ['<rect x="0" y="%s" width="690" height="%s" fill="url(#floorG)"/>' % (y0, y1 - y0)]
    for r in rows:
        out.append('<path d="M0,%.1f H690" stroke="#2a201a" stroke-width="2" opacity="0.8"/>' % (y0 + r * (y1 - y0)))
    for i in range(-4, 5):
        x = vx + i * spacing
        out.append('<path d="M%.1f,%s L%.1f,%s" stroke="#2a201a" stroke-width="2" opacity="0.7"/>' % (x, y0, vx + i * spacing * 2.4, y1))
    out.append('<rect x="0" y="%s" width="690" height="12" fill="#000" opacity="0.3"/>' % (y0 - 6))
    return "\n".join(out)

def main_background():
    return brick_wall(0, 0, 690, FLOOR_Y, 28, seed=1111) + "\n" + plank_floor(FLOOR_Y, 405)

def closeup_background(floor_y=330, seed=21):
    return brick_wall(0, 0, 690, floor_y, 54, seed) + "\n" + plank_floor(floor_y, 405, spacing=150, rows=(0.25, 0.65))

def earth_wall(x0, y0, x1, y1, stone=26, seed=5):
    rnd = random.Random(seed)
    out = ['<rect x="%s" y="%s" width="%s" height="%s" fill="url(#earthWall)"/>' % (x0, y0, x1 - x0, y1 - y0)]
    for _ in range(int((x1 - x0) * (y1 - y0) / (stone * stone * 2.2))):
        cx, cy = rnd.uniform(x0, x1), rnd.uniform(y0, y1)
        r = stone * rnd.uniform(0.35, 0.8)
        out.append(poly(blob(cx, cy, r, r * 0.7, 9, rnd), ("#5d4c3d", "#54443a", "#665444", "#4a3c30")[rnd.randrange(4)], "#1e1610", 1.5))
    return "\n".join(out)

def earth_floor(y0, y1, seed=6, pebbles=40, size=4):
    rnd = random.Random(seed)
    out = ['<rect x="0" y="%s" width="690" height="%s" fill="url(#earthG)"/>' % (y0, y1 - y0),
           '<rect x="0" y="%s" width="690" height="10" fill="#000" opacity="0.3"/>' % (y0 - 4)]
    for _ in range(pebbles):
        cx, cy = rnd.uniform(0, 690), rnd.uniform(y0 + 8, y1)
        r = size * rnd.uniform(0.6, 1.4) * (0.6 + (cy - y0) / (y1 - y0))
        out.append('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#6f5a46" opacity="0.7"/>' % (cx, cy, r, r * 0.5))
    return "\n".join(out)

def roots(x0, x1, seed=8, length=70, count=7):
    rnd = random.Random(seed)
    out = []
    for _ in range(count):
        x = rnd.uniform(x0, x1)
        l = length * rnd.uniform(0.5, 1.2)
        out.append('<path d="M%.1f,0 C%.1f,%.1f %.1f,%.1f %.1f,%.1f" stroke="#4a3220" stroke-width="%.1f" fill="none" stroke-linecap="round"/>' % (
            x, x + rnd.uniform(-14, 14), l * 0.4, x + rnd.uniform(-20, 20), l * 0.7, x + rnd.uniform(-10, 10), l, rnd.uniform(2, 4)))
    return "\n".join(out)

def glow(cx, cy, r, grad="fireGlow"):
    return '<circle cx="%s" cy="%s" r="%s" fill="url(#%s)"/>' % (cx, cy, r, grad)

def torch(x, y):
    return ('<path d="M%d,%d L%d,%d L%d,%d L%d,%d Z" fill="#3a3e45" stroke="#1f2126" stroke-width="1.5"/>' % (x - 11, y, x - 5, y + 16, x + 5, y + 16, x + 11, y)
            + '<rect x="%d" y="%d" width="4" height="16" fill="#3a3e45"/><rect x="%d" y="%d" width="12" height="5" rx="2" fill="#1f2126"/>' % (x - 2, y + 16, x - 6, y + 30)
            + '<rect x="%d" y="%d" width="16" height="7" rx="2" fill="#64391a"/>' % (x - 8, y - 5) + flame(x, y - 4, 20, 36))

def vignette():
    return '<rect x="0" y="0" width="690" height="405" fill="url(#vig)"/>'

def flame(cx, base, w, h):
    return ('<path d="M%.1f,%.1f C%.1f,%.1f %.1f,%.1f %.1f,%.1f C%.1f,%.1f %.1f,%.1f %.1f,%.1f Z" fill="url(#flameG)"/>' % (
        cx, base - h, cx + w * 0.5, base - h * 0.6, cx + w * 0.6, base - h * 0.15, cx, base,
        cx - w * 0.6, base - h * 0.15, cx - w * 0.5, base - h * 0.6, cx, base - h)
        + '<path d="M%.1f,%.1f C%.1f,%.1f %.1f,%.1f %.1f,%.1f C%.1f,%.1f %.1f,%.1f %.1f,%.1f Z" fill="#fff1a8" opacity="0.85"/>' % (
        cx, base - h * 0.55, cx + w * 0.25, base - h * 0.3, cx + w * 0.25, base - h * 0.08, cx, base - h * 0.02,
        cx - w * 0.25, base - h * 0.08, cx - w * 0.25, base - h * 0.3, cx, base - h * 0.55)).replace(' opacity="0.85"', '')

# --- the things of the room, each in its close-up's coordinates -------------------
# Glass flask of the water (and, once the sulfur has burnt into it, of the acid).
def flask(cx, bottom, k=1.0, liquid="url(#waterG)", level=0.55, bubbles=False):
    w, h, nw = 90 * k, 140 * k, 24 * k
    top, shoulder = bottom - h, bottom - h * 0.72
    body = "M%.1f,%.1f V%.1f L%.1f,%.1f Q%.1f,%.1f %.1f,%.1f H%.1f Q%.1f,%.1f %.1f,%.1f L%.1f,%.1f V%.1f Z" % (
        cx - nw / 2, top, shoulder, cx - w / 2, bottom - 6 * k, cx - w / 2, bottom, cx - w / 2 + 8 * k, bottom,
        cx + w / 2 - 8 * k, cx + w / 2, bottom, cx + w / 2, bottom - 6 * k, cx + nw / 2, shoulder, top)
    ly = bottom - h * 0.72 * level
    lx = (w / 2 - nw / 2) * (1 - (bottom - ly) / (h * 0.72)) + nw / 2
    liq = "M%.1f,%.1f L%.1f,%.1f Q%.1f,%.1f %.1f,%.1f H%.1f Q%.1f,%.1f %.1f,%.1f L%.1f,%.1f Z" % (
        cx - lx, ly, cx - w / 2 + 2 * k, bottom - 6 * k, cx - w / 2 + 2 * k, bottom - 2 * k, cx - w / 2 + 9 * k, bottom - 2 * k,
        cx + w / 2 - 9 * k, cx + w / 2 - 2 * k, bottom - 2 * k, cx + w / 2 - 2 * k, bottom - 6 * k, cx + lx, ly)
    s = '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#000" opacity="0.3"/>' % (cx, bottom, w * 0.55, 5 * k)
    s += '<path d="%s" fill="%s" opacity="0.85"/>' % (liq, liquid)
    s += '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#fff" opacity="0.35"/>' % (cx, ly, lx, 3 * k)
    if bubbles:
        for i, (bx, by, r) in enumerate(((-0.18, 0.5, 4), (0.12, 0.35, 3), (0.22, 0.62, 3.5), (-0.05, 0.2, 2.5))):
            s += '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#f4ffc0" opacity="0.8"/>' % (cx + bx * w, bottom - by * (bottom - ly), r * k)
    s += '<path d="%s" fill="url(#glassG)" stroke="#d8eef5" stroke-width="%.1f" stroke-linejoin="round"/>' % (body, 2.5 * k)
    s += '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" fill="none" stroke="#d8eef5" stroke-width="%.1f"/>' % (
        cx - nw / 2 - 3 * k, top - 3 * k, nw + 6 * k, 7 * k, 2 * k, 2.5 * k)
    s += '<path d="M%.1f,%.1f L%.1f,%.1f" stroke="#fff" stroke-width="%.1f" opacity="0.55" stroke-linecap="round"/>' % (
        cx - w * 0.3, bottom - 14 * k, cx - nw * 0.4 - 4 * k, shoulder + 10 * k, 4 * k)
    return s

def acid_flask(cx, bottom, k=1.0):
    return glow(cx, bottom - 50 * k, 70 * k, "greenGlow") + flask(cx, bottom, k, "url(#acidG)", 0.6, bubbles=True)

# The sulfur in its crate (SceneBrokenSulfur coordinates): the high back board stands
# behind the whole lump, the front board hides its foot.
SULFUR_LUMP = [(250, 292), (246, 240), (272, 196), (318, 168), (372, 172), (420, 200), (446, 246), (440, 292)]
CRATE_FOOT = (345, 330)

def crate_back():
    return ('<rect x="168" y="116" width="354" height="160" rx="3" fill="url(#plankA)" stroke="#2e1a0b" stroke-width="3"/>'
            '<path d="M172,168 H518 M172,222 H518" stroke="#3f230f" stroke-width="2.5"/>')

def crate_front():
    return ('<path d="M150,252 H540 V330 H150 Z" fill="url(#plankV)" stroke="#2e1a0b" stroke-width="3"/>'
            '<path d="M150,291 H540" stroke="#3f230f" stroke-width="2.5"/>'
            '<rect x="150" y="252" width="16" height="78" fill="url(#ironDark)"/><rect x="524" y="252" width="16" height="78" fill="url(#ironDark)"/>'
            + text(345, 300, "SULFUR", 26, "#2e1a0b", weight="bold"))

def sulfur_lump():
    s = poly(SULFUR_LUMP, "url(#sulfurG)", "#6a5204", 3)
    s += poly([(272, 196), (318, 168), (330, 230), (290, 262)], "#fff49a", "none", 0, ' opacity="0.55"')
    s += poly([(372, 172), (420, 200), (380, 250), (330, 230), (318, 168)], "#f6dc3a", "none", 0, ' opacity="0.5"')
    s += '<path d="M352,170 L342,205 L360,232 L338,262 L350,292" fill="none" stroke="#5a4404" stroke-width="3" stroke-linejoin="round"/>'
    return s

def sulfur_dust():
    """What the rock leaves of the lump: the crate again, yellow dust on its floor."""
    rnd = random.Random(31)
    s = crate_back() + '<path d="M176,276 H514 L540,252 H150 Z" fill="#3a200c"/><ellipse cx="345" cy="258" rx="150" ry="10" fill="#e8d23a" opacity="0.6"/>'
    for _ in range(26):
        x, y = rnd.uniform(200, 490), rnd.uniform(244, 258)
        s += poly(blob(x, y, 3.5, 2.5, 5, rnd, 0.3), "#f0d43a", "#8a6c08", 0.8)
    return s + crate_front()

def sulfur_pieces(cx=345, cy=244, k=1.0):
    rnd = random.Random(32)
    s = ""
    for dx, dy, r in ((-60, 4, 20), (-22, 10, 24), (24, 6, 22), (62, 2, 19), (-40, -18, 18), (4, -20, 21), (44, -16, 17), (-10, -40, 16)):
        s += poly(blob(cx + dx * k, cy + dy * k, r * k, r * 0.8 * k, 6, rnd, 0.28), "url(#sulfurG)", "#6a5204", 2 * k)
    return s

def rock_shape(cx=345, cy=262, k=1.0):
    pts = [(cx + x * k, cy + y * k) for x, y in ((-70, 30), (-78, -8), (-46, -44), (10, -52), (62, -30), (76, 10), (58, 36), (-8, 44))]
    s = '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#000" opacity="0.35"/>' % (cx, cy + 40 * k, 80 * k, 14 * k)
    s += poly(pts, "url(#stoneG)", "#2a221c", 3 * k)
    s += poly([(cx - 46 * k, cy - 44 * k), (cx + 10 * k, cy - 52 * k), (cx + 4 * k, cy - 10 * k), (cx - 40 * k, cy - 4 * k)], "#c2b6a6", "none", 0, ' opacity="0.55"')
    s += '<path d="M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f" fill="none" stroke="#3a3026" stroke-width="%.1f"/>' % (
        cx + 4 * k, cy - 10 * k, cx + 30 * k, cy + 8 * k, cx + 58 * k, cy + 36 * k, 2 * k)
    return s

def pebbles(seed, x0, x1, y0, y1, n, r):
    rnd = random.Random(seed)
    return "".join(poly(blob(rnd.uniform(x0, x1), rnd.uniform(y0, y1), r * rnd.uniform(0.5, 1.2), r * 0.6, 7, rnd), "url(#stoneG)", "#2a221c", 1)
                   for _ in range(n))

# Shovel: blade (bottom half) and handle (top half), drawn along the x axis from 0.
def shovel_blade():
    return ('<path d="M0,-9 H74 L84,-12 V12 L74,9 H0 Z" fill="url(#ironG)" stroke="#1b1d22" stroke-width="2.5"/>'
            '<rect x="-6" y="-11" width="10" height="22" rx="2" fill="url(#ironDark)" stroke="#1b1d22" stroke-width="2"/>'
            '<path d="M84,-46 L212,-48 C262,-44 292,-14 300,0 C292,14 262,44 212,48 L84,46 Z" fill="url(#ironG)" stroke="#1b1d22" stroke-width="3" stroke-linejoin="round"/>'
            '<rect x="84" y="-46" width="12" height="92" fill="url(#ironDark)" stroke="#1b1d22" stroke-width="2"/>'
            '<path d="M96,-10 L190,-3 V3 L96,10 Z" fill="#c9d1d9" opacity="0.45"/>'
            '<path d="M104,-34 L206,-36 C240,-33 262,-20 276,-8" fill="none" stroke="#e6ecf2" stroke-width="3" opacity="0.55" stroke-linecap="round"/>'
            '<path d="M230,-36 C262,-28 286,-10 296,0" fill="none" stroke="#8a5a2e" stroke-width="5" opacity="0.45"/>')

def shovel_whole():
    """The handle pushed into the blade's socket: grip on the left, blade on the right."""
    return '<g transform="translate(310 0) scale(-1 1)">%s</g><g transform="translate(334 0)">%s</g>' % (shovel_handle(), shovel_blade())

def shovel_handle():
    return ('<rect x="0" y="-7" width="250" height="14" rx="6" fill="url(#woodStick)" stroke="#2e1a0b" stroke-width="2.5"/>'
            '<path d="M4,-4 H240" stroke="#c48a50" stroke-width="2" opacity="0.5"/>'
            '<path d="M250,-7 C262,-30 300,-30 306,-10 V10 C300,30 262,30 250,7 Z M262,-5 C268,-16 290,-16 294,-5 V5 C290,16 268,16 262,5 Z"'
            ' fill="url(#woodStick)" stroke="#2e1a0b" stroke-width="2.5" fill-rule="evenodd"/>'
            '<rect x="-18" y="-8" width="22" height="16" rx="2" fill="url(#ironG)" stroke="#1b1d22" stroke-width="2"/>'
            '<path d="M-18,-8 L-30,0 L-18,8 Z" fill="url(#ironG)" stroke="#1b1d22" stroke-width="2"/>')

# The wooden box with the brass leaf (SceneShelf coordinates: its front's bottom centre at cx, bottom).
def leaf(cx, cy, r, rot=0, fill="url(#leafG)", vein="#2f5e1a"):
    return ('<g transform="translate(%.1f %.1f) rotate(%s)"><path d="M0,0 C%.1f,%.1f %.1f,%.1f 0,%.1f C%.1f,%.1f %.1f,%.1f 0,0 Z" fill="%s" stroke="%s" stroke-width="%.1f"/>'
            '<path d="M0,0 V%.1f" stroke="%s" stroke-width="%.1f"/></g>') % (
        cx, cy, rot, r * 0.55, -r * 0.3, r * 0.45, -r * 0.85, -r, -r * 0.45, -r * 0.85, -r * 0.55, -r * 0.3, fill, vein, max(0.6, r * 0.08), -r * 0.85, vein, max(0.5, r * 0.06))

def box_closed(cx, bottom, k=1.0):
    w, h = 110 * k, 58 * k
    s = '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#000" opacity="0.35"/>' % (cx, bottom, w * 0.55, 5 * k)
    s += '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" fill="url(#plankV)" stroke="#2e1a0b" stroke-width="%.1f"/>' % (cx - w / 2, bottom - h, w, h, 3 * k, 2.5 * k)
    s += '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" fill="url(#plankA)" stroke="#2e1a0b" stroke-width="%.1f"/>' % (cx - w / 2 - 3 * k, bottom - h - 14 * k, w + 6 * k, 18 * k, 3 * k, 2.5 * k)
    for sx in (-1, 1):
        s += '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="url(#brassG)"/>' % (cx + sx * (w / 2 - 6 * k) - 5 * k, bottom - h - 12 * k, 10 * k, h + 10 * k)
    s += '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="url(#brassG)" stroke="#7e5816" stroke-width="%.1f"/>' % (cx, bottom - h * 0.45, 13 * k, 1.2 * k)
    s += leaf(cx, bottom - h * 0.45 + 9 * k, 18 * k, 0, "#7e5816", "#4a3208")
    s += '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" fill="url(#brassG)" stroke="#7e5816" stroke-width="%.1f"/>' % (cx - 6 * k, bottom - h - 6 * k, 12 * k, 14 * k, 2 * k, 1 * k)
    return s

def box_place(cx, bottom):
    """Where the box belongs: the clean, dust-free shape it left on the cupboard's back, its own size, with the
    mark of its brass leaf where the leaf comes."""
    w, h = 110, 58
    # a line's width inside the placed box's outline (lid and body), so the box covers it whole
    outline = "M%.1f,%.1f H%.1f V%.1f H%.1f V%.1f H%.1f V%.1f H%.1f Z" % (
        cx - w / 2 - 2, bottom - h - 13, cx + w / 2 + 2, bottom - h + 3, cx + w / 2 - 1, bottom - 1, cx - w / 2 + 1, bottom - h + 3, cx - w / 2 - 2)
    s = '<path d="%s" fill="#3a2616" stroke="#d8b890" stroke-width="2" stroke-dasharray="6 4" stroke-linejoin="round"/>' % outline
    s += '<path d="M%.1f,%.1f H%.1f" stroke="#d8b890" stroke-width="1.2" stroke-dasharray="4 4" opacity="0.7"/>' % (cx - w / 2 + 2, bottom - h + 4, cx + w / 2 - 2)
    s += '<circle cx="%.1f" cy="%.1f" r="15" fill="#5a3e20" stroke="#d8b45a" stroke-width="2"/>' % (cx, bottom - h * 0.45)
    s += leaf(cx, bottom - h * 0.45 + 9, 18, 0, "#c9952e", "#5a3e10")
    return s

def box_open(cx, bottom, k=1.0, inside=True):
    """The box with its lid thrown back: the lid stands short of the shelf above it."""
    w, h = 110 * k, 58 * k
    s = '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" fill="#5a3418" stroke="#2e1a0b" stroke-width="%.1f"/>' % (cx - w / 2 - 3 * k, bottom - h - 46 * k, w + 6 * k, 34 * k, 3 * k, 2.5 * k)
    s += '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="url(#redCloth)" opacity="0.9"/>' % (cx - w / 2 + 6 * k, bottom - h - 41 * k, w - 12 * k, 24 * k)
    if inside:
        s += poly([(cx - w / 2, bottom - h), (cx - w / 2 + 8 * k, bottom - h - 14 * k), (cx + w / 2 - 8 * k, bottom - h - 14 * k), (cx + w / 2, bottom - h)], "url(#redCloth)", "#2e1a0b", 2 * k)
    else:
        s += '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="#1a0d05"/>' % (cx - w / 2, bottom - h - 4 * k, w, 5 * k)
    s += '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" fill="url(#plankV)" stroke="#2e1a0b" stroke-width="%.1f"/>' % (cx - w / 2, bottom - h, w, h, 3 * k, 2.5 * k)
    for sx in (-1, 1):
        s += '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="url(#brassG)"/>' % (cx + sx * (w / 2 - 6 * k) - 5 * k, bottom - h, 10 * k, h)
    s += '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="url(#brassG)" stroke="#7e5816" stroke-width="%.1f"/>' % (cx, bottom - h * 0.45, 13 * k, 1.2 * k)
    s += leaf(cx, bottom - h * 0.45 + 9 * k, 18 * k, 0, "#7e5816", "#4a3208")
    return s

def key_shape(x, y, k=1.0, rot=0, metal="url(#brassG)", edge="#5a3e10", leafy=False):
    bow = (leaf(10, 0, 26, -90, metal, edge) if leafy else
           '<circle cx="0" cy="0" r="11" fill="none" stroke="%s" stroke-width="6"/><circle cx="0" cy="0" r="11" fill="none" stroke="%s" stroke-width="1" opacity="0.6"/>' % (metal, edge))
    return ('<g transform="translate(%.1f %.1f) rotate(%s) scale(%.3f)">%s' % (x, y, rot, k, bow)
            + '<rect x="10" y="-3.5" width="44" height="7" rx="2" fill="%s" stroke="%s" stroke-width="1"/>' % (metal, edge)
            + '<path d="M40,3 h6 v10 h-6z M48,3 h5 v7 h-5z" fill="%s" stroke="%s" stroke-width="0.8"/></g>' % (metal, edge))

def shelf_key(x, y, k=1.0, rot=0):
    return key_shape(x, y, k, rot, "url(#ironG)", "#1b1d22", leafy=True)

# The cupboard (its own coordinates, 260 x 380; SceneShelf places it at 215, 12).
def cupboard_body():
    return ('<rect x="4" y="14" width="260" height="366" fill="#000" opacity="0.35"/>'
            '<rect x="0" y="10" width="260" height="362" fill="url(#plankB)" stroke="#2e1a0b" stroke-width="3"/>'
            '<rect x="-8" y="0" width="276" height="18" rx="2" fill="url(#plankV)" stroke="#2e1a0b" stroke-width="2.5"/>'
            '<rect x="-4" y="360" width="268" height="14" rx="2" fill="url(#plankV)" stroke="#2e1a0b" stroke-width="2.5"/>'
            '<rect x="8" y="374" width="24" height="6" fill="#2e1a0b"/><rect x="228" y="374" width="24" height="6" fill="#2e1a0b"/>'
            '<rect x="206" y="26" width="40" height="330" fill="url(#plankA)" stroke="#2e1a0b" stroke-width="2"/>')

def cupboard_door():
    return ('<rect x="14" y="26" width="192" height="330" fill="url(#plankA)" stroke="#2e1a0b" stroke-width="2.5"/>'
            '<rect x="30" y="44" width="160" height="130" rx="3" fill="url(#plankB)" stroke="#2e1a0b" stroke-width="2"/>'
            '<rect x="30" y="200" width="160" height="136" rx="3" fill="url(#plankB)" stroke="#2e1a0b" stroke-width="2"/>'
            '<circle cx="194" cy="188" r="6" fill="url(#brassG)" stroke="#5a3e10"/>')

PLATE = "M212,160 h28 v66 h-28 Z"

def cupboard_plate():
    return ('<rect x="212" y="160" width="28" height="66" rx="4" fill="url(#ironG)" stroke="#1b1d22" stroke-width="2"/>'
            + leaf(226, 186, 16, 180, "none", "#1b1d22")
            + '<circle cx="226" cy="200" r="4.5" fill="#0c0c0c"/><path d="M224,202 h4 l2,13 h-8z" fill="#0c0c0c"/>'
            '<circle cx="217" cy="165" r="1.8" fill="#2a2e34"/><circle cx="235" cy="165" r="1.8" fill="#2a2e34"/>'
            '<circle cx="217" cy="221" r="1.8" fill="#2a2e34"/><circle cx="235" cy="221" r="1.8" fill="#2a2e34"/>')

def cupboard_key_in():
    """The iron key turned in the lock: its shank goes into the keyhole, its leaf bow stands on the plate."""
    return ('<rect x="223.5" y="190" width="5" height="12" rx="1.5" fill="url(#ironG)" stroke="#1b1d22" stroke-width="1"/>'
            + leaf(227.5, 195, 27, 0, "#0c0c0c", "#0c0c0c").replace('<g ', '<g opacity="0.45" ', 1)
            + leaf(226, 193, 27, 0, "url(#ironG)", "#1b1d22")
            + '<circle cx="226" cy="193" r="3" fill="url(#ironDark)" stroke="#1b1d22" stroke-width="0.8"/>')

BOX_SPOT = (110, 250)  # the placed box's front bottom centre, on the middle shelf

def cupboard_open():
    s = ('<rect x="14" y="26" width="192" height="330" fill="#1c110a"/>'
         '<rect x="14" y="26" width="192" height="18" fill="#000" opacity="0.4"/>'
         '<rect x="14" y="130" width="192" height="10" fill="url(#plankV)" stroke="#2e1a0b" stroke-width="1.5"/>'
         '<rect x="14" y="250" width="192" height="10" fill="url(#plankV)" stroke="#2e1a0b" stroke-width="1.5"/>')
    s += '<path d="M40,130 v-40 q0,-8 8,-8 h16 q8,0 8,8 v40z" fill="#6a4a30" stroke="#2e1a0b" stroke-width="2"/><rect x="44" y="76" width="24" height="8" rx="2" fill="#4a3220"/>'
    s += '<path d="M140,130 v-28 q0,-16 16,-16 q16,0 16,16 v28z" fill="#4a6a5a" stroke="#1b2a20" stroke-width="2"/><rect x="150" y="80" width="12" height="8" fill="#8a6a3a"/>'
    s += box_place(*BOX_SPOT)
    s += '<path d="M30,356 q30,-30 70,-18 q40,-14 80,14 z" fill="#5a4a6a" stroke="#2a2030" stroke-width="2"/>'
    s += ('<path d="M14,26 L-40,8 V378 L14,356 Z" fill="url(#plankA)" stroke="#2e1a0b" stroke-width="2.5"/>'
          '<path d="M-30,40 L4,50 V170 L-30,166 Z M-30,196 L4,200 V330 L-30,346 Z" fill="url(#plankB)" stroke="#2e1a0b" stroke-width="1.5"/>')
    return s

# The hearth with the cauldron (its own coordinates: 490 wide, floor at 330).
PLATE_D = "M70,322 V132 Q245,66 420,132 V322 Z"

def hearth():
    rnd = random.Random(41)
    s = '<path d="M0,330 V72 Q245,-22 490,72 V330 Z" fill="#7b6e60" stroke="#2e2621" stroke-width="4"/>'
    for i in range(11):  # the arch's stones
        a0, a1 = math.pi * (1 - i / 11), math.pi * (1 - (i + 1) / 11)
        pts = [(245 + 245 * math.cos(a), 120 - 110 * math.sin(a)) for a in (a0, a1)] + [(245 + 205 * math.cos(a), 128 - 80 * math.sin(a)) for a in (a1, a0)]
        s += poly(pts, "url(#brick%s)" % "ABCD"[rnd.randrange(4)], "#2e2621", 2.5)
    for side in (0, 450):
        for j in range(5):
            s += '<rect x="%d" y="%d" width="40" height="40" rx="3" fill="url(#brick%s)" stroke="#2e2621" stroke-width="2.5"/>' % (side, 126 + j * 41, "ABCD"[rnd.randrange(4)])
    s += '<path d="M40,330 V112 Q245,34 450,112 V330 Z" fill="#120c0c"/>'
    return s

def iron_door():
    s = '<path d="%s" fill="url(#rustG)" stroke="#2a140a" stroke-width="4"/>' % PLATE_D
    rnd = random.Random(42)
    for _ in range(14):
        s += poly(blob(rnd.uniform(90, 400), rnd.uniform(130, 310), rnd.uniform(10, 26), rnd.uniform(6, 14), 8, rnd, 0.35), "#b8622a", "none", 0, ' opacity="0.5"')
    for y in (150, 300):
        s += '<rect x="70" y="%d" width="120" height="14" rx="3" fill="url(#ironDark)" stroke="#1b1d22" stroke-width="2"/>' % (y - 7)
    for x in range(86, 420, 26):
        s += '<circle cx="%d" cy="314" r="3.5" fill="#3a1c0c"/>' % x
    s += '<circle cx="380" cy="226" r="14" fill="none" stroke="url(#ironDark)" stroke-width="6"/>'
    s += '<path d="M418,140 V318" stroke="#ffcf80" stroke-width="2" opacity="0.35"/>'
    return s

def cauldron(acid=False):
    s = '<path d="M130,340 l-18,34 h14 l16,-30z M360,340 l18,34 h-14 l-16,-30z M238,350 v26 h14 v-26z" fill="#111215" stroke="#000" stroke-width="1.5"/>'
    s += '<circle cx="92" cy="204" r="17" fill="none" stroke="#1b1d22" stroke-width="7"/><circle cx="398" cy="204" r="17" fill="none" stroke="#1b1d22" stroke-width="7"/>'
    s += '<path d="M95,180 C95,300 150,356 245,356 C340,356 395,300 395,180 Z" fill="url(#potG)" stroke="#000" stroke-width="3"/>'
    s += '<ellipse cx="245" cy="180" rx="154" ry="28" fill="#2a2c31" stroke="#000" stroke-width="3"/>'
    s += '<ellipse cx="245" cy="182" rx="136" ry="20" fill="#07080a"/>'
    s += '<path d="M120,214 C150,236 340,236 370,214" fill="none" stroke="#8fa05a" stroke-width="3" opacity="0.35"/>'
    s += '<rect x="205" y="256" width="80" height="30" rx="4" fill="url(#brassG)" stroke="#5a3e10" stroke-width="2"/>'
    s += text(245, 277, "VITRIOL", 15, "#4a3208", weight="bold")
    s += '<path d="M130,200 C150,250 180,300 215,330" fill="none" stroke="#8a949e" stroke-width="5" opacity="0.25" stroke-linecap="round"/>'
    if acid:
        s += '<ellipse cx="245" cy="184" rx="132" ry="18" fill="url(#acidG)"/>'
        for bx, by, r in ((180, 182, 7), (222, 188, 5), (276, 180, 8), (318, 186, 5), (250, 176, 4)):
            s += '<circle cx="%d" cy="%d" r="%d" fill="#f4ffc0" stroke="#7aa020" stroke-width="1.5"/>' % (bx, by, r)
    return place(s, 245, 374, 0.85, 245, 374)  # standing on its legs, lower than the door's top

def _cook_hole():
    rnd = random.Random(43)
    rag = [(88 + 300 * t + rnd.uniform(-8, 8), 150 + rnd.uniform(-6, 10) - 40 * math.sin(math.pi * t)) for t in [i / 10 for i in range(11)]]
    return rag + [(396 + rnd.uniform(-6, 6), y) for y in (200, 260, 310)] + [(92 + rnd.uniform(-6, 6), y) for y in (310, 260, 200)]

COOK_HOLE = _cook_hole()  # the ragged hole the fumes eat into the iron door (hearth coordinates)
COOK_HOLE_CLIP = '<clipPath id="cookHole"><polygon points="%s"/></clipPath>' % " ".join("%.1f,%.1f" % p for p in COOK_HOLE)

def root_room_glimpse():
    """The root room seen through the hole: its earth wall in the light from the crack, and the tree standing in it."""
    s = '<rect x="80" y="90" width="330" height="230" fill="#3b2c20"/>'
    s += glow(300, 170, 190, "dayGlow") + glow(300, 150, 110, "dayGlow")
    s += '<path d="M318,90 L372,90 L300,320 L232,320 Z" fill="#fff6d8" opacity="0.3"/>'
    s += '<path d="M100,320 Q245,290 400,320 Z" fill="#5c4430"/>'
    s += ('<path d="M262,322 C276,270 272,200 280,104 H334 C342,200 338,270 352,322 Z" fill="#24160c" stroke="#120a06" stroke-width="3"/>'
          '<path d="M292,130 C288,180 296,220 290,280 M320,140 C326,190 318,240 326,300" stroke="#3a2414" stroke-width="3" fill="none" opacity="0.7"/>')
    rnd = random.Random(44)
    for _ in range(26):
        x, y = rnd.uniform(200, 420), rnd.uniform(96, 136)
        s += leaf(x, y, rnd.uniform(16, 24), rnd.uniform(-180, 180))
    for x in (140, 176, 384):
        s += '<path d="M%d,96 C%d,120 %d,140 %d,164" stroke="#4a3220" stroke-width="4" fill="none" stroke-linecap="round"/>' % (x, x + 8, x - 6, x + 2)
    return s

def cook_open():
    """The iron door eaten away by the acid's fumes, the root room lit beyond it, and the acid in the cauldron."""
    s = '<path d="%s" fill="url(#rustG)" stroke="#2a140a" stroke-width="4"/>' % PLATE_D
    s += '<g clip-path="url(#cookHole)">%s</g>' % root_room_glimpse()
    s += poly(COOK_HOLE, "none", "#c86a30", 3)
    s += '<path d="M200,150 Q245,120 290,150 L280,300 H210 Z" fill="#f2e2b0" opacity="0.12"/>'
    s += cauldron(acid=True)
    for i, (fx, h) in enumerate(((180, 120), (245, 150), (310, 110))):
        s += '<path d="M%d,200 C%d,%d %d,%d %d,%d" fill="none" stroke="#c8f060" stroke-width="%d" opacity="0.35" stroke-linecap="round"/>' % (
            fx, fx - 20, 200 - h * 0.4, fx + 24, 200 - h * 0.7, fx, 200 - h, 10 - i * 2)
    return s

# The iron fire basket (SceneBurningWood coordinates).

def brazier_back():
    return ('<path d="M150,240 V52 Q345,-22 540,52 V240 Z" fill="url(#ironDark)" stroke="#0e0f12" stroke-width="4"/>'
            '<path d="M164,236 V60 Q345,-6 526,60" fill="none" stroke="#6a707a" stroke-width="3" opacity="0.6"/>'
            + "".join('<circle cx="%d" cy="%d" r="4" fill="#5b626b"/>' % (x, y) for x, y in ((172, 90), (518, 90), (172, 220), (518, 220), (345, 28)))
            + '<path d="M205,232 C220,300 470,300 485,232 Z" fill="#1b1d22"/>'
            '<path d="M232,296 L200,392 M458,296 L490,392 M345,300 V392" stroke="#1b1d22" stroke-width="10" stroke-linecap="round"/>')

def branch():
    return ('<path d="M196,62 L318,214" stroke="#2e1a0b" stroke-width="16" stroke-linecap="round"/>'
            '<path d="M196,62 L318,214" stroke="url(#woodStick)" stroke-width="11" stroke-linecap="round"/>'
            '<path d="M240,116 l-22,-8" stroke="#3a200c" stroke-width="5" stroke-linecap="round"/>')

def brazier_front():
    s = ('<path d="M250,236 L440,190 M260,196 L430,240 M300,180 L380,244" stroke="#3a200c" stroke-width="20" stroke-linecap="round"/>'
         '<path d="M250,236 L440,190 M260,196 L430,240" stroke="#8a2a0a" stroke-width="6" stroke-linecap="round" opacity="0.8"/>')
    for cx, w, h in ((290, 70, 120), (345, 90, 170), (400, 70, 130), (320, 50, 90), (375, 50, 100)):
        s += flame(cx, 236, w, h)
    s += ('<path d="M200,228 C215,310 475,310 490,228" fill="none" stroke="#2a2c31" stroke-width="10"/>'
          '<ellipse cx="345" cy="230" rx="146" ry="14" fill="none" stroke="#3a3e45" stroke-width="8"/>'
          '<path d="M230,240 L236,292 M280,248 L282,300 M345,250 V302 M410,248 L408,300 M460,240 L454,292" stroke="#2a2c31" stroke-width="5"/>')
    return s

def brazier(with_branch=True):
    return brazier_back() + (branch() if with_branch else "") + brazier_front()

# The table with the apparatus (SceneTable coordinates: the top's front edge at y 300).
FLASK_C, FLASK_R = (200, 160), 58
WATER_X, WATER_BOTTOM = 520, 276
TUBE = "M200,38 C200,10 240,4 280,16 L500,110 C515,116 520,124 520,134 V214"

def table_top():
    return ('<path d="M60,250 H630 L670,300 H20 Z" fill="url(#plankV)" stroke="#2e1a0b" stroke-width="3"/>'
            '<rect x="20" y="300" width="650" height="40" fill="url(#plankA)" stroke="#2e1a0b" stroke-width="3"/>'
            '<path d="M120,262 H580 M90,280 H610" stroke="#4f2d14" stroke-width="2" opacity="0.6"/>')

def table_legs():
    return ('<rect x="40" y="340" width="34" height="300" fill="url(#plankA)" stroke="#2e1a0b" stroke-width="3"/>'
            '<rect x="616" y="340" width="34" height="300" fill="url(#plankA)" stroke="#2e1a0b" stroke-width="3"/>')

def recipe_card():
    s = '<g transform="rotate(-2 372 176)"><rect x="282" y="104" width="180" height="146" rx="3" fill="url(#paperG)" stroke="#8a6a3a" stroke-width="2"/>'
    s += '<circle cx="372" cy="112" r="3.5" fill="#7a7f88" stroke="#2a2e34"/>'
    s += text(372, 132, "Oil of Vitriol", 15, weight="bold")
    rows = [("sulfur, broken small", "sulfur"), ("a fire beneath", "fire"), ("water at the pipe", "water"), ("into the cauldron", "pot")]
    for i, (words, icon) in enumerate(rows):
        y = 156 + i * 24
        s += text(292, y, "%d" % (i + 1), 13, weight="bold", anchor="start")
        ix = 310
        if icon == "sulfur":
            s += poly([(ix, y), (ix + 5, y - 9), (ix + 11, y - 6), (ix + 12, y)], "#e8c81c", "#6a5204", 1)
        elif icon == "fire":
            s += flame(ix + 6, y + 1, 11, 14)
        elif icon == "water":
            s += '<path d="M%d,%d q-6,-6 0,-13 q6,7 0,13z" fill="#5aa0d0" stroke="#2a5070"/>' % (ix + 6, y)
        else:
            s += '<path d="M%d,%d h14 q0,9 -7,9 q-7,0 -7,-9z" fill="#2a2c31" stroke="#000"/>' % (ix - 1, y - 9)
        s += text(328, y, words, 12.5, anchor="start")
    return s + "</g>"

def tripod():
    return ('<path d="M150,212 L132,292 M250,212 L268,292 M200,222 L200,296" stroke="#2a2c31" stroke-width="6" stroke-linecap="round"/>'
            '<ellipse cx="200" cy="212" rx="62" ry="10" fill="none" stroke="#4a4e55" stroke-width="6"/>')

def glass_tube():
    return ('<path d="%s" fill="none" stroke="#9fc0cc" stroke-width="9" stroke-linecap="round" stroke-linejoin="round" opacity="0.9"/>'
            '<path d="%s" fill="none" stroke="#eef8fb" stroke-width="2.5" opacity="0.7"/>') % (TUBE, TUBE)

def water_stand():
    return ('<rect x="460" y="270" width="120" height="16" rx="3" fill="url(#plankV)" stroke="#2e1a0b" stroke-width="2"/>'
            '<ellipse cx="520" cy="273" rx="40" ry="5" fill="#3a200c"/>')

def left_bottle():
    cx, cy = FLASK_C
    r = FLASK_R
    return ('<path d="M%d,%d A%d,%d 0 1 0 %d,%d V40 H%d Z" fill="url(#glassG)" stroke="#d8eef5" stroke-width="3" stroke-linejoin="round"/>' % (
        cx - 14, cy - r + 6, r, r, cx + 14, cy - r + 6, cx - 14)
            + '<rect x="%d" y="34" width="34" height="8" rx="3" fill="none" stroke="#d8eef5" stroke-width="3"/>' % (cx - 17)
            + '<path d="M%d,%d A40,40 0 0 1 %d,%d" fill="none" stroke="#fff" stroke-width="5" opacity="0.5" stroke-linecap="round"/>' % (cx - 40, cy + 4, cx - 14, cy - 34))

def flask_sulfur():
    cx, cy = FLASK_C
    return (sulfur_pieces(cx, cy + 36, 0.42)
            + '<path d="M%d,%d A40,40 0 0 1 %d,%d" fill="none" stroke="#fff" stroke-width="5" opacity="0.4" stroke-linecap="round"/>' % (cx - 40, cy + 4, cx - 14, cy - 34))

def wood_dish():
    return ('<path d="M150,268 C156,290 244,290 250,268 Z" fill="url(#ironDark)" stroke="#000" stroke-width="2"/>'
            '<ellipse cx="200" cy="268" rx="50" ry="8" fill="#3a3e45" stroke="#111" stroke-width="2"/>'
            '<path d="M162,268 H238 M170,264 H230" stroke="#111" stroke-width="2"/>')

def dish_fire():
    return ('<path d="M166,266 L232,256 M168,256 L234,266" stroke="#3a200c" stroke-width="9" stroke-linecap="round"/>'
            + flame(186, 266, 30, 52) + flame(212, 266, 34, 62) + flame(200, 266, 26, 40))

# The wall shelf with the water (SceneShelfWater coordinates: the board's top at y 292).
WATER_SHELF_FLASK = (420, 292, 0.745)

def water_shelf():
    s = ('<path d="M150,306 v40 l34,-40 z M540,306 v40 l-34,-40 z" fill="url(#plankV)" stroke="#2e1a0b" stroke-width="2.5"/>'
         '<rect x="110" y="292" width="470" height="16" rx="2" fill="url(#plankV)" stroke="#2e1a0b" stroke-width="3"/>')
    s += '<path d="M170,292 v-60 q0,-14 14,-14 h30 q14,0 14,14 v60z" fill="#8a5a3a" stroke="#2e1a0b" stroke-width="2.5"/><rect x="176" y="206" width="46" height="14" rx="4" fill="#6a4028" stroke="#2e1a0b" stroke-width="2"/>'
    s += '<path d="M256,292 v-44 q0,-22 22,-22 q22,0 22,22 v44z" fill="url(#glassG)" stroke="#d8eef5" stroke-width="2.5"/><rect x="268" y="214" width="20" height="14" fill="#a8783a" stroke="#5a3e10" stroke-width="1.5"/>'
    s += '<path d="M500,292 h50 l-6,-30 h-38 z" fill="#6f6459" stroke="#2e2621" stroke-width="2.5"/>'
    return s

def water_flask_on_shelf():
    x, b, k = WATER_SHELF_FLASK
    return flask(x, b, k)

# The oak door (main view coordinates; SceneExit is this, three times bigger).
DOOR_D = "M610,296 V128 Q610,98 644,98 Q678,98 678,128 V296 Z"
LOCK_D = "M662,188 h12 v24 h-12 Z"

def door_frame():
    return ('<path d="M600,298 V124 Q600,86 644,86 Q688,86 688,124 V298 Z" fill="#7b6e60" stroke="#2e2621" stroke-width="2"/>'
            '<path d="M606,298 V126 Q606,94 644,94 Q682,94 682,126 V298 Z" fill="#120c0c"/>')

def door_closed():
    s = '<path d="%s" fill="url(#plankA)" stroke="#2e1a0b" stroke-width="2"/>' % DOOR_D
    for x in (627, 644, 661):
        s += '<path d="M%d,%d V296" stroke="#3f230f" stroke-width="1.2"/>' % (x, 100 if x == 644 else 104)
    for y in (140, 256):
        s += '<rect x="610" y="%d" width="68" height="7" fill="url(#ironDark)"/>' % y
        s += "".join('<circle cx="%d" cy="%.1f" r="1.1" fill="#8a949e"/>' % (x, y + 3.5) for x in (616, 632, 656, 672))
    s += '<circle cx="652" cy="206" r="5" fill="none" stroke="#3a3e45" stroke-width="2"/>'
    s += '<rect x="662" y="188" width="12" height="24" rx="2" fill="url(#brassG)" stroke="#5a3e10" stroke-width="0.8"/>'
    s += '<circle cx="668" cy="196" r="1.8" fill="#1a0d05"/><path d="M667.2,197 h1.6 l0.8,6 h-3.2z" fill="#1a0d05"/>'
    return s

def door_key_in():
    """The brass key standing in the keyhole, its bow towards us."""
    return ('<rect x="667" y="188" width="2.2" height="10" fill="url(#brassG)" stroke="#3a2408" stroke-width="0.5"/>'
            '<circle cx="668.1" cy="185" r="4.2" fill="none" stroke="#3a2408" stroke-width="2.6"/>'
            '<circle cx="668.1" cy="185" r="4.2" fill="none" stroke="url(#brassG)" stroke-width="1.6"/>')

def door_open():
    return ('<path d="%s" fill="#1a1410"/>' % DOOR_D
            + '<path d="M616,296 V150 Q630,118 660,116 L672,296 Z" fill="#c8d8e8" opacity="0.25"/>'
            '<path d="M620,296 h52 l-4,-12 h-44 z M626,282 h40 l-3,-12 h-34 z M631,268 h30 l-3,-12 h-24 z" fill="#6f6459" opacity="0.8"/>'
            + glow(646, 200, 60, "dayGlow")
            + '<path d="M610,128 Q610,100 626,99 L628,296 H610 Z" fill="url(#plankB)" stroke="#2e1a0b" stroke-width="1.5"/>'
            '<rect x="610" y="140" width="18" height="6" fill="url(#ironDark)"/><rect x="610" y="256" width="18" height="6" fill="url(#ironDark)"/>')

# The tree with the seven twigs (SceneTree coordinates: the ground at y 385).
CENTRE = (345, 205)
PANEL_D = "M297,165 Q297,157 305,157 H385 Q393,157 393,165 V247 Q393,255 385,255 H305 Q297,255 297,247 Z"
UP, RIGHT, DOWN, LEFT = 0, 90, 180, 270
# Each twig: where it grows, the way it points at the start (frame 1), the way it must point.
# A click turns a twig a quarter clockwise, so frame f points start + 90 * (f - 1).
TWIGS = [((345, 55), DOWN, LEFT), ((443, 111), RIGHT, UP), ((467, 238), UP, DOWN), ((399, 340), UP, RIGHT),
         ((291, 340), LEFT, DOWN), ((223, 238), RIGHT, LEFT), ((247, 111), LEFT, UP)]
DIRECTION_NAMES = {UP: "up", RIGHT: "right", DOWN: "down", LEFT: "left"}
TWIG_REACH = 50

def right_frame(start, goal):
    return (goal - start) % 360 // 90 + 1

def trunk():
    s = ('<path d="M150,392 C200,360 232,340 236,300 C244,220 214,120 222,0 H468 C476,120 446,220 454,300 C458,340 490,360 540,392 Z"'
         ' fill="url(#barkG)" stroke="#1e120a" stroke-width="4"/>')
    rnd = random.Random(51)
    for _ in range(16):
        x, y = rnd.uniform(250, 440), rnd.uniform(10, 360)
        s += '<path d="M%.1f,%.1f c%.1f,%.1f %.1f,%.1f %.1f,%.1f" fill="none" stroke="#24160c" stroke-width="3" stroke-linecap="round" opacity="0.7"/>' % (
            x, y, rnd.uniform(-6, 6), 12, rnd.uniform(-6, 6), 24, rnd.uniform(-4, 4), rnd.uniform(28, 44))
    s += '<path d="%s" fill="#5a3820" stroke="#24160c" stroke-width="4"/>' % PANEL_D
    s += '<path d="M305,171 H385 M305,241 H385" stroke="#3a2414" stroke-width="2" opacity="0.8"/>'
    s += leaf(345, 222, 30, 180, "none", "#24160c")
    return s

def knot(x, y, r=11):
    return ('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#24160c"/>' % (x, y, r + 4, r + 2)
            + '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#4a3020" stroke="#1e120a" stroke-width="2"/>' % (x, y, r, r * 0.85))

def knots():
    return "".join(knot(x, y) for (x, y), _, _ in TWIGS)

def twig(angle):
    """A twig growing from (0, 0), pointing `angle` degrees clockwise from up, leaves at its tip."""
    return ('<g transform="rotate(%d)"><path d="M-7,0 L-3,-40 L3,-40 L7,0 Z" fill="url(#woodStick)" stroke="#1e120a" stroke-width="2.5" stroke-linejoin="round"/>'
            '<path d="M1,-20 L12,-29" stroke="#3a200c" stroke-width="3.5" stroke-linecap="round"/>' % angle
            + leaf(0, -37, 27, -32) + leaf(0, -37, 27, 32) + leaf(0, -35, 22, 0) + "</g>")

def tree_hole():
    s = '<path d="%s" fill="url(#holeG)" stroke="#1e120a" stroke-width="4"/>' % PANEL_D
    s += '<path d="M303,249 H387" stroke="#7a5030" stroke-width="5" stroke-linecap="round"/>'
    s += '<path d="M305,165 Q345,150 385,165 V178 Q345,166 305,178 Z" fill="#000" opacity="0.45"/>'
    return s

def crown():
    rnd = random.Random(52)
    s = ('<path d="M300,40 C250,-20 160,-80 60,-150 M390,40 C440,-20 540,-80 640,-150 M330,30 C320,-60 290,-180 270,-360'
         ' M370,30 C380,-60 420,-200 440,-360 M290,-120 C240,-200 180,-260 120,-300 M420,-140 C480,-220 540,-260 600,-300"'
         ' stroke="#3a2414" stroke-width="30" fill="none" stroke-linecap="round"/>')
    for _ in range(170):
        x, y = rnd.uniform(20, 680), rnd.uniform(-520, -20)
        if ((x - 350) / 340) ** 2 + ((y + 260) / 270) ** 2 < 1:
            s += leaf(x, y, rnd.uniform(30, 46), rnd.uniform(-180, 180))
    return s

# The dug place (SceneHole coordinates).
def mound():
    rnd = random.Random(61)
    s = '<path d="M215,300 C230,246 300,234 345,234 C390,234 460,246 475,300 Z" fill="#6a5038" stroke="#2a1e14" stroke-width="3"/>'
    for _ in range(18):
        s += '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#4a3626" opacity="0.8"/>' % (rnd.uniform(240, 450), rnd.uniform(254, 296), rnd.uniform(2, 5))
    s += '<path d="M320,256 L370,284 M370,256 L320,284" stroke="#2a1e14" stroke-width="6" stroke-linecap="round"/>'
    return s

def ring_of_stones():
    rnd = random.Random(62)
    out = ""
    for i in range(11):
        a = math.pi * (0.05 + 0.9 * i / 10)
        x, y = 345 - 190 * math.cos(a), 282 + 62 * math.sin(a) * (1 if i % 2 else 0.9)
        out += poly(blob(x, y, 15, 9, 7, rnd), "url(#stoneG)", "#2a221c", 2)
    return out

def pit():
    rnd = random.Random(63)
    s = '<ellipse cx="345" cy="276" rx="156" ry="52" fill="#7a5c40" stroke="#2a1e14" stroke-width="3"/>'
    s += '<ellipse cx="345" cy="280" rx="132" ry="40" fill="url(#holeG)"/>'
    s += '<path d="M213,280 C240,316 450,316 477,280 C470,300 430,318 345,318 C260,318 220,300 213,280 Z" fill="#5a4430" opacity="0.8"/>'
    s += '<path d="M470,262 C500,200 600,196 640,262 Q650,290 600,300 H480 Q460,290 470,262 Z" fill="#6a5038" stroke="#2a1e14" stroke-width="3"/>'
    for _ in range(16):
        s += '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#4a3626"/>' % (rnd.uniform(490, 630), rnd.uniform(230, 296), rnd.uniform(2, 6))
    return s

# --- the poster: the same tree, every twig set right --------------------------------
POSTER_W, POSTER_H = 300, 390

def poster():
    s = '<path d="M8,6 L292,4 L296,384 L6,386 Z" fill="url(#paperG)" stroke="#8a6a3a" stroke-width="3"/>'
    s += '<path d="M8,6 L40,8 L10,36 Z M292,4 L262,6 L294,32 Z" fill="#c4ae80" opacity="0.8"/>'
    s += '<circle cx="150" cy="14" r="4" fill="#7a7f88" stroke="#2a2e34" stroke-width="1.5"/>'
    s += text(150, 44, "The Seven Twigs", 22, weight="bold")
    s += '<path d="M40,54 H260" stroke="#6a4a20" stroke-width="2"/>'
    k, ox, oy = 0.66, 345, 212
    tree = trunk() + tree_hole() + shelf_key(345, 196, 1.0, 0) + knots()
    for (x, y), _, goal in TWIGS:
        tree += '<g transform="translate(%d %d)">%s</g>' % (x, y, twig(goal))
    s += '<rect x="30" y="62" width="240" height="250" fill="#efe0b8" stroke="#6a4a20" stroke-width="2"/>'
    s += '<g clip-path="url(#posterFrame)">%s</g>' % place(tree, 150, 194, k, ox, oy)
    s += text(150, 338, "Set every twig as drawn,", 16)
    s += text(150, 360, "and the tree will open.", 16)
    return s

POSTER_CLIP = '<clipPath id="posterFrame"><rect x="31" y="63" width="238" height="248"/></clipPath>'

# --- the files -------------------------------------------------------------------
def main_view():
    p = Picture()
    p.clips += [POSTER_CLIP, COOK_HOLE_CLIP]
    bg = main_background() + glow(262, 96, 170) + glow(448, 250, 140) + torch(262, 120)
    p.add(bg)
    # the cupboard, left
    cup = (26, 98, 0.52)
    p.add(node("shelf", place(cupboard_body() + cupboard_door() + cupboard_plate(), cup[0], cup[1], cup[2])))
    p.add(state("_shelfOpen", place(cupboard_open() + cupboard_plate() + cupboard_key_in(), *cup)))
    bx, by = BOX_SPOT
    p.add(state("_shelfBox", place(box_closed(bx, by), *cup)))
    p.add(state("_shelfBoxOpen", place(box_open(bx, by, inside=False), *cup)))
    # the poster
    p.add(node("poster", '<rect x="177" y="58" width="64" height="84" fill="#000" opacity="0.35"/>' + place(poster(), 174, 54, 64 / POSTER_W)))
    # the hearth with the cauldron
    hs, hx, hy = 0.31, 266, FLOOR_Y - 330 * 0.31
    p.add(node("cook", place(hearth() + iron_door() + cauldron(), hx, hy, hs), hit=rect_d(hx + 30 * hs, hy, 430 * hs, 376 * hs)))
    p.add(state("_cookOpen", place(cook_open(), hx, hy, hs)))
    # the handle of the shovel, leaning on the hearth
    p.add(node("shovelTop", '<g transform="translate(252 296) rotate(-82) scale(0.34)">%s</g>' % shovel_handle(),
               hit="M242,310 L252,184 L274,186 L260,312 Z"))
    # the water shelf and the table
    ws = (486, 160, 0.255)
    p.add(node("shelfWater", place(water_shelf(), ws[0], ws[1], ws[2], 110, 292), hit=rect_d(482, 118, 126, 60)))
    p.add(shown(state("_waterOnShelf", place(water_flask_on_shelf(), ws[0], ws[1], ws[2], 110, 292))))
    ts = (480, 183, 0.19)
    tab = table_top() + table_legs() + recipe_card() + glass_tube() + water_stand() + tripod() + wood_dish() + left_bottle()
    # the table takes clicks between its legs and under its top, as a player sees it
    p.add(node("table", place(tab, ts[0], ts[1], ts[2], 0, 0), hit="M485,238 L517,189 L538,187 L566,199 L578,205 L606,238 L603,303 L488,303 Z"))
    p.add(state("_tableSulfur", place(flask_sulfur(), *ts)))
    p.add(state("_tableFire", place(dish_fire(), *ts)))
    p.add(state("_tableWater", place(flask(WATER_X, WATER_BOTTOM), *ts)))
    p.add(state("_tableAcid", place(acid_flask(WATER_X, WATER_BOTTOM), *ts)))
    # the exit
    p.add(door_frame(), node("exit", door_closed()), state("_exit", door_open()))
    # the fire basket with the burning branch
    fs, fx, fy = 0.17, 450, 300
    p.add(node("burningWood", place(brazier(), fx, fy, fs, 345, 392), hit="M418,236 L482,236 L482,302 L418,302 Z"))
    p.add(state("_woodTaken", place(brazier(False), fx, fy, fs, 345, 392)))
    # the things on the floor
    su = (215, 346, 0.18) + CRATE_FOOT
    p.add('<ellipse cx="215" cy="346" rx="40" ry="4" fill="#000" opacity="0.35"/>', place(crate_back(), *su))
    p.add(shown(state("_sulfur", place(sulfur_lump(), *su))), place(crate_front(), *su))
    p.add(state("_sulfurDust", place(sulfur_dust(), *su)))
    p.add(state("_sulfurPieces", place(sulfur_pieces(), *su)))
    p.add(hotspot("brokenSulfur", "M176,302 H254 V350 H176 Z"))
    p.add(place(pebbles(71, 100, 170, 360, 380, 5, 4), 0, 0, 1))
    p.add(shown(state("_rock", place(rock_shape(), 132, 352, 0.24, 345, 262))))
    p.add(hotspot("rock", "M108,334 H156 V368 H108 Z"))
    p.add(shown(state("_shovelBottom", '<g transform="translate(520 362) rotate(-8) scale(0.26)">%s</g>' % shovel_blade())))
    p.add(hotspot("shovelBottom", "M512,338 H596 V378 H512 Z"))
    p.add(vignette())
    p.write("scenes/SceneMain", "the vitriol cellar: cupboard, poster, hearth with the cauldron, fire basket, table, water shelf, door")

def scenes():
    # the sulfur
    p = Picture()
    bg = closeup_background(250, 22)
    p.add(bg, glow(345, 160, 300), '<ellipse cx="345" cy="330" rx="210" ry="14" fill="#000" opacity="0.35"/>', crate_back())
    p.add(node("sulfur", sulfur_lump() + crate_front()))
    p.add(state("_brokenSulfur", sulfur_dust()))
    p.add(state("brokenSulfur", sulfur_pieces()))
    p.add(vignette())
    p.write("scenes/SceneBrokenSulfur", "the lump of sulfur in its crate, cracked down the middle")
    # the rock
    p = Picture()
    p.add(closeup_background(200, 23), glow(345, 120, 300), pebbles(72, 60, 640, 300, 390, 14, 16))
    p.add(node("rock", rock_shape()))
    p.add(vignette())
    p.write("scenes/SceneRock", "a hard, sharp-edged rock on the floor")
    # the blade of the shovel
    p = Picture()
    p.add(closeup_background(160, 24), glow(345, 120, 300))
    p.add(node("shovelBottom", '<g transform="translate(190 300) rotate(-8)">%s</g>' % shovel_blade(), hit="M170,260 L470,214 L482,318 L186,346 Z"))
    p.add(vignette())
    p.write("scenes/SceneShovelBottom", "the iron blade of a shovel, its handle missing")
    # the fire basket
    p = Picture()
    p.add(closeup_background(330, 25), glow(345, 170, 320), brazier_back())
    p.add(node("burningWood", branch(), hit="M180,50 L214,50 L330,200 L300,226 Z"))
    p.add(brazier_front(), vignette())
    p.write("scenes/SceneBurningWood", "the iron fire basket; a branch sticks out of the fire")
    # the water shelf
    p = Picture()
    p.add(closeup_background(360, 26), glow(345, 150, 300), water_shelf())
    x, b, k = WATER_SHELF_FLASK
    p.add(node("water", water_flask_on_shelf(), hit=rect_d(x - 40, b - 112, 80, 114)))
    p.add(vignette())
    p.write("scenes/SceneShelfWater", "the wall shelf: a clay jar, an empty glass jar, a flask of clear water, a stone cup")
    # the table
    p = Picture()
    p.add(closeup_background(250, 27), glow(200, 160, 260), table_legs(), table_top(), recipe_card(), glass_tube(), water_stand(), tripod())
    p.add(node("leftBottle", left_bottle(), hit=ellipse_d(200, 160, 62, 62) + " " + rect_d(180, 30, 40, 80)))
    p.add(node("woodSpot", wood_dish(), hit=rect_d(146, 226, 108, 66)))
    p.add(hotspot("waterSpot", rect_d(462, 126, 116, 166)))
    p.add(state("_sulfur", flask_sulfur()), state("_wood", dish_fire()), state("_water", flask(WATER_X, WATER_BOTTOM)))
    p.add(state("acid", acid_flask(WATER_X, WATER_BOTTOM)))
    p.add(vignette())
    p.write("scenes/SceneTable", "the table: the round flask on its tripod over an iron dish, the pipe to the water stand, the recipe card")
    # the cauldron
    p = Picture()
    p.clips.append(COOK_HOLE_CLIP)
    p.add(closeup_background(354, 28))
    p.add(node("cauldron", place(hearth() + iron_door() + cauldron(), 100, 24, 1), hit=rect_d(130, 60, 430, 345)))
    p.add(state("_cook", place(cook_open(), 100, 24, 1)))
    p.add(vignette())
    p.write("scenes/SceneCook", "the hearth: the iron cauldron before a rusted iron door")
    # the exit
    p = Picture()
    zoom = lambda body: place(body, 345, 202, 3.2, 652, 200)
    beyond = brick_wall(690, 0, 800, FLOOR_Y, 28, seed=1112) + '<rect x="690" y="%d" width="110" height="%d" fill="url(#floorG)"/>' % (FLOOR_Y, 405 - FLOOR_Y)
    p.add(zoom(main_background() + beyond + door_frame() + door_closed()))
    p.add(node("key", zoom('<path d="%s" fill="none"/>' % LOCK_D), hit="M364,148 H428 V262 H364 Z"))
    p.add(state("_key", zoom(door_key_in())))
    # the door swung open, as the cellar shows it once the key has turned
    p.add(state("_doorOpen", zoom(door_open())))
    p.add(vignette())
    p.write("scenes/SceneExit", "the oak door's brass lock plate")
    # the cupboard
    p = Picture()
    cup = (215, 12, 1.0)
    p.add(closeup_background(372, 29), glow(345, 160, 320))
    p.add(place(cupboard_body() + cupboard_door(), *cup))
    p.add(node("keyhole", place(cupboard_plate(), *cup), hit="M425,170 H457 V240 H425 Z"))
    p.add(state("_shelfKey", place(cupboard_key_in(), *cup)))
    p.add(state("_open", place(cupboard_open(), *cup)))
    bx, by = BOX_SPOT
    p.add(hotspot("boxSpot", rect_d(cup[0] + bx - 70, cup[1] + by - 90, 140, 100)))
    p.add(state("_boxPlaced", place(box_closed(bx, by), *cup)), state("_boxOpen", place(box_open(bx, by), *cup)))
    p.add(hotspot("box", rect_d(cup[0] + bx - 62, cup[1] + by - 106, 124, 110)))
    # the key takes clicks inside its ring and between its bits too
    p.add(state("key", place(key_shape(bx - 30, by - 66, 0.8, -6), *cup)
                + hit_path("M283.9,189.9 L293,183.5 L339.1,187.9 L339.1,201.1 L333,204.5 L293,208.5 L286.9,206.1 L283.5,201 Z")))
    p.add(vignette())
    p.write("scenes/SceneShelf", "the locked cupboard: a leaf on its iron lock plate; open, a shelf with a leaf mark for a box")

def hidden_scenes():
    tree_at = (470, 200, 0.5)
    dig_at = (200, 342, 0.5)
    # the hidden room
    p = Picture()
    p.add(earth_wall(0, 0, 690, 296, 30, 81), roots(0, 690, 82, 60, 12), earth_floor(296, 405, 83))
    p.add('<path d="M18,300 L24,176 Q56,150 92,178 L98,300 Z" fill="#0a0706" stroke="#c86a30" stroke-width="3"/>', glow(58, 250, 60))
    p.add('<path d="M470,0 L560,0 L520,300 L400,300 Z" fill="#fff6d8" opacity="0.08"/>', glow(460, 200, 200, "dayGlow"))
    p.add(place(ring_of_stones(), *dig_at, 345, 270))
    p.add(node("digSpot", place(mound(), *dig_at, 345, 270), hit=rect_d(126, 318, 150, 50)))
    p.add(state("_hole", place(pit(), *dig_at, 345, 270)))
    p.add(node("tree", place(crown() + trunk() + knots(), *tree_at, 345, 205), hit="M370,96 H570 V296 H370 Z M330,0 H620 V96 H330 Z"))
    # the twigs seen small, four frames each as in the close-up: the level turns them with the close-up's
    tx, ty, k = tree_at
    for i, ((x, y), start, _) in enumerate(TWIGS):
        frames = "".join('<g data-frame="">%s</g>' % twig((start + 90 * f) % 360) for f in range(4))
        p.add('<g id="_s%d" data-clip="true" transform="translate(%.2f %.2f) scale(%s)">%s</g>' % (
            i + 1, tx + (x - 345) * k, ty + (y - 205) * k, k, frames))
    p.add(state("_open", place(tree_hole(), *tree_at, 345, 205)))
    p.add(vignette())
    p.write("scenes/SceneHiddenRoom", "the root room behind the hearth: a tree grows in the light from a crack, a ring of stones round a mound")
    # the place to dig
    p = Picture()
    p.add(earth_wall(0, 0, 690, 120, 60, 84), earth_floor(120, 405, 85, 50, 10), glow(345, 240, 320, "dayGlow"), ring_of_stones())
    p.add(node("digHole", mound(), hit=rect_d(210, 228, 270, 76)))
    p.add(state("_open", pit()))
    p.add(state("box", box_closed(345, 300, 1.2)))
    p.add(vignette())
    p.write("scenes/SceneHole", "a mound of loose earth marked with a cross, inside a ring of stones")
    # the tree
    p = Picture()
    p.add(earth_wall(0, 0, 690, 360, 70, 86), earth_floor(360, 405, 87, 20, 10), glow(345, 160, 340, "dayGlow"))
    p.add(trunk(), knots())
    for i, ((x, y), start, goal) in enumerate(TWIGS):
        frames = ""
        for f in range(4):
            label = "right" if f + 1 == right_frame(start, goal) else ""
            frames += '<g data-frame="%s">%s<circle cx="0" cy="0" r="%d" fill="#fff" fill-opacity="0"/></g>' % (label, twig((start + 90 * f) % 360), TWIG_REACH)
        p.add('<g id="s%d" data-clip="true" transform="translate(%d %d)">%s</g>' % (i + 1, x, y, frames))
    p.add(state("_holeOpen", tree_hole()), state("key", shelf_key(345, 196, 1.0, 0)))
    p.add(vignette())
    p.write("scenes/SceneTree", "the trunk close up: seven twigs on seven knots round a carved bark panel with a leaf")

def poster_zoom():
    p = Picture()
    p.clips.append(POSTER_CLIP)
    p.add(poster())
    p.write("scenes/ScenePosterZoom", "the poster: the tree with its seven twigs drawn as they must point", POSTER_W, POSTER_H)

def fit(body, s):
    """An item drawing shrunk about the centre of its 70 x 70 box, to sit inside the inventory slot's rim."""
    return '<g transform="translate(35 35) scale(%s) translate(-35 -35)">%s</g>' % (s, body)

def items():
    def item(name, body, comment):
        p = Picture()
        p.add(body)
        p.write("items/" + name, "item: " + comment, 70, 70)
    item("ItemRock", rock_shape(35, 34, 0.36), "the sharp rock")
    item("ItemSulfur", fit(sulfur_pieces(35, 42, 0.42), 0.94), "broken pieces of sulfur")
    item("ItemWood", fit('<g transform="translate(6 62) rotate(-50) scale(0.3)"><rect x="0" y="-7" width="190" height="14" rx="6" fill="url(#woodStick)" stroke="#2e1a0b" stroke-width="4"/></g>'
         + glow(50, 22, 22) + flame(50, 30, 22, 32), 0.9), "a burning branch")
    item("ItemWater", flask(35, 64, 0.4), "the flask of water")
    item("ItemAcid", fit(acid_flask(35, 64, 0.4), 0.89), "the flask of acid, yellow-green and bubbling")
    item("ItemShovetTop", '<g transform="translate(13 57) rotate(-45) scale(0.16 0.3)">%s</g>' % shovel_handle(), "the wooden handle of the shovel")
    item("ItemShovelBottom", '<g transform="translate(10 56) rotate(-40) scale(0.2)">%s</g>' % shovel_blade(), "the iron blade of the shovel")
    item("ItemShovel", '<g transform="translate(8 62) rotate(-45) scale(0.124 0.2)">%s</g>' % shovel_whole(), "the whole shovel")
    item("ItemBox", box_closed(35, 58, 0.5), "the wooden box with the brass leaf")
    item("ItemShelfBoxKey", shelf_key(16, 35, 0.85, 0), "the iron key with the leaf bow, from the tree")
    item("ItemExitKey", key_shape(15, 35, 0.95, 0), "the brass key of the door, from the box")

if __name__ == "__main__":
    for sub in ("scenes", "items"):
        os.makedirs(os.path.join(HERE, sub), exist_ok=True)
    main_view()
    scenes()
    hidden_scenes()
    poster_zoom()
    items()
