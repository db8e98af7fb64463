"""Writes the shop: the tiling aisle segment, its end cap, the cart and the cart's front lip."""


from palette import OUTLINE
from svg import svg



def wires(paths, colour, width, sw=5):
    """Round-capped bars: all outlines first, then all colours, so crossings join cleanly."""
    d = " ".join(paths)
    return (f'<path d="{d}" fill="none" stroke="{OUTLINE}" stroke-width="{width + 2 * sw}" stroke-linecap="round" stroke-linejoin="round"/>\n'
            f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}" stroke-linecap="round" stroke-linejoin="round"/>\n')


def lerp(a, b, t):
    return a + (b - a) * t


# Front face of the basket: top edge y 100 from x 44 to 318, bottom edge y 214 from x 86 to 296.
TOP_Y, BOT_Y = 100, 214
TL, TR, BL, BR = 44, 318, 86, 296


def front_panel():
    """The basket's front face: rim, bottom bar, side bars and the wire mesh."""
    mesh = []
    for k in range(1, 6):
        t = k / 6
        mesh.append(f"M{lerp(TL, TR, t):.1f} {TOP_Y} L{lerp(BL, BR, t):.1f} {BOT_Y}")
    for y in (138, 176):
        t = (y - TOP_Y) / (BOT_Y - TOP_Y)
        mesh.append(f"M{lerp(TL, BL, t):.1f} {y} L{lerp(TR, BR, t):.1f} {y}")
    b = wires(mesh, "#ffffff", 7, 4)
    b += wires([f"M{TL} {TOP_Y} L{BL} {BOT_Y} L{BR} {BOT_Y} L{TR} {TOP_Y}"], "#e53935", 12, 5)
    b += wires([f"M{TL - 6} {TOP_Y} L{TR + 6} {TOP_Y}"], "#e53935", 18, 5)
    b += f'<path d="M{TL + 20} {TOP_Y - 4} L{TR - 40} {TOP_Y - 4}" stroke="#ffffff" stroke-opacity="0.55" stroke-width="5" stroke-linecap="round"/>\n'
    return b


def cart():
    """Shopping cart seen from the side (3.5 x 3 units), handle on the left for pushing to the right."""
    b = ""
    # Handle.
    b += wires(["M46 104 L20 48"], "#e53935", 12, 5)
    b += f'<rect x="2" y="34" width="40" height="22" rx="11" fill="#42a5f5" stroke="{OUTLINE}" stroke-width="6" transform="rotate(-10 22 45)"/>\n'
    # Chassis and wheels.
    b += wires(["M96 214 L110 240 L286 240 L292 214", "M120 240 L114 262", "M276 240 L282 262"], "#b0bec5", 10, 5)
    for x in (112, 282):
        b += f'<circle cx="{x}" cy="272" r="22" fill="#546e7a" stroke="{OUTLINE}" stroke-width="7"/>\n'
        b += f'<circle cx="{x}" cy="272" r="8" fill="#eceff1" stroke="{OUTLINE}" stroke-width="4"/>\n'
    # Inside of the basket: the back wall and the opening.
    b += f'<path d="M38 86 L324 86 L300 214 L82 214 Z" fill="#90caf9" stroke="{OUTLINE}" stroke-width="7" stroke-linejoin="round"/>\n'
    b += '<path d="M44 88 L318 88 L312 120 L50 120 Z" fill="#42a5f5" fill-opacity="0.6"/>\n'
    b += wires([f"M38 86 L324 86"], "#c62828", 10, 5)
    b += front_panel()
    return svg(350, 300, b, "shopping cart; items drop to local y 0.5 (viewBox y 100) behind cart_front.svg")


def cart_front():
    return svg(350, 300, front_panel(), "front of the cart basket, drawn over the items in the cart")


# ---------------------------------------------------------------- aisle

# Top surfaces of the three shelf boards: 2.2, -0.3 and -2.8 units from the centre, i.e. viewBox y 280, 530, 780.
BOARDS = (280, 530, 780)
WALL = "#fde7c8"
WOOD = "#d39b5f"
WOOD_D = "#a8723d"
WOOD_L = "#e8bb85"


def shelf_board(x0, x1, y, sw=8):
    """A wooden board whose top surface is at y: a light top face and a thick front edge."""
    b = f'<rect x="{x0}" y="{y - 6}" width="{x1 - x0}" height="14" fill="{WOOD_L}"/>\n'
    b += f'<rect x="{x0}" y="{y + 8}" width="{x1 - x0}" height="34" fill="{WOOD}"/>\n'
    b += f'<rect x="{x0}" y="{y + 32}" width="{x1 - x0}" height="10" fill="{WOOD_D}"/>\n'
    b += f'<rect x="{x0}" y="{y + 42}" width="{x1 - x0}" height="18" fill="#3b2a4a" fill-opacity="0.12"/>\n'
    b += f'<path d="M{x0} {y - 6} L{x1} {y - 6} M{x0} {y + 8} L{x1} {y + 8} M{x0} {y + 42} L{x1} {y + 42}" stroke="{OUTLINE}" stroke-width="{sw}" stroke-opacity="0.9"/>\n'
    return b


