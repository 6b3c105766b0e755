#!/usr/bin/env python3
# Generates the room 9 art (the star room): scenes, zoom views, items.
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
  <linearGradient id="brassG" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#f2cf6a"/><stop offset="0.5" stop-color="#c9952e"/><stop offset="1" stop-color="#7e5816"/></linearGradient>
  <linearGradient id="skyG" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#0b1030"/><stop offset="1" stop-color="#2a3a7a"/></linearGradient>
  <linearGradient id="stoneG" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#a39788"/><stop offset="1" stop-color="#5d5246"/></linearGradient>
  <linearGradient id="paperG" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#f3e6c4"/><stop offset="1" stop-color="#cdb585"/></linearGradient>
  <linearGradient id="bookRed" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#5a1414"/><stop offset="0.4" stop-color="#a03030"/><stop offset="1" stop-color="#4a1010"/></linearGradient>
  <linearGradient id="bookBlue" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#142a5a"/><stop offset="0.4" stop-color="#3050a0"/><stop offset="1" stop-color="#10204a"/></linearGradient>
  <linearGradient id="bookGreen" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#14401e"/><stop offset="0.4" stop-color="#2f7a3c"/><stop offset="1" stop-color="#0f3016"/></linearGradient>
  <radialGradient id="glow" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#ffd77a" stop-opacity="0.55"/><stop offset="1" stop-color="#ffb040" stop-opacity="0"/></radialGradient>
  <radialGradient id="starGlow" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#fff6c0" stop-opacity="0.9"/><stop offset="1" stop-color="#ffe070" stop-opacity="0"/></radialGradient>
  <radialGradient id="ballG" cx="0.35" cy="0.35" r="0.7"><stop offset="0" stop-color="#e8f4ff"/><stop offset="0.4" stop-color="#8fb6d8"/><stop offset="1" stop-color="#2d4a68"/></radialGradient>
  <radialGradient id="ballStarG" cx="0.4" cy="0.4" r="0.7"><stop offset="0" stop-color="#fffbe0"/><stop offset="0.45" stop-color="#ffd860"/><stop offset="1" stop-color="#b06a10"/></radialGradient>
  <radialGradient id="litG" cx="0.4" cy="0.4" r="0.6"><stop offset="0" stop-color="#fff3b0"/><stop offset="0.6" stop-color="#ffc040"/><stop offset="1" stop-color="#c07010"/></radialGradient>
  <radialGradient id="vig" cx="0.5" cy="0.5" r="0.8"><stop offset="0.6" stop-color="#000" stop-opacity="0"/><stop offset="1" stop-color="#000" stop-opacity="0.55"/></radialGradient>
