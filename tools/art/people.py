"""Writes the four customers (customerN.svg and customerN_closed.svg, 3 x 6 units, viewBox 300x600) and the
walking shopper (shopper.svg, shopper_step.svg, 2 x 4 units, viewBox 200x400)."""

import math

from palette import OUTLINE
from svg import svg

SW = 9


def limb(x0, y0, x1, y1, colour, width=28, sw=SW, cx=None, cy=None):
    """An arm or leg as a thick round stroke with an outline; with cx, cy the limb bends through that point."""
    d = f"M{x0} {y0} L{x1} {y1}" if cx is None else f"M{x0} {y0} Q{cx} {cy} {x1} {y1}"
    return (f'<path d="{d}" fill="none" stroke="{OUTLINE}" stroke-width="{width + 2 * sw}" stroke-linecap="round"/>\n'
            f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}" stroke-linecap="round"/>\n')


def shape(d, fill, sw=SW, extra=""):
    return f'<path d="{d}" fill="{fill}" stroke="{OUTLINE}" stroke-width="{sw}" stroke-linejoin="round"{extra}/>\n'


def flat(d, fill, opacity=None):
    o = f' fill-opacity="{opacity}"' if opacity is not None else ""
    return f'<path d="{d}" fill="{fill}"{o}/>\n'


def eyes(open_, ex=(118, 182), ey=176, lashes=False, size=1.0):
    b = ""
    for x in ex:
        if open_:
            b += f'<ellipse cx="{x}" cy="{ey}" rx="{11 * size:.1f}" ry="{14 * size:.1f}" fill="{OUTLINE}"/>\n'
            b += f'<circle cx="{x - 4 * size:.1f}" cy="{ey - 5 * size:.1f}" r="{4.5 * size:.1f}" fill="#ffffff"/>\n'
            b += f'<circle cx="{x + 4 * size:.1f}" cy="{ey + 5 * size:.1f}" r="{2 * size:.1f}" fill="#ffffff"/>\n'
            if lashes:
                side = -1 if x < 150 else 1
                b += (f'<path d="M{x + side * 9} {ey - 8} Q{x + side * 15} {ey - 10} {x + side * 19} {ey - 6}" '
                      f'fill="none" stroke="{OUTLINE}" stroke-width="4.5" stroke-linecap="round"/>\n')
        else:
            b += (f'<path d="M{x - 13} {ey} Q{x} {ey + 12} {x + 13} {ey}" fill="none" stroke="{OUTLINE}" '
                  f'stroke-width="6" stroke-linecap="round"/>\n')
            if lashes:
                side = -1 if x < 150 else 1
                b += (f'<path d="M{x + side * 12} {ey + 2} L{x + side * 19} {ey + 7}" stroke="{OUTLINE}" '
                      f'stroke-width="4.5" stroke-linecap="round"/>\n')
    return b


def face(skin, skin_dark, open_, lashes=False, mouth="open", brows=None):
    """Face disc with ears, eyes, cheeks, nose and a smile, centred at (150, 168)."""
    b = ""
    b += f'<circle cx="68" cy="180" r="17" fill="{skin}" stroke="{OUTLINE}" stroke-width="{SW}"/>\n'
    b += f'<circle cx="232" cy="180" r="17" fill="{skin}" stroke="{OUTLINE}" stroke-width="{SW}"/>\n'
    b += f'<ellipse cx="150" cy="168" rx="82" ry="78" fill="{skin}" stroke="{OUTLINE}" stroke-width="{SW}"/>\n'
    b += flat("M92 222 Q150 262 208 222 Q190 246 150 246 Q110 246 92 222 Z", skin_dark, 0.5)
    b += eyes(open_, lashes=lashes)
    if brows:
        b += (f'<path d="M106 152 Q118 144 130 150 M170 150 Q182 144 194 152" fill="none" stroke="{brows}" '
              f'stroke-width="6" stroke-linecap="round"/>\n')
    b += '<ellipse cx="98" cy="204" rx="16" ry="10" fill="#ff6f91" fill-opacity="0.45"/>\n'
    b += '<ellipse cx="202" cy="204" rx="16" ry="10" fill="#ff6f91" fill-opacity="0.45"/>\n'
    b += f'<path d="M145 194 Q150 199 155 194" fill="none" stroke="{skin_dark}" stroke-width="5" stroke-linecap="round"/>\n'
    if mouth == "open":
        b += shape("M128 208 Q150 210 172 208 Q170 234 150 234 Q130 234 128 208 Z", "#b3364f", 5)
        b += flat("M138 226 Q150 218 162 226 Q156 232 150 232 Q144 232 138 226 Z", "#ff8fa3")
    else:
        b += (f'<path d="M130 210 Q150 228 170 210" fill="none" stroke="{OUTLINE}" stroke-width="6" '
              f'stroke-linecap="round"/>\n')
    return b


