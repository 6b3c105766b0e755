#!/usr/bin/env python3
# Draws the room 17 art: the mill cellar (the left room: a culvert choked with rocks over a
# water wheel, the bucket on its rope, the mud-caked mirror under a sunbeam, the dark niche)
# and the gate room (the right room: a cistern, the gate winch, the portcullis before the
# roped exit door, the cogwheels that hold that rope), their close-ups and the items.
# Run it to rewrite every SVG of the room.
#
# Each thing is drawn once by a function and put into the room views and the close-ups by a
# transform, so every view shows the same thing the same way round. Where a state picture
# takes something away (the bucket hauled down, the portcullis raised), it paints again, whole,
# what lay behind it, so it lines up without a seam.
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
# The walls, shapes and flames of room 11's vitriol cellar serve these cellars too.
sys.dont_write_bytecode = True   # leave no cache beside the other room
sys.path.insert(0, os.path.join(HERE, "..", "room11"))
import gen_room11_art as cellar  # noqa: E402
from gen_room11_art import blob, flame, poly, rect_d, vignette  # noqa: E402
FLOOR_Y = 300  # where the wall meets the floor in both room views


# --- gradients -----------------------------------------------------------------------------
LINEAR = {  # name: (x2, y2, colours)
    "brickA": (0, 1, ["#8d8175", "#736556", "#564b40"]), "brickB": (0, 1, ["#82776d", "#665a4d", "#4c4238"]),
    "brickC": (0, 1, ["#978a7c", "#7f705f", "#5f5346"]), "brickD": (0, 1, ["#786e64", "#5a4f44", "#433a32"]),
    "floorG": (0, 1, ["#2b221c", "#4b3c30", "#564536"]), "beamG": (0, 1, ["#7c4b25", "#5a3518", "#3a200c"]),
    "plank": (1, 0, ["#64391a", "#9a6436", "#7c4b25", "#3f230f"]), "plankV": (0, 1, ["#9a6436", "#7c4b25", "#4f2d14"]),
    "woodR": (1, 1, ["#b07a45", "#8a5a2e", "#5a3518"]), "handleG": (0, 1, ["#b9834c", "#8a5a2e", "#4f2d14"]),
    "leatherG": (0, 1, ["#6a3a22", "#4a2414", "#2e140a"]),
    "ironG": (1, 1, ["#9aa3ad", "#5b626b", "#2a2e34"]), "ironV": (0, 1, ["#8a929c", "#4b525a", "#23262b"]),
    "steelG": (1, 1, ["#eef3f7", "#b4bec8", "#6d7882"]),
    "stoneG": (1, 1, ["#a39788", "#7b6e60", "#4d443b"]), "stoneV": (0, 1, ["#a89c8c", "#7d7061", "#564b3f"]),
    "stoneTop": (0, 1, ["#b9ad9d", "#8c8070"]), "rockA": (1, 1, ["#9c958c", "#6e675f", "#45403b"]),
    "rockB": (1, 1, ["#8c8378", "#625a51", "#3d3732"]), "rockC": (1, 1, ["#a7a096", "#77706a", "#4a4540"]),
    "waterG": (0, 1, ["#bfe6f5", "#7fc0e0", "#4a8fb8"]), "waterDeep": (0, 1, ["#7fc0e0", "#3f82ae", "#24587e"]),
    "fallG": (1, 0, ["#6fb2d8", "#c8eefa", "#86c6e6", "#4a8fb8"]),
    "mudG": (1, 1, ["#6e5a40", "#54432e", "#3a2e20"]), "glassG": (1, 1, ["#f4fbff", "#b8d8ea", "#6e98b8"]),
    "brassG": (1, 1, ["#f2cf6a", "#c9952e", "#7e5816"]), "ropeG": (1, 0, ["#c8a468", "#9c7a44", "#6e522a"]),
    "skyG": (0, 1, ["#8fc8f0", "#cfe8f6", "#fff4d6"]), "hillG": (0, 1, ["#7fa85a", "#4f7a34"]),
    "nicheG": (0, 1, ["#0c0a08", "#1a1410", "#0c0a08"]), "culvertG": (0, 1, ["#050404", "#120e0b", "#1c1510"]),
    "passG": (0, 1, ["#1a1410", "#3a2c20", "#5a4432"]),
}
RADIAL = {  # name: (cx, cy, r, colours, opacities)
    "torchGlow": (0.5, 0.5, 0.5, ["#ffc65a", "#ffc65a", "#ffc65a"], [0.5, 0.2, 0]),
    "sunGlow": (0.5, 0.5, 0.5, ["#fff6c8", "#ffe9a0", "#ffe9a0"], [0.75, 0.3, 0]),
    "dayGlow": (0.5, 0.5, 0.5, ["#fff8e0", "#fff0c0", "#fff0c0"], [0.6, 0.25, 0]),
    "flameG": (0.5, 0.7, 0.6, ["#fff1a8", "#ffb73d", "#d9531e"], None),
    "vig": (0.5, 0.5, 0.8, ["#000", "#000", "#05030a"], [0, 0.05, 0.6]),
    "dullG": (0.45, 0.4, 0.6, ["#4a4a44", "#2e2c28", "#1c1a17"], None),
    "shineG": (0.35, 0.3, 0.8, ["#ffffff", "#dff1fb", "#8ab6d2"], None),
}
BEAM = ('<linearGradient id="beamIn" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#fff4c0" stop-opacity="0.55"/>'
        '<stop offset="1" stop-color="#fff4c0" stop-opacity="0.2"/></linearGradient>'
        '<linearGradient id="beamOut" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#fff8d8" stop-opacity="0.7"/>'
        '<stop offset="1" stop-color="#fff0b0" stop-opacity="0.35"/></linearGradient>')
# the beam in the niche close-up, fading out by the time it reaches the handles
BEAM_NICHE = ('<linearGradient id="beamNiche" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="440" y2="0">'
              '<stop offset="0" stop-color="#fff8d8" stop-opacity="0.7"/><stop offset="0.55" stop-color="#fff0b0" stop-opacity="0.4"/>'
              '<stop offset="1" stop-color="#fff0b0" stop-opacity="0"/></linearGradient>')

# The palette is the cellar's, with these rooms' own colours added to it.
for _name, _grad in LINEAR.items():
    cellar.LINEAR.setdefault(_name, _grad)
for _name, _grad in RADIAL.items():
    cellar.RADIAL.setdefault(_name, _grad)


class Picture(cellar.Picture):
    """One SVG file of this room being written: its body and the clip paths it needs."""
    def clip(self, name, d):
        self.clips.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (name, d))
        return 'clip-path="url(#%s)"' % name

    def write(self, name, comment, w=690, h=405):
        head = '<?xml version="1.0" encoding="UTF-8"?>\n<!-- Room 17: %s -->\n' % comment
        size = '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n' % (w, h, w, h)
        with open(os.path.join(HERE, name + ".svg"), "w") as f:
            f.write(head + size + cellar.defs(BEAM + "".join(self.clips)) + "\n" + "\n".join(self.parts) + "\n</svg>\n")


# --- small helpers ---------------------------------------------------------------------------
def node(name, body, hit=None):
    """A named child; hit is a path's d over the whole object, so a thin drawing takes clicks everywhere
    (fill-opacity 0: a shape with opacity 0 inside a group would be left out of the picture)."""
    h = '<path d="%s" fill="#fff" fill-opacity="0"/>' % hit if hit else ""
    return '<g id="%s">%s%s</g>' % (name, body, h)

def state(name, body, shown=False):
    return '<g id="%s"%s>%s</g>' % (name, "" if shown else ' display="none"', body)

def place(body, tx, ty, s=1.0, rot=0, sy=None):
    sy = s if sy is None else sy
    r = " rotate(%s)" % rot if rot else ""
    return '<g transform="translate(%.2f %.2f)%s scale(%.4f %.4f)">%s</g>' % (tx, ty, r, s, sy, body)

def circle_d(cx, cy, r):
    return "M%s,%s a%s,%s 0 1 0 %s,0 a%s,%s 0 1 0 %s,0 Z" % (cx - r, cy, r, r, 2 * r, r, r, -2 * r)

def arch_d(x0, x1, spring, bottom):
    """An opening with a round top: x0..x1 wide, the half circle on the line y = spring."""
    r = (x1 - x0) / 2
    return "M%s,%s V%s A%s,%s 0 0 1 %s,%s V%s Z" % (x0, bottom, spring, r, r, x1, spring, bottom)

def text(x, y, s, size, fill="#3a2410", weight="bold", family="DejaVu Serif"):
    return '<text x="%s" y="%s" font-family="%s" font-size="%s" font-weight="%s" fill="%s" text-anchor="middle">%s</text>' % (
        x, y, family, size, weight, fill, s)

def rope_line(x1, y1, x2, y2, w=3.0):
    return ('<path d="M%.1f,%.1f L%.1f,%.1f" stroke="#4e3a1e" stroke-width="%.1f" stroke-linecap="round"/>' % (x1, y1, x2, y2, w + 1.6)
            + '<path d="M%.1f,%.1f L%.1f,%.1f" stroke="#b8945a" stroke-width="%.1f" stroke-linecap="round" stroke-dasharray="%.1f %.1f"/>' % (
                x1, y1, x2, y2, w, w * 1.2, w * 0.6))

def chain_line(x1, y1, x2, y2, w=3.0):
    return ('<path d="M%.1f,%.1f L%.1f,%.1f" stroke="#1f2126" stroke-width="%.1f" stroke-linecap="round"/>' % (x1, y1, x2, y2, w + 1.6)
            + '<path d="M%.1f,%.1f L%.1f,%.1f" stroke="#8a929c" stroke-width="%.1f" stroke-dasharray="%.1f %.1f"/>' % (
                x1, y1, x2, y2, w, w * 1.6, w * 0.9))


