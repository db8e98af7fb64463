"""The four dress models: their pictures dress1..dress4.svg (3 x 4 units, viewBox 300x400) with their cloth
palettes, and in the same pixels the seams the stitching stage sews and the dots of each dress; their traced
outlines are in dress_outlines.py. generate.py writes the seams, outlines and dot counts into the game
(scenes/dress_art.gen.hpp)."""

import struct


from palette import CLOTH_PAL, OUTLINE
from svg import arc, circle_pts, cloth_part, ellipse_pts, heart_pts, mirror_x, poly_d, svg, trace, transform

SW = 9  # outline width: 3% of the 300 px side


def outline_only(points, fill, sw=SW, extra=""):
    return f'<path d="{poly_d(points)}" fill="{fill}" stroke="{OUTLINE}" stroke-width="{sw}" stroke-linejoin="round"{extra}/>\n'


def bow(cx, cy, s=1.0, fill=None):
    """A small bow; fill None means the bow is made of the same cloth (darker)."""
    left = trace((cx, cy), ("C", (cx - 20 * s, cy - 22 * s), (cx - 40 * s, cy - 14 * s), (cx - 38 * s, cy)),
                 ("C", (cx - 40 * s, cy + 14 * s), (cx - 20 * s, cy + 22 * s), (cx, cy)))
    right = mirror_x(left, cx)
    knot = ellipse_pts(cx, cy, 9 * s, 10 * s, 20)
    tails = [trace((cx - 4 * s, cy + 6 * s), ("L", (cx - 22 * s, cy + 34 * s)), ("L", (cx - 8 * s, cy + 32 * s)),
                   ("L", (cx + 2 * s, cy + 8 * s))),
             trace((cx + 4 * s, cy + 6 * s), ("L", (cx + 22 * s, cy + 34 * s)), ("L", (cx + 8 * s, cy + 32 * s)),
                   ("L", (cx - 2 * s, cy + 8 * s)))]
    out = ""
    for part in tails + [left, right, knot]:
        if fill is None:
            out += cloth_part(part, sw=6, shade=[part])
        else:
            out += outline_only(part, fill, 6)
    return out


def dress1():
    """A-line dress: cap sleeves, round white collar, sash with a bow, pleated skirt."""
    skirt = trace((106, 160), ("L", (194, 160)), ("L", (284, 362)), ("Q", (150, 410), (16, 362)))
    pleats = [[(132, 170), (84, 392), (112, 395)], [(168, 170), (188, 395), (216, 392)],
              [(190, 165), (284, 362), (262, 376)]]
    body = trace((118, 22), ("Q", (150, 78), (182, 22)), ("L", (214, 38)), ("Q", (200, 70), (197, 104)),
                 ("L", (193, 168)), ("L", (107, 168)), ("L", (103, 104)), ("Q", (100, 70), (86, 38)))
    body_shade = [[(182, 30), (214, 38), (193, 168), (170, 168)]]
    body_shine = [trace((112, 60), ("Q", (106, 110), (118, 150)), ("L", (126, 150)), ("Q", (116, 110), (122, 66)))]
    sleeve_l = transform(ellipse_pts(0, 0, 34, 28), dx=84, dy=66, rot=-30)
    sleeve_r = mirror_x(sleeve_l, 150)
    sash = trace((102, 146), ("L", (198, 146)), ("L", (200, 178)), ("L", (100, 178)))
    collar_l = trace((150, 66), ("C", (130, 92), (96, 76), (98, 44)), ("L", (118, 22)), ("Q", (126, 56), (150, 66)))
    collar_r = mirror_x(collar_l, 150)
    b = ""
    b += cloth_part(skirt, shade=pleats, sw=SW)
    b += cloth_part(sleeve_l, shade=[transform(ellipse_pts(0, 10, 34, 18), dx=84, dy=66, rot=-30)], sw=SW)
    b += cloth_part(sleeve_r, shade=[transform(ellipse_pts(0, 10, 34, 18), dx=216, dy=66, rot=30)], sw=SW)
    b += cloth_part(body, shade=body_shade, shine=body_shine, sw=SW)
    b += cloth_part(sash, shade=[sash, sash], sw=7)
    b += outline_only(collar_l, "#ffffff", 7)
    b += outline_only(collar_r, "#ffffff", 7)
    b += bow(150, 160, 1.0)
    return svg(300, 400, b, "dress 1: A-line dress; cloth palette slots as in CLOTH_PATTERNS.md")


