"""The one SVG library of the game's art: everything here writes only what the game's art loader
renders (SDL2_image's nanosvg): paths, rects, circles, ellipses, polygons, gradients with percentage
coordinates; no text, filters, masks, clip paths, patterns, <use> or CSS.

It has two kinds of helpers, both used by the drawing modules next to this file:
- points and polygons: shapes built as lists of (x, y) points from lines, arcs and Bezier curves
  (`trace`, `arc`, `ellipse_pts`, ...), written with one decimal (`f1`, `poly_d`). `cloth_part` cuts a
  cloth pattern to any polygon without clipPath: a concave shape is split into triangles, every pattern
  motif is clipped against each triangle (Sutherland-Hodgman), and all pieces of a layer go into one
  <path>, which the rasteriser fills as one shape, so the seams between triangles do not show.
- elements and y-monotone shapes: `rect`, `circle`, `path`, ... with attributes as keywords, numbers
  with two decimals (`f`). `cloth_shape` cuts a pattern to a `Shape` (for every height one span from
  xl(y) to xr(y)): stripes and bands are cut span by span, and motifs (dots, flowers, stars, hearts) are
  drawn only where the whole motif lies inside the part.
The colours are in palette.py.
"""

import math

from palette import OUTLINE, P, SHADE, SHINE


def f1(v):
    """Formats a coordinate with at most one decimal, never in exponent notation."""
    s = f"{v:.1f}"
    if s.endswith(".0"):
        s = s[:-2]
    return "0" if s == "-0" else s


def pts(points):
    return " ".join(f"{f1(x)},{f1(y)}" for x, y in points)


def poly_d(points, close=True):
    d = "M" + " L".join(f"{f1(x)} {f1(y)}" for x, y in points)
    return d + (" Z" if close else "")


def svg(w, h, body, comment=""):
    head = f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
    if comment:
        head += f"<!-- {comment} -->\n"
    return head + body + "</svg>\n"


def write(path, text):
    with open(path, "w") as out:
        out.write(text)


# ---------------------------------------------------------------- curves to points


def cubic(p0, p1, p2, p3, n=16, first=True):
    out = []
    for i in range(0 if first else 1, n + 1):
        t = i / n
        a = (1 - t) ** 3
        b = 3 * (1 - t) ** 2 * t
        c = 3 * (1 - t) * t * t
        d = t**3
        out.append((a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0], a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1]))
    return out


def quad(p0, p1, p2, n=12, first=True):
    out = []
    for i in range(0 if first else 1, n + 1):
        t = i / n
        a = (1 - t) ** 2
        b = 2 * (1 - t) * t
        c = t * t
        out.append((a * p0[0] + b * p1[0] + c * p2[0], a * p0[1] + b * p1[1] + c * p2[1]))
    return out


def arc(cx, cy, rx, ry, a0, a1, n=24, first=True):
    """Points on an ellipse from angle a0 to a1 (degrees, 0 = +x, 90 = +y i.e. down in SVG)."""
    out = []
    for i in range(0 if first else 1, n + 1):
        a = math.radians(a0 + (a1 - a0) * i / n)
        out.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return out


def circle_pts(cx, cy, r, n=28):
    return arc(cx, cy, r, r, 0, 360, n)[:-1]


def ellipse_pts(cx, cy, rx, ry, n=32):
    return arc(cx, cy, rx, ry, 0, 360, n)[:-1]


def star_pts(cx, cy, ro, ri, k=5, rot=-90):
    out = []
    for i in range(2 * k):
        r = ro if i % 2 == 0 else ri
        a = math.radians(rot + i * 180 / k)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def heart_pts(cx, cy, s):
    """A heart of width about 2*s, centred near (cx, cy)."""
    p = []
    p += cubic((cx, cy + 0.95 * s), (cx - 0.2 * s, cy + 0.6 * s), (cx - 1.05 * s, cy + 0.2 * s), (cx - 1.0 * s, cy - 0.3 * s), 10)
    p += cubic((cx - 1.0 * s, cy - 0.3 * s), (cx - 0.95 * s, cy - 0.9 * s), (cx - 0.2 * s, cy - 1.0 * s), (cx, cy - 0.5 * s), 10, False)
    p += cubic((cx, cy - 0.5 * s), (cx + 0.2 * s, cy - 1.0 * s), (cx + 0.95 * s, cy - 0.9 * s), (cx + 1.0 * s, cy - 0.3 * s), 10, False)
    p += cubic((cx + 1.0 * s, cy - 0.3 * s), (cx + 1.05 * s, cy + 0.2 * s), (cx + 0.2 * s, cy + 0.6 * s), (cx, cy + 0.95 * s), 10, False)
    return p[:-1]


