#!/usr/bin/env python3
# Generates the room 15 art (the portal hall): scenes, items.
#
# The portal's three panels and the wall painting are rotation puzzles made of picture tiles.
# Each tile shows its part of one whole picture; a tile's drawing is turned back by its solved
# angle inside the tile, so the picture comes out upright when the game has turned the tile to
# that angle. The left shield shows the three portal pictures whole; the wall painting shows
# the flags outside in the colours they must be set to.
import math, os, random
OUT = os.path.dirname(os.path.abspath(__file__))

DEFS = """<defs>
  <linearGradient id="brick0" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8d8175"/><stop offset="0.25" stop-color="#736556"/><stop offset="1" stop-color="#564b40"/></linearGradient>
  <linearGradient id="brick1" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#82776d"/><stop offset="0.25" stop-color="#665a4d"/><stop offset="1" stop-color="#4c4238"/></linearGradient>
  <linearGradient id="brick2" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#978a7c"/><stop offset="0.25" stop-color="#7f705f"/><stop offset="1" stop-color="#5f5346"/></linearGradient>
  <linearGradient id="floorG" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#2b221c"/><stop offset="0.4" stop-color="#4b3c30"/><stop offset="1" stop-color="#564536"/></linearGradient>
  <linearGradient id="woodTop" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#a56d3b"/><stop offset="1" stop-color="#6b3f1c"/></linearGradient>
  <linearGradient id="woodFront" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#7c4b25"/><stop offset="1" stop-color="#4a2a12"/></linearGradient>
  <linearGradient id="plank" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#64391a"/><stop offset="0.3" stop-color="#9a6436"/><stop offset="0.6" stop-color="#7c4b25"/><stop offset="1" stop-color="#3f230f"/></linearGradient>
  <linearGradient id="ironG" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#c9d1d9"/><stop offset="0.5" stop-color="#8a949e"/><stop offset="1" stop-color="#4b545e"/></linearGradient>
  <linearGradient id="ironBand" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#7f8791"/><stop offset="0.5" stop-color="#3a3e45"/><stop offset="1" stop-color="#1f2126"/></linearGradient>
  <linearGradient id="ironDark" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#6a727c"/><stop offset="0.5" stop-color="#3c424a"/><stop offset="1" stop-color="#1c1f24"/></linearGradient>
  <linearGradient id="brassG" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#f2cf6a"/><stop offset="0.5" stop-color="#c9952e"/><stop offset="1" stop-color="#7e5816"/></linearGradient>
  <linearGradient id="goldFrame" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#ffe08a"/><stop offset="0.45" stop-color="#c9952e"/><stop offset="1" stop-color="#6e4c12"/></linearGradient>
  <linearGradient id="stoneG" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#a39788"/><stop offset="1" stop-color="#5d5246"/></linearGradient>
  <linearGradient id="stoneV" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#a89c8c"/><stop offset="1" stop-color="#625647"/></linearGradient>
  <linearGradient id="stoneTop" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#b9ad9d"/><stop offset="1" stop-color="#8c8070"/></linearGradient>
  <linearGradient id="baseFace" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="405"><stop offset="0" stop-color="#9c907f"/><stop offset="1" stop-color="#5c5144"/></linearGradient>
  <linearGradient id="skyDay" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#3d6aa8"/><stop offset="1" stop-color="#a9cbe8"/></linearGradient>
  <linearGradient id="skyNight" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#0b1030"/><stop offset="1" stop-color="#2a3a7a"/></linearGradient>
  <linearGradient id="grassG" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#6f9a44"/><stop offset="1" stop-color="#3a5a22"/></linearGradient>
  <linearGradient id="grassU" gradientUnits="userSpaceOnUse" x1="0" y1="246" x2="0" y2="405"><stop offset="0" stop-color="#6f9a44"/><stop offset="1" stop-color="#3a5a22"/></linearGradient>
  <linearGradient id="hillG" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#6d8fa0"/><stop offset="1" stop-color="#8fb0b8"/></linearGradient>
  <linearGradient id="earthG" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#6a4a2c"/><stop offset="1" stop-color="#3a2614"/></linearGradient>
  <linearGradient id="crownG" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#4f8a3a"/><stop offset="1" stop-color="#23461c"/></linearGradient>
  <linearGradient id="paperG" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#f3e6c4"/><stop offset="1" stop-color="#cdb585"/></linearGradient>
  <linearGradient id="shieldBlue" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#2a3e78"/><stop offset="1" stop-color="#141f44"/></linearGradient>
  <linearGradient id="shieldRed" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#a83028"/><stop offset="1" stop-color="#5a1410"/></linearGradient>
  <linearGradient id="shaftG" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#a0764a"/><stop offset="1" stop-color="#5a3a1c"/></linearGradient>
  <radialGradient id="sunG" cx="0.4" cy="0.38" r="0.7"><stop offset="0" stop-color="#fffbe0"/><stop offset="0.45" stop-color="#ffd860"/><stop offset="1" stop-color="#d07a10"/></radialGradient>
  <radialGradient id="glow" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#ffd77a" stop-opacity="0.55"/><stop offset="1" stop-color="#ffb040" stop-opacity="0"/></radialGradient>
  <radialGradient id="dayGlow" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#fff6d8" stop-opacity="0.6"/><stop offset="1" stop-color="#fff6d8" stop-opacity="0"/></radialGradient>
  <radialGradient id="runeGlow" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#c8f6ff" stop-opacity="0.9"/><stop offset="1" stop-color="#40c8f0" stop-opacity="0"/></radialGradient>
  <radialGradient id="rimGlow" cx="0.5" cy="0.5" r="0.5"><stop offset="0.6" stop-color="#7fe6ff" stop-opacity="0"/><stop offset="0.8" stop-color="#9ff0ff" stop-opacity="0.85"/><stop offset="1" stop-color="#40c8f0" stop-opacity="0"/></radialGradient>
  <radialGradient id="vortexG" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#ffffff"/><stop offset="0.25" stop-color="#c8f4ff"/><stop offset="0.65" stop-color="#4aa8e8"/><stop offset="1" stop-color="#23306e"/></radialGradient>
  <radialGradient id="pitG" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#000000"/><stop offset="0.6" stop-color="#0d0a08"/><stop offset="1" stop-color="#2a221c"/></radialGradient>
  <radialGradient id="archGlow" cx="0.5" cy="0.7" r="0.6"><stop offset="0" stop-color="#e8fbff"/><stop offset="0.5" stop-color="#7fd6f4"/><stop offset="1" stop-color="#2a5aa0"/></radialGradient>
  <radialGradient id="glint" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#fff8c0" stop-opacity="1"/><stop offset="1" stop-color="#ffd040" stop-opacity="0"/></radialGradient>
  <radialGradient id="vig" cx="0.5" cy="0.5" r="0.8"><stop offset="0.6" stop-color="#000" stop-opacity="0"/><stop offset="1" stop-color="#000" stop-opacity="0.55"/></radialGradient>
  <clipPath id="tileClip"><rect x="-50" y="-50" width="100" height="100"/></clipPath>
  <clipPath id="clipFront"><rect x="0" y="0" width="200" height="200"/></clipPath>
  <clipPath id="clipTall"><rect x="0" y="0" width="100" height="300"/></clipPath>
  <clipPath id="clipWide"><rect x="0" y="0" width="300" height="200"/></clipPath>
  <clipPath id="aboveLedge"><rect x="0" y="0" width="690" height="50"/></clipPath>
  <clipPath id="gateArch"><path d="M34 300 V135 A47 47 0 0 1 128 135 V300 Z"/></clipPath>
</defs>"""


def svg(name, body, w=690, h=405, comment=""):
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<!-- Room 15: %s -->\n' % comment)
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n' % (w, h, w, h))
        f.write(DEFS + "\n" + body + "\n</svg>\n")


HIDDEN = ' display="none"'
def g(name, body, hidden=False, extra=""):
    return '<g id="%s"%s%s>%s</g>' % (name, HIDDEN if hidden else "", extra, body)
def at(x, y, body, k=1.0, rot=0):
    return '<g transform="translate(%s %s) rotate(%s) scale(%s)">%s</g>' % (x, y, rot, k, body)
def hit(x, y, w, h):
    """A transparent rectangle that makes the whole object take clicks where its drawing is thin."""
    return '<rect x="%s" y="%s" width="%s" height="%s" fill="#fff" fill-opacity="0"/>' % (x, y, w, h)
def hit_path(d):
    return '<path d="%s" fill="#fff" fill-opacity="0"/>' % d


