#!/usr/bin/env python3
# Generates the room 13 art (the gargoyle hall): scenes, the paper's zoom view, items.
#
# The level draws the whole room area through a brightening colour matrix (each of red, green
# and blue becomes 1.2 x value + 15). So every scene is written here in the common palette of
# the other rooms and then darkened by the inverse of that transform (dark()), which makes it
# look like the other rooms once the game brightens it. Items and the zoom view are shown in
# the inventory and the modal layer, outside the brightened area, and keep the plain palette.
import math, os, random, re
OUT = os.path.dirname(os.path.abspath(__file__))

DEFS = """<defs>
  <linearGradient id="brick0" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8d8175"/><stop offset="0.25" stop-color="#736556"/><stop offset="1" stop-color="#564b40"/></linearGradient>
  <linearGradient id="brick1" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#82776d"/><stop offset="0.25" stop-color="#665a4d"/><stop offset="1" stop-color="#4c4238"/></linearGradient>
  <linearGradient id="brick2" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#978a7c"/><stop offset="0.25" stop-color="#7f705f"/><stop offset="1" stop-color="#5f5346"/></linearGradient>
  <linearGradient id="floorG" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#2b221c"/><stop offset="0.4" stop-color="#4b3c30"/><stop offset="1" stop-color="#564536"/></linearGradient>
  <linearGradient id="woodTop" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#a56d3b"/><stop offset="1" stop-color="#6b3f1c"/></linearGradient>
  <linearGradient id="woodFront" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#7c4b25"/><stop offset="1" stop-color="#4a2a12"/></linearGradient>
  <linearGradient id="plank" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#64391a"/><stop offset="0.3" stop-color="#9a6436"/><stop offset="0.6" stop-color="#7c4b25"/><stop offset="1" stop-color="#3f230f"/></linearGradient>
  <linearGradient id="logG" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#b07a45"/><stop offset="0.45" stop-color="#8a5a2e"/><stop offset="1" stop-color="#4a2a12"/></linearGradient>
  <linearGradient id="ironG" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#c9d1d9"/><stop offset="0.5" stop-color="#8a949e"/><stop offset="1" stop-color="#4b545e"/></linearGradient>
  <linearGradient id="ironBand" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#7f8791"/><stop offset="0.5" stop-color="#3a3e45"/><stop offset="1" stop-color="#1f2126"/></linearGradient>
  <linearGradient id="brassG" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#f2cf6a"/><stop offset="0.5" stop-color="#c9952e"/><stop offset="1" stop-color="#7e5816"/></linearGradient>
  <linearGradient id="stoneG" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#a39788"/><stop offset="1" stop-color="#5d5246"/></linearGradient>
  <linearGradient id="stoneV" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#a89c8c"/><stop offset="1" stop-color="#625647"/></linearGradient>
  <linearGradient id="stoneTop" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#b9ad9d"/><stop offset="1" stop-color="#8c8070"/></linearGradient>
  <linearGradient id="gargG" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#a3a39b"/><stop offset="0.6" stop-color="#75766f"/><stop offset="1" stop-color="#4f504b"/></linearGradient>
  <linearGradient id="wingG" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#85867e"/><stop offset="1" stop-color="#4a4b46"/></linearGradient>
  <linearGradient id="paperG" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#f3e6c4"/><stop offset="1" stop-color="#cdb585"/></linearGradient>
  <linearGradient id="bookRed" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#5a1414"/><stop offset="0.4" stop-color="#b03426"/><stop offset="1" stop-color="#4a1010"/></linearGradient>
  <linearGradient id="bookBlue" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#142a5a"/><stop offset="0.4" stop-color="#3060b0"/><stop offset="1" stop-color="#10204a"/></linearGradient>
  <linearGradient id="bookViolet" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#2e1448"/><stop offset="0.4" stop-color="#6a3aa0"/><stop offset="1" stop-color="#24103a"/></linearGradient>
  <linearGradient id="earthG" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#7a5634"/><stop offset="1" stop-color="#3e2814"/></linearGradient>
  <linearGradient id="flameG" x1="0" y1="1" x2="0" y2="0"><stop offset="0" stop-color="#d8401a"/><stop offset="0.5" stop-color="#f08a1c"/><stop offset="1" stop-color="#ffd65a"/></linearGradient>
  <linearGradient id="flameIn" x1="0" y1="1" x2="0" y2="0"><stop offset="0" stop-color="#ffb030"/><stop offset="1" stop-color="#fff2a0"/></linearGradient>
  <linearGradient id="waterG" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#7cc4f0"/><stop offset="0.5" stop-color="#2f7cc0"/><stop offset="1" stop-color="#174a82"/></linearGradient>
  <linearGradient id="gemG" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#f4fbff"/><stop offset="0.5" stop-color="#9fd6f4"/><stop offset="1" stop-color="#3a86c0"/></linearGradient>
  <radialGradient id="glow" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#ffd77a" stop-opacity="0.55"/><stop offset="1" stop-color="#ffb040" stop-opacity="0"/></radialGradient>
  <radialGradient id="fireGlow" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#ffb040" stop-opacity="0.7"/><stop offset="1" stop-color="#ff7020" stop-opacity="0"/></radialGradient>
  <radialGradient id="gemGlow" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#e8f8ff" stop-opacity="0.9"/><stop offset="1" stop-color="#80c8ff" stop-opacity="0"/></radialGradient>
  <radialGradient id="portalG" cx="0.5" cy="0.6" r="0.6"><stop offset="0" stop-color="#ffffff"/><stop offset="0.35" stop-color="#fff2c0"/><stop offset="0.75" stop-color="#ffc860"/><stop offset="1" stop-color="#c07a2a"/></radialGradient>
  <radialGradient id="runeGlow" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#d8b0ff" stop-opacity="0.8"/><stop offset="1" stop-color="#9050e0" stop-opacity="0"/></radialGradient>
  <radialGradient id="orbFire" cx="0.4" cy="0.35" r="0.65"><stop offset="0" stop-color="#fff4c0"/><stop offset="0.45" stop-color="#ff9a30"/><stop offset="1" stop-color="#a8300c"/></radialGradient>
  <radialGradient id="orbWater" cx="0.4" cy="0.35" r="0.65"><stop offset="0" stop-color="#e8f8ff"/><stop offset="0.45" stop-color="#56a8e8"/><stop offset="1" stop-color="#123e78"/></radialGradient>
  <radialGradient id="orbUnlock" cx="0.4" cy="0.35" r="0.65"><stop offset="0" stop-color="#fbf0ff"/><stop offset="0.45" stop-color="#b27ae8"/><stop offset="1" stop-color="#3e1670"/></radialGradient>
  <radialGradient id="orbHalo" cx="0.5" cy="0.5" r="0.5"><stop offset="0.55" stop-color="#fff6d0" stop-opacity="0.55"/><stop offset="1" stop-color="#fff6d0" stop-opacity="0"/></radialGradient>
  <radialGradient id="holeG" cx="0.5" cy="0.4" r="0.6"><stop offset="0" stop-color="#0e0a08"/><stop offset="1" stop-color="#2e2620"/></radialGradient>
  <radialGradient id="vig" cx="0.5" cy="0.5" r="0.8"><stop offset="0.6" stop-color="#000" stop-opacity="0"/><stop offset="1" stop-color="#000" stop-opacity="0.55"/></radialGradient>
</defs>"""


def dark(text):
    """Every colour of a scene, pre-darkened so that 1.2 x value + 15 gives it back."""
    def one(m):
        h = m.group(1)
        if len(h) == 3: h = "".join(c * 2 for c in h)
        ch = [int(h[i:i + 2], 16) for i in (0, 2, 4)]
        return "#" + "".join("%02x" % max(0, min(255, round((c - 15) / 1.2))) for c in ch)
    return re.sub(r"#([0-9a-fA-F]{6}|[0-9a-fA-F]{3})\b", one, text)