def rrect_pts(x, y, w, h, r, n=6):
    r = min(r, w / 2, h / 2)
    p = []
    p += arc(x + w - r, y + r, r, r, -90, 0, n)
    p += arc(x + w - r, y + h - r, r, r, 0, 90, n)
    p += arc(x + r, y + h - r, r, r, 90, 180, n)
    p += arc(x + r, y + r, r, r, 180, 270, n)
    return p


def transform(points, dx=0, dy=0, sx=1, sy=1, rot=0, cx=0, cy=0):
    """Scales and rotates about (cx, cy), then moves by (dx, dy)."""
    c = math.cos(math.radians(rot))
    s = math.sin(math.radians(rot))
    out = []
    for x, y in points:
        x = (x - cx) * sx
        y = (y - cy) * sy
        out.append((cx + x * c - y * s + dx, cy + x * s + y * c + dy))
    return out


def mirror_x(points, axis):
    return [(2 * axis - x, y) for x, y in reversed(points)]


# ---------------------------------------------------------------- polygon clipping


def area(poly):
    a = 0.0
    for i in range(len(poly)):
        x0, y0 = poly[i]
        x1, y1 = poly[(i + 1) % len(poly)]
        a += x0 * y1 - x1 * y0
    return a / 2


def orient(poly, positive=True):
    return poly if (area(poly) > 0) == positive else list(reversed(poly))


def dedupe(poly, eps=1e-6):
    out = []
    for p in poly:
        if not out or abs(p[0] - out[-1][0]) > eps or abs(p[1] - out[-1][1]) > eps:
            out.append(p)
    if len(out) > 1 and abs(out[0][0] - out[-1][0]) < eps and abs(out[0][1] - out[-1][1]) < eps:
        out.pop()
    return out


def clip_convex(subject, clip):
    """Sutherland-Hodgman: subject (any simple polygon) cut to the convex polygon clip."""
    clip = orient(clip, True)
    out = subject
    n = len(clip)
    for i in range(n):
        if not out:
            break
        ax, ay = clip[i]
        bx, by = clip[(i + 1) % n]

        def inside(p):
            return (bx - ax) * (p[1] - ay) - (by - ay) * (p[0] - ax) >= 0

        def cross(p, q):
            dx1, dy1 = q[0] - p[0], q[1] - p[1]
            dx2, dy2 = bx - ax, by - ay
            den = dx1 * dy2 - dy1 * dx2
            if abs(den) < 1e-12:
                return q
            t = ((ax - p[0]) * dy2 - (ay - p[1]) * dx2) / den
            return (p[0] + t * dx1, p[1] + t * dy1)

        inp = out
        out = []
        for j in range(len(inp)):
            cur = inp[j]
            prev = inp[j - 1]
            if inside(cur):
                if not inside(prev):
                    out.append(cross(prev, cur))
                out.append(cur)
            elif inside(prev):
                out.append(cross(prev, cur))
    out = dedupe(out)
    return out if len(out) >= 3 and abs(area(out)) > 0.05 else []


def triangulate(poly):
    """Ear clipping of a simple polygon into triangles."""
    poly = orient(dedupe(poly), True)
    idx = list(range(len(poly)))
    tris = []

    def convex(a, b, c):
        return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]) > 1e-9

    def in_tri(p, a, b, c):
        d1 = (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0])
        d2 = (c[0] - b[0]) * (p[1] - b[1]) - (c[1] - b[1]) * (p[0] - b[0])
        d3 = (a[0] - c[0]) * (p[1] - c[1]) - (a[1] - c[1]) * (p[0] - c[0])
        return d1 >= 0 and d2 >= 0 and d3 >= 0

    guard = 0
    while len(idx) > 3 and guard < 100000:
        guard += 1
        found = False
        for k in range(len(idx)):
            i0, i1, i2 = idx[k - 1], idx[k], idx[(k + 1) % len(idx)]
            a, b, c = poly[i0], poly[i1], poly[i2]
            if not convex(a, b, c):
                continue
            if any(in_tri(poly[j], a, b, c) for j in idx if j not in (i0, i1, i2)):
                continue
            tris.append([a, b, c])
            idx.pop(k)
            found = True
            break
        if not found:
            # Nearly collinear leftovers: drop a vertex.
            idx.pop(0)
    if len(idx) == 3:
        tris.append([poly[i] for i in idx])
    return tris


def bbox(poly):
    xs = [p[0] for p in poly]
    ys = [p[1] for p in poly]
    return min(xs), min(ys), max(xs), max(ys)


def is_convex(poly):
    sign = 0
    n = len(poly)
    for i in range(n):
        a, b, c = poly[i - 1], poly[i], poly[(i + 1) % n]
        z = (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0])
        if abs(z) < 1e-9:
            continue
        s = 1 if z > 0 else -1
        if sign == 0:
            sign = s
        elif s != sign:
            return False
    return True