</defs>"""
def svg(name, body, w=690, h=405, comment=""):
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<!-- Room 9: %s -->\n' % comment)
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n' % (w, h, w, h))
        f.write(DEFS + "\n" + body + "\n</svg>\n")
def bricks(x0, y0, x1, y1, bw=46, bh=22, seed=9):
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
def room_bg(fy=300):
    return bricks(0, 0, 690, fy) + '\n<rect x="0" y="%d" width="690" height="%d" fill="url(#floorG)"/><rect x="0" y="%d" width="690" height="6" fill="#1e1712"/>' % (fy, 405 - fy, fy)
def vignette(): return '<rect x="0" y="0" width="690" height="405" fill="url(#vig)"/>'
def star(cx, cy, r, fill="#ffe98a", name=None):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5; rr = r if i % 2 == 0 else r * 0.45
        pts.append("%.1f,%.1f" % (cx + rr * math.cos(a), cy + rr * math.sin(a)))
    s = '<circle cx="%s" cy="%s" r="%s" fill="url(#starGlow)"/><polygon points="%s" fill="%s" stroke="#fff8d0" stroke-width="0.8"/>' % (cx, cy, r * 1.8, " ".join(pts), fill)
    return '<g id="%s">%s</g>' % (name, s) if name else s
def ball(cx, cy, r, grad="ballG"):
    return ('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#000" opacity="0.35"/>' % (cx, cy + r * 0.95, r * 1.1, r * 0.3)
            + '<circle cx="%s" cy="%s" r="%s" fill="url(#%s)" stroke="#1c2a3a" stroke-width="1"/>' % (cx, cy, r, grad)
            + '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#fff" opacity="0.6"/>' % (cx - r * 0.35, cy - r * 0.4, r * 0.25, r * 0.15))
def book(x, y, w, h, grad, title=""):
    s = '<rect x="%s" y="%s" width="%s" height="%s" rx="2" fill="url(#%s)" stroke="#1a0d05" stroke-width="1"/>' % (x, y, w, h, grad)
    s += '<rect x="%s" y="%s" width="%s" height="3" fill="#d8b45a"/><rect x="%s" y="%s" width="%s" height="3" fill="#d8b45a"/>' % (x + 2, y + 6, w - 4, x + 2, y + h - 9, w - 4)
    if title:
        s += '<text x="%s" y="%s" font-family="DejaVu Serif" font-size="%s" fill="#f0d890" text-anchor="middle">%s</text>' % (x + w / 2, y + h / 2 + 3, min(10, w * 0.5), title)
    return s
def key_drawing(x, y, s=1.0, rot=0):
    return ('<g transform="translate(%s %s) rotate(%s) scale(%s)"><circle cx="0" cy="0" r="11" fill="none" stroke="url(#brassG)" stroke-width="6"/>' % (x, y, rot, s)
            + '<rect x="10" y="-3" width="40" height="6" rx="2" fill="url(#brassG)" stroke="#5a3e10" stroke-width="0.8"/>'
            '<rect x="38" y="3" width="5" height="9" fill="url(#brassG)"/><rect x="46" y="3" width="4" height="7" fill="url(#brassG)"/></g>')
def disk_drawing(cx, cy, r):
    return ('<circle cx="%s" cy="%s" r="%s" fill="url(#stoneG)" stroke="#3a3026" stroke-width="2"/>' % (cx, cy, r)
            + '<circle cx="%s" cy="%s" r="%s" fill="none" stroke="#d8b45a" stroke-width="1.5"/>' % (cx, cy, r * 0.7) + star(cx, cy, r * 0.45, fill="#d8b45a"))
GREEN_BOOK = book(336, 154, 32, 76, "bookGreen")
# The disk's star seen aslant, set in the table's hole.
FLAT_STAR = '<polygon points="345.0,161.0 346.9,163.6 351.7,163.8 348.0,165.6 349.1,168.3 345.0,166.9 340.9,168.3 342.0,165.6 338.3,163.8 343.1,163.6" fill="#d8b45a"/>'
def bookcase():
    """The bookcase of the close view: three shelves of red and blue books, a gap for the green one."""
    b = ['<rect x="170" y="30" width="350" height="320" fill="url(#woodFront)" stroke="#2a1608" stroke-width="3"/>']
    rnd = random.Random(5)
    for yy in (40, 150, 260):
        b.append('<rect x="180" y="%d" width="330" height="80" fill="#2a1608"/><rect x="180" y="%d" width="330" height="8" fill="url(#woodTop)"/>' % (yy, yy + 80))
        xx = 186
        while xx < 480:
            w = rnd.randrange(16, 26); h = rnd.randrange(56, 76)
            if yy == 150 and 320 <= xx <= 376: xx = 380; continue
            b.append(book(xx, yy + 80 - h, w, h, rnd.choice(["bookRed", "bookBlue"]))); xx += w + 2
    return b
def sky_dots():
    """The faint stars of the close view's sky, as (x, y) in the close view."""
    return [(random.Random(i).randrange(240, 450), random.Random(i + 99).randrange(70, 320)) for i in range(30)]
