#!/usr/bin/env python3
# Generates the room 18 art (the blocked cave mouth): scenes and items. Run it to rewrite
# every SVG of the room.
#
# Every named child the level uses is a direct child of its scene's <svg>, so the room engine
# finds it; state pictures ("_x") let clicks through to what lies beneath. The blocked exit is
# drawn once, in the coordinates of its close view, and placed into the room view by a
# transform, so both views show the same boulders, branch and loose rocks.
import math, os, random
OUT = os.path.dirname(os.path.abspath(__file__))

# The answers the art holds (see docs/rooms/room18.md).
GLYPHS = ["sun", "moon", "star", "tree", "fish"]     # the frames of every dial, frame 1 first
CODE = ["tree", "moon", "fish", "star"]              # the "right" frame of dials 1..4, left to right
FLOOR = [["a6", "b6", "c6", "d6", "e6"],
         ["a5Stop", "b5Stop", "c5", "d5Stop", "e5Stop"],
         ["a4", "b4", "c4", "d4", "e4"],
         ["a3", "b3Stop", "c3", "d3Stop", "e3"],
         ["a2", "b2", "c2Stop", "d2", "e2"],
         ["a1", "b1", "c1", "d1", "e1"]]              # row 0 lies at the cave, row 5 at the player
SAFE_WAY = ["a1", "a2", "a3", "a4", "b4", "c4", "c5", "c6"]

DEFS = """<defs>
  <linearGradient id="brick0" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8d8175"/><stop offset="0.25" stop-color="#736556"/><stop offset="1" stop-color="#564b40"/></linearGradient>
  <linearGradient id="brick1" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#82776d"/><stop offset="0.25" stop-color="#665a4d"/><stop offset="1" stop-color="#4c4238"/></linearGradient>
  <linearGradient id="brick2" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#978a7c"/><stop offset="0.25" stop-color="#7f705f"/><stop offset="1" stop-color="#5f5346"/></linearGradient>
  <linearGradient id="rock0" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#6e6357"/><stop offset="1" stop-color="#3e352d"/></linearGradient>
  <linearGradient id="rock1" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#645a4f"/><stop offset="1" stop-color="#362e27"/></linearGradient>
  <linearGradient id="rock2" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#7a6e61"/><stop offset="1" stop-color="#463c33"/></linearGradient>
  <linearGradient id="floorG" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#2b221c"/><stop offset="0.4" stop-color="#4b3c30"/><stop offset="1" stop-color="#564536"/></linearGradient>
  <linearGradient id="stoneG" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#a39788"/><stop offset="1" stop-color="#5d5246"/></linearGradient>
  <linearGradient id="stoneV" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#a89c8c"/><stop offset="1" stop-color="#625647"/></linearGradient>
  <linearGradient id="stoneDark" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#7a6e62"/><stop offset="1" stop-color="#463d35"/></linearGradient>
  <linearGradient id="boulderG" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#9a9088"/><stop offset="0.5" stop-color="#6e655d"/><stop offset="1" stop-color="#3e3833"/></linearGradient>
  <linearGradient id="tileDim" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#4a4038"/><stop offset="1" stop-color="#3a322b"/></linearGradient>
  <linearGradient id="tileLit" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#d9c59a"/><stop offset="1" stop-color="#a08658"/></linearGradient>
  <linearGradient id="pitG" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#000"/><stop offset="1" stop-color="#1a130e"/></linearGradient>
  <linearGradient id="chasmG" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#050403"/><stop offset="0.6" stop-color="#0e0a08"/><stop offset="1" stop-color="#221a14"/></linearGradient>
  <linearGradient id="skyG" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#bfe2f2"/><stop offset="0.7" stop-color="#eaf6e8"/><stop offset="1" stop-color="#fff8d8"/></linearGradient>
  <linearGradient id="grassG" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8cc45a"/><stop offset="1" stop-color="#4a8a30"/></linearGradient>
  <linearGradient id="barkG" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#3a2414"/><stop offset="0.35" stop-color="#7a5230"/><stop offset="0.7" stop-color="#5a3820"/><stop offset="1" stop-color="#2e1c10"/></linearGradient>
  <linearGradient id="branchG" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8a6440"/><stop offset="1" stop-color="#4a2e18"/></linearGradient>
  <linearGradient id="plankV" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#64391a"/><stop offset="0.3" stop-color="#9a6436"/><stop offset="0.6" stop-color="#7c4b25"/><stop offset="1" stop-color="#3f230f"/></linearGradient>
  <linearGradient id="stumpTop" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#c8a070"/><stop offset="1" stop-color="#9a7244"/></linearGradient>
  <linearGradient id="ironG" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#c9d1d9"/><stop offset="0.5" stop-color="#8a949e"/><stop offset="1" stop-color="#4b545e"/></linearGradient>
  <linearGradient id="ironBand" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#7f8791"/><stop offset="0.5" stop-color="#3a3e45"/><stop offset="1" stop-color="#1f2126"/></linearGradient>
  <linearGradient id="brassG" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#f2cf6a"/><stop offset="0.5" stop-color="#c9952e"/><stop offset="1" stop-color="#7e5816"/></linearGradient>
  <linearGradient id="flameG" x1="0" y1="1" x2="0" y2="0"><stop offset="0" stop-color="#d8401a"/><stop offset="0.5" stop-color="#f08a1c"/><stop offset="1" stop-color="#ffd65a"/></linearGradient>
  <linearGradient id="plasterG" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#b6a58c"/><stop offset="1" stop-color="#8e7c64"/></linearGradient>
  <radialGradient id="glow" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#ffd77a" stop-opacity="0.5"/><stop offset="1" stop-color="#ffb040" stop-opacity="0"/></radialGradient>
  <radialGradient id="dayGlow" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#fffbe6" stop-opacity="0.75"/><stop offset="0.5" stop-color="#fff2c0" stop-opacity="0.3"/><stop offset="1" stop-color="#fff2c0" stop-opacity="0"/></radialGradient>
  <radialGradient id="tunnelG" cx="0.5" cy="0.55" r="0.6"><stop offset="0" stop-color="#4a3420"/><stop offset="0.35" stop-color="#1e150e"/><stop offset="1" stop-color="#070504"/></radialGradient>
  <radialGradient id="runeGlow" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#fff0a8" stop-opacity="0.95"/><stop offset="0.5" stop-color="#ffc850" stop-opacity="0.45"/><stop offset="1" stop-color="#ffb040" stop-opacity="0"/></radialGradient>
  <radialGradient id="nicheG" cx="0.5" cy="0.4" r="0.7"><stop offset="0" stop-color="#2e241c"/><stop offset="1" stop-color="#0c0806"/></radialGradient>
  <radialGradient id="bossG" cx="0.35" cy="0.3" r="0.7"><stop offset="0" stop-color="#fff0b0"/><stop offset="0.5" stop-color="#d4a443"/><stop offset="1" stop-color="#7e5816"/></radialGradient>
  <radialGradient id="vig" cx="0.5" cy="0.5" r="0.8"><stop offset="0.6" stop-color="#000" stop-opacity="0"/><stop offset="1" stop-color="#000" stop-opacity="0.55"/></radialGradient>
</defs>"""

OCHRE = "#b4502c"
CARVE = "#2a211a"


def svg(name, body, w=690, h=405, comment=""):
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<!-- Room 18: %s -->\n' % comment)
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n' % (w, h, w, h))
        f.write(DEFS + "\n" + body + "\n</svg>\n")


def node(name, body, extra=""):
    return '<g id="%s"%s>%s</g>' % (name, extra, body)
def hidden(name, body): return node(name, body, ' display="none"')
# Hit areas sit inside named groups, so they are transparent by their fill, never by opacity.
def hit_poly(pts): return '<polygon points="%s" fill="#fff" fill-opacity="0"/>' % pts_str(pts)
def hit_rect(x, y, w, h): return '<rect x="%s" y="%s" width="%s" height="%s" fill="#fff" fill-opacity="0"/>' % (x, y, w, h)
def hit_ellipse(cx, cy, rx, ry): return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#fff" fill-opacity="0"/>' % (cx, cy, rx, ry)
def hit_stroke(d, w): return '<path d="%s" fill="none" stroke="#fff" stroke-opacity="0" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"/>' % (d, w)
def vignette(): return '<rect x="0" y="0" width="690" height="405" fill="url(#vig)"/>'
def pts_str(pts): return " ".join("%.1f,%.1f" % p for p in pts)
def placed(body, tx, ty, s): return '<g transform="translate(%s %s) scale(%s)">%s</g>' % (tx, ty, s, body)


