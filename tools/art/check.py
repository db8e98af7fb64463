#!/usr/bin/env python3
"""Checks SVG sprites and palettes against what the game's SVG loader (nanosvg) and palette code accept.

usage: check_art.py <artdir> [kind ...]     (no kinds: every .svg in artdir)

Reports: elements or attributes nanosvg ignores (text, filters, masks, clip paths, patterns, <use>,
CSS), a missing viewBox or width/height that disagree with it, gradient coordinates written as plain
fractions (they render flat), placeholder colours written in any other way than a whole lower-case
attribute value, palette lines with too few colours, bad colour words, and variant numbers missing
from the ranges the game indexes.
"""
import os
import re
import sys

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
}

FORBIDDEN_TAGS = ["text", "tspan", "filter", "mask", "clipPath", "pattern", "use", "symbol", "style",
                  "image", "foreignObject", "marker"]
FORBIDDEN_ATTRS = ["class", "style", "filter", "mask", "clip-path", "href", "xlink:href"]
COLOUR = re.compile(r"^(#[0-9a-f]{6}|none)$")


def check_svg(path, problems):
    text = open(path, encoding="utf-8").read()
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


def main():
    artdir = sys.argv[1]
    kinds = sys.argv[2:] or sorted(f[:-4] for f in os.listdir(artdir) if f.endswith(".svg"))
    problems = []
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
