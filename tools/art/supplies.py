"""Draws the supplies, checkout and tailoring-tool sprites (SVG + palettes).

Every sprite is drawn here in code so that outlines, palettes and fabric patterns stay consistent;
the written SVG files are what the game loads.
"""
import math

from palette import CLOTH_PAL, NINE, OUTLINE, P, SIX, THREAD
from svg import (Fabric, Shape, circle, cloth_shape, defs, ellipse, f, group, heart_path, line, lingrad,
                 pal_lines, path, poly, polyline, pts_d, radgrad, rect, ring, rounded_poly_d,
                 rounded_rect_shape, slab_shape, star_points, svg, tube)

FILES = {}


def emit(name, text):
    FILES[name] = text


def thread_pal(kind_comment):
    return pal_lines(THREAD, lambda m, d, l: [m, d, l], f"{kind_comment}: main dark light (thread colours)")


# ---------------------------------------------------------------------------------------------
# Fabric scales
SMALL = Fabric(s=15, band=10, zig=14)     # 1-unit shop items (5-6 motifs across)
BIG = Fabric(s=50, band=35, zig=50)       # cloth on the table (a motif every 0.5 units)


def towel():
    fab = SMALL
    # three folded layers, folds alternating left and right like a stack of folded fabric
    layers = [
        (12, 62, 78, 24, 12, 4),
        (8, 39, 80, 24, 4, 12),
        (14, 16, 74, 24, 12, 4),
    ]
    body = ellipse(50, 89, 42, 6, fill=OUTLINE, fill_opacity="0.18")
    for x, y, w, h, rl, rr in layers:
        sh = slab_shape(x, y, w, h, rl, rr)
        shade = rect(x + 4, y + h - 8, w - 8, 6, rx=3, fill=OUTLINE, fill_opacity="0.2")
        shade += rect(x + 6, y + 3, w - 14, 4, rx=2, fill="#ffffff", fill_opacity="0.35")
        # the fold: a soft curve near the rounded side
        if rl > rr:
            shade += path(f"M{x + 9},{y + 4} Q{x + 3},{y + h / 2} {x + 9},{y + h - 4}", fill="none", stroke=OUTLINE,
                          stroke_width="1.6", stroke_opacity="0.4", stroke_linecap="round")
        else:
            shade += path(f"M{x + w - 9},{y + 4} Q{x + w - 3},{y + h / 2} {x + w - 9},{y + h - 4}", fill="none",
                          stroke=OUTLINE, stroke_width="1.6", stroke_opacity="0.4", stroke_linecap="round")
        body += cloth_shape(sh, fab, 50, 50, 3.5, shade=shade)
    emit("towel.svg", svg(100, 100, body, "folded cloth; palette = cloth patterns"))
    emit("towel.pal", CLOTH_PAL)


SILVER_STOPS = [("0%", "#ffffff", None), ("45%", "#cfd8dc", None), ("100%", "#90a4ae", None)]
WOOD = "#e8b878"
WOOD_DARK = "#b9854a"


def thread():
    sw = 3.5
    body = ellipse(50, 93, 30, 4.5, fill=OUTLINE, fill_opacity="0.18")
    # wound thread
    body += rect(25, 18, 50, 64, fill=P[1], stroke=OUTLINE, stroke_width=f(sw))
    for y in range(24, 80, 7):
        body += line(26, y, 74, y + 3, stroke=P[2], stroke_width="1.8", stroke_opacity="0.55",
                     stroke_linecap="round")
    body += rect(31, 21, 8, 58, rx=4, fill=P[3], fill_opacity="0.8")
    # loose end of the thread
    body += tube("M73,40 C88,42 92,56 86,70", 3.2, P[1], 1.6)
    # wooden flanges
    for y in (8, 80):
        body += rect(17, y, 66, 12, rx=5, fill=WOOD, stroke=OUTLINE, stroke_width=f(sw))
        body += rect(22, y + 2.5, 44, 3, rx=1.5, fill="#ffffff", fill_opacity="0.5")
    body += ellipse(50, 14, 6, 2.5, fill=WOOD_DARK)
    emit("thread.svg", svg(100, 100, body, "thread spool; slot 1 thread, slot 2 shade, slot 3 highlight"))
    emit("thread.pal", thread_pal("thread spool"))


def needlebox():
    sw = 3.5
    body = ellipse(50, 93, 30, 4.5, fill=OUTLINE, fill_opacity="0.18")
    # glass bottle
    body += rect(22, 30, 56, 60, rx=14, fill="#e1f5fe", stroke=OUTLINE, stroke_width=f(sw))
    # needles inside
    for i, x in enumerate((36, 44, 52, 60)):
        tilt = (i - 1.5) * 3
        body += line(x - tilt, 38, x + tilt, 84, stroke="#78909c", stroke_width="2.6", stroke_linecap="round")
        body += ellipse(x - tilt, 42, 1.2, 2.6, fill="#e1f5fe")
    body += rect(28, 36, 7, 48, rx=3.5, fill="#ffffff", fill_opacity="0.7")
    # label
    body += rect(22, 54, 56, 22, fill=P[1], stroke=OUTLINE, stroke_width="3")
    body += path("M33,65 L62,65", stroke="#ffffff", stroke_width="3.5", stroke_linecap="round")
    body += ellipse(66, 65, 4.5, 3, fill="none", stroke="#ffffff", stroke_width="2.5")
    # cap
    body += rect(34, 22, 32, 10, fill="#b0bec5", stroke=OUTLINE, stroke_width="3")
    body += rect(27, 7, 46, 18, rx=6, fill=P[1], stroke=OUTLINE, stroke_width=f(sw))
    for x in (36, 44, 52, 60):
        body += line(x + 1, 11, x + 1, 21, stroke=P[2], stroke_width="2.5", stroke_linecap="round")
    body += rect(31, 9.5, 30, 2.5, rx=1.2, fill=P[3])
    emit("needlebox.svg", svg(100, 100, body, "bottle of needles; slot 1 cap and label, slot 2 shade, slot 3 light"))
    emit("needlebox.pal", pal_lines(SIX, lambda m, d, l: [m, d, l], "needle box: main dark light"))


# Button looks 1..6: colour, shape and holes (shape slots 1-6, holes 7-8, rim 9).
BUTTON_LOOKS = {1: ("round", 4), 2: ("flower", 4), 3: ("square", 2), 4: ("round", 2), 5: ("flower", 2),
                6: ("square", 4)}


def button_body(sw):
    body = ellipse(50, 92, 34, 5, fill=OUTLINE, fill_opacity="0.18")
    body += circle(50, 50, 40, fill=P[1], stroke=P[2], stroke_width=f(sw))
    pts = []
    for i in range(160):
        a = i * 2 * math.pi / 160
        r = 35 + 8 * abs(math.cos(4 * a))
        pts.append((50 + r * math.cos(a), 50 + r * math.sin(a)))
    body += path(pts_d(pts), fill=P[3], stroke=P[4], stroke_width=f(sw), stroke_linejoin="round")
    body += rect(12, 12, 76, 76, rx=22, fill=P[5], stroke=P[6], stroke_width=f(sw))
    body += circle(50, 50, 26, fill="none", stroke=P[9], stroke_width="4", stroke_opacity="0.6")
    body += path("M27,38 A26,26 0 0 1 38,26", fill="none", stroke="#ffffff", stroke_width="5",
                 stroke_opacity="0.6", stroke_linecap="round")
    body += group(circle(41, 50, 5.5) + circle(59, 50, 5.5), fill=P[7])
    body += group(circle(41, 41, 5) + circle(59, 41, 5) + circle(41, 59, 5) + circle(59, 59, 5), fill=P[8])
    return body


def button_pal():
    lines = ["# button: round fill, round outline, flower fill, flower outline, square fill, square outline,",
             "#         2 holes, 4 holes, rim shade"]
    for n, (name, main, dark, light) in sorted(SIX.items()):
        shape, holes = BUTTON_LOOKS[n]
        c = ["none"] * 9
        idx = {"round": 0, "flower": 2, "square": 4}[shape]
        c[idx], c[idx + 1] = main, OUTLINE
        c[6 if holes == 2 else 7] = OUTLINE
        c[8] = dark
        lines.append(f"# {n} {name} {shape}, {holes} holes")
        lines.append(f"{n}: " + " ".join(c))
    return "\n".join(lines) + "\n"


def button():
    emit("button.svg", svg(100, 100, button_body(3.5), "sewing button; shape and holes switched by palette"))
    emit("button.pal", button_pal())
    big = group(button_body(3.5), transform="scale(1.5)")
    emit("button_big.svg", svg(150, 150, big, "big sewing button, same looks as button.svg"))
    emit("button_big.pal", button_pal())