def scene_main():
    dots = "".join('<circle cx="%.1f" cy="%.1f" r="0.5" fill="#dfe6ff"/>' % (244 + (x - 196) * 88 / 298, 38 + (y - 36) * 92 / 308) for x, y in sky_dots())
    b = [room_bg(300), '<circle cx="200" cy="90" r="160" fill="url(#glow)"/><circle cx="520" cy="100" r="150" fill="url(#glow)"/>',
         '<rect x="196" y="70" width="8" height="22" fill="#7a5a30"/><path d="M200 54 q6 10 0 16 q-6 -6 0 -16z" fill="#ffcf50"/>',
         '<rect x="516" y="66" width="8" height="22" fill="#7a5a30"/><path d="M520 50 q6 10 0 16 q-6 -6 0 -16z" fill="#ffcf50"/>',
         '<g id="window"><rect x="236" y="30" width="104" height="104" rx="50" ry="50" fill="#3a2a1c"/><rect x="244" y="38" width="88" height="92" rx="44" ry="44" fill="url(#skyG)"/>' + dots
         + star(262, 74, 6, name="_star1") + star(310, 58, 5, name="_star2") + star(312, 106, 6, name="_star3") + star(270, 110, 5, name="_star4")
         + '<rect x="286" y="38" width="4" height="92" fill="#3a2a1c"/><rect x="244" y="82" width="88" height="4" fill="#3a2a1c"/><rect x="232" y="132" width="112" height="8" fill="#6a5a48"/></g>',
         '<g id="leftShelf"><path d="M70,170 163,160 186,160 199,170 199,182 176,203 94,203 70,182 Z" fill="#000" fill-opacity="0"/><rect x="70" y="170" width="130" height="12" fill="url(#woodTop)" stroke="#2a1608"/><path d="M84 182 l10 22 h6 l-6 -22z M186 182 l-10 22 h-6 l6 -22z" fill="#4a2a12"/>'
         '<ellipse cx="174" cy="169" rx="13" ry="4" fill="#2a1a0c"/><rect x="162" y="160" width="24" height="9" fill="url(#brassG)"/></g>',
         '<g id="box"><rect x="82" y="120" width="70" height="50" rx="3" fill="url(#woodFront)" stroke="#2a1608" stroke-width="1.5"/><rect x="82" y="114" width="70" height="10" rx="2" fill="url(#woodTop)" stroke="#2a1608"/>'
         + '<rect x="86" y="125" width="62" height="31" rx="1.5" fill="#3a2414"/>'
         + "".join('<circle cx="%.1f" cy="%d" r="2.3" fill="#5d5246"/>' % (91 + c * 10.4, 129 + r * 8) for r in range(4) for c in range(6))
         + "\n<!-- each stone as lit in the box's close view -->\n"
         + "".join('<circle id="_dot%d" cx="%.1f" cy="%d" r="2.5" fill="url(#litG)"/>' % (r * 6 + c + 1, 91 + c * 10.4, 129 + r * 8) for r in range(4) for c in range(6)) + '</g>',
         '<g id="_boxOpen"><rect x="90" y="158" width="54" height="10" rx="1" fill="#1a0d05" stroke="#d8b45a" stroke-width="0.6"/><path d="M90 168 l-4 6 h62 l-4 -6z" fill="url(#woodTop)" stroke="#2a1608" stroke-width="0.6"/>'
         '<g id="_boxKey"><circle cx="108" cy="163" r="2.2" fill="none" stroke="url(#brassG)" stroke-width="1.2"/><rect x="110" y="162.4" width="9" height="1.4" fill="url(#brassG)"/></g></g>',
         '<g id="_ballLight"><circle cx="174" cy="146" r="34" fill="url(#starGlow)"/>' + ball(174, 148, 13, "ballStarG") + star(174, 148, 5, fill="#fff8d0") + '</g>']
    # The bookcase is the close view's, drawn smaller into its place in the room.
    sx, sy = 96 / 350, 190 / 320
    place = 'transform="translate(%.2f %.2f) scale(%.5f %.5f)"' % (360 - 170 * sx, 110 - 30 * sy, sx, sy)
    b.append('<g id="straightShelf"><g %s>\n%s\n</g>\n<g id="_greenBook" %s>%s</g></g>' % (place, "\n".join(bookcase()), place, GREEN_BOOK))
    b.append('<g id="doors"><rect x="470" y="120" width="78" height="180" fill="#3a3028"/>' + bricks(472, 122, 546, 300, bw=24, bh=18, seed=91)
             + '<rect x="470" y="120" width="78" height="180" fill="none" stroke="#201a14" stroke-width="1" opacity="0.5"/></g>')
    b.append('<g id="_wallOpen"><rect x="470" y="120" width="78" height="180" fill="#120d0a"/><rect x="476" y="128" width="66" height="172" fill="#ffcf70" opacity="0.85"/>'
             '<path d="M476 128 L498 136 L498 294 L476 300 Z" fill="url(#plank)" stroke="#2a1608"/><path d="M542 128 L520 136 L520 294 L542 300 Z" fill="url(#plank)" stroke="#2a1608"/>'
             '<circle cx="494" cy="215" r="2.5" fill="url(#brassG)"/><circle cx="524" cy="215" r="2.5" fill="url(#brassG)"/>'
             '<rect x="468" y="120" width="3" height="180" fill="#201a14"/><rect x="468" y="118" width="82" height="3" fill="#201a14"/></g>')
    b.append('<g id="keyhole"><rect x="556" y="182" width="22" height="34" rx="4" fill="url(#ironG)" stroke="#2a2e34"/><circle cx="567" cy="195" r="4" fill="#111"/><path d="M565 196 h4 l2 12 h-8z" fill="#111"/></g>')
    b.append('<g id="rightShelf"><rect x="590" y="140" width="88" height="160" fill="url(#woodFront)" stroke="#2a1608" stroke-width="2"/><rect x="596" y="150" width="36" height="140" fill="url(#plank)" stroke="#2a1608"/>'
             '<rect x="636" y="150" width="36" height="140" fill="url(#plank)" stroke="#2a1608"/><circle cx="628" cy="220" r="3" fill="url(#brassG)"/><circle cx="640" cy="220" r="3" fill="url(#brassG)"/>'
             '<rect x="586" y="134" width="96" height="8" fill="url(#woodTop)"/></g>')
    b.append('<g id="_cupboardOpen"><rect x="596" y="150" width="76" height="140" fill="#2a1608"/><rect x="596" y="220" width="76" height="4" fill="url(#woodTop)"/>'
             '<path d="M596 150 l-14 -5 v160 l14 -10z" fill="url(#plank)" stroke="#2a1608"/><path d="M672 150 l14 -5 v160 l-14 -10z" fill="url(#plank)" stroke="#2a1608"/>'
             '<g id="_cupboardDisk"><circle cx="611" cy="212" r="7" fill="url(#stoneG)" stroke="#3a3026" stroke-width="0.8"/><circle cx="611" cy="212" r="4.8" fill="none" stroke="#d8b45a" stroke-width="0.6"/></g></g>')
    b.append('<g id="_blueBook"><rect x="662" y="272" width="8" height="28" rx="1" fill="url(#bookBlue)" stroke="#1a0d05" stroke-width="0.6"/><rect x="662.8" y="275" width="6.4" height="1.2" fill="#d8b45a"/></g>')
    b.append('<g id="table"><path d="M183,316 199,292 369,291 371,292 387,316 387,329 376,385 194,385 183,329 Z" fill="#000" fill-opacity="0"/><path d="M200 292 h170 l18 26 h-206z" fill="url(#woodTop)" stroke="#2a1608" stroke-width="1.5"/><rect x="182" y="318" width="206" height="12" fill="url(#woodFront)"/>'
             '<rect x="192" y="330" width="12" height="56" fill="url(#woodFront)"/><rect x="366" y="330" width="12" height="56" fill="url(#woodFront)"/><ellipse cx="285" cy="297" rx="12" ry="3.4" fill="#1a0d05" stroke="#d8b45a" stroke-width="0.5"/>'
             + '<polygon points="285,295.4 285.6,296.6 287,296.8 285.9,297.4 286.3,298.6 285,297.9 283.7,298.6 284.1,297.4 283,296.8 284.4,296.6" fill="#6b4a20"/>'
             + '<rect x="253" y="302" width="64" height="13" rx="1" fill="url(#woodFront)" stroke="#2a1608" stroke-width="0.6"/>'
             + "".join('<rect x="%.1f" y="303.5" width="7" height="6.5" rx="0.8" fill="url(#stoneG)" stroke="#2a1608" stroke-width="0.4"/>' % (260.5 + i * 11) for i in range(5)) + '</g>')
    b.append('<g id="_diskPlaced"><path d="M253 302 l-6 -7 h76 l-6 7z" fill="url(#plank)" stroke="#2a1608" stroke-width="0.5"/>'
             '<ellipse cx="285" cy="297" rx="10.5" ry="3" fill="url(#stoneG)" stroke="#3a3026" stroke-width="0.6"/><ellipse cx="285" cy="297" rx="7" ry="2" fill="none" stroke="#d8b45a" stroke-width="0.5"/></g>')
    b.append('<g id="_tableDrawer"><rect x="260" y="311" width="50" height="5" rx="0.6" fill="#1a0d05" stroke="#d8b45a" stroke-width="0.4"/><path d="M260 316 l-3 3 h56 l-3 -3z" fill="url(#woodTop)" stroke="#2a1608" stroke-width="0.4"/>'
             '<rect id="_tableParchment" x="277" y="312" width="16" height="3" fill="url(#paperG)"/></g>')
    b.append('<g id="_ball">' + ball(120, 350, 15) + '</g>')
    b.append('<circle id="ball" data-class="BallHotspot" cx="120" cy="350" r="22" opacity="0" fill="#fff"/>')
    b.append(vignette())
    svg("scenes/SceneMain", "\n".join(b), comment="the star room: window, three shelves, the box, the table, the wall hiding the doors")