# --- walls, floors, light -------------------------------------------------------------------------
def bricks(x0, y0, x1, y1, row_h=25, seed=17, clip=""):
    """The cellars' sandstone wall; with clip, only the part inside that clip path."""
    body = cellar.brick_wall(x0, y0, x1, y1, row_h, seed)
    return '<g %s>%s</g>' % (clip, body) if clip else body

def flag_floor(y0, y1=405, vx=345, spacing=90):
    out = ['<rect x="0" y="%s" width="690" height="%s" fill="url(#floorG)"/>' % (y0, y1 - y0)]
    for r in (0.18, 0.45, 0.8):
        out.append('<path d="M0,%.1f H690" stroke="#261d17" stroke-width="2" opacity="0.8"/>' % (y0 + r * (y1 - y0)))
    for i in range(-5, 6):
        out.append('<path d="M%.1f,%s L%.1f,%s" stroke="#261d17" stroke-width="2" opacity="0.7"/>' % (vx + i * spacing, y0, vx + i * spacing * 2.3, y1))
    out.append('<rect x="0" y="%s" width="690" height="10" fill="#000" opacity="0.3"/>' % (y0 - 5))
    return "\n".join(out)

def ceiling_beam(h=14):
    return ('<rect x="0" y="0" width="690" height="%d" fill="url(#beamG)" stroke="#2a1608" stroke-width="1.5"/>' % h
            + "".join('<path d="M%d,2 l30,0 M%d,%d l44,0" stroke="#3f230f" stroke-width="1" opacity="0.7"/>' % (x, x + 60, h - 4) for x in range(20, 690, 150)))

def torch(x, y):
    return ('<circle cx="%s" cy="%s" r="95" fill="url(#torchGlow)"/>' % (x, y - 10)
            + '<path d="M%d,%d L%d,%d L%d,%d L%d,%d Z" fill="#3a3e45" stroke="#1f2126" stroke-width="1.5"/>' % (x - 10, y, x - 5, y + 15, x + 5, y + 15, x + 10, y)
            + '<rect x="%d" y="%d" width="4" height="16" fill="#3a3e45"/><rect x="%d" y="%d" width="12" height="5" rx="2" fill="#1f2126"/>' % (x - 2, y + 15, x - 6, y + 29)
            + '<rect x="%d" y="%d" width="16" height="7" rx="2" fill="#64391a"/>' % (x - 8, y - 5) + flame(x, y - 4, 18, 32))

def pulley(cx, cy, r, bracket_to=0):
    """An iron pulley wheel on a strap hanging from the beam above."""
    return ('<path d="M%.1f,%.1f V%.1f" stroke="#23262b" stroke-width="%.1f"/>' % (cx, bracket_to, cy, r * 0.7)
            + '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="url(#ironG)" stroke="#1b1d21" stroke-width="%.1f"/>' % (cx, cy, r, max(1, r / 8))
            + '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="none" stroke="#2a2e34" stroke-width="%.1f"/>' % (cx, cy, r * 0.65, max(0.8, r / 12))
            + '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#c9d1d9" stroke="#1b1d21" stroke-width="%.1f"/>' % (cx, cy, r * 0.22, max(0.6, r / 16)))


# --- the pick in two halves --------------------------------------------------------------------
# Drawn along the x axis: the grip at x 0, the joint at x 92 to 112, the iron head at x 200.
def pick_bottom():
    s = '<path d="M0,-6 L96,-6.5 L96,6.5 L0,6 Q-4,0 0,-6 Z" fill="url(#handleG)" stroke="#2a1608" stroke-width="1.5"/>'
    s += '<path d="M6,-2 L90,-2.5" stroke="#d8a868" stroke-width="1.2" opacity="0.6"/>'
    for x in range(2, 32, 6):   # the leather wrap of the grip
        s += '<path d="M%d,-7 L%d,7" stroke="url(#leatherG)" stroke-width="5"/>' % (x, x + 3)
    s += '<rect x="90" y="-9" width="22" height="18" rx="2" fill="url(#ironV)" stroke="#1b1d21" stroke-width="1.5"/>'
    s += '<circle cx="97" cy="0" r="1.8" fill="#c9d1d9"/><circle cx="105" cy="0" r="1.8" fill="#c9d1d9"/>'
    s += '<ellipse cx="112" cy="0" rx="3" ry="7.5" fill="#2a2e34" stroke="#1b1d21" stroke-width="1"/>'
    s += '<ellipse cx="112.5" cy="0" rx="1.6" ry="4.5" fill="#0a0a0a"/>'   # the empty socket: the other half goes in here
    return s

def pick_top(stub=True):
    s = ""
    if stub:   # the bare peg that fits the socket of the other half
        s += '<path d="M98,-4 L114,-5 L114,5 L98,4 Z" fill="#d8b07a" stroke="#2a1608" stroke-width="1.2"/>'
    s += '<path d="M112,-6.5 L200,-7 L200,7 L112,6.5 Z" fill="url(#handleG)" stroke="#2a1608" stroke-width="1.5"/>'
    s += '<path d="M116,-2.5 L196,-3" stroke="#d8a868" stroke-width="1.2" opacity="0.6"/>'
    # the iron head: two curved points either side of the eye
    s += '<path d="M194,-12 C200,-40 214,-62 234,-78 C222,-56 216,-36 212,-12 Z" fill="url(#ironG)" stroke="#1b1d21" stroke-width="1.5" stroke-linejoin="round"/>'
    s += '<path d="M194,12 C200,40 212,60 228,74 C220,52 215,34 212,12 Z" fill="url(#ironG)" stroke="#1b1d21" stroke-width="1.5" stroke-linejoin="round"/>'
    s += '<rect x="190" y="-14" width="26" height="28" rx="4" fill="url(#ironV)" stroke="#1b1d21" stroke-width="1.5"/>'
    s += '<path d="M198,-40 C203,-52 212,-62 222,-70" stroke="#c9d1d9" stroke-width="1.5" fill="none" opacity="0.7"/>'
    s += '<ellipse cx="216" cy="0" rx="2.5" ry="6" fill="#5a3518" stroke="#1b1d21" stroke-width="1"/>'
    return s

def pick_whole():
    return pick_bottom() + pick_top(stub=False)


# --- the bucket and its rope ---------------------------------------------------------------------
# Drawn with the rim's centre at (0, 0), 80 wide and 80 deep; the handle's top at (0, -34).
def bucket(full=False, knot=True):
    s = '<path d="M-40,2 L-32,80 Q0,88 32,80 L40,2 Z" fill="url(#plank)" stroke="#2a1608" stroke-width="2"/>'
    for x in (-24, -10, 4, 18):
        s += '<path d="M%d,4 L%.1f,82" stroke="#3f230f" stroke-width="1.5" opacity="0.8"/>' % (x, x * 0.82)
    for y, k in ((16, 0.97), (62, 0.88)):
        s += '<path d="M%.1f,%d L%.1f,%d" stroke="#2a2e34" stroke-width="7"/>' % (-40 * k, y, 40 * k, y)
        s += '<path d="M%.1f,%d L%.1f,%d" stroke="#8a929c" stroke-width="1.5"/>' % (-39 * k, y - 1.5, 39 * k, y - 1.5)
        s += '<circle cx="%.1f" cy="%d" r="1.6" fill="#c9d1d9"/><circle cx="%.1f" cy="%d" r="1.6" fill="#c9d1d9"/>' % (-30 * k, y, 30 * k, y)
    s += '<ellipse cx="0" cy="2" rx="40" ry="9" fill="#3f230f" stroke="#2a1608" stroke-width="2"/>'
    if full:
        s += '<ellipse cx="0" cy="4" rx="35" ry="6.5" fill="url(#waterG)"/>'
        s += '<path d="M-18,4 q6,-3 12,0 M6,5 q6,-2.5 12,0" stroke="#e8f8ff" stroke-width="1.5" fill="none"/>'
    else:
        s += '<ellipse cx="0" cy="4" rx="35" ry="6" fill="#1e1208"/>'
    s += '<path d="M-40,6 C-40,-20 -22,-34 0,-34 C22,-34 40,-20 40,6" stroke="#23262b" stroke-width="5" fill="none"/>'
    s += '<path d="M-38,4 C-38,-18 -21,-31 0,-31 C21,-31 38,-18 38,4" stroke="#8a929c" stroke-width="1.5" fill="none"/>'
    s += '<circle cx="-40" cy="6" r="4" fill="url(#ironG)" stroke="#1b1d21"/><circle cx="40" cy="6" r="4" fill="url(#ironG)" stroke="#1b1d21"/>'
    if knot:   # the rope is knotted fast to the handle
        s += '<path d="M0,-34 V-58" stroke="#4e3a1e" stroke-width="6.5"/><path d="M0,-34 V-58" stroke="#b8945a" stroke-width="5" stroke-dasharray="6 3"/>'
        s += '<ellipse cx="0" cy="-36" rx="9" ry="7" fill="url(#ropeG)" stroke="#4e3a1e" stroke-width="1.5"/>'
        s += '<path d="M-5,-40 q5,5 10,0 M-6,-34 q6,4 12,0" stroke="#6e522a" stroke-width="1.2" fill="none"/>'
        s += '<path d="M4,-31 q6,8 3,15 M-3,-31 q-4,8 -2,13" stroke="#9c7a44" stroke-width="3" fill="none" stroke-linecap="round"/>'
    return s

def frayed_end(x, y, k=1.0):
    """The cut end of the rope, hanging at (x, y)."""
    return ''.join('<path d="M%.1f,%.1f l%.1f,%.1f" stroke="#b8945a" stroke-width="%.1f" stroke-linecap="round"/>' % (
        x + dx * k, y - 2 * k, ex * k, 8 * k, 1.6 * k) for dx, ex in ((-1.5, -3), (0, 0.5), (1.5, 3), (0.5, -1)))


