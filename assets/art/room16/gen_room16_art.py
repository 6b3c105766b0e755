#!/usr/bin/env python3
# Draws the room 16 art (the thirsty head): a grotto shrine with a great stone head in the wall,
# a stone hand reaching out of a hole, a fish pool, a well shaft with a code lock, and the items.
# Run it to rewrite every SVG here.
#
# Each object is drawn once, around its own origin, and placed into its close-up and into the
# main view by a transform, so both always show the same thing the same way round.
import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
FLOOR_Y = 272  # where the wall meets the floor in the main view

# The shaft's code lock: every dial cycles through these signs (frame 1 is the sun).
SIGNS = ["sun", "moon", "star", "fish", "wave", "eye"]
# The signs on the head's crown, left to right: the combination of the four dials.
CODE = ["fish", "moon", "eye", "star"]

DEFS = """<defs>
  <linearGradient id="brick0" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8d8175"/><stop offset="0.25" stop-color="#736556"/><stop offset="1" stop-color="#564b40"/></linearGradient>
  <linearGradient id="brick1" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#82776d"/><stop offset="0.25" stop-color="#665a4d"/><stop offset="1" stop-color="#4c4238"/></linearGradient>
  <linearGradient id="brick2" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#978a7c"/><stop offset="0.25" stop-color="#7f705f"/><stop offset="1" stop-color="#5f5346"/></linearGradient>
  <linearGradient id="floorG" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#2b221c"/><stop offset="0.4" stop-color="#4b3c30"/><stop offset="1" stop-color="#564536"/></linearGradient>
  <linearGradient id="woodTop" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#a56d3b"/><stop offset="1" stop-color="#6b3f1c"/></linearGradient>
  <linearGradient id="woodFront" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#7c4b25"/><stop offset="1" stop-color="#4a2a12"/></linearGradient>
  <linearGradient id="shaftG" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#8a5a30"/><stop offset="0.5" stop-color="#b07a45"/><stop offset="1" stop-color="#5a3518"/></linearGradient>
  <linearGradient id="ironG" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#9aa3ad"/><stop offset="0.5" stop-color="#5b626b"/><stop offset="1" stop-color="#2a2e34"/></linearGradient>
  <linearGradient id="ironDark" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#5a5f66"/><stop offset="0.5" stop-color="#34373c"/><stop offset="1" stop-color="#1c1e22"/></linearGradient>
  <linearGradient id="steelG" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#f0f4f8"/><stop offset="0.45" stop-color="#b8c2cc"/><stop offset="1" stop-color="#6a747e"/></linearGradient>
  <linearGradient id="brassG" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#f2cf6a"/><stop offset="0.5" stop-color="#c9952e"/><stop offset="1" stop-color="#7e5816"/></linearGradient>
  <linearGradient id="goldDisc" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#f8dc80"/><stop offset="0.6" stop-color="#d8a83a"/><stop offset="1" stop-color="#9a6e1c"/></linearGradient>
  <linearGradient id="silverG" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#7d868f"/><stop offset="0.35" stop-color="#eef2f5"/><stop offset="0.7" stop-color="#aab3bc"/><stop offset="1" stop-color="#5d656d"/></linearGradient>
  <linearGradient id="stoneG" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#a39788"/><stop offset="1" stop-color="#5d5246"/></linearGradient>
  <linearGradient id="stoneTop" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#b9ad9d"/><stop offset="1" stop-color="#8c8070"/></linearGradient>
  <linearGradient id="stoneFront" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#857a6c"/><stop offset="1" stop-color="#564c41"/></linearGradient>
  <linearGradient id="faceG" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#c4b8a4"/><stop offset="0.55" stop-color="#9a8e7a"/><stop offset="1" stop-color="#655a4b"/></linearGradient>
  <linearGradient id="handG" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#bdb2a0"/><stop offset="0.6" stop-color="#948875"/><stop offset="1" stop-color="#6a5f50"/></linearGradient>
  <linearGradient id="armG" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#b8ad9b"/><stop offset="0.5" stop-color="#998d7a"/><stop offset="1" stop-color="#655a4c"/></linearGradient>
  <linearGradient id="waterG" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#123a48"/><stop offset="0.35" stop-color="#1f6478"/><stop offset="1" stop-color="#3a8ea4"/></linearGradient>
  <linearGradient id="drinkG" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#bfe6f5"/><stop offset="0.5" stop-color="#6fb4d4"/><stop offset="1" stop-color="#3a7ea4"/></linearGradient>
  <linearGradient id="fishG" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffd27a"/><stop offset="0.5" stop-color="#f08a2a"/><stop offset="1" stop-color="#b4501a"/></linearGradient>
  <linearGradient id="wormG" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#f2b0aa"/><stop offset="0.5" stop-color="#d07a7e"/><stop offset="1" stop-color="#94404e"/></linearGradient>
  <linearGradient id="ropeG" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#e2c890"/><stop offset="0.5" stop-color="#b8945a"/><stop offset="1" stop-color="#7a5a30"/></linearGradient>
  <linearGradient id="earthG" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#5c4430"/><stop offset="1" stop-color="#2e2014"/></linearGradient>
  <linearGradient id="mossG" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#7a9a44"/><stop offset="1" stop-color="#3e5a22"/></linearGradient>
  <linearGradient id="redCloth" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#a8323a"/><stop offset="0.6" stop-color="#701a22"/><stop offset="1" stop-color="#4a0e14"/></linearGradient>
  <linearGradient id="passageG" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fff4cc"/><stop offset="0.5" stop-color="#f2d890"/><stop offset="1" stop-color="#b08a4a"/></linearGradient>
  <linearGradient id="armShade" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#050302" stop-opacity="0.95"/><stop offset="0.22" stop-color="#050302" stop-opacity="0.8"/><stop offset="0.45" stop-color="#050302" stop-opacity="0"/></linearGradient>
  <radialGradient id="glow" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#ffd77a" stop-opacity="0.5"/><stop offset="1" stop-color="#ffb040" stop-opacity="0"/></radialGradient>
  <radialGradient id="dayGlow" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#fff6d8" stop-opacity="0.6"/><stop offset="1" stop-color="#f2e2b0" stop-opacity="0"/></radialGradient>
  <radialGradient id="holeG" cx="0.5" cy="0.45" r="0.55"><stop offset="0" stop-color="#050302"/><stop offset="0.7" stop-color="#140d08"/><stop offset="1" stop-color="#2e2218"/></radialGradient>
  <radialGradient id="shaftHole" cx="0.5" cy="0.6" r="0.6"><stop offset="0" stop-color="#020101"/><stop offset="0.6" stop-color="#0e0906"/><stop offset="1" stop-color="#2a1e14"/></radialGradient>
  <radialGradient id="mouthG" cx="0.5" cy="0.35" r="0.65"><stop offset="0" stop-color="#0a0604"/><stop offset="1" stop-color="#3a2a1e"/></radialGradient>
  <radialGradient id="flameG" cx="0.5" cy="0.7" r="0.6"><stop offset="0" stop-color="#fff1a8"/><stop offset="0.5" stop-color="#ffb73d"/><stop offset="1" stop-color="#d9531e"/></radialGradient>
  <radialGradient id="sheen" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#e8fbff" stop-opacity="0.55"/><stop offset="1" stop-color="#e8fbff" stop-opacity="0"/></radialGradient>
  <radialGradient id="vig" cx="0.5" cy="0.5" r="0.8"><stop offset="0.6" stop-color="#000" stop-opacity="0"/><stop offset="1" stop-color="#000" stop-opacity="0.55"/></radialGradient>
</defs>"""


class Picture:
    """One SVG file being written: its body and the clip paths it needs."""
    def __init__(self):
        self.parts, self.clips = [], []

    def add(self, *fragments):
        self.parts.extend(fragments)

    def write(self, name, comment, w=690, h=405):
        defs = DEFS.replace("</defs>", "".join(self.clips) + "</defs>")
        with open(os.path.join(HERE, name + ".svg"), "w") as f:
            f.write('<?xml version="1.0" encoding="UTF-8"?>\n<!-- Room 16: %s -->\n' % comment)
            f.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n' % (w, h, w, h))
            f.write(defs + "\n" + "\n".join(self.parts) + "\n</svg>\n")


def hit_d(d):
    """A transparent shape over the whole object, so a click anywhere on it counts (fill-opacity:
    a shape with opacity 0 inside a named group would be dropped)."""
    return '<path d="%s" fill="#fff" fill-opacity="0"/>' % d

def node(name, body, hit=None, hidden=False):
    return '<g id="%s"%s>%s%s</g>' % (name, ' display="none"' if hidden else "", body, hit_d(hit) if hit else "")

def state(name, body, hidden=True):
    return '<g id="%s"%s>%s</g>' % (name, ' display="none"' if hidden else "", body)

def hotspot(name, d):
    return '<path id="%s" data-class="%sHotspot" d="%s" fill="#fff" opacity="0"/>' % (name, name[0].upper() + name[1:], d)

def place(body, tx, ty, sx, sy=None):
    """body drawn around its origin, put at (tx, ty) at scale sx (and sy)."""
    return '<g transform="translate(%.2f %.2f) scale(%.4f %.4f)">%s</g>' % (tx, ty, sx, sx if sy is None else sy, body)

def fit(body, s):
    """An item drawing shrunk about the centre of its 70 x 70 box, to sit inside the inventory slot's rim."""
    return '<g transform="translate(35 35) scale(%s) translate(-35 -35)">%s</g>' % (s, body)

def rect_d(x, y, w, h):
    return "M%s,%s h%s v%s h%s Z" % (x, y, w, h, -w)

