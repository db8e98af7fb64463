#!/usr/bin/env python3
"""Checks the art: SVG sprites and palettes against what the game's art loader (nanosvg, and its palette
substitution) accepts, and the dress geometry against the dress pictures' drawing code.

usage: check.py [artdir] [kind ...]     (default: the repository's assets/art; no kinds: every .svg)

Reports: elements or attributes nanosvg ignores (text, filters, masks, clip paths, patterns, <use>,
CSS), a missing viewBox or width/height that disagree with it, gradient coordinates written as plain
fractions (they render flat), placeholder colours written in any other way than a whole lower-case
attribute value (comments aside), palette lines with too few colours, bad colour words, variant numbers
missing from the ranges the game indexes; and for the four dresses, a traced outline point that lies on a
drawn shape or strays from the picture's edge, and a seam that leaves the dress.
"""
import math
import os
import re
import sys

import dress_outlines
import dresses
from svg import inside_poly

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# Variant numbers the game indexes per paletted kind.
THREAD = range(1, 13)
CLOTH = range(2, 13)
REQUIRED = {
    "thread": THREAD, "needlebox": range(1, 7), "button": range(1, 7), "chalk": THREAD,
    "towel": CLOTH, "inchtape": THREAD, "scissors": range(1, 10), "iron": THREAD,
    "shower": THREAD, "key": range(1, 5), "cloth_roll": CLOTH, "cloth_unrolled": CLOTH,
    "cloth_piece": CLOTH, "inchtape_open": THREAD, "iron_big": THREAD, "shower_big": THREAD,
    "chalk_big": THREAD, "dot": THREAD, "scissors_big": range(1, 10), "scissors_closed": range(1, 10),
    "dress_piece": CLOTH, "stitch": THREAD, "needle_threaded": THREAD, "button_big": range(1, 7), "button_top": range(1, 7),
    "machine_thread": THREAD, "thread_dori": THREAD, "machine_needle": range(1, 7),
    "dress1": CLOTH, "dress2": CLOTH, "dress3": CLOTH, "dress4": CLOTH, "panel": (2, 4),
}

# How far the traced outline of a dress may lie outside the drawn edge of its picture (the middle of its
# dark line), in viewBox pixels: about 13 along the cloth, more where it bridges a narrow gap.
OUTLINE_FROM_EDGE = (10.0, 30.0)

FORBIDDEN_TAGS = ["text", "tspan", "filter", "mask", "clipPath", "pattern", "use", "symbol", "style",
                  "image", "foreignObject", "marker"]
FORBIDDEN_ATTRS = ["class", "style", "filter", "mask", "clip-path", "href", "xlink:href"]
COLOUR = re.compile(r"^(#[0-9a-f]{6}|none)$")


def check_svg(path, problems):
    # Comments are not drawn, and the loader substitutes placeholders in attribute values only.
    text = re.sub(r"<!--.*?-->", "", open(path, encoding="utf-8").read(), flags=re.S)
    name = os.path.basename(path)
    for tag in FORBIDDEN_TAGS:
        if re.search(r"<\s*" + tag + r"[\s>/]", text):
            problems.append(f"{name}: <{tag}> is not rendered")
    for attr in FORBIDDEN_ATTRS:
        if re.search(r"\s" + re.escape(attr) + r"\s*=", text):
            problems.append(f"{name}: attribute {attr}= is not allowed")
    m = re.search(r'<svg[^>]*viewBox="([^"]+)"', text)
    if not m:
        problems.append(f"{name}: no viewBox")
    else:
        vb = [float(v) for v in m.group(1).split()]
        svg_tag = re.search(r"<svg[^>]*>", text).group(0)
        w = re.search(r'\swidth="([0-9.]+)"', svg_tag)
        h = re.search(r'\sheight="([0-9.]+)"', svg_tag)
        if vb[0] != 0 or vb[1] != 0:
            problems.append(f"{name}: viewBox should start at 0 0")
        if w and float(w.group(1)) != vb[2] or h and float(h.group(1)) != vb[3]:
            problems.append(f"{name}: width/height differ from the viewBox")
    for g in re.finditer(r"<(linearGradient|radialGradient)([^>]*)>", text):
        attrs = g.group(2)
        if 'userSpaceOnUse' in attrs:
            continue
        for coord in re.finditer(r'\s(x1|y1|x2|y2|cx|cy|r|fx|fy)="([^"]+)"', attrs):
            if not coord.group(2).endswith("%"):
                problems.append(f"{name}: gradient {coord.group(1)}={coord.group(2)} is not a percentage")
    used = set()
    for ph in re.finditer(r"#0000[fF][0-9a-fA-F]", text):
        token = ph.group(0)
        start, end = ph.start(), ph.end()
        whole = text[start - 1] == '"' and text[end] == '"'
        if token != token.lower() or not whole or not token[-1].isdigit() or token[-1] == "0":
            problems.append(f"{name}: placeholder {token} not written as a whole lower-case value #0000f1..9")
        else:
            used.add(int(token[-1]))
    return used