def scallops(x_right, x_left, y, count, depth):
    """Hem of round scallops from right to left (points after the first)."""
    segs = []
    w = (x_right - x_left) / count
    for k in range(count):
        xa = x_right - k * w
        xb = xa - w
        segs.append(("C", (xa - w * 0.05, y + depth * 1.3), (xb + w * 0.05, y + depth * 1.3), (xb, y)))
    return segs


def dress2():
    """Princess dress: big puffed sleeves, sweetheart bodice with a brooch, full skirt over a scalloped ruffle."""
    ruffle = trace((58, 280), ("L", (242, 280)), ("Q", (280, 320), (292, 362)), *scallops(292, 8, 362, 6, 22),
                   ("Q", (20, 320), (58, 280)))
    skirt = trace((112, 150), ("L", (188, 150)), ("C", (206, 230), (262, 260), (274, 322)),
                  *scallops(274, 26, 322, 5, 22), ("C", (38, 260), (94, 230), (112, 150)))
    folds = [[(130, 165), (70, 340), (100, 348)], [(170, 165), (200, 348), (230, 340)],
             [(150, 170), (140, 345), (160, 345)]]
    ruffle_folds = [[(x, 280), (x - 12, 380), (x + 12, 380)] for x in (52, 100, 150, 200, 248)]
    sleeve_l = circle_pts(80, 66, 40, 36)
    sleeve_r = circle_pts(220, 66, 40, 36)
    gathers = lambda cx: [[(cx, 66), (cx - 40, 52), (cx - 40, 62)], [(cx, 66), (cx + 14, 26), (cx + 4, 26)],
                          [(cx, 66), (cx + 40, 76), (cx + 40, 86)], [(cx, 66), (cx - 30, 96), (cx - 22, 102)]]
    cuff_l = arc(80, 66, 40, 40, 25, 155, 16) + arc(80, 52, 36, 36, 150, 30, 16, False)
    cuff_r = mirror_x(cuff_l, 150)
    body = trace((108, 56), ("C", (106, 26), (142, 24), (150, 46)), ("C", (158, 24), (194, 26), (192, 56)),
                 ("L", (186, 158)), ("L", (150, 186)), ("L", (114, 158)))
    body_shade = [[(168, 40), (192, 56), (186, 158), (162, 170)]]
    body_shine = [trace((120, 64), ("Q", (116, 110), (124, 150)), ("L", (132, 154)), ("Q", (126, 110), (130, 66)))]
    b = ""
    b += cloth_part(ruffle, shade=ruffle_folds + [ruffle], sw=SW)
    b += cloth_part(skirt, shade=folds, sw=SW)
    b += cloth_part(sleeve_l, shade=gathers(80), sw=SW)
    b += cloth_part(sleeve_r, shade=gathers(220), sw=SW)
    b += cloth_part(cuff_l, shade=[cuff_l], sw=7)
    b += cloth_part(cuff_r, shade=[cuff_r], sw=7)
    b += cloth_part(body, shade=body_shade, shine=body_shine, sw=SW)
    # Gold heart brooch with a shine, and pearls along the waist.
    b += outline_only(heart_pts(150, 64, 16), "#ffca28", 6)
    b += f'<path d="{poly_d(heart_pts(145, 60, 5))}" fill="#fff8e1"/>\n'
    for k, (x, y) in enumerate([(122, 162), (136, 172), (150, 182), (164, 172), (178, 162)]):
        b += f'<circle cx="{x}" cy="{y}" r="6.5" fill="#ffffff" stroke="{OUTLINE}" stroke-width="3.5"/>\n'
    return svg(300, 400, b, "dress 2: princess dress; cloth palette slots as in CLOTH_PATTERNS.md")