def shoe(x, colour, sole="#ffffff"):
    """A rounded shoe under a leg ending at (x, 556)."""
    d = f"M{x - 24} 586 Q{x - 26} 556 {x} 556 Q{x + 30} 556 {x + 34} 580 Q{x + 34} 592 {x + 20} 592 L{x - 16} 592 Q{x - 24} 592 {x - 24} 586 Z"
    s = shape(d, colour, 7)
    s += (f'<path d="M{x - 10} 568 Q{x} 562 {x + 12} 566" fill="none" stroke="#ffffff" stroke-opacity="0.6" '
          f'stroke-width="5" stroke-linecap="round"/>\n')
    return s


# ---------------------------------------------------------------- customers


def customer1(open_):
    """Girl with brown pigtails and pink hair ties, yellow T-shirt with a heart, blue skirt, red shoes."""
    skin, skin_d = "#ffd9b8", "#e8a77c"
    hair, hair_d = "#9b5a2e", "#7a4322"
    b = ""
    # Pigtails behind the head.
    b += shape("M70 120 C20 110 0 170 18 226 C28 256 52 262 60 240 C44 210 58 160 86 150 Z", hair)
    b += shape("M230 120 C280 110 300 170 282 226 C272 256 248 262 240 240 C256 210 242 160 214 150 Z", hair)
    b += flat("M30 200 C32 226 44 242 56 238 C46 220 46 200 52 180 Z", hair_d, 0.6)
    b += flat("M270 200 C268 226 256 242 244 238 C254 220 254 200 248 180 Z", hair_d, 0.6)
    # Legs and shoes.
    b += limb(128, 462, 126, 548, skin, 28)
    b += limb(172, 462, 174, 548, skin, 28)
    b += limb(126, 530, 126, 552, "#ffffff", 30, 0)
    b += limb(174, 530, 174, 552, "#ffffff", 30, 0)
    b += mirror_shoe(122, "#e53935")
    b += shoe(178, "#e53935")
    # Arms.
    b += limb(92, 290, 70, 384, skin, 28)
    b += limb(208, 290, 230, 384, skin, 28)
    b += f'<circle cx="68" cy="396" r="19" fill="{skin}" stroke="{OUTLINE}" stroke-width="{SW}"/>\n'
    b += f'<circle cx="232" cy="396" r="19" fill="{skin}" stroke="{OUTLINE}" stroke-width="{SW}"/>\n'
    # Skirt, then T-shirt with sleeves.
    b += shape("M102 380 L198 380 L246 468 Q150 486 54 468 Z", "#4f8fe6")
    b += flat("M150 384 L140 476 L160 476 Z M112 384 L84 472 L100 474 Z M188 384 L216 472 L200 474 Z", "#2f6ec4", 0.6)
    b += shape("M108 252 Q150 244 192 252 Q214 258 220 282 L204 392 L96 392 L80 282 Q86 258 108 252 Z", "#ffd54f")
    b += flat("M186 262 Q204 266 208 284 L198 388 L182 388 Z", "#e0a800", 0.4)
    b += shape("M88 264 Q64 280 58 322 L90 330 L104 290 Z", "#ffd54f", SW)
    b += shape("M212 264 Q236 280 242 322 L210 330 L196 290 Z", "#ffd54f", SW)
    b += shape("M150 336 C136 322 120 332 128 346 L150 366 L172 346 C180 332 164 322 150 336 Z", "#ff4f8b", 5)
    b += shape("M126 250 Q150 268 174 250 Q150 258 126 250 Z", skin, 5)
    # Head.
    b += face(skin, skin_d, open_, lashes=True, brows="#7a4322")
    b += shape("M66 186 C56 96 108 70 150 70 C192 70 244 96 234 186 C226 150 218 136 206 126 "
               "Q190 146 168 126 Q150 146 128 126 Q106 146 92 128 C80 140 72 160 66 186 Z", hair)
    b += flat("M96 100 Q120 82 150 80 Q130 90 116 104 Z", "#ffffff", 0.3)
    # Hair ties.
    b += f'<circle cx="72" cy="130" r="15" fill="#ff4f8b" stroke="{OUTLINE}" stroke-width="7"/>\n'
    b += f'<circle cx="228" cy="130" r="15" fill="#ff4f8b" stroke="{OUTLINE}" stroke-width="7"/>\n'
    return svg(300, 600, b, "customer 1: girl with pigtails" + ("" if open_ else ", eyes closed"))