# --- rock, walls and light --------------------------------------------------------------
def blob(cx, cy, rx, ry, seed, n=9, rough=0.18):
    rnd = random.Random(seed)
    return [(cx + rx * math.cos(2 * math.pi * i / n + 0.3) * rnd.uniform(1 - rough, 1 + rough * 0.5),
             cy + ry * math.sin(2 * math.pi * i / n + 0.3) * rnd.uniform(1 - rough, 1 + rough * 0.5)) for i in range(n)]

def rock(cx, cy, r, seed, cracks=0, squash=0.8, fill="boulderG", outline=None):
    """A rough rock: a dark-edged lump, a lit facet on its upper left, a few cracks."""
    lw = outline if outline is not None else max(1.0, r * 0.045)
    pts = blob(cx, cy, r, r * squash, seed)
    facet = [(cx + (x - cx) * 0.55 - r * 0.18, cy + (y - cy) * 0.5 - r * 0.2) for x, y in pts[4:8]] + [(cx - r * 0.1, cy - r * 0.05)]
    s = '<polygon points="%s" fill="url(#%s)" stroke="#1c1814" stroke-width="%.1f" stroke-linejoin="round"/>' % (pts_str(pts), fill, lw)
    s += '<polygon points="%s" fill="#c8beb2" opacity="0.35"/>' % pts_str(facet)
    rnd = random.Random(seed * 7 + 1)
    for _ in range(cracks):
        a = rnd.uniform(0, 2 * math.pi); x, y = cx + r * 0.15 * math.cos(a), cy + r * 0.15 * math.sin(a)
        d = "M%.1f %.1f" % (x, y)
        for _ in range(3):
            a += rnd.uniform(-0.7, 0.7); x += r * 0.25 * math.cos(a); y += r * 0.25 * math.sin(a) * squash
            d += " L%.1f %.1f" % (x, y)
        s += '<path d="%s" fill="none" stroke="#1c1814" stroke-width="%.1f" stroke-linecap="round" stroke-linejoin="round"/>' % (d, max(1.0, r * 0.04))
    return s

def rock_wall(x0, y0, x1, y1, cell=58, seed=18):
    """Rough cave rock: an uneven mosaic of stone lumps with dark joints."""
    rnd = random.Random(seed)
    cols, rows = int((x1 - x0) / cell) + 2, int((y1 - y0) / (cell * 0.7)) + 2
    ch = (y1 - y0) / (rows - 1)
    cw = (x1 - x0) / (cols - 1)
    pt = [[(x0 + i * cw + (rnd.uniform(-0.3, 0.3) * cw if 0 < i < cols - 1 else 0),
            y0 + j * ch + (rnd.uniform(-0.3, 0.3) * ch if 0 < j < rows - 1 else 0)) for i in range(cols)] for j in range(rows)]
    s = ['<rect x="%s" y="%s" width="%s" height="%s" fill="#221c17"/>' % (x0, y0, x1 - x0, y1 - y0)]
    for j in range(rows - 1):
        for i in range(cols - 1):
            quad = [pt[j][i], pt[j][i + 1], pt[j + 1][i + 1], pt[j + 1][i]]
            mx, my = sum(p[0] for p in quad) / 4, sum(p[1] for p in quad) / 4
            q = [(mx + (x - mx) * 0.93, my + (y - my) * 0.93) for x, y in quad]
            # round the lump a little by cutting its corners
            soft = []
            for k in range(4):
                a, b = q[k], q[(k + 1) % 4]
                soft += [(a[0] + (b[0] - a[0]) * 0.18, a[1] + (b[1] - a[1]) * 0.18), (a[0] + (b[0] - a[0]) * 0.82, a[1] + (b[1] - a[1]) * 0.82)]
            s.append('<polygon points="%s" fill="url(#rock%d)"/>' % (pts_str(soft), rnd.randrange(3)))
            s.append('<path d="M%.1f %.1f L%.1f %.1f" stroke="#a89a88" stroke-width="1.2" opacity="0.25"/>' % (soft[7] + soft[1]))
    return "".join(s)

def cave_floor(y0, seed=5):
    rnd = random.Random(seed)
    s = ['<rect x="0" y="%d" width="690" height="%d" fill="url(#floorG)"/>' % (y0, 405 - y0),
         '<path d="M0 %d H690" stroke="#15110d" stroke-width="4"/>' % y0]
    for _ in range(22):
        x, y = rnd.uniform(0, 690), rnd.uniform(y0 + 10, 400)
        r = rnd.uniform(2, 5) * (0.6 + (y - y0) / (405 - y0))
        s.append('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#5e5146" stroke="#221c17" stroke-width="0.8"/>' % (x, y, r, r * 0.55))
    for _ in range(6):
        x, y = rnd.uniform(40, 650), rnd.uniform(y0 + 20, 395)
        s.append('<path d="M%.1f %.1f l%.1f %.1f l%.1f %.1f" fill="none" stroke="#221a14" stroke-width="1.5" opacity="0.7"/>' % (
            x, y, rnd.uniform(15, 40), rnd.uniform(-4, 4), rnd.uniform(15, 40), rnd.uniform(-4, 4)))
    return "".join(s)

def stalactites(xs, y=0, seed=3):
    rnd = random.Random(seed)
    s = ""
    for x in xs:
        w, h = rnd.uniform(14, 26), rnd.uniform(22, 52)
        s += '<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f Z" fill="url(#rock1)" stroke="#15110d" stroke-width="1.2"/>' % (
            x - w / 2, y, x - w * 0.15, y + h * 0.7, x, y + h, x + w * 0.2, y + h * 0.6, x + w / 2, y)
    return s

def torch(x, y):
    return ('<circle cx="%d" cy="%d" r="110" fill="url(#glow)"/>' % (x, y)
            + '<path d="M%d %d h12 l-3 26 h-6z" fill="url(#ironBand)" stroke="#141414" stroke-width="0.8"/>' % (x - 6, y + 6)
            + '<ellipse cx="%d" cy="%d" rx="8" ry="3" fill="#3a2010"/>' % (x, y + 6)
            + '<path d="M%d %d q9 -10 2 -24 q-2 8 -6 6 q1 -7 -4 -12 q-6 14 -1 22 q-4 -2 -4 -7 q-4 10 3 15z" fill="url(#flameG)"/>' % (x - 1, y + 6))

def arch_path(x0, x1, y_top, y_bot, seed):
    """An uneven cave mouth from the floor at x0 up and over to the floor at x1."""
    rnd = random.Random(seed)
    cx, rx, ry = (x0 + x1) / 2, (x1 - x0) / 2, y_bot - y_top
    pts = []
    for i in range(15):
        a = math.pi * i / 14
        k = 1 if i in (0, 14) else rnd.uniform(0.97, 1.02)
        pts.append((cx - rx * math.cos(a) * k, y_bot - ry * math.sin(a) ** 0.7 * k))
    return pts

def cave_mouth(pts, inner="tunnelG", rim=9):
    return ('<polygon points="%s" fill="none" stroke="url(#rock2)" stroke-width="%d" stroke-linejoin="round"/>' % (pts_str(pts), rim * 2)
            + '<polygon points="%s" fill="none" stroke="#15110d" stroke-width="2" stroke-linejoin="round"/>' % pts_str(pts)
            + '<polygon points="%s" fill="url(#%s)"/>' % (pts_str(pts), inner))


# --- things -----------------------------------------------------------------------------
def axe(x, y, ang, s):
    """The axe, its head at the origin's top: drawn upright and turned by ang about (x, y)."""
    return ('<g transform="translate(%s %s) rotate(%s) scale(%s)">' % (x, y, ang, s)
            + '<path d="M-4 -8 Q-6 40 -3 86 Q0 92 4 86 Q6 40 4 -8 Z" fill="url(#plankV)" stroke="#2a160a" stroke-width="1.6"/>'
            + '<path d="M-1 4 Q-2 40 0 80" stroke="#c08a52" stroke-width="1.4" fill="none" opacity="0.7"/>'
            + '<path d="M-6 -14 H8 L12 -8 Q30 -22 44 -30 Q52 -6 44 20 Q28 10 12 6 L8 12 H-6 Z" fill="url(#ironG)" stroke="#23272c" stroke-width="1.8" stroke-linejoin="round"/>'
            + '<path d="M42 -26 Q49 -4 42 16" fill="none" stroke="#f2f6fa" stroke-width="2.2" stroke-linecap="round"/>'
            + '<rect x="-6" y="-18" width="12" height="8" rx="2" fill="url(#ironBand)" stroke="#23272c" stroke-width="1.2"/>'
            + '<path d="M-4 70 h8 M-4 76 h8" stroke="#2a160a" stroke-width="1.5"/></g>')

