#!/usr/bin/env python3
"""Writes the supplies, checkout and tailoring-tool sprites of assets/art/ (SVG + palettes).

usage: gen_art.py <artdir>

Every sprite is drawn here in code so that outlines, palettes and fabric patterns stay consistent;
the written SVG files are what the game loads. Re-run after a change and check the sheets with
art_preview (see README.md next to this script).
"""
import math
import os
import sys

from artlib import *  # noqa: F401,F403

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
    body = ellipse(50, 89, 42, 6, fill=OUT, fill_opacity="0.18")
    for x, y, w, h, rl, rr in layers:
        sh = slab_shape(x, y, w, h, rl, rr)
        shade = rect(x + 4, y + h - 8, w - 8, 6, rx=3, fill=OUT, fill_opacity="0.2")
        shade += rect(x + 6, y + 3, w - 14, 4, rx=2, fill="#ffffff", fill_opacity="0.35")
        # the fold: a soft curve near the rounded side
        if rl > rr:
            shade += path(f"M{x + 9},{y + 4} Q{x + 3},{y + h / 2} {x + 9},{y + h - 4}", fill="none", stroke=OUT,
                          stroke_width="1.6", stroke_opacity="0.4", stroke_linecap="round")
        else:
            shade += path(f"M{x + w - 9},{y + 4} Q{x + w - 3},{y + h / 2} {x + w - 9},{y + h - 4}", fill="none",
                          stroke=OUT, stroke_width="1.6", stroke_opacity="0.4", stroke_linecap="round")
        body += cloth_part(sh, fab, 50, 50, 3.5, shade=shade)
    emit("towel.svg", svg(100, 100, body, "folded cloth; palette = cloth patterns"))
    emit("towel.pal", CLOTH_PAL)


SILVER_STOPS = [("0%", "#ffffff", None), ("45%", "#cfd8dc", None), ("100%", "#90a4ae", None)]
WOOD = "#e8b878"
WOOD_DARK = "#b9854a"


def thread():
    sw = 3.5
    body = ellipse(50, 93, 30, 4.5, fill=OUT, fill_opacity="0.18")
    # wound thread
    body += rect(25, 18, 50, 64, fill=P[1], stroke=OUT, stroke_width=f(sw))
    for y in range(24, 80, 7):
        body += line(26, y, 74, y + 3, stroke=P[2], stroke_width="1.8", stroke_opacity="0.55",
                     stroke_linecap="round")
    body += rect(31, 21, 8, 58, rx=4, fill=P[3], fill_opacity="0.8")
    # loose end of the thread
    body += tube("M73,40 C88,42 92,56 86,70", 3.2, P[1], 1.6)
    # wooden flanges
    for y in (8, 80):
        body += rect(17, y, 66, 12, rx=5, fill=WOOD, stroke=OUT, stroke_width=f(sw))
        body += rect(22, y + 2.5, 44, 3, rx=1.5, fill="#ffffff", fill_opacity="0.5")
    body += ellipse(50, 14, 6, 2.5, fill=WOOD_DARK)
    emit("thread.svg", svg(100, 100, body, "thread spool; slot 1 thread, slot 2 shade, slot 3 highlight"))
    emit("thread.pal", thread_pal("thread spool"))


def needlebox():
    sw = 3.5
    body = ellipse(50, 93, 30, 4.5, fill=OUT, fill_opacity="0.18")
    # glass bottle
    body += rect(22, 30, 56, 60, rx=14, fill="#e1f5fe", stroke=OUT, stroke_width=f(sw))
    # needles inside
    for i, x in enumerate((36, 44, 52, 60)):
        tilt = (i - 1.5) * 3
        body += line(x - tilt, 38, x + tilt, 84, stroke="#78909c", stroke_width="2.6", stroke_linecap="round")
        body += ellipse(x - tilt, 42, 1.2, 2.6, fill="#e1f5fe")
    body += rect(28, 36, 7, 48, rx=3.5, fill="#ffffff", fill_opacity="0.7")
    # label
    body += rect(22, 54, 56, 22, fill=P[1], stroke=OUT, stroke_width="3")
    body += path("M33,65 L62,65", stroke="#ffffff", stroke_width="3.5", stroke_linecap="round")
    body += ellipse(66, 65, 4.5, 3, fill="none", stroke="#ffffff", stroke_width="2.5")
    # cap
    body += rect(34, 22, 32, 10, fill="#b0bec5", stroke=OUT, stroke_width="3")
    body += rect(27, 7, 46, 18, rx=6, fill=P[1], stroke=OUT, stroke_width=f(sw))
    for x in (36, 44, 52, 60):
        body += line(x + 1, 11, x + 1, 21, stroke=P[2], stroke_width="2.5", stroke_linecap="round")
    body += rect(31, 9.5, 30, 2.5, rx=1.2, fill=P[3])
    emit("needlebox.svg", svg(100, 100, body, "bottle of needles; slot 1 cap and label, slot 2 shade, slot 3 light"))
    emit("needlebox.pal", pal_lines(SIX, lambda m, d, l: [m, d, l], "needle box: main dark light"))


