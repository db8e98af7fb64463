"""Writes the buttons, hint hand, dialog panel, loading bar, logo, ad badge and the small ornaments."""

import math

from palette import OUTLINE
from svg import circle_pts, clip_convex, multi_d, poly_d, rrect_pts, star_pts, svg



def ring_button(colour, dark, icon, size=200, sw=8):
    """A round glossy button: dark rim at the bottom, highlight at the top, icon on top."""
    c = size / 2
    r = c - sw / 2 - 2
    b = f'<circle cx="{c}" cy="{c}" r="{r}" fill="{dark}"/>\n'
    b += f'<circle cx="{c}" cy="{c - 6}" r="{r - 6}" fill="{colour}"/>\n'
    b += f'<ellipse cx="{c - r * 0.22:.1f}" cy="{c - r * 0.52:.1f}" rx="{r * 0.5:.1f}" ry="{r * 0.24:.1f}" fill="#ffffff" fill-opacity="0.35"/>\n'
    b += icon
    b += f'<circle cx="{c}" cy="{c}" r="{r}" fill="none" stroke="{OUTLINE}" stroke-width="{sw}"/>\n'
    return svg(size, size, b)


def icon_shape(d, fill="#ffffff", sw=7):
    return f'<path d="{d}" fill="{fill}" stroke="{OUTLINE}" stroke-width="{sw}" stroke-linejoin="round" stroke-linecap="round"/>\n'


def bold_stroke(d, colour="#ffffff", width=22, sw=7):
    """A thick white stroke with a dark outline (for check marks, crosses, arrows)."""
    return (f'<path d="{d}" fill="none" stroke="{OUTLINE}" stroke-width="{width + 2 * sw}" stroke-linecap="round" stroke-linejoin="round"/>\n'
            f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}" stroke-linecap="round" stroke-linejoin="round"/>\n')


def button_play():
    icon = icon_shape("M80 56 Q80 46 90 51 L148 88 Q156 94 148 100 L90 137 Q80 142 80 132 Z")
    return ring_button("#43c15a", "#2e8b3e", icon)


def button_next():
    """A wide rounded orange button with a big white arrow pointing right (2.4 x 1.6 units)."""
    w, h = 240, 160
    b = f'<rect x="6" y="6" width="{w - 12}" height="{h - 12}" rx="56" fill="#e07b00"/>\n'
    b += f'<rect x="6" y="6" width="{w - 12}" height="{h - 22}" rx="56" fill="#ffa726"/>\n'
    b += '<rect x="40" y="16" width="120" height="26" rx="13" fill="#ffffff" fill-opacity="0.35"/>\n'
    b += icon_shape("M52 66 L128 66 L128 40 Q128 32 136 38 L190 76 Q196 80 190 84 L136 122 Q128 128 128 120 "
                    "L128 94 L52 94 Q44 94 44 86 L44 74 Q44 66 52 66 Z")
    b += f'<rect x="6" y="6" width="{w - 12}" height="{h - 12}" rx="56" fill="none" stroke="{OUTLINE}" stroke-width="8"/>\n'
    return svg(w, h, b)


def button_rate():
    star = star_pts(100, 104, 58, 26)
    icon = icon_shape(rounded_poly(star, 5), "#ffeb3b")
    icon += '<path d="M78 86 L92 80" stroke="#ffffff" stroke-width="8" stroke-linecap="round"/>\n'
    return ring_button("#ff6f91", "#d8436a", icon)


def rounded_poly(points, r):
    """Path through the points with every corner rounded by about r."""
    n = len(points)
    d = ""
    for i in range(n):
        p0 = points[i - 1]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        v0 = (p0[0] - p1[0], p0[1] - p1[1])
        v2 = (p2[0] - p1[0], p2[1] - p1[1])
        l0 = math.hypot(*v0)
        l2 = math.hypot(*v2)
        k0 = min(r, l0 / 2) / l0
        k2 = min(r, l2 / 2) / l2
        a = (p1[0] + v0[0] * k0, p1[1] + v0[1] * k0)
        c = (p1[0] + v2[0] * k2, p1[1] + v2[1] * k2)
        d += ("M" if i == 0 else "L") + f"{a[0]:.1f} {a[1]:.1f} Q{p1[0]:.1f} {p1[1]:.1f} {c[0]:.1f} {c[1]:.1f} "
    return d + "Z"