# ---------------------------------------------------------------- walls and floor
def bricks(x0, y0, x1, y1, bw=46, bh=22, seed=15):
    rnd = random.Random(seed)
    out = ['<rect x="%d" y="%d" width="%d" height="%d" fill="#2e2620"/>' % (x0, y0, x1 - x0, y1 - y0)]
    row, y = 0, y0
    while y < y1:
        x = x0 - ((bw // 2) if row % 2 else 0)
        while x < x1:
            ax, bx, hh = max(x, x0), min(x + bw - 2, x1), min(bh - 2, y1 - y)
            if bx > ax and hh > 0:
                out.append('<rect x="%d" y="%d" width="%d" height="%d" rx="2" fill="url(#brick%d)"/>' % (ax, y, bx - ax, hh, rnd.randrange(3)))
            x += bw
        y += bh; row += 1
    return "\n".join(out)
def floor(fy):
    s = '<rect x="0" y="%d" width="690" height="%d" fill="url(#floorG)"/><rect x="0" y="%d" width="690" height="6" fill="#1e1712"/>' % (fy, 405 - fy, fy)
    for i in range(-4, 12):
        s += '<path d="M%d %d L%d 405" stroke="#261d17" stroke-width="2" opacity="0.7"/>' % (345 + (i - 4) * 40, fy + 6, 345 + (i - 4) * 70)
    for y in (fy + 30, fy + 68):
        if y < 405: s += '<path d="M0 %d H690" stroke="#261d17" stroke-width="2" opacity="0.6"/>' % y
    return s
def room_bg(fy=300): return bricks(0, 0, 690, fy) + "\n" + floor(fy)
def vignette(): return '<rect x="0" y="0" width="690" height="405" fill="url(#vig)"/>'
def torch(x, y):
    return ('<circle cx="%d" cy="%d" r="100" fill="url(#glow)"/>' % (x, y)
            + '<path d="M%d %d h12 l-3 26 h-6z" fill="url(#ironBand)" stroke="#141414" stroke-width="0.8"/>' % (x - 6, y + 6)
            + '<ellipse cx="%d" cy="%d" rx="8" ry="3" fill="#3a2010"/>' % (x, y + 6)
            + '<path d="M%d %d q9 -10 2 -24 q-2 8 -6 6 q1 -7 -4 -12 q-6 14 -1 22 q-4 -2 -4 -7 q-4 10 3 15z" fill="#f08a1c"/>' % (x - 1, y + 6)
            + '<path d="M%d %d q4 -6 0 -13 q-4 6 0 13z" fill="#ffe27a"/>' % (x, y + 4))


# ---------------------------------------------------------------- small drawings
def star_pts(cx, cy, r, inner=0.45, n=5):
    pts = []
    for i in range(2 * n):
        a = -math.pi / 2 + i * math.pi / n; rr = r if i % 2 == 0 else r * inner
        pts.append("%.1f,%.1f" % (cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return " ".join(pts)
def crescent(cx, cy, r, fill="#f6edc4"):
    """A crescent opening to the right."""
    return ('<path d="M%.1f %.1f A%.1f %.1f 0 1 0 %.1f %.1f A%.1f %.1f 0 1 1 %.1f %.1f Z" fill="%s"/>'
            % (cx + r * 0.25, cy - r * 0.95, r, r, cx + r * 0.25, cy + r * 0.95, r * 0.78, r * 0.78, cx + r * 0.25, cy - r * 0.95, fill))
def sun(cx, cy, r, rays=12, ray=1.5):
    s = ""
    for i in range(rays):
        a = i * 2 * math.pi / rays; b = math.pi / rays * 0.45
        s += '<polygon points="%.1f,%.1f %.1f,%.1f %.1f,%.1f" fill="#ffc640"/>' % (
            cx + r * 1.08 * math.cos(a - b), cy + r * 1.08 * math.sin(a - b), cx + r * ray * math.cos(a), cy + r * ray * math.sin(a),
            cx + r * 1.08 * math.cos(a + b), cy + r * 1.08 * math.sin(a + b))
    return s + '<circle cx="%s" cy="%s" r="%s" fill="url(#sunG)" stroke="#c07a10" stroke-width="%.1f"/>' % (cx, cy, r, max(0.6, r * 0.06))
def cloud(cx, cy, k=1.0):
    return ('<path d="M%.1f %.1f h%.1f a%.1f %.1f 0 0 0 -%.1f -%.1f a%.1f %.1f 0 0 0 -%.1f -%.1f a%.1f %.1f 0 0 0 -%.1f %.1f a%.1f %.1f 0 0 0 -%.1f %.1f z" fill="#f4f8fc" opacity="0.92"/>'
            % (cx - 22 * k, cy, 44 * k, 8 * k, 8 * k, 6 * k, 8 * k, 10 * k, 10 * k, 14 * k, 6 * k, 9 * k, 9 * k, 14 * k, 2 * k, 8 * k, 8 * k, 8 * k, 6 * k))
def chain(x0, y0, x1, y1, link=9.0, width=2.2, col="#5a626c"):
    """A chain of alternating links from (x0, y0) to (x1, y1)."""
    n = max(2, int(math.hypot(x1 - x0, y1 - y0) / link))
    ang = math.degrees(math.atan2(y1 - y0, x1 - x0)); s = ""
    for i in range(n):
        t = (i + 0.5) / n; x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
        if i % 2 == 0:
            s += '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" transform="rotate(%.1f %.1f %.1f)" fill="none" stroke="%s" stroke-width="%.1f"/>' % (
                x, y, link * 0.62, link * 0.34, ang, x, y, col, width)
        else:
            s += '<path d="M%.1f %.1f L%.1f %.1f" transform="rotate(%.1f %.1f %.1f)" stroke="%s" stroke-width="%.1f" stroke-linecap="round"/>' % (
                x - link * 0.55, y, x + link * 0.55, y, ang, x, y, col, width * 1.3)
    return s


# ---------------------------------------------------------------- the flags (the designs a flag can show)
FLAG_DESIGNS = ["sun", "moon", "star", "band"]      # frames 1 to 4 of every flag
FLAG_RIGHT = ["star", "moon", "band", "sun"]        # the right design of flags 0 (on the spear) to 3
FLAG_COL = {"sun": "#b0302a", "moon": "#2f55a0", "star": "#2f7a3c", "band": "#e0b040"}
def flag_cloth(design, w, h):
    """A flag waving to the right of its pole, attached at (0, 0)."""
    d = "M0 0 C%.1f %.1f %.1f %.1f %.1f %.1f L%.1f %.1f C%.1f %.1f %.1f %.1f 0 %.1f Z" % (
        w * 0.35, -h * 0.12, w * 0.65, h * 0.12, w, 0, w, h, w * 0.65, h * 1.12, w * 0.35, h * 0.88, h)
    s = '<path d="%s" fill="%s" stroke="#1e140c" stroke-width="%.1f" stroke-linejoin="round"/>' % (d, FLAG_COL[design], max(0.5, h * 0.03))
    cx, cy = w * 0.5, h * 0.5
    if design == "sun":
        s += '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#f2c848" stroke="#8a5a10" stroke-width="%.1f"/>' % (cx, cy, h * 0.26, h * 0.03)
    elif design == "moon":
        s += crescent(cx - h * 0.05, cy, h * 0.3, "#f4f0e0")
    elif design == "star":
        s += '<polygon points="%s" fill="#f4f0e0"/>' % star_pts(cx, cy, h * 0.32)
    else:
        s += '<path d="M0 %.1f C%.1f %.1f %.1f %.1f %.1f %.1f V%.1f C%.1f %.1f %.1f %.1f 0 %.1f Z" fill="#8a1c18"/>' % (
            h * 0.36, w * 0.35, h * 0.26, w * 0.65, h * 0.46, w, h * 0.36, h * 0.64, w * 0.65, h * 0.74, w * 0.35, h * 0.54, h * 0.64)
    # a soft fold shadow
    s += '<path d="M%.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f" stroke="#000" stroke-opacity="0.18" stroke-width="%.1f" fill="none"/>' % (
        w * 0.62, h * 0.05, w * 0.6, h * 0.4, w * 0.66, h * 0.7, w * 0.64, h * 1.02, w * 0.08)
    return s
def wooden_pole(x, top, bottom, wd=6):
    return ('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="url(#shaftG)" stroke="#2a1608" stroke-width="%.1f"/>' % (x - wd / 2, top, wd, bottom - top, wd * 0.15)
            + '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="url(#brassG)" stroke="#5a3e10" stroke-width="%.1f"/>' % (x, top - wd * 0.6, wd * 0.9, wd * 0.12))
def spear_drawing(x0, y0, x1, y1, wd=4.0):
    """A spear from its butt (x0, y0) to its point (x1, y1): ash shaft, iron head, a brass collar."""
    L = math.hypot(x1 - x0, y1 - y0); ang = math.degrees(math.atan2(y1 - y0, x1 - x0))
    head = wd * 7.5
    s = '<rect x="0" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" fill="url(#shaftG)" stroke="#2a1608" stroke-width="%.1f"/>' % (-wd / 2, L - head * 0.8, wd, wd / 2, wd * 0.15)
    s += '<path d="M%.1f 0 C%.1f %.1f %.1f %.1f %.1f 0 C%.1f %.1f %.1f %.1f %.1f 0 Z" fill="url(#ironG)" stroke="#2a2e34" stroke-width="%.1f"/>' % (
        L - head, L - head * 0.6, -wd * 1.6, L - head * 0.25, -wd * 0.9, L, L - head * 0.25, wd * 0.9, L - head * 0.6, wd * 1.6, L - head, wd * 0.15)
    s += '<path d="M%.1f 0 H%.1f" stroke="#3a4048" stroke-width="%.1f"/>' % (L - head * 0.9, L - head * 0.15, wd * 0.25)
    s += '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="url(#brassG)" stroke="#5a3e10" stroke-width="%.1f"/>' % (L - head * 1.15, -wd * 0.75, head * 0.22, wd * 1.5, wd * 0.12)
    s += '<rect x="0" y="%.1f" width="%.1f" height="%.1f" fill="#3a4048"/>' % (-wd * 0.6, wd * 1.4, wd * 1.2)
    return '<g transform="translate(%.1f %.1f) rotate(%.1f)">%s</g>' % (x0, y0, ang, s)


# ---------------------------------------------------------------- the pictures of the puzzles (100 units per tile)
def pic_front():
    """Front panel, 2 x 2: the sun over the portal's arch."""
    s = '<rect x="0" y="0" width="200" height="115" fill="url(#skyDay)"/>'
    s += sun(100, 50, 26, rays=12, ray=1.72)
    s += cloud(30, 84, 0.7) + cloud(168, 30, 0.6)
    s += '<path d="M0 115 Q60 100 100 112 Q150 124 200 108 V200 H0 Z" fill="url(#grassG)"/>'
    s += '<path d="M48 200 V150 A52 52 0 0 1 152 150 V200 Z" fill="url(#stoneV)" stroke="#3a3026" stroke-width="2"/>'
    s += '<path d="M70 200 V152 A30 30 0 0 1 130 152 V200 Z" fill="url(#archGlow)" stroke="#2a2218" stroke-width="2"/>'
    s += '<path d="M93 98 h14 l-3 14 h-8z" fill="url(#stoneTop)" stroke="#3a3026" stroke-width="1.5"/>'
    for a in (200, 235, 270, 305, 340):
        r = math.radians(a)
        s += '<path d="M%.1f %.1f L%.1f %.1f" stroke="#3a3026" stroke-width="1.5"/>' % (100 + 31 * math.cos(r), 152 + 31 * math.sin(r), 100 + 51 * math.cos(r), 152 + 51 * math.sin(r))
    s += '<path d="M10 200 l8 -16 l8 16z M176 200 l8 -20 l8 20z" fill="#2f4a1c"/>'
    return s
def pic_left():
    """Left pillar, 3 high: the moon over an apple tree."""
    s = '<rect x="0" y="0" width="100" height="300" fill="url(#skyNight)"/>'
    s += crescent(28, 36, 18, "#f6edc4")
    for x, y, r in ((72, 20, 4), (84, 58, 3), (56, 64, 2.5), (12, 76, 3), (90, 110, 2.5)):
        s += '<polygon points="%s" fill="#fff7c2"/>' % star_pts(x, y, r)
    s += '<path d="M0 252 Q50 240 100 250 V300 H0 Z" fill="url(#grassG)"/>'
    s += '<path d="M44 168 L42 262 Q30 274 20 278 H80 Q68 274 58 262 L56 168 Z" fill="#5a3a1c" stroke="#2a1608" stroke-width="1.5"/>'
    s += '<path d="M50 200 L70 184" stroke="#5a3a1c" stroke-width="5" stroke-linecap="round"/>'
    s += '<circle cx="50" cy="132" r="44" fill="url(#crownG)" stroke="#1a3014" stroke-width="2"/>'
    s += '<circle cx="28" cy="118" r="20" fill="#3f7a30"/><circle cx="70" cy="112" r="18" fill="#4a8a38"/><circle cx="52" cy="100" r="16" fill="#5a9a44"/>'
    for x, y in ((30, 140), (66, 132), (48, 116), (76, 152), (20, 110)):
        s += '<circle cx="%d" cy="%d" r="5" fill="#e0b030" stroke="#7a4a10" stroke-width="1"/>' % (x, y)
    s += '<path d="M22 290 q8 -8 16 0 M70 292 q6 -6 12 0" stroke="#2a4a18" stroke-width="2" fill="none"/>'
    return s
def pic_right():
    """Right pillar, 3 high: a flag hung on a spear set in the ground."""
    s = '<rect x="0" y="0" width="100" height="300" fill="url(#skyDay)"/>'
    s += cloud(66, 22, 0.55) + cloud(72, 196, 0.6)
    s += '<path d="M0 256 Q50 246 100 258 V300 H0 Z" fill="url(#grassG)"/>'
    s += spear_drawing(30, 276, 30, 8, 5)
    s += at(33, 56, flag_cloth("star", 58, 72))
    s += '<path d="M12 276 Q30 264 48 276 Q30 290 12 276 Z" fill="url(#stoneTop)" stroke="#3a3026" stroke-width="1.5"/>'
    return s
PAINT_POLES = [30, 108, 160, 236]
def pic_paint():
    """The wall painting, 3 x 2: the meadow outside the gates, the four flags in their right colours."""
    s = '<rect x="0" y="0" width="300" height="120" fill="url(#skyDay)"/>'
    s += sun(274, 24, 13, rays=10, ray=1.6) + cloud(196, 22, 0.55) + cloud(70, 96, 0.6)
    s += '<path d="M0 120 Q70 96 150 112 Q220 124 300 104 V130 H0 Z" fill="url(#hillG)"/>'
    s += '<rect x="0" y="124" width="300" height="76" fill="url(#grassG)"/>'
    s += '<path d="M0 124 Q150 114 300 124" stroke="#86aa5a" stroke-width="3" fill="none"/>'
    for i, x in enumerate(PAINT_POLES):
        if i == 0:
            s += spear_drawing(x, 176, x, 12, 3.2)
            s += '<path d="M%d 176 Q%d 168 %d 176 Q%d 184 %d 176 Z" fill="url(#stoneTop)" stroke="#3a3026"/>' % (x - 12, x, x + 12, x, x - 12)
            s += at(x + 2, 40, flag_cloth(FLAG_RIGHT[i], 38, 28))
        else:
            s += wooden_pole(x, 30, 176, 4)
            s += at(x + 2, 34, flag_cloth(FLAG_RIGHT[i], 38, 28))
    s += '<path d="M252 200 q10 -22 20 0z M20 200 q8 -16 16 0z" fill="#2f4a1c"/>'
    s += '<ellipse cx="120" cy="188" rx="14" ry="4" fill="#8c8070"/><ellipse cx="196" cy="192" rx="10" ry="3" fill="#8c8070"/>'
    return s
PICTURES = {"front": (pic_front, 2, "clipFront", 200, 200), "left": (pic_left, 1, "clipTall", 100, 300),
            "right": (pic_right, 1, "clipTall", 100, 300), "paint": (pic_paint, 3, "clipWide", 300, 200)}
SOLUTIONS = {"front": [90, 270, 180, 0], "left": [0, 180, 90], "right": [270, 180, 0], "paint": [0] * 6}
JUMBLE = {"front": [0, 90, 90, 270], "left": [90, 270, 0], "right": [0, 90, 180], "paint": [90, 0, 180, 270, 0, 90]}
def tile_face(kind, i, stone=True):
    """Tile i of a picture, drawn upright around (0, 0), 100 x 100, with a carved stone edge."""
    fn, cols, _, _, _ = PICTURES[kind]
    col, row = i % cols, i // cols
    s = '<rect x="-50" y="-50" width="100" height="100" fill="#3a3026"/>'
    s += '<g clip-path="url(#tileClip)"><g transform="translate(%d %d)">%s</g></g>' % (-(col * 100 + 50), -(row * 100 + 50), fn())
    if stone:
        s += '<rect x="-48" y="-48" width="96" height="96" fill="none" stroke="#c9bca8" stroke-opacity="0.55" stroke-width="3"/>'
        s += '<rect x="-50" y="-50" width="100" height="100" fill="none" stroke="#201a14" stroke-width="3"/>'
    else:
        s += '<rect x="-50" y="-50" width="100" height="100" fill="none" stroke="#000" stroke-opacity="0.35" stroke-width="1.5"/>'
    return s
def tile_grid_pos(kind, i, x0, y0, t):
    cols = PICTURES[kind][1]
    return x0 + (i % cols) * t + t / 2, y0 + (i // cols) * t + t / 2
def puzzle_pieces(kind, x0, y0, t, stone=True, prefix=None, start=None):
    """The pieces of a rotation puzzle: one node per tile, its drawing turned back by its solved angle.
    The room view's copies (prefix "_" + kind) start at the angles `start`; the level turns them
    as the close-up's pieces turn."""
    out = []
    for i, ang in enumerate(SOLUTIONS[kind]):
        cx, cy = tile_grid_pos(kind, i, x0, y0, t)
        out.append('<g id="%s%d" transform="translate(%.1f %.1f) rotate(%d)"><g transform="rotate(%d) scale(%.4f)">%s</g></g>'
                   % (prefix or kind, i + 1, cx, cy, start[i] if start else 0, -ang, t / 100.0, tile_face(kind, i, stone)))
    return "".join(out)
def room_tiles(kind, x0, y0, t, stone=True):
    """The room view's copies of a panel's pieces, drawn at a jumble until the level turns them."""
    return puzzle_pieces(kind, x0, y0, t, stone, prefix="_" + kind, start=JUMBLE[kind])
def tiles_upright(kind, x0, y0, t, stone=True):
    """The panel's tiles standing upright, as plain picture."""
    out = []
    for i in range(len(SOLUTIONS[kind])):
        cx, cy = tile_grid_pos(kind, i, x0, y0, t)
        out.append('<g transform="translate(%.1f %.1f) scale(%.4f)">%s</g>' % (cx, cy, t / 100.0, tile_face(kind, i, stone)))
    return "".join(out)
def whole_picture(kind, x0, y0, k):
    """The picture whole, with fine lines where its tiles meet (for the clue shield)."""
    fn, cols, clip, w, h = PICTURES[kind]
    s = '<g clip-path="url(#%s)">%s</g>' % (clip, fn())
    for x in range(100, w, 100): s += '<path d="M%d 0 V%d" stroke="#000" stroke-opacity="0.45" stroke-width="3"/>' % (x, h)
    for y in range(100, h, 100): s += '<path d="M0 %d H%d" stroke="#000" stroke-opacity="0.45" stroke-width="3"/>' % (y, w)
    s += '<rect x="0" y="0" width="%d" height="%d" fill="none" stroke="#d8b45a" stroke-width="4"/>' % (w, h)
    return '<g transform="translate(%.1f %.1f) scale(%.4f)">%s</g>' % (x0, y0, k, s)


# ---------------------------------------------------------------- the portal
RING_C, RING_R, RING_IN = (345, 140), 92, 62
def rune(i):
    """One of eight carved signs, drawn around (0, 0), about 12 high."""
    d = ["M-4 -6 V6 M-4 0 L4 -6 M-4 0 L4 6", "M0 -6 V6 M-5 -2 L5 -2", "M-5 6 L0 -6 L5 6 M-3 1 H3", "M-4 -6 H4 L-4 6 H4",
         "M-5 -6 L5 6 M5 -6 L-5 6", "M0 -6 V6 M0 -6 L5 -2 L0 2", "M-5 -4 Q0 -10 5 -4 M0 -6 V6", "M-5 6 V-6 L0 0 L5 -6 V6"][i % 8]
    return d
def ring_runes(col, width, glow=False):
    cx, cy = RING_C; s = ""
    for i in range(8):
        a = math.radians(-90 + 22.5 + i * 45); rr = (RING_R + RING_IN) / 2
        x, y = cx + rr * math.cos(a), cy + rr * math.sin(a)
        if glow: s += '<circle cx="%.1f" cy="%.1f" r="13" fill="url(#runeGlow)"/>' % (x, y)
        s += '<path d="%s" transform="translate(%.1f %.1f)" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round" fill="none"/>' % (rune(i), x, y, col, width)
    return s
def portal_ring():
    cx, cy = RING_C
    s = '<circle cx="%d" cy="%d" r="%d" fill="#000" opacity="0.25"/>' % (cx + 4, cy + 6, RING_R + 2)
    s += ('<path d="M%d %d a%d %d 0 1 0 %d 0 a%d %d 0 1 0 -%d 0 Z M%d %d a%d %d 0 1 1 %d 0 a%d %d 0 1 1 -%d 0 Z" fill="url(#stoneG)" fill-rule="evenodd" stroke="#3a3026" stroke-width="2"/>'
          % (cx - RING_R, cy, RING_R, RING_R, 2 * RING_R, RING_R, RING_R, 2 * RING_R, cx - RING_IN, cy, RING_IN, RING_IN, 2 * RING_IN, RING_IN, RING_IN, 2 * RING_IN))
    for i in range(12):
        a = math.radians(i * 30)
        s += '<path d="M%.1f %.1f L%.1f %.1f" stroke="#4a4036" stroke-width="2"/>' % (cx + RING_IN * math.cos(a), cy + RING_IN * math.sin(a), cx + RING_R * math.cos(a), cy + RING_R * math.sin(a))
    s += '<circle cx="%d" cy="%d" r="%d" fill="none" stroke="#c9bca8" stroke-opacity="0.4" stroke-width="2"/>' % (cx, cy, RING_R - 3)
    s += ring_runes("#3a3026", 2.2)
    s += '<path d="M%d %d h18 l-3 20 h-12z" fill="url(#stoneTop)" stroke="#3a3026" stroke-width="1.5"/>' % (cx - 9, cy - RING_R - 6)
    return s
def portal_cover():
    """The iron cover that closes the shaft, in the ring's opening."""
    cx, cy = RING_C; r = RING_IN
    s = '<circle cx="%d" cy="%d" r="%d" fill="url(#ironDark)" stroke="#15181c" stroke-width="2"/>' % (cx, cy, r)
    s += '<circle cx="%d" cy="%d" r="%d" fill="none" stroke="#7f8791" stroke-width="3"/>' % (cx, cy, r - 8)
    for i in range(12):
        a = math.radians(i * 30)
        s += '<circle cx="%.1f" cy="%.1f" r="2.4" fill="#9aa2ac" stroke="#262b31" stroke-width="0.6"/>' % (cx + (r - 4) * math.cos(a), cy + (r - 4) * math.sin(a))
    s += '<path d="M%d %d H%d M%d %d V%d" stroke="#2a2e34" stroke-width="6"/>' % (cx - r + 10, cy, cx + r - 10, cx, cy - r + 10, cy + r - 10)
    s += '<circle cx="%d" cy="%d" r="11" fill="url(#ironG)" stroke="#262b31" stroke-width="1.5"/>' % (cx, cy)
    return s
ANCHORS = [(286, 82), (404, 82)]
LOCK_MAIN = (345, 262)
def portal_chains_tight():
    s = ""
    for ax, ay in ANCHORS:
        s += '<circle cx="%d" cy="%d" r="6" fill="none" stroke="#3a4048" stroke-width="3"/>' % (ax, ay)
        s += chain(ax, ay + 5, LOCK_MAIN[0] + (-6 if ax < 345 else 6), LOCK_MAIN[1] - 16, link=8, width=2.6)
    return s
def portal_open_shaft():
    """The shaft behind the ring with the cover gone: a dark tunnel going down into the rock."""
    cx, cy = RING_C; r = RING_IN
    s = '<circle cx="%d" cy="%d" r="%d" fill="url(#pitG)" stroke="#15100c" stroke-width="2"/>' % (cx, cy, r)
    for k, rr in enumerate((50, 38, 27, 17)):
        s += '<circle cx="%d" cy="%d" r="%d" fill="none" stroke="#4a4036" stroke-opacity="%.2f" stroke-width="2"/>' % (cx, cy + k * 3, rr, 0.7 - k * 0.15)
    return s
def portal_slack_chains():
    s = ""
    for ax, ay in ANCHORS:
        s += '<circle cx="%d" cy="%d" r="6" fill="none" stroke="#3a4048" stroke-width="3"/>' % (ax, ay)
        s += chain(ax, ay + 5, ax + (6 if ax < 345 else -6), 224, link=8, width=2.6)
        s += chain(ax + (6 if ax < 345 else -6), 224, ax + (24 if ax < 345 else -24), 228, link=8, width=2.6)
    return s
def portal_cover_on_floor():
    cx = RING_C[0]
    return ('<ellipse cx="%d" cy="341" rx="64" ry="15" fill="#000" opacity="0.35"/>' % (cx + 4)
            + '<ellipse cx="%d" cy="336" rx="62" ry="14" fill="url(#ironDark)" stroke="#15181c" stroke-width="2"/>' % cx
            + '<ellipse cx="%d" cy="336" rx="52" ry="10" fill="none" stroke="#7f8791" stroke-width="2.5"/>' % cx
            + '<ellipse cx="%d" cy="335" rx="10" ry="3.5" fill="url(#ironG)" stroke="#262b31"/>' % cx)
def portal_vortex():
    cx, cy = RING_C; r = RING_IN
    s = '<circle cx="%d" cy="%d" r="%d" fill="url(#runeGlow)"/>' % (cx, cy, r + 34)
    s += '<circle cx="%d" cy="%d" r="%d" fill="url(#vortexG)"/>' % (cx, cy, r)
    for k in range(5):
        a0 = k * 72
        pts = []
        for j in range(24):
            t = j / 23.0; a = math.radians(a0 + t * 260); rr = r * (0.95 - 0.85 * t)
            pts.append("%.1f,%.1f" % (cx + rr * math.cos(a), cy + rr * math.sin(a)))
        s += '<polyline points="%s" fill="none" stroke="#ffffff" stroke-opacity="0.55" stroke-width="3" stroke-linecap="round"/>' % " ".join(pts)
    return s
def base_block():
    """The portal's base (the front panel) and its lock; the pictures are added by the caller."""
    s = '<rect x="250" y="224" width="190" height="10" fill="url(#stoneTop)" stroke="#3a3026" stroke-width="1.5"/>'
    s += '<rect x="254" y="234" width="182" height="66" fill="url(#baseFace)" stroke="#3a3026" stroke-width="1.5"/>'
    s += '<rect x="270" y="236" width="52" height="52" fill="#2a221c"/>'
    s += '<rect x="380" y="244" width="44" height="40" rx="3" fill="url(#stoneV)" stroke="#3a3026"/>'
    s += '<path d="M386 250 h32 M386 258 h26 M386 266 h30 M386 274 h22" stroke="#4a4036" stroke-width="2"/>'
    return s
def lock_box(cx, cy, k, open_=False):
    """The iron lock that holds the two chains, drawn around its centre."""
    s = '<rect x="-15" y="-20" width="30" height="40" rx="3" fill="url(#ironG)" stroke="#262b31" stroke-width="1.5"/>'
    s += '<circle cx="-10" cy="-15" r="1.8" fill="#3a4048"/><circle cx="10" cy="-15" r="1.8" fill="#3a4048"/><circle cx="-10" cy="15" r="1.8" fill="#3a4048"/><circle cx="10" cy="15" r="1.8" fill="#3a4048"/>'
    s += '<circle cx="0" cy="0" r="4" fill="#111"/><path d="M-2 1 h4 l1.5 9 h-7z" fill="#111"/>'
    if open_:
        s += '<path d="M-9 -20 V-30 A9 9 0 0 1 9 -30 V-26" fill="none" stroke="url(#ironG)" stroke-width="4" transform="rotate(-28 -9 -20)"/>'
    else:
        s += '<path d="M-9 -20 V-28 A9 9 0 0 1 9 -28 V-20" fill="none" stroke="url(#ironG)" stroke-width="4"/>'
    return '<g transform="translate(%.1f %.1f) scale(%.3f)">%s</g>' % (cx, cy, k, s)
def pillar(x0):
    """A stone pillar beside the portal, 36 wide, from y 96 to the floor."""
    s = '<rect x="%d" y="96" width="44" height="12" fill="url(#stoneTop)" stroke="#3a3026" stroke-width="1.5"/>' % (x0 - 4)
    s += '<rect x="%d" y="108" width="36" height="192" fill="url(#stoneV)" stroke="#3a3026" stroke-width="1.5"/>' % x0
    s += '<rect x="%d" y="134" width="32" height="76" fill="#2a221c"/>' % (x0 + 2)
    s += '<rect x="%d" y="286" width="44" height="14" fill="url(#stoneTop)" stroke="#3a3026" stroke-width="1.5"/>' % (x0 - 4)
    return s


# ---------------------------------------------------------------- shields
SHIELD = "M0 0 H300 V150 C300 250 220 310 150 340 C80 310 0 250 0 150 Z"
def shield_left():
    """The clue shield: the portal with its three panels, every picture whole."""
    s = '<path d="%s" fill="url(#shieldBlue)" stroke="url(#goldFrame)" stroke-width="12" stroke-linejoin="round"/>' % SHIELD
    s += '<path d="%s" transform="translate(15 14) scale(0.9)" fill="none" stroke="#d8b45a" stroke-opacity="0.5" stroke-width="3"/>' % SHIELD
    s += '<circle cx="150" cy="98" r="58" fill="none" stroke="#a39788" stroke-width="18"/><circle cx="150" cy="98" r="49" fill="#2a2e34"/>'
    s += '<circle cx="150" cy="98" r="67" fill="none" stroke="#3a3026" stroke-width="1.5"/><circle cx="150" cy="98" r="49" fill="none" stroke="#3a3026" stroke-width="1.5"/>'
    s += '<rect x="88" y="160" width="124" height="94" fill="#8c8070" stroke="#3a3026" stroke-width="2"/>'
    s += whole_picture("left", 30, 60, 0.42) + whole_picture("right", 228, 60, 0.42) + whole_picture("front", 108, 164, 0.42)
    return s
def shield_right():
    s = '<path d="%s" fill="url(#shieldRed)" stroke="url(#goldFrame)" stroke-width="12" stroke-linejoin="round"/>' % SHIELD
    s += '<path d="%s" transform="translate(15 14) scale(0.9)" fill="none" stroke="#d8b45a" stroke-opacity="0.5" stroke-width="3"/>' % SHIELD
    s += '<path d="M30 190 L150 70 L270 190 L270 240 L150 120 L30 240 Z" fill="url(#brassG)" stroke="#6e4c12" stroke-width="3"/>'
    s += '<circle cx="150" cy="250" r="22" fill="url(#brassG)" stroke="#6e4c12" stroke-width="3"/>'
    s += '<circle cx="60" cy="44" r="7" fill="#3a4048"/><circle cx="240" cy="44" r="7" fill="#3a4048"/>'
    return s + shield_hooks()
SPEAR_ON_SHIELD = (-40, 300, 350, 20)   # butt and point, in shield units
def shield_spear():
    x0, y0, x1, y1 = SPEAR_ON_SHIELD
    return spear_drawing(x0, y0, x1, y1, 14)
def shield_hooks():
    """The two iron hooks that hold the spear (they stay when it is taken)."""
    x0, y0, x1, y1 = SPEAR_ON_SHIELD; s = ""
    for t in (0.3, 0.7):
        x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
        s += '<path d="M%.1f %.1f q-10 14 4 22 q12 2 14 -12" fill="none" stroke="#2a2e34" stroke-width="6" stroke-linecap="round"/>' % (x - 6, y - 10)
    return s
def spear_hit():
    x0, y0, x1, y1 = SPEAR_ON_SHIELD
    L = math.hypot(x1 - x0, y1 - y0); nx, ny = -(y1 - y0) / L * 26, (x1 - x0) / L * 26
    return hit_path("M%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f Z" % (x0 + nx, y0 + ny, x1 + nx, y1 + ny, x1 - nx, y1 - ny, x0 - nx, y0 - ny))
def place_shield(cx, top, k, body):
    return '<g transform="translate(%.1f %.1f) scale(%.4f)">%s</g>' % (cx - 150 * k, top, k, body)


# ---------------------------------------------------------------- the chest, the box, the crack
def chest_closed():
    """The chest by the gates, 300 x 220 at its origin: domed lid, iron bands, a brass keyhole plate."""
    s = '<ellipse cx="150" cy="222" rx="160" ry="12" fill="#000" opacity="0.35"/>'
    s += '<rect x="0" y="70" width="300" height="150" rx="6" fill="url(#woodFront)" stroke="#2a1608" stroke-width="3"/>'
    for y in (100, 140, 180): s += '<path d="M6 %d H294" stroke="#3f230f" stroke-width="2"/>' % y
    s += '<path d="M0 70 V44 Q150 -8 300 44 V70 Z" fill="url(#woodTop)" stroke="#2a1608" stroke-width="3"/>'
    for x in (40, 260):
        s += '<path d="M%d 220 V70 L%d 29 Q%d 22 %d 20" fill="none" stroke="#3a3e45" stroke-width="16"/><path d="M%d 220 V70 L%d 29" stroke="#7f8791" stroke-width="2" transform="translate(-5 0)"/>' % (x, x, x, x, x, x)
    s += '<rect x="0" y="64" width="300" height="12" fill="url(#ironBand)"/>'
    for x in (40, 260):
        for y in (90, 130, 170, 205): s += '<circle cx="%d" cy="%d" r="3" fill="#9aa2ac"/>' % (x, y)
    return s
def chest_plate():
    return ('<rect x="124" y="82" width="52" height="70" rx="6" fill="url(#brassG)" stroke="#5a3e10" stroke-width="2"/>'
            '<circle cx="150" cy="108" r="8" fill="#1a0d05"/><path d="M146 110 h8 l3 24 h-14z" fill="#1a0d05"/>')
def chest_open():
    """Drawn over the closed chest: the lid thrown back and the dark inside."""
    s = '<path d="M-4 60 L10 -80 Q150 -118 290 -80 L304 60 Z" fill="url(#plank)" stroke="#2a1608" stroke-width="3"/>'
    s += '<path d="M10 -80 Q150 -118 290 -80 L294 -60 Q150 -98 6 -60 Z" fill="url(#ironBand)"/>'
    s += '<path d="M40 60 L46 -88 M260 60 L254 -88" stroke="#3a3e45" stroke-width="14"/>'
    s += '<path d="M-4 50 H304 V78 H-4 Z" fill="#1a0d05" stroke="#2a1608" stroke-width="3"/>'
    s += '<rect x="-4" y="64" width="308" height="12" fill="url(#ironBand)"/>'
    return s
def chest_flag():
    """The folded flag lying in the open chest (the sun flag, its first face), its top fold above the rim."""
    return ('<path d="M84 70 L92 36 Q150 24 208 36 L216 70 Z" fill="#b0302a" stroke="#3a0c08" stroke-width="2.5"/>'
            '<path d="M92 36 Q150 46 208 36" stroke="#7a1a14" stroke-width="3" fill="none"/>'
            '<path d="M134 62 A16 16 0 0 1 166 62 Z" fill="#f2c848" stroke="#8a5a10" stroke-width="2"/>')
def box_closed():
    """The small iron-bound box under the slab outside, 200 x 130 at its origin; a plain latch, no lock."""
    s = '<rect x="0" y="40" width="200" height="90" rx="4" fill="url(#woodFront)" stroke="#2a1608" stroke-width="3"/>'
    s += '<path d="M6 70 H194 M6 100 H194" stroke="#3f230f" stroke-width="2"/>'
    s += '<rect x="-4" y="22" width="208" height="22" rx="3" fill="url(#woodTop)" stroke="#2a1608" stroke-width="3"/>'
    for x in (26, 174): s += '<rect x="%d" y="22" width="12" height="108" fill="url(#ironBand)"/>' % (x - 6)
    s += '<rect x="88" y="36" width="24" height="30" rx="3" fill="url(#ironG)" stroke="#262b31" stroke-width="1.5"/><rect x="96" y="58" width="8" height="14" rx="2" fill="#3a4048"/>'
    return s
def box_open():
    s = '<path d="M-4 30 L6 -60 H194 L204 30 Z" fill="url(#plank)" stroke="#2a1608" stroke-width="3"/>'
    for x in (26, 174): s += '<path d="M%d 30 L%d -60" stroke="#3a3e45" stroke-width="12"/>' % (x, x + (3 if x > 100 else -3))
    s += '<rect x="-4" y="20" width="208" height="30" fill="#1a0d05" stroke="#2a1608" stroke-width="3"/>'
    s += '<rect x="88" y="44" width="24" height="22" rx="3" fill="url(#ironG)" stroke="#262b31" stroke-width="1.5"/>'
    return s
def chains_key(x, y, k, rot=0):
    """The big iron key of the chains: a bow shaped like a chain link, a square bit."""
    s = ('<ellipse cx="0" cy="0" rx="14" ry="9" fill="none" stroke="url(#ironG)" stroke-width="6"/>'
         '<ellipse cx="0" cy="0" rx="14" ry="9" fill="none" stroke="#262b31" stroke-width="0.8"/>'
         '<rect x="13" y="-3.5" width="42" height="7" rx="2" fill="url(#ironG)" stroke="#262b31" stroke-width="0.8"/>'
         '<rect x="42" y="3" width="13" height="12" fill="url(#ironG)" stroke="#262b31" stroke-width="0.8"/><rect x="46" y="6" width="5" height="5" fill="#262b31"/>')
    return '<g transform="translate(%s %s) rotate(%s) scale(%s)">%s</g>' % (x, y, rot, k, s)
def brass_key(x, y, k, rot=0):
    s = ('<circle cx="0" cy="0" r="11" fill="none" stroke="url(#brassG)" stroke-width="6"/><circle cx="0" cy="0" r="11" fill="none" stroke="#5a3e10" stroke-width="0.6"/>'
         '<rect x="10" y="-3" width="40" height="6" rx="2" fill="url(#brassG)" stroke="#5a3e10" stroke-width="0.8"/>'
         '<rect x="38" y="3" width="5" height="9" fill="url(#brassG)"/><rect x="46" y="3" width="4" height="7" fill="url(#brassG)"/>')
    return '<g transform="translate(%s %s) rotate(%s) scale(%s)">%s</g>' % (x, y, rot, k, s)
CRACK_FRAMES = 4
def crack_stage(n):
    """Stage n (1 to 4) of the crack at the foot of the wall, in a 200 x 200 box whose bottom is the floor."""
    s = ""
    main = "M100 8 L92 40 L108 62 L88 96 L104 120 L84 150 L100 176 L94 200"
    if n == 1:
        s += '<path d="%s" fill="none" stroke="#14100c" stroke-opacity="0.35" stroke-width="12" stroke-linejoin="round"/>' % main
        s += '<path d="%s" fill="none" stroke="#14100c" stroke-width="5" stroke-linejoin="round"/>' % main
        s += '<path d="M92 40 L70 52 M108 62 L132 70 M88 96 L64 110 M104 120 L128 136" fill="none" stroke="#14100c" stroke-width="2.5"/>'
        s += '<circle cx="97" cy="108" r="9" fill="url(#glint)"/><path d="M97 102 V114 M91 108 H103" stroke="#fff8c0" stroke-width="1.5"/>'
    else:
        hole = {2: "M86 70 L112 64 L118 100 L108 140 L82 146 L76 108 Z",
                3: "M64 52 L128 44 L142 96 L134 160 L70 168 L56 110 Z",
                4: "M52 40 L140 34 L158 96 L150 176 L56 180 L40 110 Z"}[n]
        # the cracks first, so the hole covers where they ran
        s += '<path d="%s" fill="none" stroke="#14100c" stroke-width="4" stroke-linejoin="round"/>' % main
        s += '<path d="M92 40 L60 30 M130 60 L160 54 M78 150 L44 170 M140 120 L176 132 M70 96 L36 90" fill="none" stroke="#14100c" stroke-width="2.5"/>'
        s += '<path d="%s" fill="#0d0a08" stroke="#14100c" stroke-width="3"/>' % hole
        s += '<path d="%s" fill="#3a2e24" opacity="0.8" transform="translate(100 112) scale(0.72) translate(-100 -112)"/>' % hole
        if n == 2:
            s += '<circle cx="97" cy="108" r="9" fill="url(#glint)"/><path d="M97 102 V114 M91 108 H103" stroke="#fff8c0" stroke-width="1.5"/>'
        if n == 3:
            # loose stones still stuck in the hole, one of them askew
            s += '<path d="M70 60 L124 54 L130 100 L76 108 Z" fill="url(#brick1)" stroke="#14100c" stroke-width="2.5" transform="rotate(-7 100 80)"/>'
            s += '<path d="M74 112 L132 106 L128 156 L76 160 Z" fill="url(#brick2)" stroke="#14100c" stroke-width="2.5" transform="rotate(5 100 130)"/>'
            s += '<circle cx="130" cy="108" r="7" fill="url(#glint)"/>'
        if n == 4:
            s += '<path d="M58 174 L150 170 L148 180 L56 180 Z" fill="#2a221c"/>'
        # rubble on the floor
        for i, (x, y, r) in enumerate([(60, 196, 13), (134, 198, 15), (100, 202, 9), (166, 204, 11), (28, 204, 10), (84, 206, 14)][: 2 * n - 2]):
            s += '<path d="M%d %d l%d -%d l%d %d l-%d %d z" fill="url(#brick%d)" stroke="#14100c" stroke-width="1.5"/>' % (x - r, y, r, r, r, r // 2, r * 2, r // 2, i % 3)
    return s


# ---------------------------------------------------------------- tools (drawn around their own centre)
def mallet(k=1.0, rot=0, spike=False):
    """The wooden mallet, its head crosswise; with spike, the destroyer's iron point fitted on its head."""
    s = '<rect x="-4" y="0" width="8" height="56" rx="3" fill="url(#shaftG)" stroke="#2a1608" stroke-width="1.2"/>'
    s += '<rect x="-5" y="48" width="10" height="10" rx="2" fill="#3a2410"/>'
    s += '<rect x="-22" y="-12" width="36" height="22" rx="4" fill="url(#woodTop)" stroke="#2a1608" stroke-width="1.5"/>'
    s += '<path d="M-14 -12 V10 M6 -12 V10" stroke="#5a3a1c" stroke-width="1.2"/>'
    if spike: s += destroyer_shape(14)
    else: s += '<rect x="14" y="-14" width="8" height="26" rx="2" fill="url(#woodFront)" stroke="#2a1608" stroke-width="1.5"/>'
    return '<g transform="rotate(%s) scale(%s)">%s</g>' % (rot, k, s)
def destroyer_shape(x):
    """The destroyer: a square iron socket with a long four-sided spike, socket open at x."""
    return ('<path d="M%d -15 H%d V13 H%d Z" fill="url(#ironDark)" stroke="#15181c" stroke-width="1.5"/>' % (x, x + 14, x)
            + '<path d="M%d -11 L%d -1 L%d 9 Z" fill="url(#ironG)" stroke="#15181c" stroke-width="1.5"/>' % (x + 14, x + 40, x + 14)
            + '<path d="M%d -1 L%d -1" stroke="#3a4048" stroke-width="1"/>' % (x + 14, x + 38)
            + '<circle cx="%d" cy="-9" r="1.6" fill="#9aa2ac"/><circle cx="%d" cy="7" r="1.6" fill="#9aa2ac"/>' % (x + 7, x + 7))
def destroyer(k=1.0, rot=0):
    s = ('<path d="M-20 -15 H-6 V13 H-20 Z" fill="#1a1c20" stroke="#15181c" stroke-width="1.5"/>'
         '<rect x="-18" y="-11" width="10" height="20" fill="#0c0d10"/>' + destroyer_shape(-6)
         + '<path d="M-20 -15 h14 v28 h-14" fill="none" stroke="url(#ironG)" stroke-width="3"/>')
    return '<g transform="rotate(%s) scale(%s)">%s</g>' % (rot, k, s)


# ---------------------------------------------------------------- the outside
def gate_frame():
    s = '<path d="M22 300 V135 A59 59 0 0 1 140 135 V300 Z" fill="url(#stoneV)" stroke="#3a3026" stroke-width="2"/>'
    for a in range(180, 361, 20):
        r = math.radians(a)
        s += '<path d="M%.1f %.1f L%.1f %.1f" stroke="#3a3026" stroke-width="1.5"/>' % (81 + 47 * math.cos(r), 135 + 47 * math.sin(r), 81 + 59 * math.cos(r), 135 + 59 * math.sin(r))
    for y in (160, 190, 220, 250, 280):
        s += '<path d="M22 %d H34 M128 %d H140" stroke="#3a3026" stroke-width="1.5"/>' % (y, y)
    return s
def gates_closed():
    s = '<path d="M34 300 V135 A47 47 0 0 1 128 135 V300 Z" fill="url(#plank)" stroke="#2a1608" stroke-width="2"/>'
    s += '<g clip-path="url(#gateArch)">'
    for x in (50, 66, 81, 96, 112): s += '<path d="M%d 80 V300" stroke="#3f230f" stroke-width="2"/>' % x
    for y in (130, 200, 270): s += '<rect x="30" y="%d" width="102" height="12" fill="url(#ironBand)"/>' % y
    for y in (136, 206, 276):
        for x in (42, 62, 81, 100, 120): s += '<circle cx="%d" cy="%d" r="2.2" fill="#9aa2ac"/>' % (x, y)
    s += '</g>'
    s += '<path d="M34 300 V135 A47 47 0 0 1 128 135 V300" fill="none" stroke="#2a1608" stroke-width="3"/>'
    return s
def gates_open_view():
    """The gate lifted into the arch: the meadow outside, the empty pole socket just beyond."""
    s = '<g clip-path="url(#gateArch)">'
    s += '<rect x="30" y="80" width="102" height="160" fill="url(#skyDay)"/><circle cx="81" cy="200" r="60" fill="url(#dayGlow)"/>'
    s += '<path d="M30 236 Q80 222 132 232 V300 H30 Z" fill="url(#hillG)"/>'
    s += '<path d="M30 246 Q80 238 132 244 V300 H30 Z" fill="url(#grassG)"/>'
    s += '<ellipse cx="81" cy="283" rx="14" ry="4.5" fill="url(#stoneTop)" stroke="#3a3026"/><ellipse cx="81" cy="283" rx="5" ry="2" fill="#1a140e"/>'
    return s + gate_bottom() + '</g>'
def gate_bottom():
    """The lifted gate's lower edge under the arch (inside the arch clip)."""
    s = '<rect x="30" y="80" width="102" height="40" fill="url(#plank)"/>'
    for x in (50, 66, 81, 96, 112): s += '<path d="M%d 80 V120" stroke="#3f230f" stroke-width="2"/>' % x
    s += '<rect x="30" y="108" width="102" height="10" fill="url(#ironBand)"/>'
    for x in range(38, 130, 12): s += '<path d="M%d 118 l3 8 l3 -8z" fill="#3a3e45"/>' % x
    return s


# ---------------------------------------------------------------- the painting's rod to the gate's winch
LINK_Y = 18   # the rod runs along the top of the wall, above the shields and the ring
def iron_rod(d):
    return ('<path d="%s" fill="none" stroke="#15181c" stroke-width="6" stroke-linejoin="round"/>' % d
            + '<path d="%s" fill="none" stroke="url(#ironG)" stroke-width="3.4" stroke-linejoin="round"/>' % d)
def pulley(x, y, r=7):
    return ('<circle cx="%s" cy="%s" r="%s" fill="url(#ironDark)" stroke="#15181c" stroke-width="1.5"/>' % (x, y, r)
            + '<circle cx="%s" cy="%s" r="2" fill="#9aa2ac"/>' % (x, y))
def rod_brackets(x0, x1, y, step=110):
    return "".join('<path d="M%d %d v-8 M%d %d h8" stroke="#2a2e34" stroke-width="2.5"/>' % (x, y - 3, x - 4, y - 11)
                   for x in range(x0, x1, step))
def gate_winch():
    """The winch over the gate's arch: the rod's chain turns its drum, whose chains hold the gate."""
    s = chain(81, LINK_Y + 6, 81, 52, link=7, width=2.2)
    s += chain(64, 66, 64, 84, link=7, width=2.2) + chain(98, 66, 98, 84, link=7, width=2.2)
    s += '<rect x="54" y="52" width="54" height="16" rx="7" fill="url(#ironBand)" stroke="#15181c" stroke-width="1.5"/>'
    s += '<path d="M60 56 V64 M70 56 V64 M81 56 V64 M92 56 V64 M102 56 V64" stroke="#9aa2ac" stroke-width="1"/>'
    s += '<rect x="48" y="54" width="8" height="12" fill="url(#ironDark)" stroke="#15181c"/><rect x="106" y="54" width="8" height="12" fill="url(#ironDark)" stroke="#15181c"/>'
    return s
def gate_link_main():
    """From the top of the painting's frame along the wall to the gate's winch (drawn behind the gate's arch)."""
    return (iron_rod("M623 56 V%d H81" % LINK_Y) + rod_brackets(150, 600, LINK_Y)
            + pulley(623, LINK_Y) + pulley(81, LINK_Y) + gate_winch())
def gate_link_paint():
    """The same rod leaving the top of the painting's frame for the gate, off to the left."""
    return (iron_rod("M345 52 V24 H0") + rod_brackets(40, 330, 24, 100) + pulley(345, 24, 9)
            + '<rect x="333" y="44" width="24" height="10" rx="2" fill="url(#ironDark)" stroke="#15181c" stroke-width="1.5"/>')


# ---------------------------------------------------------------- scenes
def scene_main():
    b = [room_bg(300)]
    b.append('<circle cx="345" cy="140" r="200" fill="url(#glow)" opacity="0.6"/>')
    b.append(torch(186, 150) + torch(504, 150))
    b.append(gate_link_main())
    b.append(gate_frame())
    b.append(g("outside", gates_closed()))
    b.append(g("_gatesOpen", gates_open_view(), hidden=True))
    b.append(g("_flagPlaced", '<g clip-path="url(#gateArch)">' + spear_drawing(81, 284, 81, 40, 3.0) + gate_bottom() + '</g>', hidden=True))
    # the flag hung on that spear, seen under the lifted gate: one frame per face, as flag0 outside
    hung = "".join('<g data-frame="%s"><g clip-path="url(#gateArch)">%s%s</g></g>' % (d, at(83, 124, flag_cloth(d, 40, 27)), gate_bottom())
                   for d in FLAG_DESIGNS)
    b.append('<g id="_flagHung" data-clip="true"%s>%s</g>' % (HIDDEN, hung))
    b.append(g("leftShield", place_shield(180, 40, 0.19, shield_left())))
    b.append(g("rightShield", place_shield(510, 40, 0.19, shield_right()) + place_shield(510, 40, 0.19, spear_hit())))
    b.append(g("_spear", place_shield(510, 40, 0.19, shield_spear())))
    frame = '<rect x="568" y="56" width="110" height="78" rx="3" fill="url(#goldFrame)" stroke="#5a3e10" stroke-width="2"/><rect x="575" y="63" width="96" height="64" fill="#2a221c"/>'
    b.append(g("wallPicture", frame + room_tiles("paint", 578, 66, 30, stone=False)))
    b.append(g("_pictureSolved", tiles_upright("paint", 578, 66, 30, stone=False), hidden=True))
    crack_at = lambda n: at(567, 200, crack_stage(n), 0.5)
    b.append(g("wallCrack", hit(567, 200, 100, 100) + crack_at(1)))
    for n in range(2, CRACK_FRAMES + 1):
        b.append(g("_crack%d" % n, crack_at(n), hidden=True))
    b.append(g("_crackKey", brass_key(603.8, 248, 0.52, -8), hidden=True))
    b.append(g("leftPuzzle", pillar(218) + room_tiles("left", 224, 136, 24)))
    b.append(g("_leftSolved", tiles_upright("left", 224, 136, 24), hidden=True))
    b.append(g("rightPuzzle", pillar(436) + room_tiles("right", 442, 136, 24)))
    b.append(g("_rightSolved", tiles_upright("right", 442, 136, 24), hidden=True))
    b.append(g("frontPuzzle", base_block() + room_tiles("front", 272, 238, 24) + lock_box(*LOCK_MAIN, 0.75)))
    b.append(g("_frontSolved", tiles_upright("front", 272, 238, 24), hidden=True))
    b.append(portal_ring() + portal_cover() + portal_chains_tight())
    b.append('<circle id="exit" data-class="ExitHotspot" cx="%d" cy="%d" r="%d" opacity="0" fill="#fff"/>' % (RING_C[0], RING_C[1], RING_IN))
    cx, cy = RING_C
    b.append(g("_closedWorking", '<circle cx="%d" cy="%d" r="%d" fill="url(#rimGlow)"/>' % (cx, cy, RING_IN + 20) + portal_cover() + portal_chains_tight()
               + ring_runes("#c8f6ff", 2.6, glow=True), hidden=True))
    # the shaft open: the ring and the base's top drawn again without the tight chains, the lock open
    repaint = ('<rect x="322" y="224" width="46" height="10" fill="url(#stoneTop)"/><path d="M322 224 H368 M322 234 H368" stroke="#3a3026" stroke-width="1.5"/>'
               '<rect x="322" y="234.8" width="46" height="13" fill="url(#baseFace)"/>')
    b.append(g("_openNotWorking", repaint + portal_ring() + portal_open_shaft() + lock_box(*LOCK_MAIN, 0.75, open_=True) + portal_slack_chains() + portal_cover_on_floor(), hidden=True))
    b.append(g("_openWorking", portal_vortex() + ring_runes("#c8f6ff", 2.6, glow=True) + portal_slack_chains(), hidden=True))
    b.append(g("chest", at(142, 300, chest_closed() + chest_plate(), 0.3)))
    b.append(g("_chestOpen", at(142, 300, chest_open(), 0.3), hidden=True))
    b.append(g("_chestFlag", at(142, 300, chest_flag(), 0.3), hidden=True))
    b.append(g("_chestKey", brass_key(187, 347.4, 0.3, -90), hidden=True))
    b.append(g("destroyer", hit(498, 326, 76, 34) + at(536, 344, destroyer(1.2, 12))))
    b.append(vignette())
    svg("scenes/SceneMain", "\n".join(b), comment="the portal hall: the ring with its chained cover, three picture panels, two shields, the gates, the chest, the painting, the crack")


def close_bg(fy=320): return room_bg(fy) + '\n<circle cx="345" cy="140" r="260" fill="url(#glow)"/>'


def scene_front_puzzle():
    b = [bricks(0, 0, 690, 40), '<rect x="0" y="28" width="690" height="22" fill="url(#stoneTop)" stroke="#3a3026" stroke-width="2"/>',
         '<rect x="0" y="50" width="690" height="355" fill="url(#baseFace)"/>',
         '<rect x="80" y="103" width="220" height="220" rx="4" fill="#2a221c" stroke="#3a3026" stroke-width="3"/>',
         '<rect x="432" y="130" width="206" height="160" rx="6" fill="url(#stoneV)" stroke="#3a3026" stroke-width="3"/>',
         '<text x="535" y="176" font-family="DejaVu Serif" font-size="19" font-weight="bold" fill="#2a221c" text-anchor="middle">Set each picture</text>',
         '<text x="535" y="204" font-family="DejaVu Serif" font-size="19" font-weight="bold" fill="#2a221c" text-anchor="middle">as the shield</text>',
         '<text x="535" y="232" font-family="DejaVu Serif" font-size="19" font-weight="bold" fill="#2a221c" text-anchor="middle">on the left</text>',
         '<text x="535" y="260" font-family="DejaVu Serif" font-size="19" font-weight="bold" fill="#2a221c" text-anchor="middle">shows it.</text>',
         '<path d="M0 392 H690" stroke="#3a3026" stroke-width="2"/>']
    tight = chain(250, 0, 339, 118, link=16, width=5) + chain(440, 0, 351, 118, link=16, width=5)
    b.append(tight)
    b.append(g("puzzle", puzzle_pieces("front", 94, 117, 96)))
    b.append(g("keyhole", lock_box(345, 200, 3.2)))
    b.append(g("_key", chains_key(345, 262, 1.3, -90), hidden=True))
    # The open lock: the base's face painted over the tight chains and the shut shackle (clear of
    # the tiles' frame), the chains kept as they were above the ledge and hanging slack below it.
    cover = '<path d="M230 50 H460 V100 H384 V137 H306 V100 H230 Z" fill="url(#baseFace)"/>'
    open_ = (cover + '<g clip-path="url(#aboveLedge)">%s</g>' % tight + lock_box(345, 200, 3.2, open_=True)
             + chain(288, 50, 300, 92, link=16, width=5) + chain(300, 92, 270, 100, link=16, width=5)
             + chain(402, 50, 390, 92, link=16, width=5) + chain(390, 92, 420, 100, link=16, width=5))
    b.append(g("_shaftOpen", open_, hidden=True))
    b.append(vignette())
    svg("scenes/SceneFrontPuzzle", "\n".join(b), comment="the front of the portal's base: four picture tiles, the lock of the chains that hold the shaft's cover")


def scene_pillar(kind, name, comment):
    b = [close_bg(330), '<rect x="240" y="0" width="210" height="24" fill="url(#stoneTop)" stroke="#3a3026" stroke-width="2"/>',
         '<rect x="250" y="24" width="190" height="306" fill="url(#stoneV)" stroke="#3a3026" stroke-width="2"/>',
         '<rect x="240" y="322" width="210" height="24" fill="url(#stoneTop)" stroke="#3a3026" stroke-width="2"/>',
         '<rect x="292" y="33" width="106" height="284" fill="#2a221c"/>']
    b.append(g("puzzle", puzzle_pieces(kind, 300, 40, 90)))
    b.append(vignette())
    svg("scenes/" + name, "\n".join(b), comment=comment)


def scene_shields():
    svg("scenes/SceneLeftShield", "\n".join([close_bg(330), place_shield(345, 20, 1.08, shield_left()), vignette()]),
        comment="the left shield: the portal painted with its three panels, each picture whole")
    svg("scenes/SceneRightShield", "\n".join([close_bg(330), place_shield(345, 20, 1.08, shield_right()),
        g("spear", place_shield(345, 20, 1.08, shield_spear() + spear_hit())), vignette()]),
        comment="the right shield, a spear held across it on two hooks")


def scene_wall_paint():
    b = [bricks(0, 0, 690, 405), '<circle cx="345" cy="180" r="260" fill="url(#glow)"/>', gate_link_paint(),
         '<rect x="172" y="52" width="346" height="246" rx="6" fill="url(#goldFrame)" stroke="#5a3e10" stroke-width="3"/>',
         '<rect x="186" y="66" width="318" height="218" fill="#2a221c" stroke="#6e4c12" stroke-width="2"/>']
    b.append(g("picture", puzzle_pieces("paint", 195, 75, 100, stone=False)))
    b.append(vignette())
    svg("scenes/SceneWallPaint", "\n".join(b), comment="the wall painting: the meadow beyond the gates with four flags, cut into six turning tiles")


def scene_wall_crack():
    b = [close_bg(330)]
    frames = "".join('<g data-frame="%s">%s%s</g>' % ("stage%d" % n, hit(40, 0, 130, 210), crack_stage(n)) for n in range(1, CRACK_FRAMES + 1))
    b.append('<g id="crack" data-clip="true" transform="translate(220 80) scale(1.25)">%s</g>' % frames)
    b.append(g("key", hit(290, 170, 110, 60) + brass_key(312, 200, 1.3, -8), hidden=True))
    b.append(vignette())
    svg("scenes/SceneWallCrack", "\n".join(b), comment="the crack at the foot of the wall, a gleam deep inside; four stages of breaking")


def scene_chest():
    b = [close_bg(320), at(195, 110, chest_closed())]
    b.append(g("keyhole", hit(195, 126, 300, 206) + at(195, 110, chest_plate())))
    b.append(g("_chestOpen", at(195, 110, chest_open()), hidden=True))
    b.append(g("_key", brass_key(345, 268, 1.0, -90), hidden=True))
    b.append(g("flag", at(195, 110, chest_flag()), hidden=True))
    b.append(vignette())
    svg("scenes/SceneChest", "\n".join(b), comment="the chest by the gates, a brass keyhole plate; open, a folded flag inside")


OUT_POLES = [150, 290, 420, 550]
FLAG_W, FLAG_H, FLAG_Y = 92, 62, 96
def outside_bg():
    s = '<rect x="0" y="0" width="690" height="250" fill="url(#skyDay)"/>' + sun(540, 60, 20)
    s += cloud(250, 40, 1.3) + cloud(480, 30, 1.0) + cloud(90, 160, 0.9)
    s += '<path d="M0 232 Q140 190 300 222 Q450 246 690 204 V260 H0 Z" fill="url(#hillG)"/>'
    s += '<rect x="0" y="246" width="690" height="159" fill="url(#grassU)"/>'
    s += '<path d="M0 246 Q345 236 690 246" stroke="#86aa5a" stroke-width="4" fill="none"/>'
    rnd = random.Random(7)
    for _ in range(40):
        x, y = rnd.randrange(0, 690), rnd.randrange(262, 400)
        s += '<path d="M%d %d l2 -7 l2 7" stroke="#2f4a1c" stroke-width="1.2" fill="none"/>' % (x, y)
    # the castle wall and the lifted gate at the left edge
    s += '<rect x="0" y="40" width="62" height="270" fill="url(#stoneV)" stroke="#3a3026" stroke-width="2"/>'
    s += '<path d="M0 40 h12 v-14 h14 v14 h14 v-14 h14 v14 h8" fill="url(#stoneV)" stroke="#3a3026" stroke-width="2"/>'
    for y in range(62, 300, 24): s += '<path d="M0 %d H62" stroke="#4a4036" stroke-width="1.5"/>' % y
    return s
def pole_socket(x, y=300):
    return ('<ellipse cx="%d" cy="%d" rx="30" ry="10" fill="url(#stoneTop)" stroke="#3a3026" stroke-width="2"/>' % (x, y)
            + '<ellipse cx="%d" cy="%d" rx="9" ry="3.5" fill="#1a140e"/>' % (x, y - 1))
def slab():
    return ('<path d="M470 318 L610 318 L622 356 L458 356 Z" fill="url(#stoneTop)" stroke="#3a3026" stroke-width="2"/>'
            '<path d="M470 318 L610 318 L622 356 L458 356 Z" fill="none" stroke="#c9bca8" stroke-opacity="0.4" stroke-width="1" transform="translate(0 2)"/>'
            + at(522, 322, '<path d="M0 0 V28" stroke="#3a3026" stroke-width="3"/>' + '<path d="M1 2 L22 6 L1 14 Z" fill="none" stroke="#3a3026" stroke-width="2.5"/>'))
# the pit's front edge, in front of the box's lower part
PIT_LIP = '<path d="M449 352 Q541 346 633 352 L641 384 L441 384 Z" fill="url(#grassU)"/><path d="M449 352 Q541 346 633 352" stroke="#3a2614" stroke-width="3" fill="none"/>'
BOX_KEY_AT = (235, 207, 1.3, 4)   # the chains key in the open box, in the box's close-up
def scene_outside():
    b = [outside_bg()]
    for x in OUT_POLES[1:]:
        b.append(pole_socket(x) + wooden_pole(x, 80, 298, 9))
    b.append(g("pole", pole_socket(OUT_POLES[0]) + hit(OUT_POLES[0] - 36, 40, 72, 275)))
    b.append(g("_pole", spear_drawing(OUT_POLES[0], 298, OUT_POLES[0], 20, 8), hidden=True))
    clips = []
    for i, x in enumerate(OUT_POLES):
        frames = "".join('<g data-frame="%s">%s%s</g>' % ("right" if d == FLAG_RIGHT[i] else "", hit(0, -6, FLAG_W + 4, FLAG_H + 14), flag_cloth(d, FLAG_W, FLAG_H)) for d in FLAG_DESIGNS)
        clips.append('<g id="flag%d" data-clip="true" transform="translate(%d %d)"%s>%s</g>' % (i, x + 4, FLAG_Y, HIDDEN if i == 0 else "", frames))
    b.append(g("flags", "".join(clips)))
    b.append(g("chest", slab()))
    # the pit reaches past the slab's outline on every side, so none of the slab shows round it
    revealed = ('<path d="M464 313 L616 313 L628 362 L451 362 Z" fill="#1a140e" stroke="#3a3026" stroke-width="2"/>'
                + at(486, 304, box_closed(), 0.55) + PIT_LIP
                + '<path d="M606 322 L686 322 L690 360 L600 360 Z" fill="url(#stoneTop)" stroke="#3a3026" stroke-width="2"/>')
    b.append(g("_chestRevealed", revealed, hidden=True))
    b.append(g("_boxOpen", at(486, 304, box_open(), 0.55) + PIT_LIP, hidden=True))
    # the close-up's key, moved from its box (at 195 160, scale 1.5) to this one (at 486 304, scale 0.55)
    kx, ky, kk, kr = BOX_KEY_AT
    b.append(g("_boxKey", chains_key(486 + (kx - 195) / 1.5 * 0.55, 304 + (ky - 160) / 1.5 * 0.55, kk / 1.5 * 0.55, kr), hidden=True))
    b.append(g("mallet", hit(196, 310, 150, 66) + at(276, 344, mallet(1.6, -78))))
    b.append(vignette())
    svg("scenes/SceneOutside", "\n".join(b), comment="outside the gates: a row of flags with one empty socket, a mallet in the grass, a slab marked with a flag")


def scene_outside_box():
    lip = '<path d="M80 330 Q345 316 610 330 L640 405 L50 405 Z" fill="url(#grassU)"/><path d="M80 330 Q345 316 610 330" stroke="#3a2614" stroke-width="5" fill="none"/>'
    b = [outside_bg(), '<path d="M150 205 L540 205 L610 340 L80 340 Z" fill="#1a140e" stroke="#3a3026" stroke-width="3"/>',
         '<path d="M590 250 L690 250 L690 380 L630 380 Z" fill="url(#stoneTop)" stroke="#3a3026" stroke-width="3"/>']
    b.append(g("chest", at(195, 160, box_closed(), 1.5)))
    b.append(g("_open", at(195, 160, box_open(), 1.5), hidden=True))
    b.append(lip)
    # the key lies inside, in the box's dark well beside the latch, clear of the latch plate
    b.append(g("key", hit(205, 188, 120, 48) + chains_key(*BOX_KEY_AT), hidden=True))
    b.append(vignette())
    svg("scenes/SceneOutsideBox", "\n".join(b), comment="the box in the pit under the slab; a plain latch; open, the iron key of the chains")


# ---------------------------------------------------------------- items (70 x 70, centred with a margin)
def items():
    it = lambda n, body, c: svg("items/" + n, body, 70, 70, c)
    it("ItemDestroyer", at(32.7, 33.2, destroyer(0.95, -30)), "item: the destroyer, an iron spike on a square socket")
    it("ItemMallet", at(41.5, 25, mallet(0.8, 40)), "item: the wooden mallet")
    it("ItemMalletCombined", at(33.7, 26.2, mallet(0.72, 40, spike=True)), "item: the mallet with the destroyer's spike fitted on its head")
    it("ItemChestKey", brass_key(19.7, 39, 0.85, -25), "item: the brass key of the chest")
    it("ItemChainsKey", chains_key(20.2, 40.7, 0.75, -28), "item: the iron key of the chains")
    it("ItemFlag", '<g transform="translate(0 -1.5)"><path d="M12 14 L58 12 L60 22 L56 58 Q36 64 16 58 L10 22 Z" fill="#b0302a" stroke="#3a0c08" stroke-width="2"/>'
       '<path d="M10 22 L60 22" stroke="#7a1a14" stroke-width="3"/><circle cx="35" cy="40" r="10" fill="#f2c848" stroke="#8a5a10" stroke-width="1.5"/></g>',
       "item: the folded flag from the chest, red with a gold sun")
    it("ItemSpear", spear_drawing(9, 61, 61, 9, 4.4), "item: the spear from the right shield")


scene_main(); scene_front_puzzle()
scene_pillar("left", "SceneLeftPuzzle", "the left pillar of the portal: three picture tiles, the moon over a tree")
scene_pillar("right", "SceneRightPuzzle", "the right pillar of the portal: three picture tiles, a flag on a spear")
scene_shields(); scene_wall_paint(); scene_wall_crack(); scene_chest(); scene_outside(); scene_outside_box(); items()
