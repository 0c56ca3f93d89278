#!/usr/bin/env python3
# Writes the roulette drawings and roulette.pic: the American and the
# European wheel seen from above with the pockets in the real wheel orders
# (one drawing each, turned frame by frame), the three cloths with the layout
# where games/roulette/CRouletteLayoutMap.h puts it, the ball, the dolly and
# the history's digits. Run it again after a change of the geometry.
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))

AMERICAN = [0, 28, 9, 26, 30, 11, 7, 20, 32, 17, 5, 22, 34, 15, 3, 24, 36, 13, 1, 37, 27, 10, 25, 29, 12, 8,
            19, 31, 18, 6, 21, 33, 16, 4, 23, 35, 14, 2]
EUROPEAN = [0, 32, 15, 19, 4, 21, 2, 25, 17, 34, 6, 27, 13, 36, 11, 30, 8, 23, 10, 5, 24, 16, 33, 1, 20, 14,
            31, 9, 22, 18, 29, 7, 28, 12, 35, 3, 26]
RED = {1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36}

# The wheel's frame (must match CRouletteClientView.h).
WHEEL = 240
C = WHEEL / 2
R_OUT = 118      # the bowl's wood
R_TRACK = 104    # the ball track
R_NUM_OUT = 96   # the number ring
R_NUM_IN = 82
R_POCKET_IN = 62  # the pockets
R_CONE = 50

# The layout (CRouletteLayoutMap.h).
GRID_LEFT, GRID_TOP, CELL_W, CELL_H = 300, 226, 36, 52
GRID_RIGHT = GRID_LEFT + 12 * CELL_W
GRID_BOTTOM = GRID_TOP + 3 * CELL_H
ZERO_W, COLUMN_W, DOZEN_H, EVEN_H = 44, 44, 40, 44


def colour(n):
    if n in (0, 37):
        return "#1b7a3a"
    return "#b8141f" if n in RED else "#15151a"


def name(n):
    return "00" if n == 37 else str(n)


def polar(r, deg):
    a = math.radians(deg)
    return C + r * math.sin(a), C - r * math.cos(a)


def sector(r0, r1, a0, a1):
    x0, y0 = polar(r1, a0)
    x1, y1 = polar(r1, a1)
    x2, y2 = polar(r0, a1)
    x3, y3 = polar(r0, a0)
    return (f"M {x0:.2f} {y0:.2f} A {r1} {r1} 0 0 1 {x1:.2f} {y1:.2f} L {x2:.2f} {y2:.2f} "
            f"A {r0} {r0} 0 0 0 {x3:.2f} {y3:.2f} Z")


def wheel(order, path):
    p = len(order)
    step = 360.0 / p
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{WHEEL}" height="{WHEEL}" viewBox="0 0 {WHEEL} {WHEEL}">',
           '  <!-- A roulette wheel from above: the bowl stands, the rest turns by {{A}} degrees clockwise. -->',
           f'  <circle cx="{C}" cy="{C}" r="{R_OUT}" fill="#5a2f14" stroke="#2c1508" stroke-width="2"/>',
           f'  <circle cx="{C}" cy="{C}" r="{R_TRACK + 6}" fill="#6e3c1c" stroke="#c9a24a" stroke-width="1.2"/>',
           f'  <circle cx="{C}" cy="{C}" r="{R_NUM_OUT + 2}" fill="#3a200c"/>',
           f'  <g transform="rotate({{{{A}}}} {C} {C})">']
    for i, n in enumerate(order):
        a0, a1 = i * step - step / 2, i * step + step / 2
        out.append(f'    <path d="{sector(R_NUM_IN, R_NUM_OUT, a0, a1)}" fill="{colour(n)}" stroke="#d8b65c" stroke-width="0.8"/>')
        out.append(f'    <path d="{sector(R_POCKET_IN, R_NUM_IN, a0, a1)}" fill="#4a2a12" stroke="#d8b65c" stroke-width="0.8"/>')
        tx, ty = polar((R_NUM_IN + R_NUM_OUT) / 2, i * step)
        out.append(f'    <text x="{tx:.2f}" y="{ty:.2f}" transform="rotate({i * step:.3f} {tx:.2f} {ty:.2f})" '
                   'text-anchor="middle" dominant-baseline="central" font-family="DejaVu Sans" font-weight="bold" '
                   f'font-size="8" fill="#f4ead2">{name(n)}</text>')
    out.append(f'    <circle cx="{C}" cy="{C}" r="{R_POCKET_IN}" fill="#7a4420" stroke="#d8b65c" stroke-width="1.2"/>')
    out.append(f'    <circle cx="{C}" cy="{C}" r="{R_CONE}" fill="#8c5228"/>')
    for k in range(4):
        x0, y0 = polar(R_CONE - 4, 45 + 90 * k)
        x1, y1 = polar(R_CONE - 4, 225 + 90 * k)
        out.append(f'    <line x1="{x0:.2f}" y1="{y0:.2f}" x2="{x1:.2f}" y2="{y1:.2f}" stroke="#e6c46a" stroke-width="4" stroke-linecap="round"/>')
    out.append(f'    <circle cx="{C}" cy="{C}" r="12" fill="#e6c46a" stroke="#8a6a24" stroke-width="2"/>')
    out.append('  </g>')
    out.append('</svg>')
    with open(os.path.join(HERE, path), "w") as f:
        f.write("\n".join(out) + "\n")