def upright(cx, y0, y1, w=60):
    """A vertical side post of the shelf unit centred on cx."""
    x = cx - w / 2
    b = f'<rect x="{x}" y="{y0}" width="{w}" height="{y1 - y0}" fill="{WOOD}"/>\n'
    b += f'<rect x="{x + 10}" y="{y0}" width="10" height="{y1 - y0}" fill="#ffffff" fill-opacity="0.25"/>\n'
    b += f'<rect x="{x + w - 16}" y="{y0}" width="16" height="{y1 - y0}" fill="{WOOD_D}" fill-opacity="0.6"/>\n'
    b += f'<path d="M{x} {y0} L{x} {y1} M{x + w} {y0} L{x + w} {y1}" stroke="{OUTLINE}" stroke-width="8"/>\n'
    return b


def aisle_segment():
    """One 15 x 10 unit stretch of shelves that repeats seamlessly to the left and right.

    Everything is periodic in 1500: the wall stripes and floor tiles repeat every 150, the shelf posts sit at
    x = 0 / 1500 (half on each edge) and at x = 750."""
    W, H = 1500, 1000
    b = f'<rect x="0" y="0" width="{W}" height="{H}" fill="{WALL}"/>\n'
    # Wallpaper: soft vertical stripes and small dots between them.
    b += "".join(f'<rect x="{x}" y="0" width="50" height="860" fill="#fbd6a8" fill-opacity="0.5"/>\n' for x in range(0, W, 150))
    dots = " ".join(f"M{x + 100} {y} m-6 0 a6 6 0 1 0 12 0 a6 6 0 1 0 -12 0" for x in range(0, W, 150) for y in range(40, 860, 120))
    b += f'<path d="{dots}" fill="#ffffff" fill-opacity="0.7"/>\n'
    # Top cornice band.
    b += '<rect x="0" y="0" width="1500" height="60" fill="#ff8fb1"/>\n'
    b += "".join(f'<path d="M{x} 60 Q{x + 37.5} 100 {x + 75} 60 Z" fill="#ff8fb1" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>\n' for x in range(0, W, 75))
    b += '<rect x="0" y="0" width="1500" height="60" fill="#ff8fb1"/>\n'
    b += f'<path d="M0 60 L1500 60" stroke="{OUTLINE}" stroke-width="6"/>\n'
    b += '<rect x="0" y="14" width="1500" height="10" fill="#ffffff" fill-opacity="0.35"/>\n'
    # Shelf back panel between the posts.
    b += '<rect x="0" y="150" width="750" height="700" fill="#d9f2e6"/>\n'
    b += '<rect x="750" y="150" width="750" height="700" fill="#fde2ec"/>\n'
    planks = " ".join(f"M{x} 150 L{x} 850" for x in range(125, W, 125) if x != 750)
    b += f'<path d="{planks}" stroke="#3b2a4a" stroke-opacity="0.08" stroke-width="6"/>\n'
    b += f'<rect x="0" y="150" width="{W}" height="40" fill="#3b2a4a" fill-opacity="0.1"/>\n'
    b += f'<path d="M0 150 L{W} 150" stroke="{OUTLINE}" stroke-width="8"/>\n'
    # Top crown board of the shelf unit.
    b += f'<rect x="0" y="118" width="{W}" height="36" fill="{WOOD}"/>\n'
    b += f'<rect x="0" y="118" width="{W}" height="10" fill="{WOOD_L}"/>\n'
    b += f'<path d="M0 118 L{W} 118 M0 154 L{W} 154" stroke="{OUTLINE}" stroke-width="8"/>\n'
    # Bunting under the cornice, one garland per 750 wide bay.
    cols = ["#ff6f91", "#ffd54f", "#4fc3f7", "#81c784", "#ba68c8"]
    for bay in (0, 750):
        b += f'<path d="M{bay} 66 Q{bay + 375} 110 {bay + 750} 66" fill="none" stroke="{OUTLINE}" stroke-width="4"/>\n'
        for k in range(1, 10):
            t = k / 10
            x = bay + 750 * t
            y = (1 - t) ** 2 * 66 + 2 * (1 - t) * t * 110 + t * t * 66
            b += (f'<path d="M{x - 18:.1f} {y - 1:.1f} L{x + 18:.1f} {y - 1:.1f} L{x:.1f} {y + 30:.1f} Z" '
                  f'fill="{cols[(k + bay // 750) % 5]}" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>\n')
    for y in BOARDS:
        b += shelf_board(0, W, y)
    # Base cabinet under the lowest board, with a kick plate.
    b += f'<rect x="0" y="822" width="{W}" height="58" fill="{WOOD_D}"/>\n'
    b += "".join(f'<rect x="{x + 20}" y="832" width="335" height="38" rx="8" fill="{WOOD}" stroke="{OUTLINE}" stroke-width="5"/>\n' for x in range(0, W, 375))
    b += f'<path d="M0 880 L{W} 880" stroke="{OUTLINE}" stroke-width="8"/>\n'
    # Posts: at both edges (each half visible) and in the middle.
    b += upright(0, 118, 880)
    b += upright(W, 118, 880)
    b += upright(750, 118, 880)
    # Floor: checker tiles in perspective-free rows.
    b += f'<rect x="0" y="880" width="{W}" height="120" fill="#b3e5fc"/>\n'
    tiles = " ".join(f"M{x} 880 h75 v60 h-75 Z M{x + 75} 940 h75 v60 h-75 Z" for x in range(0, W, 150))
    b += f'<path d="{tiles}" fill="#81d4fa"/>\n'
    b += '<rect x="0" y="880" width="1500" height="14" fill="#3b2a4a" fill-opacity="0.15"/>\n'
    b += f'<path d="M0 880 L{W} 880" stroke="{OUTLINE}" stroke-width="8"/>\n'
    return svg(W, H, b, "shop aisle segment, tiles seamlessly left-right; shelf tops at y 280, 530, 780 (+2.2, -0.3, -2.8 units)")


