"""Writes the full-screen backgrounds (15 x 10 units, viewBox 1500x1000) and the counter's front piece.

Backgrounds use thinner outlines (6-8 px) than the sprites so that the figures and items in front stand out."""

import math

from palette import OUTLINE
from svg import cubic, dashes, quad, star_pts, svg, vgradient



def o(sw=7):
    return f'stroke="{OUTLINE}" stroke-width="{sw}" stroke-linejoin="round"'


def cloud(cx, cy, s=1.0, fill="#ffffff"):
    parts = [(-60, 10, 42), (-20, -18, 52), (34, -8, 46), (70, 16, 34), (8, 20, 44)]
    b = ""
    for dx, dy, r in parts:
        b += f'<circle cx="{cx + dx * s:.1f}" cy="{cy + dy * s:.1f}" r="{r * s + 3.5:.1f}" fill="{OUTLINE}"/>\n'
    for dx, dy, r in parts:
        b += f'<circle cx="{cx + dx * s:.1f}" cy="{cy + dy * s:.1f}" r="{r * s - 3.5:.1f}" fill="{fill}"/>\n'
    b += f'<ellipse cx="{cx - 26 * s:.1f}" cy="{cy - 30 * s:.1f}" rx="{22 * s:.1f}" ry="{10 * s:.1f}" fill="#ffffff"/>\n'
    return b


def button_icon(cx, cy, r, colour):
    """A sewing button with four holes."""
    b = f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{colour}" {o(max(4, r * 0.12))}/>\n'
    b += f'<circle cx="{cx}" cy="{cy}" r="{r * 0.72:.1f}" fill="none" stroke="{OUTLINE}" stroke-opacity="0.25" stroke-width="{r * 0.08:.1f}"/>\n'
    for dx, dy in ((-1, -1), (1, -1), (-1, 1), (1, 1)):
        b += f'<circle cx="{cx + dx * r * 0.24:.1f}" cy="{cy + dy * r * 0.24:.1f}" r="{r * 0.12:.1f}" fill="{OUTLINE}"/>\n'
    return b


def spool(cx, cy, s, thread, thread_dark):
    """An upright thread spool centred at (cx, cy); s = 1 is 160 px tall."""
    w = 110 * s
    h = 160 * s
    x0 = cx - w / 2
    y0 = cy - h / 2
    cap = 24 * s
    b = f'<rect x="{x0:.1f}" y="{y0:.1f}" width="{w:.1f}" height="{cap:.1f}" rx="{cap * 0.4:.1f}" fill="#d7a86e" {o(7 * s)}/>\n'
    b += f'<rect x="{x0 + 14 * s:.1f}" y="{y0 + cap:.1f}" width="{w - 28 * s:.1f}" height="{h - 2 * cap:.1f}" fill="{thread}" {o(7 * s)}/>\n'
    lines = " ".join(f"M{x0 + 14 * s:.1f} {y:.1f} Q{cx:.1f} {y + 8 * s:.1f} {x0 + w - 14 * s:.1f} {y:.1f}"
                     for y in [y0 + cap + k * 16 * s for k in range(1, int((h - 2 * cap) / (16 * s)))])
    b += f'<path d="{lines}" fill="none" stroke="{thread_dark}" stroke-width="{4 * s:.1f}" stroke-linecap="round"/>\n'
    b += f'<rect x="{x0 + 22 * s:.1f}" y="{y0 + cap:.1f}" width="{12 * s:.1f}" height="{h - 2 * cap:.1f}" fill="#ffffff" fill-opacity="0.3"/>\n'
    b += f'<rect x="{x0:.1f}" y="{y0 + h - cap:.1f}" width="{w:.1f}" height="{cap:.1f}" rx="{cap * 0.4:.1f}" fill="#d7a86e" {o(7 * s)}/>\n'
    return b


def needle_big(x0, y0, x1, y1, width):
    """A silver needle from the eye end (x0, y0) to the point (x1, y1); returns (svg, eye position)."""
    ang = math.atan2(y1 - y0, x1 - x0)
    ux, uy = math.cos(ang), math.sin(ang)
    nx, ny = -uy, ux
    w = width / 2
    a = (x0 + nx * w, y0 + ny * w)
    c = (x0 - nx * w, y0 - ny * w)
    back = (x0 - ux * w * 1.6, y0 - uy * w * 1.6)
    d = f"M{a[0]:.1f} {a[1]:.1f} L{x1:.1f} {y1:.1f} L{c[0]:.1f} {c[1]:.1f} Q{back[0]:.1f} {back[1]:.1f} {a[0]:.1f} {a[1]:.1f} Z"
    b = f'<path d="{d}" fill="#dfe6ea" {o(7)}/>\n'
    ex, ey = x0 + ux * width * 0.7, y0 + uy * width * 0.7
    b += (f'<ellipse cx="{ex:.1f}" cy="{ey:.1f}" rx="{width * 0.5:.1f}" ry="{width * 0.16:.1f}" fill="{OUTLINE}" '
          f'transform="rotate({math.degrees(ang):.1f} {ex:.1f} {ey:.1f})"/>\n')
    b += (f'<path d="M{x0 + ux * width * 1.6 + nx * w * 0.4:.1f} {y0 + uy * width * 1.6 + ny * w * 0.4:.1f} '
          f'L{x1 - ux * width * 3 + nx * 1:.1f} {y1 - uy * width * 3 + ny * 1:.1f}" stroke="#ffffff" stroke-width="4" stroke-linecap="round"/>\n')
    return b, (ex, ey)