def svg(name, body, w=690, h=405, comment="", scene=False):
    text = DEFS + "\n" + body
    if scene: text = dark(text)
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<!-- Room 13: %s -->\n' % comment)
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n' % (w, h, w, h))
        f.write(text + "\n</svg>\n")


HIDDEN = ' display="none"'
def g(name, body, hidden=False, extra=""):
    return '<g id="%s"%s%s>%s</g>' % (name, HIDDEN if hidden else "", extra, body)
def hit(x, y, w, h):
    """A transparent rectangle that makes the whole object take clicks where its drawing is thin."""
    return '<rect x="%s" y="%s" width="%s" height="%s" fill="#fff" fill-opacity="0"/>' % (x, y, w, h)
def hotspot(name, x, y, w, h, cls):
    return '<rect id="%s" data-class="%s" x="%s" y="%s" width="%s" height="%s" opacity="0" fill="#fff"/>' % (name, cls, x, y, w, h)


# ---------------------------------------------------------------- walls and floor
def bricks(x0, y0, x1, y1, bw=46, bh=22, seed=13):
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
    # flagstone joints running towards the viewer
    for i in range(-4, 12):
        x0 = 345 + (i - 4) * 70
        s += '<path d="M%d %d L%d 405" stroke="#261d17" stroke-width="2" opacity="0.7"/>' % (345 + (i - 4) * 40, fy + 6, x0)
    for y in (fy + 30, fy + 68):
        s += '<path d="M0 %d H690" stroke="#261d17" stroke-width="2" opacity="0.6"/>' % y
    return s
def vignette(): return '<rect x="0" y="0" width="690" height="405" fill="url(#vig)"/>'
def torch(x, y):
    return ('<circle cx="%d" cy="%d" r="110" fill="url(#glow)"/>' % (x, y)
            + '<path d="M%d %d h12 l-3 26 h-6z" fill="url(#ironBand)" stroke="#141414" stroke-width="0.8"/>' % (x - 6, y + 6)
            + '<ellipse cx="%d" cy="%d" rx="8" ry="3" fill="#3a2010"/>' % (x, y + 6)
            + '<path d="M%d %d q9 -10 2 -24 q-2 8 -6 6 q1 -7 -4 -12 q-6 14 -1 22 q-4 -2 -4 -7 q-4 10 3 15z" fill="url(#flameG)"/>' % (x - 1, y + 6))


# ---------------------------------------------------------------- the gargoyle statue
def gargoyle_body():
    """A seated, winged stone gargoyle drawn around its feet at (0, 0), 120 high, about 130 wide."""
    wing = ('M-18 -74 C-36 -96 -52 -112 -64 -120 C-62 -104 -66 -92 -62 -76 C-57 -80 -53 -76 -52 -68 '
            'C-47 -72 -42 -69 -41 -62 C-36 -65 -32 -62 -30 -56 Z')
    s = '<path d="%s" fill="url(#wingG)" stroke="#26261f" stroke-width="1.5" stroke-linejoin="round"/>' % wing
    s += '<path d="%s" transform="scale(-1 1)" fill="url(#wingG)" stroke="#26261f" stroke-width="1.5" stroke-linejoin="round"/>' % wing
    s += '<path d="M-60 -112 C-50 -96 -42 -84 -36 -66 M-58 -90 C-50 -82 -46 -76 -44 -66" stroke="#3c3c35" stroke-width="1.2" fill="none"/>'
    s += '<path d="M60 -112 C50 -96 42 -84 36 -66 M58 -90 C50 -82 46 -76 44 -66" stroke="#3c3c35" stroke-width="1.2" fill="none"/>'
    # haunches and the crouched back legs
    for sx in (-1, 1):
        s += '<ellipse cx="%d" cy="-18" rx="16" ry="18" fill="url(#gargG)" stroke="#26261f" stroke-width="1.5"/>' % (sx * 20)
    # torso
    s += '<path d="M-24 -22 C-32 -46 -28 -70 0 -74 C28 -70 32 -46 24 -22 C16 -12 -16 -12 -24 -22 Z" fill="url(#gargG)" stroke="#26261f" stroke-width="1.5"/>'
    s += '<path d="M-12 -56 C-6 -50 6 -50 12 -56 M-13 -44 C-6 -38 6 -38 13 -44 M-12 -32 C-6 -27 6 -27 12 -32" stroke="#4a4a43" stroke-width="1.2" fill="none"/>'
    # front legs and claws, resting on the plinth
    arm = 'M-27 -60 C-36 -42 -28 -18 -17 -4 L-7 -4 C-14 -18 -17 -40 -15 -58 Z'
    s += '<path d="%s" fill="url(#gargG)" stroke="#26261f" stroke-width="1.5"/>' % arm
    s += '<path d="%s" transform="scale(-1 1)" fill="url(#gargG)" stroke="#26261f" stroke-width="1.5"/>' % arm
    for sx in (-1, 1):
        s += '<path d="M%d 0 q2 -10 14 -10 q10 0 12 10z" fill="url(#gargG)" stroke="#26261f" stroke-width="1.2"/>' % (sx * 20 - 13)
    # head: horns, ears, brow, glowing eyes, snout and fangs
    horn = 'M-8 -94 C-14 -106 -20 -112 -27 -114 C-22 -104 -19 -97 -14 -89 Z'
    s += '<path d="%s" fill="#6a6a62" stroke="#26261f" stroke-width="1.2"/>' % horn
    s += '<path d="%s" transform="scale(-1 1)" fill="#6a6a62" stroke="#26261f" stroke-width="1.2"/>' % horn
    s += '<path d="M-14 -88 l-12 -4 l8 10z M14 -88 l12 -4 l-8 10z" fill="url(#gargG)" stroke="#26261f" stroke-width="1"/>'
    s += '<circle cx="0" cy="-84" r="15" fill="url(#gargG)" stroke="#26261f" stroke-width="1.5"/>'
    s += '<path d="M-11 -90 q5 -4 9 0 M2 -90 q5 -4 9 0" stroke="#2e2e28" stroke-width="2" fill="none"/>'
    s += '<ellipse cx="-6" cy="-86" rx="3" ry="2.2" fill="#ffb040"/><ellipse cx="6" cy="-86" rx="3" ry="2.2" fill="#ffb040"/>'
    s += '<ellipse cx="0" cy="-76" rx="9" ry="6.5" fill="#8e8e86" stroke="#26261f" stroke-width="1"/>'
    s += '<path d="M-7 -75 Q0 -68 7 -75 Z" fill="#1e1a16"/>'
    s += '<path d="M-5 -75 l1.3 3.5 l1.3 -3.5z M2.4 -75 l1.3 3.5 l1.3 -3.5z" fill="#f0ece0"/>'
    s += '<circle cx="-2.5" cy="-79" r="1" fill="#2e2e28"/><circle cx="2.5" cy="-79" r="1" fill="#2e2e28"/>'
    return s
def gargoyle(cx, fy, sc):
    return '<g transform="translate(%s %s) scale(%s)">%s</g>' % (cx, fy, sc, gargoyle_body())


# ---------------------------------------------------------------- bowls (the gargoyles' spots) and what goes in them
def bowl(cx, cy, rx):
    """A stone bowl whose rim ellipse is centred at (cx, cy), rx wide each side."""
    ry = rx * 0.28; d = rx * 0.75
    return ('<path d="M%.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f L%.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f Z" fill="url(#stoneV)" stroke="#2a241e" stroke-width="%.1f"/>'
            % (cx - rx, cy, cx - rx, cy + d * 0.8, cx - rx * 0.6, cy + d, cx - rx * 0.45, cy + d, cx + rx * 0.45, cy + d,
               cx + rx * 0.6, cy + d, cx + rx, cy + d * 0.8, cx + rx, cy, max(0.8, rx / 20))
            + '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="url(#stoneTop)" stroke="#2a241e" stroke-width="%.1f"/>' % (cx, cy, rx, ry, max(0.8, rx / 20))
            + '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="url(#holeG)"/>' % (cx, cy + ry * 0.1, rx * 0.82, ry * 0.7))