def mirror_shoe(x, colour):
    """A shoe pointing the other way (left foot pointing left, right foot pointing right)."""
    d = f"M{x + 24} 586 Q{x + 26} 556 {x} 556 Q{x - 30} 556 {x - 34} 580 Q{x - 34} 592 {x - 20} 592 L{x + 16} 592 Q{x + 24} 592 {x + 24} 586 Z"
    s = shape(d, colour, 7)
    s += (f'<path d="M{x + 10} 568 Q{x} 562 {x - 12} 566" fill="none" stroke="#ffffff" stroke-opacity="0.6" '
          f'stroke-width="5" stroke-linecap="round"/>\n')
    return s


def customer2(open_):
    """Girl with curly hair puffs and turquoise bands, pink top with a star, purple leggings, white sneakers."""
    skin, skin_d = "#b0714d", "#86513a"
    hair, hair_d = "#3b2626", "#241616"
    b = ""
    # Hair puffs behind the head.
    for cx in (70, 230):
        b += curly_ball(cx, 84, 50, hair)
    b += shape("M60 200 C40 140 70 80 150 80 C230 80 260 140 240 200 Z", hair)
    b += limb(130, 462, 128, 548, "#8e5bd6", 30)
    b += limb(170, 462, 172, 548, "#8e5bd6", 30)
    b += mirror_shoe(124, "#ffffff")
    b += shoe(176, "#ffffff")
    b += flat("M100 584 L148 584 L148 592 L100 592 Z M152 584 L200 584 L200 592 L152 592 Z", "#ff8fb3")
    b += limb(92, 290, 72, 384, skin, 28)
    b += limb(208, 290, 228, 384, skin, 28)
    b += f'<circle cx="70" cy="396" r="19" fill="{skin}" stroke="{OUTLINE}" stroke-width="{SW}"/>\n'
    b += f'<circle cx="230" cy="396" r="19" fill="{skin}" stroke="{OUTLINE}" stroke-width="{SW}"/>\n'
    # Leggings top and a tunic top.
    b += shape("M104 400 L196 400 L200 470 L152 472 L150 440 L148 472 L100 470 Z", "#8e5bd6")
    b += shape("M108 252 Q150 244 192 252 Q216 260 222 290 L228 420 Q150 436 72 420 L78 290 Q84 260 108 252 Z",
               "#f06292")
    b += shape("M86 266 Q62 290 56 344 L90 350 L102 296 Z", "#f06292")
    b += shape("M214 266 Q238 290 244 344 L210 350 L198 296 Z", "#f06292")
    b += flat("M190 260 Q214 268 218 292 L224 418 L200 424 Z", "#c2185b", 0.35)
    b += flat("M76 404 Q150 420 224 404 L226 420 Q150 436 74 420 Z", "#c2185b", 0.35)
    b += shape("M150 318 L159 338 L181 340 L164 354 L170 376 L150 364 L130 376 L136 354 L119 340 L141 338 Z",
               "#ffee58", 5)
    b += shape("M126 250 Q150 270 174 250 Q150 258 126 250 Z", skin, 5)
    b += face(skin, skin_d, open_, lashes=True, brows="#241616")
    # Curly fringe on top of the forehead.
    b += shape("M68 170 C58 110 96 76 150 76 C204 76 242 110 232 170 C224 140 214 128 204 124 "
               "C200 138 184 140 178 126 C170 140 152 142 148 126 C140 140 122 140 118 126 "
               "C110 138 96 136 94 124 C82 132 72 150 68 170 Z", hair)
    b += flat("M100 98 Q126 84 150 84 Q128 94 116 108 Z", "#ffffff", 0.2)
    # Hair bands at the puffs.
    b += shape("M88 104 Q100 88 116 92 L110 108 Q100 106 96 116 Z", "#26c6da", 6)
    b += shape("M212 104 Q200 88 184 92 L190 108 Q200 106 204 116 Z", "#26c6da", 6)
    return svg(300, 600, b, "customer 2: girl with curly hair puffs" + ("" if open_ else ", eyes closed"))