# Button looks 1..6: colour, shape and holes (shape slots 1-6, holes 7-8, rim 9).
BUTTON_LOOKS = {1: ("round", 4), 2: ("flower", 4), 3: ("square", 2), 4: ("round", 2), 5: ("flower", 2),
                6: ("square", 4)}


def button_body(sw):
    body = ellipse(50, 92, 34, 5, fill=OUT, fill_opacity="0.18")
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
        c[idx], c[idx + 1] = main, OUT
        c[6 if holes == 2 else 7] = OUT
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
    body = ellipse(50, 90, 38, 5, fill=OUT, fill_opacity="0.18")
    side = [(x, y + 9) for x, y in tri]
    body += path(rounded_poly_d(side, 12), fill=P[2], stroke=OUT, stroke_width=f(sw), stroke_linejoin="round")
    body += rect(14, 74, 72, 10, fill=P[2])
    body += path(rounded_poly_d(tri, 12), fill=P[1], stroke=OUT, stroke_width=f(sw), stroke_linejoin="round")
    body += path("M44,26 L24,62", stroke=P[3], stroke_width="6", stroke_linecap="round")
    body += circle(50, 52, 4, fill=P[3])
    emit("chalk.svg", svg(100, 100, body, "tailor's chalk; slot 1 chalk, slot 2 side, slot 3 highlight"))
    emit("chalk.pal", thread_pal("chalk"))


TAPE = "#fff6d5"


def inchtape():
    sw = 3.5
    body = ellipse(50, 92, 36, 5, fill=OUT, fill_opacity="0.18")
    # loose end of the tape, leading out to the bottom right
    tail = [(52, 66), (92, 76), (88, 90), (48, 80)]
    body += path(pts_d(tail), fill=TAPE, stroke=OUT, stroke_width="3", stroke_linejoin="round")
    body += line(52, 67.5, 91, 77.5, stroke=P[1], stroke_width="3")
    body += line(48, 78.5, 88, 88.5, stroke=P[1], stroke_width="3")
    for i in range(6):
        t = 0.2 + i * 0.13
        x, y = 52 + 40 * t, 66 + 10 * t
        ln = 6 if i % 2 == 0 else 3.5
        body += line(x, y + 2.5, x - 0.25 * ln, y + 2.5 + ln, stroke=OUT, stroke_width="1.6", stroke_linecap="round")
    body += path(pts_d([(89, 75), (95, 76.5), (91, 92), (85, 90.5)]), fill="#b0bec5", stroke=OUT,
                 stroke_width="2.5", stroke_linejoin="round")
    # the coil
    body += circle(44, 46, 38, fill=P[1], stroke=OUT, stroke_width=f(sw))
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
    body += circle(44, 46, 8, fill=P[2], stroke=OUT, stroke_width="2.5")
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
        body += ellipse(50, 94, 30, 4, fill=OUT, fill_opacity="0.15")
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
        part = path(b, fill="url(#steel)", stroke=OUT, stroke_width=f(sw * 0.85), stroke_linejoin="round")
        shank = f"M{f(cx)},{f(cy)} L{f(hc[0] + (cx - hc[0]) * 0.45)},{f(hc[1] + (cy - hc[1]) * 0.45)}"
        part += tube(shank, 8, P[1], sw * 0.85)
        part += ring(hc[0], hc[1], 10, 12, 7, P[1], sw * 0.85)
        part += path(f"M{f(hc[0] - 8)},{f(hc[1] - 4)} A9,11 0 0 1 {f(hc[0] - 2)},{f(hc[1] - 11)}", fill="none",
                     stroke=P[3], stroke_width="2.5", stroke_linecap="round")
        parts_body = part
        body += parts_body
    body += circle(cx, cy, 5, fill="#eceff1", stroke=OUT, stroke_width=f(sw * 0.8))
    body += circle(cx, cy, 1.6, fill=OUT)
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
    body += path("M6,52 L88,52 L90,60 Q90,64 86,64 L18,64 Q8,64 4,58 Z", fill="url(#plate)", stroke=OUT,
                 stroke_width=f(sw), stroke_linejoin="round")
    body += tube("M40,24 C40,10 46,6 56,6 L80,6 Q88,6 88,13 L88,24", 7, P[2], sw)
    body += path("M6,52 C16,32 36,22 62,22 L86,22 Q92,22 92,28 L92,52 Z", fill=P[1], stroke=OUT,
                 stroke_width=f(sw), stroke_linejoin="round")
    body += path("M22,40 C30,32 42,28 56,28", fill="none", stroke=P[3], stroke_width="4", stroke_linecap="round")
    body += ellipse(46, 44, 9, 4.5, fill="#b3e5fc", stroke=OUT, stroke_width="2.2")
    body += ellipse(44, 43, 4, 1.5, fill="#ffffff", fill_opacity="0.8")
    body += circle(74, 38, 7.5, fill="#ffffff", stroke=OUT, stroke_width="2.5")
    body += line(74, 38, 77.5, 33, stroke=P[2], stroke_width="2.5", stroke_linecap="round")
    body += circle(74, 38, 1.5, fill=OUT)
    return body