def button_more():
    icon = ""
    for x, y, col in ((56, 52, "#ffffff"), (104, 52, "#ffeb3b"), (56, 100, "#ffeb3b"), (104, 100, "#ffffff")):
        icon += f'<rect x="{x}" y="{y}" width="40" height="40" rx="10" fill="{col}" stroke="{OUTLINE}" stroke-width="6"/>\n'
    return ring_button("#42a5f5", "#1e74c8", icon)


def button_privacy():
    """The privacy policy's link: a shield with a page's lines on it."""
    icon = icon_shape("M100 42 Q126 56 150 56 Q152 118 100 152 Q48 118 50 56 Q74 56 100 42 Z")
    icon += (f'<path d="M80 80 L120 80 M80 98 L120 98 M80 116 L108 116" fill="none" stroke="{OUTLINE}" '
             'stroke-width="9" stroke-linecap="round"/>\n')
    return ring_button("#26a69a", "#147a70", icon)


def button_watch():
    """The rewarded video offer's button: a screen with a play sign on its stand."""
    icon = (f'<rect x="46" y="58" width="108" height="78" rx="14" fill="#ffffff" stroke="{OUTLINE}" '
            'stroke-width="7" stroke-linejoin="round"/>\n')
    icon += f'<path d="M78 146 L122 146" stroke="{OUTLINE}" stroke-width="9" stroke-linecap="round"/>\n'
    icon += (f'<path d="M88 78 Q88 72 94 75 L124 93 Q129 97 124 101 L94 119 Q88 122 88 116 Z" fill="#ffca28" '
             f'stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>\n')
    return ring_button("#9c6ad6", "#6a3fa0", icon)


def button_accept():
    return ring_button("#43c15a", "#2e8b3e", bold_stroke("M58 102 L88 132 L144 70"))


def button_close():
    return ring_button("#ef5350", "#b8322f", bold_stroke("M68 64 L132 128 M132 64 L68 128"))


def pill_button(colour, dark, icon):
    """A wide pill (2.4 x 1.3 units) for the exit dialog's answers."""
    w, h = 240, 130
    b = f'<rect x="6" y="6" width="{w - 12}" height="{h - 12}" rx="50" fill="{dark}"/>\n'
    b += f'<rect x="6" y="6" width="{w - 12}" height="{h - 22}" rx="50" fill="{colour}"/>\n'
    b += '<rect x="46" y="16" width="110" height="22" rx="11" fill="#ffffff" fill-opacity="0.35"/>\n'
    b += icon
    b += f'<rect x="6" y="6" width="{w - 12}" height="{h - 12}" rx="50" fill="none" stroke="{OUTLINE}" stroke-width="8"/>\n'
    return svg(w, h, b)


def button_yes():
    return pill_button("#43c15a", "#2e8b3e", bold_stroke("M88 64 L110 86 L154 40", width=20))


def button_no():
    return pill_button("#ef5350", "#b8322f", bold_stroke("M96 38 L144 86 M144 38 L96 86", width=20))


def button_leave():
    """The exit dialog's leave button: a door with an arrow going out of it."""
    icon = (f'<rect x="76" y="28" width="50" height="72" rx="6" fill="#ffffff" stroke="{OUTLINE}" stroke-width="7" '
            'stroke-linejoin="round"/>\n')
    icon += f'<circle cx="115" cy="66" r="5" fill="{OUTLINE}"/>\n'
    arrow_d = "M134 64 L168 64 M154 50 L168 64 L154 78"
    for colour, width in ((OUTLINE, 20), ("#ffffff", 9)):
        icon += (f'<path d="{arrow_d}" fill="none" stroke="{colour}" stroke-width="{width}" stroke-linecap="round" '
                 'stroke-linejoin="round"/>\n')
    return pill_button("#8fa4c2", "#5a6f8c", icon)


def arrow(direction):
    """A chunky rounded arrow with a yellow face (1.6 x 1.6 units); direction +1 right, -1 left."""
    pts = [(24, 74), (96, 74), (96, 30), (178, 100), (96, 170), (96, 126), (24, 126)]
    if direction < 0:
        pts = [(200 - x, y) for x, y in reversed(pts)]
    d = rounded_poly(pts, 16)
    b = f'<path d="{d}" fill="#e6a100" transform="translate(0 6)"/>\n'
    b += f'<path d="{d}" fill="#ffca28"/>\n'
    hx = 46 if direction > 0 else 84
    b += f'<rect x="{hx}" y="84" width="70" height="14" rx="7" fill="#ffffff" fill-opacity="0.45"/>\n'
    b += f'<path d="{d}" fill="none" stroke="{OUTLINE}" stroke-width="8" stroke-linejoin="round"/>\n'
    return svg(200, 200, b)