def close_bg(): return room_bg(300) + '\n<circle cx="345" cy="120" r="260" fill="url(#glow)"/>'
def scenes():
    svg("scenes/SceneBall", "\n".join([close_bg(), '<g id="ball">' + ball(345, 250, 60) + '</g>', vignette()]), comment="the glass ball on the floor, close up")
    svg("scenes/SceneKeyhole", "\n".join([bricks(0, 0, 690, 405), '<circle cx="345" cy="200" r="240" fill="url(#glow)"/>',
        '<g id="_wallSlid"><rect x="0" y="0" width="241" height="405" fill="#120d0a"/><rect x="0" y="0" width="209" height="405" fill="#ffcf70" opacity="0.85"/>'
        '<path d="M209 0 L110 40 L110 365 L209 405 Z" fill="url(#plank)" stroke="#2a1608" stroke-width="3"/><circle cx="130" cy="200" r="9" fill="url(#brassG)"/><rect x="236" y="0" width="6" height="405" fill="#201a14"/></g>',
        '<g id="keyhole"><rect x="285" y="90" width="120" height="200" rx="16" fill="url(#ironG)" stroke="#2a2e34" stroke-width="3"/><circle cx="345" cy="160" r="22" fill="#0c0c0c"/><path d="M333 166 h24 l10 70 h-44z" fill="#0c0c0c"/>'
        + "".join('<circle cx="%d" cy="%d" r="5" fill="#50565e"/>' % (x, y) for x in (300, 390) for y in (105, 275)) + '</g>',
        '<g id="_key">' + key_drawing(345, 110, 1.6, 90) + '</g>', vignette()]), comment="the iron keyhole plate beside the wall panel")
    svg("scenes/SceneRightShelf", "\n".join([close_bg(), '<rect x="150" y="40" width="390" height="300" fill="url(#woodFront)" stroke="#2a1608" stroke-width="3"/>',
        '<g id="shelf"><rect x="166" y="54" width="178" height="272" fill="url(#plank)" stroke="#2a1608" stroke-width="2"/><rect x="346" y="54" width="178" height="272" fill="url(#plank)" stroke="#2a1608" stroke-width="2"/>'
        '<rect x="330" y="170" width="8" height="40" rx="3" fill="url(#brassG)"/><rect x="352" y="170" width="8" height="40" rx="3" fill="url(#brassG)"/></g>',
        '<g id="_shelfOpen"><rect x="166" y="54" width="358" height="272" fill="#2a1608"/><rect x="166" y="190" width="358" height="10" fill="url(#woodTop)"/>'
        '<path d="M166 54 l-60 -20 v330 l60 -38z" fill="url(#plank)" stroke="#2a1608" stroke-width="2"/><path d="M524 54 l60 -20 v330 l-60 -38z" fill="url(#plank)" stroke="#2a1608" stroke-width="2"/></g>',
        '<g id="disk">' + disk_drawing(250, 160, 28) + '</g>',
        '<rect x="140" y="336" width="410" height="12" fill="url(#woodTop)"/>',
        '<g id="book">' + book(460, 276, 30, 60, "bookBlue", "II") + '</g>', vignette()]), comment="the cupboard on the right; a blue book beside it, a stone disk inside")
    b = [close_bg()] + bookcase() + ['<g id="book">' + book(336, 154, 32, 76, "bookGreen", "III") + '</g>', vignette()]
    svg("scenes/SceneStraightShelf", "\n".join(b), comment="the bookcase straight ahead; one green book stands out")
    dots = "".join('<circle cx="%d" cy="%d" r="1.2" fill="#dfe6ff"/>' % d for d in sky_dots())
    svg("scenes/SceneWindow", "\n".join([bricks(0, 0, 690, 405), '<circle cx="345" cy="200" r="260" fill="url(#glow)"/>',
        '<rect x="180" y="20" width="330" height="340" rx="160" ry="160" fill="#3a2a1c"/>',
        '<g id="stars"><rect x="196" y="36" width="298" height="308" rx="148" ry="148" fill="url(#skyG)"/>' + dots
        + star(262, 130, 22, name="_s1") + star(400, 110, 18, name="_s2") + star(430, 250, 22, name="_s3") + star(280, 270, 20, name="_s4")
        + '<rect x="340" y="36" width="10" height="308" fill="#3a2a1c"/><rect x="196" y="186" width="298" height="10" fill="#3a2a1c"/></g>',
        '<rect x="170" y="350" width="350" height="22" fill="#6a5a48"/>', vignette()]), comment="the round window: four bright stars in the night sky")
    svg("scenes/SceneTable", "\n".join([close_bg(), '<path d="M70 150 h550 l50 120 h-650z" fill="url(#woodTop)" stroke="#2a1608" stroke-width="2"/>',
        '<rect x="20" y="270" width="650" height="40" fill="url(#woodFront)"/>',
        '<g id="_tableOpen"><path d="M235 180 l-24 -30 h268 l-24 30z" fill="url(#plank)" stroke="#2a1608"/></g>',
        '<g id="chest"><rect x="235" y="180" width="220" height="80" rx="4" fill="url(#woodFront)" stroke="#2a1608" stroke-width="2"/>'
        + "".join('<rect x="%d" y="200" width="26" height="36" rx="3" fill="url(#stoneG)" stroke="#2a1608"/>' % (262 + i * 36) for i in range(5))
        + "\n<!-- the wheels as the lock's close view has turned them -->\n"
        + "\n".join('<g id="_wheel%d" data-clip="true" transform="translate(%.2f 200) scale(0.45)">%s</g>' % (i + 1, 263.75 + i * 36, wheel_frames(i, labels=False)) for i in range(5))
        + '\n<g id="_drawerOut"><rect x="262" y="240" width="166" height="16" rx="2" fill="#1a0d05" stroke="#d8b45a" stroke-width="1.2"/><path d="M262 256 l-8 10 h182 l-8 -10z" fill="url(#woodTop)" stroke="#2a1608"/>'
        '<path id="_drawerParchment" d="M318 243 h54 v10 h-54z" fill="url(#paperG)" stroke="#8a6a3a"/></g>\n</g>',
        '<g id="hole"><ellipse cx="345" cy="165" rx="34" ry="10" fill="#1a0d05" stroke="#d8b45a" stroke-width="1.5"/>' + star(345, 165, 7, fill="#6b4a20") + '</g>',
        '<g id="_diskInHole"><ellipse cx="345" cy="165" rx="29" ry="8.5" fill="url(#stoneG)" stroke="#3a3026" stroke-width="1.5"/><ellipse cx="345" cy="165" rx="20" ry="5.8" fill="none" stroke="#d8b45a" stroke-width="1.2"/>'
        + FLAT_STAR + '</g>', vignette()]),
        comment="the table: a round hole with a star in it, a sunken lock of five wheels")