def curly_ball(cx, cy, r, fill):
    """A round curly puff: a disc with a bumpy edge."""
    d = ""
    n = 11
    for k in range(n + 1):
        a = 2 * math.pi * k / n
        x = cx + r * math.cos(a)
        y = cy + r * math.sin(a)
        if k == 0:
            d = f"M{x:.1f} {y:.1f}"
        else:
            am = 2 * math.pi * (k - 0.5) / n
            qx = cx + r * 1.28 * math.cos(am)
            qy = cy + r * 1.28 * math.sin(am)
            d += f" Q{qx:.1f} {qy:.1f} {x:.1f} {y:.1f}"
    return shape(d + " Z", fill)


def customer3(open_):
    """Boyish kid: short ginger hair under a green cap, freckles, striped T-shirt, blue dungaree shorts."""
    skin, skin_d = "#f1c09a", "#d48f62"
    hair = "#e07a2d"
    b = ""
    b += limb(128, 470, 126, 548, skin, 28)
    b += limb(172, 470, 174, 548, skin, 28)
    b += limb(126, 528, 126, 552, "#ffffff", 30, 0)
    b += limb(174, 528, 174, 552, "#ffffff", 30, 0)
    b += flat("M111 534 L141 534 L141 540 L111 540 Z M159 534 L189 534 L189 540 L159 540 Z", "#43a047")
    b += mirror_shoe(122, "#ff9800")
    b += shoe(178, "#ff9800")
    b += limb(92, 290, 66, 380, skin, 28)
    b += limb(208, 290, 234, 380, skin, 28)
    b += f'<circle cx="64" cy="392" r="19" fill="{skin}" stroke="{OUTLINE}" stroke-width="{SW}"/>\n'
    b += f'<circle cx="236" cy="392" r="19" fill="{skin}" stroke="{OUTLINE}" stroke-width="{SW}"/>\n'
    # Striped T-shirt.
    b += shape("M108 252 Q150 244 192 252 Q214 258 220 282 L208 400 L92 400 L80 282 Q86 258 108 252 Z", "#ffffff")
    b += flat("M84 300 L216 300 L214 318 L86 318 Z M88 342 L212 342 L210 360 L90 360 Z", "#66bb6a")
    b += shape("M88 264 Q62 280 56 322 L90 330 L104 290 Z", "#66bb6a")
    b += shape("M212 264 Q238 280 244 322 L210 330 L196 290 Z", "#66bb6a")
    # Dungaree shorts with straps and a pocket.
    b += shape("M96 376 L204 376 L212 474 L156 478 L150 446 L144 478 L88 474 Z", "#1e88e5")
    b += shape("M118 330 L182 330 L184 380 L116 380 Z", "#1e88e5")
    b += shape("M108 256 L126 256 L128 334 L114 334 Z", "#1e88e5", 6)
    b += shape("M192 256 L174 256 L172 334 L186 334 Z", "#1e88e5", 6)
    b += shape("M134 344 L166 344 L164 368 L136 368 Z", "#1565c0", 5)
    b += f'<circle cx="121" cy="336" r="6" fill="#ffd54f" stroke="{OUTLINE}" stroke-width="3.5"/>\n'
    b += f'<circle cx="179" cy="336" r="6" fill="#ffd54f" stroke="{OUTLINE}" stroke-width="3.5"/>\n'
    b += flat("M180 380 L204 380 L210 470 L188 472 Z", "#0d47a1", 0.35)
    b += shape("M126 250 Q150 268 174 250 Q150 258 126 250 Z", skin, 5)
    b += face(skin, skin_d, open_, brows="#b85a1c")
    # Freckles.
    for x, y in ((92, 196), (102, 190), (104, 202), (198, 190), (208, 196), (196, 202)):
        b += f'<circle cx="{x}" cy="{y}" r="3" fill="#c46a3a"/>\n'
    # Short spiky hair showing under the cap at the sides.
    b += shape("M70 176 C62 140 70 120 84 112 L104 128 L92 140 C82 148 76 160 70 176 Z", hair, 7)
    b += shape("M230 176 C238 140 230 120 216 112 L196 128 L208 140 C218 148 224 160 230 176 Z", hair, 7)
    # Cap: crown and a brim to the side.
    b += shape("M70 132 C66 80 106 58 150 58 C196 58 236 80 232 132 Q150 112 70 132 Z", "#43a047")
    b += shape("M156 118 Q214 108 262 126 Q268 140 252 142 Q206 130 160 134 Z", "#2e7d32", 7)
    b += flat("M96 90 Q120 70 150 68 Q126 82 114 100 Z", "#ffffff", 0.35)
    b += f'<circle cx="150" cy="62" r="8" fill="#2e7d32" stroke="{OUTLINE}" stroke-width="5"/>\n'
    b += shape("M112 130 Q120 112 134 116 Q138 102 152 110 Q160 100 172 114 Q186 110 190 128 Q150 122 112 130 Z",
               hair, 6)
    return svg(300, 600, b, "customer 3: kid with a cap" + ("" if open_ else ", eyes closed"))