def earth_in(cx, cy, rx):
    ry = rx * 0.28
    s = '<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f Z" fill="url(#earthG)" stroke="#2a1a0c" stroke-width="%.1f"/>' % (
        cx - rx * 0.84, cy + ry * 0.2, cx, cy - rx * 0.62, cx + rx * 0.84, cy + ry * 0.2, cx, cy + ry * 0.9, cx - rx * 0.84, cy + ry * 0.2, max(0.6, rx / 30))
    rnd = random.Random(int(cx * 7 + cy))
    for _ in range(9):
        s += '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#a07850"/>' % (cx + rnd.uniform(-0.5, 0.5) * rx, cy - rnd.uniform(0, 0.3) * rx, max(0.5, rx * 0.04))
    return s
def fire_in(cx, cy, rx):
    h = rx * 1.5
    s = '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="url(#fireGlow)"/>' % (cx, cy - h * 0.4, rx * 1.6, h * 0.9)
    s += '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#3a1a08"/>' % (cx, cy + rx * 0.03, rx * 0.8, rx * 0.18)
    for dx, hh, w in ((-0.42, 0.65, 0.36), (0.4, 0.7, 0.36), (0, 1.0, 0.5)):
        x = cx + dx * rx; top = cy - hh * h; ww = w * rx
        s += ('<path d="M%.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f Z" fill="url(#flameG)"/>'
              % (x - ww, cy, x - ww * 1.1, cy - hh * h * 0.5, x - ww * 0.2, cy - hh * h * 0.6, x, top,
                 x + ww * 0.3, cy - hh * h * 0.6, x + ww * 1.1, cy - hh * h * 0.5, x + ww, cy))
    x = cx; ww = rx * 0.25
    s += ('<path d="M%.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f Z" fill="url(#flameIn)"/>'
          % (x - ww, cy, x - ww * 1.2, cy - h * 0.3, x - ww * 0.2, cy - h * 0.4, x, cy - h * 0.55, x + ww * 0.3, cy - h * 0.4, x + ww * 1.2, cy - h * 0.3, x + ww, cy))
    return s
def earth_heap(cx, cy, rx):
    """Earth heaped over a small bowl's rim, so that it shows from the room view."""
    s = '<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f Z" fill="url(#earthG)" stroke="#2a1a0c" stroke-width="%.1f"/>' % (
        cx - rx * 0.86, cy + rx * 0.08, cx, cy - rx * 1.25, cx + rx * 0.86, cy + rx * 0.08, max(0.6, rx / 14))
    for dx, dy in ((-0.3, -0.1), (0.1, -0.3), (0.35, -0.05), (-0.05, 0.0)):
        s += '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#a07850"/>' % (cx + dx * rx, cy + dy * rx, max(0.5, rx * 0.08))
    return s
def water_glint(cx, cy, rx):
    """Water brimming in a small bowl, with a glint over its rim, so that it shows from the room view."""
    return (water_in(cx, cy, rx)
            + '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#9ad6ff" opacity="0.45"/>' % (cx, cy - rx * 0.05, rx * 0.95, rx * 0.32)
            + sparkle(cx + rx * 0.35, cy - rx * 0.45, rx * 0.5).replace('fill="#ffffff"', 'fill="#e8f8ff"'))
def water_in(cx, cy, rx):
    ry = rx * 0.28
    return ('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="url(#waterG)" stroke="#9ad6ff" stroke-width="%.1f"/>' % (cx, cy + ry * 0.1, rx * 0.82, ry * 0.7, max(0.5, rx / 30))
            + '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="none" stroke="#d8f2ff" stroke-width="%.1f" opacity="0.8"/>' % (cx - rx * 0.1, cy + ry * 0.1, rx * 0.4, ry * 0.3, max(0.5, rx / 25))
            + '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#ffffff" opacity="0.7"/>' % (cx + rx * 0.4, cy - ry * 0.1, rx * 0.1, ry * 0.12))


# ---------------------------------------------------------------- small drawings shared by views and items
def book_cover(x, y, w, h, grad, emblem):
    """A closed book seen from above: cover, page edge, clasp and a gold emblem in the middle."""
    s = '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="#efe2bc" stroke="#5a4a30" stroke-width="%s"/>' % (x + w * 0.04, y + h * 0.04, w, h, w * 0.03, max(0.6, w / 120))
    s += '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="url(#%s)" stroke="#1a0d05" stroke-width="%s"/>' % (x, y, w, h, w * 0.04, grad, max(0.8, w / 80))
    s += '<rect x="%s" y="%s" width="%s" height="%s" fill="#000" opacity="0.25"/>' % (x, y, w * 0.1, h)
    s += '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="none" stroke="#d8b45a" stroke-width="%s"/>' % (x + w * 0.16, y + h * 0.08, w * 0.76, h * 0.84, w * 0.03, max(0.6, w / 70))
    return s + emblem(x + w * 0.54, y + h * 0.5, min(w, h) * 0.26)
def flame_mark(cx, cy, r, fill="#f2cf6a"):
    p = [(0, 1), (-0.9, 1), (-0.85, 0.1), (-0.35, -0.5), (-0.3, -0.1), (-0.1, 0.0), (-0.05, -0.15),
         (-0.1, -0.45), (0.0, -0.75), (0.15, -1.0), (0.45, -0.55), (0.95, -0.1), (0.85, 0.45), (0.78, 0.85), (0.4, 1), (0, 1)]
    pt = lambda q: "%.1f %.1f" % (cx + q[0] * r, cy + q[1] * r)
    d = "M" + pt(p[0]) + "".join(" C" + pt(p[i]) + " " + pt(p[i + 1]) + " " + pt(p[i + 2]) for i in range(1, 15, 3))
    return '<path d="%s Z" fill="%s"/>' % (d, fill)
def drop_mark(cx, cy, r, fill="#f2cf6a"):
    return '<path d="M%.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f A%.1f %.1f 0 1 1 %.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f Z" fill="%s"/>' % (
        cx, cy - r, cx + r * 0.2, cy - r * 0.6, cx + r * 0.7, cy - r * 0.1, cx + r * 0.7, cy + r * 0.3,
        r * 0.7, r * 0.7, cx - r * 0.7, cy + r * 0.3, cx - r * 0.7, cy - r * 0.1, cx - r * 0.2, cy - r * 0.6, cx, cy - r, fill)
def key_mark(cx, cy, r, fill="#f2cf6a"):
    sw = r * 0.22
    return ('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="none" stroke="%s" stroke-width="%.1f"/>' % (cx, cy - r * 0.5, r * 0.38, fill, sw)
            + '<path d="M%.1f %.1f V%.1f M%.1f %.1f h%.1f M%.1f %.1f h%.1f" stroke="%s" stroke-width="%.1f" fill="none"/>' % (
                cx, cy - r * 0.12, cy + r, cx, cy + r * 0.55, r * 0.45, cx, cy + r * 0.85, r * 0.35, fill, sw))
def earth_mark(cx, cy, r, fill="#7a5634"):
    return '<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f Z" fill="%s" stroke="#3e2814" stroke-width="%.1f"/>' % (
        cx - r, cy + r * 0.5, cx, cy - r * 1.1, cx + r, cy + r * 0.5, fill, max(0.6, r / 10))
