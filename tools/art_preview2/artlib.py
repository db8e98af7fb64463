"""Small helpers for writing the game's SVG sprites: shapes, palettes and fabric patterns.

Everything here writes only what nanosvg renders (paths, rects, circles, ellipses, polygons, gradients
with percentage coordinates). Fabric patterns cannot be clipped (nanosvg has no clipPath), so each
pattern layer is cut to its cloth shape geometrically: a cloth part is a y-monotone shape (for every
height one span from xl(y) to xr(y)), stripes and bands are cut span by span, and motifs (dots,
flowers, stars, hearts) are drawn only where the whole motif lies inside the part.
"""
import math

OUT = "#3b2a4a"  # outline colour of every sprite
P = ["", "#0000f1", "#0000f2", "#0000f3", "#0000f4", "#0000f5", "#0000f6", "#0000f7", "#0000f8", "#0000f9"]

# Thread colours 1..12: main, dark shade, light highlight. Used for thread, chalk, inch tape, iron,
# shower, marking dots, stitches and the threaded needles.
THREAD = {
    1: ("red", "#e53935", "#a31d1d", "#ff8a80"),
    2: ("orange", "#fb8c00", "#b35900", "#ffcc80"),
    3: ("yellow", "#fdd835", "#b39200", "#fff59d"),
    4: ("lime green", "#8bc34a", "#4e7a1e", "#d4f5a5"),
    5: ("dark green", "#2e7d32", "#154a18", "#81c784"),
    6: ("sky blue", "#29b6f6", "#0277bd", "#b3e5fc"),
    7: ("royal blue", "#2f4fd1", "#172a80", "#8fa5f5"),
    8: ("purple", "#8e24aa", "#4a0f5e", "#d69ae6"),
    9: ("pink", "#f06292", "#b0305e", "#fbc2d6"),
    10: ("brown", "#8d5a2b", "#54320f", "#c99a6b"),
    11: ("black", "#34343c", "#101014", "#8a8a96"),
    12: ("white", "#fafafa", "#a8a8b0", "#ffffff"),
}

# Six colour/shape families shared by needle boxes, buttons and machine needles (variants 1..6).
SIX = {
    1: ("red", "#e53935", "#a31d1d", "#ff8a80"),
    2: ("blue", "#1e88e5", "#0d4c8c", "#90caf9"),
    3: ("yellow", "#fdd835", "#b39200", "#fff59d"),
    4: ("green", "#43a047", "#1b5e20", "#a5d6a7"),
    5: ("pink", "#f06292", "#b0305e", "#fbc2d6"),
    6: ("purple", "#8e24aa", "#4a0f5e", "#d69ae6"),
}

# Nine scissors handle colours (variants 1..9).
NINE = {
    1: ("red", "#e53935", "#a31d1d", "#ff8a80"),
    2: ("orange", "#fb8c00", "#b35900", "#ffcc80"),
    3: ("yellow", "#fdd835", "#b39200", "#fff59d"),
    4: ("green", "#43a047", "#1b5e20", "#a5d6a7"),
    5: ("sky blue", "#29b6f6", "#0277bd", "#b3e5fc"),
    6: ("navy blue", "#3949ab", "#1a237e", "#9fa8da"),
    7: ("purple", "#8e24aa", "#4a0f5e", "#d69ae6"),
    8: ("pink", "#f06292", "#b0305e", "#fbc2d6"),
    9: ("teal", "#00897b", "#004d40", "#80cbc4"),
}