def text(x, y, s, size=14, fill="#f4ead2", rotate=None, weight="bold"):
    tr = f' transform="rotate({rotate} {x} {y})"' if rotate is not None else ""
    return (f'  <text x="{x}" y="{y}"{tr} text-anchor="middle" dominant-baseline="central" font-family="DejaVu Serif" '
            f'font-weight="{weight}" font-size="{size}" fill="{fill}">{s}</text>')


def rect(x, y, w, h, fill="none"):
    return f'  <rect x="{x}" y="{y}" width="{w}" height="{h}" fill="{fill}" stroke="#efe3c2" stroke-width="2"/>'


def layout(american, path, title):
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="800" height="600" viewBox="0 0 800 600">',
           '  <!-- The roulette cloth: the bowl\'s place, the title and the layout. -->',
           '  <circle cx="135" cy="340" r="126" fill="#000" fill-opacity="0.35"/>',
           '  <rect x="20" y="520" width="760" height="64" rx="8" fill="#000" fill-opacity="0.18"/>',
           '  <rect x="214" y="16" width="52" height="196" rx="4" fill="#10140f" stroke="#c9a24a" stroke-width="1.5"/>',
           text(516, 196, title, 20, "#e2c275")]
    for c in range(12):
        for r in range(3):
            n = 3 * c + (3 - r)
            x, y = GRID_LEFT + c * CELL_W, GRID_TOP + r * CELL_H
            out.append(rect(x, y, CELL_W, CELL_H, colour(n)))
            out.append(text(x + CELL_W / 2, y + CELL_H / 2, n, 15, rotate=-90))
    zx = GRID_LEFT - ZERO_W
    if american:
        half = 3 * CELL_H / 2
        out.append(rect(zx, GRID_TOP, ZERO_W, half, colour(0)))
        out.append(text(zx + ZERO_W / 2, GRID_TOP + half / 2, "00", 16, rotate=-90))
        out.append(rect(zx, GRID_TOP + half, ZERO_W, half, colour(0)))
        out.append(text(zx + ZERO_W / 2, GRID_TOP + 1.5 * half, "0", 16, rotate=-90))
    else:
        out.append(rect(zx, GRID_TOP, ZERO_W, 3 * CELL_H, colour(0)))
        out.append(text(zx + ZERO_W / 2, GRID_TOP + 1.5 * CELL_H, "0", 18, rotate=-90))
    for r in range(3):
        y = GRID_TOP + r * CELL_H
        out.append(rect(GRID_RIGHT, y, COLUMN_W, CELL_H))
        out.append(text(GRID_RIGHT + COLUMN_W / 2, y + CELL_H / 2, "2 to 1", 11, rotate=-90))
    for d, label in enumerate(["1st 12", "2nd 12", "3rd 12"]):
        x = GRID_LEFT + d * 4 * CELL_W
        out.append(rect(x, GRID_BOTTOM, 4 * CELL_W, DOZEN_H))
        out.append(text(x + 2 * CELL_W, GRID_BOTTOM + DOZEN_H / 2, label, 15))
    y = GRID_BOTTOM + DOZEN_H
    for e, label in enumerate(["1-18", "EVEN", "RED", "BLACK", "ODD", "19-36"]):
        x = GRID_LEFT + e * 2 * CELL_W
        out.append(rect(x, y, 2 * CELL_W, EVEN_H))
        cx, cy = x + CELL_W, y + EVEN_H / 2
        if label in ("RED", "BLACK"):
            fill = "#b8141f" if label == "RED" else "#15151a"
            out.append(f'  <path d="M {cx - 22} {cy} L {cx} {cy - 13} L {cx + 22} {cy} L {cx} {cy + 13} Z" '
                       f'fill="{fill}" stroke="#efe3c2" stroke-width="1.5"/>')
        else:
            out.append(text(cx, cy, label, 13))
    out.append('</svg>')
    with open(os.path.join(HERE, path), "w") as f:
        f.write("\n".join(out) + "\n")