def hammer(x, y, ang, s):
    """A stone-breaker's hammer: a heavy iron head on a long ash haft; its head at the origin."""
    return ('<g transform="translate(%s %s) rotate(%s) scale(%s)">' % (x, y, ang, s)
            + '<path d="M-5 0 Q-6 50 -4 100 Q0 106 4 100 Q6 50 5 0 Z" fill="url(#plankV)" stroke="#2a160a" stroke-width="1.6"/>'
            + '<path d="M-1 10 Q-2 50 0 96" stroke="#c08a52" stroke-width="1.4" fill="none" opacity="0.7"/>'
            + '<path d="M-5 80 h10 M-5 86 h10 M-5 92 h10" stroke="#2a160a" stroke-width="1.5"/>'
            + '<path d="M-32 -18 L-28 -24 H28 L32 -18 V14 L28 20 H-28 L-32 14 Z" fill="url(#ironG)" stroke="#23272c" stroke-width="2" stroke-linejoin="round"/>'
            + '<path d="M-32 -16 V12 M32 -16 V12" stroke="#23272c" stroke-width="3"/>'
            + '<path d="M-24 -19 H22" stroke="#eef2f6" stroke-width="2" stroke-linecap="round" opacity="0.9"/>'
            + '<rect x="-8" y="-24" width="16" height="44" fill="url(#ironBand)" opacity="0.6"/></g>')

def twig_path(x0, y0, x1, y1, bend, w0, w1):
    """A tapered branch from (x0, y0) to (x1, y1) bowed sideways by bend."""
    dx, dy = x1 - x0, y1 - y0; L = math.hypot(dx, dy); nx, ny = -dy / L, dx / L
    mx, my = (x0 + x1) / 2 + nx * bend, (y0 + y1) / 2 + ny * bend
    return ('M%.1f %.1f Q%.1f %.1f %.1f %.1f L%.1f %.1f Q%.1f %.1f %.1f %.1f Z' % (
        x0 + nx * w0, y0 + ny * w0, mx + nx * (w0 + w1) / 2, my + ny * (w0 + w1) / 2, x1 + nx * w1, y1 + ny * w1,
        x1 - nx * w1, y1 - ny * w1, mx - nx * (w0 + w1) / 2, my - ny * (w0 + w1) / 2, x0 - nx * w0, y0 - ny * w0))

def leaf(x, y, ang, s):
    return '<path d="M0 0 Q%.1f %.1f %.1f 0 Q%.1f %.1f 0 0 Z" transform="translate(%.1f %.1f) rotate(%.1f)" fill="#9a8a3a" stroke="#4a3e14" stroke-width="0.8"/>' % (
        s * 0.5, -s * 0.35, s, s * 0.5, s * 0.35, x, y, ang)

def twigs(x0, y0, x1, y1, bend, w0, spurs, leaves=True):
    """A dead branch with side twigs: spurs are (t, length, angle, width) along the main limb."""
    s = '<path d="%s" fill="url(#branchG)" stroke="#24160a" stroke-width="1.6" stroke-linejoin="round"/>' % twig_path(x0, y0, x1, y1, bend, w0, w0 * 0.35)
    for t, ln, ang, w in spurs:
        bx, by = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
        base = math.atan2(y1 - y0, x1 - x0) + math.radians(ang)
        ex, ey = bx + ln * math.cos(base), by + ln * math.sin(base)
        s += '<path d="%s" fill="url(#branchG)" stroke="#24160a" stroke-width="1.3" stroke-linejoin="round"/>' % twig_path(bx, by, ex, ey, ln * 0.08, w, w * 0.3)
        if leaves:
            s += leaf(ex, ey, math.degrees(base) - 20, w * 5) + leaf(bx + (ex - bx) * 0.6, by + (ey - by) * 0.6, math.degrees(base) + 50, w * 4)
    s += '<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f" fill="none" stroke="#b08a5a" stroke-width="%.1f" opacity="0.6"/>' % (
        x0, y0 - w0 * 0.3, (x0 + x1) / 2, (y0 + y1) / 2 - w0 * 0.4, x1, y1 - w0 * 0.2, max(1, w0 * 0.15))
    return s

def branches_bundle(cx, cy, s):
    """The chopped branch: two thin, leafy sticks tied with a cord, the two of the altar's carving."""
    out = ""
    for k, (y0, y1) in enumerate(((-0.22, -0.12), (0.22, 0.12))):
        x0, x1, w = cx - s, cx + s, s * 0.1
        out += twigs(x0, cy + y0 * s, x1, cy + y1 * s, 0, w,
                     [(0.3, s * 0.5, -38 if k == 0 else 40, w * 0.5), (0.7, s * 0.45, -42 if k == 0 else 36, w * 0.45)])
        ang = math.degrees(math.atan2((y0 - y1) * s, x0 - x1))
        out += '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" transform="rotate(%.1f %.1f %.1f)" fill="#e0c088" stroke="#5a3a1a" stroke-width="1"/>' % (
            x0, cy + y0 * s, w * 0.35, w * 0.9, ang, x0, cy + y0 * s)
    out += '<path d="M%.1f %.1f q%.1f %.1f 0 %.1f" fill="none" stroke="#d8c090" stroke-width="%.1f" stroke-linecap="round"/>' % (
        cx - s * 0.55, cy - s * 0.36, s * 0.12, s * 0.36, s * 0.72, max(1.5, s * 0.06))
    return out

def shield_outline(cx, cy, s):
    """The heater shield's outline: a flat top, straight sides, curving to a point."""
    w, h = s * 0.8, s
    return ("M%.1f %.1f Q%.1f %.1f %.1f %.1f L%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f Z" % (
        cx - w, cy - h, cx, cy - h * 1.12, cx + w, cy - h, cx + w, cy - h * 0.1,
        cx + w, cy + h * 0.7, cx, cy + h * 1.3, cx - w, cy + h * 0.7, cx - w, cy - h * 0.1))

def shield(cx, cy, s):
    """The shield: oak planks in an iron rim, an iron band across and a brass boss."""
    out = '<path d="%s" fill="url(#plankV)" stroke="#1a1410" stroke-width="%.1f" stroke-linejoin="round"/>' % (shield_outline(cx, cy, s), max(1.5, s * 0.05))
    for k in (-0.4, 0.0, 0.4):
        out += '<path d="M%.1f %.1f V%.1f" stroke="#3f230f" stroke-width="%.1f"/>' % (cx + k * s, cy - s * 1.02, cy + s * (1.1 - abs(k) * 1.1), max(1, s * 0.03))
    out += '<path d="%s" fill="none" stroke="url(#ironG)" stroke-width="%.1f" stroke-linejoin="round"/>' % (shield_outline(cx, cy, s * 0.96), s * 0.09)
    out += '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="url(#ironBand)" stroke="#1a1410" stroke-width="%.1f"/>' % (
        cx - s * 0.77, cy - s * 0.28, s * 1.54, s * 0.16, max(0.8, s * 0.02))
    for k in (-0.6, -0.3, 0.3, 0.6):
        out += '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#c9d1d9"/>' % (cx + k * s, cy - s * 0.2, max(0.8, s * 0.025))
    out += '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="url(#bossG)" stroke="#5a3e10" stroke-width="%.1f"/>' % (cx, cy - s * 0.2, s * 0.2, max(1, s * 0.03))
    return out

def crossed_branches(cx, cy, s, thick=1.0, leaves=False):
    """Two branches crossed behind the shield, their ends showing all round it."""
    w = s * 0.11 * thick
    return (twigs(cx - s * 1.3, cy - s * 1.25, cx + s * 1.3, cy + s * 1.1, 0, w, [(0.1, s * 0.4, -40, w * 0.5), (0.88, s * 0.35, 35, w * 0.45)], leaves)
            + twigs(cx + s * 1.3, cy - s * 1.25, cx - s * 1.3, cy + s * 1.1, 0, w, [(0.1, s * 0.4, 40, w * 0.5), (0.88, s * 0.35, -35, w * 0.45)], leaves))

def shield_with_branches(cx, cy, s):
    cord = "".join('<path d="M%.1f %.1f l%.1f %.1f" stroke="#d8c090" stroke-width="%.1f" stroke-linecap="round"/>' % (
        cx + sx * s * 0.86, cy - s * 0.92, sx * s * 0.1, s * 0.12, max(1.2, s * 0.05)) for sx in (-1, 1))
    return crossed_branches(cx, cy, s, leaves=True) + shield(cx, cy, s) + cord