def hand_hint():
    """A cartoon hand pointing down; the fingertip touches the bottom centre of the viewBox."""
    skin = "#ffd9b8"
    dark = "#e8a77c"
    o = f'stroke="{OUTLINE}" stroke-width="7" stroke-linejoin="round"'
    b = ""
    b += f'<rect x="34" y="4" width="96" height="40" rx="12" fill="#42a5f5" {o}/>\n'
    b += '<rect x="44" y="12" width="52" height="10" rx="5" fill="#ffffff" fill-opacity="0.4"/>\n'
    # Back of the hand, the curled fingers on the right, the thumb on the left, the index finger on top.
    b += f'<rect x="36" y="36" width="94" height="86" rx="34" fill="{skin}" {o}/>\n'
    for cy in (104, 128, 150):
        b += f'<rect x="88" y="{cy - 14}" width="44" height="28" rx="14" fill="{skin}" {o}/>\n'
    b += f'<ellipse cx="40" cy="92" rx="16" ry="26" fill="{skin}" {o} transform="rotate(-18 40 92)"/>\n'
    b += f'<rect x="62" y="84" width="36" height="110" rx="18" fill="{skin}"/>\n'
    b += (f'<path d="M62 104 L62 176 Q62 194 80 194 Q98 194 98 176 L98 104" fill="none" stroke="{OUTLINE}" '
          f'stroke-width="7" stroke-linecap="round"/>\n')
    b += '<rect x="70" y="120" width="8" height="56" rx="4" fill="#ffffff" fill-opacity="0.5"/>\n'
    b += f'<path d="M68 182 Q80 188 92 182" fill="none" stroke="{dark}" stroke-width="4" stroke-linecap="round"/>\n'
    b += f'<path d="M70 146 L90 146" stroke="{dark}" stroke-width="4" stroke-linecap="round"/>\n'
    return svg(160, 200, b, "pointing hand; fingertip at the bottom centre")


def panel():
    """Rounded dialog panel (8 x 5 units); #0000f1 is its main colour, a stitched seam runs around the inset."""
    w, h = 800, 500
    b = f'<rect x="8" y="8" width="{w - 16}" height="{h - 16}" rx="60" fill="#0000f1" stroke="{OUTLINE}" stroke-width="14"/>\n'
    b += f'<rect x="8" y="{h - 60}" width="{w - 16}" height="52" rx="26" fill="{OUTLINE}" fill-opacity="0.12"/>\n'
    b += f'<rect x="44" y="44" width="{w - 88}" height="{h - 88}" rx="36" fill="#ffffff" fill-opacity="0.45"/>\n'
    # Stitches: short dashes along the inset border.
    dashes = []
    x0, y0, x1, y1, r = 28, 28, w - 28, h - 28, 46
    perim = []
    for p in rrect_pts(x0, y0, x1 - x0, y1 - y0, r, 10):
        perim.append(p)
    perim.append(perim[0])
    total = sum(math.dist(perim[i], perim[i + 1]) for i in range(len(perim) - 1))
    step = total / round(total / 36)
    t = 0.0
    s = 0
    seglens = [math.dist(perim[i], perim[i + 1]) for i in range(len(perim) - 1)]

    def at(dist):
        dist %= total
        for i, L in enumerate(seglens):
            if dist <= L:
                a = perim[i]
                c = perim[i + 1]
                k = dist / L if L else 0
                return (a[0] + (c[0] - a[0]) * k, a[1] + (c[1] - a[1]) * k)
            dist -= L
        return perim[-1]

    while t < total - 1:
        p = at(t)
        q = at(t + step * 0.55)
        dashes.append(f"M{p[0]:.1f} {p[1]:.1f} L{q[0]:.1f} {q[1]:.1f}")
        t += step
        s += 1
    b += f'<path d="{" ".join(dashes)}" fill="none" stroke="#ffffff" stroke-width="7" stroke-linecap="round"/>\n'
    b += '<rect x="80" y="22" width="300" height="12" rx="6" fill="#ffffff" fill-opacity="0.5"/>\n'
    return svg(w, h, b, "dialog panel; #0000f1 = main colour (panel.pal)")