def diamond(cx, cy, r, glow=2.0):
    """A cut diamond, point down, with its facets and a glint."""
    top, mid, bot = cy - r * 0.55, cy - r * 0.1, cy + r
    return ('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="url(#gemGlow)"/>' % (cx, cy, r * glow)
            + '<path d="M%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f Z" fill="url(#gemG)" stroke="#1e4a70" stroke-width="%.1f" stroke-linejoin="round"/>' % (
                cx - r * 0.55, top, cx + r * 0.55, top, cx + r, mid, cx, bot, cx - r, mid, max(0.6, r / 12))
            + '<path d="M%.1f %.1f H%.1f M%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f M%.1f %.1f L%.1f %.1f M%.1f %.1f L%.1f %.1f" stroke="#2e6a9a" stroke-width="%.1f" fill="none"/>' % (
                cx - r, mid, cx + r, cx - r * 0.55, top, cx - r * 0.3, mid, cx, top, cx + r * 0.3, mid, cx + r * 0.55, top,
                cx - r * 0.3, mid, cx, bot, cx + r * 0.3, mid, cx, bot, max(0.5, r / 16))
            + '<path d="M%.1f %.1f l%.1f %.1f l%.1f %.1f l%.1f %.1f z" fill="#ffffff" opacity="0.85"/>' % (
                cx - r * 0.35, top + r * 0.1, r * 0.2, -r * 0.05, -r * 0.05, r * 0.35, -r * 0.25, -r * 0.1)
            + sparkle(cx + r * 0.55, top, r * 0.45))
def gem_flash(cx, cy, r):
    """The crowned staff's diamond flaring up as a book turns into a spell: a halo, rays and sparks."""
    s = '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="url(#gemGlow)"/>' % (cx, cy, r * 6)
    s += '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="url(#orbHalo)"/>' % (cx, cy, r * 3.2)
    for k in range(8):
        a = math.radians(k * 45 + 22.5)
        r0, r1 = r * 1.6, r * (4.2 if k % 2 else 3.2)
        s += '<path d="M%.1f %.1f L%.1f %.1f" stroke="#f4fbff" stroke-width="%.1f" stroke-linecap="round" opacity="0.85"/>' % (
            cx + math.cos(a) * r0, cy + math.sin(a) * r0, cx + math.cos(a) * r1, cy + math.sin(a) * r1, max(0.8, r / 5))
    return (s + diamond(cx, cy, r, 1.0) + sparkle(cx - r * 2.2, cy - r * 1.6, r * 0.7) + sparkle(cx + r * 2.4, cy + r * 1.2, r * 0.6)
            + sparkle(cx, cy - r * 3.4, r * 0.8))
def sparkle(cx, cy, r):
    return '<path d="M%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f Z M%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f Z" fill="#ffffff"/>' % (
        cx, cy - r, cx + r * 0.15, cy, cx, cy + r, cx - r * 0.15, cy, cx - r, cy, cx, cy - r * 0.15, cx + r, cy, cx, cy + r * 0.15)
def staff_standing(x, foot, h):
    """The wizard's staff standing upright, its iron foot at (x, foot), h tall, with a three-pronged claw on top."""
    top = foot - h
    s = '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" fill="url(#plank)" stroke="#2a1608" stroke-width="%.1f"/>' % (x - h * 0.025, top + h * 0.08, h * 0.05, h * 0.86, h * 0.02, max(0.6, h / 150))
    s += '<path d="M%.1f %.1f h%.1f l%.1f %.1f z" fill="url(#ironG)" stroke="#2a2e34" stroke-width="%.1f"/>' % (x - h * 0.03, foot - h * 0.07, h * 0.06, -h * 0.03, h * 0.07, max(0.5, h / 200))
    for fy in (0.35, 0.62):
        s += '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="url(#brassG)"/>' % (x - h * 0.032, top + h * fy, h * 0.064, h * 0.025)
    c = h * 0.08
    s += ('<path d="M%.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f M%.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f" stroke="#c9952e" stroke-width="%.1f" fill="none" stroke-linecap="round"/>'
          % (x, top + h * 0.1, x - c * 1.3, top + h * 0.07, x - c * 1.2, top - h * 0.01, x - c * 0.45, top - h * 0.04,
             x, top + h * 0.1, x + c * 1.3, top + h * 0.07, x + c * 1.2, top - h * 0.01, x + c * 0.45, top - h * 0.04, max(0.8, h / 55)))
    return s
def staff_lying(x0, y0, x1, y1, w):
    """The staff lying from its foot (x0, y0) to its claw (x1, y1), w thick."""
    ang = math.degrees(math.atan2(y1 - y0, x1 - x0)); L = math.hypot(x1 - x0, y1 - y0)
    s = '<g transform="translate(%.1f %.1f) rotate(%.1f)">' % (x0, y0, ang)
    s += '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#000" opacity="0.35"/>' % (L / 2, w * 0.9, L / 2, w * 0.6)
    s += '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" fill="url(#plank)" stroke="#2a1608" stroke-width="1"/>' % (w * 1.2, -w / 2, L * 0.86, w, w / 2)
    s += '<path d="M0 0 L%.1f %.1f V%.1f Z" fill="url(#ironG)" stroke="#2a2e34" stroke-width="0.8"/>' % (w * 1.4, -w * 0.6, w * 0.6)
    for f in (0.35, 0.62):
        s += '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="url(#brassG)"/>' % (L * f, -w * 0.65, w * 0.5, w * 1.3)
    c = w * 1.5
    s += ('<path d="M%.1f 0 C%.1f %.1f %.1f %.1f %.1f %.1f M%.1f 0 C%.1f %.1f %.1f %.1f %.1f %.1f" stroke="#c9952e" stroke-width="%.1f" fill="none" stroke-linecap="round"/>'
          % (L * 0.88, L * 0.9, -c * 1.3, L * 0.97, -c * 1.3, L + c * 0.3, -c * 0.45,
             L * 0.88, L * 0.9, c * 1.3, L * 0.97, c * 1.3, L + c * 0.3, c * 0.45, w * 0.6))
    return s + '</g>'
def earth_bowl(cx, cy, rx):
    """A wooden bowl heaped with earth (the ground of the room)."""
    ry = rx * 0.3
    return ('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#000" opacity="0.35"/>' % (cx, cy + rx * 0.62, rx * 1.1, ry * 0.8)
            + '<path d="M%.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f Z" fill="url(#woodFront)" stroke="#2a1608" stroke-width="%.1f"/>' % (
                cx - rx, cy, cx - rx, cy + rx * 0.55, cx - rx * 0.4, cy + rx * 0.65, cx, cy + rx * 0.65, cx + rx * 0.4, cy + rx * 0.65, cx + rx, cy + rx * 0.55, cx + rx, cy, max(0.8, rx / 20))
            + '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="url(#woodTop)" stroke="#2a1608" stroke-width="%.1f"/>' % (cx, cy, rx, ry, max(0.8, rx / 20))
            + earth_in(cx, cy, rx * 0.98))
def half_disc(cx, cy, r, side, sy=1.0):
    """One half of the sun disc that the pedestal takes: side -1 the left half, +1 the right half. sy squashes it
    for a disc lying flat and seen at a slant."""
    sweep = 0 if side < 0 else 1
    s = '<g transform="translate(%.1f %.1f) scale(1 %.2f)">' % (cx, cy, sy)
    s += '<path d="M0 %.1f A%.1f %.1f 0 0 %d 0 %.1f Z" fill="url(#brassG)" stroke="#5a3e10" stroke-width="%.1f"/>' % (-r, r, r, sweep, r, max(0.8, r / 25))
    s += '<path d="M0 %.1f A%.1f %.1f 0 0 %d 0 %.1f Z" fill="none" stroke="#8a6420" stroke-width="%.1f"/>' % (-r * 0.78, r * 0.78, r * 0.78, sweep, r * 0.78, max(0.6, r / 30))
    for k in range(7):  # rays of the sun
        a = math.radians(-90 + 22.5 + k * 22.5) if side > 0 else math.radians(90 + 22.5 + k * 22.5)
        s += '<path d="M%.1f %.1f L%.1f %.1f" stroke="#8a6420" stroke-width="%.1f" stroke-linecap="round"/>' % (
            math.cos(a) * r * 0.48, math.sin(a) * r * 0.48, math.cos(a) * r * 0.7, math.sin(a) * r * 0.7, max(0.8, r / 16))
    s += '<path d="M0 %.1f A%.1f %.1f 0 0 %d 0 %.1f Z" fill="#e8b84a" stroke="#8a6420" stroke-width="%.1f"/>' % (-r * 0.36, r * 0.36, r * 0.36, sweep, r * 0.36, max(0.6, r / 30))
    s += '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#5a3e10"/>' % (side * r * 0.16, -r * 0.1, max(0.6, r * 0.05))
    s += '<path d="M0 %.1f q%.1f %.1f %.1f 0" stroke="#5a3e10" stroke-width="%.1f" fill="none"/>' % (r * 0.14, side * r * 0.1, r * 0.08, side * r * 0.2, max(0.5, r / 40))
    return s + '</g>'