def thread_line(points, colour, width=10):
    d = "M" + " L".join(f"{x:.1f} {y:.1f}" for x, y in points)
    return (f'<path d="{d}" fill="none" stroke="{OUTLINE}" stroke-width="{width + 8}" stroke-linecap="round" stroke-linejoin="round"/>\n'
            f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}" stroke-linecap="round" stroke-linejoin="round"/>\n')


def heart(cx, cy, s, fill, opacity=None):
    op = f' fill-opacity="{opacity}"' if opacity else ""
    return (f'<path d="M{cx} {cy + 0.9 * s:.1f} C{cx - 0.2 * s:.1f} {cy + 0.6 * s:.1f} {cx - 1.05 * s:.1f} {cy + 0.2 * s:.1f} {cx - s:.1f} {cy - 0.3 * s:.1f} '
            f'C{cx - 0.95 * s:.1f} {cy - 0.9 * s:.1f} {cx - 0.2 * s:.1f} {cy - s:.1f} {cx} {cy - 0.5 * s:.1f} '
            f'C{cx + 0.2 * s:.1f} {cy - s:.1f} {cx + 0.95 * s:.1f} {cy - 0.9 * s:.1f} {cx + s:.1f} {cy - 0.3 * s:.1f} '
            f'C{cx + 1.05 * s:.1f} {cy + 0.2 * s:.1f} {cx + 0.2 * s:.1f} {cy + 0.6 * s:.1f} {cx} {cy + 0.9 * s:.1f} Z" fill="{fill}"{op}/>\n')


def star(cx, cy, r, fill, sw=5, opacity=None):
    pts = star_pts(cx, cy, r, r * 0.45)
    d = "M" + " L".join(f"{x:.1f} {y:.1f}" for x, y in pts) + " Z"
    op = f' fill-opacity="{opacity}"' if opacity else ""
    stroke = f' {o(sw)}' if sw else ""
    return f'<path d="{d}" fill="{fill}"{op}{stroke}/>\n'


# ---------------------------------------------------------------- loading screen


def bg_loading():
    b = "<defs>\n" + vgradient("sky", "#fde4f2", "#e6dcff") + "</defs>\n"
    b += '<rect x="0" y="0" width="1500" height="1000" fill="url(#sky)"/>\n'
    for cx, cy, r in ((200, 180, 150), (1320, 760, 190), (760, 120, 90), (1080, 300, 60), (420, 720, 80)):
        b += f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#ffffff" fill-opacity="0.35"/>\n'
    for cx, cy, s in ((300, 480, 24), (1180, 160, 20), (1400, 440, 18), (560, 880, 16), (960, 860, 22)):
        b += heart(cx, cy, s, "#ff8fb8", 0.45)
    for cx, cy, r in ((110, 380, 18), (1040, 520, 14), (640, 300, 12), (1420, 620, 16)):
        b += star(cx, cy, r, "#ffffff", 0, 0.8)
    # The thread runs from the spool along the bottom, loops, and climbs to the needle at the top right.
    pts = []
    pts += cubic((250, 870), (480, 980), (640, 820), (760, 880), 30)
    pts += cubic((760, 880), (880, 940), (980, 980), (1060, 900), 30, False)
    pts += cubic((1060, 900), (1160, 800), (1000, 720), (1080, 660), 30, False)
    pts += cubic((1080, 660), (1160, 600), (1300, 700), (1330, 560), 30, False)
    pts += cubic((1330, 560), (1360, 420), (1260, 330), (1300, 250), 30, False)
    b += f'<path d="{dashes(pts, 34, 22)}" fill="none" stroke="#c2185b" stroke-opacity="0.25" stroke-width="16" stroke-linecap="round" transform="translate(0 6)"/>\n'
    b += f'<path d="{dashes(pts, 34, 22)}" fill="none" stroke="#f06292" stroke-width="12" stroke-linecap="round"/>\n'
    b += thread_line([(1300, 250), (1318, 206), (1336, 186)], "#f06292", 10)
    nb, eye = needle_big(1330, 190, 1460, 30, 26)
    b += nb
    b += spool(170, 830, 1.25, "#f06292", "#c2185b")
    b += thread_line([(230, 860), (250, 870)], "#f06292", 10)
    for cx, cy, r, c in ((70, 620, 34, "#4fc3f7"), (1430, 900, 40, "#ffd54f"), (90, 90, 30, "#81c784"),
                         (1180, 950, 26, "#ba68c8"), (400, 940, 22, "#ff8a65")):
        b += button_icon(cx, cy, r, c)
    return svg(1500, 1000, b, "loading screen background")


# ---------------------------------------------------------------- main menu