# --- the crank handles ---------------------------------------------------------------------------
# An iron hub with a square hole and two oak arms, a grip at each end; the hub at (0, 0), arms 60 long.
def handles(square=True, on_shaft=False):
    s = ""
    for sx in (-1, 1):
        s += '<path d="M%d,-6 L%d,-5 L%d,5 L%d,6 Z" fill="url(#woodR)" stroke="#2a1608" stroke-width="1.5"/>' % (sx * 10, sx * 58, sx * 58, sx * 10)
        s += '<path d="M%d,-2 L%d,-1.5" stroke="#d8a868" stroke-width="1.2" opacity="0.7"/>' % (sx * 14, sx * 54)
        s += '<circle cx="%d" cy="0" r="10" fill="url(#handleG)" stroke="#2a1608" stroke-width="1.5"/>' % (sx * 60)
        s += '<circle cx="%d" cy="-2" r="5" fill="#c8925a" stroke="#6e4220" stroke-width="1"/>' % (sx * 60)
    s += '<circle cx="0" cy="0" r="15" fill="url(#ironG)" stroke="#1b1d21" stroke-width="1.8"/>'
    s += '<circle cx="0" cy="0" r="11" fill="none" stroke="#2a2e34" stroke-width="1"/>'
    for a in (45, 135, 225, 315):
        s += '<circle cx="%.1f" cy="%.1f" r="1.6" fill="#c9d1d9"/>' % (12.5 * math.cos(math.radians(a)), 12.5 * math.sin(math.radians(a)))
    if on_shaft:   # fitted: the winch's square shaft fills the hole
        s += '<rect x="-5.5" y="-5.5" width="11" height="11" fill="url(#ironG)" stroke="#1b1d21" stroke-width="1"/>'
        s += '<rect x="-3.3" y="-3.3" width="6.6" height="6.6" fill="none" stroke="#c9d1d9" stroke-width="0.7" opacity="0.7"/>'
    elif square:
        s += '<rect x="-5.5" y="-5.5" width="11" height="11" fill="#0c0c0e" stroke="#5b626b" stroke-width="1"/>'
    return s


# --- the knife -------------------------------------------------------------------------------------
# Along the x axis: the pommel at x 0, the guard at x 44, the point at x 110.
def knife(blade_to=110):
    s = '<path d="M46,-5 L%d,-5 L%d,-2 L%d,2 L46,5 Z" fill="url(#steelG)" stroke="#2a2e34" stroke-width="1.3" stroke-linejoin="round"/>' % (
        min(blade_to, 96), blade_to, min(blade_to, 96))
    s += '<path d="M50,-2 L%d,-2" stroke="#ffffff" stroke-width="1" opacity="0.8"/>' % (min(blade_to, 92))
    s += '<path d="M2,-5 L42,-5.5 L42,5.5 L2,5 Q-2,0 2,-5 Z" fill="url(#handleG)" stroke="#2a1608" stroke-width="1.4"/>'
    s += '<path d="M14,-5 V5 M28,-5.3 V5.3" stroke="#3f230f" stroke-width="2"/>'
    s += '<rect x="41" y="-9" width="6" height="18" rx="1.5" fill="url(#brassG)" stroke="#5a3a0a" stroke-width="1"/>'
    s += '<circle cx="2" cy="0" r="4" fill="url(#brassG)" stroke="#5a3a0a" stroke-width="1"/>'
    return s


# --- the culvert, its rocks and the water wheel (close-up coordinates of SceneLeftRoomRocks) ----------
CUL_X0, CUL_X1, CUL_SPRING, CUL_LIP = 215, 475, 150, 290
WHEEL_C, WHEEL_R = (345, 556), 183

def culvert_ring():
    d_out = arch_d(CUL_X0 - 34, CUL_X1 + 34, CUL_SPRING, CUL_LIP)
    s = '<path d="%s" fill="url(#stoneV)" stroke="#201a14" stroke-width="3"/>' % d_out
    r0, r1, cx = (CUL_X1 - CUL_X0) / 2, (CUL_X1 - CUL_X0) / 2 + 34, (CUL_X0 + CUL_X1) / 2
    for i in range(1, 9):   # the joints of the voussoirs
        a = math.pi * i / 9
        s += '<path d="M%.1f,%.1f L%.1f,%.1f" stroke="#3a3028" stroke-width="3"/>' % (
            cx - r0 * math.cos(a), CUL_SPRING - r0 * math.sin(a), cx - r1 * math.cos(a), CUL_SPRING - r1 * math.sin(a))
    for x in (CUL_X0 - 34, CUL_X1):
        for y in (190, 240):
            s += '<path d="M%d,%d h34" stroke="#3a3028" stroke-width="3"/>' % (x, y)
    s += '<path d="%s" fill="url(#culvertG)" stroke="#201a14" stroke-width="3"/>' % arch_d(CUL_X0, CUL_X1, CUL_SPRING, CUL_LIP)
    # the stone lip the water would pour over
    s += '<path d="M%d,%d H%d L%d,%d H%d Z" fill="url(#stoneTop)" stroke="#201a14" stroke-width="3"/>' % (
        CUL_X0 - 44, CUL_LIP, CUL_X1 + 44, CUL_X1 + 34, CUL_LIP + 26, CUL_X0 - 34)
    s += '<path d="M%d,%d h%d" stroke="#6a5e50" stroke-width="2"/>' % (CUL_X0 - 30, CUL_LIP + 20, CUL_X1 - CUL_X0 + 60)
    return s

def culvert_rocks(p):
    """Boulders jammed into the opening, wet where the water pushes through between them."""
    rnd = random.Random(1717)
    s = ""
    rows = ((262, 6, 36), (214, 6, 34), (166, 5, 34), (120, 4, 32), (76, 3, 30), (42, 2, 24))
    for y, n, r in rows:
        half = math.sqrt(max(0, ((CUL_X1 - CUL_X0) / 2) ** 2 - max(0, CUL_SPRING - y) ** 2)) if y < CUL_SPRING else (CUL_X1 - CUL_X0) / 2
        x0, x1 = 345 - half + r * 0.6, 345 + half - r * 0.6
        for i in range(n):
            cx = x0 + (x1 - x0) * (i + 0.5) / n + rnd.uniform(-6, 6)
            cy = y + rnd.uniform(-5, 5)
            rr = r * rnd.uniform(0.95, 1.25)
            s += poly(blob(cx, cy, rr, rr * 0.85, 8, rnd), "url(#rock%s)" % "ABC"[rnd.randrange(3)], "#1e1a16", 2.2)
            s += '<path d="M%.1f,%.1f l%.1f,%.1f l%.1f,%.1f" stroke="#2a2622" stroke-width="1.5" fill="none"/>' % (
                cx - rr * 0.4, cy - rr * 0.3, rr * 0.3, rr * 0.25, rr * 0.2, rr * 0.35)
            s += '<path d="M%.1f,%.1f q%.1f,%.1f %.1f,%.1f" stroke="#d8d2c8" stroke-width="1.5" fill="none" opacity="0.5"/>' % (
                cx - rr * 0.5, cy - rr * 0.45, rr * 0.3, -rr * 0.25, rr * 0.7, -rr * 0.2)
    s = '<g %s>%s</g>' % (p.clip("culvertOpening", arch_d(CUL_X0, CUL_X1, CUL_SPRING, CUL_LIP)), s)
    # water seeping between the rocks: shining trickles, a drip off the lip, a dark wet stain below
    for x, y0, y1 in ((290, 205, 292), (352, 236, 292), (410, 190, 292)):
        s += '<path d="M%d,%d C%d,%d %d,%d %d,%d" stroke="#7fc0e0" stroke-width="3.5" fill="none" opacity="0.9"/>' % (
            x, y0, x - 6, (y0 + y1) / 2, x + 5, (y0 + y1) / 2 + 10, x, y1)
        s += '<path d="M%d,%d C%d,%d %d,%d %d,%d" stroke="#e8f8ff" stroke-width="1.2" fill="none"/>' % (
            x - 1, y0 + 4, x - 6, (y0 + y1) / 2, x + 4, (y0 + y1) / 2 + 10, x - 1, y1)
    s += '<path d="M318,291 q30,10 60,0 l-4,24 q-26,6 -52,0 Z" fill="#3a5a6a" opacity="0.55"/>'
    s += '<path d="M350,316 q-4,9 0,13 q4,-4 0,-13 Z" fill="#bfe6f5" stroke="#4a8fb8" stroke-width="1"/>'
    return s

def culvert_water():
    """The rocks knocked out: rubble on the lip, the opening clear and the water pouring out and down."""
    rnd = random.Random(71)
    s = '<path d="%s" fill="url(#culvertG)" stroke="#201a14" stroke-width="3"/>' % arch_d(CUL_X0, CUL_X1, CUL_SPRING, CUL_LIP)
    # the water comes out of the dark tunnel ...
    s += '<path d="M%d,%d L%d,258 Q345,246 %d,258 L%d,%d Z" fill="url(#waterDeep)"/>' % (
        CUL_X0 + 2, CUL_LIP, CUL_X0 + 40, CUL_X1 - 40, CUL_X1 - 2, CUL_LIP)
    for y, x0, w in ((264, 300, 90), (274, 250, 110), (283, 380, 80)):
        s += '<path d="M%d,%d q%d,-6 %d,0" stroke="#bfe6f5" stroke-width="2" fill="none" opacity="0.8"/>' % (x0, y, w / 2, w)
    # ... over the lip and down on to the wheel below
    s += '<path d="M262,%d C258,330 268,370 276,405 L414,405 C422,370 432,330 428,%d Z" fill="url(#fallG)" stroke="#3f82ae" stroke-width="2"/>' % (
        CUL_LIP + 2, CUL_LIP + 2)
    for x in (285, 318, 352, 384, 410):
        s += '<path d="M%d,%d C%d,340 %d,372 %d,405" stroke="#f4fcff" stroke-width="2.5" fill="none" opacity="0.85"/>' % (
            x, CUL_LIP + 6, x - 2, x + 4, x + 6)
    s += '<path d="M256,%d q12,-10 24,0 q12,-9 24,0 q14,-10 28,0 q14,-9 28,0 q14,-10 28,0 q14,-9 30,0" stroke="#ffffff" stroke-width="3" fill="none"/>' % (CUL_LIP + 2)
    # the broken rocks pushed aside on the lip
    for cx, cy, r in ((200, 278, 18), (228, 282, 13), (176, 284, 11), (480, 280, 17), (456, 284, 12), (505, 285, 10), (246, 286, 8), (440, 287, 8)):
        s += poly(blob(cx, cy, r, r * 0.75, 7, rnd, 0.25), "url(#rock%s)" % "ABC"[rnd.randrange(3)], "#1e1a16", 2)
    return s