def logs(x, y, w, h, seed):
    """A wooden block lying across, end grain at both ends."""
    rnd = random.Random(seed)
    s = '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" fill="url(#logG)" stroke="#2a1608" stroke-width="%.1f"/>' % (x, y, w, h, h * 0.3, max(0.8, h / 25))
    for k in range(3):
        yy = y + h * (0.3 + 0.2 * k)
        s += '<path d="M%.1f %.1f q%.1f %.1f %.1f 0" stroke="#5a3818" stroke-width="%.1f" fill="none"/>' % (x + w * rnd.uniform(0.1, 0.3), yy, w * 0.2, h * 0.1, w * rnd.uniform(0.3, 0.5), max(0.5, h / 40))
    for ex in (x + h * 0.28, x + w - h * 0.28):
        s += '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#c89a62" stroke="#5a3818" stroke-width="%.1f"/>' % (ex, y + h / 2, h * 0.24, h * 0.42, max(0.5, h / 40))
        s += '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="none" stroke="#8a6030" stroke-width="%.1f"/>' % (ex, y + h / 2, h * 0.12, h * 0.22, max(0.4, h / 60))
    return s
def orb(cx, cy, r, grad, mark):
    return ('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="url(#orbHalo)"/>' % (cx, cy, r * 1.45)
            + '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="url(#%s)" stroke="#fff6d0" stroke-width="1"/>' % (cx, cy, r, grad)
            + mark(cx, cy + r * 0.05, r * 0.5, "#fffbe8")
            + '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#fff" opacity="0.55"/>' % (cx - r * 0.4, cy - r * 0.5, r * 0.25, r * 0.14)
            + sparkle(cx + r * 0.9, cy - r * 0.8, r * 0.3) + sparkle(cx - r * 0.95, cy + r * 0.6, r * 0.22))
def rune_lock(cx, cy, r):
    """The round lock in the doors: a violet rune with the key sign, waiting for the unlock spell."""
    return ('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="url(#runeGlow)"/>' % (cx, cy, r * 1.8)
            + '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="url(#ironBand)" stroke="#141414" stroke-width="1"/>' % (cx, cy, r)
            + '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#3a1a5a" stroke="#b888f0" stroke-width="%.1f"/>' % (cx, cy, r * 0.72, max(0.6, r / 12))
            + key_mark(cx, cy, r * 0.5, "#d8b0ff"))


# ---------------------------------------------------------------- pieces of the main view
LG, RG, PLINTH_TOP = 200, 490, 200        # gargoyle centres, top of their plinths
BOWLS_DX = (-22, 0, 22)
def plinth(cx, top, w, bottom, panel):
    """A stone plinth: a ledge on top, a carved front, a front slab that slides open (panel: x0, y0, x1, y1)."""
    s = '<rect x="%s" y="%s" width="%s" height="%s" fill="url(#stoneV)" stroke="#2a241e" stroke-width="1.5"/>' % (cx - w / 2, top + 8, w, bottom - top - 8)
    s += '<rect x="%s" y="%s" width="%s" height="10" rx="1" fill="url(#stoneTop)" stroke="#2a241e" stroke-width="1.5"/>' % (cx - w / 2 - 6, top, w + 12)
    s += '<rect x="%s" y="%s" width="%s" height="8" fill="url(#stoneTop)" stroke="#2a241e" stroke-width="1.2"/>' % (cx - w / 2 - 4, bottom - 8, w + 8)
    x0, y0, x1, y1 = panel
    s += '<rect x="%s" y="%s" width="%s" height="%s" fill="url(#stoneG)" stroke="#2a241e" stroke-width="1.5"/>' % (x0, y0, x1 - x0, y1 - y0)
    s += '<rect x="%s" y="%s" width="%s" height="%s" fill="none" stroke="#4a4036" stroke-width="1"/>' % (x0 + 4, y0 + 4, x1 - x0 - 8, y1 - y0 - 8)
    return s
def niche(x0, y0, x1, y1):
    """The opened front of a plinth or pedestal: a dark stone hollow, the slab sunk into the floor below it."""
    d = min(x1 - x0, y1 - y0) * 0.14
    return ('<rect x="%s" y="%s" width="%s" height="%s" fill="#120d0a" stroke="#2a241e" stroke-width="1.5"/>' % (x0, y0, x1 - x0, y1 - y0)
            + '<path d="M%s %s L%s %s H%s L%s %s Z" fill="#2a211b"/>' % (x0, y0, x0 + d, y0 + d, x1 - d, x1, y0)
            + '<path d="M%s %s L%s %s V%s L%s %s Z" fill="#1e1813"/><path d="M%s %s L%s %s V%s L%s %s Z" fill="#1e1813"/>' % (
                x0, y0, x0 + d, y0 + d, y1 - d, x0, y1, x1, y0, x1 - d, y0 + d, y1 - d, x1, y1)
            + '<path d="M%s %s L%s %s H%s L%s %s Z" fill="#3a3028"/>' % (x0, y1, x0 + d, y1 - d, x1 - d, x1, y1)
            + '<rect x="%s" y="%s" width="%s" height="%s" fill="url(#stoneTop)" stroke="#2a241e" stroke-width="1"/>' % (x0, y1 - d * 0.5, x1 - x0, d * 0.5))

def main_gargoyle(cx):
    s = plinth(cx, PLINTH_TOP, 88, 304, (cx - 30, 226, cx + 30, 284))
    s += gargoyle(cx, PLINTH_TOP + 2, 0.78)
    for dx in BOWLS_DX: s += bowl(cx + dx, PLINTH_TOP + 1, 8.5)
    return s + hit(cx - 50, 100, 100, 205)