def dress3():
    """Sundress: shoulder straps tied with bows, smocked bodice, flowing skirt with a wavy hem and two pockets."""
    waves = []
    xs = [292, 222, 150, 78, 8]
    for k in range(4):
        xa, xb = xs[k], xs[k + 1]
        waves.append(("C", (xa - 20, 398), (xb + 20, 398), (xb, 366)))
    skirt = trace((104, 146), ("L", (196, 146)), ("C", (232, 220), (276, 290), (292, 366)), *waves,
                  ("C", (24, 290), (68, 220), (104, 146)))
    folds = [[(126, 156), (64, 380), (96, 386)], [(174, 156), (204, 386), (236, 380)],
             [(196, 146), (292, 366), (262, 372)]]
    strap_l = [(100, 14), (120, 12), (128, 80), (110, 82)]
    strap_r = mirror_x(strap_l, 150)
    body = trace((100, 72), ("Q", (150, 52), (200, 72)), ("L", (198, 154)), ("L", (102, 154)))
    smock = [[(100, y), (200, y), (200, y + 5), (100, y + 5)] for y in (88, 104, 120, 136)]
    body_shine = [trace((112, 80), ("L", (122, 78)), ("L", (122, 148)), ("L", (112, 148)))]
    pocket_l = trace((70, 246), ("L", (124, 240)), ("L", (126, 282)), ("Q", (100, 300), (74, 288)))
    pocket_r = mirror_x(pocket_l, 150)
    b = ""
    b += cloth_part(strap_l, shade=[[(118, 12), (120, 12), (128, 80), (122, 80)]], sw=7)
    b += cloth_part(strap_r, shade=[[(180, 12), (182, 12), (178, 80), (172, 80)]], sw=7)
    b += cloth_part(skirt, shade=folds, sw=SW)
    b += cloth_part(body, shade=smock + [[(176, 64), (200, 72), (198, 154), (178, 154)]], shine=body_shine, sw=SW)
    b += cloth_part(pocket_l, shade=[pocket_l, [(70, 246), (124, 240), (124, 252), (70, 258)]], sw=7)
    b += cloth_part(pocket_r, shade=[pocket_r, [(230, 246), (176, 240), (176, 252), (230, 258)]], sw=7)
    b += bow(110, 22, 0.75)
    b += bow(190, 22, 0.75)
    return svg(300, 400, b, "dress 3: sundress with straps; cloth palette slots as in CLOTH_PATTERNS.md")