def digits(path):
    # Two rows of glyphs 9 x 10 at 10-pixel steps: black digits (row 0, with
    # the zero glyph at x 100) and red digits (row 1 at y 11).
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="110" height="21" viewBox="0 0 110 21">']
    for row, fill in ((0, "#f4ead2"), (1, "#ff4a4a")):
        for d in range(10):
            out.append(f'  <text x="{10 * d + 4.5}" y="{11 * row + 8.6}" text-anchor="middle" font-family="DejaVu Sans Mono" '
                       f'font-weight="bold" font-size="11" fill="{fill}">{d}</text>')
    out.append('  <text x="104.5" y="8.6" text-anchor="middle" font-family="DejaVu Sans Mono" font-weight="bold" '
               'font-size="11" fill="#3fd26a">0</text>')
    out.append('</svg>')
    with open(os.path.join(HERE, path), "w") as f:
        f.write("\n".join(out) + "\n")


def numbers(path):
    # The neighbour window's picture of the chosen number: one 44-pixel
    # disc a number (0 to 36) in a row, in the number's colour.
    size = 44
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{37 * size}" height="{size}" viewBox="0 0 {37 * size} {size}">']
    for n in range(37):
        cx = n * size + size / 2
        out.append(f'  <circle cx="{cx}" cy="22" r="20.5" fill="{colour(n)}" stroke="#e8b84a" stroke-width="2"/>')
        out.append(f'  <text x="{cx}" y="29.5" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" '
                   f'font-size="20" fill="#f4ead2">{n}</text>')
    out.append('</svg>')
    with open(os.path.join(HERE, path), "w") as f:
        f.write("\n".join(out) + "\n")


wheel(AMERICAN, "wheel_american.svg")
wheel(EUROPEAN, "wheel_european.svg")
layout(True, "layout_american.svg", "AMERICAN ROULETTE")
layout(False, "layout_european.svg", "EUROPEAN ROULETTE")
# The French table has the European layout under a title of its own.
layout(False, "layout_french.svg", "FRENCH ROULETTE")
digits("digits.svg")
numbers("numbers.svg")

PIC = """; The roulette pictures, written by art.py: the wheels turned one pocket a
; frame (eight frames a row; frame w shows the pocket of order index i in the
; slot (i + w) mod P, slot 0 straight up), the cloths with the layouts, the
; ball, the dolly that marks the winning number, the history's digits and
; the neighbour window's numbers.

{{ = pics/roulette/wheel_american.bmp
    Size = {aw}, {ah}
    Key = 0, 255, 0
    Matte = 18, 92, 50
    Frames = wheel_american.svg, 0, 0, {w}, {w}, 38, 8, A, 0, 360
}}

{{ = pics/roulette/wheel_european.bmp
    Size = {ew}, {eh}
    Key = 0, 255, 0
    Matte = 18, 92, 50
    Frames = wheel_european.svg, 0, 0, {w}, {w}, 37, 8, A, 0, 360
}}

{{ = pics/roulette/table_american.jpg
    Size = 800, 600
    Quality = 92
    Felt = 0, 0, 800, 600, 18, 92, 50, 11, 0.5
    Svg = layout_american.svg, 0, 0, 800, 600
}}

{{ = pics/roulette/table_european.jpg
    Size = 800, 600
    Quality = 92
    Felt = 0, 0, 800, 600, 18, 92, 50, 13, 0.5
    Svg = layout_european.svg, 0, 0, 800, 600
}}

{{ = pics/roulette/table_french.jpg
    Size = 800, 600
    Quality = 92
    Felt = 0, 0, 800, 600, 18, 92, 50, 13, 0.5
    Svg = layout_french.svg, 0, 0, 800, 600
}}

{{ = pics/roulette/ball.bmp
    Size = 10, 10
    Key = 0, 255, 0
    Matte = 80, 50, 30
    Svg = ball.svg, 0, 0, 10, 10
}}

{{ = pics/roulette/dolly.bmp
    Size = 20, 28
    Key = 0, 255, 0
    Matte = 18, 92, 50
    Svg = dolly.svg, 0, 0, 20, 28
}}

{{ = pics/roulette/digits.bmp
    Size = 110, 21
    Key = 0, 255, 0
    Matte = 16, 20, 15
    Svg = digits.svg, 0, 0, 110, 21
}}

{{ = pics/roulette/numbers.bmp
    Size = 1628, 44
    Background = 104, 52, 24
    Svg = numbers.svg, 0, 0, 1628, 44
}}
"""
with open(os.path.join(HERE, "roulette.pic"), "w") as f:
    f.write(PIC.format(w=WHEEL, aw=8 * WHEEL, ah=5 * WHEEL, ew=8 * WHEEL, eh=5 * WHEEL))