def aisle_end():
    """End cap of the aisle (3 x 10 units): the shelf unit's side panel with a potted plant; symmetric, so it
    serves both ends."""
    W, H = 300, 1000
    b = f'<rect x="0" y="0" width="{W}" height="{H}" fill="{WALL}"/>\n'
    b += '<rect x="0" y="0" width="300" height="60" fill="#ff8fb1"/>\n'
    b += f'<path d="M0 60 L300 60" stroke="{OUTLINE}" stroke-width="6"/>\n'
    b += "".join(f'<path d="M{x} 60 Q{x + 37.5} 100 {x + 75} 60 Z" fill="#ff8fb1" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>\n' for x in range(0, W, 75))
    b += '<rect x="0" y="14" width="300" height="10" fill="#ffffff" fill-opacity="0.35"/>\n'
    # Side panel of the shelf unit.
    b += f'<rect x="40" y="110" width="220" height="770" rx="24" fill="{WOOD}" stroke="{OUTLINE}" stroke-width="8"/>\n'
    b += '<rect x="56" y="124" width="20" height="740" rx="10" fill="#ffffff" fill-opacity="0.25"/>\n'
    b += f'<rect x="84" y="170" width="132" height="300" rx="20" fill="{WOOD_L}" stroke="{OUTLINE}" stroke-width="6"/>\n'
    b += f'<rect x="84" y="520" width="132" height="300" rx="20" fill="{WOOD_L}" stroke="{OUTLINE}" stroke-width="6"/>\n'
    # A big heart sign on the top panel.
    b += (f'<path d="M150 300 C126 272 96 286 104 314 C110 334 134 350 150 366 C166 350 190 334 196 314 C204 286 174 272 150 300 Z" '
          f'fill="#ff6f91" stroke="{OUTLINE}" stroke-width="6"/>\n')
    b += '<ellipse cx="122" cy="300" rx="8" ry="5" fill="#ffffff" fill-opacity="0.6"/>\n'
    # Potted plant on the lower panel.
    b += f'<path d="M150 700 C110 640 96 600 120 590 C140 584 150 630 150 700 Z" fill="#66bb6a" stroke="{OUTLINE}" stroke-width="5"/>\n'
    b += f'<path d="M150 700 C190 640 204 600 180 590 C160 584 150 630 150 700 Z" fill="#43a047" stroke="{OUTLINE}" stroke-width="5"/>\n'
    b += f'<path d="M150 700 C140 630 146 570 152 560 C158 570 162 630 150 700 Z" fill="#81c784" stroke="{OUTLINE}" stroke-width="5"/>\n'
    b += f'<path d="M112 694 L188 694 L178 790 L122 790 Z" fill="#ff8a65" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>\n'
    b += f'<rect x="104" y="688" width="92" height="20" rx="6" fill="#ff7043" stroke="{OUTLINE}" stroke-width="6"/>\n'
    b += f'<rect x="0" y="880" width="{W}" height="120" fill="#b3e5fc"/>\n'
    tiles = " ".join(f"M{x} 880 h75 v60 h-75 Z M{x + 75} 940 h75 v60 h-75 Z" for x in range(0, W, 150))
    b += f'<path d="{tiles}" fill="#81d4fa"/>\n'
    b += '<rect x="0" y="880" width="300" height="14" fill="#3b2a4a" fill-opacity="0.15"/>\n'
    b += f'<path d="M0 880 L{W} 880" stroke="{OUTLINE}" stroke-width="8"/>\n'
    return svg(W, H, b, "end cap of the shop aisle")


def art():
    """The shop's cart and aisle: file name -> text."""
    return {
        "cart.svg": cart(),
        "cart_front.svg": cart_front(),
        "aisle_segment.svg": aisle_segment(),
        "aisle_end.svg": aisle_end(),
    }