def scene_main():
    b = [bricks(0, 0, 690, 300), floor(300), torch(110, 80), torch(580, 80)]
    # the carved relief over the doors: a staff crowned with a diamond, light falling on an open book
    b.append('<rect x="300" y="14" width="90" height="66" rx="4" fill="url(#stoneG)" stroke="#2a241e" stroke-width="2"/>'
             '<rect x="305" y="19" width="80" height="56" rx="3" fill="#6e6256" stroke="#4a4036"/>'
             + '<path d="M345 28 V66" stroke="#3a3028" stroke-width="3"/><path d="M339 30 l6 -8 l6 8 l-6 6z" fill="#c8dce8" stroke="#3a3028"/>'
             + '<path d="M336 24 l-6 -4 M354 24 l6 -4 M345 18 v-3" stroke="#e0d4b0" stroke-width="1.5"/>'
             + '<path d="M330 36 L320 60 M360 36 L370 60" stroke="#e0d4b0" stroke-width="1" stroke-dasharray="2 2"/>'
             + '<path d="M312 66 q8 -6 16 0 q8 -6 16 0 v4 q-8 -5 -16 0 q-8 -5 -16 0z" fill="#d8ccb0" stroke="#3a3028" stroke-width="0.8"/>'
             + '<path d="M346 66 q8 -6 16 0 q8 -6 16 0 v4 q-8 -5 -16 0 q-8 -5 -16 0z" fill="#d8ccb0" stroke="#3a3028" stroke-width="0.8"/>')
    # the pedestal on the left
    ped = ('<rect x="48" y="238" width="64" height="82" fill="url(#stoneV)" stroke="#2a241e" stroke-width="1.5"/>'
           '<rect x="40" y="318" width="80" height="12" fill="url(#stoneTop)" stroke="#2a241e" stroke-width="1.2"/>'
           '<path d="M40 226 H120 L126 240 H34 Z" fill="url(#stoneTop)" stroke="#2a241e" stroke-width="1.5"/>'
           '<rect x="34" y="240" width="92" height="6" fill="url(#stoneV)" stroke="#2a241e"/>'
           '<path d="M79.5 228 A16 5.5 0 0 0 79.5 239 Z M80.5 228 A16 5.5 0 0 1 80.5 239 Z" fill="#3a3028" stroke="#201a14" stroke-width="0.6"/>'
           '<rect x="62" y="258" width="36" height="44" rx="2" fill="url(#plank)" stroke="#2a1608" stroke-width="1.2"/>'
           '<path d="M62 266 h8 M62 294 h8" stroke="#3a3e45" stroke-width="3"/><circle cx="92" cy="280" r="2.2" fill="url(#brassG)"/>'
           + hit(34, 222, 92, 110))
    b.append(g("leftPedestal", ped))
    b.append(g("_pedestalLeftPart", half_disc(79, 233.5, 14, -1, 0.36), True))
    b.append(g("_pedestalRightPart", half_disc(81, 233.5, 14, 1, 0.36), True))
    b.append(g("_pedestalOpen", niche(62, 258, 98, 302) + '<path d="M62 258 l-12 -4 v52 l12 -4z" fill="url(#plank)" stroke="#2a1608"/>', True))
    # the gargoyles either side of the doors
    b.append(g("leftGargoyle", main_gargoyle(LG)))
    for i, dx in enumerate(BOWLS_DX): b.append(g("_leftFire%d" % (i + 1), fire_in(LG + dx, PLINTH_TOP + 1, 8.5), True))
    for i, dx in enumerate(BOWLS_DX): b.append(g("_leftEarth%d" % (i + 1), earth_heap(LG + dx, PLINTH_TOP + 1, 8.5), True))
    b.append(g("_leftOpen", niche(LG - 30, 226, LG + 30, 284), True))
    b.append(g("rightGargoyle", main_gargoyle(RG)))
    for i, dx in enumerate(BOWLS_DX): b.append(g("_rightFire%d" % (i + 1), fire_in(RG + dx, PLINTH_TOP + 1, 8.5), True))
    for i, dx in enumerate(BOWLS_DX): b.append(g("_rightEarth%d" % (i + 1), earth_heap(RG + dx, PLINTH_TOP + 1, 8.5), True))
    for i, dx in enumerate(BOWLS_DX): b.append(g("_rightWater%d" % (i + 1), water_glint(RG + dx, PLINTH_TOP + 1, 8.5), True))
    b.append(g("_rightOpen", niche(RG - 30, 226, RG + 30, 284), True))
    b.append(g("_wood", logs(RG - 32, PLINTH_TOP - 11, 64, 12, 31)))
    b.append(g("_wood2", logs(RG - 28, PLINTH_TOP - 21, 58, 11, 32)))
    b.append(g("_wood1", logs(RG - 24, PLINTH_TOP - 30, 50, 10, 33)))
    # the doors: an arched oak pair with iron bands and the rune lock
    arch = 'M283 300 V160 A62 62 0 0 1 407 160 V300 Z'
    doors = ('<path d="M272 302 V160 A73 73 0 0 1 418 160 V302 Z" fill="url(#stoneG)" stroke="#2a241e" stroke-width="2"/>'
             + '<path d="%s" fill="url(#plank)" stroke="#2a1608" stroke-width="2"/>' % arch
             + ''.join('<path d="M%d %d V300" stroke="#3f230f" stroke-width="1.2"/>' % (x, 110 if abs(x - 345) < 30 else 130) for x in (300, 320, 370, 390))
             + '<path d="M345 98 V300" stroke="#2a1608" stroke-width="2.5"/>'
             + '<rect x="283" y="170" width="124" height="9" fill="url(#ironBand)"/><rect x="283" y="250" width="124" height="9" fill="url(#ironBand)"/>'
             + ''.join('<circle cx="%d" cy="%d" r="1.8" fill="#9aa2aa"/>' % (x, y) for x in (290, 312, 378, 400) for y in (174.5, 254.5))
             + '<circle cx="334" cy="226" r="3" fill="url(#brassG)"/><circle cx="356" cy="226" r="3" fill="url(#brassG)"/>'
             + rune_lock(345, 208, 14))
    b.append(g("doors", doors))
    b.append(g("_exitVisible", '<path d="%s" fill="url(#portalG)"/>' % arch
               + '<path d="M283 300 V150 L300 160 V292 Z" fill="url(#plank)" stroke="#2a1608" stroke-width="1.5"/>'
               + '<path d="M407 300 V150 L390 160 V292 Z" fill="url(#plank)" stroke="#2a1608" stroke-width="1.5"/>'
               + '<path d="M300 300 L270 340 H420 L390 300 Z" fill="#fff2c0" opacity="0.35"/>', True))
    # the lectern on the right with the fire book, and the wall niche with the diamond above it
    b.append('<path d="M598 122 V186 H652 V122 A27 27 0 0 0 598 122 Z" fill="#1c1510" stroke="#5d5246" stroke-width="3"/>'
             '<path d="M604 186 q21 -12 42 0z" fill="#6a1a20"/><rect x="596" y="186" width="58" height="6" fill="url(#stoneTop)" stroke="#2a241e"/>')
    lect = ('<path d="M583 228 L657 218 L664 242 L590 252 Z" fill="url(#stoneTop)" stroke="#2a241e" stroke-width="1.5"/>'
            '<path d="M590 252 L664 242 V248 L590 258 Z" fill="url(#stoneV)" stroke="#2a241e"/>'
            '<rect x="612" y="252" width="28" height="66" fill="url(#stoneV)" stroke="#2a241e" stroke-width="1.5"/>'
            '<rect x="600" y="316" width="52" height="12" fill="url(#stoneTop)" stroke="#2a241e" stroke-width="1.2"/>' + hit(580, 205, 88, 125))
    b.append(g("book", lect))
    b.append(g("_paper", '<path d="M606 232 L640 227 L645 243 L611 248 Z" fill="url(#paperG)" stroke="#8a6a3a" stroke-width="0.8"/>'
               '<path d="M612 236 l24 -3.5 M613 240 l20 -3" stroke="#6a4a20" stroke-width="0.8"/>', True))
    b.append(g("_book", '<path d="M636 236 L648 234 L650 241 Z" fill="#f3e6c4" stroke="#8a6a3a" stroke-width="0.5"/>'
               '<path d="M596 229 L638 223 L644 240 L602 246 Z" fill="#efe2bc" stroke="#5a4a30" stroke-width="0.6"/>'
               '<path d="M594 226 L636 220 L642 237 L600 243 Z" fill="url(#bookRed)" stroke="#1a0d05" stroke-width="1"/>'
               + flame_mark(618, 231.5, 5)))
    b.append(g("staffDiamond", diamond(625, 172, 8) + hit(610, 155, 30, 32)))
    # the bowl of earth on the floor
    b.append(g("ground", earth_bowl(150, 358, 22) + hit(124, 336, 52, 42)))
    # the socket in the floor where the staff is set up, and the staff standing in it
    spot = ('<ellipse cx="265" cy="364" rx="30" ry="9" fill="#1e4a70" opacity="0.35"/>'
            '<ellipse cx="265" cy="362" rx="24" ry="7.5" fill="url(#stoneTop)" stroke="#2a241e" stroke-width="1.5"/>'
            '<ellipse cx="265" cy="362" rx="17" ry="5" fill="none" stroke="#9fd6f4" stroke-width="1" stroke-dasharray="3 2" opacity="0.8"/>'
            '<ellipse cx="265" cy="362" rx="4" ry="1.8" fill="#0e0a08"/>' + hit(253, 204, 24, 146) + hit(239, 350, 52, 24))
    b.append(g("staffSpot", spot))
    b.append(g("_staffPlaced", staff_standing(265, 362, 140), True))
    b.append(g("_diamondPlaced", diamond(265, 218, 7.5), True))
    b.append(g("_staffGlow", gem_flash(265, 218, 7.5), True))
    # the staff lying on the floor
    b.append(g("staffFloor", staff_lying(418, 388, 580, 368, 5)
               + '<path d="M414 378 L580 358 L590 372 L420 398 Z" fill="#fff" fill-opacity="0"/>'))
    b.append(vignette())
    svg("scenes/SceneMain", "\n".join(b), scene=True,
        comment="the gargoyle hall: the pedestal, two gargoyles on plinths either side of the arched doors, the lectern with the fire book, "
                "the diamond in its wall niche, the staff on the floor, the socket it stands in, and a bowl of earth")