def customer4(open_):
    """Grandma: white hair in a bun, round glasses, pearl necklace, purple cardigan, long teal skirt."""
    skin, skin_d = "#f6cfb4", "#d99a7a"
    hair, hair_d = "#eceff1", "#b0bec5"
    b = ""
    b += f'<circle cx="150" cy="74" r="40" fill="{hair}" stroke="{OUTLINE}" stroke-width="{SW}"/>\n'
    b += (f'<path d="M126 70 Q150 48 174 70" fill="none" stroke="{hair_d}" stroke-width="6" '
          f'stroke-linecap="round"/>\n')
    b += shape("M70 176 C56 126 94 92 150 92 C206 92 244 126 230 176 C232 160 220 150 208 146 L92 146 C80 150 68 160 70 176 Z", hair)
    b += mirror_shoe(120, "#8d6e63")
    b += shoe(180, "#8d6e63")
    b += limb(94, 290, 74, 380, "#8e5ba8", 32)
    b += limb(206, 290, 226, 380, "#8e5ba8", 32)
    b += f'<circle cx="72" cy="396" r="19" fill="{skin}" stroke="{OUTLINE}" stroke-width="{SW}"/>\n'
    b += f'<circle cx="228" cy="396" r="19" fill="{skin}" stroke="{OUTLINE}" stroke-width="{SW}"/>\n'
    # Long skirt down to the shoes.
    b += shape("M104 380 L196 380 Q226 470 236 562 Q150 576 64 562 Q74 470 104 380 Z", "#26a69a")
    b += flat("M150 390 L138 566 L162 566 Z M116 392 L88 560 L108 562 Z M184 392 L212 560 L192 562 Z",
              "#00796b", 0.5)
    # Blouse and open cardigan.
    b += shape("M108 252 Q150 244 192 252 L200 396 L100 396 Z", "#ffffff")
    b += shape("M108 252 Q86 258 80 290 L94 400 L136 400 L130 276 Q122 262 108 252 Z", "#8e5ba8")
    b += shape("M192 252 Q214 258 220 290 L206 400 L164 400 L170 276 Q178 262 192 252 Z", "#8e5ba8")
    b += flat("M176 280 L200 262 Q214 270 216 292 L202 398 L168 398 Z", "#5e3578", 0.35)
    for y in (300, 334, 368):
        b += f'<circle cx="140" cy="{y}" r="6" fill="#ffd54f" stroke="{OUTLINE}" stroke-width="3.5"/>\n'
    b += shape("M126 250 Q150 268 174 250 Q150 258 126 250 Z", skin, 5)
    for k in range(9):
        a = math.radians(200 - k * 27.5)
        x = 150 + 34 * math.cos(a)
        y = 254 - 20 * math.sin(a)
        b += f'<circle cx="{x:.1f}" cy="{y:.1f}" r="6" fill="#ffffff" stroke="{OUTLINE}" stroke-width="3"/>\n'
    b += face(skin, skin_d, open_, mouth="smile", brows="#9e9e9e")
    # Soft wavy hair over the forehead.
    b += shape("M68 176 C60 116 98 94 150 94 C202 94 240 116 232 176 C222 146 206 132 186 128 "
               "Q168 140 150 126 Q132 140 114 128 C94 132 76 148 68 176 Z", hair)
    b += (f'<path d="M96 120 Q112 108 128 116 M172 116 Q188 108 204 120" fill="none" stroke="{hair_d}" '
          f'stroke-width="5" stroke-linecap="round"/>\n')
    # Round glasses.
    for x in (118, 182):
        b += f'<circle cx="{x}" cy="176" r="25" fill="#ffffff" fill-opacity="0.25" stroke="#6d4c41" stroke-width="6"/>\n'
    b += '<path d="M143 174 Q150 168 157 174" fill="none" stroke="#6d4c41" stroke-width="6" stroke-linecap="round"/>\n'
    b += '<path d="M93 172 L72 166 M207 172 L228 166" fill="none" stroke="#6d4c41" stroke-width="6" stroke-linecap="round"/>\n'
    return svg(300, 600, b, "customer 4: grandma" + ("" if open_ else ", eyes closed"))