# a heap of rocks: the back rows first, so the front ones overlap them
PILE = [(-0.25, -0.62, 0.22), (0.22, -0.6, 0.22),
        (-0.55, -0.3, 0.26), (0.0, -0.34, 0.27), (0.52, -0.28, 0.25),
        (-0.8, 0.02, 0.26), (-0.3, 0.0, 0.28), (0.22, 0.02, 0.28), (0.74, 0.04, 0.26),
        (-0.52, 0.3, 0.28), (0.02, 0.32, 0.3), (0.55, 0.3, 0.27)]

def rock_pile(cx, cy, s, seed=4, shadow=True):
    """A heap of a dozen loose rocks, enough to fill a pit the size of a paving slab."""
    out = ('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#000" opacity="0.35"/>' % (cx, cy + s * 0.5, s * 1.1, s * 0.18)) if shadow else ""
    for i, (dx, dy, r) in enumerate(PILE):
        out += rock(cx + dx * s, cy + dy * s, r * s, seed + i * 3, cracks=0, squash=0.78)
    return out

def glyph(kind, cx, cy, s, colour, w):
    """One of the five signs of the shield's lock: sun, moon, star, tree, fish."""
    st = 'fill="none" stroke="%s" stroke-width="%.1f" stroke-linecap="round" stroke-linejoin="round"' % (colour, w)
    if kind == "sun":
        rays = "".join("M%.1f %.1f L%.1f %.1f " % (cx + s * 0.58 * math.cos(a), cy + s * 0.58 * math.sin(a), cx + s * 0.95 * math.cos(a), cy + s * 0.95 * math.sin(a))
                       for a in (i * math.pi / 4 for i in range(8)))
        return '<circle cx="%.1f" cy="%.1f" r="%.1f" %s/><path d="%s" %s/>' % (cx, cy, s * 0.38, st, rays, st)
    if kind == "moon":
        return '<path d="M%.1f %.1f A%.1f %.1f 0 1 0 %.1f %.1f A%.1f %.1f 0 1 1 %.1f %.1f Z" %s/>' % (
            cx + s * 0.25, cy - s * 0.8, s * 0.85, s * 0.85, cx + s * 0.25, cy + s * 0.8, s * 0.62, s * 0.62, cx + s * 0.25, cy - s * 0.8, st)
    if kind == "star":
        p = []
        for i in range(10):
            a = -math.pi / 2 + i * math.pi / 5; r = s * (0.92 if i % 2 == 0 else 0.38)
            p.append((cx + r * math.cos(a), cy + r * math.sin(a) + s * 0.06))
        return '<polygon points="%s" %s/>' % (pts_str(p), st)
    if kind == "tree":
        return ('<path d="M%.1f %.1f V%.1f M%.1f %.1f L%.1f %.1f M%.1f %.1f L%.1f %.1f M%.1f %.1f L%.1f %.1f M%.1f %.1f L%.1f %.1f" %s/>' % (
            cx, cy + s * 0.95, cy - s * 0.9, cx, cy + s * 0.1, cx - s * 0.6, cy - s * 0.35, cx, cy + s * 0.1, cx + s * 0.6, cy - s * 0.35,
            cx, cy - s * 0.35, cx - s * 0.45, cy - s * 0.75, cx, cy - s * 0.35, cx + s * 0.45, cy - s * 0.75, st)
            + '<path d="M%.1f %.1f h%.1f" %s/>' % (cx - s * 0.4, cy + s * 0.95, s * 0.8, st))
    # fish
    return ('<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f Z M%.1f %.1f L%.1f %.1f L%.1f %.1f Z" %s/>' % (
        cx - s * 0.45, cy, cx + s * 0.15, cy - s * 0.62, cx + s * 0.72, cy, cx + s * 0.15, cy + s * 0.62, cx - s * 0.45, cy,
        cx - s * 0.45, cy, cx - s * 0.92, cy - s * 0.4, cx - s * 0.92, cy + s * 0.4, st)
        + '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s"/>' % (cx + s * 0.38, cy - s * 0.1, max(1, w * 0.6), colour))


# --- the blocked exit, in the coordinates of its close view -------------------------------
OPENING = [(128, 345), (136, 232), (152, 150), (196, 80), (262, 34), (338, 16), (418, 22), (486, 58), (530, 118), (552, 200), (560, 345)]
BOULDERS = [(176, 214, 58, 1), (272, 212, 66, 2), (392, 214, 70, 3), (500, 216, 58, 1),
            (196, 140, 50, 1), (290, 128, 60, 2), (400, 124, 58, 1), (488, 136, 46, 1),
            (262, 62, 44, 0), (350, 46, 46, 0), (440, 60, 42, 0),
            (190, 296, 70, 2), (318, 300, 76, 3), (452, 298, 74, 2), (540, 304, 46, 1)]
# the dead branch pushes in through a chink above on the right and reaches down to the floor
BRANCH = [(500, 78), (452, 112), (420, 160), (360, 196), (318, 250), (250, 286), (196, 334)]
BRANCH_SPURS = [(1, 70, -50, 7), (2, 60, 55, 6), (3, 75, -40, 6), (4, 55, 48, 5), (5, 45, -45, 4)]
LOOSE = (206, 358, 58)         # the loose rocks on the floor, left of the branch's foot
MAIN_EXIT = (207, 152, 0.4)    # the close view placed into the room view

def exit_daylight():
    """What lies beyond the mouth: a pale sky, green hills, the trunk of the tree outside."""
    o = pts_str(OPENING)
    return ('<g clip-path="url(#mouthClip)"><polygon points="%s" fill="url(#skyG)"/>' % o
            + '<path d="M128 250 Q230 210 340 236 Q450 205 560 240 V345 H128 Z" fill="url(#grassG)"/>'
            + '<path d="M128 290 Q300 262 560 286 V345 H128 Z" fill="#6aa844" opacity="0.8"/>'
            + '<path d="M458 250 Q470 200 472 130 Q470 90 478 60 H498 Q494 100 498 140 Q500 200 516 250 Z" fill="url(#barkG)" stroke="#2a180c" stroke-width="2"/>'
            + "".join('<circle cx="%d" cy="%d" r="%d" fill="%s" stroke="#2e5a1c" stroke-width="1.5"/>' % c for c in (
                (470, 50, 34, "#5e9a34"), (512, 70, 30, "#4f8a2c"), (440, 76, 26, "#6aa83c"), (494, 100, 24, "#5e9a34")))
            + '<ellipse cx="345" cy="190" rx="230" ry="160" fill="url(#dayGlow)"/></g>')

def mouth_clip():
    """The clip of everything seen through the mouth; once in each file that draws the exit."""
    return '<defs><clipPath id="mouthClip"><polygon points="%s"/></clipPath></defs>' % pts_str(OPENING)

def rim_outline():
    """The outer edge of the rock rim around the mouth."""
    return [(344 + (x - 344) * 1.12, 345 - (345 - y) * 1.09) for x, y in OPENING]

def exit_rim():
    """The rock around the mouth, drawn over the boulders' outer edges."""
    inner = OPENING
    outer = rim_outline()
    d = "M" + " L".join("%.1f %.1f" % p for p in outer) + " Z M" + " L".join("%.1f %.1f" % p for p in reversed(inner)) + " Z"
    return ('<path d="%s" fill="url(#rock2)" stroke="#15110d" stroke-width="2" stroke-linejoin="round" fill-rule="evenodd"/>' % d
            + '<polygon points="%s" fill="none" stroke="#0e0b08" stroke-width="3" stroke-linejoin="round"/>' % pts_str(inner))

def exit_boulders():
    # the boulders stay inside the mouth, so the open mouth covers every one of them
    s = exit_daylight() + '<g clip-path="url(#mouthClip)">'
    for i, (x, y, r, cracks) in enumerate(BOULDERS):
        s += rock(x, y, r, 40 + i, cracks=cracks, squash=0.82)
    return s + '</g>' + exit_rim()