def iron():
    d = defs(lingrad("plate", SILVER_STOPS))
    small = group(ellipse(50, 66, 42, 4, fill=OUT, fill_opacity="0.18") + iron_body(3.5),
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
    body += rect(26, 40, 48, bottom - 40, rx=12, fill=P[1], stroke=OUT, stroke_width=f(sw))
    body += rect(32, 46, 7, bottom - 58, rx=3.5, fill=P[3], fill_opacity="0.8")
    lab_y = 40 + (bottom - 40) * 0.38
    body += rect(44, lab_y, 24, 22, rx=5, fill="#ffffff", stroke=OUT, stroke_width="2.5")
    body += path(f"M56,{f(lab_y + 4)} C52,{f(lab_y + 10)} 50,{f(lab_y + 13)} 50,{f(lab_y + 15)} "
                 f"A6,6 0 0 0 62,{f(lab_y + 15)} C62,{f(lab_y + 13)} 60,{f(lab_y + 10)} 56,{f(lab_y + 4)} Z",
                 fill="#29b6f6", stroke=OUT, stroke_width="1.8")
    # neck and sprayer head
    body += rect(38, 31, 24, 12, rx=3, fill=P[2], stroke=OUT, stroke_width=f(sw))
    body += path("M30,29 L74,29 L74,14 Q74,6 66,6 L40,6 Q32,6 30,12 Z", fill="#eceff1", stroke=OUT,
                 stroke_width=f(sw), stroke_linejoin="round")
    body += rect(10, 9, 24, 11, rx=3, fill="#eceff1", stroke=OUT, stroke_width=f(sw))
    body += rect(4, 10.5, 8, 8, rx=2, fill=P[2], stroke=OUT, stroke_width="2.5")
    # trigger
    body += path("M34,22 C30,28 30,34 36,40 L40,38 C37,33 37,28 40,24 Z", fill=P[2], stroke=OUT,
                 stroke_width="2.5", stroke_linejoin="round")
    body += rect(42, 10, 24, 3, rx=1.5, fill="#ffffff")
    return body


def shower_big_body(sw):
    """Big spray bottle in a 150 x 300 box, nozzle at the top left."""
    body = ""
    body += rect(18, 112, 120, 182, rx=30, fill=P[1], stroke=OUT, stroke_width=f(sw))
    body += rect(32, 128, 16, 140, rx=8, fill=P[3], fill_opacity="0.8")
    body += path("M118,140 L118,262", stroke=P[2], stroke_width="6", stroke_opacity="0.5", stroke_linecap="round")
    # label with a water drop
    body += rect(58, 160, 58, 62, rx=12, fill="#ffffff", stroke=OUT, stroke_width="4")
    body += path("M87,170 C78,184 72,192 72,199 A15,15 0 0 0 102,199 C102,192 96,184 87,170 Z",
                 fill="#29b6f6", stroke=OUT, stroke_width="3.5")
    body += ellipse(81, 198, 3.5, 6, fill="#ffffff", fill_opacity="0.8")
    # neck, head, nozzle, trigger
    body += rect(52, 88, 52, 30, rx=6, fill=P[2], stroke=OUT, stroke_width=f(sw))
    body += line(60, 96, 60, 112, stroke="#ffffff", stroke_width="3", stroke_opacity="0.5", stroke_linecap="round")
    body += path("M42,88 L124,88 L124,40 Q124,14 98,14 L62,14 Q44,14 42,32 Z", fill="#eceff1", stroke=OUT,
                 stroke_width=f(sw), stroke_linejoin="round")
    body += rect(14, 22, 36, 26, rx=6, fill="#eceff1", stroke=OUT, stroke_width=f(sw))
    body += rect(3, 24, 16, 22, rx=5, fill=P[2], stroke=OUT, stroke_width="4")
    body += circle(7, 35, 3, fill=OUT)
    body += path("M48,56 C38,70 38,86 50,100 L58,94 C52,84 52,72 58,62 Z", fill=P[2], stroke=OUT,
                 stroke_width="4", stroke_linejoin="round")
    body += rect(66, 22, 44, 7, rx=3.5, fill="#ffffff")
    return body


def shower():
    small = group(ellipse(50, 95, 26, 4, fill=OUT, fill_opacity="0.18") +
                  group(shower_body(3.5, 60), transform="translate(8,2) scale(0.96)"))
    emit("shower.svg", svg(100, 100, small, "water spray bottle; slot 1 bottle, slot 2 trim, slot 3 light"))
    emit("shower.pal", thread_pal("water spray"))
    big = shower_big_body(5)
    emit("shower_big.svg", svg(150, 300, big, "big water spray bottle, nozzle at the top left"))
    emit("shower_big.pal", thread_pal("big water spray"))


def main():
    artdir = sys.argv[1]
    towel()
    thread()
    needlebox()
    button()
    chalk()
    inchtape()
    scissors()
    iron()
    shower()
    for name, text in FILES.items():
        with open(os.path.join(artdir, name), "w", encoding="utf-8") as fh:
            fh.write(text)
    print(f"wrote {len(FILES)} files")


if __name__ == "__main__":
    main()
