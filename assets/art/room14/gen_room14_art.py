#!/usr/bin/env python3
# Generates the room 14 art (the sky terrace): scenes, the pyramid's zoom view, items.
# Every named child the level uses is a direct child of its scene's <svg>, so the room
# engine finds it and state pictures ("_x") let clicks through to what lies beneath.
import math, os, random
OUT = os.path.dirname(os.path.abspath(__file__))

# The answers the art holds (see docs/rooms/room14.md).
MOON_ORDER = ["black", "right", "left"]          # slots left, middle, right of the moon stone
TRIPLES = [(6, 12, 18), (1, 8, 13), (3, 8, 13)]  # planets p1..p18, three rows of six

PLANET_COLOURS = [("#e0955a", "#8a4318"), ("#78bde0", "#22537a"), ("#d9c270", "#76601f"),
                  ("#bb7ee0", "#51257a"), ("#e07a7a", "#7a2424"), ("#7ae0aa", "#217a4e")]

DEFS = """<defs>
  <linearGradient id="brick0" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8d8175"/><stop offset="0.25" stop-color="#736556"/><stop offset="1" stop-color="#564b40"/></linearGradient>
  <linearGradient id="brick1" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#82776d"/><stop offset="0.25" stop-color="#665a4d"/><stop offset="1" stop-color="#4c4238"/></linearGradient>
  <linearGradient id="brick2" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#978a7c"/><stop offset="0.25" stop-color="#7f705f"/><stop offset="1" stop-color="#5f5346"/></linearGradient>
  <linearGradient id="skyG" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#0b1030"/><stop offset="0.7" stop-color="#1f2c62"/><stop offset="1" stop-color="#34478a"/></linearGradient>
  <linearGradient id="plazaG" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#3e3630"/><stop offset="1" stop-color="#62564b"/></linearGradient>
  <linearGradient id="stoneG" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#a39788"/><stop offset="1" stop-color="#5d5246"/></linearGradient>
  <linearGradient id="stoneDark" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#7a6e62"/><stop offset="1" stop-color="#463d35"/></linearGradient>
  <linearGradient id="rockG" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#8e8a86"/><stop offset="0.5" stop-color="#66625e"/><stop offset="1" stop-color="#3a3735"/></linearGradient>
  <linearGradient id="islandG" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#6a5a4a"/><stop offset="1" stop-color="#2a2220"/></linearGradient>
  <linearGradient id="sandLit" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#d6b274"/><stop offset="1" stop-color="#a07c48"/></linearGradient>
  <linearGradient id="sandShade" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#86694a"/><stop offset="1" stop-color="#54422e"/></linearGradient>
  <linearGradient id="brassG" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#f2cf6a"/><stop offset="0.5" stop-color="#c9952e"/><stop offset="1" stop-color="#7e5816"/></linearGradient>
  <linearGradient id="goldFace" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#f6d680"/><stop offset="0.55" stop-color="#d4a443"/><stop offset="1" stop-color="#9a6c1e"/></linearGradient>
  <linearGradient id="goldShade" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#b8862e"/><stop offset="1" stop-color="#6e4a12"/></linearGradient>
  <linearGradient id="ironG" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#8a949e"/><stop offset="0.5" stop-color="#4b545e"/><stop offset="1" stop-color="#262b31"/></linearGradient>
  <linearGradient id="magicStep" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#dbe8f6"/><stop offset="1" stop-color="#8ea3c4"/></linearGradient>
  <linearGradient id="magicFront" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#7f93b8"/><stop offset="1" stop-color="#4a5a80"/></linearGradient>
  <linearGradient id="paperG" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#f3e6c4"/><stop offset="1" stop-color="#cdb585"/></linearGradient>
  <linearGradient id="panelG" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#101838"/><stop offset="1" stop-color="#1c2a5a"/></linearGradient>
  <radialGradient id="moonG" cx="0.4" cy="0.35" r="0.75"><stop offset="0" stop-color="#ffffff"/><stop offset="0.5" stop-color="#d5dde8"/><stop offset="1" stop-color="#8894a8"/></radialGradient>
  <radialGradient id="blackMoonG" cx="0.38" cy="0.35" r="0.75"><stop offset="0" stop-color="#4a4a5c"/><stop offset="0.5" stop-color="#1e1e28"/><stop offset="1" stop-color="#050508"/></radialGradient>
  <radialGradient id="earthG" cx="0.38" cy="0.35" r="0.75"><stop offset="0" stop-color="#8fd0ff"/><stop offset="0.5" stop-color="#2f78c0"/><stop offset="1" stop-color="#123a70"/></radialGradient>
  <radialGradient id="sunG" cx="0.4" cy="0.38" r="0.7"><stop offset="0" stop-color="#fffbe0"/><stop offset="0.45" stop-color="#ffd860"/><stop offset="1" stop-color="#d07a10"/></radialGradient>
  <radialGradient id="orbDead" cx="0.38" cy="0.35" r="0.7"><stop offset="0" stop-color="#6a7680"/><stop offset="0.6" stop-color="#2a323a"/><stop offset="1" stop-color="#12161a"/></radialGradient>
  <radialGradient id="orbLit" cx="0.4" cy="0.38" r="0.7"><stop offset="0" stop-color="#ffffff"/><stop offset="0.4" stop-color="#a8f2ff"/><stop offset="1" stop-color="#1890b0"/></radialGradient>
  <radialGradient id="energyGlow" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#a8f2ff" stop-opacity="0.75"/><stop offset="0.4" stop-color="#5ad8f0" stop-opacity="0.3"/><stop offset="1" stop-color="#3ac0e0" stop-opacity="0"/></radialGradient>
  <radialGradient id="domeG" cx="0.5" cy="0.85" r="0.8"><stop offset="0" stop-color="#7fe6ff" stop-opacity="0.05"/><stop offset="0.8" stop-color="#7fe6ff" stop-opacity="0.22"/><stop offset="1" stop-color="#bff4ff" stop-opacity="0.45"/></radialGradient>
  <radialGradient id="vortexG" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#ffffff"/><stop offset="0.25" stop-color="#c8f4ff"/><stop offset="0.6" stop-color="#5a9ae8"/><stop offset="1" stop-color="#3a2a8a"/></radialGradient>
  <radialGradient id="glow" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#ffd77a" stop-opacity="0.5"/><stop offset="1" stop-color="#ffb040" stop-opacity="0"/></radialGradient>
  <radialGradient id="starGlow" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#fff6c0" stop-opacity="0.9"/><stop offset="1" stop-color="#ffe070" stop-opacity="0"/></radialGradient>
  <radialGradient id="haze" cx="0.5" cy="1" r="0.7"><stop offset="0" stop-color="#6a80c0" stop-opacity="0.45"/><stop offset="1" stop-color="#6a80c0" stop-opacity="0"/></radialGradient>
  <radialGradient id="vig" cx="0.5" cy="0.5" r="0.8"><stop offset="0.6" stop-color="#000" stop-opacity="0"/><stop offset="1" stop-color="#000" stop-opacity="0.55"/></radialGradient>
""" + "".join(
    '  <radialGradient id="pl%d" cx="0.38" cy="0.35" r="0.75"><stop offset="0" stop-color="#fff"/><stop offset="0.35" stop-color="%s"/><stop offset="1" stop-color="%s"/></radialGradient>\n'
    '  <radialGradient id="pd%d" cx="0.38" cy="0.35" r="0.75"><stop offset="0" stop-color="%s" stop-opacity="0.55"/><stop offset="1" stop-color="#05070f"/></radialGradient>\n'
    % (i, lit, dark, i, dark) for i, (lit, dark) in enumerate(PLANET_COLOURS)) + "</defs>"

_clip_ids = [0]
def svg(name, body, w=690, h=405, comment=""):
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<!-- Room 14: %s -->\n' % comment)
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n' % (w, h, w, h))
        f.write(DEFS + "\n" + body + "\n</svg>\n")

def node(name, body, extra=""):
    return '<g id="%s"%s>%s</g>' % (name, extra, body)
def hidden(name, body): return node(name, body, ' display="none"')
def hit_rect(x, y, w, h): return '<rect x="%s" y="%s" width="%s" height="%s" fill="#fff" fill-opacity="0"/>' % (x, y, w, h)
def hit_circle(cx, cy, r): return '<circle cx="%s" cy="%s" r="%s" fill="#fff" fill-opacity="0"/>' % (cx, cy, r)
def vignette(): return '<rect x="0" y="0" width="690" height="405" fill="url(#vig)"/>'

# --- shared drawings ------------------------------------------------------------------
def sky(x0, y0, x1, y1, seed=14, n=90):
    rnd = random.Random(seed)
    s = ['<rect x="%d" y="%d" width="%d" height="%d" fill="url(#skyG)"/>' % (x0, y0, x1 - x0, y1 - y0)]
    for _ in range(n):
        x, y = rnd.uniform(x0, x1), rnd.uniform(y0, y0 + (y1 - y0) * 0.8)
        r = rnd.choice([0.6, 0.8, 0.8, 1.1, 1.5])
        s.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#e6ecff" opacity="%.2f"/>' % (x, y, r, rnd.uniform(0.5, 1)))
    return "".join(s)