PANEL_PAL = """# panel: main colour
1: #f8bbd0
2: #d1c4e9
3: #c8e6c9
4: #b3e5fc
5: #fff59d
6: #ffccbc
"""


def loading_bar_back():
    b = f'<rect x="4" y="4" width="792" height="72" rx="36" fill="#5e4b8b" stroke="{OUTLINE}" stroke-width="8"/>\n'
    b += '<rect x="14" y="14" width="772" height="52" rx="26" fill="#3b2a4a" fill-opacity="0.45"/>\n'
    b += '<rect x="14" y="52" width="772" height="14" rx="7" fill="#ffffff" fill-opacity="0.12"/>\n'
    return svg(800, 80, b, "progress bar trough")


def loading_bar_fill():
    """The bar's filling, the same viewBox as the trough: fills the trough's inner groove (x 14..786)."""
    x, y, w, h, r = 14, 14, 772, 52, 26
    shape = rrect_pts(x, y, w, h, r, 10)
    stripes = []
    for k in range(-2, 30):
        x0 = x + k * 40
        band = [(x0, y + h), (x0 + 20, y + h), (x0 + 20 + h * 0.8, y), (x0 + h * 0.8, y)]
        piece = clip_convex(band, shape)
        if piece:
            stripes.append(piece)
    b = f'<path d="{poly_d(shape)}" fill="#ff5c9a"/>\n'
    b += f'<path d="{multi_d(stripes)}" fill="#ffffff" fill-opacity="0.35"/>\n'
    b += f'<rect x="{x + 14}" y="{y + 6}" width="{w - 28}" height="10" rx="5" fill="#ffffff" fill-opacity="0.5"/>\n'
    b += f'<rect x="{x}" y="{y + h - 12}" width="{w}" height="12" rx="6" fill="#b3206a" fill-opacity="0.4"/>\n'
    return svg(800, 80, b, "progress bar filling; place it over loading_bar_back at the same position and size")


# ---------------------------------------------------------------- logo

GLYPHS = {
    "D": (62, ["M0 0 L0 -100", "M0 -100 L18 -100 C80 -100 80 0 18 0 L0 0"]),
    "r": (40, ["M0 0 L0 -60", "M0 -34 C6 -56 24 -62 40 -56"]),
    "e": (54, ["M4 -30 L52 -30 C52 -52 40 -62 26 -62 C8 -62 0 -46 0 -30 C0 -10 14 0 28 0 C40 0 48 -6 52 -12"]),
    "s": (48, ["M46 -50 C40 -60 30 -62 24 -62 C10 -62 4 -54 4 -46 C4 -30 48 -34 48 -16 C48 -6 38 0 24 0 C14 0 4 -4 0 -10"]),
    "m": (76, ["M0 0 L0 -60", "M0 -40 C4 -56 14 -62 22 -62 C32 -62 38 -56 38 -44 L38 0",
               "M38 -44 C38 -56 46 -62 56 -62 C68 -62 76 -56 76 -44 L76 0"]),
    "a": (50, ["M48 -30 C48 -48 38 -62 24 -62 C10 -62 0 -48 0 -30 C0 -12 10 0 24 0 C38 0 48 -12 48 -30", "M50 -60 L50 0"]),
    "k": (46, ["M0 0 L0 -100", "M44 -60 L4 -26", "M16 -36 L46 0"]),
    "A": (64, ["M0 0 L32 -100 L64 0", "M14 -36 L50 -36"]),
}


def word(text, x, base, scale, colours, width=20, sw=8, gap=30, tilt=True):
    """Bubble letters: each glyph is a thick stroked centreline with an outline and a highlight."""
    b = ""
    for i, ch in enumerate(text):
        adv, strokes = GLYPHS[ch]
        col = colours[i % len(colours)]
        bounce = (-6 if i % 2 else 4) if tilt else 0
        rot = (-5 if i % 2 else 4) if tilt else 0
        tr = f'translate({x:.1f} {base + bounce:.1f}) scale({scale}) rotate({rot} {adv / 2} -40)'
        d = " ".join(strokes)
        g = f'<g transform="{tr}">\n'
        g += (f'<path d="{d}" fill="none" stroke="{OUTLINE}" stroke-width="{width + 2 * sw}" '
              f'stroke-linecap="round" stroke-linejoin="round"/>\n')
        g += (f'<path d="{d}" fill="none" stroke="{col}" stroke-width="{width}" stroke-linecap="round" '
              f'stroke-linejoin="round"/>\n')
        g += (f'<path d="{d}" fill="none" stroke="#ffffff" stroke-opacity="0.4" stroke-width="{width * 0.25:.1f}" '
              f'stroke-linecap="round" stroke-linejoin="round" transform="translate(-3 -3)"/>\n')
        g += "</g>\n"
        b += g
        x += (adv + gap) * scale
    return b