def water_wheel():
    """The wooden wheel under the culvert; a rope is wound on the drum at its hub."""
    cx, cy = WHEEL_C
    r = WHEEL_R
    s = '<circle cx="%d" cy="%d" r="%d" fill="none" stroke="#3f230f" stroke-width="26"/>' % (cx, cy, r - 14)
    s += '<circle cx="%d" cy="%d" r="%d" fill="none" stroke="url(#woodR)" stroke-width="20"/>' % (cx, cy, r - 14)
    for i in range(8):   # spokes
        a = math.pi * i / 4 + 0.2
        s += '<path d="M%.1f,%.1f L%.1f,%.1f" stroke="#3f230f" stroke-width="16"/><path d="M%.1f,%.1f L%.1f,%.1f" stroke="#8a5a2e" stroke-width="11"/>' % (
            (cx, cy, cx + (r - 20) * math.cos(a), cy + (r - 20) * math.sin(a)) * 2)
    for i in range(16):  # paddles round the rim
        a = math.pi * i / 8 + 0.1
        ca, sa = math.cos(a), math.sin(a)
        p = [(cx + (r - 28) * ca - 9 * sa, cy + (r - 28) * sa + 9 * ca), (cx + (r + 22) * ca - 9 * sa, cy + (r + 22) * sa + 9 * ca),
             (cx + (r + 22) * ca + 9 * sa, cy + (r + 22) * sa - 9 * ca), (cx + (r - 28) * ca + 9 * sa, cy + (r - 28) * sa - 9 * ca)]
        s += poly(p, "url(#plankV)", "#2a1608", 2.5)
    # the drum with the rope wound round it, and the iron hub
    s += '<circle cx="%d" cy="%d" r="44" fill="url(#woodR)" stroke="#2a1608" stroke-width="3"/>' % (cx, cy)
    s += '<circle cx="%d" cy="%d" r="40" fill="none" stroke="#b8945a" stroke-width="10" stroke-dasharray="7 4"/>' % (cx, cy)
    s += '<circle cx="%d" cy="%d" r="18" fill="url(#ironG)" stroke="#1b1d21" stroke-width="3"/>' % (cx, cy)
    return s

# The rocks close-up's coordinates to the left room's: the culvert's centre (345, 190) lands on (95, 105).
ROCKS_TO_ROOM = (95 - 345 * 0.3, 105 - 190 * 0.3, 0.3)
def in_left_room(body):
    tx, ty, s = ROCKS_TO_ROOM
    return place(body, tx, ty, s)
WHEEL_ROOM = (95, 105 + (556 - 190) * 0.3)   # (95, 214.8)
DRUM_ROOM_R = 44 * 0.3


# --- the mirror, the sunbeam and the niche (left room coordinates) -------------------------------------
MIRROR = (372, 146, 34, 46)   # centre and the glass's half axes
NICHE = (484, 560, 152, 212)  # x0, x1, spring, sill

def mirror_frame():
    cx, cy, rx, ry = MIRROR
    s = '<ellipse cx="%d" cy="%d" rx="%d" ry="%d" fill="#000" opacity="0.3"/>' % (cx + 3, cy + 4, rx + 11, ry + 11)
    s += '<ellipse cx="%d" cy="%d" rx="%d" ry="%d" fill="url(#brassG)" stroke="#4a3208" stroke-width="2"/>' % (cx, cy, rx + 10, ry + 10)
    s += '<ellipse cx="%d" cy="%d" rx="%d" ry="%d" fill="none" stroke="#7e5816" stroke-width="1.5"/>' % (cx, cy, rx + 5, ry + 5)
    for a in range(0, 360, 45):
        s += '<circle cx="%.1f" cy="%.1f" r="2.2" fill="#fff2b0" stroke="#7e5816" stroke-width="0.8"/>' % (
            cx + (rx + 7) * math.cos(math.radians(a)), cy + (ry + 7) * math.sin(math.radians(a)))
    return s

def mirror_dirty():
    """The glass under a crust of dried mud; one drip has washed a clean streak that glints."""
    cx, cy, rx, ry = MIRROR
    rnd = random.Random(3)
    s = '<ellipse cx="%d" cy="%d" rx="%d" ry="%d" fill="url(#dullG)" stroke="#3a2a08" stroke-width="1.5"/>' % (cx, cy, rx, ry)
    for _ in range(14):
        x, y = cx + rnd.uniform(-rx * 0.7, rx * 0.7), cy + rnd.uniform(-ry * 0.75, ry * 0.75)
        s += poly(blob(x, y, rnd.uniform(7, 13), rnd.uniform(5, 10), 7, rnd, 0.3), "url(#mudG)", "none", 0, ' opacity="0.9"')
    s += '<path d="M%d,%d C%d,%d %d,%d %d,%d" stroke="#c8dcea" stroke-width="4" fill="none" stroke-linecap="round"/>' % (
        cx + 12, cy - ry + 8, cx + 9, cy - 10, cx + 15, cy + 12, cx + 12, cy + ry - 6)
    s += '<path d="M%d,%d l2,-6 l2,6 l6,2 l-6,2 l-2,6 l-2,-6 l-6,-2 Z" fill="#ffffff"/>' % (cx + 11, cy - 16)
    return s

def mirror_clean():
    cx, cy, rx, ry = MIRROR
    s = '<ellipse cx="%d" cy="%d" rx="%d" ry="%d" fill="url(#shineG)" stroke="#3a2a08" stroke-width="1.5"/>' % (cx, cy, rx, ry)
    s += '<path d="M%d,%d q10,-14 26,-18 M%d,%d q8,-10 18,-12" stroke="#ffffff" stroke-width="3" fill="none" stroke-linecap="round"/>' % (
        cx - 22, cy - 10, cx - 16, cy + 6)
    for x, y0, y1 in ((-18, 20, 46), (4, 30, 52), (20, 16, 44)):   # the last of the water running off
        s += '<path d="M%d,%d V%d" stroke="#7fc0e0" stroke-width="2" stroke-linecap="round" opacity="0.8"/>' % (cx + x, cy + y0, cy + y1)
    return s

def mirror_plate():
    cx = MIRROR[0]
    return ('<rect x="%d" y="214" width="176" height="24" rx="3" fill="url(#brassG)" stroke="#4a3208" stroke-width="1.5"/>' % (cx - 88)
            + '<circle cx="%d" cy="226" r="1.8" fill="#4a3208"/><circle cx="%d" cy="226" r="1.8" fill="#4a3208"/>' % (cx - 82, cx + 82)
            + text(cx, 231, "Wash me and I shine", 12))

def sunbeam_in():
    cx, cy, rx, ry = MIRROR
    return ('<path d="M284,14 L314,14 L%d,%d L%d,%d Z" fill="url(#beamIn)"/>' % (cx + 22, cy - 10, cx - 8, cy + 26)
            + '<path d="M288,0 L310,0 L314,14 L284,14 Z" fill="#fff4c0" opacity="0.8"/>'
            + '<ellipse cx="%d" cy="%d" rx="16" ry="20" fill="#fff0b0" opacity="0.18"/>' % (cx + 4, cy + 6))

def niche_dark():
    x0, x1, sp, sill = NICHE
    s = '<path d="%s" fill="url(#stoneV)" stroke="#201a14" stroke-width="2"/>' % arch_d(x0 - 10, x1 + 10, sp, sill + 8)
    s += '<path d="%s" fill="url(#nicheG)" stroke="#201a14" stroke-width="2"/>' % arch_d(x0, x1, sp, sill)
    s += '<rect x="%d" y="%d" width="%d" height="10" rx="1" fill="url(#stoneTop)" stroke="#201a14" stroke-width="1.5"/>' % (x0 - 14, sill, x1 - x0 + 28)
    return s

def niche_lit():
    x0, x1, sp, sill = NICHE
    s = '<path d="%s" fill="#5a4632" stroke="#201a14" stroke-width="2"/>' % arch_d(x0, x1, sp, sill)
    s += '<path d="%s" fill="url(#sunGlow)"/>' % arch_d(x0, x1, sp, sill)
    s += '<path d="M%d,%d L%d,%d L%d,%d L%d,%d Z" fill="#3a2c20" opacity="0.6"/>' % (x0, sill, x0 + 12, sill - 12, x1 - 12, sill - 12, x1, sill)
    return s

def sunbeam_out():
    cx, cy, rx, ry = MIRROR
    x0, x1, sp, sill = NICHE
    return ('<path d="M%d,%d L%d,%d L%d,%d L%d,%d Z" fill="url(#beamOut)"/>' % (cx + 18, cy - 26, x0 + 6, sp - 20, x0 + 10, sill - 4, cx + 22, cy + 24)
            + '<ellipse cx="%d" cy="%d" rx="%d" ry="%d" fill="url(#sunGlow)"/>' % (cx, cy, rx + 18, ry + 18))


# --- the left room --------------------------------------------------------------------------------
PULLEY_L = (255, 30, 8)
ROPE_X = 263            # the bucket's strand
BUCKET_HIGH_Y = 60      # rim of the bucket hanging under the pulley
BUCKET_LOW_Y = 222      # rim of the bucket hauled down to hand height
BUCKET_K = 0.4