def twinkle(cx, cy, r, fill="#fff8d0"):
    pts = []
    for i in range(8):
        a = -math.pi / 2 + i * math.pi / 4; rr = r if i % 2 == 0 else r * 0.25
        pts.append("%.1f,%.1f" % (cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return '<circle cx="%s" cy="%s" r="%s" fill="url(#starGlow)"/><polygon points="%s" fill="%s"/>' % (cx, cy, r * 1.3, " ".join(pts), fill)

def moon_piece(kind, cx, cy, r):
    """A moon stone: 'black' a whole black disc, 'right' / 'left' the right or left half of a silver disc."""
    if kind == "black":
        s = '<circle cx="%s" cy="%s" r="%s" fill="url(#blackMoonG)" stroke="#9aa3b8" stroke-width="%.1f"/>' % (cx, cy, r, max(1.0, r * 0.07))
        rnd = random.Random(int(cx * 7 + cy))
        for _ in range(5):
            a, d = rnd.uniform(0, 6.28), rnd.uniform(0.2, 0.7) * r
            s += '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#c8d0e8" opacity="0.7"/>' % (cx + d * math.cos(a), cy + d * math.sin(a), max(0.5, r * 0.04))
        return s + '<path d="M%.1f %.1f a%.1f %.1f 0 0 1 %.1f %.1f" fill="none" stroke="#8a90a8" stroke-width="%.1f" opacity="0.6"/>' % (
            cx - r * 0.6, cy - r * 0.45, r * 0.75, r * 0.75, r * 0.6, -r * 0.3, max(0.8, r * 0.06))
    sweep = 1 if kind == "right" else 0
    side = 1 if kind == "right" else -1
    s = '<path d="M%s %s A%s %s 0 0 %d %s %s Z" fill="url(#moonG)" stroke="#5a6478" stroke-width="%.1f" stroke-linejoin="round"/>' % (
        cx, cy - r, r, r, sweep, cx, cy + r, max(1.0, r * 0.06))
    for dx, dy, cr in ((0.45, -0.35, 0.14), (0.3, 0.3, 0.1), (0.65, 0.15, 0.08)):
        s += '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#9aa6ba" opacity="0.7"/>' % (cx + side * dx * r, cy + dy * r, cr * r)
    return s

def recess(cx, cy, r):
    return ('<circle cx="%s" cy="%s" r="%s" fill="url(#stoneG)" stroke="#2a231c" stroke-width="2"/>' % (cx, cy, r + 8)
            + '<circle cx="%s" cy="%s" r="%s" fill="#1c1712" stroke="#0e0b08" stroke-width="1.5"/>' % (cx, cy, r + 1))

def moon_symbol(kind, cx, cy, r):
    """The moon as carved in a clue: a dark round hollow with the stone lying in it."""
    return '<circle cx="%s" cy="%s" r="%s" fill="#2a1e10" stroke="#5a3e14" stroke-width="1.5"/>' % (cx, cy, r + 2) + moon_piece(kind, cx, cy, r)

def sun_drawing(cx, cy, r, rays=12):
    s = ""
    for i in range(rays):
        a = i * 2 * math.pi / rays; a1, a2 = a - math.pi / rays * 0.45, a + math.pi / rays * 0.45
        s += '<polygon points="%.1f,%.1f %.1f,%.1f %.1f,%.1f" fill="#f0a820" stroke="#9a5a10" stroke-width="%.1f" stroke-linejoin="round"/>' % (
            cx + r * 1.02 * math.cos(a1), cy + r * 1.02 * math.sin(a1), cx + r * 1.75 * math.cos(a), cy + r * 1.75 * math.sin(a),
            cx + r * 1.02 * math.cos(a2), cy + r * 1.02 * math.sin(a2), max(0.6, r * 0.04))
    return s + '<circle cx="%s" cy="%s" r="%s" fill="url(#sunG)" stroke="#9a5a10" stroke-width="%.1f"/>' % (cx, cy, r, max(1.0, r * 0.06))

def earth_drawing(cx, cy, r):
    _clip_ids[0] += 1; cid = "earthClip%d" % _clip_ids[0]
    land = ("M%.1f %.1f c%.1f %.1f %.1f %.1f %.1f %.1f s%.1f %.1f %.1f %.1f c%.1f %.1f %.1f %.1f %.1f %.1fz" % (
        cx - r * 0.7, cy - r * 0.5, r * 0.3, -r * 0.3, r * 0.8, -r * 0.2, r * 0.7, r * 0.2, -r * 0.3, r * 0.5, -r * 0.1, r * 0.9,
        -r * 0.4, r * 0.1, -r * 0.7, -r * 0.4, -r * 0.6, -r * 1.1))
    land2 = "M%.1f %.1f c%.1f %.1f %.1f %.1f %.1f %.1f s%.1f %.1f %.1f %.1fz" % (
        cx + r * 0.25, cy - r * 0.75, r * 0.35, r * 0.05, r * 0.65, r * 0.35, r * 0.55, r * 0.7, -r * 0.45, r * 0.25, -r * 0.5, -r * 0.25)
    land3 = "M%.1f %.1f c%.1f %.1f %.1f %.1f %.1f %.1f s%.1f %.1f %.1f %.1fz" % (
        cx + r * 0.3, cy + r * 0.35, r * 0.3, -r * 0.1, r * 0.5, r * 0.2, r * 0.35, r * 0.45, -r * 0.35, r * 0.1, -r * 0.35, -r * 0.45)
    return ('<defs><clipPath id="%s"><circle cx="%s" cy="%s" r="%s"/></clipPath></defs>' % (cid, cx, cy, r)
            + '<circle cx="%s" cy="%s" r="%s" fill="url(#earthG)"/>' % (cx, cy, r)
            + '<g clip-path="url(#%s)" fill="#4f9a48" stroke="#2a5a24" stroke-width="%.1f"><path d="%s"/><path d="%s"/><path d="%s"/></g>' % (cid, max(0.5, r * 0.03), land, land2, land3)
            + '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#fff" opacity="0.35"/>' % (cx - r * 0.35, cy - r * 0.45, r * 0.3, r * 0.16)
            + '<circle cx="%s" cy="%s" r="%s" fill="none" stroke="#0e2a50" stroke-width="%.1f"/>' % (cx, cy, r, max(1.0, r * 0.06)))

def rock_drawing(cx, cy, s):
    pts = [(-1.0, 0.35), (-0.8, -0.3), (-0.35, -0.7), (0.25, -0.75), (0.8, -0.4), (1.0, 0.2), (0.7, 0.6), (-0.4, 0.65)]
    poly = " ".join("%.1f,%.1f" % (cx + x * s, cy + y * s) for x, y in pts)
    facet = " ".join("%.1f,%.1f" % (cx + x * s, cy + y * s) for x, y in [(-0.35, -0.7), (0.25, -0.75), (0.8, -0.4), (0.15, -0.1), (-0.5, -0.15)])
    return ('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#000" opacity="0.35"/>' % (cx, cy + s * 0.6, s * 1.05, s * 0.22)
            + '<polygon points="%s" fill="url(#rockG)" stroke="#24211f" stroke-width="%.1f" stroke-linejoin="round"/>' % (poly, max(1.0, s * 0.05))
            + '<polygon points="%s" fill="#a8a49e" opacity="0.55"/>' % facet
            + '<path d="M%.1f %.1f l%.1f %.1f l%.1f %.1f" fill="none" stroke="#2e2b28" stroke-width="%.1f"/>' % (cx - s * 0.2, cy + s * 0.1, s * 0.25, s * 0.2, s * 0.2, -s * 0.05, max(0.8, s * 0.04))
            + '<path d="M%.1f %.1f L%.1f %.1f" stroke="#d8d4cc" stroke-width="%.1f" stroke-linecap="round"/>' % (cx + s * 0.8, cy - s * 0.4, cx + s * 1.0, cy + s * 0.2, max(0.8, s * 0.05)))

def pyramid_drawing(cx, base_y, hw, h, lit_right, ridge=0.12, door=True):
    """A sandstone pyramid seen a little from the side: two faces, block courses, a dark door."""
    ax, ay = cx, base_y - h
    rx = cx + hw * ridge * (1 if lit_right else -1)
    left = '<polygon points="%s,%s %s,%s %s,%s" fill="url(#%s)" stroke="#3a2a18" stroke-width="1.2" stroke-linejoin="round"/>' % (
        cx - hw, base_y, ax, ay, rx, base_y, "sandShade" if lit_right else "sandLit")
    right = '<polygon points="%s,%s %s,%s %s,%s" fill="url(#%s)" stroke="#3a2a18" stroke-width="1.2" stroke-linejoin="round"/>' % (
        rx, base_y, ax, ay, cx + hw, base_y, "sandLit" if lit_right else "sandShade")
    courses = ""
    n = int(h // 11)
    for i in range(1, n):
        y = base_y - i * h / n; t = (base_y - y) / h
        xl, xr, xm = cx - hw * (1 - t), cx + hw * (1 - t), rx + (ax - rx) * t
        courses += '<path d="M%.1f %.1f H%.1f" stroke="#5a4228" stroke-width="0.9" opacity="0.7"/><path d="M%.1f %.1f H%.1f" stroke="#3a2a18" stroke-width="0.9" opacity="0.7"/>' % (xl, y, xm, xm, y, xr)
    d = ""
    if door:
        dx = (cx + rx) / 2 + (hw * 0.28 if lit_right else -hw * 0.28)
        dw, dh = hw * 0.16, h * 0.2
        d = '<path d="M%.1f %.1f v%.1f l%.1f %.1f l%.1f %.1f v%.1f z" fill="#140e0a" stroke="#3a2a18" stroke-width="1"/>' % (
            dx - dw, base_y, -dh, dw, -dw * 0.9, dw, dw * 0.9, dh)
    return left + right + courses + d

def island_drawing(cx, top_y, hw, depth, seed):
    rnd = random.Random(seed)
    pts = ["%.1f,%.1f" % (cx - hw, top_y)]
    k = 9
    for i in range(1, k):
        t = i / k; x = cx - hw + 2 * hw * t
        y = top_y + depth * math.sin(math.pi * t) ** 0.8 * rnd.uniform(0.75, 1.0)
        pts.append("%.1f,%.1f" % (x, y))
    pts.append("%.1f,%.1f" % (cx + hw, top_y))
    return ('<polygon points="%s" fill="url(#islandG)" stroke="#1a1412" stroke-width="1.2" stroke-linejoin="round"/>' % " ".join(pts)
            + '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#7a6a58" stroke="#3a2e24" stroke-width="1.2"/>' % (cx, top_y, hw, hw * 0.08)
            + '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="url(#haze)" opacity="0.6"/>' % (cx, top_y + depth, hw * 0.8, depth * 0.5))

def magic_steps(points, w=18, t=5):
    """Floating pale stone steps that the terminal calls up, each with a faint glow."""
    s = ""
    for x, y in points:
        s += '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="url(#energyGlow)" opacity="0.5"/>' % (x, y + t / 2, w * 0.9, t * 1.6)
        s += '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="url(#magicFront)" stroke="#2a3450" stroke-width="0.8"/>' % (x - w / 2, y, w, t)
        s += '<path d="M%.1f %.1f l3 -3 h%.1f l-3 3z" fill="url(#magicStep)" stroke="#2a3450" stroke-width="0.8"/>' % (x - w / 2, y, w)
        s += '<path d="M%.1f %.1f h%.1f" stroke="#bff4ff" stroke-width="0.8" opacity="0.8"/>' % (x - w / 2 + 3, y - 3, w)
    return s

def portal_ring(cx, cy, ro, ri):
    s = '<circle cx="%s" cy="%s" r="%s" fill="none" stroke="#1c1712" stroke-width="%s"/>' % (cx, cy, (ro + ri) / 2, ro - ri + 4)
    s += '<circle cx="%s" cy="%s" r="%s" fill="none" stroke="url(#stoneG)" stroke-width="%s"/>' % (cx, cy, (ro + ri) / 2, ro - ri)
    for i in range(12):
        a = math.radians(i * 30 + 15)
        s += '<path d="M%.1f %.1f L%.1f %.1f" stroke="#2a231c" stroke-width="1.5"/>' % (cx + ri * math.cos(a), cy + ri * math.sin(a), cx + ro * math.cos(a), cy + ro * math.sin(a))
        b = math.radians(i * 30)
        gx, gy = cx + (ro + ri) / 2 * math.cos(b), cy + (ro + ri) / 2 * math.sin(b)
        if i != 9:  # the keystone at the top carries the sun
            s += '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="none" stroke="#3a3026" stroke-width="%.1f"/>' % (gx, gy, (ro - ri) * 0.18, max(1, (ro - ri) * 0.06))
    kx, ky, kw = cx, cy - (ro + ri) / 2, (ro - ri) * 0.75
    s += '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" fill="url(#brassG)" stroke="#5a3e10" stroke-width="1.2"/>' % (kx - kw, ky - kw, kw * 2, kw * 2, kw * 0.3)
    s += sun_drawing(kx, ky, kw * 0.42, 10)
    s += '<circle cx="%s" cy="%s" r="%s" fill="none" stroke="#0c0a10" stroke-width="2" opacity="0.6"/>' % (cx, cy, ri)
    return s

def vortex(cx, cy, ri, glow=1.9):
    s = '<circle cx="%s" cy="%s" r="%s" fill="url(#energyGlow)"/>' % (cx, cy, ri * glow)
    s += '<circle cx="%s" cy="%s" r="%s" fill="url(#vortexG)"/>' % (cx, cy, ri)
    for k in range(5):
        a0 = k * 72
        pts = []
        for j in range(24):
            t = j / 23; rr = ri * (0.95 - 0.85 * t); a = math.radians(a0 + 200 * t)
            pts.append("%.1f,%.1f" % (cx + rr * math.cos(a), cy + rr * math.sin(a)))
        s += '<polyline points="%s" fill="none" stroke="#e8fbff" stroke-width="%.1f" stroke-linecap="round" opacity="0.7"/>' % (" ".join(pts), max(1.2, ri * 0.04))
    return s

def planet_chart(x, y, marked, cell=22, r=6, lamp=True, ink="#3a2410", gold="#c8901c"):
    """The planet wall in small: three rows of six, the marked planets filled."""
    w, h = cell * 6, cell * 3
    s = '<rect x="%s" y="%s" width="%s" height="%s" rx="3" fill="none" stroke="%s" stroke-width="2.5"/>' % (x, y, w, h, ink)
    for i in range(18):
        row, col = divmod(i, 6); cx, cy = x + cell / 2 + col * cell, y + cell / 2 + row * cell
        if i + 1 in marked:
            s += '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s" stroke="%s" stroke-width="1.5"/>' % (cx, cy, r + 1.5, gold, ink)
        else:
            s += '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="none" stroke="%s" stroke-width="1.5"/>' % (cx, cy, r - 1, ink)
    if lamp:
        s += lamp_icon(x + w + 16, y + h / 2, ink, gold)
    return s

def lamp_icon(cx, cy, ink, gold):
    return ('<circle cx="%s" cy="%s" r="7" fill="%s" stroke="%s" stroke-width="1.5"/>' % (cx, cy - 2, gold, ink)
            + '<rect x="%s" y="%s" width="8" height="5" fill="%s"/>' % (cx - 4, cy + 5, ink)
            + "".join('<path d="M%.1f %.1f L%.1f %.1f" stroke="%s" stroke-width="1.5" stroke-linecap="round"/>' % (
                cx + 10 * math.cos(a), cy - 2 + 10 * math.sin(a), cx + 13 * math.cos(a), cy - 2 + 13 * math.sin(a), ink)
                for a in (math.radians(d) for d in (-150, -90, -30))))

def braziers(points, h=26):
    s = ""
    for x, y in points:
        s += '<circle cx="%s" cy="%s" r="90" fill="url(#glow)"/>' % (x, y - h - 8)
        s += '<rect x="%s" y="%s" width="6" height="%s" fill="url(#ironG)" stroke="#15181c" stroke-width="0.8"/>' % (x - 3, y - h, h)
        s += '<path d="M%s %s h24 l-5 9 h-14z" fill="url(#ironG)" stroke="#15181c" stroke-width="1"/>' % (x - 12, y - h - 4)
        s += '<path d="M%s %s q7 -10 1 -22 q9 6 9 14 q0 8 -10 8z M%s %s q-6 -9 -1 -16 q-6 4 -6 10z" fill="#ffb040"/>' % (x - 2, y - h - 4, x - 2, y - h - 4)
        s += '<path d="M%s %s q4 -6 0 -12 q6 5 5 9z" fill="#fff0a0"/>' % (x, y - h - 5)
    return s

# --- room view ----------------------------------------------------------------------------
ORB = (38, 176)
CABLE_D = "M44 338 C62 352 78 362 104 362 S150 352 163 338"
SLAB = '<path d="M78 356 L132 352 L138 368 L84 374 Z" fill="url(#stoneDark)" stroke="#221c17" stroke-width="1.2" stroke-linejoin="round"/>'
# where the sheath is worn through on the flat stone: the spot to strike
WORN = '<path d="M99 361 l3 -2.5 l2.5 3 l3 -2.5 l2.5 2.5" stroke="#e8954a" stroke-width="1.6" fill="none" stroke-linecap="round"/>'
def cable(d=CABLE_D):
    return ('<path d="%s" fill="none" stroke="#15181c" stroke-width="7" stroke-linecap="round"/>' % d
            + '<path d="%s" fill="none" stroke="#3a424c" stroke-width="4" stroke-linecap="round"/>' % d
            + '<path d="%s" fill="none" stroke="#6a7480" stroke-width="1.2" stroke-linecap="round" transform="translate(0 -1.2)"/>' % d)

def plaza():
    s = ['<rect x="0" y="262" width="690" height="143" fill="url(#plazaG)"/>']
    vx, vy = 345, 150
    for yy in (270, 281, 296, 316, 342, 376):
        s.append('<path d="M0 %d H690" stroke="#2a231e" stroke-width="1.4"/>' % yy)
    for k in range(-9, 10):
        x = 345 + k * 70
        t = (262 - vy) / (405 - vy)
        s.append('<path d="M%.1f 262 L%.1f 405" stroke="#2a231e" stroke-width="1.4"/>' % (vx + (x - vx) * t, x))
    s.append('<rect x="0" y="262" width="690" height="143" fill="url(#haze)" opacity="0.25"/>')
    return "".join(s)

def parapet(segments, y0=246, y1=264):
    s = []
    for a, b in segments:
        s.append('<rect x="%d" y="%d" width="%d" height="%d" fill="#2e2620"/>' % (a, y0, b - a, y1 - y0))
        row, y = 0, y0
        while y < y1:
            x = a - (9 if row % 2 else 0)
            while x < b:
                ax, bx = max(x, a), min(x + 16, b)
                if bx > ax + 1:
                    s.append('<rect x="%d" y="%d" width="%d" height="%d" rx="1" fill="url(#brick%d)"/>' % (ax, y, bx - ax, min(8, y1 - y), (x // 18 + row) % 3))
                x += 18
            y += 9; row += 1
        s.append('<rect x="%d" y="%d" width="%d" height="3" fill="#9a8c7c"/>' % (a - 2, y0 - 2, b - a + 4))
    return "".join(s)

LEFT_STAIRS = [(166 - i * 3, 254 - i * 8.5) for i in range(6)]
RIGHT_STAIRS = [(546 + i * 3, 254 - i * 8.5) for i in range(6)]
STONE_X, STONE_Y = (611, 623, 635), 284  # the moon stone's hollows in the room view
PLANET_STAIRS = [(414 + 36 * i / 10 + 10 * math.sin(i / 10 * math.pi), 234 - i * 12.2) for i in range(11)]

def scene_main():
    b = [sky(0, 0, 690, 262),
         '<ellipse cx="345" cy="262" rx="420" ry="60" fill="url(#haze)"/>',
         '<path d="M0 240 L60 232 L110 238 L190 228 L260 236 L330 231 L420 238 L500 229 L590 236 L690 231 V262 H0 Z" fill="#1a2146"/>']
    b.append(node("leftPyramid", island_drawing(140, 204, 96, 38, 3) + pyramid_drawing(140, 206, 66, 104, True)))
    b.append(hidden("rightPyramid", island_drawing(550, 204, 96, 38, 5) + pyramid_drawing(550, 206, 66, 104, False)))
    # the little planet wall stands below the level plate and the buttons of the top right
    wall = '<rect x="454" y="60" width="46" height="34" rx="2" fill="url(#stoneG)" stroke="#221c17" stroke-width="1.2"/><rect x="458" y="64" width="38" height="26" fill="url(#panelG)"/>'
    wall += "".join('<circle cx="%.1f" cy="%.1f" r="1.8" fill="url(#pd%d)"/>' % (461.5 + (i % 6) * 6.2, 69.5 + (i // 6) * 8, i % 6) for i in range(18))
    b.append(hidden("planets", island_drawing(477, 96, 48, 28, 8) + wall
                    + hit_rect(430, 56, 94, 70)))
    b.append(plaza() + parapet([(0, 126), (206, 262), (428, 510), (588, 690)])
             + '<path d="M126 256 h80 v8 h-80z M510 256 h78 v8 h-78z" fill="url(#stoneG)" stroke="#2a231c" stroke-width="1"/>'
             + '<path d="M263 244 A82 12 0 0 1 427 244 V266 A82 12 0 0 1 263 266 Z" fill="url(#stoneDark)" stroke="#221c17" stroke-width="1.2"/>'
             + '<ellipse cx="345" cy="244" rx="82" ry="12" fill="url(#stoneG)" stroke="#221c17" stroke-width="1.2"/>'
             + '<rect x="298" y="272" width="94" height="9" fill="url(#stoneG)" stroke="#221c17"/><rect x="290" y="281" width="110" height="10" fill="url(#stoneG)" stroke="#221c17"/>'
             + braziers([(238, 262), (454, 262)]))
    b.append(node("_stairs2", magic_steps(LEFT_STAIRS)))
    b.append(hidden("_stairs4", magic_steps(RIGHT_STAIRS)))
    b.append(hidden("_stairs5", magic_steps(PLANET_STAIRS, w=16, t=4)))
    ring = ('<rect x="298" y="222" width="22" height="24" fill="url(#stoneG)" stroke="#221c17"/><rect x="370" y="222" width="22" height="24" fill="url(#stoneG)" stroke="#221c17"/>'
            + portal_ring(345, 166, 66, 48))
    b.append(node("portal", ring + hit_circle(345, 166, 66) + hit_rect(292, 220, 120, 30)))
    b.append(node("_puzzlePiece", twinkle(404, 229, 6) + moon_piece("right", 398, 238, 9)))
    # the glow stays close to the ring: all of it takes the click that finishes the room
    b.append(hidden("exit", vortex(345, 166, 48, glow=1.45) + hit_circle(345, 166, 68)))
    # the left foreground: the pylon with its orb, the cable over a flat stone, the terminal
    b.append('<path d="M24 346 L30 196 H46 L52 346 Z" fill="url(#stoneDark)" stroke="#1c1712" stroke-width="1.5"/>'
             '<path d="M20 346 h36 v6 h-36z" fill="url(#stoneG)" stroke="#1c1712"/><path d="M26 196 h24 l-4 -8 h-16z" fill="url(#ironG)" stroke="#15181c"/>'
             '<path d="M34 230 v90 M42 230 v90" stroke="#2a231c" stroke-width="1" opacity="0.6"/>'
             '<circle cx="%d" cy="%d" r="13" fill="url(#orbDead)" stroke="#15181c" stroke-width="1.5"/>' % ORB + SLAB)
    b.append(node("cabel", cable() + WORN + '<path d="%s" fill="none" stroke="#fff" stroke-opacity="0" stroke-width="22" stroke-linecap="round"/>' % CABLE_D))
    term = ('<ellipse cx="205" cy="352" rx="52" ry="7" fill="#000" opacity="0.35"/>'
            '<path d="M162 308 L248 308 L252 350 L158 350 Z" fill="url(#stoneDark)" stroke="#1c1712" stroke-width="1.5" stroke-linejoin="round"/>'
            '<path d="M172 272 L238 272 L248 308 L162 308 Z" fill="url(#stoneG)" stroke="#1c1712" stroke-width="1.5" stroke-linejoin="round"/>'
            '<path d="M166 318 H244" stroke="#2a231c" stroke-width="1.2"/>')
    for i, (slot, kind, icon) in enumerate(SOCKETS):
        x = TERMINAL_X[i]
        term += '<circle cx="%d" cy="282" r="5" fill="#1c1712" stroke="#5d5246" stroke-width="1"/>' % x
        term += term_sign(icon, x, SIGN_INK)
    b.append(node("terminal", term))
    # the close-up's sockets in small: the item standing in each, and the sign lit once its way stands
    for i, (slot, kind, icon) in enumerate(SOCKETS):
        b.append(node("_terminal%sLit" % cap(slot), term_sign(icon, TERMINAL_X[i], SIGN_LIT, lit=True), "" if i == 0 else ' display="none"'))
    for i, (slot, kind, icon) in enumerate(SOCKETS):
        x = TERMINAL_X[i]
        pic = '<circle cx="%d" cy="282" r="8" fill="url(#energyGlow)"/>' % x + socket_item(kind, x, 282, 4.5)
        b.append(node("_terminal%s" % cap(slot), pic, "" if i == 0 else ' display="none"'))
    energy = '<circle cx="%d" cy="%d" r="40" fill="url(#energyGlow)"/><circle cx="%d" cy="%d" r="12" fill="url(#orbLit)"/>' % (ORB + ORB)
    energy += '<path d="%s" fill="none" stroke="#7fe6ff" stroke-width="1.6" stroke-dasharray="4 9" stroke-linecap="round" opacity="0.9"/>' % CABLE_D
    energy += ('<path d="M139 352 A66 86 0 0 1 271 352 Z" fill="url(#domeG)" stroke="#bff4ff" stroke-width="1.2" stroke-opacity="0.8"/>'
               '<path d="M154 320 Q205 300 256 320 M168 296 Q205 282 242 296 M190 282 Q205 276 220 282" fill="none" stroke="#bff4ff" stroke-width="0.8" opacity="0.5"/>'
               '<ellipse cx="205" cy="352" rx="64" ry="6" fill="none" stroke="#bff4ff" stroke-width="1" opacity="0.6"/>')
    b.append(node("_orb", energy))
    # the flat stone painted again, with the cable on it cut between x 97 and 115
    broken = ('<defs><clipPath id="cutL"><rect x="70" y="340" width="27" height="40"/></clipPath>'
              '<clipPath id="cutR"><rect x="115" y="340" width="30" height="40"/></clipPath></defs>' + SLAB
              + ''.join('<g clip-path="url(#%s)">%s</g>' % (cid, cable()) for cid in ("cutL", "cutR")))
    broken += ('<path d="M97 360 l5 -3 M97 362 l6 1 M97 364 l4 3" stroke="#d88a40" stroke-width="1.2" stroke-linecap="round"/>'
               '<path d="M115 359 l-5 -3 M115 361 l-6 0 M115 363 l-4 3" stroke="#d88a40" stroke-width="1.2" stroke-linecap="round"/>')
    rnd = random.Random(41)
    for _ in range(9):
        x, y, r = rnd.uniform(88, 128), rnd.uniform(356, 372), rnd.uniform(2, 4.5)
        broken += '<polygon points="%.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f" fill="url(#rockG)" stroke="#24211f" stroke-width="0.8"/>' % (
            x - r, y, x - r * 0.2, y - r, x + r, y - r * 0.3, x + r * 0.5, y + r * 0.6)
    # a scorch where the copper arced, and no glint: a glint in this room says "take this"
    broken += '<ellipse cx="106" cy="361" rx="9" ry="3.5" fill="#1a1208" opacity="0.55"/>' + rock_drawing(106, 366, 5)
    b.append(hidden("_cabelBroken", broken))
    stele = ('<path d="M590 352 h66 v8 h-66z" fill="url(#stoneG)" stroke="#1c1712"/>'
             '<path d="M598 352 L601 254 Q623 238 645 254 L648 352 Z" fill="url(#stoneG)" stroke="#1c1712" stroke-width="1.5" stroke-linejoin="round"/>'
             '<path d="M614 236 a10 10 0 1 0 18 -6 a8 8 0 1 1 -18 6z" fill="url(#moonG)" stroke="#5a6478" stroke-width="1"/>'
             '<path d="M606 265 h34 M605 303 h36" stroke="#3a3026" stroke-width="1.5"/>'
             '<path d="M618 262 l5 -9 l5 9 z" fill="none" stroke="#3a3026" stroke-width="1.3"/>'
             '<rect x="608" y="307" width="30" height="7" rx="1" fill="#8a6a40" stroke="#4a3418" stroke-width="0.8"/>'
             '<rect x="611" y="319" width="24" height="17" rx="1.5" fill="url(#stoneDark)" stroke="#1c1712"/>')
    stele += "".join('<circle cx="%d" cy="%d" r="5.2" fill="#1c1712" stroke="#6d6256" stroke-width="1"/>' % (x, STONE_Y) for x in STONE_X)
    b.append(node("puzzle", stele + hit_rect(596, 224, 54, 136)))
    # the moon stone's close-up in small: the moons in the hollows, the drawer pulled out, the earth in it
    for slot, x in zip(("Left", "Middle", "Right"), STONE_X):
        frames = "".join('<g data-frame="%s">%s</g>' % (label, moon_piece(kind, 0, 0, 4.6))
                         for label, kind in (("BlackMoon", "black"), ("RightHalfMoon", "right"), ("LeftHalfMoon", "left")))
        b.append('<g id="_stone%s" data-clip="true" transform="translate(%d %d)" display="none">%s</g>' % (slot, x, STONE_Y, frames))
    b.append(hidden("_stoneDrawerOpen", '<rect x="611" y="319" width="24" height="17" rx="1.5" fill="#0c0806"/>'
                    '<path d="M611 336 L607 345 H639 L635 336 Z" fill="#3a2a18" stroke="#1a0f08" stroke-width="0.8"/>'
                    '<rect x="606" y="344" width="34" height="6" rx="1" fill="url(#stoneDark)" stroke="#1c1712" stroke-width="0.8"/>'))
    b.append(hidden("_stoneEarth", '<circle cx="623" cy="340" r="7" fill="url(#energyGlow)"/>' + earth_drawing(623, 340, 3.8)))
    b.append(node("_rock", rock_drawing(528, 368, 24)))
    b.append('<ellipse id="rock" data-class="RockHotspot" cx="528" cy="366" rx="32" ry="24" opacity="0" fill="#fff"/>')
    b.append(vignette())
    svg("scenes/SceneMain", "\n".join(b), comment="the sky terrace: the orb pylon and its cable, the terminal, the pyramids on their floating rocks, the portal, the moon stone, a loose rock")

TERMINAL_X = [178 + i * 18 for i in range(4)]
def cap(name): return name[0].upper() + name[1:]
def term_sign(icon, x, ink, lit=False):
    """A sign of the room view's terminal: the little plate with what its socket calls up."""
    s = '<rect x="%.1f" y="291" width="15" height="12" rx="1.5" fill="%s" stroke="#1c1712" stroke-width="0.8"/>' % (x - 7.5, "#4a3c26" if lit else "#3a3129")
    if lit:
        s += '<ellipse cx="%d" cy="297" rx="10" ry="8" fill="url(#starGlow)" opacity="0.5"/>' % x
    return s + small_icon(icon, x, 297, 4, ink)

def small_icon(kind, cx, cy, s, ink):
    """The engraved marks of the terminal: what each slot calls up."""
    if kind in ("pyrL", "pyrR"):
        st = -1 if kind == "pyrL" else 1
        return ('<path d="M%.1f %.1f l%.1f %.1f l%.1f %.1f z" fill="none" stroke="%s" stroke-width="%.1f" stroke-linejoin="round"/>' % (
            cx - s, cy + s * 0.6, s, -s * 1.5, s, s * 1.5, ink, max(1, s * 0.18))
            + '<path d="M%.1f %.1f h%.1f v%.1f h%.1f v%.1f h%.1f" fill="none" stroke="%s" stroke-width="%.1f"/>' % (
                cx + st * s * 1.9, cy + s * 0.6, -st * s * 0.5, -s * 0.5, -st * s * 0.5, -s * 0.5, -st * s * 0.4, ink, max(1, s * 0.15)))
    if kind == "portal":
        return '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="none" stroke="%s" stroke-width="%.1f"/><circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s"/>' % (
            cx, cy, s, ink, max(1, s * 0.3), cx, cy - s, s * 0.3, ink)
    # planets: the wall of three rows
    return '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="none" stroke="%s" stroke-width="%.1f"/>' % (
        cx - s, cy - s * 0.7, 2 * s, 1.4 * s, ink, max(0.8, s * 0.15)) + "".join(
        '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s"/>' % (cx - s * 0.65 + c * s * 0.65, cy - s * 0.35 + r * s * 0.7, s * 0.18, ink) for c in range(3) for r in range(2))

# --- close-ups ----------------------------------------------------------------------------
def terrace_floor(y0=300):
    s = ['<rect x="0" y="%d" width="690" height="%d" fill="url(#plazaG)"/>' % (y0, 405 - y0)]
    for k in range(-6, 7):
        s.append('<path d="M%d %d L%d 405" stroke="#2a231e" stroke-width="2"/>' % (345 + k * 70, y0, 345 + k * 150))
    for yy in (y0 + 22, y0 + 55):
        s.append('<path d="M0 %d H690" stroke="#2a231e" stroke-width="2"/>' % yy)
    return "".join(s)

def scene_rock():
    b = [sky(0, 0, 690, 150, seed=21, n=40), parapet([(0, 690)], 110, 150), terrace_floor(150),
         '<circle cx="345" cy="200" r="260" fill="url(#glow)" opacity="0.5"/>']
    rnd = random.Random(7)
    for _ in range(14):
        x, y, r = rnd.uniform(120, 570), rnd.uniform(300, 390), rnd.uniform(3, 7)
        b.append('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#4a4540" stroke="#24211f"/>' % (x, y, r, r * 0.6))
    b.append(node("rock", rock_drawing(345, 262, 90)))
    b.append(vignette())
    svg("scenes/SceneRock", "\n".join(b), comment="a loose rock on the terrace, heavy, with a sharp edge")

def scene_exit():
    b = [sky(0, 0, 690, 300, seed=31, n=120), '<ellipse cx="345" cy="300" rx="400" ry="80" fill="url(#haze)"/>',
         '<path d="M0 276 L90 268 L180 274 L260 266 L420 272 L520 264 L690 270 V300 H0 Z" fill="#1a2146"/>',
         terrace_floor(300), '<path d="M60 300 A285 40 0 0 1 630 300 V330 A285 40 0 0 1 60 330 Z" fill="url(#stoneDark)" stroke="#221c17" stroke-width="2"/>',
         '<ellipse cx="345" cy="300" rx="285" ry="40" fill="url(#stoneG)" stroke="#221c17" stroke-width="2"/>',
         '<rect x="208" y="262" width="48" height="48" fill="url(#stoneG)" stroke="#221c17" stroke-width="1.5"/><rect x="434" y="262" width="48" height="48" fill="url(#stoneG)" stroke="#221c17" stroke-width="1.5"/>',
         portal_ring(345, 160, 148, 108), braziers([(34, 336), (656, 336)], 46)]
    b.append(hidden("_portal", vortex(345, 160, 108)))
    b.append(node("puzzlePiece", twinkle(505, 272, 10) + moon_piece("right", 492, 292, 22) + hit_circle(494, 292, 32)))
    b.append(vignette())
    svg("scenes/SceneExit", "\n".join(b), comment="the portal close up: a ring of stones with the sun on its keystone; a half moon leans on its foot")

def pyramid_wall(seed):
    b = [sky(0, 0, 690, 120, seed=seed, n=30)]
    # the lowest courses of the pyramid fill the view
    b.append('<polygon points="0,120 150,0 540,0 690,120 690,320 0,320" fill="url(#sandLit)"/>')
    for i, y in enumerate(range(12, 320, 26)):
        b.append('<path d="M0 %d H690" stroke="#5a4228" stroke-width="2"/>' % y)
        off = 0 if i % 2 else 40
        for x in range(off, 690, 80):
            b.append('<path d="M%d %d v26" stroke="#6a5030" stroke-width="1.5"/>' % (x, y))
    b.append('<polygon points="0,120 150,0 0,0" fill="url(#skyG)"/><polygon points="690,120 540,0 690,0" fill="url(#skyG)"/>')
    b.append('<path d="M0 120 L150 0 M690 120 L540 0" stroke="#3a2a18" stroke-width="2"/>')
    b.append(terrace_floor(320).replace("plazaG", "islandG"))
    b.append('<rect x="0" y="316" width="690" height="8" fill="#5a4228"/>')
    return b

def carved_chart(x, y, marked, cell=24):
    """One of the three charts of the planet wall: the same plaque, ink, gold and lamp wherever it is carved."""
    return ('<rect x="%d" y="%d" width="%d" height="%d" rx="4" fill="#8a6a40" stroke="#4a3418" stroke-width="2.5"/>' % (x - 12, y - 12, 6 * cell + 24 + 34, 3 * cell + 24)
            + planet_chart(x, y, marked, cell=cell, r=6, ink="#3a2410", gold="#f0c040"))

def scene_left_pyramid():
    b = pyramid_wall(51)
    b.append('<circle cx="345" cy="220" r="250" fill="url(#glow)" opacity="0.6"/>')
    b.append('<path d="M285 318 V150 L345 100 L405 150 V318 Z" fill="#140e0a" stroke="#3a2a18" stroke-width="3"/>'
             '<path d="M272 318 V146 L345 86 L418 146 V318 h-12 V152 L345 102 L284 152 V318 Z" fill="url(#sandShade)" stroke="#3a2a18" stroke-width="2"/>')
    b.append(carved_chart(462, 170, TRIPLES[1]))
    b.append('<path d="M300 290 h90 l8 30 h-106z" fill="url(#stoneG)" stroke="#221c17" stroke-width="2"/><rect x="290" y="318" width="110" height="40" fill="url(#stoneDark)" stroke="#221c17" stroke-width="2"/>')
    b.append(node("pyramid", '<circle cx="345" cy="262" r="60" fill="url(#glow)"/>' + gold_pyramid(345, 292, 38, 64)))
    b.append(vignette())
    svg("scenes/SceneLeftPyramid", "\n".join(b), comment="the door of the left pyramid: a little golden pyramid on an altar, a planet chart carved beside the door")

def gold_pyramid(cx, base_y, hw, h):
    ax, ay = cx, base_y - h; rx = cx + hw * 0.25
    s = '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#000" opacity="0.35"/>' % (cx + 2, base_y + 1, hw * 1.02, hw * 0.12)
    s += '<polygon points="%s,%s %s,%s %s,%s" fill="url(#goldFace)" stroke="#5a3e10" stroke-width="1.5" stroke-linejoin="round"/>' % (cx - hw, base_y, ax, ay, rx, base_y)
    s += '<polygon points="%s,%s %s,%s %s,%s" fill="url(#goldShade)" stroke="#5a3e10" stroke-width="1.5" stroke-linejoin="round"/>' % (rx, base_y, ax, ay, cx + hw, base_y)
    for t in (0.3, 0.55, 0.78):
        y = base_y - h * t
        s += '<path d="M%.1f %.1f H%.1f" stroke="#8a6018" stroke-width="1" opacity="0.8"/>' % (cx - hw * (1 - t), y, rx + (ax - rx) * t)
    s += '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#3a2410"/>' % (cx - hw * 0.3, base_y - h * 0.16, hw * 0.09)
    return s

def carved_new_moon(cx, cy, r):
    """A new moon cut in relief into the sandstone: a sunk square, a raised disc with a rim, carved stars."""
    s = '<rect x="%d" y="%d" width="%d" height="%d" rx="6" fill="#a88654"/>' % (cx - r - 15, cy - r - 15, 2 * r + 30, 2 * r + 30)
    # the sunk square: shadow on its upper and left inner edges, light on the lower and right
    s += '<path d="M%d %d V%d H%d" fill="none" stroke="#5a4228" stroke-width="3" stroke-linejoin="round"/>' % (cx - r - 14, cy + r + 14, cy - r - 14, cx + r + 14)
    s += '<path d="M%d %d H%d V%d" fill="none" stroke="#ecd29c" stroke-width="2.5" stroke-linejoin="round"/>' % (cx - r - 14, cy + r + 14, cx + r + 14, cy - r - 14)
    # the raised disc: lit from the upper left, its dark face cut a little deeper than its rim
    s += '<circle cx="%d" cy="%d" r="%d" fill="url(#sandLit)" stroke="#6a5030" stroke-width="1.5"/>' % (cx, cy, r)
    s += '<path d="M%.1f %.1f A%d %d 0 0 1 %.1f %.1f" fill="none" stroke="#f2dcae" stroke-width="3" stroke-linecap="round"/>' % (
        cx - r * 0.92, cy + r * 0.38, r - 1, r - 1, cx + r * 0.38, cy - r * 0.92)
    s += '<path d="M%.1f %.1f A%d %d 0 0 1 %.1f %.1f" fill="none" stroke="#5a4228" stroke-width="3" stroke-linecap="round"/>' % (
        cx + r * 0.92, cy - r * 0.38, r - 1, r - 1, cx - r * 0.38, cy + r * 0.92)
    s += '<circle cx="%d" cy="%d" r="%d" fill="#8e6e42" stroke="#5a4228" stroke-width="1.5"/>' % (cx, cy, r - 6)
    for dx, dy in ((-9, -8), (7, -11), (10, 6), (-4, 10), (-12, 4)):
        s += '<path d="M%d %d h4 M%d %d v4" stroke="#4a3418" stroke-width="1.4" stroke-linecap="round"/>' % (cx + dx - 2, cy + dy, cx + dx, cy + dy - 2)
    return s

def drawer_latch(cx, cy, k):
    """A plain iron pull with a drop latch: the drawer opens by hand, it has no lock."""
    return ('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" fill="url(#ironG)" stroke="#15181c" stroke-width="1.2"/>' % (
                cx - 26 * k, cy - 4 * k, 52 * k, 8 * k, 2 * k)
            + '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" fill="url(#ironG)" stroke="#15181c" stroke-width="1"/>' % (
                cx - 5 * k, cy - 7 * k, 10 * k, 17 * k, 2 * k)
            + "".join('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#b8c0c8" stroke="#15181c" stroke-width="0.8"/>' % (cx + dx * k, cy, 2 * k) for dx in (-20, 20)))

def scene_right_pyramid():
    b = pyramid_wall(52)
    b.append('<circle cx="345" cy="220" r="250" fill="url(#glow)" opacity="0.6"/>')
    b.append(carved_chart(76, 170, TRIPLES[2]))
    # the new moon carved above the drawer, in relief in the wall's own stone: what the drawer keeps
    b.append(carved_new_moon(345, 125, 30))
    b.append('<rect x="274" y="196" width="142" height="82" rx="4" fill="#3a2a18" stroke="#2a1a0c" stroke-width="2"/>')
    closed = ('<rect x="284" y="204" width="122" height="66" rx="3" fill="url(#stoneG)" stroke="#221c17" stroke-width="2"/>'
              '<rect x="294" y="214" width="102" height="46" rx="2" fill="none" stroke="#3a3026" stroke-width="1.5"/>'
              + drawer_latch(345, 237, 1.0))
    b.append(node("blackMoon", closed + hit_rect(260, 190, 170, 140)))
    def open_drawer(with_moon):
        s = ('<rect x="284" y="204" width="122" height="66" rx="3" fill="#0c0806"/>'
             '<path d="M284 270 L266 306 H424 L406 270 Z" fill="#3a2a18" stroke="#1a0f08" stroke-width="2"/>'
             '<path d="M290 272 L276 300 H414 L400 272 Z" fill="#1c130c"/>'
             '<rect x="262" y="304" width="166" height="24" rx="3" fill="url(#stoneG)" stroke="#221c17" stroke-width="2"/>'
             + drawer_latch(345, 316, 0.7))
        if with_moon:
            s += '<ellipse cx="345" cy="298" rx="34" ry="8" fill="#000" opacity="0.5"/>' + moon_piece("black", 345, 284, 20) + twinkle(358, 270, 7)
        return s
    b.append(hidden("_blackMoon", open_drawer(True)))
    b.append(hidden("_holeEmpty", open_drawer(False)))
    b.append(vignette())
    svg("scenes/SceneRightPyramide", "\n".join(b), comment="the face of the right pyramid: a stone drawer under a carved black moon, a planet chart beside it")

SOCKETS = [("leftHalfMoon", "left", "pyrL"), ("sun", "sun", "portal"), ("rightHalfMoon", "right", "pyrR"), ("earth", "earth", "planets")]
def socket_item(kind, cx, cy, r):
    if kind in ("left", "right"): return moon_piece(kind, cx, cy, r)
    if kind == "sun": return sun_drawing(cx, cy, r * 0.58)
    return earth_drawing(cx, cy, r)

def item_mark(kind, cx, cy, r, ink, w=1.5):
    """The item of a socket engraved as a line drawing: the half moon, the sun or the earth."""
    if kind in ("left", "right"):
        sweep = 1 if kind == "right" else 0
        return '<path d="M%.1f %.1f A%.1f %.1f 0 0 %d %.1f %.1f Z" fill="none" stroke="%s" stroke-width="%.1f" stroke-linejoin="round"/>' % (
            cx, cy - r, r, r, sweep, cx, cy + r, ink, w)
    if kind == "sun":
        return ('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="none" stroke="%s" stroke-width="%.1f"/>' % (cx, cy, r * 0.55, ink, w)
                + "".join('<path d="M%.1f %.1f L%.1f %.1f" stroke="%s" stroke-width="%.1f" stroke-linecap="round"/>' % (
                    cx + r * 0.75 * math.cos(a), cy + r * 0.75 * math.sin(a), cx + r * math.cos(a), cy + r * math.sin(a), ink, w)
                    for a in (i * math.pi / 4 for i in range(8))))
    return ('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="none" stroke="%s" stroke-width="%.1f"/>' % (cx, cy, r, ink, w)
            + '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="none" stroke="%s" stroke-width="%.1f"/>' % (cx, cy, r * 0.4, r, ink, w * 0.8)
            + '<path d="M%.1f %.1f h%.1f" stroke="%s" stroke-width="%.1f"/>' % (cx - r, cy, 2 * r, ink, w * 0.8))

def sign_plate(kind, icon, x, y, ink, lit=False):
    """The plate under a socket: its item, an arrow, what the item calls up. Lit once that stands."""
    s = '<rect x="%d" y="%d" width="104" height="56" rx="5" fill="%s" stroke="#1c1712" stroke-width="2"/>' % (
        x - 52, y - 28, "#4a3c26" if lit else "#3a3129")
    if lit:
        s += '<ellipse cx="%d" cy="%d" rx="60" ry="34" fill="url(#starGlow)" opacity="0.55"/>' % (x, y)
    # a half moon is drawn from its straight edge: set both where the round items sit
    ix = {"left": x - 23, "right": x - 37}.get(kind, x - 30)
    s += item_mark(kind, ix, y, 13, ink, 2.2 if lit else 1.6)
    s += '<path d="M%d %d h11 m-5 -5 l5 5 l-5 5" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"/>' % (
        x - 12, y, ink, 2.2 if lit else 1.6)
    return s + small_icon(icon, x + 26, y, 11, ink)

SIGN_INK, SIGN_LIT = "#d8b45a", "#fff3b0"
def scene_bridges_control():
    b = [sky(0, 0, 690, 120, seed=61, n=40), parapet([(0, 690)], 96, 120), '<rect x="0" y="120" width="690" height="285" fill="url(#plazaG)"/>',
         '<path d="M70 70 H620 L664 360 H26 Z" fill="url(#stoneG)" stroke="#1c1712" stroke-width="3" stroke-linejoin="round"/>',
         '<path d="M26 360 H664 V400 H26 Z" fill="url(#stoneDark)" stroke="#1c1712" stroke-width="3"/>',
         '<path d="M92 88 H598 L634 340 H56 Z" fill="none" stroke="#3a3026" stroke-width="2"/>',
         # what the plates under the sockets mean, said once for all four
         '<rect x="150" y="93" width="390" height="24" rx="3" fill="#8a6a40" stroke="#4a3418" stroke-width="2"/>'
         '<text x="345" y="110" font-family="DejaVu Serif" font-size="14" fill="#2a1a0a" text-anchor="middle">set each in its seat: it calls up what its sign shows</text>']
    xs = [165, 285, 405, 525]
    for (name, kind, icon), x in zip(SOCKETS, xs):
        s = recess(x, 175, 44)
        # the shape that belongs here, cut into the floor of the socket
        if kind in ("left", "right"):
            sweep = 1 if kind == "right" else 0
            s += '<path d="M%d 141 A34 34 0 0 %d %d 209 Z" fill="none" stroke="#6a5a48" stroke-width="2" stroke-dasharray="5 3"/>' % (x, sweep, x)
        elif kind == "sun":
            s += '<circle cx="%d" cy="175" r="20" fill="none" stroke="#6a5a48" stroke-width="2" stroke-dasharray="5 3"/>' % x
            s += "".join('<path d="M%.1f %.1f L%.1f %.1f" stroke="#6a5a48" stroke-width="2"/>' % (x + 25 * math.cos(a), 175 + 25 * math.sin(a), x + 34 * math.cos(a), 175 + 34 * math.sin(a))
                         for a in (i * math.pi / 4 for i in range(8)))
        else:
            s += '<circle cx="%d" cy="175" r="34" fill="none" stroke="#6a5a48" stroke-width="2" stroke-dasharray="5 3"/><ellipse cx="%d" cy="175" rx="14" ry="34" fill="none" stroke="#6a5a48" stroke-width="1.5"/><path d="M%d 175 h68" stroke="#6a5a48" stroke-width="1.5"/>' % (x, x, x - 34)
        s += sign_plate(kind, icon, x, 274, SIGN_INK)
        b.append(node(name, s + hit_rect(x - 56, 119, 112, 188)))
    # a socket whose way stands: its sign lit for good, whether its item stays or not
    for (name, kind, icon), x in zip(SOCKETS, xs):
        b.append(node("_%sLit" % name, sign_plate(kind, icon, x, 274, SIGN_LIT, lit=True), "" if name == "leftHalfMoon" else ' display="none"'))
    for (name, kind, icon), x in zip(SOCKETS, xs):
        pic = '<circle cx="%d" cy="175" r="56" fill="url(#energyGlow)" opacity="0.7"/>' % x + socket_item(kind, x, 175, 38)
        b.append(node("_" + name, pic, "" if name == "leftHalfMoon" else ' display="none"'))
    b.append(vignette())
    svg("scenes/SceneBridgesControl", "\n".join(b), comment="the terminal's top: four sockets (left half moon, sun, right half moon, earth), each with a plate of its item and what it calls up")

def scene_puzzle():
    b = [sky(0, 0, 690, 300, seed=71, n=60), parapet([(0, 690)], 262, 300), terrace_floor(300),
         '<path d="M160 400 L172 70 Q345 0 518 70 L530 400 Z" fill="url(#stoneG)" stroke="#1c1712" stroke-width="3" stroke-linejoin="round"/>',
         '<path d="M326 22 a26 26 0 1 0 46 -14 a21 21 0 1 1 -46 14z" fill="url(#moonG)" stroke="#5a6478" stroke-width="2"/>',
         '<path d="M190 110 H500 M186 238 H504" stroke="#3a3026" stroke-width="2"/>',
         '<path d="M334 98 l11 -20 l11 20 z" fill="none" stroke="#3a3026" stroke-width="2"/>',
         '<rect x="240" y="252" width="210" height="26" rx="3" fill="#8a6a40" stroke="#4a3418" stroke-width="2"/>'
         '<text x="345" y="270" font-family="DejaVu Serif" font-size="14" fill="#2a1a0a" text-anchor="middle">as the pyramid shows</text>',
         '<rect x="270" y="296" width="150" height="62" rx="4" fill="url(#stoneDark)" stroke="#1c1712" stroke-width="2"/>'
         '<rect x="280" y="306" width="130" height="42" rx="3" fill="none" stroke="#2a231c" stroke-width="1.5"/>'
         '<circle cx="345" cy="327" r="11" fill="none" stroke="#2a231c" stroke-width="2"/><ellipse cx="345" cy="327" rx="4.5" ry="11" fill="none" stroke="#2a231c" stroke-width="1.5"/>']
    xs = {"left": 245, "middle": 345, "right": 445}
    for name, x in xs.items():
        b.append(node(name, recess(x, 172, 38) + hit_circle(x, 172, 50)))
    b.append(hidden("_drawerOpen", '<rect x="270" y="296" width="150" height="62" rx="4" fill="#0c0806"/>'
                    '<path d="M270 358 L252 392 H438 L420 358 Z" fill="#3a2a18" stroke="#1a0f08" stroke-width="2"/>'
                    '<path d="M276 360 L262 386 H428 L414 360 Z" fill="#1c130c"/>'
                    '<rect x="248" y="388" width="194" height="17" rx="3" fill="url(#stoneDark)" stroke="#1c1712" stroke-width="2"/>'))
    for name, x in xs.items():
        frames = "".join('<g data-frame="%s">%s</g>' % (label, moon_piece(kind, 0, 0, 37))
                         for label, kind in (("BlackMoon", "black"), ("RightHalfMoon", "right"), ("LeftHalfMoon", "left")))
        b.append('<g id="_%s" data-clip="true" transform="translate(%d 172)" display="none">%s</g>' % (name, x, frames))
    b.append(hidden("earth", '<circle cx="345" cy="364" r="40" fill="url(#energyGlow)"/>' + earth_drawing(345, 364, 25) + twinkle(366, 346, 7)))
    b.append(vignette())
    svg("scenes/ScenePuzzle", "\n".join(b), comment="the moon stone: three round hollows for the moons, a drawer below")

PLANET_X = [185 + c * 64 for c in range(6)]
PLANET_Y = [112, 172, 232]
PLANET_R = []  # filled by scene_planets: the radius of each planet, p1 first
def planet_dark(i, cx, cy, r):
    return '<circle cx="%s" cy="%s" r="%s" fill="url(#pd%d)" stroke="#2a3050" stroke-width="1.5"/>' % (cx, cy, r, i % 6)
def planet_lit(i, cx, cy, r):
    s = '<circle cx="%s" cy="%s" r="%s" fill="url(#starGlow)"/>' % (cx, cy, r * 1.5)
    s += '<circle cx="%s" cy="%s" r="%s" fill="url(#pl%d)" stroke="#fff8d0" stroke-width="1.2"/>' % (cx, cy, r, i % 6)
    return s
def ring(i, cx, cy, r, colour):
    if i % 4 != 1: return ""
    return '<ellipse cx="%s" cy="%s" rx="%.1f" ry="%.1f" fill="none" stroke="%s" stroke-width="2.5" transform="rotate(-18 %s %s)"/>' % (cx, cy, r * 1.55, r * 0.42, colour, cx, cy)

def scene_planets():
    b = [sky(0, 0, 690, 405, seed=81, n=150), '<ellipse cx="345" cy="405" rx="420" ry="90" fill="url(#haze)"/>',
         '<path d="M40 405 L70 330 H620 L650 405 Z" fill="url(#islandG)" stroke="#1a1412" stroke-width="2"/>',
         '<path d="M70 330 H620" stroke="#7a6a58" stroke-width="3"/>',
         '<rect x="118" y="30" width="454" height="258" rx="8" fill="url(#stoneG)" stroke="#1c1712" stroke-width="3"/>',
         '<rect x="283" y="280" width="124" height="116" rx="6" fill="url(#stoneG)" stroke="#1c1712" stroke-width="3"/>',
         '<rect x="138" y="78" width="414" height="188" rx="4" fill="url(#panelG)" stroke="#0c0a10" stroke-width="2"/>',
         '<rect x="228" y="42" width="234" height="28" rx="3" fill="#8a6a40" stroke="#4a3418" stroke-width="2"/>'
         '<text x="345" y="61" font-family="DejaVu Serif" font-size="15" fill="#2a1a0a" text-anchor="middle">light three at a time</text>',
         '<path d="M152 284 l8 -14 l8 14 z" fill="none" stroke="#3a3026" stroke-width="2"/>']
    rr = random.Random(3)
    for i in range(18):
        row, col = divmod(i, 6)
        r = rr.choice([17, 19, 21, 23])
        b.append(planet_dark(i, PLANET_X[col], PLANET_Y[row], r) + ring(i, PLANET_X[col], PLANET_Y[row], r, "#3a4060"))
        PLANET_R.append(r)
    # the lid with the three lamps over the sun's hollow
    b.append('<circle cx="345" cy="338" r="46" fill="url(#stoneG)" stroke="#1c1712" stroke-width="2.5"/><circle cx="345" cy="338" r="38" fill="#0c0806" stroke="#2a231c" stroke-width="2"/>')
    b.append(hidden("_emptyHole", '<circle cx="345" cy="338" r="38" fill="#0c0806"/><ellipse cx="345" cy="346" rx="28" ry="18" fill="#1e1710"/><path d="M320 328 a30 30 0 0 1 50 0" fill="none" stroke="#3a3026" stroke-width="2"/>'))
    b.append(hidden("sun", '<circle cx="345" cy="338" r="60" fill="url(#starGlow)"/>' + sun_drawing(345, 338, 21) + hit_circle(345, 338, 42)))
    lid = '<circle cx="345" cy="338" r="40" fill="url(#stoneDark)" stroke="#1c1712" stroke-width="2"/><circle cx="345" cy="338" r="32" fill="none" stroke="#2a231c" stroke-width="1.5"/>'
    for k in range(3):
        lid += '<circle cx="%d" cy="338" r="9" fill="#2a2418" stroke="#12100c" stroke-width="2"/><circle cx="%d" cy="335" r="3" fill="#4a4030"/>' % (322 + k * 23, 322 + k * 23)
    b.append(node("_lampsOff", lid))
    for k in range(3):
        b.append(hidden("_lamp%d" % (k + 1), '<circle cx="%d" cy="338" r="16" fill="url(#starGlow)"/><circle cx="%d" cy="338" r="8.5" fill="url(#sunG)" stroke="#fff8d0" stroke-width="1"/>' % (322 + k * 23, 322 + k * 23)))
    for i in range(18):
        row, col = divmod(i, 6); cx, cy, r = PLANET_X[col], PLANET_Y[row], PLANET_R[i]
        lit = planet_lit(i, cx, cy, r) + ring(i, cx, cy, r, "#f0e0b0") + hit_circle(cx, cy, 28)
        b.append(node("p%d" % (i + 1), lit, ' opacity="0"'))
    b.append(vignette())
    svg("scenes/ScenePlanets", "\n".join(b), comment="the planet wall: eighteen planets in three rows of six, a lid with three lamps over a round hollow")

def fit(body, s):
    """An item drawing shrunk about the centre of its 70 x 70 box, to sit inside the inventory slot's rim."""
    return '<g transform="translate(35 35) scale(%s) translate(-35 -35)">%s</g>' % (s, body)

# --- items ----------------------------------------------------------------------------------
def items():
    # an invisible frame of the whole 70 x 70 box: the inventory centres an item by what it spans,
    # so a half moon drawn in its half of the box would sit off-centre in its slot without it
    # (frame and drawing shrunk together, so the item still fits the slot's rim)
    it = lambda n, body, c: svg("items/" + n, fit(hit_rect(0, 0, 70, 70) + body, 0.84), 70, 70, c)
    it("ItemRock", rock_drawing(35, 35, 27), "item: a heavy rock with a sharp edge")
    it("ItemLHalfMoon", moon_piece("left", 49, 35, 28), "item: the left half of a silver moon")
    it("ItemRhalfMoon", moon_piece("right", 21, 35, 28), "item: the right half of a silver moon")
    it("ItemBlackMoon", moon_piece("black", 35, 35, 27), "item: the black moon")
    it("ItemEarth", earth_drawing(35, 35, 27), "item: the earth")
    it("ItemSun", sun_drawing(35, 35, 16), "item: the sun")
    it("ItemPyramid", gold_pyramid(35, 58, 28, 48), "item: the little golden pyramid")
    # zoom view: the pyramid's face, engraved with the three moons and a planet chart
    z = ['<rect x="0" y="0" width="460" height="300" rx="10" fill="#241a12" stroke="#5a3e14" stroke-width="3"/>',
         '<polygon points="30,284 230,14 430,284" fill="url(#goldFace)" stroke="#5a3e10" stroke-width="3" stroke-linejoin="round"/>',
         '<path d="M166 152 V106 Q230 74 294 106 V152 Z" fill="none" stroke="#5a3e14" stroke-width="2.5"/>'
         '<path d="M216 92 a14 14 0 1 0 25 -8 a11 11 0 1 1 -25 8z" fill="url(#moonG)" stroke="#5a3e14" stroke-width="1.5"/>']
    z += [moon_symbol(kind, 150 + 40 * i + 40, 128, 14) for i, kind in enumerate(MOON_ORDER)]
    z.append(carved_chart(153, 168, TRIPLES[0], cell=20))
    # the moons go into the stone as they lie here; the planets as this chart and the two like it show
    z.append('<text x="230" y="256" font-family="DejaVu Serif" font-size="14" fill="#3a2410" text-anchor="middle">the moons of the stone;</text>'
             '<text x="230" y="274" font-family="DejaVu Serif" font-size="14" fill="#3a2410" text-anchor="middle">light the planets as the three charts show</text>')
    svg("items/ItemPyramidZoom", "\n".join(z), 460, 300, "item zoom: the pyramid's face: three moons in a stone, one of the three planet charts")

if __name__ == "__main__":
    for d in ("scenes", "items"): os.makedirs(os.path.join(OUT, d), exist_ok=True)
    scene_main(); scene_rock(); scene_exit(); scene_left_pyramid(); scene_right_pyramid()
    scene_bridges_control(); scene_puzzle(); scene_planets(); items()