def word_width(text, scale, gap=30):
    return sum((GLYPHS[c][0] + gap) * scale for c in text) - gap * scale


def mini_dress(cx, cy, s, colour, dark):
    d = (f"M{cx - 14 * s:.1f} {cy - 30 * s:.1f} L{cx + 14 * s:.1f} {cy - 30 * s:.1f} L{cx + 18 * s:.1f} {cy - 4 * s:.1f} "
         f"L{cx + 36 * s:.1f} {cy + 34 * s:.1f} Q{cx:.1f} {cy + 44 * s:.1f} {cx - 36 * s:.1f} {cy + 34 * s:.1f} "
         f"L{cx - 18 * s:.1f} {cy - 4 * s:.1f} Z")
    b = f'<path d="{d}" fill="{colour}" stroke="{OUTLINE}" stroke-width="{6 * s:.1f}" stroke-linejoin="round"/>\n'
    b += (f'<path d="M{cx - 18 * s:.1f} {cy - 4 * s:.1f} L{cx + 18 * s:.1f} {cy - 4 * s:.1f}" stroke="{dark}" '
          f'stroke-width="{6 * s:.1f}" stroke-linecap="round"/>\n')
    b += (f'<path d="M{cx - 14 * s:.1f} {cy - 30 * s:.1f} Q{cx:.1f} {cy - 18 * s:.1f} {cx + 14 * s:.1f} {cy - 30 * s:.1f}" '
          f'fill="none" stroke="{OUTLINE}" stroke-width="{5 * s:.1f}" stroke-linecap="round"/>\n')
    for k in (-1, 1):
        b += f'<circle cx="{cx + k * 14 * s:.1f}" cy="{cy + 18 * s:.1f}" r="{4 * s:.1f}" fill="#ffffff"/>\n'
    b += f'<circle cx="{cx:.1f}" cy="{cy + 28 * s:.1f}" r="{4 * s:.1f}" fill="#ffffff"/>\n'
    return b


def needle(x0, y0, x1, y1, width=10):
    """A silver needle from its eye end (x0, y0) to the point (x1, y1)."""
    ang = math.atan2(y1 - y0, x1 - x0)
    nx, ny = -math.sin(ang), math.cos(ang)
    w = width / 2
    pts = [(x0 + nx * w, y0 + ny * w), (x1, y1), (x0 - nx * w, y0 - ny * w)]
    back = (x0 - math.cos(ang) * w, y0 - math.sin(ang) * w)
    d = f"M{pts[0][0]:.1f} {pts[0][1]:.1f} L{x1:.1f} {y1:.1f} L{pts[2][0]:.1f} {pts[2][1]:.1f} Q{back[0] - math.cos(ang) * w:.1f} {back[1] - math.sin(ang) * w:.1f} {pts[0][0]:.1f} {pts[0][1]:.1f} Z"
    b = f'<path d="{d}" fill="#cfd8dc" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>\n'
    ex = x0 + math.cos(ang) * width * 0.9
    ey = y0 + math.sin(ang) * width * 0.9
    b += (f'<ellipse cx="{ex:.1f}" cy="{ey:.1f}" rx="{width * 0.55:.1f}" ry="{width * 0.2:.1f}" fill="{OUTLINE}" '
          f'transform="rotate({math.degrees(ang):.1f} {ex:.1f} {ey:.1f})"/>\n')
    b += (f'<path d="M{x0 + math.cos(ang) * width * 2:.1f} {y0 + math.sin(ang) * width * 2:.1f} L{x1 - math.cos(ang) * width * 3:.1f} '
          f'{y1 - math.sin(ang) * width * 3:.1f}" stroke="#ffffff" stroke-width="2.5" stroke-linecap="round" '
          f'transform="translate({nx * 1.5:.1f} {ny * 1.5:.1f})"/>\n')
    return b, (ex, ey)