def limb(points, w0, w1):
    """A gnarled limb along points, tapering from half-width w0 to w1."""
    n = len(points)
    left, right = [], []
    for i, (x, y) in enumerate(points):
        a = points[max(i - 1, 0)]; b = points[min(i + 1, n - 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]; L = math.hypot(dx, dy)
        nx, ny = -dy / L, dx / L
        w = w0 + (w1 - w0) * i / (n - 1)
        left.append((x + nx * w, y + ny * w)); right.append((x - nx * w, y - ny * w))
    return left + list(reversed(right))

def exit_branch():
    pts = BRANCH
    s = '<polygon points="%s" fill="url(#branchG)" stroke="#24160a" stroke-width="1.8" stroke-linejoin="round"/>' % pts_str(limb(pts, 15, 5))
    s += '<polyline points="%s" fill="none" stroke="#b08a5a" stroke-width="2" opacity="0.6" stroke-linejoin="round"/>' % pts_str([(x + 2, y - 5) for x, y in pts])
    for i, (x, y) in enumerate(pts[1:-1], 1):   # knots
        s += '<ellipse cx="%.1f" cy="%.1f" rx="4" ry="2.5" fill="#3a2414" opacity="0.8"/>' % (x - 2, y + 3)
    for k, ln, ang, w in BRANCH_SPURS:
        (ax, ay), (bx, by) = pts[k - 1], pts[k + 1]
        base = math.atan2(by - ay, bx - ax) + math.radians(ang)
        x, y = pts[k]; ex, ey = x + ln * math.cos(base), y + ln * math.sin(base)
        s += '<path d="%s" fill="url(#branchG)" stroke="#24160a" stroke-width="1.3" stroke-linejoin="round"/>' % twig_path(x, y, ex, ey, ln * 0.1, w * 0.6, w * 0.2)
        s += leaf(ex, ey, math.degrees(base) - 20, w * 4.5) + leaf(x + (ex - x) * 0.6, y + (ey - y) * 0.6, math.degrees(base) + 50, w * 3.5)
    return s

def exit_branch_hit():
    pts = BRANCH
    spurs = ""
    for k, ln, ang, w in BRANCH_SPURS:
        (ax, ay), (bx, by) = pts[k - 1], pts[k + 1]
        base = math.atan2(by - ay, bx - ax) + math.radians(ang)
        x, y = pts[k]
        spurs += " M%.1f %.1f L%.1f %.1f" % (x, y, x + ln * math.cos(base), y + ln * math.sin(base))
    return hit_stroke("M" + " L".join("%.1f %.1f" % p for p in pts), 44) + hit_stroke(spurs.strip(), 26)

def exit_loose():
    return rock_pile(*LOOSE)

def exit_open_main():
    """The room view's exit once the boulders are crushed: daylight through the mouth, rubble aside."""
    s = exit_daylight() + '<path d="M180 345 Q344 300 508 345 Z" fill="#c8b890" opacity="0.6"/>'
    for i, (x, y, r) in enumerate([(150, 330, 26), (178, 340, 18), (530, 328, 28), (500, 342, 16), (556, 342, 14), (136, 344, 12)]):
        s += rock(x, y, r, 80 + i, cracks=1)
    return s + exit_rim()


# --- room view ------------------------------------------------------------------------------
FLOOR_Y = 290
LEFT_MOUTH = arch_path(40, 196, 108, FLOOR_Y + 6, 11)
RIGHT_MOUTH = arch_path(494, 650, 108, FLOOR_Y + 6, 12)

def scene_main():
    tx, ty, sc = MAIN_EXIT
    b = [placed(mouth_clip(), tx, ty, sc), rock_wall(0, 0, 690, FLOOR_Y + 4), cave_floor(FLOOR_Y)]
    b.append(cave_mouth(LEFT_MOUTH) + '<ellipse cx="118" cy="250" rx="30" ry="22" fill="url(#glow)" opacity="0.6"/>')
    b.append(cave_mouth(RIGHT_MOUTH) + '<ellipse cx="572" cy="250" rx="30" ry="22" fill="url(#glow)" opacity="0.6"/>')
    b.append(torch(226, 150) + torch(466, 150))
    b.append('<ellipse cx="345" cy="%d" rx="110" ry="24" fill="url(#dayGlow)" opacity="0.5"/>' % (FLOOR_Y + 10))
    b.append(placed(exit_boulders(), tx, ty, sc))
    b.append(node("leftHall", hit_poly(LEFT_MOUTH)))
    b.append(node("rightHall", hit_poly(RIGHT_MOUTH)))
    b.append(node("_looseRocks", placed(exit_loose(), tx, ty, sc)))
    b.append(node("_branch", placed(exit_branch(), tx, ty, sc)))
    b.append(hidden("_exit", '<ellipse cx="345" cy="250" rx="150" ry="110" fill="url(#dayGlow)"/>' + placed(exit_open_main(), tx, ty, sc)))
    mouth = [(tx + sc * x, ty + sc * y) for x, y in rim_outline()]
    b.append(node("exit", hit_poly(mouth + [(tx + sc * 570, ty + sc * 390), (tx + sc * 118, ty + sc * 390)])))
    b.append(stalactites([30, 96, 170, 236, 300, 382, 452, 520, 600, 660]))
    # the chopping stump with the axe in it
    stump = ('<ellipse cx="578" cy="388" rx="46" ry="9" fill="#000" opacity="0.4"/>'
             '<path d="M536 352 V384 Q578 396 620 384 V352 Z" fill="url(#barkG)" stroke="#24160a" stroke-width="1.6"/>'
             '<path d="M548 360 v24 M566 362 v28 M598 362 v26" stroke="#2a180c" stroke-width="1.4" opacity="0.8"/>'
             '<ellipse cx="578" cy="352" rx="42" ry="11" fill="url(#stumpTop)" stroke="#24160a" stroke-width="1.6"/>'
             '<ellipse cx="578" cy="352" rx="26" ry="6.5" fill="none" stroke="#8a6238" stroke-width="1"/><ellipse cx="578" cy="352" rx="12" ry="3" fill="none" stroke="#8a6238" stroke-width="1"/>'
             '<path d="M566 351 l18 -3" stroke="#3a2410" stroke-width="2.2" stroke-linecap="round"/>')
    b.append(stump)
    # the wood in front of the buried blade, painted again over it: the blade sinks into the stump
    buried = ('<defs><clipPath id="stumpFront"><path d="M520 354 Q578 349 630 354 V400 H520 Z"/></clipPath></defs>'
              '<g clip-path="url(#stumpFront)">%s</g>' % stump)
    b.append(node("axe", axe(590, 338, 125, 0.62) + buried + hit_poly([(536, 292), (556, 284), (600, 340), (600, 362), (548, 362)])))
    b.append(vignette())
    svg("scenes/SceneMain", "\n".join(b), comment="the cave: the mouth blocked by boulders and a branch, the ways to the left and right halls, an axe in a stump")


def scene_main_zoom():
    b = [mouth_clip(), rock_wall(0, 0, 690, 350, cell=84, seed=21), cave_floor(345, seed=9),
         '<ellipse cx="345" cy="360" rx="230" ry="40" fill="url(#dayGlow)" opacity="0.45"/>']
    b.append(node("rocksToCrush", exit_boulders() + hit_poly(rim_outline())))
    b.append(node("branch", exit_branch() + exit_branch_hit()))
    x, y, s = LOOSE
    b.append(node("rocks", exit_loose() + hit_ellipse(x, y, s * 1.15, s * 0.85)))
    # the mouth cleared, as the room view shows it once the boulders are crushed
    tx, ty, sc = MAIN_EXIT
    b.append(hidden("_mouthOpen", '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="url(#dayGlow)"/>' % ((345 - tx) / sc, (250 - ty) / sc, 150 / sc, 110 / sc)
                    + exit_open_main()))
    b.append(vignette())
    svg("scenes/SceneMainZoom", "\n".join(b), comment="the blocked mouth close up: cracked boulders, a dead branch pushed in from outside, loose rocks")


# --- the left hall and its cave -------------------------------------------------------------
def persp_slab(cx, y, w, h):
    return '<path d="M%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f Z" fill="url(#stoneV)" stroke="#1c1712" stroke-width="1.5" stroke-linejoin="round"/>' % (
        cx - w * 0.45, y, cx + w * 0.45, y, cx + w * 0.5, y + h, cx - w * 0.5, y + h) + \
        '<path d="M%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f Z" fill="#4a4037" stroke="#1c1712" stroke-width="1"/>' % (
        cx - w * 0.5, y + h, cx + w * 0.5, y + h, cx + w * 0.5, y + h + h * 0.25, cx - w * 0.5, y + h + h * 0.25)

LEFT_CAVE = arch_path(288, 402, 64, 212, 31)
# The path is a causeway of flat stones over a black drop; its sides run from the cave to the front.
PATH_FAR, PATH_NEAR = (215, 46), (405, 84)       # (y, half-width) at the back and at the front
def path_hw(y): return PATH_FAR[1] + (PATH_NEAR[1] - PATH_FAR[1]) * (y - PATH_FAR[0]) / (PATH_NEAR[0] - PATH_FAR[0])
def path_slabs():
    """The stones of the path from the back, as (top y, width, height); they grow towards the front."""
    out, y = [], 216.0
    for h in (12, 14, 17, 20, 23, 27, 31):
        out.append((y, 2 * path_hw(y + h / 2) - 10, h))
        y += h * 1.25 + 2
    return out
SLABS = path_slabs()
MISSING = 3                                       # the stone that fell in: its bed is the pit
def pit_outline():
    y, w, h = SLABS[MISSING]
    return [(345 - w * 0.47, y - 1), (345 + w * 0.47, y - 1), (345 + w * 0.52, y + h * 1.25 + 1), (345 - w * 0.52, y + h * 1.25 + 1)]
GAP = pit_outline()

def causeway():
    (fy, fw), (ny, nw) = PATH_FAR, PATH_NEAR
    top = [(345 - fw, fy), (345 + fw, fy), (345 + nw, ny), (345 - nw, ny)]
    s = '<polygon points="%s" fill="#2a221c" stroke="#15110d" stroke-width="2"/>' % pts_str(top)
    # its side faces, dropping into the dark
    s += '<polygon points="%s" fill="#1e1813"/><polygon points="%s" fill="#1e1813"/>' % (
        pts_str([(345 - fw, fy), (345 - nw, ny), (345 - nw - 22, ny), (345 - fw - 8, fy + 14)]),
        pts_str([(345 + fw, fy), (345 + nw, ny), (345 + nw + 22, ny), (345 + fw + 8, fy + 14)]))
    return s

def pit():
    """The missing stone's bed: a square pit a heap of rocks deep, the broken stone at its bottom."""
    (x0, y0), (x1, _), (x2, y2), (x3, _) = GAP
    depth = (y2 - y0) * 0.55
    s = '<polygon points="%s" fill="url(#pitG)" stroke="#0a0806" stroke-width="2"/>' % pts_str(GAP)
    # the far wall of the pit: the causeway's own courses of stone, going down
    s += '<polygon points="%s" fill="#3a3129" stroke="#15110d" stroke-width="1.2"/>' % pts_str(
        [(x0, y0), (x1, y0), (x1 - 4, y0 + depth), (x0 + 4, y0 + depth)])
    for k in (0.45, 0.8):
        s += '<path d="M%.1f %.1f H%.1f" stroke="#15110d" stroke-width="1.2"/>' % (x0 + 2, y0 + depth * k, x1 - 2)
    for t, k in ((0.3, 0), (0.62, 0), (0.46, 1)):
        xx = x0 + (x1 - x0) * t
        s += '<path d="M%.1f %.1f v%.1f" stroke="#15110d" stroke-width="1.2"/>' % (xx, y0 + (0 if k == 0 else depth * 0.45), depth * 0.45 if k == 0 else depth * 0.35)
    # pieces of the fallen stone at the bottom
    s += '<path d="M%.1f %.1f l24 -4 l8 6 l-26 4 z M%.1f %.1f l18 1 l-3 5 l-17 -1 z" fill="#2e2620" stroke="#15110d" stroke-width="1"/>' % (
        x0 + 14, y2 - 6, x1 - 36, y2 - 8)
    return s

def scene_left_hall():
    b = [rock_wall(0, 0, 690, 215, cell=64, seed=31),
         '<path d="M0 215 H690 V405 H0 Z" fill="url(#chasmG)"/><path d="M0 215 H690" stroke="#15110d" stroke-width="4"/>',
         cave_mouth(LEFT_CAVE), '<ellipse cx="345" cy="190" rx="34" ry="18" fill="url(#glow)" opacity="0.5"/>',
         torch(150, 110) + torch(540, 110), stalactites([40, 120, 210, 470, 560, 650], seed=8)]
    b.append(node("leftCave", hit_poly(LEFT_CAVE)))
    b.append(causeway())
    # the path of flat stones to the cave, one stone of it fallen in
    for i, (y, w, h) in enumerate(SLABS):
        b.append(pit() if i == MISSING else persp_slab(345, y, w, h))
    b.append(node("rocksHotspot", hit_poly(GAP)))
    y, w, h = SLABS[MISSING]
    heap = '<polygon points="%s" fill="#15110d"/>' % pts_str(GAP)
    for i, (dx, dy, r) in enumerate([(-0.36, 0.7, 0.12), (-0.12, 0.75, 0.13), (0.13, 0.72, 0.13), (0.37, 0.7, 0.12),
                                     (-0.3, 0.28, 0.11), (-0.05, 0.3, 0.12), (0.2, 0.26, 0.11), (0.4, 0.3, 0.09),
                                     (-0.4, 0.25, 0.08), (0.08, 0.0, 0.09), (-0.2, -0.02, 0.09), (0.3, 0.0, 0.08)]):
        heap += rock(345 + dx * w, y + dy * h * 1.25, r * w, 60 + i, squash=0.55)
    b.append(hidden("_rocks", heap))
    b.append(vignette())
    svg("scenes/SceneLeftHall", "\n".join(b), comment="the left hall: a causeway of flat stones over a drop to a cave, one stone of it fallen in")


EMBLEM = (345, 212, 44)   # the carved shield with crossed branches on the slanted top of the altar
NICHE = (290, 44, 110, 78)

def scene_left_cave():
    b = [rock_wall(0, 0, 690, 300, cell=70, seed=41), cave_floor(300, seed=14), torch(110, 120) + torch(580, 120),
         stalactites([30, 200, 480, 660], seed=5)]
    x, y, w, h = NICHE
    # the niche in the wall, closed by a slab carved with a hammer
    b.append('<rect x="%d" y="%d" width="%d" height="%d" rx="4" fill="url(#stoneDark)" stroke="#15110d" stroke-width="3"/>' % (x - 8, y - 8, w + 16, h + 16))
    b.append('<rect x="%d" y="%d" width="%d" height="%d" rx="2" fill="url(#stoneG)" stroke="#1c1712" stroke-width="2"/>' % (x, y, w, h))
    b.append(hammer_mark(x + w / 2, y + h / 2, 0.5))
    ex, ey, es = EMBLEM
    altar = ('<ellipse cx="345" cy="386" rx="140" ry="12" fill="#000" opacity="0.4"/>'
             '<path d="M236 290 H454 V384 H236 Z" fill="url(#stoneDark)" stroke="#15110d" stroke-width="2"/>'
             '<path d="M248 300 H442 M248 372 H442" stroke="#2a231c" stroke-width="2"/>'
             '<path d="M220 290 L248 142 H442 L470 290 Z" fill="url(#stoneV)" stroke="#15110d" stroke-width="2.5" stroke-linejoin="round"/>'
             '<path d="M220 290 H470 V298 H220 Z" fill="#4a4037" stroke="#15110d" stroke-width="1.5"/>')
    # the carving: a shield-shaped hollow over two crossed branches, cut into the slanted top
    carve = crossed_branches(ex, ey, es, thick=1.6).replace("url(#branchG)", CARVE).replace("#b08a5a", "#4a3e30")
    carve += '<path d="%s" fill="%s" stroke="#8a7c6a" stroke-width="2"/>' % (shield_outline(ex, ey, es), CARVE)
    altar += '<g opacity="0.9">%s</g>' % carve
    b.append(node("shieldCover", altar))
    b.append(hidden("_shieldPlaced",
                    '<rect x="%d" y="%d" width="%d" height="%d" rx="2" fill="url(#nicheG)" stroke="#0c0806" stroke-width="2"/>' % (x, y, w, h)
                    + '<path d="M%d %d H%d" stroke="#5a4e42" stroke-width="3"/>' % (x, y + h - 2, x + w)
                    + shield_with_branches(ex, ey, es)))
    b.append(hidden("hammer", '<ellipse cx="345" cy="%d" rx="50" ry="6" fill="#000" opacity="0.5"/>' % (y + h - 6)
                    + hammer(378, y + h - 24, 90, 0.62) + hit_rect(x, y, w, h)))
    b.append(vignette())
    svg("scenes/SceneLeftCave", "\n".join(b), comment="the left cave: an altar carved with a shield over crossed branches, a closed niche marked with a hammer")

def hammer_mark(cx, cy, s):
    """The hammer carved into the niche's slab: a heavy head on a long haft."""
    return ('<path d="M%.1f %.1f h%.1f v%.1f h%.1f z" fill="%s" stroke="#8a7c6a" stroke-width="1.5" stroke-linejoin="round"/>' % (
        cx - 36 * s, cy - 30 * s, 72 * s, 30 * s, -72 * s, CARVE)
            + '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="%s" stroke="#8a7c6a" stroke-width="1.5"/>' % (cx - 5 * s, cy, 10 * s, 58 * s, CARVE))


# --- the right hall: the floor of 30 stones -------------------------------------------------
FAR_Y, NEAR_Y = 182, 403
HW_FAR, HW_NEAR = 128, 226
def row_lines():
    r = 0.84
    h5 = (NEAR_Y - FAR_Y) * (1 - r) / (1 - r ** 6)
    ys = [NEAR_Y]
    for k in range(6):
        ys.append(ys[-1] - h5 * r ** k)
    return list(reversed(ys))   # ys[0] the far edge of row 0, ys[6] the near edge of row 5
YS = row_lines()
def hw(y): return HW_FAR + (HW_NEAR - HW_FAR) * (y - FAR_Y) / (NEAR_Y - FAR_Y)
def floor_x(col, y): return 345 + hw(y) * (-1 + 2 * col / 5)
def tile_quad(row, col, inset=2.0):
    y0, y1 = YS[row], YS[row + 1]
    q = [(floor_x(col, y0), y0), (floor_x(col + 1, y0), y0), (floor_x(col + 1, y1), y1), (floor_x(col, y1), y1)]
    mx, my = sum(p[0] for p in q) / 4, sum(p[1] for p in q) / 4
    k = inset / max(8, (y1 - y0))
    return [(x + (mx - x) * k * 2.2, y + (my - y) * k * 2) for x, y in q]

def tile_dim(row, col):
    q = tile_quad(row, col)
    return '<polygon points="%s" fill="url(#tileDim)" stroke="#1a1511" stroke-width="1"/>' % pts_str(q)

def tile_lit(row, col):
    """A safe stone, answering the step with light."""
    q = tile_quad(row, col)
    mx, my = sum(p[0] for p in q) / 4, sum(p[1] for p in q) / 4
    wdt, hgt = q[2][0] - q[3][0], q[3][1] - q[0][1]
    # everything stays inside the stone's own outline, so no light spills onto a neighbour's click area
    return ('<polygon points="%s" fill="url(#tileLit)" stroke="#fff0b0" stroke-width="1.5" stroke-linejoin="round"/>' % pts_str(q)
            + '<polygon points="%s" fill="url(#runeGlow)" opacity="0.8"/>' % pts_str(q)
            + '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="none" stroke="#fff4c0" stroke-width="%.1f"/>' % (mx, my, wdt * 0.22, hgt * 0.24, max(1, hgt * 0.06))
            + '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#fff8d8" opacity="0.8"/>' % (mx, my, wdt * 0.07, hgt * 0.08))

def tile_hole(row, col, seed):
    """A false stone fallen through: a black pit with broken edges."""
    q = tile_quad(row, col, inset=0.5)
    rnd = random.Random(seed)
    mx, my = sum(p[0] for p in q) / 4, sum(p[1] for p in q) / 4
    jag = []
    for i in range(4):
        a, b = q[i], q[(i + 1) % 4]
        for t in (0.0, 0.33, 0.66):
            x, y = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
            k = rnd.uniform(0.04, 0.14) if t else 0.1
            jag.append((x + (mx - x) * k, y + (my - y) * k))
    hgt = q[3][1] - q[0][1]
    rim = '<polygon points="%s" fill="#2e2620" stroke="#15110d" stroke-width="1"/>' % pts_str(q)
    pit = '<polygon points="%s" fill="url(#pitG)" stroke="#0a0806" stroke-width="1.2"/>' % pts_str(jag)
    # the far side of the pit, falling away into black
    wall = '<path d="M%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f Z" fill="#000" opacity="0.9"/>' % (
        jag[9][0], jag[9][1] - hgt * 0.05, jag[6][0], jag[6][1] - hgt * 0.05, jag[6][0] - 2, jag[6][1] - hgt * 0.32, jag[9][0] + 2, jag[9][1] - hgt * 0.32)
    return rim + pit + wall + '<path d="M%.1f %.1f L%.1f %.1f" stroke="#6a5c4e" stroke-width="1.2" opacity="0.8"/>' % (jag[0] + jag[3])

def safe_way_tablet(x, y):
    """A stone tablet on the hall's wall: the floor seen from above, its safe stones lit."""
    cw, ch = 22, 16
    gx, gy = x + 14, y + 46
    s = ('<rect x="%d" y="%d" width="%d" height="%d" rx="5" fill="url(#stoneV)" stroke="#15110d" stroke-width="2.5"/>' % (x, y, cw * 5 + 28, ch * 6 + 70)
         + '<rect x="%d" y="%d" width="%d" height="%d" rx="3" fill="none" stroke="#4a4037" stroke-width="1.5"/>' % (x + 5, y + 5, cw * 5 + 18, ch * 6 + 60)
         + '<text x="%d" y="%d" font-family="DejaVu Serif" font-size="12" font-weight="bold" fill="#1e1712" text-anchor="middle">the safe way</text>' % (x + 14 + cw * 2.5, y + 22))
    # the cave at the top, the start at the bottom
    ax = gx + cw * 2.5
    s += '<path d="M%.1f %.1f v-10 a%d %d 0 0 1 %d 0 v10 z" fill="#0e0a08" stroke="#15110d" stroke-width="1.5"/>' % (ax - cw * 0.5, gy, cw * 0.5, cw * 0.5, cw)
    for row in range(6):
        for col in range(5):
            name = FLOOR[row][col]
            fill = "#f2c85a" if name in SAFE_WAY else ("#0e0a08" if name.endswith("Stop") else "#7a6e60")
            s += '<rect x="%d" y="%d" width="%d" height="%d" rx="1.5" fill="%s" stroke="#15110d" stroke-width="1.5"/>' % (gx + col * cw + 1, gy + row * ch + 1, cw - 2, ch - 2, fill)
    # two footprints below the first stone, where one starts
    fx, fy = gx + cw * 0.5, gy + ch * 6 + 8
    s += '<ellipse cx="%.1f" cy="%.1f" rx="3" ry="5" fill="#1e1712"/><ellipse cx="%.1f" cy="%.1f" rx="3" ry="5" fill="#1e1712"/>' % (fx - 4, fy + 2, fx + 4, fy - 1)
    return s

RIGHT_CAVE = arch_path(296, 394, 74, FAR_Y, 51)

def scene_right_hall():
    b = [rock_wall(0, 0, 690, FAR_Y + 4, cell=64, seed=61),
         # darkness either side of the floor: it is a causeway over a drop
         '<rect x="0" y="%d" width="690" height="%d" fill="#0a0806"/>' % (FAR_Y, 405 - FAR_Y),
         '<path d="M0 %d H690" stroke="#15110d" stroke-width="4"/>' % FAR_Y,
         cave_mouth(RIGHT_CAVE), '<ellipse cx="345" cy="165" rx="30" ry="14" fill="url(#glow)" opacity="0.5"/>',
         torch(520, 96), stalactites([20, 250, 440, 640], seed=12)]
    b.append(safe_way_tablet(96, 10))
    near, far = YS[6], YS[0]
    b.append('<polygon points="%s" fill="#2a221c" stroke="#15110d" stroke-width="2"/>' % pts_str(
        [(floor_x(0, far) - 6, far), (floor_x(5, far) + 6, far), (floor_x(5, near) + 10, near + 2), (floor_x(0, near) - 10, near + 2)]))
    # the causeway's side faces, dropping into the dark
    b.append('<polygon points="%s" fill="#1e1813"/><polygon points="%s" fill="#1e1813"/>' % (
        pts_str([(floor_x(0, far) - 6, far), (floor_x(0, near) - 10, near + 2), (floor_x(0, near) - 30, 405), (floor_x(0, far) - 14, far + 16)]),
        pts_str([(floor_x(5, far) + 6, far), (floor_x(5, near) + 10, near + 2), (floor_x(5, near) + 30, 405), (floor_x(5, far) + 14, far + 16)])))
    for row in range(6):
        for col in range(5):
            b.append(tile_dim(row, col))
    b.append(node("rightCave", hit_poly(RIGHT_CAVE)))
    for row in range(6):
        for col in range(5):
            name = FLOOR[row][col]
            pic = tile_hole(row, col, row * 5 + col) if name.endswith("Stop") else tile_lit(row, col)
            b.append(node(name, pic + hit_poly(tile_quad(row, col, inset=0)), ' opacity="0"'))
    b.append(vignette())
    svg("scenes/SceneRightHall", "\n".join(b), comment="the right hall: a causeway of thirty stones in the dark, a tablet of the safe way, a cave beyond")


# --- the right cave and the shield's lock -----------------------------------------------------
def cave_painting(x, y):
    """Red ochre on a smooth patch of the wall: the shield, then the four signs of its lock."""
    s = '<path d="M%d %d Q%d %d %d %d Q%d %d %d %d Q%d %d %d %d Q%d %d %d %d Z" fill="url(#plasterG)" stroke="#4a3e30" stroke-width="2"/>' % (
        x, y + 20, x + 120, y - 8, x + 246, y + 14, x + 262, y + 70, x + 250, y + 126, x + 130, y + 140, x - 6, y + 124, x - 14, y + 70, x, y + 20)
    s += '<path d="%s" fill="none" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (shield_outline(x + 126, y + 38, 17), OCHRE)
    s += '<circle cx="%d" cy="%d" r="4" fill="%s"/>' % (x + 126, y + 36, OCHRE)
    for i, kind in enumerate(CODE):
        cx = x + 36 + i * 60
        s += glyph(kind, cx, y + 98, 20, OCHRE, 4.5)
        s += "".join('<circle cx="%d" cy="%d" r="2.6" fill="%s"/>' % (cx - i * 4 + k * 8, y + 128, OCHRE) for k in range(i + 1))
    return s

def niche_frame(cx, top, w, h, lintel_h, dial_r, dials):
    """The stone frame of the shield's alcove: two jambs, a lintel with the dials, a slab inside."""
    x0, x1 = cx - w / 2, cx + w / 2
    jw = w * 0.12
    s = ('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="url(#stoneDark)" stroke="#15110d" stroke-width="2.5"/>' % (x0, top, w, h)
         + '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="url(#stoneV)" stroke="#15110d" stroke-width="2"/>' % (x0 - 6, top, w + 12, lintel_h)
         + '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="url(#stoneV)" stroke="#15110d" stroke-width="2"/>' % (x0, top + lintel_h, jw, h - lintel_h)
         + '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="url(#stoneV)" stroke="#15110d" stroke-width="2"/>' % (x1 - jw, top + lintel_h, jw, h - lintel_h))
    sx0, sx1, sy0 = x0 + jw, x1 - jw, top + lintel_h
    s += '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="url(#stoneG)" stroke="#1c1712" stroke-width="2"/>' % (sx0 + 2, sy0 + 2, sx1 - sx0 - 4, h - lintel_h - 4)
    s += '<path d="%s" fill="none" stroke="#3a3026" stroke-width="%.1f" opacity="0.8"/>' % (shield_outline(cx, sy0 + (h - lintel_h) * 0.45, (h - lintel_h) * 0.28), max(1.5, w * 0.012))
    if dials:
        # the dials' sockets; the dials themselves are clips of their own, above
        for dx, dy in dial_centres(cx, top, w, lintel_h):
            s += '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#1c1712"/>' % (dx, dy, dial_r + 2)
    return s, (sx0, sy0, sx1, top + h)

def dial_centres(cx, top, w, lintel_h):
    return [(cx - w / 2 + w * (0.2 + 0.2 * i), top + lintel_h / 2) for i in range(4)]

def dial_clip(name, tx, ty, scale, labelled):
    """A dial as a clip of the five signs; only the lock's own dials carry the "right" labels."""
    frames = "".join('<g data-frame="%s">%s</g>' % ("right" if labelled and kind == CODE[int(name[-1]) - 1] else "", dial_frame(kind))
                     for kind in GLYPHS)
    return '<g id="%s" data-clip="true" transform="translate(%.1f %.1f) scale(%.3f)">%s</g>' % (name, tx, ty, scale, frames)

def open_alcove(box):
    sx0, sy0, sx1, sy1 = box
    return ('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="url(#nicheG)" stroke="#0c0806" stroke-width="2"/>' % (sx0, sy0, sx1 - sx0, sy1 - sy0)
            + '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="#4a4037" stroke="#15110d" stroke-width="1.5"/>' % (sx0, sy1 - (sy1 - sy0) * 0.06, sx1 - sx0, (sy1 - sy0) * 0.06))

CAVE_NICHE = (440, 70, 190, 262, 42, 15)   # cx, top, width, height, lintel, dial radius in the right cave

def scene_right_cave():
    b = [rock_wall(0, 0, 690, 332, cell=70, seed=71), cave_floor(332, seed=19), torch(630, 112), stalactites([60, 180, 300, 560, 650], seed=15)]
    b.append(cave_painting(40, 136))
    cx, top, w, h, lh, dr = CAVE_NICHE
    frame, box = niche_frame(cx, top, w, h, lh, dr, True)
    b.append(node("shieldZoom", frame + hit_rect(cx - w / 2 - 8, top - 4, w + 16, h + 8)))
    # the dials as seen from here, turned by the level in step with the close view's
    for i, (dx, dy) in enumerate(dial_centres(cx, top, w, lh)):
        b.append(dial_clip("_dial%d" % (i + 1), dx, dy, dr / DIAL_R, False))
    sx0, sy0, sx1, sy1 = box
    b.append(hidden("_unlocked", open_alcove(box)))
    b.append(hidden("_shield", '<ellipse cx="%.1f" cy="%.1f" rx="44" ry="6" fill="#000" opacity="0.5"/>' % (cx, sy1 - 12) + shield(cx, (sy0 + sy1) / 2 - 6, 56)))
    b.append(vignette())
    svg("scenes/SceneRightCave", "\n".join(b), comment="the right cave: a stone alcove with a lock of four dials, an ochre painting of the shield and four signs")


DIAL_Y, DIAL_R = 104, 36
DIAL_X = [210, 298, 386, 474]

def dial_frame(kind):
    return ('<circle cx="0" cy="0" r="%d" fill="url(#stoneG)" stroke="#15110d" stroke-width="2.5"/>' % DIAL_R
            + '<circle cx="0" cy="0" r="%d" fill="none" stroke="#3a3026" stroke-width="1.5"/>' % (DIAL_R - 6)
            + '<path d="M0 %d v6" stroke="#15110d" stroke-width="2.5"/>' % (-DIAL_R)
            + glyph(kind, 0, 0, 21, CARVE, 4.5))

def scene_shield_zoom():
    b = [rock_wall(0, 0, 690, 405, cell=90, seed=81), '<circle cx="345" cy="220" r="300" fill="url(#glow)" opacity="0.45"/>']
    frame, box = niche_frame(342, 40, 420, 365, 128, 0, False)
    b.append(frame)
    b.append('<text x="342" y="%d" font-family="DejaVu Serif" font-size="13" fill="#2a211a" text-anchor="middle" font-style="italic">as the wall is painted</text>' % (40 + 20))
    pieces = ""
    for i, x in enumerate(DIAL_X):
        b.append('<circle cx="%d" cy="%d" r="%d" fill="#1c1712"/>' % (x, DIAL_Y, DIAL_R + 4))
        pieces += dial_clip("dial%d" % (i + 1), x, DIAL_Y, 1, True)
    b.append(node("shieldPuzzle", pieces))
    sx0, sy0, sx1, sy1 = box
    b.append(hidden("_unlocked", open_alcove(box)))
    b.append(hidden("shield", '<ellipse cx="342" cy="%.1f" rx="86" ry="10" fill="#000" opacity="0.5"/>' % (sy1 - 20)
                    + shield(342, (sy0 + sy1) / 2 - 4, 84) + hit_rect(sx0, sy0, sx1 - sx0, sy1 - sy0)))
    b.append(vignette())
    svg("scenes/SceneShieldZoom", "\n".join(b), comment="the shield's alcove close up: four stone dials in the lintel, the slab that closes it")


# --- items ------------------------------------------------------------------------------------
def items():
    it = lambda n, body, c: svg("items/" + n, body, 70, 70, c)
    it("ItemAxe", axe(30, 20, 38, 0.48), "item: the axe")
    it("ItemRocks", rock_pile(35, 39, 27), "item: a heap of loose rocks")
    it("ItemBranches", branches_bundle(35, 35, 27), "item: the chopped branch, two leafy sticks tied together")
    it("ItemShield", shield(35, 33, 24), "item: the shield")
    it("ItemShieldBranches", shield_with_branches(35, 34, 19), "item: the shield with two branches tied crosswise behind it")
    it("ItemHammer", hammer(44, 23, 40, 0.44), "item: the stone-breaker's hammer")


if __name__ == "__main__":
    for d in ("scenes", "items"): os.makedirs(os.path.join(OUT, d), exist_ok=True)
    scene_main(); scene_main_zoom(); scene_left_hall(); scene_left_cave()
    scene_right_hall(); scene_right_cave(); scene_shield_zoom(); items()