def drum_rope_left_room():
    """The strand from the wheel's drum up to the pulley's left side."""
    (wx, wy), (px, py, pr) = WHEEL_ROOM, PULLEY_L
    return rope_line(wx + DRUM_ROOM_R * 0.75, wy - DRUM_ROOM_R * 0.7, px - pr, py, 2.4)

def left_room_base(p):
    p.add(bricks(0, 0, 690, FLOOR_Y, 25, seed=1701), flag_floor(FLOOR_Y))
    p.add(ceiling_beam())
    p.add(torch(196, 108))
    # the passage to the gate room, light at its far end
    p.add('<path d="%s" fill="url(#stoneV)" stroke="#201a14" stroke-width="2.5"/>' % arch_d(590, 690, 150, FLOOR_Y),
          '<path d="%s" fill="url(#passG)" stroke="#201a14" stroke-width="2"/>' % arch_d(602, 684, 150, FLOOR_Y),
          '<g %s><ellipse cx="643" cy="300" rx="70" ry="60" fill="url(#torchGlow)"/><path d="M602,282 H684" stroke="#201a14" stroke-width="2"/></g>'
          % p.clip("passage", arch_d(602, 684, 150, FLOOR_Y)))
    p.add(sunbeam_in())
    p.add(mirror_plate())

def scene_left_room():
    p = Picture()
    left_room_base(p)
    # the trough under the wheel
    p.add('<path d="M26,262 H166 L160,300 H32 Z" fill="url(#stoneV)" stroke="#201a14" stroke-width="2"/>',
          '<ellipse cx="96" cy="263" rx="70" ry="5" fill="#1c1510" stroke="#201a14" stroke-width="1.5"/>')
    p.add(in_left_room(culvert_ring()))
    p.add(in_left_room(water_wheel()))
    p.add(drum_rope_left_room())
    p.add(pulley(*PULLEY_L, bracket_to=14))
    p.add(node("rocks", in_left_room(culvert_rocks(p)), hit=rect_d(44, 40, 102, 104)))
    p.add(state("_waterFlow", in_left_room(culvert_water()) + left_room_water()))
    p.add(trough_grate())
    # the bucket: at first hanging high under the pulley, then hauled down to hand height
    p.add(node("bucket", "", hit=rect_d(236, 18, 56, 250)))
    p.add(state("_bucketHigh", rope_line(ROPE_X, 30, ROPE_X, BUCKET_HIGH_Y - 30, 2.4)
                + place(bucket(), ROPE_X, BUCKET_HIGH_Y, BUCKET_K), shown=True))
    p.add(state("_ropeDown", rope_line(ROPE_X, 30, ROPE_X, BUCKET_LOW_Y - 22, 2.4) + frayed_end(ROPE_X, BUCKET_LOW_Y - 20, 0.6)))
    p.add(state("_bucketLow", place(bucket(), ROPE_X, BUCKET_LOW_Y, BUCKET_K)))
    # the mirror and the niche
    p.add(node("mirror", mirror_frame() + mirror_dirty(), hit=rect_d(322, 86, 100, 122) + " " + rect_d(284, 210, 176, 32)))
    p.add(node("handles", niche_dark(), hit=rect_d(472, 108, 100, 114)))
    p.add(state("_mirrorBeam", mirror_clean() + sunbeam_out() + niche_lit()))
    p.add(state("_handles", handles_in_niche_room()))
    p.add(node("rightRoom", "", hit=arch_d(592, 688, 150, FLOOR_Y)))
    p.add(node("toolBottom", place(pick_bottom(), 398, 344, 0.72, -9), hit="M390,330 L482,314 L486,342 L394,360 Z"))
    p.add(vignette())
    p.write("scenes/SceneLeftRoom", "the mill cellar: a culvert choked with rocks over a water wheel, a bucket hanging high on a rope, "
            "a mud-caked mirror under a sunbeam, a dark niche, the passage to the gate room, the handle of a pick on the floor")

def left_room_water():
    """In the room view only: the water running off the wheel and filling the trough."""
    wx, wy = WHEEL_ROOM
    s = '<path d="M%.1f,160 C%.1f,190 %.1f,230 %.1f,262 L%.1f,262 C%.1f,228 %.1f,190 %.1f,160 Z" fill="url(#fallG)" opacity="0.85"/>' % (
        wx + 4, wx + 34, wx + 50, wx + 44, wx + 60, wx + 66, wx + 50, wx + 22)
    s += '<ellipse cx="96" cy="263" rx="68" ry="4.5" fill="url(#waterG)"/>'
    s += '<path d="M40,264 q10,-3 20,0 M120,264 q10,-3 20,0" stroke="#e8f8ff" stroke-width="1.2" fill="none"/>'
    s += '<path d="M%.1f,258 q6,-8 12,0 q6,-8 12,0" stroke="#ffffff" stroke-width="2" fill="none"/>' % (wx + 36)
    return s

def trough_grate():
    """An iron grate bolted over the trough: the wheel's water runs through it, but no bucket goes in."""
    s = '<path d="M24,257 H168 L166,269 H26 Z" fill="#0d0b09" opacity="0.35"/>'
    for i in range(15):   # the bars across, fanning with the floor's perspective
        x = 30 + i * 9.5
        s += '<path d="M%.1f,258 L%.1f,268" stroke="#1b1d21" stroke-width="3.2"/><path d="M%.1f,258 L%.1f,268" stroke="#6e7680" stroke-width="1.3"/>' % (
            x, x + (x - 96) * 0.04, x - 0.5, x - 0.5 + (x - 96) * 0.04)
    s += '<path d="M24,257 H168 L166,269 H26 Z" fill="none" stroke="#1b1d21" stroke-width="3.5"/>'
    s += '<path d="M25,263 H167" stroke="#1b1d21" stroke-width="2.6"/><path d="M25,262.3 H167" stroke="#8a929c" stroke-width="1"/>'
    s += '<path d="M25,256.2 H167" stroke="#8a929c" stroke-width="1.2"/>'
    for x in (28, 164):   # bolted into the stone
        s += '<circle cx="%d" cy="263" r="2.6" fill="url(#ironG)" stroke="#1b1d21" stroke-width="1"/>' % x
    return s

def leaning_handles(cx, sill, k):
    """The handles stood up on the sill of the niche, leaning on its back wall, one grip on the sill."""
    a = -16
    lift = (60 * math.sin(math.radians(-a)) + 10) * k
    return ('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#000" opacity="0.35"/>' % (cx, sill - 2 * k, 62 * k, 5 * k)
            + place(handles(), cx, sill - lift, k, a))

def handles_in_niche_room():
    x0, x1, sp, sill = NICHE
    return leaning_handles((x0 + x1) / 2, sill, 0.5)


# --- left room close-ups ---------------------------------------------------------------------------------
def scene_left_room_rocks():
    p = Picture()
    p.add(bricks(0, 0, 690, 405, 50, seed=1702))
    p.add(place(water_wheel(), 0, 0))   # its top shows at the bottom edge
    p.add(culvert_ring())
    p.add(node("rocks", culvert_rocks(p), hit=arch_d(CUL_X0 - 10, CUL_X1 + 10, CUL_SPRING, CUL_LIP + 30)))
    p.add(state("_water", culvert_water()))
    p.add(vignette())
    p.write("scenes/SceneLeftRoomRocks", "the culvert close up: rocks jammed in it, water seeping through; the water wheel below")

# the bucket close-up: pulley at the top, the bucket hanging high; lowered, it hangs at hand height
PB = (345, 52, 22)
CB_HIGH, CB_LOW, CB_K = 118, 282, 1.05

def left_room_bucket_back():
    """Everything of the bucket close-up but the bucket and its rope: the wall, the beam, the torch,
    the pulley and the strand that runs down to the water wheel's drum (off to the lower left)."""
    px, py, pr = PB
    s = (bricks(0, 0, 690, 372, 46, seed=1703) + flag_floor(372, spacing=160)
         + '<rect x="0" y="0" width="690" height="26" fill="url(#beamG)" stroke="#2a1608" stroke-width="2"/>'
         + place(torch(0, 0), 184, 239, 1.6)   # the torch beside the rope, as in the room
         + rope_line(px - pr, py, px - pr - 380, py + 434, 5) + pulley(px, py, pr, bracket_to=26))
    return s

def scene_left_room_bucket():
    p = Picture()
    px, py, pr = PB
    rx = px + pr   # the bucket's strand
    p.add(left_room_bucket_back())
    p.add(rope_line(rx, py, rx, CB_HIGH - 34 * CB_K - 24, 5))
    p.add(place(bucket(), rx, CB_HIGH, CB_K))
    # hauled down: the whole view is painted again without the high bucket (a patch over only
    # where it hung would show its edges as a faint frame), the rope runs down to hand height
    p.add(state("_ropePulled", left_room_bucket_back()
                + rope_line(rx, py, rx, CB_LOW - 44, 5) + frayed_end(rx, CB_LOW - 41, 1.5)))
    p.add(state("_bucket", place(bucket(), rx, CB_LOW, CB_K)))
    p.add(node("cut", "", hit=rect_d(rx - 14, py, 28, CB_LOW - 110 - py) + " " + rect_d(rx - 56, CB_LOW - 110, 112, 200)))
    p.add(vignette())
    p.write("scenes/SceneLeftRoomBucket", "the bucket close up: it hangs high under the pulley, out of reach; hauled down, it hangs at hand height, knotted to the rope")