def chalk():
    sw = 3.5
    tri = [(50, 12), (90, 76), (10, 76)]
    body = ellipse(50, 90, 38, 5, fill=OUTLINE, fill_opacity="0.18")
    side = [(x, y + 9) for x, y in tri]
    body += path(rounded_poly_d(side, 12), fill=P[2], stroke=OUTLINE, stroke_width=f(sw), stroke_linejoin="round")
    body += rect(14, 74, 72, 10, fill=P[2])
    body += path(rounded_poly_d(tri, 12), fill=P[1], stroke=OUTLINE, stroke_width=f(sw), stroke_linejoin="round")
    body += path("M44,26 L24,62", stroke=P[3], stroke_width="6", stroke_linecap="round")
    body += circle(50, 52, 4, fill=P[3])
    emit("chalk.svg", svg(100, 100, body, "tailor's chalk; slot 1 chalk, slot 2 side, slot 3 highlight"))
    emit("chalk.pal", thread_pal("chalk"))


TAPE = "#fff6d5"


def inchtape():
    sw = 3.5
    body = ellipse(50, 92, 36, 5, fill=OUTLINE, fill_opacity="0.18")
    # loose end of the tape, leading out to the bottom right
    tail = [(52, 66), (92, 76), (88, 90), (48, 80)]
    body += path(pts_d(tail), fill=TAPE, stroke=OUTLINE, stroke_width="3", stroke_linejoin="round")
    body += line(52, 67.5, 91, 77.5, stroke=P[1], stroke_width="3")
    body += line(48, 78.5, 88, 88.5, stroke=P[1], stroke_width="3")
    for i in range(6):
        t = 0.2 + i * 0.13
        x, y = 52 + 40 * t, 66 + 10 * t
        ln = 6 if i % 2 == 0 else 3.5
        body += line(x, y + 2.5, x - 0.25 * ln, y + 2.5 + ln, stroke=OUTLINE, stroke_width="1.6", stroke_linecap="round")
    body += path(pts_d([(89, 75), (95, 76.5), (91, 92), (85, 90.5)]), fill="#b0bec5", stroke=OUTLINE,
                 stroke_width="2.5", stroke_linejoin="round")
    # the coil
    body += circle(44, 46, 38, fill=P[1], stroke=OUTLINE, stroke_width=f(sw))
    body += circle(44, 46, 31, fill=TAPE)
    spiral = []
    for i in range(200):
        t = i / 199
        a = t * 2 * math.pi * 3.2
        r = 9 + 21 * t
        spiral.append((44 + r * math.cos(a), 46 + r * math.sin(a)))
    body += path(pts_d(spiral, close=False), fill="none", stroke=P[2], stroke_width="4.2", stroke_linecap="round")
    body += path(pts_d(spiral, close=False), fill="none", stroke=P[1], stroke_width="2.4", stroke_linecap="round")
    body += circle(44, 46, 31, fill="none", stroke=P[2], stroke_width="2")
    body += circle(44, 46, 8, fill=P[2], stroke=OUTLINE, stroke_width="2.5")
    body += circle(42, 44, 2.5, fill=P[3])
    body += path("M16,36 A30,30 0 0 1 30,18", fill="none", stroke="#ffffff", stroke_width="4", stroke_opacity="0.6",
                 stroke_linecap="round")
    emit("inchtape.svg", svg(100, 100, body, "rolled inch tape; slot 1 tape edge, slot 2 shade, slot 3 light"))
    emit("inchtape.pal", thread_pal("inch tape"))


def blade(px, py, tx, ty, width, back=1.0):
    """A scissors blade from around the pivot (px, py) to the tip (tx, ty); back bulges to one side."""
    ux, uy = tx - px, ty - py
    l = math.hypot(ux, uy)
    ux, uy = ux / l, uy / l
    nx, ny = -uy * back, ux * back
    b0 = (px - ux * 8 + nx * width * 0.6, py - uy * 8 + ny * width * 0.6)
    b1 = (px - ux * 8 - nx * width * 0.5, py - uy * 8 - ny * width * 0.5)
    mid = (px + ux * l * 0.45 + nx * width * 0.9, py + uy * l * 0.45 + ny * width * 0.9)
    return (f"M{f(b1[0])},{f(b1[1])} L{f(tx - nx * 0.8)},{f(ty - ny * 0.8)} "
            f"Q{f(tx + nx * 1.5)},{f(ty + ny * 1.5)} {f(tx + nx * 2)},{f(ty + ny * 2)} "
            f"Q{f(mid[0])},{f(mid[1])} {f(b0[0])},{f(b0[1])} Z")


def scissors_body(spread, sw, size=100, shadow=True):
    """Scissors pointing up, pivot screw at the centre of the box; spread = half opening angle (degrees)."""
    s = size / 100
    cx, cy = 50, 50
    body = ""
    if shadow:
        body += ellipse(50, 94, 30, 4, fill=OUTLINE, fill_opacity="0.15")
    parts = []
    for side in (1, -1):
        a = math.radians(-90 + side * spread)
        # blade towards the top, handle towards the bottom on the other side
        tip = (cx + 46 * math.cos(a), cy + 46 * math.sin(a))
        ha = math.radians(90 + side * (spread + 18))
        hc = (cx + 30 * math.cos(ha), cy + 30 * math.sin(ha))
        parts.append((side, tip, hc))
    for side, tip, hc in parts:
        b = blade(cx, cy, tip[0], tip[1], 9, back=-side)
        part = path(b, fill="url(#steel)", stroke=OUTLINE, stroke_width=f(sw * 0.85), stroke_linejoin="round")
        shank = f"M{f(cx)},{f(cy)} L{f(hc[0] + (cx - hc[0]) * 0.45)},{f(hc[1] + (cy - hc[1]) * 0.45)}"
        part += tube(shank, 8, P[1], sw * 0.85)
        part += ring(hc[0], hc[1], 10, 12, 7, P[1], sw * 0.85)
        part += path(f"M{f(hc[0] - 8)},{f(hc[1] - 4)} A9,11 0 0 1 {f(hc[0] - 2)},{f(hc[1] - 11)}", fill="none",
                     stroke=P[3], stroke_width="2.5", stroke_linecap="round")
        parts_body = part
        body += parts_body
    body += circle(cx, cy, 5, fill="#eceff1", stroke=OUTLINE, stroke_width=f(sw * 0.8))
    body += circle(cx, cy, 1.6, fill=OUTLINE)
    d = defs(lingrad("steel", SILVER_STOPS, x1="0%", y1="0%", x2="100%", y2="0%"))
    if s != 1:
        return d + group(body, transform=f"scale({f(s)})")
    return d + body


def scissors():
    emit("scissors.svg", svg(100, 100, scissors_body(14, 3.5),
                             "scissors; slot 1 handles, slot 2 shade, slot 3 light"))
    pal = pal_lines(NINE, lambda m, d, l: [m, d, l], "scissors handles: main dark light")
    emit("scissors.pal", pal)
    emit("scissors_big.svg", svg(200, 200, scissors_body(24, 3.2, 200, shadow=False),
                                 "open scissors, blades up, pivot screw at the centre"))
    emit("scissors_big.pal", pal)
    emit("scissors_closed.svg", svg(200, 200, scissors_body(3, 3.2, 200, shadow=False),
                                    "closed scissors, blades up, pivot screw at the centre"))
    emit("scissors_closed.pal", pal)


def iron_body(sw):
    """Iron seen from the side, nose to the left, in a 100 x 66 box."""
    body = ""
    body += path("M6,52 L88,52 L90,60 Q90,64 86,64 L18,64 Q8,64 4,58 Z", fill="url(#plate)", stroke=OUTLINE,
                 stroke_width=f(sw), stroke_linejoin="round")
    body += tube("M40,24 C40,10 46,6 56,6 L80,6 Q88,6 88,13 L88,24", 7, P[2], sw)
    body += path("M6,52 C16,32 36,22 62,22 L86,22 Q92,22 92,28 L92,52 Z", fill=P[1], stroke=OUTLINE,
                 stroke_width=f(sw), stroke_linejoin="round")
    body += path("M22,40 C30,32 42,28 56,28", fill="none", stroke=P[3], stroke_width="4", stroke_linecap="round")
    body += ellipse(46, 44, 9, 4.5, fill="#b3e5fc", stroke=OUTLINE, stroke_width="2.2")
    body += ellipse(44, 43, 4, 1.5, fill="#ffffff", fill_opacity="0.8")
    body += circle(74, 38, 7.5, fill="#ffffff", stroke=OUTLINE, stroke_width="2.5")
    body += line(74, 38, 77.5, 33, stroke=P[2], stroke_width="2.5", stroke_linecap="round")
    body += circle(74, 38, 1.5, fill=OUTLINE)
    return body


def iron():
    d = defs(lingrad("plate", SILVER_STOPS))
    small = group(ellipse(50, 66, 42, 4, fill=OUTLINE, fill_opacity="0.18") + iron_body(3.5),
                  transform="translate(2,17)")
    emit("iron.svg", svg(100, 100, d + small, "iron; slot 1 body, slot 2 handle and shade, slot 3 highlight"))
    emit("iron.pal", thread_pal("iron"))
    big = group(iron_body(3.5), transform="translate(6,3) scale(2.93)")
    emit("iron_big.svg", svg(300, 200, d + big, "big iron from the side, nose left; pivot = centre"))
    emit("iron_big.pal", thread_pal("big iron"))