def logo():
    """Title art (8 x 3 units): bubble letters on a white ribbon, a needle sewing a pink thread to a dress."""
    w, h = 800, 300
    b = ""
    band = "M40 140 Q40 100 90 104 L710 104 Q760 100 760 140 L760 244 Q760 284 710 280 L90 280 Q40 284 40 244 Z"
    b += f'<path d="{band}" fill="#ffffff" stroke="{OUTLINE}" stroke-width="10" stroke-linejoin="round"/>\n'
    b += '<path d="M64 252 L736 252 L736 262 Q736 270 724 270 L76 270 Q64 270 64 262 Z" fill="#f8bbd0" fill-opacity="0.7"/>\n'
    # Stitches along the ribbon.
    st = " ".join(f"M{x} 118 L{x + 14} 118" for x in range(80, 720, 30))
    b += f'<path d="{st}" stroke="#f48fb1" stroke-width="5" stroke-linecap="round"/>\n'
    scale = 0.86
    text = "Dressmaker"
    ww = word_width(text, scale)
    colours = ["#ff4f8b", "#ff9800", "#fbc02d", "#43c15a", "#26c6da", "#42a5f5", "#8e5bd6", "#ff4f8b", "#ff9800", "#43c15a"]
    b += word(text, (w - ww) / 2, 240, scale, colours)
    # Thread from the needle's eye swinging over the ribbon to the little dress.
    nb, eye = needle(34, 96, 180, 16, 16)
    b += (f'<path d="M{eye[0]:.1f} {eye[1]:.1f} C200 110 300 -10 400 50 C470 92 540 10 640 46" fill="none" '
          f'stroke="{OUTLINE}" stroke-width="16" stroke-linecap="round"/>\n')
    b += (f'<path d="M{eye[0]:.1f} {eye[1]:.1f} C200 110 300 -10 400 50 C470 92 540 10 640 46" fill="none" '
          f'stroke="#ff4f8b" stroke-width="8" stroke-linecap="round"/>\n')
    b += nb
    b += mini_dress(700, 52, 1.15, "#ff80ab", "#c2185b")
    for x, y, r in ((250, 40, 12), (560, 30, 10)):
        b += f'<path d="{rounded_poly(star_pts(x, y, r * 1.6, r * 0.6, 4, -90), 2)}" fill="#ffeb3b" stroke="{OUTLINE}" stroke-width="4"/>\n'
    return svg(w, h, b, "title art: Dressmaker")


def ad_badge():
    """Video-ad marker for the rewarded-video button: a video screen with a play sign and a yellow AD tag."""
    b = ""
    b += f'<rect x="14" y="44" width="150" height="116" rx="22" fill="#7e57c2" stroke="{OUTLINE}" stroke-width="8"/>\n'
    b += '<rect x="28" y="58" width="122" height="88" rx="12" fill="#b39ddb"/>\n'
    b += '<rect x="36" y="64" width="60" height="10" rx="5" fill="#ffffff" fill-opacity="0.5"/>\n'
    b += icon_shape("M74 78 Q74 70 82 74 L118 96 Q124 100 118 104 L82 126 Q74 130 74 122 Z", "#ffffff", 6)
    b += f'<circle cx="56" cy="172" r="10" fill="#5e35b1" stroke="{OUTLINE}" stroke-width="5"/>\n'
    b += f'<circle cx="122" cy="172" r="10" fill="#5e35b1" stroke="{OUTLINE}" stroke-width="5"/>\n'
    # The tag with the letters AD.
    b += f'<rect x="106" y="8" width="88" height="62" rx="18" fill="#ffd600" stroke="{OUTLINE}" stroke-width="7" transform="rotate(10 150 39)"/>\n'
    b += '<g transform="rotate(10 150 39)">\n'
    b += word("AD", 119, 58, 0.36, ["#3b2a4a"], width=16, sw=0, gap=22, tilt=False).replace(
        'stroke-width="16"', 'stroke-width="18"')
    b += "</g>\n"
    return svg(200, 200, b, "ad marker: video with an AD tag")


def sparkle():
    d = rounded_poly(star_pts(50, 50, 46, 14, 4, -90), 4)
    b = f'<path d="{d}" fill="#fff176" stroke="#f9a825" stroke-width="4" stroke-linejoin="round"/>\n'
    b += f'<path d="{rounded_poly(star_pts(50, 50, 22, 7, 4, -90), 2)}" fill="#ffffff"/>\n'
    return svg(100, 100, b, "sparkle particle")