def inside_poly(p, poly):
    """Even-odd ray cast."""
    x, y = p
    inside = False
    n = len(poly)
    for i in range(n):
        x0, y0 = poly[i]
        x1, y1 = poly[(i + 1) % n]
        if (y0 > y) != (y1 > y):
            xc = x0 + (y - y0) * (x1 - x0) / (y1 - y0)
            if xc > x:
                inside = not inside
    return inside


def cut_to(shape, motifs):
    """Every motif polygon cut to the (possibly concave) shape; returns a list of pieces."""
    tris = triangulate(shape)
    x0, y0, x1, y1 = bbox(shape)
    pieces = []
    for m in motifs:
        mx0, my0, mx1, my1 = bbox(m)
        if mx1 < x0 or mx0 > x1 or my1 < y0 or my0 > y1:
            continue
        m = orient(m, True)
        if all(inside_poly(p, shape) for p in m):
            pieces.append(m)
            continue
        if is_convex(m):
            piece = clip_convex(shape, m)
            if piece:
                pieces.append(piece)
            continue
        for t in tris:
            tx0, ty0, tx1, ty1 = bbox(t)
            if mx1 < tx0 or mx0 > tx1 or my1 < ty0 or my0 > ty1:
                continue
            piece = clip_convex(m, t)
            if piece:
                pieces.append(piece)
    return pieces


def multi_d(polys):
    return " ".join(poly_d(p) for p in polys)


# ---------------------------------------------------------------- cloth


def cloth_motifs(x0, y0, x1, y1, step=50.0, ox=0.0, oy=0.0):
    """The pattern layers of the shared cloth palette over a box, as motif polygons per placeholder slot.

    The motifs sit on one lattice anchored at (ox, oy) with spacing step, so separate parts of one garment show
    one continuous fabric."""
    layers = {}
    rs = step * 0.866
    centres = []
    r0 = math.floor((y0 - oy) / rs) - 1
    r1 = math.ceil((y1 - oy) / rs) + 1
    for row in range(r0, r1 + 1):
        y = oy + row * rs
        shift = step / 2 if row % 2 else 0
        c0 = math.floor((x0 - ox) / step) - 1
        c1 = math.ceil((x1 - ox) / step) + 1
        for col in range(c0, c1 + 1):
            centres.append((ox + shift + col * step, y))
    layers["#0000f2"] = [circle_pts(cx, cy, step * 0.2, 20) for cx, cy in centres]

    def bands(width, lo, hi, origin):
        k0 = math.floor((lo - origin) / (2 * width)) - 1
        k1 = math.ceil((hi - origin) / (2 * width)) + 1
        return [origin + k * 2 * width for k in range(k0, k1 + 1)]

    band = step * 0.38
    layers["#0000f3"] = [[(x, y0 - 5), (x + band, y0 - 5), (x + band, y1 + 5), (x, y1 + 5)] for x in bands(band, x0, x1, ox)]
    cb = step * 0.4
    vert = [[(x, y0 - 5), (x + cb, y0 - 5), (x + cb, y1 + 5), (x, y1 + 5)] for x in bands(cb, x0, x1, ox)]
    hor = [[(x0 - 5, y), (x1 + 5, y), (x1 + 5, y + cb), (x0 - 5, y + cb)] for y in bands(cb, y0, y1, oy)]
    layers["#0000f4"] = (vert, hor)
    petals = []
    centres_f = []
    for cx, cy in centres:
        centres_f.append(circle_pts(cx, cy, step * 0.1, 14))
        for k in range(5):
            a = math.radians(-90 + 72 * k)
            petals.append(circle_pts(cx + step * 0.17 * math.cos(a), cy + step * 0.17 * math.sin(a), step * 0.12, 14))
    layers["#0000f5"] = petals
    layers["#0000f6"] = centres_f
    layers["#0000f7"] = [star_pts(cx, cy, step * 0.26, step * 0.11) for cx, cy in centres]
    layers["#0000f8"] = [heart_pts(cx, cy, step * 0.21) for cx, cy in centres]
    zig = []
    t = step * 0.13
    seg = step * 0.3
    rz = step * 0.62
    for row in range(math.floor((y0 - oy) / rz) - 1, math.ceil((y1 - oy) / rz) + 2):
        y = oy + row * rz
        k0 = math.floor((x0 - ox) / seg) - 1
        k1 = math.ceil((x1 - ox) / seg) + 1
        for k in range(k0, k1 + 1):
            x = ox + k * seg
            up = k % 2 == 0
            ya = y if up else y + step * 0.25
            yb = y + step * 0.25 if up else y
            zig.append([(x, ya), (x + seg, yb), (x + seg, yb + t), (x, ya + t)])
    layers["#0000f9"] = zig
    return layers