def shower_body(sw, tall):
    """Spray bottle, nozzle to the top left; the bottle part is `tall` high (box 100 wide)."""
    bottom = 34 + tall
    body = ""
    # bottle
    body += rect(26, 40, 48, bottom - 40, rx=12, fill=P[1], stroke=OUTLINE, stroke_width=f(sw))
    body += rect(32, 46, 7, bottom - 58, rx=3.5, fill=P[3], fill_opacity="0.8")
    lab_y = 40 + (bottom - 40) * 0.38
    body += rect(44, lab_y, 24, 22, rx=5, fill="#ffffff", stroke=OUTLINE, stroke_width="2.5")
    body += path(f"M56,{f(lab_y + 4)} C52,{f(lab_y + 10)} 50,{f(lab_y + 13)} 50,{f(lab_y + 15)} "
                 f"A6,6 0 0 0 62,{f(lab_y + 15)} C62,{f(lab_y + 13)} 60,{f(lab_y + 10)} 56,{f(lab_y + 4)} Z",
                 fill="#29b6f6", stroke=OUTLINE, stroke_width="1.8")
    # neck and sprayer head
    body += rect(38, 31, 24, 12, rx=3, fill=P[2], stroke=OUTLINE, stroke_width=f(sw))
    body += path("M30,29 L74,29 L74,14 Q74,6 66,6 L40,6 Q32,6 30,12 Z", fill="#eceff1", stroke=OUTLINE,
                 stroke_width=f(sw), stroke_linejoin="round")
    body += rect(10, 9, 24, 11, rx=3, fill="#eceff1", stroke=OUTLINE, stroke_width=f(sw))
    body += rect(4, 10.5, 8, 8, rx=2, fill=P[2], stroke=OUTLINE, stroke_width="2.5")
    # trigger
    body += path("M34,22 C30,28 30,34 36,40 L40,38 C37,33 37,28 40,24 Z", fill=P[2], stroke=OUTLINE,
                 stroke_width="2.5", stroke_linejoin="round")
    body += rect(42, 10, 24, 3, rx=1.5, fill="#ffffff")
    return body


def shower_big_body(sw):
    """Big spray bottle in a 150 x 300 box, nozzle at the top left."""
    body = ""
    body += rect(18, 112, 120, 182, rx=30, fill=P[1], stroke=OUTLINE, stroke_width=f(sw))
    body += rect(32, 128, 16, 140, rx=8, fill=P[3], fill_opacity="0.8")
    body += path("M118,140 L118,262", stroke=P[2], stroke_width="6", stroke_opacity="0.5", stroke_linecap="round")
    # label with a water drop
    body += rect(58, 160, 58, 62, rx=12, fill="#ffffff", stroke=OUTLINE, stroke_width="4")
    body += path("M87,170 C78,184 72,192 72,199 A15,15 0 0 0 102,199 C102,192 96,184 87,170 Z",
                 fill="#29b6f6", stroke=OUTLINE, stroke_width="3.5")
    body += ellipse(81, 198, 3.5, 6, fill="#ffffff", fill_opacity="0.8")
    # neck, head, nozzle, trigger
    body += rect(52, 88, 52, 30, rx=6, fill=P[2], stroke=OUTLINE, stroke_width=f(sw))
    body += line(60, 96, 60, 112, stroke="#ffffff", stroke_width="3", stroke_opacity="0.5", stroke_linecap="round")
    body += path("M42,88 L124,88 L124,40 Q124,14 98,14 L62,14 Q44,14 42,32 Z", fill="#eceff1", stroke=OUTLINE,
                 stroke_width=f(sw), stroke_linejoin="round")
    body += rect(14, 22, 36, 26, rx=6, fill="#eceff1", stroke=OUTLINE, stroke_width=f(sw))
    body += rect(3, 24, 16, 22, rx=5, fill=P[2], stroke=OUTLINE, stroke_width="4")
    body += circle(7, 35, 3, fill=OUTLINE)
    body += path("M48,56 C38,70 38,86 50,100 L58,94 C52,84 52,72 58,62 Z", fill=P[2], stroke=OUTLINE,
                 stroke_width="4", stroke_linejoin="round")
    body += rect(66, 22, 44, 7, rx=3.5, fill="#ffffff")
    return body


def shower():
    small = group(ellipse(50, 95, 26, 4, fill=OUTLINE, fill_opacity="0.18") +
                  group(shower_body(3.5, 60), transform="translate(8,2) scale(0.96)"))
    emit("shower.svg", svg(100, 100, small, "water spray bottle; slot 1 bottle, slot 2 trim, slot 3 light"))
    emit("shower.pal", thread_pal("water spray"))
    big = shower_big_body(5)
    emit("shower_big.svg", svg(150, 300, big, "big water spray bottle, nozzle at the top left"))
    emit("shower_big.pal", thread_pal("big water spray"))


# ---------------------------------------------------------------------------------------------
# Checkout


def digit_strokes(ch, x, y, w, h):
    """Path data of a digit drawn as round-capped strokes in the box (x, y, w, h)."""
    if ch == "1":
        return f"M{f(x + w * 0.22)},{f(y + h * 0.22)} L{f(x + w * 0.58)},{f(y)} L{f(x + w * 0.58)},{f(y + h)}"
    if ch == "0":
        return (f"M{f(x + w / 2)},{f(y)} C{f(x + w * 1.08)},{f(y)} {f(x + w * 1.08)},{f(y + h)} {f(x + w / 2)},{f(y + h)} "
                f"C{f(x - w * 0.08)},{f(y + h)} {f(x - w * 0.08)},{f(y)} {f(x + w / 2)},{f(y)} Z")
    if ch == "5":
        return (f"M{f(x + w * 0.9)},{f(y)} L{f(x + w * 0.2)},{f(y)} L{f(x + w * 0.1)},{f(y + h * 0.46)} "
                f"C{f(x + w * 0.45)},{f(y + h * 0.3)} {f(x + w * 1.02)},{f(y + h * 0.38)} {f(x + w)},{f(y + h * 0.7)} "
                f"C{f(x + w * 0.98)},{f(y + h * 1.04)} {f(x + w * 0.3)},{f(y + h * 1.06)} {f(x + w * 0.02)},{f(y + h * 0.84)}")
    X = lambda u: f(x + w * u)  # noqa: E731
    Y = lambda v: f(y + h * v)  # noqa: E731
    if ch == "2":
        return (f"M{X(0.05)},{Y(0.25)} C{X(0.1)},{Y(-0.05)} {X(0.95)},{Y(-0.08)} {X(0.92)},{Y(0.3)} "
                f"C{X(0.9)},{Y(0.55)} {X(0.3)},{Y(0.7)} {X(0.02)},{Y(1)} L{X(0.98)},{Y(1)}")
    if ch == "3":
        return (f"M{X(0.08)},{Y(0.12)} C{X(0.4)},{Y(-0.08)} {X(0.95)},{Y(0.02)} {X(0.88)},{Y(0.26)} "
                f"C{X(0.82)},{Y(0.44)} {X(0.55)},{Y(0.47)} {X(0.4)},{Y(0.47)} "
                f"C{X(0.7)},{Y(0.47)} {X(1.02)},{Y(0.55)} {X(0.96)},{Y(0.78)} "
                f"C{X(0.88)},{Y(1.06)} {X(0.3)},{Y(1.06)} {X(0.04)},{Y(0.86)}")
    if ch == "4":
        return f"M{X(0.7)},{Y(1)} L{X(0.7)},{Y(0)} L{X(0.02)},{Y(0.7)} L{X(0.98)},{Y(0.7)}"
    if ch == "6":
        return (f"M{X(0.85)},{Y(0.06)} C{X(0.4)},{Y(-0.06)} {X(0.05)},{Y(0.3)} {X(0.05)},{Y(0.66)} "
                f"C{X(0.05)},{Y(1.05)} {X(0.95)},{Y(1.05)} {X(0.95)},{Y(0.68)} "
                f"C{X(0.95)},{Y(0.36)} {X(0.2)},{Y(0.34)} {X(0.06)},{Y(0.62)}")
    if ch == "7":
        return f"M{X(0.04)},{Y(0)} L{X(0.96)},{Y(0)} L{X(0.38)},{Y(1)}"
    if ch == "8":
        return (f"M{X(0.5)},{Y(0.46)} C{X(-0.05)},{Y(0.4)} {X(0.1)},{Y(0)} {X(0.5)},{Y(0)} "
                f"C{X(0.9)},{Y(0)} {X(1.05)},{Y(0.4)} {X(0.5)},{Y(0.46)} "
                f"C{X(-0.1)},{Y(0.52)} {X(0.02)},{Y(1)} {X(0.5)},{Y(1)} "
                f"C{X(0.98)},{Y(1)} {X(1.1)},{Y(0.52)} {X(0.5)},{Y(0.46)} Z")
    if ch == "9":
        return (f"M{X(0.15)},{Y(0.94)} C{X(0.6)},{Y(1.06)} {X(0.95)},{Y(0.7)} {X(0.95)},{Y(0.34)} "
                f"C{X(0.95)},{Y(-0.05)} {X(0.05)},{Y(-0.05)} {X(0.05)},{Y(0.32)} "
                f"C{X(0.05)},{Y(0.64)} {X(0.8)},{Y(0.66)} {X(0.94)},{Y(0.38)}")
    raise ValueError(ch)