def decoration_flower():
    b = ""
    for k in range(6):
        a = math.radians(k * 60 - 90)
        x = 100 + 52 * math.cos(a)
        y = 100 + 52 * math.sin(a)
        b += f'<circle cx="{x:.1f}" cy="{y:.1f}" r="40" fill="#ff80ab" stroke="{OUTLINE}" stroke-width="7"/>\n'
    for k in range(6):
        a = math.radians(k * 60 - 90)
        x = 100 + 52 * math.cos(a)
        y = 100 + 52 * math.sin(a)
        b += f'<circle cx="{x:.1f}" cy="{y:.1f}" r="33" fill="#ff80ab"/>\n'
        b += f'<ellipse cx="{x - 8:.1f}" cy="{y - 10:.1f}" rx="13" ry="8" fill="#ffffff" fill-opacity="0.4"/>\n'
    b += f'<circle cx="100" cy="100" r="36" fill="#ffd54f" stroke="{OUTLINE}" stroke-width="7"/>\n'
    b += '<circle cx="88" cy="94" r="5" fill="#3b2a4a"/><circle cx="112" cy="94" r="5" fill="#3b2a4a"/>\n'
    b += f'<path d="M86 108 Q100 122 114 108" fill="none" stroke="{OUTLINE}" stroke-width="5" stroke-linecap="round"/>\n'
    return svg(200, 200, b, "flower ornament")


def decoration_star():
    d = rounded_poly(star_pts(100, 106, 94, 44), 14)
    b = f'<path d="{d}" fill="#ffd54f" stroke="{OUTLINE}" stroke-width="8" stroke-linejoin="round"/>\n'
    b += f'<path d="{rounded_poly(star_pts(100, 106, 70, 32), 10)}" fill="#fff176"/>\n'
    b += '<circle cx="84" cy="100" r="7" fill="#3b2a4a"/><circle cx="116" cy="100" r="7" fill="#3b2a4a"/>\n'
    b += '<circle cx="82" cy="97" r="2.5" fill="#ffffff"/><circle cx="114" cy="97" r="2.5" fill="#ffffff"/>\n'
    b += f'<path d="M86 118 Q100 132 114 118" fill="none" stroke="{OUTLINE}" stroke-width="6" stroke-linecap="round"/>\n'
    b += '<ellipse cx="72" cy="116" rx="8" ry="5" fill="#ff6f91" fill-opacity="0.5"/><ellipse cx="128" cy="116" rx="8" ry="5" fill="#ff6f91" fill-opacity="0.5"/>\n'
    return svg(200, 200, b, "star ornament")


def decoration_balloon():
    b = f'<path d="M80 170 Q66 196 86 214 Q102 228 80 240" fill="none" stroke="{OUTLINE}" stroke-width="4" stroke-linecap="round"/>\n'
    b += f'<path d="M80 8 C130 8 152 52 148 90 C144 130 108 162 80 164 C52 162 16 130 12 90 C8 52 30 8 80 8 Z" fill="#ef5350" stroke="{OUTLINE}" stroke-width="7"/>\n'
    b += f'<path d="M72 162 L88 162 L92 176 L68 176 Z" fill="#c62828" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>\n'
    b += '<ellipse cx="52" cy="56" rx="14" ry="24" fill="#ffffff" fill-opacity="0.5" transform="rotate(25 52 56)"/>\n'
    b += '<path d="M120 110 Q132 80 126 60" fill="none" stroke="#c62828" stroke-width="8" stroke-linecap="round" stroke-opacity="0.5"/>\n'
    return svg(160, 240, b, "balloon ornament")