def mannequin(cx, top, s, dress, dress_dark):
    """A dress form on a stand wearing a little dress; top is the neck."""
    b = f'<path d="M{cx} {top + 230 * s:.1f} L{cx} {top + 330 * s:.1f}" stroke="{OUTLINE}" stroke-width="{16 * s:.1f}" stroke-linecap="round"/>\n'
    b += f'<path d="M{cx} {top + 230 * s:.1f} L{cx} {top + 330 * s:.1f}" stroke="#a1887f" stroke-width="{8 * s:.1f}" stroke-linecap="round"/>\n'
    b += f'<path d="M{cx - 50 * s:.1f} {top + 340 * s:.1f} L{cx + 50 * s:.1f} {top + 340 * s:.1f}" stroke="{OUTLINE}" stroke-width="{20 * s:.1f}" stroke-linecap="round"/>\n'
    b += f'<path d="M{cx - 50 * s:.1f} {top + 340 * s:.1f} L{cx + 50 * s:.1f} {top + 340 * s:.1f}" stroke="#a1887f" stroke-width="{10 * s:.1f}" stroke-linecap="round"/>\n'
    b += f'<rect x="{cx - 10 * s:.1f}" y="{top - 22 * s:.1f}" width="{20 * s:.1f}" height="{30 * s:.1f}" rx="{6 * s:.1f}" fill="#f5e1c8" {o(6 * s)}/>\n'
    b += f'<circle cx="{cx}" cy="{top - 28 * s:.1f}" r="{12 * s:.1f}" fill="#a1887f" {o(6 * s)}/>\n'
    d = (f"M{cx - 40 * s:.1f} {top:.1f} Q{cx} {top - 12 * s:.1f} {cx + 40 * s:.1f} {top:.1f} Q{cx + 62 * s:.1f} {top + 10 * s:.1f} {cx + 58 * s:.1f} {top + 40 * s:.1f} "
         f"L{cx + 34 * s:.1f} {top + 100 * s:.1f} L{cx + 90 * s:.1f} {top + 230 * s:.1f} Q{cx} {top + 262 * s:.1f} {cx - 90 * s:.1f} {top + 230 * s:.1f} "
         f"L{cx - 34 * s:.1f} {top + 100 * s:.1f} L{cx - 58 * s:.1f} {top + 40 * s:.1f} Q{cx - 62 * s:.1f} {top + 10 * s:.1f} {cx - 40 * s:.1f} {top:.1f} Z")
    b += f'<path d="{d}" fill="{dress}" {o(7 * s)}/>\n'
    b += f'<path d="M{cx - 36 * s:.1f} {top + 100 * s:.1f} L{cx + 36 * s:.1f} {top + 100 * s:.1f}" stroke="{dress_dark}" stroke-width="{12 * s:.1f}" stroke-linecap="round"/>\n'
    for k in range(-2, 3):
        b += f'<circle cx="{cx + k * 28 * s:.1f}" cy="{top + (170 + abs(k) * 8) * s:.1f}" r="{7 * s:.1f}" fill="#ffffff"/>\n'
    for k in (-1, 1):
        b += f'<circle cx="{cx + k * 20 * s:.1f}" cy="{top + 60 * s:.1f}" r="{6 * s:.1f}" fill="#ffffff"/>\n'
    return b


def fabric_roll_upright(x, y_bottom, w, h, colour, stripe):
    """A bolt of cloth standing on end."""
    b = f'<rect x="{x}" y="{y_bottom - h}" width="{w}" height="{h}" rx="{w * 0.2:.1f}" fill="{colour}" {o(6)}/>\n'
    b += f'<rect x="{x + w * 0.3:.1f}" y="{y_bottom - h + 6}" width="{w * 0.16:.1f}" height="{h - 12}" fill="{stripe}" fill-opacity="0.8"/>\n'
    b += f'<rect x="{x + w * 0.08:.1f}" y="{y_bottom - h + 8}" width="{w * 0.1:.1f}" height="{h - 16}" rx="3" fill="#ffffff" fill-opacity="0.35"/>\n'
    return b