def number_mark(text, x, y, w, h, gap, colour, width, outline=4):
    body = ""
    for k, ch in enumerate(text):
        d = digit_strokes(ch, x + k * (w + gap), y, w, h)
        body += path(d, fill="none", stroke=OUTLINE, stroke_width=f(width + 2 * outline), stroke_linecap="round",
                     stroke_linejoin="round")
    for k, ch in enumerate(text):
        d = digit_strokes(ch, x + k * (w + gap), y, w, h)
        body += path(d, fill="none", stroke=colour, stroke_width=f(width), stroke_linecap="round",
                     stroke_linejoin="round")
    return body


def bg_register():
    body = ""
    # wall with soft wallpaper stripes
    body += rect(0, 0, 1500, 1000, fill="#fff1dc")
    for x in range(0, 1500, 120):
        body += rect(x + 60, 0, 60, 640, fill="#ffe3c2", fill_opacity="0.7")
    # bunting across the top
    bunting = ["#ef5350", "#ffca28", "#66bb6a", "#42a5f5", "#ab47bc", "#ff7043"]
    body += path("M0,40 Q375,110 750,40 Q1125,110 1500,40", fill="none", stroke="#8d6e63", stroke_width="5")
    for k in range(20):
        t = (k + 0.5) / 20
        half = t * 2 % 1.0
        x = t * 1500
        yy = 40 + 70 * 4 * half * (1 - half) * 0.5
        body += poly([(x - 26, yy), (x + 26, yy), (x, yy + 56)], fill=bunting[k % 6], stroke=OUTLINE,
                     stroke_width="4", stroke_linejoin="round", stroke_opacity="0.6")
    # shelves with fabric rolls and spools on the wall
    for sx in (90, 1010):
        body += rect(sx, 390, 400, 22, rx=8, fill="#bc8a5f", stroke=OUTLINE, stroke_width="5", stroke_opacity="0.6")
        cols = ["#f48fb1", "#4fc3f7", "#ffd54f", "#7cb342", "#b39ddb", "#ff9800"]
        for k in range(6):
            cx = sx + 40 + k * 64
            body += rect(cx - 26, 210, 52, 180, rx=14, fill=cols[(k + (sx // 90)) % 6], stroke=OUTLINE,
                         stroke_width="5", stroke_opacity="0.6")
            body += rect(cx - 18, 220, 10, 160, rx=5, fill="#ffffff", fill_opacity="0.35")
            body += ellipse(cx, 210, 20, 7, fill="#f5e1c0", stroke=OUTLINE, stroke_width="4", stroke_opacity="0.6")
    # a round window in the middle
    body += circle(750, 290, 150, fill="#bde6fb", stroke="#bc8a5f", stroke_width="22")
    body += path("M640,330 Q700,250 780,300 Q840,240 900,300", fill="none", stroke="#ffffff", stroke_width="26",
                 stroke_linecap="round", stroke_opacity="0.8")
    body += line(750, 140, 750, 440, stroke="#bc8a5f", stroke_width="14")
    body += line(600, 290, 900, 290, stroke="#bc8a5f", stroke_width="14")
    body += circle(750, 290, 161, fill="none", stroke=OUTLINE, stroke_width="5", stroke_opacity="0.6")
    # counter top and front
    body += rect(0, 600, 1500, 70, fill="#f3c58f", stroke=OUTLINE, stroke_width="6", stroke_opacity="0.7")
    body += rect(0, 608, 1500, 12, fill="#ffffff", fill_opacity="0.35")
    body += rect(0, 670, 1500, 330, fill="#c98b55")
    for x in range(30, 1500, 300):
        body += rect(x, 710, 240, 250, rx=24, fill="#b97a45", stroke=OUTLINE, stroke_width="5", stroke_opacity="0.35")
        body += rect(x + 20, 730, 200, 14, rx=7, fill="#ffffff", fill_opacity="0.18")
    body += rect(0, 670, 1500, 18, fill=OUTLINE, fill_opacity="0.18")
    emit("bg_register.svg", svg(1500, 1000, body, "checkout background: shop wall and till counter"))


def belt():
    body = ""
    # frame with roller bolts
    body += rect(30, 86, 1140, 58, rx=14, fill="#90a4ae", stroke=OUTLINE, stroke_width="6")
    body += rect(40, 92, 1120, 10, rx=5, fill="#ffffff", fill_opacity="0.4")
    for x in range(100, 1101, 100):
        body += circle(x, 120, 14, fill="#cfd8dc", stroke=OUTLINE, stroke_width="4")
        body += circle(x, 120, 4, fill=OUTLINE)
    # rubber band around the two end rollers
    body += rect(6, 8, 1188, 84, rx=42, fill="#455a64", stroke=OUTLINE, stroke_width="6")
    body += rect(50, 14, 1100, 64, fill="#546e7a")
    body += rect(50, 78, 1100, 10, fill="#37474f")
    for cx in (48, 1152):
        body += circle(cx, 50, 30, fill="#b0bec5", stroke=OUTLINE, stroke_width="5")
        body += circle(cx, 50, 9, fill="#78909c", stroke=OUTLINE, stroke_width="3")
        body += path(f"M{cx - 20},{40} A22,22 0 0 1 {cx - 6},{28}", fill="none", stroke="#ffffff",
                     stroke_width="4", stroke_opacity="0.7", stroke_linecap="round")
    emit("belt.svg", svg(1200, 150, body, "conveyor belt; flat surface x 50..1150, y 14..78"))
    # moving stripes for the flat surface: period 50 px, kept 25 px inside each end so the strip can be
    # shifted up to half a period either way without leaving the surface
    st = ""
    for x in range(25, 1076, 50):
        st += poly([(x - 4, 4), (x + 8, 4), (x + 4, 60), (x - 8, 60)], fill="#b0bec5", fill_opacity="0.55")
    emit("belt_stripes.svg", svg(1100, 64, st, "belt surface stripes, period 50 px (0.5 units)"))


def till():
    body = ""
    body += ellipse(200, 340, 180, 10, fill=OUTLINE, fill_opacity="0.18")
    # drawer
    body += rect(16, 238, 368, 98, rx=18, fill="#ffb74d", stroke=OUTLINE, stroke_width="8")
    body += rect(30, 248, 340, 12, rx=6, fill="#ffffff", fill_opacity="0.4")
    body += rect(150, 276, 100, 26, rx=13, fill="#e65100", stroke=OUTLINE, stroke_width="6")
    body += circle(200, 318, 5, fill=OUTLINE)
    # display pole and screen
    body += rect(272, 84, 26, 50, fill="#b0bec5", stroke=OUTLINE, stroke_width="6")
    body += rect(214, 12, 150, 82, rx=16, fill="#26a69a", stroke=OUTLINE, stroke_width="8")
    body += rect(228, 26, 122, 54, rx=8, fill="#d7f5c4", stroke=OUTLINE, stroke_width="4")
    # body with a slanted key face
    body += path("M40,244 L70,118 Q74,104 88,104 L334,104 Q350,104 352,118 L368,244 Z", fill="#4dd0e1",
                 stroke=OUTLINE, stroke_width="8", stroke_linejoin="round")
    body += path("M86,124 L320,124", stroke="#ffffff", stroke_width="8", stroke_opacity="0.5",
                 stroke_linecap="round")
    # receipt slot at the left
    body += rect(84, 110, 96, 12, rx=6, fill=OUTLINE)
    keys = ["#ef5350", "#ffca28", "#66bb6a", "#42a5f5", "#ab47bc", "#ff7043"]
    for row in range(3):
        for col in range(5):
            kx = 110 + col * 44 - row * 6
            ky = 150 + row * 30
            body += rect(kx, ky, 34, 22, rx=7, fill=keys[(row * 5 + col) % 6], stroke=OUTLINE, stroke_width="4")
    body += rect(320, 150, 30, 82, rx=10, fill="#ffffff", stroke=OUTLINE, stroke_width="4")
    emit("till.svg", svg(400, 350, body, "cash register with its drawer; display window x 228..350, y 26..80"))


def bag():
    body = ""
    body += ellipse(125, 292, 100, 8, fill=OUTLINE, fill_opacity="0.18")
    # back panel, inside, front panel
    body += path("M40,58 L210,58 L212,96 L38,96 Z", fill="#b07d4f", stroke=OUTLINE, stroke_width="7",
                 stroke_linejoin="round")
    body += rect(42, 64, 166, 30, fill="#7a5230")
    body += tube("M78,92 C74,20 112,14 116,92", 8, "#c48a57", 3.5)
    body += tube("M134,92 C138,14 176,20 172,92", 8, "#c48a57", 3.5)
    body += path("M24,88 L226,88 L236,286 Q236,292 230,292 L20,292 Q14,292 14,286 Z", fill="#d9a066", stroke=OUTLINE,
                 stroke_width="7", stroke_linejoin="round")
    # folded top edge in zigzag
    zz = [(24, 88)]
    for k in range(1, 17):
        zz.append((24 + k * 12.6, 88 + (9 if k % 2 else 0)))
    body += polyline(zz + [(226, 88)], fill="none", stroke="#ffffff", stroke_width="3", stroke_opacity="0.45",
                     stroke_linejoin="round")
    body += path("M40,110 L36,270", stroke="#ffffff", stroke_width="10", stroke_opacity="0.25",
                 stroke_linecap="round")
    # a big button logo
    body += circle(125, 190, 42, fill="#ef5350", stroke=OUTLINE, stroke_width="6")
    body += circle(125, 190, 28, fill="none", stroke="#b71c1c", stroke_width="4")
    for dx, dy in ((-10, -10), (10, -10), (-10, 10), (10, 10)):
        body += circle(125 + dx, 190 + dy, 5.5, fill=OUTLINE)
    emit("bag.svg", svg(250, 300, body, "paper shopping bag, opening at the top"))


def calculator():
    # 680 x 650: 100 to the world unit; twelve keys of 1.36 in a 4 x 3 grid, 1.58 apart, fit the panel
    body = ""
    body += rect(8, 8, 664, 634, rx=56, fill="#5c6bc0", stroke=OUTLINE, stroke_width="12")
    body += rect(28, 18, 624, 8, rx=4, fill="#ffffff", fill_opacity="0.3")
    # display window
    body += rect(40, 30, 600, 104, rx=24, fill="#3949ab", stroke=OUTLINE, stroke_width="6")
    body += rect(52, 40, 576, 84, rx=14, fill="#d7f5c4", stroke=OUTLINE, stroke_width="4")
    body += rect(64, 48, 200, 9, rx=4.5, fill="#ffffff", fill_opacity="0.6")
    # key panel
    body += rect(20, 150, 640, 486, rx=34, fill="#3f51b5", stroke=OUTLINE, stroke_width="5", stroke_opacity="0.6")
    emit("calculator.svg", svg(680, 650, body, "calculator body; display x 52..628, y 40..124; keys x 20..660, y 150..636"))


def key():
    body = ""
    body += rect(5, 12, 90, 84, rx=24, fill=P[2], stroke=OUTLINE, stroke_width="4")
    body += rect(5, 4, 90, 80, rx=24, fill=P[1], stroke=OUTLINE, stroke_width="4")
    body += rect(20, 11, 52, 8, rx=4, fill=P[3], fill_opacity="0.9")
    emit("key.svg", svg(100, 100, body, "calculator key, plain face (the game writes the label)"))
    emit("key.pal", "# key: face side highlight\n"
         "# 1 digit keys\n1: #fdfdfd #b8c2cc #ffffff\n"
         "# 2 plus\n2: #ffb74d #e07b00 #ffe0b2\n"
         "# 3 equals\n3: #81c784 #388e3c #dcedc8\n"
         "# 4 cash register\n4: #ef5350 #b71c1c #ffcdd2\n")


def note(value, base, dark, light, name):
    body = ""
    body += rect(6, 10, 228, 104, rx=12, fill=dark, stroke=OUTLINE, stroke_width="5")
    body += rect(6, 6, 228, 104, rx=12, fill=base, stroke=OUTLINE, stroke_width="5")
    body += rect(18, 18, 204, 80, rx=8, fill="none", stroke=light, stroke_width="4")
    body += circle(172, 58, 30, fill=light, stroke=OUTLINE, stroke_width="4")
    body += poly(star_points(172, 59, 20, 9), fill=base, stroke=OUTLINE, stroke_width="3", stroke_linejoin="round")
    body += path("M30,92 Q70,80 110,92", fill="none", stroke=light, stroke_width="3", stroke_linecap="round")
    body += number_mark(value, 34, 30, 30, 48, 14, "#ffffff", 9, 3.5)
    emit(name, svg(240, 120, body, f"bank note {value}"))


def coin():
    body = ""
    body += circle(50, 54, 42, fill="#e0a100", stroke=OUTLINE, stroke_width="4")
    body += circle(50, 48, 42, fill="#ffca28", stroke=OUTLINE, stroke_width="4")
    body += circle(50, 48, 31, fill="none", stroke="#f9a825", stroke_width="4")
    body += path("M24,34 A30,30 0 0 1 38,20", fill="none", stroke="#ffffff", stroke_width="5", stroke_opacity="0.7",
                 stroke_linecap="round")
    body += number_mark("1", 40, 30, 20, 36, 0, "#fff8e1", 7, 3)
    emit("coin.svg", svg(100, 100, body, "coin of change"))


def receipt():
    body = ""
    top = [(6, 14)]
    for k in range(1, 12):
        top.append((6 + k * 17.09, 14 if k % 2 == 0 else 4))
    bottom = []
    for k in range(11, -1, -1):
        bottom.append((6 + k * 17.09, 386 if k % 2 == 0 else 396))
    outline = top + [(194, 14), (194, 386)] + bottom
    body += path(pts_d(outline), fill="#fffdf5", stroke=OUTLINE, stroke_width="5", stroke_linejoin="round")
    body += rect(20, 30, 12, 340, rx=6, fill="#eceff1")
    # lines of print
    y = 46
    for k, w in enumerate((110, 80, 120, 70, 100, 90, 116, 64, 104)):
        body += rect(44, y, w, 10, rx=5, fill="#b0bec5")
        body += rect(160, y, 20, 10, rx=5, fill="#90a4ae")
        y += 26
    for x in range(40, 184, 16):
        body += rect(x, y + 4, 9, 4, rx=2, fill="#90a4ae")
    body += rect(44, y + 22, 70, 16, rx=8, fill="#546e7a")
    body += rect(140, y + 22, 40, 16, rx=8, fill="#546e7a")
    body += path(heart_path(110, y + 78, 34), fill="#ef5350", stroke=OUTLINE, stroke_width="3")
    emit("receipt.svg", svg(200, 400, body, "long paper receipt"))


def price_tag():
    body = ""
    body += path("M40,10 L150,10 Q156,10 156,16 L156,84 Q156,90 150,90 L40,90 L8,56 Q4,50 8,44 Z", fill="#fff59d",
                 stroke=OUTLINE, stroke_width="5", stroke_linejoin="round")
    body += circle(28, 50, 7, fill="#ffffff", stroke=OUTLINE, stroke_width="3.5")
    body += rect(46, 18, 100, 8, rx=4, fill="#ffffff", fill_opacity="0.7")
    emit("price_tag.svg", svg(160, 100, body, "price tag, plain face on the right for the price"))


def checkout():
    bg_register()
    belt()
    till()
    bag()
    calculator()
    key()
    note("10", "#81c784", "#388e3c", "#c8e6c9", "note10.svg")
    note("50", "#9575cd", "#512da8", "#d1c4e9", "note50.svg")
    coin()
    receipt()
    price_tag()


# ---------------------------------------------------------------------------------------------
# Cloth cutting


def bg_table():
    body = ""
    # wooden planks
    body += rect(0, 0, 1500, 1000, fill="#d9a46c")
    for k in range(6):
        y = k * 170 - 20
        body += rect(0, y, 1500, 166, fill="#dcaa74" if k % 2 else "#d29c63")
        body += rect(0, y + 166, 1500, 4, fill="#a8733f", fill_opacity="0.6")
        for j in range(3):
            gy = y + 40 + j * 40 + (k * 13) % 20
            x0 = (k * 277 + j * 431) % 900
            body += path(f"M{x0},{gy} Q{x0 + 150},{gy - 14} {x0 + 320},{gy} T{x0 + 640},{gy}", fill="none",
                         stroke="#b07a45", stroke_width="5", stroke_opacity="0.35", stroke_linecap="round")
        for j in range(2):
            kx = (k * 530 + j * 760 + 180) % 1450
            body += ellipse(kx, y + 84, 20, 9, fill="none", stroke="#a06a36", stroke_width="4", stroke_opacity="0.35")
    # green cutting mat with a grid and a ruler edge
    body += rect(104, 94, 1300, 830, rx=36, fill=OUTLINE, fill_opacity="0.18")
    body += rect(90, 80, 1320, 830, rx=36, fill="#4caf85", stroke=OUTLINE, stroke_width="8", stroke_opacity="0.7")
    for x in range(150, 1400, 50):
        major = (x - 150) % 250 == 0
        body += line(x, 110, x, 880, stroke="#ffffff", stroke_width="4" if major else "2",
                     stroke_opacity="0.4" if major else "0.22")
    for y in range(130, 900, 50):
        major = (y - 130) % 250 == 0
        body += line(120, y, 1380, y, stroke="#ffffff", stroke_width="4" if major else "2",
                     stroke_opacity="0.4" if major else "0.22")
    for x in range(150, 1400, 25):
        ln = 22 if (x - 150) % 250 == 0 else (14 if (x - 150) % 50 == 0 else 8)
        body += line(x, 84, x, 84 + ln, stroke="#ffffff", stroke_width="3", stroke_opacity="0.7")
    emit("bg_table.svg", svg(1500, 1000, body, "tailor's table seen from above with a cutting mat"))


def cylinder_shade(gid):
    return lingrad(gid, [("0%", OUTLINE, 0.35), ("18%", "#ffffff", 0.0), ("30%", "#ffffff", 0.35),
                         ("42%", "#ffffff", 0.0), ("80%", OUTLINE, 0.1), ("100%", OUTLINE, 0.4)],
                   x1="0%", y1="0%", x2="100%", y2="0%")


def cloth_roll():
    fab = BIG
    x0, x1, top, bot, ry = 12, 188, 48, 452, 34
    rx = (x1 - x0) / 2
    cx = (x0 + x1) / 2

    def half(yy):
        if yy <= bot:
            return rx
        t = (yy - bot) / ry
        return rx * math.sqrt(max(0.0, 1 - t * t))

    side = Shape(top, bot + ry, lambda yy: cx - half(yy), lambda yy: cx + half(yy))
    d = defs(cylinder_shade("cyl"))
    body = ellipse(cx, bot + ry + 4, rx + 6, ry * 0.6, fill=OUTLINE, fill_opacity="0.2")
    body += cloth_shape(side, fab, cx, top, 7, shade=path(side.path_d(), fill="url(#cyl)"))
    # top end: rolled layers around a cardboard core
    body += ellipse(cx, top, rx, ry, fill=P[1], stroke=OUTLINE, stroke_width="7")
    for k, r in enumerate((0.86, 0.72, 0.58)):
        body += ellipse(cx, top, rx * r, ry * r, fill="none", stroke=OUTLINE, stroke_width="3", stroke_opacity="0.3")
    body += ellipse(cx, top, rx * 0.42, ry * 0.42, fill="#d7b58a", stroke=OUTLINE, stroke_width="5")
    body += ellipse(cx, top + 2, rx * 0.24, ry * 0.24, fill="#6d4c33")
    body += path(f"M{x0 + 24},{top - 10} A{rx - 20},{ry - 10} 0 0 1 {cx - 10},{top - ry + 8}", fill="none",
                 stroke="#ffffff", stroke_width="6", stroke_opacity="0.45", stroke_linecap="round")
    emit("cloth_roll.svg", svg(200, 500, d + body, "standing roll of cloth; palette = cloth patterns"))
    emit("cloth_roll.pal", CLOTH_PAL)


def cloth_unrolled():
    fab = BIG
    sh = slab_shape(2, 8, 890, 384, 4, 22)
    shade = rect(2, 8, 890, 30, fill=OUTLINE, fill_opacity="0.12")
    shade += rect(40, 356, 820, 16, rx=8, fill=OUTLINE, fill_opacity="0.1")
    shade += rect(870, 20, 12, 360, rx=6, fill="#ffffff", fill_opacity="0.3")
    body = rect(14, 22, 884, 376, rx=22, fill=OUTLINE, fill_opacity="0.18")
    body += cloth_shape(sh, fab, 0, 8, 7, shade=shade)
    emit("cloth_unrolled.svg", svg(900, 400, body, "unrolled length of cloth; left edge meets the roll"))
    emit("cloth_unrolled.pal", CLOTH_PAL)


def cloth_piece():
    fab = BIG
    sh = rounded_rect_shape(8, 8, 580, 380, 18)
    shade = rect(22, 20, 552, 14, rx=7, fill="#ffffff", fill_opacity="0.3")
    shade += rect(22, 360, 552, 14, rx=7, fill=OUTLINE, fill_opacity="0.1")
    body = rect(16, 18, 582, 380, rx=18, fill=OUTLINE, fill_opacity="0.2")
    body += cloth_shape(sh, fab, 300, 200, 7, shade=shade)
    emit("cloth_piece.svg", svg(600, 400, body, "cut piece of cloth (also the pressed cloth); palette = cloth"))
    emit("cloth_piece.pal", CLOTH_PAL)


def inchtape_open():
    body = ""
    body += rect(6, 4, 790, 52, rx=8, fill=P[1], stroke=OUTLINE, stroke_width="4")
    body += rect(24, 12, 764, 36, rx=4, fill=TAPE)
    for k in range(0, 61):
        x = 30 + k * 12.5
        if x > 784:
            break
        ln = 18 if k % 8 == 0 else (12 if k % 4 == 0 else 7)
        body += line(x, 12, x, 12 + ln, stroke=OUTLINE, stroke_width="2.2" if ln == 18 else "1.6", stroke_linecap="round")
    for n in range(1, 8):
        x = 30 + n * 100
        body += path(digit_strokes(str(n), x - 11, 31, 8, 13), fill="none", stroke=OUTLINE, stroke_width="2.2",
                     stroke_linecap="round", stroke_linejoin="round")
    body += rect(24, 12, 764, 36, rx=4, fill="none", stroke=P[2], stroke_width="2")
    # metal end
    body += rect(2, 2, 24, 56, rx=5, fill="#cfd8dc", stroke=OUTLINE, stroke_width="4")
    body += line(10, 10, 10, 50, stroke="#ffffff", stroke_width="3", stroke_opacity="0.8")
    emit("inchtape_open.svg", svg(800, 60, body, "inch tape laid straight, metal end at the left"))
    emit("inchtape_open.pal", thread_pal("open inch tape"))


def cut_line():
    body = ""
    y = 4
    while y + 28 <= 436:
        body += rect(5, y, 20, 28, rx=8, fill="#ffffff", stroke=OUTLINE, stroke_width="3.5")
        y += 42
    emit("cut_line.svg", svg(30, 440, body, "dashed cutting guide, vertical"))


# ---------------------------------------------------------------------------------------------
# Pressing


def steam():
    d = defs(radgrad("puff", [("0%", "#ffffff", 0.95), ("60%", "#ffffff", 0.7), ("100%", "#ffffff", 0.0)]))
    body = ""
    for cx, cy, r in ((50, 58, 34), (32, 44, 22), (66, 38, 24), (48, 30, 20)):
        body += circle(cx, cy, r, fill="url(#puff)")
    emit("steam.svg", svg(100, 100, d + body, "soft steam puff particle"))


def iron_glow():
    # warm light behind the iron while it heats up; the game fades it in
    d = defs(radgrad("warm", [("0%", "#fff59d", 1.0), ("55%", "#ffa726", 0.9), ("100%", "#ff7043", 0.0)]))
    body = ellipse(200, 130, 196, 126, fill="url(#warm)")
    emit("iron_glow.svg", svg(400, 260, d + body, "warm glow behind the heating iron"))


def water_drop():
    body = path("M30,4 C20,24 6,40 6,54 A24,24 0 0 0 54,54 C54,40 40,24 30,4 Z", fill="#4fc3f7", stroke="#0277bd",
                stroke_width="4", stroke_linejoin="round")
    body += ellipse(20, 54, 5, 9, fill="#ffffff", fill_opacity="0.8")
    emit("water_drop.svg", svg(60, 80, body, "water drop particle"))


def water_dots():
    pts = []
    for i in range(48):
        a = i * 2 * math.pi / 48
        r = 36 + 5 * math.sin(3 * a) + 3 * math.cos(5 * a + 1)
        pts.append((50 + r * math.cos(a), 50 + r * math.sin(a)))
    body = path(pts_d(pts), fill="#0d47a1", fill_opacity="0.3", stroke="#b3e5fc", stroke_width="3",
                stroke_opacity="0.7")
    body += path(pts_d([(50 + (x - 50) * 0.7, 50 + (y - 50) * 0.7) for x, y in pts]), fill="#0d47a1",
                 fill_opacity="0.15")
    for cx, cy, r in ((36, 38, 7), (62, 44, 5.5), (48, 64, 6.5), (70, 64, 4), (28, 60, 4)):
        body += circle(cx, cy, r, fill="#4fc3f7", fill_opacity="0.85", stroke="#0277bd", stroke_width="2")
        body += circle(cx - r * 0.35, cy - r * 0.35, r * 0.3, fill="#ffffff")
    emit("water_dots.svg", svg(100, 100, body, "wet spot on the cloth"))


def wrinkles():
    creases = [
        "M70,70 Q130,110 200,90", "M90,120 Q150,150 230,140", "M380,60 Q430,120 520,110",
        "M400,130 Q460,170 540,160", "M60,300 Q140,260 220,300", "M90,340 Q160,310 240,345",
        "M360,290 Q430,250 520,300", "M300,190 Q340,200 380,230", "M250,40 Q280,70 300,60",
        "M420,350 Q470,330 530,360", "M150,210 Q190,190 240,215",
    ]
    body = ""
    for k, d in enumerate(creases):
        body += group(path(d), fill="none", stroke="#ffffff", stroke_width="7", stroke_opacity="0.5",
                      stroke_linecap="round", transform="translate(0,7)")
        body += path(d, fill="none", stroke=OUTLINE, stroke_width="8", stroke_opacity="0.5", stroke_linecap="round")
    emit("wrinkles.svg", svg(600, 400, body, "wrinkle lines over a 6 x 4 cloth"))


# ---------------------------------------------------------------------------------------------
# Dress cutting


def chalk_big():
    body = ""
    # rounded end at the top, body, paper wrapper, sharpened tip at the bottom centre
    body += path("M12,40 Q12,6 40,6 Q68,6 68,40 L68,108 L40,158 L12,108 Z", fill=P[1], stroke=OUTLINE, stroke_width="4",
                 stroke_linejoin="round")
    body += rect(12, 50, 56, 40, fill="#ffffff", stroke=OUTLINE, stroke_width="3.5")
    body += path("M12,62 L68,62 M12,78 L68,78", stroke=P[2], stroke_width="5")
    body += path("M22,26 L22,44", stroke=P[3], stroke_width="6", stroke_linecap="round")
    body += path("M40,158 L30,140 L50,140 Z", fill=P[2], stroke=OUTLINE, stroke_width="3", stroke_linejoin="round")
    body += path("M22,100 L34,124", stroke=P[3], stroke_width="4", stroke_linecap="round")
    emit("chalk_big.svg", svg(80, 160, body, "chalk pencil; tip at the bottom centre"))
    emit("chalk_big.pal", thread_pal("big chalk"))


def dot():
    body = circle(10, 10, 8.4, fill=P[1], stroke=P[2], stroke_width="2")
    emit("dot.svg", svg(20, 20, body, "marking dot"))
    emit("dot.pal", pal_lines(THREAD, lambda m, d, l: [m, d], "dot: fill outline (thread colours)"))


def dress_piece():
    fab = BIG

    def cut(yy):
        # the cut edge follows the right side of a dress: shoulder, narrow waist, wide skirt
        t = min(max((yy - 6) / 388, 0.0), 1.0)
        keys = [(0.0, 0.5), (0.16, 0.62), (0.42, 0.3), (0.7, 0.62), (1.0, 0.92)]
        for (t0, w0), (t1, w1) in zip(keys, keys[1:]):
            if t <= t1:
                u = (t - t0) / (t1 - t0)
                u = u * u * (3 - 2 * u)
                return 12 + (w0 + (w1 - w0) * u) * 110
        return 12 + keys[-1][1] * 110

    sh = Shape(6, 394, cut, lambda yy: 144)
    shade = rect(120, 6, 24, 388, fill=OUTLINE, fill_opacity="0.1")
    body = path(Shape(14, 400, lambda yy: cut(yy - 8) + 6, lambda yy: 150).path_d(), fill=OUTLINE, fill_opacity="0.18")
    body += cloth_shape(sh, fab, 144, 200, 6, shade=shade)
    emit("dress_piece.svg", svg(150, 400, body, "leftover cloth piece: outer edge right, cut edge left"))
    emit("dress_piece.pal", CLOTH_PAL)


# ---------------------------------------------------------------------------------------------
# Stitching

MINT, MINT_DARK, MINT_LIGHT, CREAM = "#7fd1c7", "#4aa59a", "#c4f0ea", "#fff4e0"


def machine():
    body = ""
    body += rect(30, 470, 640, 22, rx=11, fill=OUTLINE, fill_opacity="0.2")
    # bed
    body += rect(20, 380, 660, 96, rx=30, fill=MINT, stroke=OUTLINE, stroke_width="10")
    body += rect(40, 390, 620, 16, rx=8, fill=MINT_LIGHT, fill_opacity="0.9")
    body += rect(40, 446, 620, 14, rx=7, fill=MINT_DARK, fill_opacity="0.6")
    # needle plate under the needle
    body += rect(110, 384, 120, 26, rx=8, fill="#cfd8dc", stroke=OUTLINE, stroke_width="5")
    for x in (136, 156, 184, 204):
        body += rect(x, 392, 10, 10, rx=3, fill="#78909c")
    # pillar and arm
    body += path("M470,384 L470,150 Q470,60 560,60 L600,60 Q650,60 650,110 L650,384 Z", fill=MINT, stroke=OUTLINE,
                 stroke_width="10", stroke_linejoin="round")
    body += rect(120, 62, 488, 128, rx=60, fill=MINT, stroke=OUTLINE, stroke_width="10")
    body += rect(475, 100, 170, 280, fill=MINT)
    body += path("M470,384 L470,190", stroke=OUTLINE, stroke_width="10", stroke_linecap="round")
    body += path("M650,110 L650,384", stroke=OUTLINE, stroke_width="10", stroke_linecap="round")
    # head over the needle
    body += rect(96, 70, 170, 244, rx=40, fill=MINT, stroke=OUTLINE, stroke_width="10")
    body += rect(140, 290, 60, 34, rx=10, fill="#b0bec5", stroke=OUTLINE, stroke_width="6")
    body += rect(118, 88, 20, 190, rx=10, fill=MINT_LIGHT, fill_opacity="0.8")
    # take-up lever slot
    body += rect(214, 110, 26, 120, rx=13, fill=MINT_DARK, stroke=OUTLINE, stroke_width="5")
    # highlight along the arm
    body += path("M200,86 L560,86", stroke="#ffffff", stroke_width="12", stroke_opacity="0.55",
                 stroke_linecap="round")
    # front decals: a heart and a stitch dial
    body += rect(300, 130, 150, 44, rx=22, fill=CREAM, stroke=OUTLINE, stroke_width="6")
    for k, col in enumerate(("#ef5350", "#ffca28", "#66bb6a", "#42a5f5")):
        body += circle(326 + k * 33, 152, 10, fill=col, stroke=OUTLINE, stroke_width="3.5")
    body += path(heart_path(560, 250, 60), fill="#f06292", stroke=OUTLINE, stroke_width="6")
    body += circle(560, 330, 26, fill=CREAM, stroke=OUTLINE, stroke_width="6")
    body += line(560, 330, 572, 314, stroke=OUTLINE, stroke_width="6", stroke_linecap="round")
    # spool pin on top and the wheel's axle on the right
    body += rect(532, 14, 14, 50, rx=7, fill="#cfd8dc", stroke=OUTLINE, stroke_width="5")
    body += circle(650, 180, 20, fill="#b0bec5", stroke=OUTLINE, stroke_width="6")
    emit("machine.svg", svg(700, 500, body, "sewing machine body; needle, thread and wheel are separate sprites"))


def machine_needle():
    body = ""
    body += rect(10, 0, 20, 112, fill="url(#bar)", stroke=OUTLINE, stroke_width="3.5")
    body += rect(6, 92, 28, 26, rx=6, fill=P[1], stroke=OUTLINE, stroke_width="3.5")
    body += circle(30, 105, 5, fill=P[2], stroke=OUTLINE, stroke_width="2.5")
    body += path("M14,118 L26,118 L24,176 L20,198 L16,176 Z", fill="#eceff1", stroke=OUTLINE, stroke_width="3",
                 stroke_linejoin="round")
    body += ellipse(20, 168, 2.2, 5, fill=OUTLINE)
    d = defs(lingrad("bar", SILVER_STOPS, x1="0%", y1="0%", x2="100%", y2="0%"))
    emit("machine_needle.svg", svg(40, 200, d + body, "needle bar with needle; hangs from its top centre"))
    emit("machine_needle.pal", pal_lines(SIX, lambda m, dk, l: [m, dk, l], "machine needle clamp: main dark light"))


def machine_wheel():
    body = ""
    for k in range(5):
        a = math.radians(-90 + k * 72)
        body += tube(f"M70,70 L{f(70 + 50 * math.cos(a))},{f(70 + 50 * math.sin(a))}", 12, "#cfd8dc", 4)
    body += ring(70, 70, 56, 56, 14, MINT, 5)
    body += path("M30,36 A52,52 0 0 1 64,16", fill="none", stroke=MINT_LIGHT, stroke_width="5", stroke_linecap="round")
    body += circle(70, 70, 16, fill="#b0bec5", stroke=OUTLINE, stroke_width="5")
    body += circle(70, 70, 5, fill=OUTLINE)
    # knob on the rim so the turning shows
    body += circle(70, 14, 11, fill="#ef5350", stroke=OUTLINE, stroke_width="4")
    emit("machine_wheel.svg", svg(140, 140, body, "hand wheel with spokes; pivot at the centre"))


def machine_thread():
    d = "M10,2 Q14,60 9,110 Q5,160 10,198"
    body = path(d, fill="none", stroke=P[2], stroke_width="9", stroke_linecap="round")
    body += path(d, fill="none", stroke=P[1], stroke_width="5", stroke_linecap="round")
    emit("machine_thread.svg", svg(20, 200, body, "thread from the take-up lever to the needle"))
    emit("machine_thread.pal", pal_lines(THREAD, lambda m, dk, l: [m, dk], "machine thread: thread outline"))


def thread_dori():
    body = ""
    body += rect(9, 24, 12, 72, rx=6, fill="url(#bar)", stroke=OUTLINE, stroke_width="3")
    body += circle(15, 90, 5, fill="#90a4ae", stroke=OUTLINE, stroke_width="2.5")
    body += ring(15, 17, 9, 9, 5, "#cfd8dc", 2.5)
    body += tube("M4,30 Q10,4 15,12 Q22,22 26,44", 4, P[1], 1.5)
    d = defs(lingrad("bar", SILVER_STOPS, x1="0%", y1="0%", x2="100%", y2="0%"))
    emit("thread_dori.svg", svg(30, 100, d + body, "take-up lever with the thread through its eye"))
    emit("thread_dori.pal", thread_pal("take-up lever thread"))


def stitch():
    body = rect(8, 10, 234, 60, rx=30, fill=P[1], stroke=P[2], stroke_width="10")
    emit("stitch.svg", svg(250, 80, body, "one stitch dash"))
    emit("stitch.pal", pal_lines(THREAD, lambda m, dk, l: [m, dk], "stitch: fill outline (thread colours)"))


# ---------------------------------------------------------------------------------------------
# Buttons stage


def needle_threaded():
    body = ""
    # needle with its eye at the top and point at the bottom
    body += path("M11,8 Q15,0 19,8 L18.5,150 L15,196 L11.5,150 Z", fill="#eceff1", stroke=OUTLINE, stroke_width="2.6",
                 stroke_linejoin="round")
    body += ellipse(15, 20, 2, 7, fill=OUTLINE)
    body += line(13.5, 40, 13.5, 140, stroke="#ffffff", stroke_width="1.6", stroke_linecap="round")
    # thread through the eye, one tail hanging down beside the needle
    body += tube("M15,16 Q28,10 26,40 Q24,70 27,100 Q29,120 24,132", 3.4, P[1], 1.3)
    body += tube("M15,16 Q6,14 5,30 Q4,48 7,62", 3.4, P[1], 1.3)
    emit("needle_threaded.svg", svg(30, 200, body, "hand needle with thread, point down"))
    emit("needle_threaded.pal", thread_pal("threaded needle"))


def ui_round_button(icon, base, dark):
    """Round UI button in the style of the game's other round buttons (200 x 200)."""
    body = circle(100, 100, 94, fill=dark)
    body += circle(100, 94, 88, fill=base)
    body += ellipse(79, 51, 47, 22.6, fill="#ffffff", fill_opacity="0.35")
    body += icon
    body += circle(100, 100, 94, fill="none", stroke=OUTLINE, stroke_width="8")
    return body


def texture_button():
    # a fabric swatch with pinked edges, and on it the flower that the button sews on the dress (the
    # decoration_flower ornament, small: its petals and heart with thick outlines that stay thick at 0.3)
    x0, y0, size, n, z = 48, 46, 104, 9, 6
    edge = []
    for k in range(n):
        edge.append((x0 + k * size / n, y0 + (z if k % 2 else 0)))
    for k in range(n):
        edge.append((x0 + size - (z if k % 2 else 0), y0 + k * size / n))
    for k in range(n):
        edge.append((x0 + size - k * size / n, y0 + size - (z if k % 2 else 0)))
    for k in range(n):
        edge.append((x0 + (z if k % 2 else 0), y0 + size - k * size / n))
    swatch = path(pts_d(edge), fill="#ffffff", stroke=OUTLINE, stroke_width="7", stroke_linejoin="round")
    swatch += path(pts_d(edge), fill="none", stroke=OUTLINE, stroke_width="7", stroke_linejoin="round")
    icon = group(swatch, transform="rotate(-10 100 98)")
    flower = ""
    for k in range(6):
        a = math.radians(k * 60 - 90)
        flower += circle(round(100 + 52 * math.cos(a)), round(100 + 52 * math.sin(a)), 40, fill="#ff80ab",
                         stroke=OUTLINE, stroke_width="12")
    flower += circle(100, 100, 34, fill="#ffd54f", stroke=OUTLINE, stroke_width="12")
    icon += group(flower, transform="translate(100 98) scale(0.3) translate(-100 -100)")
    emit("texture_button.svg", svg(200, 200, ui_round_button(icon, "#ab47bc", "#7b1fa2"),
                                   "round UI button: the flower it sews on, on a fabric swatch"))


def sew_button_icon():
    icon = circle(100, 98, 50, fill="#ffca28", stroke=OUTLINE, stroke_width="7")
    icon += circle(100, 98, 34, fill="none", stroke="#f9a825", stroke_width="6")
    for dx, dy in ((-12, -12), (12, -12), (-12, 12), (12, 12)):
        icon += circle(100 + dx, 98 + dy, 7.5, fill=OUTLINE)
    icon += path("M58,80 A46,46 0 0 1 78,58", fill="none", stroke="#ffffff", stroke_width="7", stroke_opacity="0.8",
                 stroke_linecap="round")
    icon += tube("M88,86 L112,110", 5, "#ef5350", 2.2)
    icon += tube("M112,86 L88,110", 5, "#ef5350", 2.2)
    emit("sew_button_icon.svg", svg(200, 200, ui_round_button(icon, "#26a69a", "#00796b"),
                                    "round UI button showing a sewing button"))


def button_top():
    # the first stitch: across the two holes, or corner to corner over four holes (dark thread)
    st = line(41, 50, 59, 50, stroke=P[7], stroke_width="6.5", stroke_linecap="round")
    st += line(41, 41, 59, 59, stroke=P[8], stroke_width="6.5", stroke_linecap="round")
    body = group(button_body(3.5) + st, transform="scale(1.5)")
    emit("button_top.svg", svg(150, 150, body, "big button with its first stitch across the holes"))
    emit("button_top.pal", button_pal())
    t = tube("M12,15 L108,15", 12, "#6a5680", 4)
    t += line(20, 12, 100, 12, stroke="#ffffff", stroke_width="3", stroke_opacity="0.45", stroke_linecap="round")
    emit("thread_up.svg", svg(120, 30, t, "one thread stitch over a sewn button"))


def signs():
    # "please enter the price": speech bubble with a price tag and a question mark
    body = path("M30,12 L270,12 Q292,12 292,34 L292,116 Q292,138 270,138 L120,138 L84,168 L90,138 L30,138 "
                "Q8,138 8,116 L8,34 Q8,12 30,12 Z", fill="#ffffff", stroke=OUTLINE, stroke_width="8",
                stroke_linejoin="round")
    body += path("M84,40 L168,40 Q174,40 174,46 L174,104 Q174,110 168,110 L84,110 L56,80 Q52,75 56,70 Z",
                 fill="#fff59d", stroke=OUTLINE, stroke_width="6", stroke_linejoin="round")
    body += circle(74, 75, 7, fill="#ffffff", stroke=OUTLINE, stroke_width="4")
    q = "M206,58 C206,36 250,36 250,58 C250,74 228,74 228,92"
    body += path(q, fill="none", stroke=OUTLINE, stroke_width="22", stroke_linecap="round")
    body += path(q, fill="none", stroke="#42a5f5", stroke_width="12", stroke_linecap="round")
    body += circle(228, 118, 10, fill="#42a5f5", stroke=OUTLINE, stroke_width="5")
    emit("sign_enter_price.svg", svg(300, 180, body, "sign asking for the price: tag and question mark"))
    body = circle(75, 79, 68, fill="#b71c1c")
    body += circle(75, 73, 64, fill="#ef5350")
    body += ellipse(56, 38, 30, 13, fill="#ffffff", fill_opacity="0.35")
    body += tube("M50,48 L100,98", 14, "#ffffff", 5)
    body += tube("M100,48 L50,98", 14, "#ffffff", 5)
    body += circle(75, 79, 68, fill="none", stroke=OUTLINE, stroke_width="7")
    emit("sign_wrong.svg", svg(150, 150, body, "wrong entry sign: red disc with a white cross"))


def stitching():
    machine()
    machine_needle()
    machine_wheel()
    machine_thread()
    thread_dori()
    stitch()
    needle_threaded()
    texture_button()
    sew_button_icon()
    button_top()
    signs()


def tailoring():
    bg_table()
    cloth_roll()
    cloth_unrolled()
    cloth_piece()
    inchtape_open()
    cut_line()
    steam()
    iron_glow()
    water_drop()
    water_dots()
    wrinkles()
    chalk_big()
    dot()
    dress_piece()


def art():
    """The supplies, checkout and tailoring-tool sprites and their palettes: file name -> text."""
    FILES.clear()
    towel()
    thread()
    needlebox()
    button()
    chalk()
    inchtape()
    scissors()
    iron()
    shower()
    checkout()
    tailoring()
    stitching()
    return dict(FILES)