def decoration_spool():
    b = ""
    b += f'<rect x="26" y="14" width="108" height="26" rx="10" fill="#d7a86e" stroke="{OUTLINE}" stroke-width="7"/>\n'
    b += f'<rect x="40" y="36" width="80" height="128" fill="#ba68c8" stroke="{OUTLINE}" stroke-width="7"/>\n'
    lines = " ".join(f"M40 {y} Q80 {y + 8} 120 {y}" for y in range(52, 160, 16))
    b += f'<path d="{lines}" fill="none" stroke="#8e24aa" stroke-width="4" stroke-linecap="round"/>\n'
    b += '<rect x="50" y="40" width="14" height="120" fill="#ffffff" fill-opacity="0.3"/>\n'
    b += f'<rect x="26" y="160" width="108" height="26" rx="10" fill="#d7a86e" stroke="{OUTLINE}" stroke-width="7"/>\n'
    b += '<rect x="36" y="20" width="50" height="8" rx="4" fill="#ffffff" fill-opacity="0.4"/>\n'
    b += f'<path d="M120 120 Q150 130 146 160 Q142 180 152 192" fill="none" stroke="{OUTLINE}" stroke-width="9" stroke-linecap="round"/>\n'
    b += '<path d="M120 120 Q150 130 146 160 Q142 180 152 192" fill="none" stroke="#ba68c8" stroke-width="4" stroke-linecap="round"/>\n'
    nb, _ = needle(144, 10, 64, 126, 10)
    b += nb
    return svg(160, 200, b, "thread spool ornament")


def grid_cell():
    b = '<rect x="10" y="16" width="184" height="180" rx="30" fill="#3b2a4a" fill-opacity="0.18"/>\n'
    b += f'<rect x="6" y="6" width="184" height="180" rx="30" fill="#ffffff" stroke="{OUTLINE}" stroke-width="7"/>\n'
    b += '<rect x="18" y="150" width="160" height="24" rx="12" fill="#ede7f6"/>\n'
    return svg(200, 200, b, "shopping list cell")


def list_board():
    """Clipboard behind the shopping list (5 x 8 units)."""
    w, h = 500, 800
    b = f'<rect x="14" y="34" width="472" height="756" rx="40" fill="#c1884f" stroke="{OUTLINE}" stroke-width="12"/>\n'
    b += '<rect x="14" y="740" width="472" height="50" rx="25" fill="#8d5a2b" fill-opacity="0.5"/>\n'
    b += '<rect x="40" y="52" width="30" height="700" rx="15" fill="#ffffff" fill-opacity="0.15"/>\n'
    b += f'<rect x="44" y="96" width="412" height="660" rx="20" fill="#fffdf5" stroke="{OUTLINE}" stroke-width="8"/>\n'
    b += '<rect x="56" y="700" width="388" height="44" rx="16" fill="#f3e5f5"/>\n'
    b += f'<path d="{rounded_poly([(390, 716), (420, 716), (420, 740), (390, 740)], 4)}" fill="none"/>\n'
    # Clip at the top.
    b += f'<rect x="150" y="8" width="200" height="86" rx="26" fill="#b0bec5" stroke="{OUTLINE}" stroke-width="10"/>\n'
    b += f'<rect x="200" y="20" width="100" height="28" rx="14" fill="#78909c" stroke="{OUTLINE}" stroke-width="7"/>\n'
    b += '<rect x="166" y="60" width="168" height="12" rx="6" fill="#ffffff" fill-opacity="0.5"/>\n'
    b += (f'<path d="M250 742 C238 730 222 738 230 750 L250 766 L270 750 C278 738 262 730 250 742 Z" fill="#ff80ab" '
          f'stroke="{OUTLINE}" stroke-width="4"/>\n')
    return svg(w, h, b, "clipboard for the shopping list")


def art():
    """The interface: buttons, arrows, hint hand, panels, loading bar, logo, ornaments: file name -> text."""
    files = {
        "button_play": button_play(), "button_next": button_next(), "button_rate": button_rate(),
        "button_more": button_more(), "button_privacy": button_privacy(), "button_accept": button_accept(),
        "button_close": button_close(), "button_yes": button_yes(), "button_no": button_no(),
        "button_leave": button_leave(), "button_watch": button_watch(),
        "arrow_left": arrow(-1), "arrow_right": arrow(1), "hand_hint": hand_hint(), "panel": panel(),
        "loading_bar_back": loading_bar_back(), "loading_bar_fill": loading_bar_fill(), "logo": logo(),
        "ad_badge": ad_badge(), "sparkle": sparkle(), "decoration_flower": decoration_flower(),
        "decoration_star": decoration_star(), "decoration_balloon": decoration_balloon(),
        "decoration_spool": decoration_spool(), "grid_cell": grid_cell(), "list_board": list_board(),
    }
    out = {f"{name}.svg": text for name, text in files.items()}
    out["panel.pal"] = PANEL_PAL
    return out