def bg_menu():
    b = "<defs>\n" + vgradient("sky", "#9fdcff", "#e6f7ff") + vgradient("glass", "#d6f1ff", "#a9dcf5") + "</defs>\n"
    b += '<rect x="0" y="0" width="1500" height="1000" fill="url(#sky)"/>\n'
    # Sun and clouds.
    rays = " ".join(f"M{120 + 96 * math.cos(math.radians(a)):.1f} {110 + 96 * math.sin(math.radians(a)):.1f} "
                    f"L{120 + 130 * math.cos(math.radians(a)):.1f} {110 + 130 * math.sin(math.radians(a)):.1f}" for a in range(0, 360, 30))
    b += f'<path d="{rays}" stroke="#ffca28" stroke-width="14" stroke-linecap="round"/>\n'
    b += f'<circle cx="120" cy="110" r="78" fill="#ffe066" {o(7)}/>\n'
    b += '<circle cx="96" cy="86" r="22" fill="#ffffff" fill-opacity="0.5"/>\n'
    b += cloud(1330, 100, 1.0)
    b += cloud(420, 70, 0.7)
    # Building.
    b += f'<rect x="130" y="150" width="1240" height="740" fill="#ffd3e2" {o(8)}/>\n'
    bricks = " ".join(f"M{x} {y} h60" for y in range(470, 880, 50) for x in range(150 + (y // 50 % 2) * 40, 1340, 160))
    b += f'<path d="{bricks}" stroke="#f8a5c2" stroke-width="8" stroke-linecap="round"/>\n'
    b += f'<rect x="110" y="130" width="1280" height="46" rx="14" fill="#ff8fb1" {o(8)}/>\n'
    b += '<rect x="130" y="140" width="1240" height="10" rx="5" fill="#ffffff" fill-opacity="0.4"/>\n'
    # Sign board with spool and scissors-free motifs on either side.
    b += f'<rect x="390" y="196" width="720" height="130" rx="40" fill="#fff8e7" {o(8)}/>\n'
    b += f'<rect x="408" y="212" width="684" height="98" rx="30" fill="none" stroke="#f8a5c2" stroke-width="5"/>\n'
    b += spool(300, 262, 0.62, "#7e57c2", "#5e35b1")
    b += spool(1200, 262, 0.62, "#26a69a", "#00796b")
    # Awning: scalloped pink and white stripes.
    stripes = ""
    for k in range(14):
        x = 150 + k * 86
        col = "#ff6f91" if k % 2 == 0 else "#ffffff"
        stripes += f'<path d="M{x} 350 L{x + 86} 350 L{x + 86} 420 Q{x + 43} 466 {x} 420 Z" fill="{col}"/>\n'
    b += stripes
    scallop = "M150 350 L1354 350 L1354 420 " + " ".join(f"Q{1354 - k * 86 - 43} 466 {1354 - (k + 1) * 86} 420" for k in range(14)) + " Z"
    b += f'<path d="{scallop}" fill="none" {o(8)}/>\n'
    b += f'<rect x="136" y="336" width="1232" height="28" rx="12" fill="#e0456f" {o(8)}/>\n'
    b += '<rect x="150" y="372" width="1204" height="18" fill="#3b2a4a" fill-opacity="0.1"/>\n'
    # Left window with a mannequin.
    b += f'<rect x="186" y="486" width="390" height="330" rx="20" fill="url(#glass)" {o(8)}/>\n'
    b += mannequin(381, 548, 0.78, "#ff80ab", "#c2185b")
    b += '<path d="M220 520 L290 520 L210 640 Z M520 510 L550 510 L470 620 L450 620 Z" fill="#ffffff" fill-opacity="0.45"/>\n'
    b += f'<rect x="170" y="806" width="422" height="30" rx="10" fill="#fff8e7" {o(7)}/>\n'
    # Right window with bolts of cloth and spools.
    b += f'<rect x="924" y="486" width="390" height="330" rx="20" fill="url(#glass)" {o(8)}/>\n'
    for i, (c, s) in enumerate((("#4fc3f7", "#ffffff"), ("#ffd54f", "#ff7043"), ("#81c784", "#ffffff"),
                                ("#ba68c8", "#f48fb1"), ("#ff8a65", "#ffffff"))):
        b += fabric_roll_upright(950 + i * 62, 800, 54, 200 + (i % 2) * 60, c, s)
    b += spool(1258, 744, 0.45, "#ef5350", "#b71c1c")
    b += '<path d="M960 520 L1030 520 L950 640 Z M1260 510 L1290 510 L1210 620 L1190 620 Z" fill="#ffffff" fill-opacity="0.45"/>\n'
    b += f'<rect x="908" y="806" width="422" height="30" rx="10" fill="#fff8e7" {o(7)}/>\n'
    # Door.
    b += f'<path d="M640 890 L640 560 Q640 470 750 470 Q860 470 860 560 L860 890 Z" fill="#26a69a" {o(8)}/>\n'
    b += f'<path d="M670 880 L670 570 Q670 500 750 500 Q830 500 830 570 L830 880 Z" fill="#4db6ac" {o(5)}/>\n'
    b += f'<circle cx="750" cy="580" r="46" fill="url(#glass)" {o(6)}/>\n'
    b += heart(750, 584, 22, "#ff6f91")
    b += f'<circle cx="808" cy="720" r="14" fill="#ffd54f" {o(5)}/>\n'
    b += f'<rect x="620" y="880" width="260" height="22" rx="8" fill="#b0a090" {o(6)}/>\n'
    # Pavement and flower pots.
    b += f'<rect x="0" y="890" width="1500" height="110" fill="#e8dcc8"/>\n'
    b += f'<path d="M0 890 L1500 890" {o(8)}/>\n'
    b += " ".join(f'<path d="M{x} 900 L{x - 40} 1000" stroke="#cdbfa8" stroke-width="6"/>' for x in range(100, 1500, 200)) + "\n"
    for cx in (70, 1430):
        for dx, dy, c in ((-40, -70, "#ff6f91"), (0, -100, "#ffd54f"), (40, -70, "#ba68c8"), (-10, -50, "#4fc3f7")):
            b += f'<path d="M{cx} 860 L{cx + dx} {860 + dy}" stroke="#43a047" stroke-width="8"/>\n'
        b += f'<ellipse cx="{cx}" cy="800" rx="70" ry="56" fill="#66bb6a" {o(7)}/>\n'
        for dx, dy, c in ((-36, -30, "#ff6f91"), (10, -50, "#ffd54f"), (40, -10, "#ba68c8"), (-10, 0, "#4fc3f7")):
            b += f'<circle cx="{cx + dx}" cy="{800 + dy}" r="16" fill="{c}" {o(5)}/>\n'
            b += f'<circle cx="{cx + dx}" cy="{800 + dy}" r="5" fill="#fff59d"/>\n'
        b += f'<path d="M{cx - 56} 836 L{cx + 56} 836 L{cx + 44} 930 L{cx - 44} 930 Z" fill="#ff8a65" {o(7)}/>\n'
        b += f'<rect x="{cx - 64}" y="828" width="128" height="24" rx="8" fill="#ff7043" {o(7)}/>\n'
    return svg(1500, 1000, b, "main menu background: tailor shop front")


# ---------------------------------------------------------------- order counter


def rolls_lying(x, y_bottom, colours):
    """Bolts of cloth lying on a shelf, seen from the front: round ends stacked in a pyramid."""
    b = ""
    r = 34
    pos = []
    n = len(colours)
    row0 = min(n, 3)
    for i in range(row0):
        pos.append((x + r + i * 2 * r, y_bottom - r))
    for i in range(n - row0):
        pos.append((x + 2 * r + i * 2 * r, y_bottom - 3 * r + 6))
    for (cx, cy), (c, d) in zip(pos, colours):
        b += f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{c}" {o(6)}/>\n'
        b += f'<path d="M{cx} {cy} m-22 0 a22 22 0 1 1 22 22 a14 14 0 1 1 -14 -14 a6 6 0 1 1 6 6" fill="none" stroke="{d}" stroke-width="5" stroke-linecap="round"/>\n'
        b += f'<circle cx="{cx}" cy="{cy}" r="7" fill="#fff3e0" {o(4)}/>\n'
    return b


def folded_stack(x, y_bottom, w, colours):
    b = ""
    y = y_bottom
    for c in colours:
        b += f'<rect x="{x}" y="{y - 34}" width="{w}" height="34" rx="12" fill="{c}" {o(6)}/>\n'
        b += f'<rect x="{x + 12}" y="{y - 27}" width="{w * 0.4:.1f}" height="7" rx="3.5" fill="#ffffff" fill-opacity="0.45"/>\n'
        y -= 34
    return b


def button_jar(cx, y_bottom, s=1.0):
    w, h = 110 * s, 130 * s
    x0, y0 = cx - w / 2, y_bottom - h
    b = f'<rect x="{x0 + 14 * s:.1f}" y="{y0 - 22 * s:.1f}" width="{w - 28 * s:.1f}" height="{26 * s:.1f}" rx="{8 * s:.1f}" fill="#ff8fb1" {o(6)}/>\n'
    b += f'<rect x="{x0:.1f}" y="{y0:.1f}" width="{w:.1f}" height="{h:.1f}" rx="{28 * s:.1f}" fill="#e1f5fe" {o(6)}/>\n'
    for i, (dx, dy, c) in enumerate(((-26, 80, "#ef5350"), (6, 92, "#ffd54f"), (30, 70, "#4fc3f7"), (-14, 50, "#81c784"),
                                     (20, 40, "#ba68c8"), (-30, 104, "#ff8a65"), (28, 104, "#ffffff"))):
        b += button_icon(round(cx + dx * s), round(y0 + dy * s), round(15 * s), c)
    b += f'<rect x="{x0 + 12 * s:.1f}" y="{y0 + 12 * s:.1f}" width="{12 * s:.1f}" height="{h - 30 * s:.1f}" rx="6" fill="#ffffff" fill-opacity="0.6"/>\n'
    return b


def wall_shelf(x0, x1, y):
    b = f'<rect x="{x0}" y="{y}" width="{x1 - x0}" height="26" rx="8" fill="#d39b5f" {o(7)}/>\n'
    b += f'<rect x="{x0 + 6}" y="{y + 4}" width="{x1 - x0 - 12}" height="6" rx="3" fill="#ffffff" fill-opacity="0.35"/>\n'
    for x in (x0 + 40, x1 - 60):
        b += f'<path d="M{x} {y + 26} L{x} {y + 70} L{x + 20} {y + 26}" fill="#b07a42" {o(6)}/>\n'
    return b


def counter_piece(y_top=700, height=300):
    """The shop counter: a wooden top edged with a measuring tape and a pink front with panels."""
    b = f'<rect x="-10" y="{y_top + 30}" width="1520" height="{height}" fill="#ffb3cb" {o(8)}/>\n'
    for x in (60, 420, 780, 1140):
        b += f'<rect x="{x}" y="{y_top + 90}" width="300" height="{height - 130}" rx="26" fill="#ffc8da" {o(6)}/>\n'
        b += heart(x + 150, y_top + 90 + (height - 130) / 2, 30, "#ff8fb1")
    b += f'<rect x="-10" y="{y_top}" width="1520" height="44" rx="10" fill="#d39b5f" {o(8)}/>\n'
    b += f'<rect x="0" y="{y_top + 6}" width="1500" height="10" fill="#ffffff" fill-opacity="0.35"/>\n'
    # Measuring tape along the front edge.
    b += f'<rect x="-10" y="{y_top + 44}" width="1520" height="36" fill="#ffe066" {o(6)}/>\n'
    ticks = " ".join(f"M{x} {y_top + 47} L{x} {y_top + (66 if x % 50 == 0 else 58)}" for x in range(10, 1500, 25))
    b += f'<path d="{ticks}" stroke="{OUTLINE}" stroke-width="4" stroke-linecap="round"/>\n'
    dots = " ".join(f"M{x} {y_top + 70} m-4 0 a4 4 0 1 0 8 0 a4 4 0 1 0 -8 0" for x in range(110, 1500, 100))
    b += f'<path d="{dots}" fill="#e53935"/>\n'
    return b


def bg_counter():
    b = "<defs>\n" + vgradient("wall", "#fff6d6", "#ffe9b8") + "</defs>\n"
    b += '<rect x="0" y="0" width="1500" height="1000" fill="url(#wall)"/>\n'
    b += "".join(f'<rect x="{x}" y="0" width="40" height="560" fill="#ffe2a0" fill-opacity="0.6"/>\n' for x in range(30, 1500, 120))
    b += '<rect x="0" y="560" width="1500" height="440" fill="#c8ecdc"/>\n'
    b += "".join(f'<path d="M{x} 590 L{x} 1000" stroke="#a8dcc4" stroke-width="8"/>\n' for x in range(60, 1500, 90))
    b += f'<rect x="-10" y="548" width="1520" height="34" fill="#ffffff" {o(7)}/>\n'
    # Window with curtains in the middle of the wall.
    b += f'<rect x="560" y="90" width="380" height="300" rx="26" fill="#bfe9ff" {o(8)}/>\n'
    b += cloud(700, 200, 0.55)
    b += '<path d="M590 120 L650 120 L580 220 Z" fill="#ffffff" fill-opacity="0.5"/>\n'
    b += f'<path d="M750 90 L750 390 M560 240 L940 240" {o(10)}/>\n'
    b += f'<path d="M750 90 L750 390 M560 240 L940 240" stroke="#ffffff" stroke-width="4"/>\n'
    for side in (-1, 1):
        x = 560 if side < 0 else 940
        d = (f"M{x - side * 20} 70 L{x + side * 70} 70 Q{x + side * 30} 230 {x + side * 90} 410 "
             f"L{x - side * 30} 410 Q{x - side * 10} 240 {x - side * 20} 70 Z")
        b += f'<path d="{d}" fill="#ff8fb1" {o(7)}/>\n'
        b += f'<path d="M{x + side * 20} 90 Q{x} 240 {x + side * 30} 400" fill="none" stroke="#e0456f" stroke-width="6" stroke-linecap="round"/>\n'
    b += f'<rect x="530" y="56" width="440" height="26" rx="13" fill="#d39b5f" {o(7)}/>\n'
    # Shelves left and right with cloth, spools and a jar of buttons.
    b += wall_shelf(40, 480, 300)
    b += rolls_lying(60, 300, [("#4fc3f7", "#0288d1"), ("#ffd54f", "#f9a825"), ("#f48fb1", "#c2185b"),
                              ("#81c784", "#388e3c"), ("#ba68c8", "#7b1fa2")])
    b += spool(330, 240, 0.75, "#ef5350", "#b71c1c")
    b += spool(420, 240, 0.75, "#26a69a", "#00796b")
    b += wall_shelf(1020, 1460, 300)
    b += button_jar(1100, 300)
    b += folded_stack(1190, 300, 150, ["#ff8a65", "#4fc3f7", "#fff176", "#ce93d8"])
    b += spool(1400, 240, 0.75, "#7e57c2", "#4527a0")
    b += wall_shelf(40, 480, 500)
    b += folded_stack(70, 500, 150, ["#81c784", "#f48fb1", "#90caf9"])
    b += button_jar(300, 500, 0.9)
    b += spool(420, 440, 0.75, "#ffb300", "#e65100")
    b += wall_shelf(1020, 1460, 500)
    b += rolls_lying(1060, 500, [("#ef5350", "#b71c1c"), ("#fff176", "#fbc02d"), ("#4dd0e1", "#00838f"),
                                ("#ff8a65", "#d84315"), ("#9575cd", "#512da8")])
    b += spool(1330, 440, 0.75, "#ec407a", "#ad1457")
    # Clock between shelf and window.
    b += f'<circle cx="750" cy="470" r="52" fill="#ffffff" {o(8)}/>\n'
    b += f'<path d="M750 470 L750 436 M750 470 L776 482" {o(8)} stroke-linecap="round"/>\n'
    b += "".join(f'<circle cx="{750 + 38 * math.cos(math.radians(a)):.1f}" cy="{470 + 38 * math.sin(math.radians(a)):.1f}" r="4" fill="{OUTLINE}"/>\n' for a in range(0, 360, 90))
    b += counter_piece()
    return svg(1500, 1000, b, "order counter background; the counter's top is at y 700 (-2 units)")


def counter_front():
    """The counter alone (15 x 3 units, world centre y -3.5) to draw in front of the customer."""
    body = counter_piece(0, 300)
    return svg(1500, 300, body, "front of the shop counter; place at (0, -3.5), 15 x 3 units, in front of the customer")


def counter_drawer():
    """One heart drawer of the counter's front, drawn over its place there (3.12 x 1.82 units) so that it
    can slide out when tapped."""
    body = f'<rect x="6" y="6" width="300" height="170" rx="26" fill="#ffc8da" {o(6)}/>\n'
    body += heart(156, 91, 30, "#ff8fb1")
    return svg(312, 182, body, "heart drawer of the counter front, 3.12 x 1.82 units over its place")


# ---------------------------------------------------------------- final showcase


def bg_showcase():
    b = "<defs>\n" + vgradient("wall", "#f3e5ff", "#ffe6f2") + vgradient("floor", "#e9b98a", "#d39b5f")
    b += vgradient("light", "#fffde7", "#fffde7") + vgradient("mirror", "#e3f6ff", "#b8e2f8") + "</defs>\n"
    b += '<rect x="0" y="0" width="1500" height="1000" fill="url(#wall)"/>\n'
    # Wallpaper of little stars and hearts.
    for y in range(160, 760, 120):
        for x in range(200 + (y // 120 % 2) * 60, 1340, 120):
            b += star(x, y, 12, "#ffffff", 0, 0.7) if (x // 60 + y // 120) % 2 else heart(x, y, 12, "#ffffff", 0.7)
    # Spotlight on the stage.
    b += '<path d="M640 0 L860 0 L1100 860 L400 860 Z" fill="#fffde7" fill-opacity="0.6"/>\n'
    # Floor.
    b += '<rect x="0" y="760" width="1500" height="240" fill="url(#floor)"/>\n'
    planks = " ".join(f"M{x} 760 L{x + (x - 750) * 0.35:.1f} 1000" for x in range(-150, 1700, 120))
    b += f'<path d="{planks}" stroke="#b07a42" stroke-width="5" stroke-opacity="0.6"/>\n'
    b += f'<path d="M0 760 L1500 760" {o(8)}/>\n'
    b += '<rect x="0" y="748" width="1500" height="16" fill="#ffffff"/>\n'
    b += f'<path d="M0 748 L1500 748" {o(6)}/>\n'
    # Round stage where the customer stands.
    b += f'<ellipse cx="750" cy="880" rx="380" ry="80" fill="#c2185b" {o(8)}/>\n'
    b += f'<ellipse cx="750" cy="866" rx="380" ry="72" fill="#ff6f91" {o(8)}/>\n'
    b += '<ellipse cx="750" cy="862" rx="330" ry="52" fill="#ff8fb1"/>\n'
    b += '<ellipse cx="690" cy="842" rx="160" ry="14" fill="#ffffff" fill-opacity="0.4"/>\n'
    # Standing mirror on the left.
    b += f'<path d="M300 720 L250 860 M300 720 L350 860" {o(16)} stroke-linecap="round"/>\n'
    b += f'<path d="M300 720 L250 860 M300 720 L350 860" stroke="#ffca28" stroke-width="8" stroke-linecap="round"/>\n'
    b += f'<ellipse cx="300" cy="470" rx="150" ry="250" fill="#ffca28" {o(8)}/>\n'
    b += f'<ellipse cx="300" cy="470" rx="122" ry="222" fill="url(#mirror)" {o(6)}/>\n'
    b += '<path d="M230 330 L290 300 L220 520 L200 500 Z M330 620 L380 560 L370 640 Z" fill="#ffffff" fill-opacity="0.7"/>\n'
    for a in range(0, 360, 30):
        x = 300 + 150 * math.cos(math.radians(a))
        y = 470 + 250 * math.sin(math.radians(a))
        b += f'<circle cx="{x:.1f}" cy="{y:.1f}" r="9" fill="#fff59d" {o(4)}/>\n'
    b += heart(300, 206, 26, "#ff6f91")
    # A rack with two dresses on hangers on the right.
    b += f'<path d="M1040 300 L1040 740 M1340 300 L1340 740 M1030 300 L1350 300 M1000 740 L1080 740 M1300 740 L1380 740" {o(16)} stroke-linecap="round"/>\n'
    b += '<path d="M1040 300 L1040 740 M1340 300 L1340 740 M1030 300 L1350 300 M1000 740 L1080 740 M1300 740 L1380 740" stroke="#b0bec5" stroke-width="8" stroke-linecap="round"/>\n'
    for cx, c, d in ((1130, "#4fc3f7", "#0288d1"), (1250, "#ffd54f", "#f9a825")):
        b += f'<path d="M{cx} 300 L{cx} 318 M{cx - 40} 346 L{cx} 318 L{cx + 40} 346" fill="none" {o(6)} stroke-linecap="round"/>\n'
        dd = (f"M{cx - 30} 340 L{cx + 30} 340 L{cx + 34} 420 L{cx + 70} 560 Q{cx} 584 {cx - 70} 560 L{cx - 34} 420 Z")
        b += f'<path d="{dd}" fill="{c}" {o(7)}/>\n'
        b += f'<path d="M{cx - 34} 420 L{cx + 34} 420" stroke="{d}" stroke-width="12"/>\n'
        b += "".join(f'<circle cx="{cx + k * 26}" cy="{500 + abs(k) * 8}" r="7" fill="#ffffff"/>\n' for k in (-1, 0, 1))
    # Curtains and the valance.
    for side in (-1, 1):
        x = 0 if side < 0 else 1500
        d = (f"M{x} 0 L{x - side * 180} 0 Q{x - side * 110} 360 {x - side * 170} 980 L{x} 980 Z")
        b += f'<path d="{d}" fill="#e53958" {o(8)}/>\n'
        folds = " ".join(f"M{x - side * k} 60 Q{x - side * (k - 30)} 500 {x - side * (k + 10)} 960" for k in (50, 100, 140))
        b += f'<path d="{folds}" fill="none" stroke="#b71c3c" stroke-width="10" stroke-linecap="round"/>\n'
        b += f'<path d="M{x - side * 40} 60 Q{x - side * 30} 500 {x - side * 40} 960" fill="none" stroke="#ff8fa6" stroke-width="8" stroke-linecap="round"/>\n'
        b += f'<path d="M{x} 520 Q{x - side * 130} 540 {x - side * 150} 500" fill="none" {o(18)} stroke-linecap="round"/>\n'
        b += f'<path d="M{x} 520 Q{x - side * 130} 540 {x - side * 150} 500" fill="none" stroke="#ffca28" stroke-width="10" stroke-linecap="round"/>\n'
    val = "M0 0 L1500 0 L1500 90 " + " ".join(f"Q{1500 - k * 125 - 62.5} 150 {1500 - (k + 1) * 125} 90" for k in range(12)) + " Z"
    b += f'<path d="{val}" fill="#c2185b" {o(8)}/>\n'
    b += '<rect x="0" y="0" width="1500" height="40" fill="#ad1457"/>\n'
    b += f'<path d="M0 40 L1500 40" {o(6)}/>\n'
    # String of lights under the valance.
    cols = ["#ffeb3b", "#4fc3f7", "#ff8fb1", "#81c784", "#ffffff"]
    b += f'<path d="M210 170 Q750 260 1290 170" fill="none" {o(5)}/>\n'
    for k in range(1, 14):
        t = k / 14
        x = (1 - t) ** 2 * 210 + 2 * (1 - t) * t * 750 + t * t * 1290
        y = (1 - t) ** 2 * 170 + 2 * (1 - t) * t * 260 + t * t * 170
        b += f'<circle cx="{x:.1f}" cy="{y + 16:.1f}" r="13" fill="{cols[k % 5]}" {o(5)}/>\n'
        b += f'<circle cx="{x:.1f}" cy="{y + 16:.1f}" r="24" fill="{cols[k % 5]}" fill-opacity="0.25"/>\n'
    return svg(1500, 1000, b, "final showcase background: a little stage with a mirror")


def dressing_screen():
    """A folding dressing screen standing in front of the showcase's right curtain (2.9 x 8.4 units): the
    customer walks behind it with her new dress. Three panels of pink cloth with hearts in wooden frames,
    arched at the top, on little feet; the screen is drawn over the figures, so it hides whoever is behind."""
    w, h = 290, 840
    b = f'<ellipse cx="150" cy="826" rx="150" ry="12" fill="{OUTLINE}" fill-opacity="0.18"/>\n'
    panels = ((6, 96, 70), (98, 190, 40), (192, 284, 70))
    for x0, x1, top in panels:
        cx = (x0 + x1) / 2
        r = (x1 - x0) / 2
        frame = f"M{x0} 800 L{x0} {top + r} A{r} {r} 0 0 1 {x1} {top + r} L{x1} 800 Z"
        b += f'<path d="{frame}" fill="#c98b4f" {o(7)}/>\n'
        i0, i1, ir = x0 + 12, x1 - 12, r - 12
        cloth = f"M{i0} 786 L{i0} {top + r} A{ir} {ir} 0 0 1 {i1} {top + r} L{i1} 786 Z"
        b += f'<path d="{cloth}" fill="#ff8fb1" {o(5)}/>\n'
        # Soft folds and a row of hearts down the cloth.
        b += f'<path d="M{cx - 18} {top + r + 10} L{cx - 18} 776 M{cx + 20} {top + r + 10} L{cx + 20} 776" stroke="#f06292" stroke-width="8" stroke-linecap="round"/>\n'
        b += f'<path d="M{i0 + 8} {top + r + 6} L{i0 + 8} 776" stroke="#ffffff" stroke-width="6" stroke-opacity="0.45" stroke-linecap="round"/>\n'
        for k, y in enumerate(range(top + 120, 760, 130)):
            b += heart(cx + (10 if k % 2 else -10), y, 16, "#ffffff", 0.8)
        b += f'<circle cx="{cx}" cy="{top + 8}" r="11" fill="#ffca28" {o(5)}/>\n'
        for fx in (x0 + 10, x1 - 10):
            b += f'<rect x="{fx - 9}" y="796" width="18" height="26" rx="6" fill="#a86d36" {o(5)}/>\n'
    # Hinges between the panels.
    for x in (97, 191):
        for y in (250, 560):
            b += f'<rect x="{x - 6}" y="{y}" width="12" height="30" rx="4" fill="#ffe082" {o(4)}/>\n'
    return svg(w, h, b, "final showcase: a folding dressing screen in front of the right curtain")


def art():
    """The full-view backgrounds, the counter's front and drawer, the showcase's screen: file name -> text."""
    return {
        "bg_loading.svg": bg_loading(),
        "bg_menu.svg": bg_menu(),
        "bg_counter.svg": bg_counter(),
        "counter_front.svg": counter_front(),
        "counter_drawer.svg": counter_drawer(),
        "bg_showcase.svg": bg_showcase(),
        "dressing_screen.svg": dressing_screen(),
    }