def cloth_part(shape, step=50.0, ox=0.0, oy=0.0, sw=9, shade=None, shine=None, outline=True, extra=""):
    """One piece of cloth: base fill, every pattern layer cut to the shape, optional shading and highlight
    polygons (also cut to the shape), then the outline."""
    x0, y0, x1, y1 = bbox(shape)
    lay = cloth_motifs(x0, y0, x1, y1, step, ox, oy)
    out = [f'<path d="{poly_d(shape)}" fill="#0000f1"/>']
    for slot in ("#0000f3", "#0000f2", "#0000f5", "#0000f6", "#0000f7", "#0000f8", "#0000f9"):
        pieces = cut_to(shape, lay[slot])
        if pieces:
            out.append(f'<path d="{multi_d(pieces)}" fill="{slot}"/>')
    vert, hor = lay["#0000f4"]
    for group in (vert, hor):
        pieces = cut_to(shape, group)
        if pieces:
            out.append(f'<path d="{multi_d(pieces)}" fill="#0000f4" fill-opacity="0.5"/>')
    for s in shade or []:
        pieces = cut_to(shape, [s])
        if pieces:
            out.append(f'<path d="{multi_d(pieces)}" {SHADE}/>')
    for s in shine or []:
        pieces = cut_to(shape, [s])
        if pieces:
            out.append(f'<path d="{multi_d(pieces)}" fill="#ffffff" fill-opacity="0.3"/>')
    out.append(extra)
    if outline:
        out.append(
            f'<path d="{poly_d(shape)}" fill="none" stroke="{OUTLINE}" stroke-width="{sw}" stroke-linejoin="round"/>'
        )
    return "\n".join(o for o in out if o) + "\n"




def trace(start, *segs, n=14):
    """Points along a chain of segments from start: ("L", p), ("Q", c, p), ("C", c1, c2, p)."""
    out = [start]
    cur = start
    for s in segs:
        if s[0] == "L":
            out.append(s[1])
            cur = s[1]
        elif s[0] == "Q":
            out += quad(cur, s[1], s[2], n, False)
            cur = s[2]
        elif s[0] == "C":
            out += cubic(cur, s[1], s[2], s[3], n, False)
            cur = s[3]
    return dedupe(out)


def dashes(points, dash, gap, phase=0.0):
    """Path data of short segments (a running stitch) along a polyline."""
    segs = [(points[i], points[i + 1], math.dist(points[i], points[i + 1])) for i in range(len(points) - 1)]
    total = sum(s[2] for s in segs)

    def at(d):
        for a, b, L in segs:
            if d <= L:
                k = d / L if L else 0
                return (a[0] + (b[0] - a[0]) * k, a[1] + (b[1] - a[1]) * k)
            d -= L
        return points[-1]

    out = []
    t = phase
    while t < total:
        p = at(t)
        q = at(min(t + dash, total))
        out.append(f"M{f1(p[0])} {f1(p[1])} L{f1(q[0])} {f1(q[1])}")
        t += dash + gap
    return " ".join(out)


def vgradient(gid, top, bottom):
    return (f'<linearGradient id="{gid}" x1="0%" y1="0%" x2="0%" y2="100%">'
            f'<stop offset="0%" stop-color="{top}"/><stop offset="100%" stop-color="{bottom}"/></linearGradient>\n')


# ---------------------------------------------------------------- elements, y-monotone shapes


def f(v):
    """Formats a number with at most two decimals, no trailing zeros (element attributes, shapes)."""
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
    return slab_shape(x, y, w, h, r, r)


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


def cloth_shape(shape, fab, ox=0.0, oy=0.0, stroke_width=4.0, shade=None):
    """Base fill, pattern and outline of one cloth part. shade: optional extra body drawn over the pattern."""
    d = shape.path_d()
    body = path(d, fill=P[1])
    body += fabric_layers([shape], fab, ox, oy)
    if shade:
        body += shade
    body += path(d, fill="none", stroke=OUTLINE, stroke_width=f(stroke_width), stroke_linejoin="round")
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
    return (ellipse(cx, cy, rx, ry, fill="none", stroke=OUTLINE, stroke_width=f(width + 2 * sw)) +
            ellipse(cx, cy, rx, ry, fill="none", stroke=colour, stroke_width=f(width)))


def tube(d, width, colour, sw, cap="round"):
    """A stroked path with an outline on both sides."""
    return (path(d, fill="none", stroke=OUTLINE, stroke_width=f(width + 2 * sw), stroke_linecap=cap,
                 stroke_linejoin="round") +
            path(d, fill="none", stroke=colour, stroke_width=f(width), stroke_linecap=cap, stroke_linejoin="round"))