GX, GY = 225, 115
def shelf_chest():
    b = ['<rect x="40" y="356" width="610" height="30" fill="url(#woodTop)" stroke="#2a1608" stroke-width="3"/><rect x="40" y="386" width="610" height="19" fill="#1e1208"/>',
         '<rect x="150" y="40" width="390" height="320" rx="10" fill="url(#woodFront)" stroke="#2a1608" stroke-width="4"/>',
         '<rect x="170" y="60" width="350" height="230" rx="6" fill="#3a2414" stroke="#7c4b25" stroke-width="2"/>',
         '<text x="345" y="84" font-family="DejaVu Serif" font-size="14" fill="#d8b45a" text-anchor="middle">light six, and no more</text>']
    for i in range(24):
        r, c = divmod(i, 6); x, y = GX + c * 48, GY + r * 44
        b.append('<circle cx="%d" cy="%d" r="17" fill="url(#stoneG)" stroke="#201a14" stroke-width="2"/><circle cx="%d" cy="%d" r="11" fill="#4a4036"/>' % (x, y, x, y))
    for i in range(24):
        r, c = divmod(i, 6); x, y = GX + c * 48, GY + r * 44
        b.append('<g id="p%d"><circle cx="%d" cy="%d" r="21" fill="url(#starGlow)"/><circle cx="%d" cy="%d" r="15" fill="url(#litG)" stroke="#8a5a10" stroke-width="1.5"/></g>' % (i + 1, x, y, x, y))
    b.append('<g id="_chestOpen"><rect x="200" y="300" width="290" height="50" rx="4" fill="#1a0d05" stroke="#d8b45a" stroke-width="2"/><path d="M200 350 l-14 30 h318 l-14 -30z" fill="url(#woodTop)" stroke="#2a1608"/></g>')
    b.append('<g id="key"><rect x="300" y="305" width="80" height="40" opacity="0" fill="#fff"/>' + key_drawing(318, 325, 1.0) + '</g>')
    svg("scenes/SceneShelfChest", "\n".join(b), comment="the box of the left shelf: 24 stone buttons in four rows of six")