def scene_left_room_handles():
    p = Picture()
    p.add(bricks(0, 0, 690, 405, 50, seed=1704))
    # the niche, three and a half times bigger, lit by the beam from the mirror (on the left)
    x0, x1, sp, sill = 200, 490, 150, 352
    # The beam from the mirror lights the wall on its way, goes behind the arch stones (they are
    # nearer) and falls in through the opening, fading out on the handles.
    p.clips.append(BEAM_NICHE)
    beam = '<path d="M0,60 L0,250 L440,392 L440,250 Z" fill="url(#beamNiche)"/>'
    p.add('<path d="M0,60 L0,250 L%d,314 L%d,146 Z" fill="url(#beamNiche)"/>' % (x0, x0))   # up to under the stones
    p.add('<path d="%s" fill="url(#stoneV)" stroke="#201a14" stroke-width="3"/>' % arch_d(x0 - 34, x1 + 34, sp, sill + 30))
    p.add('<path d="%s" fill="#5a4632" stroke="#201a14" stroke-width="3"/>' % arch_d(x0, x1, sp, sill))
    p.add('<path d="%s" fill="url(#sunGlow)"/>' % arch_d(x0, x1, sp, sill))
    p.add('<path d="M%d,%d L%d,%d L%d,%d L%d,%d Z" fill="#3a2c20" opacity="0.6"/>' % (x0, sill, x0 + 40, sill - 40, x1 - 40, sill - 40, x1, sill))
    p.add('<g %s>%s</g>' % (p.clip("nicheOpening", arch_d(x0, x1, sp, sill)), beam))
    p.add('<rect x="%d" y="%d" width="%d" height="30" rx="3" fill="url(#stoneTop)" stroke="#201a14" stroke-width="2.5"/>' % (x0 - 46, sill, x1 - x0 + 92))
    hc = (x0 + x1) / 2
    p.add(node("handles", leaning_handles(hc, sill, 1.75), hit=rect_d(hc - 130, sill - 110, 260, 112)))
    p.add(vignette())
    p.write("scenes/SceneLeftRoomHandles", "the niche close up, lit by the beam from the mirror: a pair of crank handles on an iron hub")


# --- the gate room ---------------------------------------------------------------------------------------
ARCH = (292, 428, 160, FLOOR_Y)   # the gateway: x0, x1, spring, floor
DOOR = (302, 418, 160)            # the exit door inside it (its own round top)
CHAIN_X, ROPE_R_X = 330, 392      # where the gate chain and the door rope go down into the arch
MECH = (212, 200, 42)             # the winch wheel: centre and radius
COG_BIG, COG_SMALL = (545, 200, 64), (624, 255, 32)
CISTERN = (85, 244)

def chain_and_rope():
    """The gate chain from the winch over two pulleys into the arch, and the door rope from the cogwheels' drum."""
    mx, my, mr = MECH
    bx, by, br = COG_BIG
    s = chain_line(mx - 10, my - 14, mx - 10, 34, 2.6) + chain_line(mx - 10, 22, CHAIN_X, 22, 2.6) + chain_line(CHAIN_X + 8, 30, CHAIN_X + 8, 78, 2.6)
    s += rope_line(bx - 16, by, bx - 16, 30, 2.6) + rope_line(bx - 8, 22, ROPE_R_X, 22, 2.6) + rope_line(ROPE_R_X - 8, 30, ROPE_R_X - 8, 78, 2.6)
    for x in (mx, CHAIN_X, bx - 8, ROPE_R_X):
        s += pulley(x, 30, 8, 14)
    return s + pin_chain_run()

# The winch's second chain: from the right of its drum up over the beam and down to the iron pin
# that holds the brake lever in the cogs. Putting the handles on the winch winds it up and draws the pin.
PIN_AT = (600, 233)              # the pin's head, through the root of the brake lever
PIN_PULLEYS = (228, 606)         # the small pulleys it runs over, above the winch and above the cogwheels

def pin_chain_run():
    """The chain from the drum up to the beam and along it to the pulley over the cogwheels (always there)."""
    mx, my, mr = MECH
    a, b = PIN_PULLEYS
    s = chain_line(a - 6, my - 14, a - 6, 12, 2.0) + chain_line(a, 6, b, 6, 2.0)
    return s + pulley(a, 12, 6, 0) + pulley(b, 12, 6, 0)

def chock_pin():
    """The iron pin through the root of the brake lever, on its chain from the pulley above."""
    x, y = PIN_AT
    s = chain_line(PIN_PULLEYS[1] - 6, 12, x, y - 8, 2.0)
    s += '<path d="M%d,%d V%d" stroke="#1b1d21" stroke-width="5" stroke-linecap="round"/>' % (x, y - 4, y + 13)
    s += '<path d="M%d,%d V%d" stroke="#8a929c" stroke-width="2.4" stroke-linecap="round"/>' % (x, y - 3, y + 12)
    s += '<circle cx="%d" cy="%d" r="4" fill="none" stroke="#1b1d21" stroke-width="3.2"/>' % (x, y - 7)
    s += '<circle cx="%d" cy="%d" r="4" fill="none" stroke="#8a929c" stroke-width="1.4"/>' % (x, y - 7)
    return s

def door_closed():
    x0, x1, sp = DOOR
    s = '<path d="%s" fill="url(#plank)" stroke="#2a1608" stroke-width="2"/>' % arch_d(x0, x1, sp, FLOOR_Y)
    for x in range(x0 + 19, x1, 19):
        s += '<path d="M%d,%d V%d" stroke="#3f230f" stroke-width="2"/>' % (x, 104 if abs(x - 360) < 40 else 130, FLOOR_Y)
    for y in (150, 262):
        s += '<rect x="%d" y="%d" width="%d" height="9" fill="url(#ironV)" stroke="#1b1d21"/>' % (x0, y, x1 - x0)
    # the door leans on its rope: a ring at its top, the rope taut up to the slot in the arch
    s += '<circle cx="%d" cy="120" r="5" fill="none" stroke="#23262b" stroke-width="3"/>' % (ROPE_R_X - 8)
    s += rope_line(ROPE_R_X - 8, 92, ROPE_R_X - 8, 116, 2.6)
    return s

def gateway_back():
    x0, x1, sp, fl = ARCH
    s = '<path d="%s" fill="url(#stoneV)" stroke="#201a14" stroke-width="2.5"/>' % arch_d(x0 - 16, x1 + 16, sp, fl)
    r0, r1, cx = (x1 - x0) / 2, (x1 - x0) / 2 + 16, (x0 + x1) / 2
    for i in range(1, 8):
        a = math.pi * i / 8
        s += '<path d="M%.1f,%.1f L%.1f,%.1f" stroke="#3a3028" stroke-width="2"/>' % (
            cx - r0 * math.cos(a), sp - r0 * math.sin(a), cx - r1 * math.cos(a), sp - r1 * math.sin(a))
    s += '<path d="%s" fill="#120e0b" stroke="#201a14" stroke-width="2"/>' % arch_d(x0, x1, sp, fl)
    return s

def portcullis(bottom, p, clip_name):
    """The iron grid, its spiked foot at y = bottom, cut to the arch opening."""
    x0, x1, sp, fl = ARCH
    c = p.clip(clip_name, arch_d(x0, x1, sp, fl))
    s = ""
    for x in range(x0 + 8, x1, 15):
        s += '<path d="M%d,%d V%d" stroke="#1b1d21" stroke-width="6"/><path d="M%d,%d V%d" stroke="#6e7680" stroke-width="3"/>' % (x, bottom - 240, bottom - 8, x, bottom - 240, bottom - 8)
        s += '<path d="M%d,%d l-4,-2 l4,12 l4,-12 Z" fill="#3a3e45" stroke="#1b1d21" stroke-width="1"/>' % (x, bottom - 10)
    for y in range(bottom - 190, bottom - 20, 56):
        s += '<rect x="%d" y="%d" width="%d" height="7" fill="url(#ironV)" stroke="#1b1d21" stroke-width="1"/>' % (x0, y, x1 - x0)
    return '<g %s>%s</g>' % (c, s)

def daylight():
    x0, x1, sp = DOOR
    s = '<path d="%s" fill="url(#skyG)"/>' % arch_d(x0, x1, sp, FLOOR_Y)
    s += '<path d="M%d,262 Q330,236 360,250 T%d,244 V%d H%d Z" fill="url(#hillG)"/>' % (x0, x1, FLOOR_Y, x0)
    s += '<path d="M348,%d L356,262 H366 L376,%d Z" fill="#d8c49a"/>' % (FLOOR_Y, FLOOR_Y)
    s += '<circle cx="360" cy="230" r="90" fill="url(#dayGlow)"/>'
    return s

def door_fallen():
    """The door has come down towards the room, splintered where it struck; its rope hangs after it."""
    s = '<path d="M302,300 L418,300 L440,386 L280,386 Z" fill="url(#plank)" stroke="#2a1608" stroke-width="2"/>'
    for k in range(1, 6):
        t = k / 6
        s += '<path d="M%.1f,300 L%.1f,386" stroke="#3f230f" stroke-width="2"/>' % (302 + 116 * t, 280 + 160 * t)
    for y, a, b in ((318, 306, 414), (366, 286, 434)):
        s += '<path d="M%d,%d H%d" stroke="#2a2e34" stroke-width="7"/><path d="M%d,%d H%d" stroke="#6e7680" stroke-width="1.5"/>' % (a, y, b, a, y - 1.5, b)
    s += '<path d="M340,340 l10,-12 l6,10 l10,-14 l4,16 l8,-8" stroke="#2a1608" stroke-width="2.5" fill="none" stroke-linejoin="bevel"/>'
    for x, y, r in ((262, 380, 20), (276, 360, -30), (452, 376, 15), (444, 356, 40), (300, 392, -10)):
        s += '<path d="M0,-2 L22,-1 L24,1 L0,2 Z" transform="translate(%d %d) rotate(%d)" fill="#b07a45" stroke="#3f230f" stroke-width="1"/>' % (x, y, r)
    s += rope_line(ROPE_R_X - 8, 92, 390, 380, 2.6)
    s += '<circle cx="390" cy="382" r="5" fill="none" stroke="#23262b" stroke-width="3"/>'
    return s