def shopper(step):
    """The girl of customer 1 seen from the side, walking to the right; step swaps the legs and arms."""
    skin, skin_d = "#ffd9b8", "#e8a77c"
    hair, hair_d = "#9b5a2e", "#7a4322"
    sw = 7
    b = ""
    # Far arm and far leg first (slightly darker), then the body, then the near limbs.
    far_leg = (100, 300, 66, 378, 80, 346) if not step else (100, 300, 112, 380, 112, 340)
    near_leg = (100, 300, 134, 378, 122, 342) if not step else (100, 300, 92, 380, 84, 344)
    far_arm = (98, 178, 128, 246, 120, 214) if not step else (98, 178, 76, 244, 80, 212)
    near_arm = (98, 178, 72, 244, 76, 212) if not step else (98, 178, 126, 246, 118, 214)
    b += limb(*far_arm[:4], "#e8b898", 20, sw, far_arm[4], far_arm[5])
    b += limb(*far_leg[:4], "#e8b898", 20, sw, far_leg[4], far_leg[5])
    b += foot(far_leg[2], far_leg[3], "#c62828", sw)
    b += limb(*near_leg[:4], skin, 20, sw, near_leg[4], near_leg[5])
    b += foot(near_leg[2], near_leg[3], "#e53935", sw)
    b += shape("M70 250 L130 250 L150 312 Q100 324 50 312 Z", "#4f8fe6", sw)
    b += flat("M100 254 L96 316 L110 316 Z M80 254 L64 312 L76 314 Z M120 254 L134 312 L124 314 Z", "#2f6ec4", 0.6)
    b += shape("M76 164 Q100 156 124 164 Q134 200 130 262 L70 262 Q66 200 76 164 Z", "#ffd54f", sw)
    b += flat("M112 166 Q126 170 128 200 L126 260 L114 260 Z", "#e0a800", 0.4)
    b += limb(*near_arm[:4], skin, 20, sw, near_arm[4], near_arm[5])
    b += f'<circle cx="{near_arm[2]}" cy="{near_arm[3] + 4}" r="13" fill="{skin}" stroke="{OUTLINE}" stroke-width="{sw}"/>\n'
    b += shape("M84 168 Q98 160 112 168 Q116 196 106 204 L84 200 Q78 186 84 168 Z", "#ffd54f", sw)
    # Head in profile facing right, pigtail at the back.
    b += shape("M52 80 C20 70 6 112 16 150 C22 170 40 172 44 156 C34 134 40 106 62 98 Z", hair, sw)
    b += f'<circle cx="56" cy="86" r="11" fill="#ff4f8b" stroke="{OUTLINE}" stroke-width="6"/>\n'
    b += shape("M46 96 C46 50 82 32 112 36 C150 40 166 70 164 100 C170 106 170 114 162 118 "
               "C156 148 132 164 104 162 C70 160 46 134 46 96 Z", skin, sw)
    b += flat("M60 128 C72 152 98 160 120 156 C96 152 74 142 60 128 Z", skin_d, 0.5)
    b += shape("M62 150 C34 130 34 70 68 46 C96 28 146 30 160 60 C164 68 166 76 164 84 Q148 82 140 70 "
               "Q132 88 114 82 Q106 98 98 102 C88 114 82 136 62 150 Z", hair, sw)
    b += flat("M70 52 Q90 40 112 42 Q92 48 82 60 Z", "#ffffff", 0.3)
    b += f'<ellipse cx="94" cy="114" rx="11" ry="13" fill="{skin}" stroke="{OUTLINE}" stroke-width="6"/>\n'
    b += f'<path d="M98 108 Q90 114 97 120" fill="none" stroke="{skin_d}" stroke-width="4" stroke-linecap="round"/>\n'
    b += '<ellipse cx="134" cy="104" rx="7" ry="10" fill="#3b2a4a"/>\n'
    b += '<circle cx="132" cy="100" r="3" fill="#ffffff"/>\n'
    b += (f'<path d="M128 86 Q136 81 144 86" fill="none" stroke="{hair_d}" stroke-width="4.5" '
          f'stroke-linecap="round"/>\n')
    b += '<ellipse cx="132" cy="126" rx="11" ry="7" fill="#ff6f91" fill-opacity="0.45"/>\n'
    b += shape("M136 132 Q148 136 158 128 Q156 144 146 144 Q137 142 136 132 Z", "#b3364f", 4)
    return svg(200, 400, b, "shopper walking right" + (", other step" if step else ""))


def foot(x, y, colour, sw):
    """A side-view shoe pointing right, its heel under the ankle at (x, y)."""
    d = f"M{x - 12} {y + 16} Q{x - 14} {y - 4} {x + 2} {y - 4} Q{x + 26} {y - 2} {x + 28} {y + 12} Q{x + 28} {y + 16} {x + 22} {y + 16} Z"
    return shape(d, colour, sw)


def art():
    """The customers (eyes open and closed) and the walking shopper: file name -> text."""
    files = {}
    for i, make in enumerate((customer1, customer2, customer3, customer4), 1):
        files[f"customer{i}.svg"] = make(True)
        files[f"customer{i}_closed.svg"] = make(False)
    files["shopper.svg"] = shopper(False)
    files["shopper_step.svg"] = shopper(True)
    return files