COMBINATION = [3, 7, 2, 9, 5]
# The box's stones that must shine, counted from 0 in rows of six.
BOX_STONES = {7, 10, 14, 15, 18, 23}
ROMAN = ["I", "II", "III", "IV", "V"]
def wheel_frames(i, labels=True):
    """The nine frames of wheel i: the digits 1 to 9, the right one labelled "right" in the lock itself."""
    stop = '<rect x="5" y="64" width="40" height="8" rx="2" fill="url(#brassG)" stroke="#5a3e10"/><rect x="5" y="8" width="40" height="8" rx="2" fill="url(#brassG)" stroke="#5a3e10"/>'
    return "".join('<g data-frame="%s"><rect x="0" y="0" width="50" height="80" rx="5" fill="url(#stoneG)" stroke="#201a14" stroke-width="2"/><text x="25" y="56" font-family="DejaVu Serif" font-size="40" fill="#201a14" text-anchor="middle">%d</text>%s</g>'
                   % ("right" if labels and d == COMBINATION[i] else "", d, stop if d == 9 else "") for d in range(1, 10))
def in_table_puzzle():
    b = ['<rect x="130" y="50" width="430" height="300" rx="10" fill="url(#woodFront)" stroke="#2a1608" stroke-width="4"/>',
         '<rect x="150" y="70" width="390" height="170" rx="6" fill="#3a2414" stroke="#7c4b25" stroke-width="2"/>']
    for i in range(5):
        x = 180 + i * 70
        b.append('<text x="%d" y="104" font-family="DejaVu Serif" font-size="18" fill="#d8b45a" text-anchor="middle">%s</text>' % (x + 25, ROMAN[i]))
        b.append('<g id="number%d" data-clip="true" transform="translate(%d 122)">%s</g>' % (i + 1, x, wheel_frames(i)))
        # engraved beside each wheel: it turns upward only, to the bar at the top
        b.append('<path d="M%d 196 v-58 M%d 144 l-5 8 M%d 144 l5 8 M%d 131 h14" stroke="#d8b45a" stroke-width="2" fill="none"/>' % (x + 60, x + 60, x + 60, x + 53))
    b.append('<text x="345" y="228" font-family="DejaVu Serif" font-size="13" fill="#d8b45a" text-anchor="middle">Each wheel turns up but once, and stops at 9.</text>')
    b.append('<g id="_drawer"><rect x="170" y="260" width="350" height="80" rx="4" fill="#1a0d05" stroke="#d8b45a" stroke-width="2"/><path d="M170 340 l-16 30 h382 l-16 -30z" fill="url(#woodTop)" stroke="#2a1608"/></g>')
    b.append('<g id="parchment"><path d="M290 272 h110 v56 h-110z" fill="url(#paperG)" stroke="#8a6a3a"/><path d="M300 285 h90 M300 297 h80 M300 309 h86" stroke="#6a4a20" stroke-width="1.5"/></g>')
    svg("scenes/SceneInTablePuzzle", "\n".join(b), comment="the lock in the table: five stone wheels I to V")