def close_bg(): return bricks(0, 0, 690, 320) + floor(320) + '<circle cx="345" cy="140" r="280" fill="url(#glow)"/>'

def scene_fire_book():
    b = [close_bg(),
         '<path d="M110 120 L580 120 L630 320 L60 320 Z" fill="url(#stoneTop)" stroke="#2a241e" stroke-width="3"/>',
         '<path d="M60 320 L630 320 V344 H60 Z" fill="url(#stoneV)" stroke="#2a241e" stroke-width="2"/>',
         '<rect x="250" y="344" width="190" height="61" fill="url(#stoneV)" stroke="#2a241e" stroke-width="2"/>']
    # the paper, under the book: a sketch of the two gargoyles' bowls (read in its zoom view)
    paper = ('<path d="M300 196 L488 190 L494 318 L306 324 Z" fill="url(#paperG)" stroke="#8a6a3a" stroke-width="1.5"/>'
             '<path d="M322 214 l150 -5" stroke="#6a4a20" stroke-width="2"/>')
    for k, (x0, marks) in enumerate(((320, (flame_mark, flame_mark, earth_mark)), (406, (earth_mark, earth_mark, drop_mark)))):
        for i, mk in enumerate(marks):
            x = x0 + 12 + i * 26; y = 262 - k * 2
            paper += '<path d="M%d %d q11 10 22 0" stroke="#6a4a20" stroke-width="1.5" fill="none"/>' % (x - 11, y + 4)
            col = {"flame_mark": "#c8501c", "earth_mark": "#7a5634", "drop_mark": "#2f6cb0"}[mk.__name__]
            paper += mk(x, y - 4, 7, col)
        paper += '<path d="M%d 292 h60 M%d 302 h46" stroke="#6a4a20" stroke-width="1.2"/>' % (x0 + 4, x0 + 4)
    b.append(g("paper", paper + hit(300, 188, 196, 138), True))
    # the fire book; a corner of the paper shows from under it
    fb = ('<path d="M452 282 L494 278 L494 318 L456 320 Z" fill="url(#paperG)" stroke="#8a6a3a" stroke-width="1.2"/>'
          '<path d="M462 296 l24 -2 M462 306 l20 -1.5" stroke="#6a4a20" stroke-width="1.2"/>'
          + '<g transform="translate(345 230) rotate(-4)">' + book_cover(-115, -80, 230, 160, "bookRed", flame_mark) + '</g>')
    b.append(g("fireBook", fb))
    b.append(vignette())
    svg("scenes/SceneFireBook", "\n".join(b), scene=True, comment="the lectern close up: the red fire book, and a paper under it")