def check_pal(path, used, kind, problems):
    name = os.path.basename(path)
    need = max(used) if used else 0
    numbers = set()
    for lineno, line in enumerate(open(path, encoding="utf-8"), 1):
        line = line.rstrip("\n")
        if not line.strip() or line.startswith("# ") or line == "#":
            continue
        m = re.match(r"^(\d+):((?:\s+\S+)+)\s*$", line)
        if not m:
            problems.append(f"{name}:{lineno}: malformed line")
            continue
        number = int(m.group(1))
        if number in numbers:
            problems.append(f"{name}:{lineno}: variant {number} given twice")
        numbers.add(number)
        colours = m.group(2).split()
        if len(colours) < need:
            problems.append(f"{name}:{lineno}: {len(colours)} colours, the SVG uses #0000f{need}")
        for c in colours:
            if not COLOUR.match(c):
                problems.append(f"{name}:{lineno}: bad colour {c}")
    for number in REQUIRED.get(kind, []):
        if number not in numbers:
            problems.append(f"{name}: variant {number} missing")
    return numbers


def drawn_shapes(dress):
    """The polygons the picture of `dress` fills (every cloth part and outlined piece), in viewBox pixels."""
    shapes = []
    cloth_part, outline_only = dresses.cloth_part, dresses.outline_only
    try:
        dresses.cloth_part = lambda shape, *a, **k: (shapes.append(shape), cloth_part(shape, *a, **k))[1]
        dresses.outline_only = lambda pts, *a, **k: (shapes.append(pts), outline_only(pts, *a, **k))[1]
        getattr(dresses, f"dress{dress}")()
    finally:
        dresses.cloth_part, dresses.outline_only = cloth_part, outline_only
    return shapes


def edge_distance(p, shapes):
    def seg(a, b):
        dx, dy = b[0] - a[0], b[1] - a[1]
        ll = dx * dx + dy * dy
        t = 0.0 if ll == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / ll))
        return math.hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy)
    return min(seg(q[i], q[(i + 1) % len(q)]) for q in shapes for i in range(len(q)))


def seam_points(seam, steps=96):
    """A seam as a polyline, sampled as the game samples it (scenes/dress_seams.cpp)."""
    start, pieces = seam
    out, cur = [start], start
    for p in pieces:
        if p[0] == "A":
            _, c, rx, ry, turn, a0, a1 = p
            t = math.radians(turn)
            out = []
            for i in range(steps + 1):
                a = math.radians(a0 + (a1 - a0) * i / steps)
                x, y = rx * math.cos(a), ry * math.sin(a)
                out.append((c[0] + x * math.cos(t) - y * math.sin(t), c[1] + x * math.sin(t) + y * math.cos(t)))
        else:
            for i in range(1, steps + 1):
                t = i / steps
                u = 1 - t
                if p[0] == "L":
                    q = tuple(cur[j] + (p[1][j] - cur[j]) * t for j in (0, 1))
                elif p[0] == "Q":
                    q = tuple(u * u * cur[j] + 2 * u * t * p[1][j] + t * t * p[2][j] for j in (0, 1))
                else:
                    q = tuple(u ** 3 * cur[j] + 3 * u * u * t * p[1][j] + 3 * u * t * t * p[2][j] + t ** 3 * p[3][j]
                              for j in (0, 1))
                out.append(q)
        cur = out[-1]
    return out


def check_dresses(problems):
    """The outlines and seams the game reads against the pictures they belong to; prints the figures."""
    lo, hi = OUTLINE_FROM_EDGE
    for dress in sorted(dresses.DOTS):
        shapes = drawn_shapes(dress)
        far = []
        for x, y in dress_outlines.OUTLINES[dress]:
            p = ((x + 1.5) * 100, (2 - y) * 100)
            if any(inside_poly(p, s) for s in shapes):
                problems.append(f"dress{dress}: outline point ({x}, {y}) lies on the picture")
                continue
            far.append(edge_distance(p, shapes))
            if not lo <= far[-1] <= hi:
                problems.append(f"dress{dress}: outline point ({x}, {y}) is {far[-1]:.1f} px from the edge")
        for k, seam in enumerate(dresses.SEAMS[dress](), 1):
            off = [q for q in seam_points(seam) if not any(inside_poly(q, s) for s in shapes)]
            if off:
                problems.append(f"dress{dress}: seam {k} leaves the dress at {off[0]}")
        if far:
            far.sort()
            print(f"dress{dress}: outline {len(far)} points, {far[0]:.1f} to {far[-1]:.1f} px outside the drawn "
                  f"edge (median {far[len(far) // 2]:.1f}); {len(dresses.SEAMS[dress]())} seams on the cloth")
    if set(dresses.DOTS) != set(dress_outlines.OUTLINES) or set(dresses.DOTS) != set(dresses.SEAMS):
        problems.append("dresses: the dot counts, outlines and seams are not given for the same dresses")


def main():
    artdir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets", "art")
    kinds = sys.argv[2:] or sorted(f[:-4] for f in os.listdir(artdir) if f.endswith(".svg"))
    problems = []
    check_dresses(problems)
    for kind in kinds:
        svg = os.path.join(artdir, kind + ".svg")
        pal = os.path.join(artdir, kind + ".pal")
        if not os.path.exists(svg):
            problems.append(f"{kind}.svg missing")
            continue
        used = check_svg(svg, problems)
        if os.path.exists(pal):
            check_pal(pal, used, kind, problems)
        elif kind in REQUIRED:
            problems.append(f"{kind}.pal missing")
        elif used:
            problems.append(f"{kind}.svg uses placeholders but has no palette")
    for p in problems:
        print(p)
    print(f"{len(kinds)} files checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