def lines(x, y, texts, size=14):
    return "".join('<text x="%d" y="%d" font-family="DejaVu Serif" font-size="%d" fill="#3a2410">%s</text>' % (x, y + i * (size + 8), size, t) for i, t in enumerate(texts))
def pages(name, left, right, comment):
    svg("items/" + name, '<rect x="0" y="0" width="460" height="300" rx="8" fill="#3a2414"/><path d="M20 20 h205 v260 h-205z" fill="url(#paperG)" stroke="#8a6a3a"/>'
        '<path d="M235 20 h205 v260 h-205z" fill="url(#paperG)" stroke="#8a6a3a"/><rect x="226" y="16" width="8" height="268" fill="#5a3a1c"/>' + left + right, 460, 300, comment)
def fit(body, s):
    """An item drawing shrunk about the centre of its 70 x 70 box, to sit inside the inventory slot's rim."""
    return '<g transform="translate(35 35) scale(%s) translate(-35 -35)">%s</g>' % (s, body)

def readable_book(grad, title):
    """A book item with its page edges and a ribbon showing: something to open and read."""
    return ('<path d="M48 10 h6 v50 h-6z" fill="url(#paperG)" stroke="#8a6a3a" stroke-width="0.8"/><path d="M50 13 v44 M52 13 v44" stroke="#b09060" stroke-width="0.5"/>'
            + book(18, 8, 32, 54, grad, title) + '<path d="M40 61 v4 l2 -2 l2 2 v-4z" fill="#c0302a" stroke="#6a1010" stroke-width="0.5"/>')