# The eleven cloths (variants 2..12, 1 repeats 2), shared with the people/dress art:
# base, dots, stripes, checks, petals, flower centres, stars, hearts, zigzag.
CLOTH_PAL = """# cloth: base dots stripes checks petals centres stars hearts zigzag
1: #f48fb1 #ffffff none none none none none none none
2: #f48fb1 #ffffff none none none none none none none
3: #4fc3f7 none #ffffff none none none none none none
4: #e53935 none none #ffffff none none none none none
5: #ffd54f none none none #ffffff #ff7043 none none none
6: #3949ab none none none none none #ffee58 none none
7: #b39ddb none none none none none none #e91e63 none
8: #ff9800 none none none none none none none none
9: #7cb342 none none none none none none none #ffffff
10: #00897b none none none #f48fb1 #ffee58 none none none
11: #fafafa none none none none none none #e53935 none
12: #8e24aa none #f48fb1 none none none none none none
"""


def f(v):
    """Number formatting: short, no trailing zeros."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        if isinstance(v, float):
            v = f(v)
        out.append(f'{k}="{v}"')
    return " ".join(out)


def svg(w, h, body, comment=""):
    head = f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
    if comment:
        head += f"<!-- {comment} -->\n"
    return head + body + "</svg>\n"


def rect(x, y, w, h, rx=0, **kw):
    return f'<rect {attrs(x=float(x), y=float(y), width=float(w), height=float(h), rx=float(rx) if rx else None, **kw)}/>\n'


def circle(cx, cy, r, **kw):
    return f'<circle {attrs(cx=float(cx), cy=float(cy), r=float(r), **kw)}/>\n'


def ellipse(cx, cy, rx, ry, **kw):
    return f'<ellipse {attrs(cx=float(cx), cy=float(cy), rx=float(rx), ry=float(ry), **kw)}/>\n'


def path(d, **kw):
    return f'<path {attrs(d=d, **kw)}/>\n'


def line(x1, y1, x2, y2, **kw):
    return f'<line {attrs(x1=float(x1), y1=float(y1), x2=float(x2), y2=float(y2), **kw)}/>\n'


def poly(points, **kw):
    pts = " ".join(f"{f(x)},{f(y)}" for x, y in points)
    return f'<polygon {attrs(points=pts, **kw)}/>\n'


def polyline(points, **kw):
    pts = " ".join(f"{f(x)},{f(y)}" for x, y in points)
    return f'<polyline {attrs(points=pts, **kw)}/>\n'


def group(body, **kw):
    return f"<g {attrs(**kw)}>\n{body}</g>\n"


def lingrad(gid, stops, x1="0%", y1="0%", x2="0%", y2="100%"):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"' + (f' stop-opacity="{f(a)}"' if a is not None else "") + "/>"
                for o, c, a in stops)
    return f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{s}</linearGradient>\n'


def radgrad(gid, stops, cx="50%", cy="50%", r="50%"):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"' + (f' stop-opacity="{f(a)}"' if a is not None else "") + "/>"
                for o, c, a in stops)
    return f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}">{s}</radialGradient>\n'


def defs(body):
    return f"<defs>\n{body}</defs>\n"


def pal_lines(table, fmt, header):
    """table: {n: (name, main, dark, light)}; fmt(main, dark, light) -> list of colours."""
    lines = [f"# {header}"]
    for n, (name, main, dark, light) in sorted(table.items()):
        lines.append(f"# {n} {name}")
        lines.append(f"{n}: " + " ".join(fmt(main, dark, light)))
    return "\n".join(lines) + "\n"


def star_points(cx, cy, ro, ri, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180 / n)
        r = ro if i % 2 == 0 else ri
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def heart_path(cx, cy, s):
    """Heart about s wide, centred on (cx, cy)."""
    w = s / 2
    top = cy - s * 0.22
    return (f"M{f(cx)},{f(cy + s * 0.42)} "
            f"C{f(cx - w * 0.4)},{f(cy + s * 0.2)} {f(cx - w * 1.05)},{f(cy + s * 0.02)} {f(cx - w)},{f(top)} "
            f"C{f(cx - w * 0.95)},{f(cy - s * 0.52)} {f(cx - w * 0.2)},{f(cy - s * 0.55)} {f(cx)},{f(cy - s * 0.3)} "
            f"C{f(cx + w * 0.2)},{f(cy - s * 0.55)} {f(cx + w * 0.95)},{f(cy - s * 0.52)} {f(cx + w)},{f(top)} "
            f"C{f(cx + w * 1.05)},{f(cy + s * 0.02)} {f(cx + w * 0.4)},{f(cy + s * 0.2)} {f(cx)},{f(cy + s * 0.42)} Z")


# ---------------------------------------------------------------------------------------------
# y-monotone shapes for cloth parts


class Shape:
    """A region with one horizontal span [xl(y), xr(y)] for each y in [y0, y1]."""

    def __init__(self, y0, y1, xl, xr):
        self.y0, self.y1, self.xl, self.xr = y0, y1, xl, xr

    def inside(self, x, y, margin=0.0):
        if y < self.y0 + margin or y > self.y1 - margin:
            return False
        return self.xl(y) + margin <= x <= self.xr(y) - margin

    def outline(self, steps=80):
        ys = [self.y0 + (self.y1 - self.y0) * i / steps for i in range(steps + 1)]
        left = [(self.xl(y), y) for y in ys]
        right = [(self.xr(y), y) for y in reversed(ys)]
        return left + right

    def path_d(self, steps=80):
        pts = self.outline(steps)
        return "M" + " L".join(f"{f(x)},{f(y)}" for x, y in pts) + " Z"


def rounded_rect_shape(x, y, w, h, r):
    def dx(yy):
        if yy < y + r:
            t = y + r - yy
        elif yy > y + h - r:
            t = yy - (y + h - r)
        else:
            return 0.0
        t = min(t, r)
        return r - math.sqrt(max(r * r - t * t, 0.0))

    return Shape(y, y + h, lambda yy: x + dx(yy), lambda yy: x + w - dx(yy))


def band_polys(shape, a, b, steps=60):
    """Pieces of the vertical band a <= x <= b inside shape, as point lists."""
    ys = [shape.y0 + (shape.y1 - shape.y0) * i / steps for i in range(steps + 1)]
    runs, cur = [], []
    for y in ys:
        lo, hi = max(a, shape.xl(y)), min(b, shape.xr(y))
        if hi - lo > 0.01:
            cur.append((y, lo, hi))
        elif cur:
            runs.append(cur)
            cur = []
    if cur:
        runs.append(cur)
    polys = []
    for run in runs:
        if len(run) < 2:
            continue
        left = [(lo, y) for y, lo, hi in run]
        right = [(hi, y) for y, lo, hi in reversed(run)]
        polys.append(simplify(left + right))
    return polys


def hband_polys(shape, c, d, steps=12):
    """The horizontal band c <= y <= d inside shape."""
    c, d = max(c, shape.y0), min(d, shape.y1)
    if d - c < 0.01:
        return []
    ys = [c + (d - c) * i / steps for i in range(steps + 1)]
    left = [(shape.xl(y), y) for y in ys]
    right = [(shape.xr(y), y) for y in reversed(ys)]
    return [simplify(left + right)]


def simplify(pts):
    """Drops points that lie on a straight line between their neighbours."""
    out = []
    for p in pts:
        if len(out) >= 2:
            (x1, y1), (x2, y2) = out[-2], out[-1]
            cross = (x2 - x1) * (p[1] - y1) - (y2 - y1) * (p[0] - x1)
            if abs(cross) < 0.02:
                out[-1] = p
                continue
        out.append(p)
    return out


def circle_inside(shape, cx, cy, r):
    if not shape.inside(cx, cy, 0):
        return False
    for i in range(16):
        a = i * math.pi / 8
        if not shape.inside(cx + r * math.cos(a), cy + r * math.sin(a)):
            return False
    return True


class Fabric:
    """Sizes of one fabric scale: s = motif spacing, band = stripe width, zig = zigzag row gap (px)."""

    def __init__(self, s, band, zig):
        self.s, self.band, self.zig = s, band, zig


def fabric_layers(shapes, fab, ox=0.0, oy=0.0):
    """The eight pattern layers (slots 2..9) for a list of cloth parts, on a grid anchored at (ox, oy)."""
    s = fab.s
    x_lo = min(min(sh.xl(y) for y in (sh.y0, (sh.y0 + sh.y1) / 2, sh.y1)) for sh in shapes) - s
    x_hi = max(max(sh.xr(y) for y in (sh.y0, (sh.y0 + sh.y1) / 2, sh.y1)) for sh in shapes) + s
    y_lo = min(sh.y0 for sh in shapes) - s
    y_hi = max(sh.y1 for sh in shapes) + s

    def grid(step):
        pts = []
        j0 = math.floor((y_lo - oy) / step)
        j1 = math.ceil((y_hi - oy) / step)
        i0 = math.floor((x_lo - ox) / step) - 1
        i1 = math.ceil((x_hi - ox) / step) + 1
        for j in range(j0, j1 + 1):
            shift = step / 2 if j % 2 else 0.0
            for i in range(i0, i1 + 1):
                pts.append((ox + i * step + shift, oy + j * step))
        return pts

    out = []
    # dots
    r = s / 5
    body = ""
    for x, y in grid(s * 0.8):
        for sh in shapes:
            if circle_inside(sh, x, y, r):
                body += circle(x, y, r)
                break
    out.append(group(body, fill=P[2]))
    # stripes (vertical)
    body = ""
    period = 2 * fab.band
    k0 = math.floor((x_lo - ox) / period)
    k1 = math.ceil((x_hi - ox) / period)
    for k in range(k0, k1 + 1):
        a = ox + k * period + fab.band / 2
        for sh in shapes:
            for pl in band_polys(sh, a, a + fab.band):
                body += poly(pl)
    out.append(group(body, fill=P[3]))
    # gingham: vertical and horizontal bands at half opacity
    body = ""
    for k in range(k0, k1 + 1):
        a = ox + k * period + fab.band / 2
        for sh in shapes:
            for pl in band_polys(sh, a, a + fab.band):
                body += poly(pl)
    k0y = math.floor((y_lo - oy) / period)
    k1y = math.ceil((y_hi - oy) / period)
    for k in range(k0y, k1y + 1):
        c = oy + k * period + fab.band / 2
        for sh in shapes:
            for pl in hband_polys(sh, c, c + fab.band):
                body += poly(pl)
    out.append(group(body, fill=P[4], fill_opacity="0.5"))
    # flowers: petals then centres
    pet, cen = "", ""
    pr = s * 0.15
    pd = s * 0.17
    for x, y in grid(s):
        for sh in shapes:
            if circle_inside(sh, x, y, pd + pr):
                for i in range(5):
                    a = math.radians(-90 + i * 72)
                    pet += circle(x + pd * math.cos(a), y + pd * math.sin(a), pr)
                cen += circle(x, y, s * 0.1)
                break
    out.append(group(pet, fill=P[5]))
    out.append(group(cen, fill=P[6]))
    # stars
    body = ""
    ro = s * 0.3
    for x, y in grid(s):
        for sh in shapes:
            if circle_inside(sh, x, y, ro):
                body += poly(star_points(x, y, ro, ro * 0.45), stroke_linejoin="round")
                break
    out.append(group(body, fill=P[7]))
    # hearts
    body = ""
    hs = s * 0.55
    for x, y in grid(s):
        for sh in shapes:
            if circle_inside(sh, x, y + hs * 0.02, hs * 0.55):
                body += path(heart_path(x, y + hs * 0.05, hs))
                break
    out.append(group(body, fill=P[8]))
    # zigzag rows
    body = ""
    gap = fab.zig
    sw = gap / 3
    amp = gap * 0.22
    wl = gap * 0.8
    j0 = math.floor((y_lo - oy) / gap)
    j1 = math.ceil((y_hi - oy) / gap)
    for j in range(j0, j1 + 1):
        yc = oy + j * gap + gap / 2
        pts = []
        x = ox + math.floor((x_lo - ox) / wl) * wl
        n = 0
        while x <= x_hi:
            pts.append((x, yc - amp if n % 2 == 0 else yc + amp))
            x += wl / 2
            n += 1
        for sh in shapes:
            for run in clip_polyline(pts, sh, sw / 2):
                body += polyline(run)
    out.append(group(body, fill="none", stroke=P[9], stroke_width=f(sw), stroke_linecap="round",
                     stroke_linejoin="round"))
    return "".join(out)


def clip_polyline(pts, shape, margin):
    """Cuts a polyline to the parts that stay inside shape (inset by margin), sampled finely."""
    runs, cur = [], []
    for (x1, y1), (x2, y2) in zip(pts, pts[1:]):
        n = max(2, int(math.hypot(x2 - x1, y2 - y1) / 1.5))
        for i in range(n):
            t = i / n
            x, y = x1 + (x2 - x1) * t, y1 + (y2 - y1) * t
            if shape.inside(x, y, margin):
                cur.append((x, y))
            elif cur:
                runs.append(cur)
                cur = []
        if cur and i == n - 1:
            pass
    if cur:
        runs.append(cur)
    # keep corner points only
    return [simplify(r) for r in runs if len(r) >= 2]


def cloth_part(shape, fab, ox=0.0, oy=0.0, stroke_width=4.0, shade=None):
    """Base fill, pattern and outline of one cloth part. shade: optional extra body drawn over the pattern."""
    d = shape.path_d()
    body = path(d, fill=P[1])
    body += fabric_layers([shape], fab, ox, oy)
    if shade:
        body += shade
    body += path(d, fill="none", stroke=OUT, stroke_width=f(stroke_width), stroke_linejoin="round")
    return body


def slab_shape(x, y, w, h, rl, rr):
    """Rounded rectangle with its own corner radius on the left and on the right side."""
    def d(yy, r):
        if r <= 0:
            return 0.0
        if yy < y + r:
            t = y + r - yy
        elif yy > y + h - r:
            t = yy - (y + h - r)
        else:
            return 0.0
        t = min(t, r)
        return r - math.sqrt(max(r * r - t * t, 0.0))

    return Shape(y, y + h, lambda yy: x + d(yy, rl), lambda yy: x + w - d(yy, rr))


def rounded_poly_d(pts, r):
    """Closed path through pts with each corner rounded by a quadratic curve cut r from the vertex."""
    n = len(pts)
    d = ""
    for i in range(n):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
        def towards(a, b, dist):
            l = math.hypot(b[0] - a[0], b[1] - a[1])
            t = min(dist / l, 0.5) if l else 0
            return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
        a = towards(p1, p0, r)
        b = towards(p1, p2, r)
        d += ("M" if i == 0 else "L") + f"{f(a[0])},{f(a[1])} Q{f(p1[0])},{f(p1[1])} {f(b[0])},{f(b[1])} "
    return d + "Z"


def pts_d(pts, close=True):
    return "M" + " L".join(f"{f(x)},{f(y)}" for x, y in pts) + (" Z" if close else "")


def ring(cx, cy, rx, ry, width, colour, sw):
    """A hollow ring: outlined on both sides, see-through in the middle."""
    return (ellipse(cx, cy, rx, ry, fill="none", stroke=OUT, stroke_width=f(width + 2 * sw)) +
            ellipse(cx, cy, rx, ry, fill="none", stroke=colour, stroke_width=f(width)))


def tube(d, width, colour, sw, cap="round"):
    """A stroked path with an outline on both sides."""
    return (path(d, fill="none", stroke=OUT, stroke_width=f(width + 2 * sw), stroke_linecap=cap,
                 stroke_linejoin="round") +
            path(d, fill="none", stroke=colour, stroke_width=f(width), stroke_linecap=cap, stroke_linejoin="round"))