def ellipse_d(cx, cy, rx, ry):
    return "M%s,%s a%s,%s 0 1 0 %s,0 a%s,%s 0 1 0 %s,0 Z" % (cx - rx, cy, rx, ry, 2 * rx, rx, ry, -2 * rx)

def text(x, y, s, size, fill="#2a1e14", anchor="middle", weight="bold", family="DejaVu Serif"):
    return '<text x="%s" y="%s" font-family="%s" font-size="%s" font-weight="%s" fill="%s" text-anchor="%s">%s</text>' % (
        x, y, family, size, weight, fill, anchor, s)

def star_points(cx, cy, r, inner=0.45, n=5):
    pts = []
    for i in range(2 * n):
        a = -math.pi / 2 + i * math.pi / n
        rr = r if i % 2 == 0 else r * inner
        pts.append("%.1f,%.1f" % (cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return " ".join(pts)


# ---------------------------------------------------------------- walls and floor
def bricks(x0, y0, x1, y1, bw=46, bh=22, seed=16):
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
        y += bh
        row += 1
    return "\n".join(out)

def floor(fy, joints=40, rows=(30, 70)):
    s = '<rect x="0" y="%d" width="690" height="%d" fill="url(#floorG)"/><rect x="0" y="%d" width="690" height="6" fill="#1e1712"/>' % (fy, 405 - fy, fy)
    for i in range(-4, 13):
        s += '<path d="M%d %d L%d 405" stroke="#261d17" stroke-width="2" opacity="0.7"/>' % (345 + (i - 4) * joints, fy + 6, 345 + (i - 4) * joints * 1.8)
    for y in rows:
        if fy + y < 405:
            s += '<path d="M0 %d H690" stroke="#261d17" stroke-width="2" opacity="0.6"/>' % (fy + y)
    return s

def vignette():
    return '<rect x="0" y="0" width="690" height="405" fill="url(#vig)"/>'

def glow(cx, cy, r, grad="glow"):
    return '<circle cx="%s" cy="%s" r="%s" fill="url(#%s)"/>' % (cx, cy, r, grad)

def torch(x, y):
    return ('<circle cx="%d" cy="%d" r="90" fill="url(#glow)"/>' % (x, y)
            + '<path d="M%d %d h12 l-3 26 h-6z" fill="url(#ironDark)" stroke="#141414" stroke-width="0.8"/>' % (x - 6, y + 6)
            + '<ellipse cx="%d" cy="%d" rx="8" ry="3" fill="#3a2010"/>' % (x, y + 6)
            + '<path d="M%d %d q9 -10 2 -24 q-2 8 -6 6 q1 -7 -4 -12 q-6 14 -1 22 q-4 -2 -4 -7 q-4 10 3 15z" fill="url(#flameG)"/>' % (x - 1, y + 6))


# ---------------------------------------------------------------- signs of the code lock
def sign(kind, r, col="#2a1a0c", sw=None):
    """One sign drawn around (0, 0) within radius r: the crown's medallions and the dials share it."""
    sw = sw or r * 0.16
    st = 'stroke="%s" stroke-width="%.2f" stroke-linecap="round" stroke-linejoin="round"' % (col, sw)
    if kind == "sun":
        rays = "".join("M%.2f %.2f L%.2f %.2f " % (r * 0.6 * math.cos(a), r * 0.6 * math.sin(a), r * 0.95 * math.cos(a), r * 0.95 * math.sin(a))
                       for a in [i * math.pi / 4 for i in range(8)])
        return '<circle cx="0" cy="0" r="%.2f" fill="%s"/><path d="%s" fill="none" %s/>' % (r * 0.4, col, rays, st)
    if kind == "moon":
        return '<path d="M%.2f %.2f A%.2f %.2f 0 1 0 %.2f %.2f A%.2f %.2f 0 1 1 %.2f %.2f Z" fill="%s"/>' % (
            r * 0.25, -r * 0.85, r * 0.88, r * 0.88, r * 0.25, r * 0.85, r * 0.68, r * 0.68, r * 0.25, -r * 0.85, col)
    if kind == "star":
        return '<polygon points="%s" fill="%s"/>' % (star_points(0, r * 0.06, r * 0.95, 0.42), col)
    if kind == "fish":
        return ('<path d="M%.2f 0 C%.2f %.2f %.2f %.2f %.2f 0 C%.2f %.2f %.2f %.2f %.2f 0 Z" fill="%s"/>' % (
                    r * 0.9, r * 0.5, -r * 0.6, -r * 0.2, -r * 0.6, -r * 0.45, -r * 0.2, r * 0.6, r * 0.5, r * 0.6, r * 0.9, col)
                + '<path d="M%.2f 0 L%.2f %.2f L%.2f %.2f Z" fill="%s"/>' % (-r * 0.4, -r * 0.95, -r * 0.45, -r * 0.95, r * 0.45, col)
                + '<circle cx="%.2f" cy="%.2f" r="%.2f" fill="#e8d8a8"/>' % (r * 0.5, -r * 0.1, r * 0.1))
    if kind == "wave":
        out = ""
        for k, y in enumerate((-0.45, 0.05, 0.55)):
            y *= r
            out += '<path d="M%.2f %.2f q%.2f %.2f %.2f 0 t%.2f 0 t%.2f 0" fill="none" %s/>' % (
                -r * 0.85, y, r * 0.28, -r * 0.32, r * 0.57, r * 0.57, r * 0.57, st)
        return out
    if kind == "eye":
        return ('<path d="M%.2f 0 Q0 %.2f %.2f 0 Q0 %.2f %.2f 0 Z" fill="none" %s/>' % (-r * 0.9, -r * 0.8, r * 0.9, r * 0.8, -r * 0.9, st)
                + '<circle cx="0" cy="0" r="%.2f" fill="%s"/>' % (r * 0.28, col))
    raise ValueError(kind)


# ---------------------------------------------------------------- the great head
def head_face():
    """The stone face, drawn around its centre; about 290 wide (with the ears) and 330 high."""
    s = ['<ellipse cx="0" cy="4" rx="138" ry="160" fill="#000" opacity="0.16"/>']
    # ears
    for sx in (-1, 1):
        s.append('<path d="M%d -40 C%d -52 %d -30 %d 0 C%d 26 %d 40 %d 42 Z" fill="url(#faceG)" stroke="#3a3026" stroke-width="2.5"/>' % (
            sx * 108, sx * 140, sx * 146, sx * 142, sx * 138, sx * 124, sx * 108))
        s.append('<path d="M%d -24 C%d -28 %d -8 %d 18" fill="none" stroke="#5a4e40" stroke-width="3"/>' % (sx * 114, sx * 130, sx * 132, sx * 120))
    # the face
    s.append('<path d="M0 -160 C78 -160 116 -112 116 -40 C116 40 96 110 62 140 C40 158 -40 158 -62 140 C-96 110 -116 40 -116 -40 C-116 -112 -78 -160 0 -160 Z" '
             'fill="url(#faceG)" stroke="#3a3026" stroke-width="3"/>')
    # the crown: a gold band with four medallions, the signs of the shaft's lock
    s.append('<path d="M-112 -96 C-70 -118 70 -118 112 -96 L108 -66 C66 -86 -66 -86 -108 -66 Z" fill="url(#brassG)" stroke="#5a3e10" stroke-width="2.5"/>')
    for i, kind in enumerate(CODE):
        x = -75 + i * 50
        y = -94 + abs(x) * 0.06
        s.append('<circle cx="%d" cy="%.1f" r="22" fill="url(#goldDisc)" stroke="#5a3e10" stroke-width="2.5"/>' % (x, y))
        s.append(place(sign(kind, 16), x, y, 1))
    # brows, eyes, nose
    s.append('<path d="M-84 -46 C-66 -60 -34 -60 -16 -48 M84 -46 C66 -60 34 -60 16 -48" fill="none" stroke="#4a3e32" stroke-width="6" stroke-linecap="round"/>')
    for sx in (-1, 1):
        s.append('<path d="M%d -30 Q%d -46 %d -30 Q%d -20 %d -30 Z" fill="#d6cbb6" stroke="#3a3026" stroke-width="2.5"/>' % (sx * 82, sx * 50, sx * 20, sx * 50, sx * 82))
        s.append('<path d="M%d -30 Q%d -42 %d -30" fill="none" stroke="#3a3026" stroke-width="3"/>' % (sx * 80, sx * 50, sx * 22))
        s.append('<circle cx="%d" cy="-31" r="7" fill="#4a3e32"/>' % (sx * 50))
    s.append('<path d="M-8 -28 C-10 0 -24 20 -22 30 C-14 38 14 38 22 30 C24 20 10 0 8 -28" fill="#8e826f" stroke="#3a3026" stroke-width="2.5"/>')
    s.append('<path d="M-14 30 q6 5 10 0 M4 30 q6 5 10 0" fill="none" stroke="#3a3026" stroke-width="2.5"/>')
    # the open mouth, dry and cracked
    s.append('<ellipse cx="0" cy="78" rx="54" ry="30" fill="#6a5e4e" stroke="#3a3026" stroke-width="3"/>')
    s.append('<ellipse cx="0" cy="80" rx="44" ry="22" fill="url(#mouthG)"/>')
    s.append('<path d="M-54 74 C-30 56 30 56 54 74 M-50 88 C-30 112 30 112 50 88" fill="none" stroke="#8a7e6c" stroke-width="5" stroke-linecap="round"/>')
    s.append('<path d="M-30 63 l4 6 l-3 5 M22 62 l-3 7 l4 4 M-8 104 l3 -6 l-2 -5 M26 101 l-3 -5" fill="none" stroke="#3a3026" stroke-width="1.8"/>')
    # cracks and wear on the cheeks
    s.append('<path d="M-92 10 l10 14 l-4 14 l8 12 M90 50 l-8 10 l4 12" fill="none" stroke="#4a3e32" stroke-width="2"/>')
    # chin and the drain under it: a groove that leads down to the floor
    s.append('<path d="M-30 128 q30 12 60 0" fill="none" stroke="#5a4e40" stroke-width="3"/>')
    return "".join(s)

def head_plaque():
    """The stone plaque under the head, with its words."""
    return ('<rect x="-118" y="166" width="236" height="38" rx="4" fill="url(#stoneTop)" stroke="#3a3026" stroke-width="2.5"/>'
            + text(0, 193, "GIVE ME WATER", 22, "#2a1e14"))

def earring():
    """The gold earring: a hoop bent into a fish hook with a barb, hanging from the lobe at (0, 0)."""
    return ('<circle cx="0" cy="0" r="5" fill="url(#brassG)" stroke="#5a3e10" stroke-width="1.5"/>'
            '<path d="M0 4 L0 34 C0 50 22 50 22 34 L22 26" fill="none" stroke="#5a3e10" stroke-width="8" stroke-linecap="round"/>'
            '<path d="M0 4 L0 34 C0 50 22 50 22 34 L22 26" fill="none" stroke="#f2cf6a" stroke-width="5" stroke-linecap="round"/>'
            '<path d="M22 24 L14 34 L22 32 Z" fill="#f2cf6a" stroke="#5a3e10" stroke-width="1.5" stroke-linejoin="round"/>'
            '<circle cx="-1" cy="14" r="1.6" fill="#fff8d0"/>')
EAR_LOBE = (119, 32)  # where the earring hangs, in the head's coordinates (the viewer's right ear)

def mouth_water():
    return ('<ellipse cx="0" cy="82" rx="44" ry="20" fill="url(#drinkG)"/>'
            '<ellipse cx="-10" cy="76" rx="22" ry="5" fill="#e8fbff" opacity="0.6"/>'
            '<path d="M-30 86 q10 -4 20 0 t20 0 t20 0" fill="none" stroke="#e8fbff" stroke-width="2" opacity="0.8"/>'
            '<path d="M0 102 q-4 14 0 22 q4 -8 0 -22z" fill="#6fb4d4"/>')


# ---------------------------------------------------------------- the exit door beside the head
def door_closed():
    """A stone slab in an arched frame, drawn with its foot at (0, 0), 100 wide and 190 high."""
    return ('<path d="M-58 0 V-150 Q-58 -196 0 -196 Q58 -196 58 -150 V0 Z" fill="url(#stoneG)" stroke="#2a221a" stroke-width="3"/>'
            '<path d="M-44 0 V-146 Q-44 -182 0 -182 Q44 -182 44 -146 V0 Z" fill="url(#stoneFront)" stroke="#2a221a" stroke-width="2.5"/>'
            '<path d="M-44 -96 H44 M-44 -48 H44 M0 -182 V-96 M-22 -96 V-48 M22 -96 V-48 M0 -48 V0" stroke="#3a3026" stroke-width="2" fill="none"/>'
            '<circle cx="0" cy="-139" r="14" fill="none" stroke="#3a3026" stroke-width="3"/>'
            '<path d="M-8 -139 q8 -8 16 0 q-8 8 -16 0z" fill="#3a3026"/>')

def door_open():
    """The slab sunk away: a bright passage behind the frame."""
    return ('<path d="M-44 0 V-146 Q-44 -182 0 -182 Q44 -182 44 -146 V0 Z" fill="url(#passageG)" stroke="#2a221a" stroke-width="2.5"/>'
            '<path d="M-44 0 L-20 -60 H20 L44 0 Z" fill="#c8a868" opacity="0.7"/>'
            '<path d="M-20 -60 V-130 Q-20 -146 0 -146 Q20 -146 20 -130 V-60 Z" fill="#fffbe8"/>'
            '<path d="M-44 -4 H44 V0 H-44 Z" fill="#3a3026"/>'
            '<circle cx="0" cy="-100" r="70" fill="url(#dayGlow)"/>')


# ---------------------------------------------------------------- the stone hand in the wall
def wall_hole(r=52):
    return ('<circle cx="0" cy="0" r="%d" fill="url(#stoneG)" stroke="#2a221a" stroke-width="3"/>' % (r + 12)
            + '<circle cx="0" cy="0" r="%d" fill="url(#holeG)" stroke="#1a140e" stroke-width="2"/>' % r)

def hand_arm():
    """The stone arm reaching out of the hole at (0, 0), its open palm up at about (250, 20). Its
    upper end runs on into the hole and is cut off at the hole's inside, so it goes into the dark."""
    return ('<g clip-path="url(#armOut)">'
            '<path d="M-70 -30 C60 -34 140 -26 200 -14 L210 40 C140 44 60 40 -70 34 Z" fill="url(#armG)" stroke="#3a3026" stroke-width="3"/>'
            '<path d="M-70 -30 C60 -34 140 -26 200 -14 L210 40 C140 44 60 40 -70 34 Z" fill="url(#armShade)"/></g>'
            '<path d="M40 -22 C80 -24 140 -18 196 -8" fill="none" stroke="#d0c6b4" stroke-width="3" opacity="0.7"/>'
            '<path d="M40 28 C100 32 150 30 200 30" fill="none" stroke="#5a4e40" stroke-width="2"/>'
            # the cupped palm, seen from the front and a little above
            '<path d="M196 -16 C230 -22 300 -16 322 -4 C334 4 332 26 318 36 C290 50 236 52 206 42 Z" fill="url(#handG)" stroke="#3a3026" stroke-width="3"/>'
            '<path d="M214 0 C250 10 290 10 312 2" fill="none" stroke="#6a5e4e" stroke-width="2.5"/>'
            # fingers curling up at the far end
            '<path d="M300 -12 C316 -40 334 -46 344 -36 C350 -26 338 -8 326 2 Z" fill="url(#handG)" stroke="#3a3026" stroke-width="2.5"/>'
            '<path d="M318 -2 C338 -28 356 -30 362 -20 C366 -8 350 8 334 14 Z" fill="url(#handG)" stroke="#3a3026" stroke-width="2.5"/>'
            '<path d="M326 14 C346 0 362 2 364 12 C366 22 350 30 330 30 Z" fill="url(#handG)" stroke="#3a3026" stroke-width="2.5"/>'
            # the thumb, towards the viewer
            '<path d="M226 36 C230 58 258 66 276 58 C284 52 276 44 262 44 C248 44 240 40 236 32 Z" fill="url(#handG)" stroke="#3a3026" stroke-width="2.5"/>'
            # the wrist's stone bands
            '<path d="M150 -22 C156 0 156 20 150 40 M170 -19 C176 2 176 22 170 41" fill="none" stroke="#5a4e40" stroke-width="2.5"/>')
# What of the arm shows, in its own coordinates: all right of the hole's centre, and left of it
# only inside the hole, so its upper end goes into the dark (the pictures that draw the arm need it).
ARM_CLIP = '<clipPath id="armOut"><path d="M0 -120 H500 V120 H0 V50 A50 50 0 0 1 0 -50 Z"/></clipPath>'
HAND_BBOX = (-44, -50, 370, 70)  # x0, y0, x1, y1 of the arm and hand around the hole's centre
PALM = (262, 12)  # where things lie in the palm
HAND_C = (150, 230)  # the hole's centre in the close-up
# The fish skeletons on the floor at the wall's foot under the arm (x, y, scale): in the hand's
# close-up and in the main view, where they keep clear of the pool's rim (the pool's close-up
# does not reach that far back).
BONES_C = [(170, 372, 0.8), (290, 388, 0.9)]
DEAD_FISH_C = (420, 352, 1.3)  # the one the hand drops, under the palm
BONES_M = [(70, FLOOR_Y + 9, 0.4), (118, FLOOR_Y + 9, 0.42)]
DEAD_FISH_M = (170, FLOOR_Y + 8, 0.48)
RELIEF_OFF = (250, -158)  # the carving over the hand, from the hole's centre

def hand_relief():
    """The carving over the hand: a fish, laid in the hand, gives a key."""
    s = ['<rect x="-170" y="-42" width="340" height="84" rx="6" fill="url(#stoneTop)" stroke="#3a3026" stroke-width="3"/>',
         '<rect x="-162" y="-34" width="324" height="68" rx="4" fill="none" stroke="#6a5e4e" stroke-width="2"/>']
    ink = "#3a2a1c"
    s.append(place(sign("fish", 24, ink), -118, 0, 1))
    s.append('<path d="M-78 0 H-52 M-60 -8 L-50 0 L-60 8" fill="none" stroke="%s" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/>' % ink)
    # an open hand with a fish on its palm
    s.append('<path d="M-36 10 C-20 18 20 18 34 6 C40 0 36 -6 28 -4 L20 -2 L22 -22 C22 -28 14 -28 14 -22 L12 -4 L10 -26 C10 -32 2 -32 2 -26 L2 -4 '
             'L-4 -24 C-6 -30 -14 -28 -12 -22 L-8 -2 L-18 -16 C-22 -20 -28 -16 -26 -12 L-18 4 C-24 4 -32 4 -36 10 Z" fill="none" stroke="%s" stroke-width="3" stroke-linejoin="round"/>' % ink)
    s.append(place(sign("fish", 13, ink), 4, 2, 1))
    s.append('<path d="M52 0 H78 M70 -8 L80 0 L70 8" fill="none" stroke="%s" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/>' % ink)
    s.append(place(key_shape(0.75, ink), 96, 0, 1))
    return "".join(s)

def fish_bones():
    """A fish skeleton, about 70 long, drawn around its middle."""
    return ('<path d="M-30 0 H30" stroke="#e8e0cc" stroke-width="3" stroke-linecap="round"/>'
            + "".join('<path d="M%d -10 Q%d 0 %d 10" fill="none" stroke="#e8e0cc" stroke-width="2" stroke-linecap="round"/>' % (x, x + 4, x) for x in range(-22, 22, 7))
            + '<path d="M30 0 C34 -12 48 -12 50 0 C48 12 34 12 30 0 Z" fill="#e8e0cc" stroke="#8a8070" stroke-width="1.2"/>'
            + '<circle cx="42" cy="-2" r="2.5" fill="#3a3026"/>'
            + '<path d="M-30 0 L-44 -11 L-40 0 L-44 11 Z" fill="#e8e0cc" stroke="#8a8070" stroke-width="1.2"/>')


# ---------------------------------------------------------------- fish, worm, rope, weapons, key, goblet
def fish_shape(s=1.0):
    """The golden carp, about 120 long at s = 1, head to the right, drawn around its middle."""
    body = ('<path d="M-46 0 C-30 -26 24 -30 52 -6 C58 0 58 4 52 8 C24 30 -30 26 -46 0 Z" fill="url(#fishG)" stroke="#6a2a0c" stroke-width="2"/>'
            '<path d="M-44 0 L-66 -20 C-62 -6 -62 6 -66 20 Z" fill="#f0a040" stroke="#6a2a0c" stroke-width="2" stroke-linejoin="round"/>'
            '<path d="M-6 -22 C4 -34 18 -32 24 -22 Z M-4 20 C4 28 14 28 18 20 Z" fill="#f0a040" stroke="#6a2a0c" stroke-width="1.5"/>'
            '<path d="M30 -14 C24 -4 24 8 30 14" fill="none" stroke="#8a3a10" stroke-width="2"/>'
            + "".join('<path d="M%d -8 q5 6 0 12 M%d 6 q5 6 0 10" fill="none" stroke="#c86420" stroke-width="1.5" opacity="0.8"/>' % (x, x - 4) for x in (-20, -6, 8))
            + '<circle cx="40" cy="-4" r="4.5" fill="#fff6d8" stroke="#3a1a08" stroke-width="1"/><circle cx="41" cy="-4" r="2.2" fill="#1a0a04"/>')
    return '<g transform="scale(%s)">%s</g>' % (s, body)

def worm_shape(s=1.0, lw=9):
    """The pink earthworm, a curled S about 90 long at s = 1."""
    d = "M-42 10 C-30 -14 -14 -14 -4 2 C6 18 24 18 34 -4 C38 -12 44 -14 46 -8"
    return ('<g transform="scale(%s)"><path d="%s" fill="none" stroke="#5a2230" stroke-width="%s" stroke-linecap="round"/>'
            '<path d="%s" fill="none" stroke="url(#wormG)" stroke-width="%s" stroke-linecap="round"/>'
            '<path d="M-12 -8 l2 5 M-4 -4 l3 4 M14 12 l1 -5" stroke="#94404e" stroke-width="1.5"/>'
            '<path d="M-38 2 C-30 -10 -20 -10 -12 -4" fill="none" stroke="#f8d0c8" stroke-width="2" opacity="0.7" stroke-linecap="round"/></g>') % (s, d, lw + 3, d, lw)

def rope_path(d, w=8):
    return ('<path d="%s" fill="none" stroke="#4a3418" stroke-width="%s" stroke-linecap="round"/>' % (d, w + 3)
            + '<path d="%s" fill="none" stroke="url(#ropeG)" stroke-width="%s" stroke-linecap="round"/>' % (d, w)
            + '<path d="%s" fill="none" stroke="#6a4a22" stroke-width="%s" stroke-dasharray="%s %s" stroke-linecap="butt"/>' % (d, w * 0.85, w * 0.35, w * 0.6))

def rope_coil():
    """A coiled rope around (0, 0), about 60 wide."""
    s = ""
    for i, (rx, ry) in enumerate(((26, 16), (20, 12), (13, 8))):
        s += rope_path(ellipse_d(0, i * 3 - 3, rx, ry), 6)
    s += rope_path("M20 8 C30 16 34 24 28 30", 6)
    return s

def sword_shape():
    """The sword lying flat, point to the right, about 210 long, hilt round (0, 0)."""
    return ('<path d="M24 -7 L196 -5 L214 0 L196 5 L24 7 Z" fill="url(#steelG)" stroke="#3a424a" stroke-width="2"/>'
            '<path d="M28 0 H196" stroke="#8a949e" stroke-width="1.5"/>'
            '<path d="M30 -3 H180" stroke="#ffffff" stroke-width="1.2" opacity="0.8"/>'
            '<rect x="14" y="-24" width="10" height="48" rx="3" fill="url(#brassG)" stroke="#5a3e10" stroke-width="1.5"/>'
            '<rect x="-30" y="-5" width="44" height="10" rx="3" fill="#4a2a12" stroke="#2a1608" stroke-width="1.5"/>'
            '<path d="M-24 -5 l6 10 M-14 -5 l6 10 M-4 -5 l6 10" stroke="#7c4b25" stroke-width="2"/>'
            '<circle cx="-34" cy="0" r="8" fill="url(#brassG)" stroke="#5a3e10" stroke-width="1.5"/>')

def spear_shape(length=300, w=8, tip_w=12, tip_l=40):
    """The spear upright, its foot at (0, 0), its iron point at the top."""
    L, h = length, w / 2
    return ('<rect x="%.1f" y="%d" width="%.1f" height="%d" rx="3" fill="url(#shaftG)" stroke="#2a1608" stroke-width="1.5"/>' % (-h, -L + tip_l, w, L - tip_l)
            + '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="2" fill="url(#ironDark)" stroke="#141414" stroke-width="1"/>' % (-h - 2, -L + tip_l * 0.85, w + 4, tip_l * 0.35)
            + '<path d="M0 %d L%.1f %.1f L0 %.1f L%.1f %.1f Z" fill="url(#steelG)" stroke="#3a424a" stroke-width="1.5" stroke-linejoin="round"/>' % (
                -L, tip_w, -L + tip_l * 0.75, -L + tip_l, -tip_w, -L + tip_l * 0.75)
            + '<path d="M0 %.1f V%.1f" stroke="#8a949e" stroke-width="1.2"/>' % (-L + 4, -L + tip_l * 0.9)
            + '<rect x="%.1f" y="-8" width="%.1f" height="8" rx="2" fill="url(#ironDark)"/>' % (-h - 1, w + 2))

def key_shape(s=1.0, col=None):
    """A brass key, bow to the left at (0, 0), about 64 long at s = 1 (col: one flat colour)."""
    f = col or "url(#brassG)"
    st = 'stroke="%s" stroke-width="1"' % ("none" if col else "#5a3e10")
    return ('<g transform="scale(%s)"><circle cx="0" cy="0" r="11" fill="none" stroke="%s" stroke-width="6"/>' % (s, f)
            + '<rect x="10" y="-3.5" width="44" height="7" rx="2" fill="%s" %s/>' % (f, st)
            + '<rect x="40" y="3" width="6" height="10" fill="%s" %s/><rect x="49" y="3" width="5" height="8" fill="%s" %s/></g>' % (f, st, f, st))

def goblet(s=1.0, water=False):
    """The silver goblet, standing on (0, 0), about 80 high at s = 1."""
    b = ('<ellipse cx="0" cy="-2" rx="22" ry="6" fill="url(#silverG)" stroke="#3a424a" stroke-width="1.5"/>'
         '<path d="M-5 -6 L-4 -34 L4 -34 L5 -6 Z" fill="url(#silverG)" stroke="#3a424a" stroke-width="1.5"/>'
         '<ellipse cx="0" cy="-36" rx="8" ry="3.5" fill="url(#silverG)" stroke="#3a424a" stroke-width="1.2"/>'
         '<path d="M-28 -78 C-28 -52 -14 -38 0 -38 C14 -38 28 -52 28 -78 Z" fill="url(#silverG)" stroke="#3a424a" stroke-width="2"/>'
         '<ellipse cx="0" cy="-78" rx="28" ry="7" fill="%s" stroke="#3a424a" stroke-width="2"/>' % ("url(#drinkG)" if water else "#3a424a")
         + ('<ellipse cx="-6" cy="-79" rx="12" ry="2.5" fill="#e8fbff" opacity="0.8"/>' if water else '<ellipse cx="0" cy="-76" rx="22" ry="4.5" fill="#1e2328"/>')
         + '<path d="M-28 -64 H28" stroke="url(#brassG)" stroke-width="4"/>'
         '<circle cx="0" cy="-56" r="4" fill="#3a8ea4" stroke="#3a424a" stroke-width="1"/>'
         '<path d="M-18 -70 C-18 -56 -10 -48 -4 -46" fill="none" stroke="#ffffff" stroke-width="2.5" opacity="0.6" stroke-linecap="round"/>')
    if water:
        b += '<path d="M20 -74 q3 10 1 16 q-4 -6 -1 -16z" fill="#6fb4d4" stroke="#3a7ea4" stroke-width="0.8"/>'
    return '<g transform="scale(%s)">%s</g>' % (s, b)


# ---------------------------------------------------------------- the pool
POOL_RX, POOL_RY = 262, 104
POST = (246, -86)   # the mooring post's foot on the pool's back rim (right)
RING = (-238, -88)  # the iron ring in the rim (left) that the rope is tied to
ROPE_PTS = [(RING[0] + 10, RING[1] - 6), (-120, RING[1] - 2), (100, RING[1] - 20), (POST[0] - 8, POST[1] - 62)]
ROPE_D = "M%d %d C%d %d %d %d %d %d" % tuple(v for pt in ROPE_PTS for v in pt)
FRAY_T = (0.50, 0.57)  # the worn thin spot along the rope, where a blade would go through

def bezier_part(pts, t0, t1):
    """The piece of a cubic from t0 to t1, as its four control points."""
    def split(q, t):  # de Casteljau: the control points of the part before t and after t
        a = [(q[i][0] + (q[i + 1][0] - q[i][0]) * t, q[i][1] + (q[i + 1][1] - q[i][1]) * t) for i in range(3)]
        b = [(a[i][0] + (a[i + 1][0] - a[i][0]) * t, a[i][1] + (a[i + 1][1] - a[i][1]) * t) for i in range(2)]
        c = (b[0][0] + (b[1][0] - b[0][0]) * t, b[0][1] + (b[1][1] - b[0][1]) * t)
        return [q[0], a[0], b[0], c], [c, b[1], a[2], q[3]]
    after = split(pts, t0)[1]
    return split(after, (t1 - t0) / (1 - t0))[0] if t1 < 1 else after

def curve_d(q):
    return "M%.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f" % tuple(v for pt in q for v in pt)

def tarred_knot(x, y, rx, ry):
    """A knot soaked in black tar: a glossy lump no fingers could pick open."""
    return ('<ellipse cx="%d" cy="%d" rx="%d" ry="%d" fill="#140c06" stroke="#050302" stroke-width="1.5"/>' % (x, y, rx, ry)
            + '<path d="M%d %d q%d %d %d %d" fill="none" stroke="#050302" stroke-width="2"/>' % (x - rx + 3, y, rx - 3, -ry + 1, 2 * rx - 6, 0)
            + '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#9a8a70" opacity="0.8"/>' % (x - rx * 0.35, y - ry * 0.45, rx * 0.3, ry * 0.22)
            + '<path d="M%d %d q2 5 0 %d" fill="none" stroke="#140c06" stroke-width="3" stroke-linecap="round"/>' % (x + rx * 0.3, y + ry - 1, ry))  # a drip

def rope_fray():
    """The worn spot: the rope thinned to a few strands, loose fibres sticking out at both ends of
    it, and a glint on the strands, where one stroke of a blade would part it."""
    a, b = (bezier_part(ROPE_PTS, t, t) for t in FRAY_T)
    (ax, ay), (bx, by) = a[0], b[0]
    s = rope_path(curve_d(bezier_part(ROPE_PTS, *FRAY_T)), 3.2)
    for (x, y), side in (((ax, ay), -1), ((bx, by), 1)):
        for dx, dy in ((3, -9), (5, -4), (6, 3), (4, 8), (1, -11)):
            s += '<path d="M%.1f %.1f q%.1f %.1f %.1f %.1f" fill="none" stroke="#e8d4a0" stroke-width="1.3" stroke-linecap="round"/>' % (
                x, y + dy * 0.4, side * dx * 0.6, dy * 0.3, side * dx, dy)
    gx, gy = (ax + bx) / 2, (ay + by) / 2 - 3
    s += glow(gx, gy, 14, "sheen")
    s += '<path d="M%.1f %.1f l1.6 -5.4 l1.6 5.4 l5.4 1.6 l-5.4 1.6 l-1.6 5.4 l-1.6 -5.4 l-5.4 -1.6 Z" fill="#fffdf0"/>' % (gx - 1.6, gy - 1.6)
    return s

def pool_basin():
    s = ['<ellipse cx="0" cy="6" rx="%d" ry="%d" fill="#1e1712" opacity="0.6"/>' % (POOL_RX + 30, POOL_RY + 24),
         '<ellipse cx="0" cy="0" rx="%d" ry="%d" fill="url(#stoneTop)" stroke="#2a221a" stroke-width="3"/>' % (POOL_RX + 26, POOL_RY + 20)]
    for i in range(18):  # the rim's stone blocks
        a = 2 * math.pi * i / 18
        c, d = math.cos(a), math.sin(a)
        s.append('<path d="M%.1f %.1f L%.1f %.1f" stroke="#5d5246" stroke-width="2.5"/>' % (c * POOL_RX, d * POOL_RY, c * (POOL_RX + 26), d * (POOL_RY + 20)))
    return "".join(s)

def pool_water():
    rnd = random.Random(160)
    s = ['<ellipse cx="0" cy="0" rx="%d" ry="%d" fill="url(#waterG)" stroke="#2a221a" stroke-width="3"/>' % (POOL_RX, POOL_RY),
         '<path d="M%d 0 A%d %d 0 0 1 %d 0 A%d %d 0 0 0 %d 0 Z" fill="#0a242e" opacity="0.6"/>' % (-POOL_RX, POOL_RX, POOL_RY, POOL_RX, POOL_RX, POOL_RY - 22, -POOL_RX)]
    for _ in range(14):  # pebbles on the bottom
        x, y = rnd.uniform(-200, 200), rnd.uniform(10, 80)
        s.append('<ellipse cx="%.0f" cy="%.0f" rx="%.1f" ry="%.1f" fill="#5a8a8e" opacity="0.5"/>' % (x, y, rnd.uniform(6, 12), rnd.uniform(3, 5)))
    s.append('<ellipse cx="-60" cy="40" rx="120" ry="24" fill="url(#sheen)"/>')
    s.append('<path d="M-150 50 q20 -6 40 0 M60 66 q24 -6 48 0 M120 20 q16 -5 32 0" fill="none" stroke="#bfe6f5" stroke-width="2" opacity="0.5"/>')
    return "".join(s)

def pool_post():
    x, y = POST
    return ('<ellipse cx="%d" cy="%d" rx="16" ry="6" fill="#000" opacity="0.35"/>' % (x, y + 2)
            + '<rect x="%d" y="%d" width="26" height="80" rx="5" fill="url(#shaftG)" stroke="#2a1608" stroke-width="2.5"/>' % (x - 13, y - 78)
            + '<ellipse cx="%d" cy="%d" rx="13" ry="5" fill="#b07a45" stroke="#2a1608" stroke-width="2"/>' % (x, y - 78)
            + '<path d="M%d %d h20 M%d %d h20" stroke="#4a2a12" stroke-width="2"/>' % (x - 10, y - 40, x - 10, y - 24))

def pool_ring():
    x, y = RING
    return ('<rect x="%d" y="%d" width="14" height="10" rx="2" fill="url(#ironDark)"/>' % (x - 7, y - 4)
            + '<ellipse cx="%d" cy="%d" rx="11" ry="9" fill="none" stroke="url(#ironG)" stroke-width="5"/>' % (x + 4, y - 6))

def pool_rope():
    """The rope, tied hard round the ring and the post, slung along the pool's back rim."""
    px, py = POST
    rx, ry = RING
    s = "".join(rope_path(curve_d(bezier_part(ROPE_PTS, t0, t1)), 9) for t0, t1 in ((0, FRAY_T[0]), (FRAY_T[1], 1)))
    s += rope_fray()
    s += rope_path("M%d %d c14 -8 24 4 10 12 c-12 6 -24 -2 -10 -12" % (rx + 6, ry - 10), 7)  # knot on the ring
    s += tarred_knot(rx + 12, ry - 6, 10, 7)
    for k in range(3):  # turns round the post, a tarred knot
        s += rope_path("M%d %d h28" % (px - 14, py - 64 + k * 7), 7)
    s += tarred_knot(px + 6, py - 56, 12, 8)
    return s

def pool_fish():
    return place(fish_shape(0.9), -40, 34, 1) + '<path d="M20 58 q24 -6 48 0" fill="none" stroke="#bfe6f5" stroke-width="2" opacity="0.6"/>'

def pool_frieze():
    """The carving over the pool: a fisher holds a spear with a line tied on, a hook, a worm, a fish."""
    ink = "#3a2a1c"
    s = ['<rect x="-190" y="-44" width="380" height="88" rx="6" fill="url(#stoneTop)" stroke="#3a3026" stroke-width="3"/>',
         '<rect x="-182" y="-36" width="364" height="72" rx="4" fill="none" stroke="#6a5e4e" stroke-width="2"/>']
    # a kneeling fisher
    s.append('<circle cx="-150" cy="-16" r="9" fill="%s"/>' % ink)
    s.append('<path d="M-152 -6 L-146 14 L-130 18 L-126 34 M-148 4 L-130 -6" fill="none" stroke="%s" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>' % ink)
    # the spear as a rod, point up and out, with the line tied on
    s.append('<path d="M-132 -4 L-30 -28" stroke="%s" stroke-width="4" stroke-linecap="round"/>' % ink)
    s.append('<path d="M-30 -28 L-18 -34 L-24 -22 Z" fill="%s"/>' % ink)
    s.append('<path d="M-44 -25 C-20 -10 -6 10 -2 26" fill="none" stroke="%s" stroke-width="2"/>' % ink)
    # the hook (as the earring is bent) and the worm on it
    s.append('<path d="M-2 24 V30 C-2 38 -12 38 -12 30" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round"/>' % ink)
    s.append('<path d="M-8 34 c4 -6 10 -6 12 0" fill="none" stroke="#a04a5a" stroke-width="3.5" stroke-linecap="round"/>')
    # waves and the fish swimming to it
    s.append('<path d="M-60 20 q10 -6 20 0 t20 0 t20 0 t20 0 t20 0 t20 0" fill="none" stroke="%s" stroke-width="2.5"/>' % ink)
    s.append(place(sign("fish", 18, ink), 70, 28, -1, 1))
    # an arrow: then the fish goes to the hand
    s.append('<path d="M104 0 H130 M122 -8 L132 0 L122 8" fill="none" stroke="%s" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/>' % ink)
    s.append('<path d="M146 14 C154 18 170 18 176 8 L170 6 L172 -10 M166 6 L166 -14 M160 6 L158 -12 M154 8 L150 -6" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>' % ink)
    return "".join(s)

def hook_in_water():
    """The cast line with the worm on the hook, dipping into the pool near the fish."""
    return ('<path d="M70 -400 L34 10" stroke="#e8e0cc" stroke-width="2"/>'
            '<ellipse cx="34" cy="12" rx="26" ry="8" fill="none" stroke="#bfe6f5" stroke-width="2" opacity="0.8"/>'
            '<ellipse cx="34" cy="14" rx="44" ry="14" fill="none" stroke="#bfe6f5" stroke-width="1.5" opacity="0.5"/>'
            '<g opacity="0.7">' + place(earring(), 34, 14, 0.7) + place(worm_shape(0.28, 10), 22, 44, 1) + '</g>')


# ---------------------------------------------------------------- the well shaft and its lock
DIAL_W, DIAL_H = 64, 64
DIAL_XS = [-144, -48, 48, 144]  # dial centres on the shaft's front, left to right
DIAL_Y = 132                    # dial centres' height

def shaft_head():
    """The square stone well-head seen from the front and above; the opening round (0, 0)."""
    s = ['<ellipse cx="0" cy="176" rx="250" ry="20" fill="#000" opacity="0.35"/>',
         # top of the rim
         '<path d="M-196 -96 H196 L236 88 H-236 Z" fill="url(#stoneTop)" stroke="#2a221a" stroke-width="3" stroke-linejoin="round"/>',
         '<path d="M-120 -96 L-140 88 M120 -96 L140 88 M-214 0 H-150 M150 0 H214" stroke="#6a5e4e" stroke-width="2"/>',
         # the front face, where the dials sit
         '<path d="M-236 88 H236 V176 H-236 Z" fill="url(#stoneFront)" stroke="#2a221a" stroke-width="3"/>',
         '<path d="M-236 96 H236" stroke="#a39788" stroke-width="2" opacity="0.6"/>']
    for x in DIAL_XS:  # the sockets the dials turn in
        s.append('<rect x="%d" y="%d" width="%d" height="%d" rx="6" fill="#2a221a"/>' % (x - DIAL_W / 2 - 5, DIAL_Y - DIAL_H / 2 - 5, DIAL_W + 10, DIAL_H + 10))
    s.append('<ellipse cx="0" cy="-4" rx="150" ry="66" fill="url(#shaftHole)" stroke="#2a221a" stroke-width="3"/>')
    return "".join(s)

def shaft_cover(plain=False):
    """The round iron cover on the opening; cast on it a crowned face with four blank medallions
    and, unless plain (too small to read in the main view), the words beside it."""
    s = ['<ellipse cx="0" cy="4" rx="166" ry="74" fill="#000" opacity="0.4"/>',
         '<ellipse cx="0" cy="-4" rx="162" ry="70" fill="url(#ironG)" stroke="#1c1e22" stroke-width="3"/>',
         '<ellipse cx="0" cy="-4" rx="146" ry="60" fill="none" stroke="#2a2e34" stroke-width="2.5"/>']
    for i in range(12):
        a = 2 * math.pi * i / 12
        s.append('<circle cx="%.1f" cy="%.1f" r="3" fill="#2a2e34"/>' % (154 * math.cos(a), -4 + 65 * math.sin(a)))
    # the crowned face, squashed as the cover lies flat
    s.append('<g transform="translate(-62 -8) scale(0.26 0.17)">%s</g>' % (
        '<path d="M0 -160 C78 -160 116 -112 116 -40 C116 40 96 110 62 140 C40 158 -40 158 -62 140 C-96 110 -116 40 -116 -40 C-116 -112 -78 -160 0 -160 Z" fill="#4b545e" stroke="#1c1e22" stroke-width="8"/>'
        '<path d="M-112 -96 C-70 -118 70 -118 112 -96 L108 -66 C66 -86 -66 -86 -108 -66 Z" fill="#9aa3ad" stroke="#1c1e22" stroke-width="6"/>'
        + "".join('<circle cx="%d" cy="%.1f" r="20" fill="#c9d1d9" stroke="#1c1e22" stroke-width="6"/>' % (-75 + i * 50, -94 + abs(-75 + i * 50) * 0.06) for i in range(4))
        + '<path d="M-80 -30 h50 M30 -30 h50 M-40 80 q40 20 80 0" fill="none" stroke="#1c1e22" stroke-width="10"/>'))
    if not plain:
        s.append(text(58, -20, "SET THE", 16, "#1c1e22"))
        s.append(text(58, 0, "SIGNS OF", 16, "#1c1e22"))
        s.append(text(58, 20, "THE CROWN", 16, "#1c1e22"))
    s.append('<ellipse cx="-128" cy="-4" rx="9" ry="5" fill="none" stroke="#1c1e22" stroke-width="4"/>')
    return "".join(s)

def shaft_open_inside():
    """The opening with the cover dragged off: stone walls going down, the chest at the bottom."""
    return ('<ellipse cx="0" cy="-4" rx="150" ry="66" fill="url(#shaftHole)" stroke="#2a221a" stroke-width="3"/>'
            '<path d="M-150 -4 C-150 -40 -80 -66 0 -66 C80 -66 150 -40 150 -4 C130 -30 70 -46 0 -46 C-70 -46 -130 -30 -150 -4 Z" fill="#4a4036"/>'
            '<path d="M-100 -50 l4 16 M-40 -62 l2 14 M40 -62 l-2 14 M100 -50 l-4 16" stroke="#2a221a" stroke-width="2"/>')

CHEST_AT = (-70, 14)  # the chest at the shaft's bottom, in the shaft's coordinates, left of the cover
def small_chest(open_=False):
    """The chest seen from above at the bottom of the shaft, about 96 wide."""
    x, y = CHEST_AT
    s = ('<rect x="%d" y="%d" width="96" height="40" rx="3" fill="url(#woodFront)" stroke="#1a0d05" stroke-width="2"/>' % (x - 48, y - 16)
         + '<rect x="%d" y="%d" width="96" height="6" fill="url(#ironDark)"/><rect x="%d" y="%d" width="6" height="40" fill="url(#ironDark)"/><rect x="%d" y="%d" width="6" height="40" fill="url(#ironDark)"/>' % (
             x - 48, y + 4, x - 30, y - 16, x + 24, y - 16))
    if open_:
        s += ('<rect x="%d" y="%d" width="88" height="22" fill="url(#redCloth)" stroke="#1a0d05" stroke-width="1.5"/>' % (x - 44, y - 14)
              + '<path d="M%d %d h96 l-6 -30 h-84 z" fill="url(#woodTop)" stroke="#1a0d05" stroke-width="2"/>' % (x - 48, y - 16))
    else:
        s += ('<rect x="%d" y="%d" width="96" height="22" rx="3" fill="url(#woodTop)" stroke="#1a0d05" stroke-width="2"/>' % (x - 48, y - 18)
              + '<rect x="%d" y="%d" width="12" height="12" rx="2" fill="url(#ironG)" stroke="#1a1c20"/>' % (x - 6, y - 2))
    return s

def shaft_cover_aside(plain=False):
    """The cover dragged aside to the right: it lies flat on the well-head's top, its right edge on
    the rim and its left over the right of the opening, clear of the chest."""
    return '<g transform="translate(78 -12) rotate(-3) scale(0.8)">%s</g>' % shaft_cover(plain)

def dial_frame(kind, lit=False):
    """One stone dial of the lock, showing one sign (frame content, around the dial's centre)."""
    w, h = DIAL_W, DIAL_H
    return ('<rect x="%d" y="%d" width="%d" height="%d" rx="6" fill="url(#stoneG)" stroke="#201a14" stroke-width="2.5"/>' % (-w / 2, -h / 2, w, h)
            + '<rect x="%d" y="%d" width="%d" height="%d" rx="4" fill="none" stroke="#c2b6a4" stroke-width="1.5" opacity="0.7"/>' % (-w / 2 + 5, -h / 2 + 5, w - 10, h - 10)
            + sign(kind, 21, "#1e160e"))

def dial_clips(prefix, cx, cy, scale, labels):
    """The four dials as clips prefix1 to prefix4, one frame per sign in SIGNS order, for a shaft
    at (cx, cy) and scale; labels marks each dial's sign of the code "right" (the lock's own)."""
    clips = []
    for i, x in enumerate(DIAL_XS):
        frames = "".join('<g data-frame="%s">%s</g>' % ("right" if labels and kind == CODE[i] else "", dial_frame(kind)) for kind in SIGNS)
        clips.append('<g id="%s%d" data-clip="true" transform="translate(%.2f %.2f) scale(%.4f)">%s</g>' % (
            prefix, i + 1, cx + x * scale, cy + DIAL_Y * scale, scale, frames))
    return "".join(clips)

def right_frame(kind):
    return SIGNS.index(kind) + 1


# ---------------------------------------------------------------- the worm's corner
def earth_heap():
    """A heap of damp earth with moss and stones at the foot of the wall, about 140 wide, round (0, 0)."""
    rnd = random.Random(61)
    s = ['<ellipse cx="0" cy="18" rx="78" ry="14" fill="#000" opacity="0.35"/>',
         '<path d="M-74 18 C-64 -18 -30 -38 6 -36 C40 -34 66 -14 76 18 Z" fill="url(#earthG)" stroke="#1e140c" stroke-width="2.5"/>',
         '<path d="M-56 -4 C-40 -20 -20 -28 0 -26 C-8 -16 -30 -6 -56 -4 Z" fill="url(#mossG)" opacity="0.9"/>',
         '<path d="M30 -24 C48 -18 62 -6 68 8 C54 0 40 -10 30 -24 Z" fill="url(#mossG)" opacity="0.9"/>']
    for _ in range(9):
        x, y = rnd.uniform(-56, 56), rnd.uniform(-14, 12)
        s.append('<ellipse cx="%.0f" cy="%.0f" rx="%.1f" ry="%.1f" fill="#7b6e60" stroke="#2a221a" stroke-width="1"/>' % (x, y, rnd.uniform(3, 7), rnd.uniform(2, 4)))
    for _ in range(18):
        x, y = rnd.uniform(-60, 60), rnd.uniform(-20, 14)
        s.append('<circle cx="%.0f" cy="%.0f" r="1.5" fill="#1e140c"/>' % (x, y))
    return "".join(s)

WORM_ON_HEAP = (6, -26)


# ---------------------------------------------------------------- placements in the main view
HEAD_M = (300, 128, 0.5)       # head centre and scale in the main view
HAND_M = (62, 150, 0.4)        # the hole's centre and scale
POOL_M = (176, 340, 0.5, 0.36)  # pool centre and scales
DOOR_M = (440, FLOOR_Y)        # the exit door's foot
SPEAR_M = (520, FLOOR_Y - 2)   # the spear's foot, leaning on the wall
SHAFT_M = (560, 322, 0.34)     # the shaft's opening and scale
HEAP_M = (624, FLOOR_Y + 4, 0.5)
SWORD_M = (372, 372, 0.5)      # the sword lying on the floor

def main_view():
    p = Picture()
    p.add(bricks(0, 0, 690, FLOOR_Y), floor(FLOOR_Y))
    p.add(torch(24, 52), torch(612, 60))
    hx, hy, hs = HEAD_M
    p.add(node("head", place(head_plaque() + head_face(), hx, hy, hs),
               hit=ellipse_d(hx, hy - 4, 76, 88) + " " + rect_d(hx + 50, hy + 10, 34, 34) + " " + rect_d(hx - 60, hy + 80, 120, 24)))
    p.add(state("_headEaring", place(earring(), hx + EAR_LOBE[0] * hs, hy + EAR_LOBE[1] * hs, hs), hidden=False))
    p.add(state("_headWater", place(mouth_water(), hx, hy, hs)))
    # the exit: a stone slab in an arch, that sinks away at the end
    p.add(place(door_closed(), DOOR_M[0], DOOR_M[1], 0.9))
    p.add(node("exit", place(door_open(), DOOR_M[0], DOOR_M[1], 0.9), hit=rect_d(DOOR_M[0] - 40, DOOR_M[1] - 164, 80, 164), hidden=True))
    # the hand in the left wall, and old fish bones on the floor beneath it
    ax, ay, as_ = HAND_M
    p.clips.append(ARM_CLIP)
    p.add(place(wall_hole(), ax, ay, as_))
    p.add("".join(place(fish_bones(), x, y, s) for x, y, s in BONES_M))
    p.add(place(hand_relief(), ax + RELIEF_OFF[0] * as_, ay + RELIEF_OFF[1] * as_, as_))
    p.add(node("hand", place(hand_arm(), ax, ay, as_), hit=rect_d(ax - 30, ay - 30, 190, 64)))
    p.add(state("_handBones", place(fish_bones(), *DEAD_FISH_M)))
    p.add(state("_handKey", place(key_shape(0.42), ax + PALM[0] * as_ - 12, ay + PALM[1] * as_ - 4, 1)))
    # the spear leaning on the wall
    sx, sy = SPEAR_M
    p.add(node("spear", '<g transform="translate(%d %d) rotate(8)">%s</g>' % (sx, sy, spear_shape(210)),
               hit="M%d %d L%d %d L%d %d L%d %d Z" % (sx - 10, sy + 4, sx + 10, sy + 4, sx + 42, sy - 212, sx + 20, sy - 214)))
    # the worm's corner
    ex, ey, es = HEAP_M
    p.add(node("worm", place(earth_heap(), ex, ey, es), hit=rect_d(ex - 42, ey - 24, 84, 36)))
    p.add(state("_earthWorm", place(worm_shape(0.3), ex + WORM_ON_HEAP[0] * es, ey + WORM_ON_HEAP[1] * es + 2, 1), hidden=False))
    # the pool
    px, py, psx, psy = POOL_M
    p.add(node("fish", place(pool_basin() + pool_water() + pool_ring() + pool_post(), px, py, psx, psy),
               hit=ellipse_d(px, py, (POOL_RX + 26) * psx, (POOL_RY + 20) * psy) + " " + rect_d(px + POST[0] * psx - 10, py + (POST[1] - 80) * psy, 20, 80 * psy)))
    p.add(state("_poolFish", place(pool_fish(), px, py, psx, psy), hidden=False))
    p.add(state("_poolRope", place(pool_rope(), px, py, psx, psy), hidden=False))
    # the shaft
    cx, cy, cs = SHAFT_M
    p.add(node("shaft", place(shaft_head() + shaft_cover(plain=True), cx, cy, cs),
        hit="M%.1f %.1f H%.1f L%.1f %.1f V%.1f H%.1f V%.1f Z" % (cx - 196 * cs, cy - 96 * cs, cx + 196 * cs, cx + 236 * cs, cy + 88 * cs, cy + 176 * cs, cx - 236 * cs, cy + 88 * cs)))
    p.add(dial_clips("_code", cx, cy, cs, labels=False))
    p.add(state("_shaftOpen", place(shaft_open_inside() + small_chest() + shaft_cover_aside(plain=True), cx, cy, cs)))
    p.add(state("_shaftChestOpen", place(small_chest(open_=True), cx, cy, cs)))
    # the sword on the floor
    wx, wy, ws = SWORD_M
    p.add(node("sword", '<g transform="translate(%d %d) rotate(-12) scale(%s)">%s</g>' % (wx, wy, ws, sword_shape()),
               hit="M%d %d L%d %d L%d %d L%d %d Z" % (wx - 26, wy - 6, wx + 104, wy - 36, wx + 112, wy - 14, wx - 20, wy + 16)))
    p.add(vignette())
    p.write("scenes/SceneMain", "the grotto of the thirsty head: the hand in the wall, the head with its crown and earring, the sealed door, the pool, the shaft, the worm's corner")


# ---------------------------------------------------------------- close-ups
def closeup_bg(fy=330, seed=160):
    return bricks(0, 0, 690, fy, 92, 44, seed) + floor(fy, 90, (40,))

def scene_head():
    p = Picture()
    p.add(bricks(0, 0, 690, 405, 92, 44, 161), glow(345, 180, 300))
    hx, hy = 345, 176
    p.add(place(head_plaque(), hx, hy, 1))
    p.add(place(head_face(), hx, hy, 1))
    p.add(node("mouth", "", hit=ellipse_d(hx, hy + 80, 60, 36)))
    p.add(state("_water", place(mouth_water(), hx, hy, 1)))
    p.add(node("earing", place(earring(), hx + EAR_LOBE[0], hy + EAR_LOBE[1], 1), hit=rect_d(hx + EAR_LOBE[0] - 14, hy + EAR_LOBE[1] - 10, 48, 66)))
    p.add(vignette())
    p.write("scenes/SceneHead", "the great stone head close up: the gold crown with four signs, the dry open mouth, the hook-shaped gold earring")


def scene_hand():
    p = Picture()
    p.add(bricks(0, 0, 690, 330, 92, 44, 162), floor(330, 90, (40,)), glow(360, 200, 280))
    hx, hy = HAND_C
    p.add(place(hand_relief(), hx + RELIEF_OFF[0], hy + RELIEF_OFF[1], 1))
    # old bones on the floor under the arm
    p.add("".join(place(fish_bones(), x, y, s) for x, y, s in BONES_C))
    p.add(place(wall_hole(), hx, hy, 1))
    x0, y0, x1, y1 = HAND_BBOX
    p.clips.append(ARM_CLIP)
    p.add(node("placeFish", place(hand_arm(), hx, hy, 1), hit=rect_d(hx + 190, hy - 54, 190, 124)))
    p.add(state("_fish", place(fish_shape(0.8), hx + PALM[0], hy + PALM[1] - 6, 1)))
    # the hand drawn back into the wall: the bricks and the empty hole again
    p.clips.append('<clipPath id="armArea"><rect x="%d" y="%d" width="%d" height="%d"/></clipPath>' % (hx + x0 + 40, hy + y0, x1 - x0, y1 - y0 + 10))
    p.add(state("_noHand", '<g clip-path="url(#armArea)">%s%s</g>' % (bricks(0, 0, 690, 330, 92, 44, 162), glow(360, 200, 280)) + place(wall_hole(), hx, hy, 1)))
    p.add(state("_deadFish", place(fish_bones(), *DEAD_FISH_C)))
    p.add(node("key", place(key_shape(0.9), hx + PALM[0] - 30, hy + PALM[1] - 2, 1), hit=rect_d(hx + PALM[0] - 46, hy + PALM[1] - 20, 92, 38), hidden=True))
    p.add(vignette())
    p.write("scenes/SceneHand", "the stone hand reaching out of the wall, its palm up; over it a carving: a fish laid in the hand gives a key")

POOL_C = (345, 262)

def scene_fish():
    p = Picture()
    p.add(bricks(0, 0, 690, 140, 92, 44, 163), floor(140, 90, (60, 150)), glow(345, 120, 300))
    p.add(place(pool_frieze(), 345, 62, 1))
    px, py = POOL_C
    p.add(place(pool_basin() + pool_ring() + pool_post(), px, py, 1))
    p.add(node("water", place(pool_water(), px, py, 1)))
    p.add(state("_fish", place(pool_fish(), px, py, 1), hidden=False))
    p.add(state("_hook", place(hook_in_water(), px, py, 1)))
    # the rope: a hit band along its whole length and both knots
    band = "M%d %d L%d %d L%d %d L%d %d Z" % (px + RING[0] - 12, py + RING[1] - 30, px + POST[0] + 22, py + POST[1] - 84,
                                               px + POST[0] + 22, py + POST[1] - 26, px + RING[0] - 12, py + RING[1] + 10)
    p.add(node("rope", place(pool_rope(), px, py, 1), hit=band))
    p.add(vignette())
    p.write("scenes/SceneFish", "the pool close up: a golden carp, a rope tied hard from an iron ring to a post; over it a carving of a fisher with a spear for a rod")

SHAFT_C = (345, 178)

def scene_shaft():
    p = Picture()
    p.add(bricks(0, 0, 690, 60, 92, 44, 164), floor(60, 110, (120, 260)), glow(345, 200, 320))
    cx, cy = SHAFT_C
    p.add(place(shaft_head(), cx, cy, 1))
    p.add(place(shaft_cover(), cx, cy, 1))
    p.add('<g id="puzzles">%s</g>' % dial_clips("code", cx, cy, 1, labels=True))
    p.add(state("_open", place(shaft_open_inside() + small_chest() + shaft_cover_aside(), cx, cy, 1)))
    p.add(state("_chestOpen", place(small_chest(open_=True), cx, cy, 1)))
    chx, chy = cx + CHEST_AT[0], cy + CHEST_AT[1]
    p.add(hotspot("chest", rect_d(chx - 56, chy - 40, 112, 70)))
    p.add(vignette())
    p.write("scenes/SceneShaft", "the well shaft: a round iron cover with a crowned face cast on it, four stone dials in the rim's front; open, the cover lies aside and a chest stands at the bottom")

def scene_worm():
    p = Picture()
    p.add(bricks(0, 0, 690, 250, 92, 44, 165), floor(250, 90, (60,)), glow(345, 200, 280))
    hx, hy = 345, 300
    p.add(place(earth_heap(), hx, hy, 2.6))
    wx, wy = hx + WORM_ON_HEAP[0] * 2.6, hy + WORM_ON_HEAP[1] * 2.6 + 6
    p.add(node("worm", place(worm_shape(1.3), wx, wy, 1), hit=rect_d(wx - 70, wy - 36, 140, 64)))
    p.add(vignette())
    p.write("scenes/SceneWorm", "the corner of damp earth and moss at the foot of the wall, a fat earthworm on top")

def scene_chest():
    """The chest's zoom view, drawn at the room area's own coordinates (shown at 0, 0)."""
    p = Picture()
    p.add('<rect x="130" y="34" width="430" height="336" rx="12" fill="#2a1e14" stroke="url(#brassG)" stroke-width="5"/>',
          '<rect x="146" y="50" width="398" height="304" rx="8" fill="#3a2a1c"/>')
    p.clips.append('<clipPath id="panel"><rect x="146" y="50" width="398" height="304" rx="8"/></clipPath>')
    p.add('<g clip-path="url(#panel)">%s</g>' % glow(345, 190, 230))
    cx, cy = 345, 232  # the front's top middle
    body = ('<rect x="%d" y="%d" width="300" height="110" rx="6" fill="url(#woodFront)" stroke="#1a0d05" stroke-width="3"/>' % (cx - 150, cy)
            + "".join('<rect x="%d" y="%d" width="16" height="110" fill="url(#ironDark)" stroke="#141414"/>' % (x, cy) for x in (cx - 120, cx + 104))
            + '<rect x="%d" y="%d" width="300" height="14" fill="url(#ironDark)"/>' % (cx - 150, cy + 88)
            + "".join('<circle cx="%d" cy="%d" r="3" fill="#9aa3ad"/>' % (x, y) for x in (cx - 112, cx + 112) for y in (cy + 14, cy + 50, cy + 78)))
    lock = ('<rect x="%d" y="%d" width="56" height="70" rx="6" fill="url(#ironG)" stroke="#1a1c20" stroke-width="2.5"/>' % (cx - 28, cy + 4)
            + '<circle cx="%d" cy="%d" r="8" fill="#0a0a0a"/><path d="M%d %d h8 l4 24 h-16z" fill="#0a0a0a"/>' % (cx, cy + 30, cx - 4, cy + 32)
            + "".join('<circle cx="%d" cy="%d" r="3" fill="#2a2e34"/>' % (x, y) for x in (cx - 20, cx + 20) for y in (cy + 12, cy + 66)))
    lid = ('<path d="M%d %d V%d C%d %d %d %d %d %d V%d Z" fill="url(#woodTop)" stroke="#1a0d05" stroke-width="3"/>' % (
        cx - 150, cy, cy - 40, cx - 150, cy - 100, cx + 150, cy - 100, cx + 150, cy - 40, cy)
           + '<path d="M%d %d C%d %d %d %d %d %d" fill="none" stroke="#4a2a12" stroke-width="2"/>' % (cx - 150, cy - 44, cx - 140, cy - 96, cx + 140, cy - 96, cx + 150, cy - 44)
           + "".join('<rect x="%d" y="%d" width="16" height="%d" fill="url(#ironDark)" stroke="#141414"/>' % (x - 8, cy - 80, 80) for x in (cx - 112, cx + 112))
           + '<rect x="%d" y="%d" width="20" height="26" rx="3" fill="url(#ironG)" stroke="#1a1c20" stroke-width="1.5"/>' % (cx - 10, cy - 16))
    p.add(body, lid, lock)
    # open: the lid thrown back, red cloth inside
    opened = ('<path d="M%d %d L%d %d C%d %d %d %d %d %d L%d %d Z" fill="url(#woodFront)" stroke="#1a0d05" stroke-width="3"/>' % (
        cx - 150, cy - 4, cx - 150, cy - 150, cx - 150, cy - 186, cx + 150, cy - 186, cx + 150, cy - 150, cx + 150, cy - 4)
              + "".join('<rect x="%d" y="%d" width="16" height="%d" fill="url(#ironDark)" stroke="#141414"/>' % (x - 8, cy - 176, 170) for x in (cx - 112, cx + 112))
              + '<path d="M%d %d H%d L%d %d H%d Z" fill="#1a0d05" stroke="#1a0d05" stroke-width="2"/>' % (cx - 150, cy, cx + 150, cx + 136, cy - 30, cx - 136)
              + '<path d="M%d %d H%d L%d %d H%d Z" fill="url(#redCloth)"/>' % (cx - 140, cy, cx + 140, cx + 128, cy - 24, cx - 128)
              + '<rect x="%d" y="%d" width="300" height="8" fill="url(#woodTop)" stroke="#1a0d05" stroke-width="2"/>' % (cx - 150, cy - 4)
              + lock)
    p.add(state("_open", opened))
    p.add(node("goblet", place(goblet(1.2), cx, cy - 6, 1), hit=rect_d(cx - 40, cy - 110, 80, 104), hidden=True))
    p.add('<rect id="keyhole" x="%d" y="%d" width="64" height="78" opacity="0" fill="#fff"/>' % (cx - 32, cy))
    p.write("scenes/SceneChest", "the chest from the shaft close up: iron bands, a lock plate with a keyhole; open, a silver goblet on red cloth")


# ---------------------------------------------------------------- items
def items():
    def item(name, body, comment):
        p = Picture()
        # The whole 70 x 70 box: the strip centres an item by its bounds, so
        # each is drawn centred in the box and the box gives the bounds.
        # Box and drawing shrunk together, so the item fits the slot's rim.
        p.add(fit(hit_d(rect_d(0, 0, 70, 70)) + body, 0.84))
        p.write("items/" + name, "item: " + comment, 70, 70)
    item("ItemSword", '<g transform="translate(13 56) rotate(-45) scale(0.24 0.36)">%s</g>' % place(sword_shape(), 34, 0, 1), "the sword")
    item("ItemSpear", '<g transform="translate(14 58) rotate(45) scale(0.2)">%s</g>' % spear_shape(300, 20, 30, 80), "the spear")
    item("ItemRope", place(rope_coil(), 34, 32, 0.85), "a length of rope, coiled")
    item("ItemEaring", place(earring(), 23, 12, 1.05), "the gold earring, bent like a fish hook")
    item("ItemWorm", place(worm_shape(0.62), 35, 36, 1), "the earthworm")
    spear = '<g transform="translate(10 62) rotate(38) scale(0.2)">%s</g>' % spear_shape(300, 18, 28, 76)
    tip = (42, 21)  # where the rope is tied near the spear's point
    line = rope_path("M%d %d C%d %d %d %d %d %d" % (tip[0], tip[1], tip[0] + 8, tip[1] - 2, 56, 24, 54, 38), 3.5)
    knot = '<circle cx="%d" cy="%d" r="3.5" fill="#b8945a" stroke="#4a3418" stroke-width="1"/>' % tip
    item("ItemSpearRope", spear + line + knot + rope_path("M54 38 c0 8 -6 12 -12 10", 3.5), "the spear with the rope tied on")
    hook = place(earring(), 54, 38, 0.45)
    item("ItemFishing", spear + line + knot + hook, "the fishing rod: spear, rope and the earring for a hook")
    item("ItemFishingWorm", spear + line + knot + hook + place(worm_shape(0.22, 11), 56, 58, 1), "the fishing rod with the worm on the hook")
    item("ItemFish", '<g transform="translate(36 36) rotate(-20)">%s</g>' % fish_shape(0.46), "the golden carp")
    item("ItemKey", place(key_shape(0.8), 19, 35, 1), "the brass key from the hand")
    item("ItemGoblet", place(goblet(0.72), 35, 64, 1), "the silver goblet from the chest")
    item("ItemWaterGoblet", place(goblet(0.72, water=True), 35, 64, 1), "the silver goblet full of water")


if __name__ == "__main__":
    for sub in ("scenes", "items"):
        os.makedirs(os.path.join(HERE, sub), exist_ok=True)
    main_view()
    scene_head()
    scene_hand()
    scene_fish()
    scene_shaft()
    scene_worm()
    scene_chest()
    items()