def items():
    it = lambda n, body, c: svg("items/" + n, body, 70, 70, c)
    it("ItemBall", ball(35, 33, 24), "item: the glass ball")
    it("ItemBallStars", fit('<circle cx="35" cy="35" r="34" fill="url(#starGlow)"/>' + ball(35, 33, 24, "ballStarG") + star(35, 33, 9, fill="#fff8d0"), 0.86), "item: the ball filled with starlight")
    it("ItemKey", key_drawing(14, 35, 0.95), "item: the brass key from the box")
    it("ItemDisk", disk_drawing(35, 35, 28), "item: the stone disk with the star")
    it("ItemBook2", readable_book("bookBlue", "II"), "item: the blue book")
    it("ItemBook3", readable_book("bookGreen", "III"), "item: the green book")
    it("ItemParchment", '<path d="M10 12 h50 v46 h-50z" fill="url(#paperG)" stroke="#8a6a3a"/><path d="M16 24 h38 M16 34 h34 M16 44 h36" stroke="#6a4a20" stroke-width="1.5"/>', "item: the parchment from the table")
    # A sketch in the margin: the box (its lid on top) and its stones, the six that shine drawn as stars.
    sketch = ""
    for i in range(24):
        r, c = divmod(i, 6); x, y = 67 + c * 22, 200 + r * 18
        sketch += star(x, y, 6, fill="#b0801c") if i in BOX_STONES else '<circle cx="%d" cy="%d" r="4.5" fill="none" stroke="#6a4a20" stroke-width="1.2"/>' % (x, y)
    pages("ItemBook2Zoom", lines(36, 60, ["Of the glass ball:", "", "Hold it up to the", "window and let it", "drink the four stars,", "one after another."])
          + '<rect x="52" y="188" width="140" height="78" rx="3" fill="none" stroke="#6a4a20" stroke-width="1.2"/><rect x="48" y="181" width="148" height="7" rx="2" fill="none" stroke="#6a4a20" stroke-width="1.2"/>' + sketch,
          lines(250, 60, ["Full of starlight, set", "it on the shelf to", "the left, and the box", "beside it wakes.", "", "Behind the wall, the", "way out waits."]), "item zoom: the blue book")
    right = lines(250, 60, ["The wheels of the table", "count the stars:"], 13)
    for i, n in enumerate(COMBINATION):
        y = 110 + i * 34
        right += '<text x="252" y="%d" font-family="DejaVu Serif" font-size="16" fill="#3a2410">%s</text>' % (y + 6, ROMAN[i])
        for k in range(n): right += star(290 + k * 16, y, 6, fill="#b0801c")
    pages("ItemBook3Zoom", lines(36, 60, ["The stars of the table", "", "Five wheels under the", "wood, five rows of", "stars in this book.", "Turn each wheel to the", "stars of its row."]),
          right, "item zoom: the green book, the stars to count for wheels I to V")
    sol = BOX_STONES; cells = ""
    for i in range(24):
        r, c = divmod(i, 6); x, y = 110 + c * 48, 90 + r * 44
        cells += star(x, y, 14, fill="#c8901c") if i in sol else '<circle cx="%d" cy="%d" r="10" fill="none" stroke="#6a4a20" stroke-width="2"/>' % (x, y)
    svg("items/ItemParchmentZoom", '<path d="M20 14 q210 -10 420 0 v272 q-210 10 -420 0z" fill="url(#paperG)" stroke="#8a6a3a" stroke-width="2"/>'
        '<text x="230" y="52" font-family="DejaVu Serif" font-size="18" fill="#3a2410" text-anchor="middle">The box on the left shelf</text>' + cells
        + '<text x="230" y="272" font-family="DejaVu Serif" font-size="14" fill="#3a2410" text-anchor="middle">Where a star is drawn, a stone must shine.</text>', 460, 300,
        "item zoom: the parchment, the six shining stones of the box")
scene_main(); scenes(); shelf_chest(); in_table_puzzle(); items()