def dress4():
    """Long gown: long sleeves with lace cuffs, stand-up collar, pearl buttons, belt with a gold buckle."""
    skirt = trace((106, 146), ("L", (194, 146)), ("C", (214, 240), (262, 300), (282, 372)),
                  ("Q", (150, 404), (18, 372)), ("C", (38, 300), (86, 240), (106, 146)))
    panel = trace((132, 160), ("L", (168, 160)), ("L", (196, 388)), ("Q", (150, 394), (104, 388)))
    folds = [[(122, 160), (62, 376), (88, 384)], [(178, 160), (212, 384), (238, 376)],
             [(194, 150), (282, 372), (262, 378)]]
    sleeve_l = trace((102, 40), ("Q", (76, 46), (70, 80)), ("L", (34, 236)), ("L", (76, 246)), ("L", (106, 112)))
    sleeve_r = mirror_x(sleeve_l, 150)
    cuff_l = trace((32, 232), ("L", (78, 242)), ("L", (76, 262)), ("Q", (52, 274), (28, 252)))
    cuff_r = mirror_x(cuff_l, 150)
    body = trace((124, 26), ("L", (176, 26)), ("Q", (198, 32), (206, 44)), ("L", (196, 150)), ("L", (104, 150)),
                 ("L", (94, 44)), ("Q", (102, 32), (124, 26)))
    collar = trace((122, 6), ("L", (178, 6)), ("L", (182, 34)), ("Q", (150, 44), (118, 34)))
    belt = [(100, 136), (200, 136), (200, 160), (100, 160)]
    b = ""
    b += cloth_part(sleeve_l, shade=[[(70, 80), (34, 236), (52, 240), (86, 86)]], sw=SW)
    b += cloth_part(sleeve_r, shade=[[(230, 80), (266, 236), (248, 240), (214, 86)]], sw=SW)
    b += outline_only(cuff_l, "#ffffff", 7)
    b += outline_only(cuff_r, "#ffffff", 7)
    b += cloth_part(skirt, shade=folds, sw=SW)
    b += cloth_part(panel, shine=[panel], sw=6)
    b += cloth_part(body, shade=[[(176, 26), (206, 44), (196, 150), (178, 150)]],
                    shine=[[(112, 50), (122, 48), (120, 130), (112, 130)]], sw=SW)
    b += outline_only(collar, "#ffffff", 7)
    b += cloth_part(belt, shade=[belt, belt], sw=7)
    b += f'<rect x="134" y="132" width="32" height="32" rx="7" fill="#ffca28" stroke="{OUTLINE}" stroke-width="5"/>\n'
    b += f'<rect x="143" y="141" width="14" height="14" rx="3" fill="#c79100" stroke="{OUTLINE}" stroke-width="3"/>\n'
    for y in (62, 90, 118):
        b += f'<circle cx="150" cy="{y}" r="7" fill="#ffffff" stroke="{OUTLINE}" stroke-width="4"/>\n'
    return svg(300, 400, b, "dress 4: long gown; cloth palette slots as in CLOTH_PATTERNS.md")


# ---------------------------------------------------------------- seams and dots

# The dots the dress cutting stage marks along a dress's outline, and the stitches the stitching stage sews
# along its seams (dress 1 to 4): the same number for both stages. The game's order facts hold them too
# (kDressDots in game/flow/Order.hpp); scenes/dress_outline.cpp does not build when the two disagree.
DOTS = {1: 167, 2: 171, 3: 143, 4: 150}

# The machine seams of each picture, in its viewBox pixels (300 x 400, y down): just inside the outline and
# along the inner edges drawn above (hem, side seams, bodice sides, sleeves, panels, pockets). A seam is
# (start, pieces); a piece is ("L", end), ("Q", control, end) or ("C", control1, control2, end) from the
# current point, or a whole seam along an ellipse: ("A", centre, rx, ry, turn, from, to), angles in degrees
# in the y-down frame. The stitching stage spreads a dress's stitches over its seams by length
# (scenes/dress_seams.cpp), so the seams are listed in sewing order.


def seam_arc(centre, rx, ry, turn, start, end):
    return ((0, 0), [("A", centre, rx, ry, turn, start, end)])


def seam_mirrored(seam):
    """The seam on the other side of the dress (mirrored at x = 150)."""
    start, pieces = seam

    def m(p):
        return (300 - p[0], p[1])

    out = []
    for piece in pieces:
        if piece[0] == "A":
            _, centre, rx, ry, turn, a0, a1 = piece
            out.append(("A", m(centre), rx, ry, -float(turn), 180 - a0, 180 - a1))
        else:
            out.append((piece[0],) + tuple(m(p) for p in piece[1:]))
    # an arc seam starts on its ellipse: it has no start point of its own
    return (start if pieces[0][0] == "A" else m(start), out)


def f32(v):
    """v rounded to a 32-bit float, as the game's float arithmetic rounds every step."""
    return struct.unpack("<f", struct.pack("<f", v))[0]