CG_X, CG_FEET, CG_BOWL_Y, CG_BOWL_R = 345, 250, 258, 36
CG_BOWLS = (225, 345, 465)
CG_PANEL = (215, 330, 475, 402)
def gargoyle_close():
    """The common picture of a gargoyle close up: wall, plinth with ledge, numerals, the statue."""
    b = [close_bg()]
    b.append('<rect x="150" y="258" width="390" height="147" fill="url(#stoneV)" stroke="#2a241e" stroke-width="2.5"/>')
    b.append('<rect x="130" y="244" width="430" height="26" rx="2" fill="url(#stoneTop)" stroke="#2a241e" stroke-width="2.5"/>')
    b.append('<rect x="130" y="270" width="430" height="50" fill="url(#stoneV)" stroke="#2a241e" stroke-width="2"/>')
    b.append(gargoyle(CG_X, CG_FEET, 2.05))
    for i, x in enumerate(CG_BOWLS):   # the spots are numbered on the ledge's front
        b.append('<text x="%d" y="312" font-family="DejaVu Serif" font-size="22" font-weight="bold" fill="#3a3028" text-anchor="middle">%s</text>' % (x, "I" * (i + 1)))
    x0, y0, x1, y1 = CG_PANEL
    b.append('<rect x="%d" y="%d" width="%d" height="%d" fill="url(#stoneG)" stroke="#2a241e" stroke-width="2.5"/>' % (x0, y0, x1 - x0, y1 - y0))
    b.append('<rect x="%d" y="%d" width="%d" height="%d" fill="none" stroke="#4a4036" stroke-width="2"/>' % (x0 + 8, y0 + 8, x1 - x0 - 16, y1 - y0 - 16))
    b.append('<path d="M%d %d h%d" stroke="#2a241e" stroke-width="2" stroke-dasharray="6 5"/>' % (x0 + 20, (y0 + y1) // 2, x1 - x0 - 40))
    return b
def spots(b, with_water):
    for i, x in enumerate(CG_BOWLS):
        b.append(g("spot%d" % (i + 1), bowl(x, CG_BOWL_Y, CG_BOWL_R) + hit(x - 44, 180, 88, 112)))
    for i, x in enumerate(CG_BOWLS):
        n = i + 1
        b.append(g("_spot%dGround" % n, earth_in(x, CG_BOWL_Y, CG_BOWL_R), True))
        b.append(g("_spot%dFire" % n, fire_in(x, CG_BOWL_Y, CG_BOWL_R), True))
        if with_water: b.append(g("_spot%dWater" % n, water_in(x, CG_BOWL_Y, CG_BOWL_R), True))

def scene_left_gargoyle():
    b = gargoyle_close()
    spots(b, False)
    b.append(g("_open", niche(*CG_PANEL), True))
    b.append(g("leftPart", half_disc(300, 372, 34, -1, 0.5) + hit(260, 350, 50, 44), True))
    b.append(g("waterBook", '<g transform="translate(385 372) rotate(-6) scale(1 0.55)">' + book_cover(-40, -30, 80, 58, "bookBlue", drop_mark) + '</g>'
               + hit(340, 350, 92, 42), True))
    b.append(vignette())
    svg("scenes/SceneLeftGargoyle", "\n".join(b), scene=True,
        comment="the left gargoyle close up: its three stone bowls I, II, III on the ledge, the slab of its plinth that opens")

def scene_right_gargoyle():
    b = gargoyle_close()
    spots(b, True)
    b.append(g("_open", niche(*CG_PANEL), True))
    b.append(g("rightPart", half_disc(345, 372, 34, 1, 0.5) + hit(330, 350, 50, 44), True))
    # three wooden blocks piled over the bowls; the top one comes away first
    b.append(g("_wood3", logs(178, 232, 334, 40, 41)))
    b.append(g("_wood2", logs(196, 202, 300, 36, 42)))
    b.append(g("_wood1", logs(214, 174, 262, 34, 43)))
    b.append(hotspot("woods", 170, 170, 350, 124, "WoodsHotspot"))
    b.append(vignette())
    svg("scenes/SceneRightGargoyle", "\n".join(b), scene=True,
        comment="the right gargoyle close up: three wooden blocks piled over its bowls I, II, III; the slab of its plinth that opens")

def scene_puzzle():
    b = [close_bg()]
    # the pedestal: a stone top seen from the front and a little above, a wooden hatch in its column
    b.append('<rect x="225" y="214" width="240" height="191" fill="url(#stoneV)" stroke="#2a241e" stroke-width="2.5"/>')
    b.append('<path d="M190 110 H500 L540 200 H150 Z" fill="url(#stoneTop)" stroke="#2a241e" stroke-width="2.5"/>')
    b.append('<rect x="150" y="200" width="390" height="18" fill="url(#stoneV)" stroke="#2a241e" stroke-width="2"/>')
    b.append('<ellipse cx="345" cy="156" rx="106" ry="38" fill="none" stroke="#8c8070" stroke-width="3"/>')
    for side, name in ((-1, "leftPartSpot"), (1, "rightPartSpot")):
        sweep = 0 if side < 0 else 1
        x = 345 + side * 2
        rec = ('<path d="M%d 118 A92 34 0 0 %d %d 190 Z" fill="#3a3028" stroke="#201a14" stroke-width="2"/>' % (x, sweep, x)
               + '<path d="M%d 128 A74 26 0 0 %d %d 180 Z" fill="none" stroke="#2a221c" stroke-width="1.5"/>' % (x, sweep, x)
               + '<path d="M%d 142 A34 12 0 0 %d %d 170 Z" fill="none" stroke="#2a221c" stroke-width="1.5"/>' % (x, sweep, x)
               + '<path d="M%d 114 A98 40 0 0 %d %d 196 Z" fill="#fff" fill-opacity="0"/>' % (x, sweep, x))
        b.append(g(name, rec))
    b.append(g("_leftPartVisible", half_disc(343, 153, 90, -1, 0.37), True))
    b.append(g("_rightPartVisible", half_disc(347, 153, 90, 1, 0.37), True))
    b.append('<rect x="270" y="240" width="150" height="130" rx="4" fill="#2a1608"/>')
    b.append('<rect x="274" y="244" width="142" height="122" rx="3" fill="url(#plank)" stroke="#2a1608" stroke-width="2"/>'
             '<path d="M274 262 h40 M274 348 h40" stroke="#3a3e45" stroke-width="8"/>'
             '<circle cx="400" cy="305" r="7" fill="none" stroke="url(#brassG)" stroke-width="3"/><circle cx="400" cy="296" r="3" fill="url(#brassG)"/>')
    b.append(g("_open", niche(270, 240, 420, 370) + '<path d="M270 240 L226 226 V384 L270 370 Z" fill="url(#plank)" stroke="#2a1608" stroke-width="2"/>'
               '<path d="M232 246 l38 8 M232 364 l38 -4" stroke="#3a3e45" stroke-width="6"/>', True))
    b.append(g("unlockSpellBook", '<g transform="translate(345 340) rotate(-5) scale(1 0.55)">' + book_cover(-45, -34, 90, 64, "bookViolet", key_mark) + '</g>'
               + hit(295, 316, 100, 48), True))
    b.append(vignette())
    svg("scenes/ScenePuzzle", "\n".join(b), scene=True,
        comment="the pedestal close up: the two halves of a sun disc carved into its top, a wooden hatch in its column")


# ---------------------------------------------------------------- items and the paper's zoom view (plain palette)
def fit(body, s):
    """An item drawing shrunk about the centre of its 70 x 70 box, to sit inside the inventory slot's rim."""
    return '<g transform="translate(35 35) scale(%s) translate(-35 -35)">%s</g>' % (s, body)

def items():
    it = lambda n, body, c: svg("items/" + n, body, 70, 70, c)
    it("ItemStaff", staff_lying(10, 60, 60, 12, 4.5), "item: the wizard's staff with its brass claw")
    it("ItemDiamond", fit(diamond(35, 31, 18, 1.7), 0.96), "item: the diamond from the wall niche")
    it("ItemGround", earth_bowl(35, 36, 26), "item: a wooden bowl heaped with earth")
    it("ItemFireBook", book_cover(14, 8, 44, 56, "bookRed", flame_mark), "item: the red fire book")
    it("ItemWaterBook", book_cover(14, 8, 44, 56, "bookBlue", drop_mark), "item: the blue water book")
    it("ItemUnlockedBook", book_cover(14, 8, 44, 56, "bookViolet", key_mark), "item: the violet book of unlocking")
    it("ItemFireSpell", orb(35, 35, 20, "orbFire", flame_mark), "item: the fire spell, a glowing orb with a flame")
    it("ItemWaterSpell", orb(35, 35, 20, "orbWater", drop_mark), "item: the water spell, a glowing orb with a drop")
    it("ItemUnlockSpell", orb(35, 35, 20, "orbUnlock", key_mark), "item: the unlock spell, a glowing orb with a key")
    it("ItemLeftPart", half_disc(47, 35, 27, -1), "item: the left half of the sun disc")
    it("ItemRightPart", half_disc(23, 35, 27, 1), "item: the right half of the sun disc")
    it("ItemPaper", '<path d="M12 10 L56 8 L58 60 L14 62 Z" fill="url(#paperG)" stroke="#8a6a3a" stroke-width="1.2"/>'
       + flame_mark(22, 28, 4.5, "#c8501c") + flame_mark(33, 28, 4.5, "#c8501c") + earth_mark(45, 30, 4.5)
       + earth_mark(22, 46, 4.5) + earth_mark(33, 46, 4.5) + drop_mark(45, 45, 4.5, "#2f6cb0"), "item: the paper from under the fire book")
    # the paper read in its zoom view: the spots of both gargoyles
    z = ['<path d="M16 12 q214 -8 428 0 v276 q-214 8 -428 0z" fill="url(#paperG)" stroke="#8a6a3a" stroke-width="2"/>',
         '<text x="230" y="48" font-family="DejaVu Serif" font-size="20" font-weight="bold" fill="#3a2410" text-anchor="middle">To wake the gargoyles</text>',
         '<path d="M230 66 V236" stroke="#8a6a3a" stroke-width="1.5" stroke-dasharray="4 4"/>']
    cols = {"fire": "#c8501c", "earth": "#7a5634", "water": "#2f6cb0"}
    marks = {"fire": flame_mark, "earth": earth_mark, "water": drop_mark}
    for k, (title, answer) in enumerate((("Left gargoyle", ("fire", "fire", "earth")), ("Right gargoyle", ("earth", "earth", "water")))):
        x0 = 40 + k * 200
        z.append('<text x="%d" y="90" font-family="DejaVu Serif" font-size="18" fill="#3a2410" text-anchor="middle">%s</text>' % (x0 + 90, title))
        for i, what in enumerate(answer):
            x = x0 + 30 + i * 60
            z.append('<path d="M%d 150 q24 22 48 0 z" fill="#b8ac98" stroke="#5a4a30" stroke-width="2"/>' % (x - 24))
            z.append(marks[what](x, 134, 14, cols[what]))
            z.append('<text x="%d" y="190" font-family="DejaVu Serif" font-size="17" font-weight="bold" fill="#3a2410" text-anchor="middle">%s</text>' % (x, "I" * (i + 1)))
            z.append('<text x="%d" y="216" font-family="DejaVu Serif" font-size="16" fill="%s" text-anchor="middle">%s</text>' % (x, cols[what], what))
    z.append('<text x="230" y="262" font-family="DejaVu Serif" font-size="16" font-style="italic" fill="#3a2410" text-anchor="middle">Read each book at the crowned staff.</text>')
    svg("items/ItemPaperZoom", "\n".join(z), 460, 300, "item zoom: the paper, the bowls of both gargoyles")


scene_main(); scene_fire_book(); scene_left_gargoyle(); scene_right_gargoyle(); scene_puzzle(); items()
