"""The art's one palette: the outline colour, the placeholder colours a .pal line replaces, and the
colour families and cloths that the kinds share.

A kind with variants is drawn once with placeholder colours (#0000f1 .. #0000f9, P[1] .. P[9]); its
kind.pal file gives, per variant, the colour that replaces each placeholder (the game's art loader does
the substitution). "none" in a palette line hides that layer.
"""

OUTLINE = "#3b2a4a"  # outline colour of every sprite
SHADE = 'fill="#3b2a4a" fill-opacity="0.15"'  # a shadow laid over a filled part
SHINE = 'fill="#ffffff" fill-opacity="0.35"'  # a highlight laid over a filled part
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