def seam_scallops(right, left, y, count, depth):
    """A row of scallops from x `right` to x `left` at height y, following a ruffled hem. The seam's scallops
    are rounder at their tips than the hem's (0.3 of a scallop's width to the controls, not 0.05): a seam
    that turned right back on itself there would put the stitches on either side of a tip on top of each
    other. Computed in 32-bit floats step by step, as the game computed them before they were generated."""
    out = []
    w = f32(f32(right - left) / count)
    in_w = f32(w * f32(0.3))
    low = f32(y + f32(depth * f32(1.3)))
    for k in range(count):
        xa = f32(right - f32(k * w))
        xb = f32(xa - w)
        out.append(("C", (f32(xa - in_w), low), (f32(xb + in_w), low), (xb, y)))
    return out


def seams1():
    """Dress 1, the A-line dress: hem, a band above it, skirt sides, bodice sides, the two cap sleeves."""
    skirt_side = ((110, 176), [("L", (32, 352))])
    bodice_side = ((112, 106), [("L", (116, 142))])
    sleeve = seam_arc((84, 66), 24, 18, -30, 60, 250)
    return [((32, 352), [("Q", (150, 396), (268, 352))]), skirt_side, seam_mirrored(skirt_side),
            ((56, 300), [("Q", (150, 340), (244, 300))]), bodice_side, seam_mirrored(bodice_side), sleeve,
            seam_mirrored(sleeve)]


def seams2():
    """Dress 2, the princess dress: both scalloped hems, skirt sides, the pointed waist, bodice sides, sleeves."""
    skirt_side = ((184, 164), [("C", (200, 236), (250, 266), (262, 310))])
    sleeve = seam_arc((80, 66), 30, 27, 0, 95, 265)
    return [((280, 350), seam_scallops(280, 20, 350, 6, 17)), ((264, 312), seam_scallops(264, 36, 312, 5, 16)),
            skirt_side, seam_mirrored(skirt_side), ((120, 150), [("L", (150, 174)), ("L", (180, 150))]),
            ((117, 68), [("L", (121, 146))]), ((183, 68), [("L", (179, 146))]), sleeve, seam_mirrored(sleeve)]


def seams3():
    """Dress 3, the sundress: wavy hem, skirt sides, bodice top and sides, waist, pocket tops."""
    xs = [282, 216, 150, 84, 18]
    waves = [("C", (xs[k] - 20, 388), (xs[k + 1] + 20, 388), (xs[k + 1], 356)) for k in range(4)]
    skirt_side = ((200, 160), [("C", (230, 226), (268, 292), (281, 352))])
    pocket = ((76, 255), [("L", (120, 250))])
    return [((282, 356), waves), skirt_side, seam_mirrored(skirt_side), ((110, 82), [("Q", (150, 64), (190, 82))]),
            ((109, 88), [("L", (109, 144))]), ((191, 88), [("L", (191, 144))]), ((110, 160), [("L", (190, 160))]),
            pocket, seam_mirrored(pocket)]


def seams4():
    """Dress 4, the long gown: hem, skirt sides, the front panel's edges, long sleeves, bodice sides."""
    skirt_side = ((190, 166), [("C", (208, 246), (254, 302), (272, 360))])
    sleeve = ((80, 86), [("L", (46, 226))])
    return [((28, 362), [("Q", (150, 392), (272, 362))]), skirt_side, seam_mirrored(skirt_side),
            ((137, 170), [("L", (113, 362))]), ((163, 170), [("L", (187, 362))]), sleeve, seam_mirrored(sleeve),
            ((107, 52), [("L", (113, 128))]), ((193, 52), [("L", (187, 128))])]


SEAMS = {1: seams1, 2: seams2, 3: seams3, 4: seams4}


def art():
    """The dress pictures and their cloth palettes: file name -> text."""
    files = {}
    for i, make in enumerate((dress1, dress2, dress3, dress4), 1):
        files[f"dress{i}.svg"] = make()
        files[f"dress{i}.pal"] = CLOTH_PAL
    return files