def winch_wheel():
    """The wall winch of the gate chain: an oak wheel on an iron bracket, its square shaft pointing out."""
    cx, cy, r = MECH
    s = '<path d="M%d,%d L%d,%d L%d,%d Z" fill="url(#ironV)" stroke="#1b1d21" stroke-width="1.5"/>' % (cx - 10, cy, cx + 10, cy, cx, FLOOR_Y - 4)
    s += '<rect x="%d" y="%d" width="40" height="8" fill="url(#stoneTop)" stroke="#201a14"/>' % (cx - 20, FLOOR_Y - 6)
    s += '<circle cx="%d" cy="%d" r="%d" fill="url(#woodR)" stroke="#2a1608" stroke-width="2"/>' % (cx, cy, r)
    for f in (-0.55, -0.18, 0.18, 0.55):   # the joints of the planks the wheel is made of
        h = (r - 3) * math.sqrt(1 - f * f)
        s += '<path d="M%.1f,%.1f V%.1f" stroke="#5a3518" stroke-width="%.1f" opacity="0.8"/>' % (cx + r * f, cy - h, cy + h, max(0.8, r / 40))
    s += '<circle cx="%d" cy="%d" r="%d" fill="none" stroke="#3f230f" stroke-width="1.5"/>' % (cx, cy, r - 6)
    for i in range(12):   # cogs round the rim
        a = math.pi * i / 6
        s += '<rect x="-4" y="-%d" width="8" height="8" transform="translate(%d %d) rotate(%.1f)" fill="url(#woodR)" stroke="#2a1608" stroke-width="1.2"/>' % (
            r + 6, cx, cy, math.degrees(a))
    # the chain drum, the wear ring of the grips and the painted outline of the handles
    s += '<circle cx="%d" cy="%d" r="%d" fill="none" stroke="#8a929c" stroke-width="4" stroke-dasharray="4 2"/>' % (cx, cy, r * 0.42)
    s += '<circle cx="%d" cy="%d" r="%.1f" fill="none" stroke="#3f230f" stroke-width="%.1f" opacity="0.8"/>' % (cx, cy, r * 0.84, r * 0.14)
    s += handles_outline(cx, cy, r * 0.84 / 60)
    q = r * 0.1
    s += '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="url(#ironG)" stroke="#1b1d21" stroke-width="%.1f"/>' % (cx - q, cy - q, 2 * q, 2 * q, max(0.8, r / 35))
    s += '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="none" stroke="#c9d1d9" stroke-width="%.1f" opacity="0.7"/>' % (
        cx - q * 0.6, cy - q * 0.6, 1.2 * q, 1.2 * q, max(0.5, r / 60))
    return s

HANDLES_ON_SHAFT = -25   # the angle the handles stop at on the winch's shaft

def handles_outline(cx, cy, k):
    """A faded white outline painted on the wheel where the handles belong: at the angle they stop
    at and a little inside their shape, so the handles, once on, cover it entirely."""
    dash = 'fill="none" stroke="#efe6d0" stroke-width="2.5" stroke-dasharray="5 3" opacity="0.75"'
    return place('<path d="M-14,-3.6 L-52.8,-3.3 A8,8 0 1 0 -52.8,3.3 L-14,3.6 M14,-3.6 L52.8,-3.3 A8,8 0 1 1 52.8,3.3 L14,3.6" %s/>'
                 '<circle cx="0" cy="0" r="12.5" %s/>' % (dash, dash), cx, cy, k, HANDLES_ON_SHAFT)

def cogwheel(cx, cy, r, teeth, spokes):
    s = ""
    for i in range(teeth):
        a = 360 * i / teeth
        s += '<rect x="-5" y="-%d" width="10" height="12" rx="1.5" transform="translate(%d %d) rotate(%.1f)" fill="url(#woodR)" stroke="#2a1608" stroke-width="1.3"/>' % (
            r + 8, cx, cy, a)
    s += '<circle cx="%d" cy="%d" r="%d" fill="none" stroke="#2a1608" stroke-width="%.1f"/>' % (cx, cy, r - 4, r * 0.22 + 2)
    s += '<circle cx="%d" cy="%d" r="%d" fill="none" stroke="url(#woodR)" stroke-width="%.1f"/>' % (cx, cy, r - 4, r * 0.22)
    for i in range(spokes):
        a = math.pi * 2 * i / spokes + 0.3
        s += '<path d="M%d,%d L%.1f,%.1f" stroke="#2a1608" stroke-width="%.1f"/><path d="M%d,%d L%.1f,%.1f" stroke="#8a5a2e" stroke-width="%.1f"/>' % (
            cx, cy, cx + (r - 8) * math.cos(a), cy + (r - 8) * math.sin(a), r * 0.16 + 2, cx, cy, cx + (r - 8) * math.cos(a), cy + (r - 8) * math.sin(a), r * 0.16)
    return s

def cogwheels():
    """Two meshed oak cogwheels on a trestle; the door rope is wound on the big one's drum."""
    bx, by, br = COG_BIG
    sx, sy, sr = COG_SMALL
    s = '<path d="M%d,%d L%d,%d M%d,%d L%d,%d" stroke="#3f230f" stroke-width="12"/>' % (bx, by, bx - 40, FLOOR_Y, bx, by, bx + 40, FLOOR_Y)
    s += '<path d="M%d,%d L%d,%d M%d,%d L%d,%d" stroke="#7c4b25" stroke-width="8"/>' % (bx, by, bx - 40, FLOOR_Y, bx, by, bx + 40, FLOOR_Y)
    s += '<path d="M%d,%d L%d,%d" stroke="#3f230f" stroke-width="10"/><path d="M%d,%d L%d,%d" stroke="#7c4b25" stroke-width="6"/>' % (
        (sx, sy, sx + 8, FLOOR_Y) * 2)
    s += cogwheel(bx, by, br, 22, 6) + cogwheel(sx, sy, sr, 11, 4)
    s += '<circle cx="%d" cy="%d" r="17" fill="url(#woodR)" stroke="#2a1608" stroke-width="2"/>' % (bx, by)
    s += '<circle cx="%d" cy="%d" r="14" fill="none" stroke="#b8945a" stroke-width="5" stroke-dasharray="5 3"/>' % (bx, by)
    s += '<circle cx="%d" cy="%d" r="6" fill="url(#ironG)" stroke="#1b1d21" stroke-width="1.5"/>' % (bx, by)
    s += '<circle cx="%d" cy="%d" r="5" fill="url(#ironG)" stroke="#1b1d21" stroke-width="1.5"/>' % (sx, sy)
    return s

BRAKE_AT = (598, 236, -52)   # where the brake's wedge is jammed between the cogs, and the angle its lever rises at
LEVER_LEN = 62

def lever_point(t, side=0.0):
    """A point t along the brake lever from its wedge, side units to its lower right."""
    x, y, a = BRAKE_AT
    c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
    return x + t * c - side * s, y + t * s + side * c

def brake_lever():
    """The brake: an oak wedge rammed in between the cogs, and the lever it ends in, rising clear of
    the wheels on to the bare wall, with a red leather grip to pull it out by."""
    x, y, a = BRAKE_AT
    s = '<path d="M-8,-16 L8,-16 L5,17 L-5,17 Z" fill="url(#handleG)" stroke="#2a1608" stroke-width="1.5"/>'
    s += '<path d="M0,-4.5 L50,-3.6 L50,3.6 L0,4.5 Z" fill="url(#handleG)" stroke="#2a1608" stroke-width="1.5"/>'
    s += '<path d="M4,-1.5 L46,-1.2" stroke="#e8c08a" stroke-width="1.2" opacity="0.8"/>'
    s += '<rect x="-1" y="-7" width="7" height="14" rx="1" fill="url(#ironV)" stroke="#1b1d21" stroke-width="1"/>'
    s += '<rect x="46" y="-5" width="%d" height="10" rx="4" fill="#a8322a" stroke="#3a0e0a" stroke-width="1.5"/>' % (LEVER_LEN - 46)
    for gx in range(50, LEVER_LEN - 2, 4):   # the leather wrap of the grip
        s += '<path d="M%d,-4.6 L%d,4.6" stroke="#6e1c16" stroke-width="1.2"/>' % (gx, gx + 2)
    s += '<circle cx="%d" cy="0" r="6" fill="url(#brassG)" stroke="#5a3a0a" stroke-width="1.2"/>' % LEVER_LEN
    return '<g transform="translate(%d %d) rotate(%d)">%s</g>' % (x, y, a, s)

def brake_free():
    """Once the pin is out: the grip glints and an arrow chalked on the wall beside the lever shows the pull."""
    gx, gy = lever_point(LEVER_LEN - 8)
    s = '<circle cx="%.1f" cy="%.1f" r="22" fill="url(#torchGlow)"/>' % (gx, gy)
    s += '<path d="M%.1f,%.1f l2,-6 l2,6 l6,2 l-6,2 l-2,6 l-2,-6 l-6,-2 Z" fill="#ffffff"/>' % (gx - 4, gy - 9)
    (ax, ay), (bx, by) = lever_point(18, 13), lever_point(56, 13)
    h1, h2 = lever_point(48, 6), lever_point(48, 20)
    chalk = 'stroke="#efe6d0" stroke-width="2.6" stroke-linecap="round" stroke-linejoin="round" fill="none" opacity="0.85"'
    s += '<path d="M%.1f,%.1f L%.1f,%.1f M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f" %s/>' % (ax, ay, bx, by, h1[0], h1[1], bx, by, h2[0], h2[1], chalk)
    return s

def brake_hit(tx=0.0, ty=0.0, k=1.0):
    """The whole lever and its wedge, in the room's coordinates or a close-up's (tx, ty, k)."""
    corners = (lever_point(-18, -14), lever_point(LEVER_LEN + 10, -14), lever_point(LEVER_LEN + 10, 20), lever_point(-18, 20))
    return "M" + " L".join("%.1f,%.1f" % (cx * k + tx, cy * k + ty) for cx, cy in corners) + " Z"

KNIFE_AT = (509, 236, -45)  # where the knife is stuck in the big wheel's rim (the blade in the wood), and its angle
KNIFE_K = 0.6

def stuck_knife():
    """The knife driven into the rim, its handle sticking out to the lower left."""
    x, y, a = KNIFE_AT
    return ('<g transform="translate(%d %d) rotate(%d)"><path d="M-1,-3 L3,-1.5 L3,1.5 L-1,3 Z" fill="#1e1208"/>'
            '<g transform="translate(%.2f 0) scale(%.2f)">%s</g></g>' % (x, y, a, -70 * KNIFE_K, KNIFE_K, knife(blade_to=70)))

def knife_hit(tx=0.0, ty=0.0, k=1.0):
    """A circle over the stuck knife, in the room's coordinates or a close-up's (tx, ty, k)."""
    x, y, a = KNIFE_AT
    mid = 35 * KNIFE_K
    cx, cy = x - mid * math.cos(math.radians(a)), y - mid * math.sin(math.radians(a))
    return circle_d(cx * k + tx, cy * k + ty, 24 * k)

def cistern():
    cx, cy = CISTERN
    s = '<path d="M%d,150 q14,-16 28,0 v24 q-14,10 -28,0 Z" fill="url(#stoneV)" stroke="#201a14" stroke-width="2"/>' % (cx - 14)
    s += '<circle cx="%d" cy="160" r="2.5" fill="#201a14"/><circle cx="%d" cy="160" r="2.5" fill="#201a14"/>' % (cx - 6, cx + 6)
    s += '<rect x="%d" y="170" width="10" height="10" fill="url(#ironG)" stroke="#1b1d21"/>' % (cx - 5)
    s += '<path d="M%d,180 C%d,200 %d,220 %d,%d" stroke="#7fc0e0" stroke-width="4" fill="none"/>' % (cx, cx + 1, cx - 1, cx, cy)
    s += '<path d="M%d,180 C%d,200 %d,220 %d,%d" stroke="#e8f8ff" stroke-width="1.2" fill="none"/>' % (cx - 1, cx, cx - 2, cx - 1, cy)
    s += '<path d="M%d,%d L%d,%d Q%d,%d %d,%d L%d,%d Z" fill="url(#stoneV)" stroke="#201a14" stroke-width="2"/>' % (
        cx - 57, cy, cx - 48, cy + 44, cx, cy + 50, cx + 48, cy + 44, cx + 57, cy)
    s += '<rect x="%d" y="%d" width="70" height="12" fill="url(#stoneTop)" stroke="#201a14" stroke-width="1.5"/>' % (cx - 35, cy + 44)
    s += '<ellipse cx="%d" cy="%d" rx="57" ry="10" fill="url(#stoneTop)" stroke="#201a14" stroke-width="2"/>' % (cx, cy)
    s += '<ellipse cx="%d" cy="%d" rx="49" ry="7" fill="url(#waterDeep)"/>' % (cx, cy + 1)
    s += '<ellipse cx="%d" cy="%d" rx="10" ry="2.5" fill="none" stroke="#e8f8ff" stroke-width="1"/><ellipse cx="%d" cy="%d" rx="20" ry="4" fill="none" stroke="#bfe6f5" stroke-width="0.8"/>' % (
        cx, cy + 1, cx, cy + 1)
    return s

def right_room_base(p):
    p.add(bricks(0, 0, 690, FLOOR_Y, 25, seed=1711), flag_floor(FLOOR_Y))
    p.add(ceiling_beam())
    p.add(torch(462, 118))
    p.add(gateway_back())
    p.add(door_closed())
    p.add(portcullis(FLOOR_Y, p, "gridDown"))
    p.add(chain_and_rope())

def scene_right_room():
    p = Picture()
    right_room_base(p)
    p.add(node("water", cistern(), hit=rect_d(24, 140, 122, 160)))
    p.add(node("mechanism", winch_wheel(), hit=rect_d(160, 148, 104, 152)))
    p.add(state("_handles", place(handles(on_shaft=True), MECH[0], MECH[1], MECH[2] * 0.84 / 60, HANDLES_ON_SHAFT)))
    p.add(node("wheels", cogwheels(), hit="M470,120 H672 V300 H470 Z"))
    p.add(state("_knife", stuck_knife(), shown=True))
    p.add(state("_brake", brake_lever(), shown=True))
    p.add(state("_chockPin", chock_pin(), shown=True))
    p.add(state("_brakeFree", brake_free()))
    # the portcullis wound up into the wall: the door shows whole behind it
    x0, x1, sp, fl = ARCH
    up = p.clip("gridUp", arch_d(x0, x1, sp, fl))
    p.add(state("_gatesOpen", '<g %s><rect x="%d" y="80" width="%d" height="%d" fill="#120e0b"/>%s</g>' % (up, x0, x1 - x0, fl - 80, door_closed())
                + portcullis(110, p, "gridRaised")))
    p.add(state("_exit", daylight() + door_fallen() + portcullis(110, p, "gridRaised2")))
    p.add(node("exit", "", hit=arch_d(x0, x1, sp, fl) + " " + "M290,300 L430,300 L446,390 L274,390 Z"))
    # the head of the pick lying flat on the floor, its short haft towards the room
    lying = '<ellipse cx="-12" cy="16" rx="46" ry="6" fill="#000" opacity="0.35"/><g transform="scale(1 0.6)">%s</g>' % place(pick_top(), 12, 140, 0.58, -100)
    p.add(node("topTool", place(lying, 262, 312), hit=rect_d(200, 306, 100, 62)))
    p.add(vignette())
    p.write("scenes/SceneRightRoom", "the gate room: a cistern, the wall winch of the gate chain, an iron portcullis before the exit door, "
            "two cogwheels holding the door's rope, the head of a pick on the floor")


# --- right room close-ups ------------------------------------------------------------------------------------
def scene_right_room_mechanism():
    p = Picture()
    p.add(bricks(0, 0, 690, 405, 50, seed=1712))
    k = 3.4
    mx, my, mr = MECH
    body = place(winch_wheel(), 345 - mx * k, 205 - my * k, k)
    p.add(place(chain_line(mx - 10, 34, mx - 10, my - 14, 2.6) + chain_line(PIN_PULLEYS[0] - 6, 12, PIN_PULLEYS[0] - 6, my - 14, 2.0),
                345 - mx * k, 205 - my * k, k))
    p.add(node("placeHands", body, hit=circle_d(345, 205, mr * k + 24)))
    p.add(state("_handsPlaced", place(handles(on_shaft=True), 345, 205, mr * k * 0.84 / 60, HANDLES_ON_SHAFT)))
    p.add(vignette())
    p.write("scenes/SceneRightRoomMechanism", "the winch close up: an oak wheel, the chain drum, a square iron shaft with the painted outline of a pair of handles round it")

def scene_right_room_water():
    p = Picture()
    k = 2.6
    cx, cy = CISTERN
    p.add(bricks(0, 0, 690, 366, 50, seed=1713), flag_floor(366, spacing=170))
    p.add(node("water", place(cistern(), 345 - cx * k, 220 - cy * k, k), hit=rect_d(190, 0, 310, 366)))
    p.add(vignette())
    p.write("scenes/SceneRightRoomWater", "the cistern close up: a stone basin full of clear water, fed by a spout in the wall")

def scene_right_room_wheels():
    p = Picture()
    p.add(bricks(0, 0, 690, 405, 50, seed=1714))
    k = 2.3
    bx, by, br = COG_BIG
    tx, ty = 300 - bx * k, 190 - by * k
    p.add(place(rope_line(bx - 16, by, bx - 16, 30, 2.6), tx, ty, k))
    p.add(place(cogwheels(), tx, ty, k))
    p.add(node("knife", place(stuck_knife(), tx, ty, k), hit=knife_hit(tx, ty, k)))
    p.add(node("brake", place(brake_lever(), tx, ty, k), hit=brake_hit(tx, ty, k)))
    p.add(state("_chockPin", place(chock_pin(), tx, ty, k), shown=True))
    p.add(state("_brakeFree", place(brake_free(), tx, ty, k)))
    p.add(vignette())
    p.write("scenes/SceneRightRoomWheels", "the cogwheels close up: the door rope on the big wheel's drum, a brake lever wedged between the cogs and pinned, a knife stuck in the rim")


# --- items (70 x 70, centred, with a margin) -------------------------------------------------------------
def items():
    def it(name, body, comment):
        p = Picture()
        p.add(body)
        p.write("items/" + name, "item: " + comment, 70, 70)
    it("ItemBottomTool", place(pick_bottom(), 11.7, 58.3, 0.58, -45), "the lower half of a pick: the wooden handle, its iron socket empty")
    it("ItemTopTool", place(pick_top(), -15.3, 86.6, 0.36, -45), "the upper half of a pick: the iron head and a bare wooden peg")
    it("ItemTool", place(pick_whole(), 10, 61, 0.24, -45), "the pick, both halves joined in the iron socket")
    it("ItemKnife", place(knife(), 12.8, 58.1, 0.6, -45), "a knife with a brass guard")
    it("ItemBucket", place(bucket(knot=False) + frayed_end(0, -36, 1.8) + rope_line(0, -34, 0, -46, 5), 35, 27, 0.44),
       "the wooden bucket, a cut end of rope on its handle")
    it("ItemBucketFull", place(bucket(full=True, knot=False) + frayed_end(0, -36, 1.8) + rope_line(0, -34, 0, -46, 5), 35, 27, 0.44),
       "the bucket full of water")
    it("ItemHandles", place(handles(), 35, 35, 0.5, -35), "the crank handles: an iron hub with a square hole, an oak arm and grip either side")


if __name__ == "__main__":
    for d in ("scenes", "items"):
        os.makedirs(os.path.join(HERE, d), exist_ok=True)
    scene_left_room(); scene_left_room_rocks(); scene_left_room_bucket(); scene_left_room_handles()
    scene_right_room(); scene_right_room_mechanism(); scene_right_room_water(); scene_right_room_wheels()
    items()
