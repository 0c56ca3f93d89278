#!/usr/bin/env python3
# The craps table's geometry: the layout of the 66 bet positions as boxes on
# the cloth (table units, x to the right, z away from the players, who stand
# along the near rail), each box with its click-map area code, the place of
# every seat's stack on every position, the puck's seven places, the four
# views' cameras and the dice paths of the three throw styles. Writes
# layout_top.svg (the cloth seen from straight above), clickmap_top.svg (the
# area codes in the same units) and craps.pic beside it, and prints the
# numbers of xrs/jz_main.xrs's "Data" chunk; run it by hand after changing
# the geometry, then paste the printed numbers into the script. The
# projection is the card table's (../felt/camera.py).
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'felt'))
from camera import FOVH, FOVV, icon_place, orbit, proj  # noqa: E402

VIEWS = 4
SEATS = 4
POSITIONS = 66
BASE = (0, 8.6, -3.2, 62, 0, 0)
ZC = 2.4

# The players stand along the near rail, seat 0 on the left.
SEATX = [-3.0, -1.0, 1.0, 3.0]
SEATZ = -0.55


def cams():
    return [orbit(BASE, (1.5 - v) * 4.0, ZC) for v in range(VIEWS)]


POINTS = [4, 5, 6, 8, 9, 10]
COLW = 0.8
COLX0 = -3.2
PROPX0 = 1.8
PROPX1 = 4.2
LEFT = -4.2

# The boxes: (area code, x0, z0, x1, z1, label, label size, colour). The
# click map gives a press its area code; the code names the position (the
# don't pass area and the come boxes decide by what lies there).
BOXES = []


def box(code, x0, z0, x1, z1, label='', size=0.2, fill='none'):
    BOXES.append((code, x0, z0, x1, z1, label, size, fill))


box(1, LEFT, 0.0, PROPX0 - 0.2, 0.5, 'PASS LINE', 0.3)
box(2, LEFT, 0.5, PROPX0 - 0.2, 0.8, 'PASS ODDS', 0.17)
box(3, LEFT, 0.8, -0.6, 1.15, "DON'T PASS BAR", 0.2)
box(4, -0.6, 0.8, PROPX0 - 0.2, 1.15, "DON'T PASS ODDS", 0.16)
box(33, LEFT, 1.15, PROPX0 - 0.2, 1.95, 'FIELD  2 . 3 . 4 . 9 . 10 . 11 . 12', 0.24, '#0d5a30')
box(5, LEFT, 1.95, PROPX0 - 0.2, 2.6, 'COME', 0.36)
box(31, LEFT, 2.6, LEFT + 0.5, 3.5, '6', 0.34, '#7a1010')
box(32, LEFT + 0.5, 2.6, COLX0, 3.5, '8', 0.34, '#7a1010')
box(18, LEFT, 3.5, COLX0, 4.6, "DON'T COME", 0.13)
for i, n in enumerate(POINTS):
    x0 = COLX0 + i * COLW
    x1 = x0 + COLW
    name = {6: 'SIX', 9: 'NINE'}.get(n, str(n))
    box(6 + i, x0, 2.6, x1, 3.1, 'COME %d' % n, 0.12)
    box(34 + i, x0, 3.1, x1, 3.75, name, 0.32 if len(name) < 3 else 0.22)
    box(40 + i, x0, 3.75, x1, 3.95, 'BUY', 0.12)
    box(46 + i, x0, 3.95, x1, 4.15, 'LAY', 0.12)
    box(19 + i, x0, 4.15, x0 + COLW / 2, 4.6, 'DC', 0.12)
    box(25 + i, x0 + COLW / 2, 4.15, x1, 4.6, 'ODDS', 0.1)
PM = (PROPX0 + PROPX1) / 2
PW = (PROPX1 - PROPX0)
box(52, PROPX0, 4.1, PROPX1, 4.6, 'SEVEN  4 to 1', 0.2, '#7a1010')
box(53, PROPX0, 3.6, PM, 4.1, 'HARD 6  9:1', 0.14)
box(55, PM, 3.6, PROPX1, 4.1, 'HARD 10  7:1', 0.14)
box(54, PROPX0, 3.1, PM, 3.6, 'HARD 8  9:1', 0.14)
box(56, PM, 3.1, PROPX1, 3.6, 'HARD 4  7:1', 0.14)
box(57, PROPX0, 2.6, PROPX0 + PW / 4, 3.1, '2', 0.2)
box(59, PROPX0 + PW / 4, 2.6, PM, 3.1, '3', 0.2)
box(58, PM, 2.6, PROPX0 + 3 * PW / 4, 3.1, '12', 0.2)
box(60, PROPX0 + 3 * PW / 4, 2.6, PROPX1, 3.1, '11', 0.2)
box(61, PROPX0, 2.1, PROPX1, 2.6, 'ANY CRAPS  7 to 1', 0.17, '#7a1010')
box(62, PROPX0, 1.6, PM, 2.1, 'HORN', 0.16)
box(66, PM, 1.6, PROPX1, 2.1, '7 / 11', 0.16)
box(63, PROPX0, 0.0, PROPX0 + PW / 3, 1.6, 'C', 0.34)
box(64, PROPX0 + PW / 3, 0.0, PROPX0 + 2 * PW / 3, 1.6, 'E', 0.34)
box(65, PROPX0 + 2 * PW / 3, 0.0, PROPX1, 1.6, 'C & E', 0.16)

# The position an area code holds the seats' stacks of.
def code_position(code):
    if code in (1, 2):
        return code - 1
    if code == 3:
        return 2
    if code == 4:
        return 3
    if code == 5:
        return 4
    if 6 <= code <= 11:
        return 5 + code - 6
    return code - 1


def stack_points():
    """Every seat's stack of every position on the cloth: within the
    position's box the four seats stand side by side, seat 0 on the left.
    The odds of the come and don't come points have none of their own (they
    stand on their point's stack)."""
    pts = [[(0.0, 0.0)] * POSITIONS for _ in range(SEATS)]
    for code, x0, z0, x1, z1, label, size, fill in BOXES:
        p = code_position(code)
        w = x1 - x0
        for s in range(SEATS):
            x = x0 + w * (s + 0.5) / SEATS
            z = z0 + (z1 - z0) * 0.3
            pts[s][p] = (round(x, 3), round(z, 3))
    return pts


def puck_places():
    """The puck's off place (on the don't come box's top) and its places on
    the number boxes of 4, 5, 6, 8, 9 and 10."""
    places = [(LEFT + 0.4, 4.45)]
    for i in range(6):
        places.append((COLX0 + (i + 0.5) * COLW, 3.62))
    return places


def dice_paths(style, count, rnd):
    """Paths of a die over the cloth: out of the shooter's hand near the
    rail, over the layout to the far wall, back and down to rest on the
    field or the come box. Points of (x, y, z), 100 each, y = -1 after the
    last one."""
    speed = [0.9, 1.3, 1.7][style]
    paths = []
    marks = []
    for k in range(count):
        x0 = rnd.uniform(-2.6, 1.0)
        rest = (rnd.uniform(-3.2, 1.2), rnd.uniform(1.4, 2.4))
        wall = (rnd.uniform(-2.5, 1.5), 4.75)
        n = int(48 / speed) + rnd.randint(0, 6)
        half = n * 2 // 3
        pts = []
        for i in range(n):
            if i < half:
                t = i / half
                x = x0 + (wall[0] - x0) * t
                z = 0.1 + (wall[1] - 0.1) * t
                y = 1.6 * (1 - t) + 2.2 * t * (1 - t) * (1 + 0.4 * style)
            else:
                t = (i - half) / (n - 1 - half)
                x = wall[0] + (rest[0] - wall[0]) * t
                z = wall[1] + (rest[1] - wall[1]) * t
                y = 0.45 * abs(math.sin(math.pi * 2 * t)) * (1 - t)
            pts.append((round(x, 3), round(max(y, 0.0), 3), round(z, 3)))
        paths.append(pts + [(0, -1, 0)] * (100 - n))
        # The die hits the wall and the cloth: sounds at those points.
        m = [(half, 1), (half + (n - half) // 2, 2), (n - 1, 3)]
        m += [(0, 0)] * (10 - len(m))
        marks.append(m)
    return paths, marks


def f(x):
    s = ('%.4f' % x).rstrip('0').rstrip('.')
    return '0' if s in ('-0', '') else s


def lst(v):
    return ', '.join(f(x) if isinstance(x, float) else str(x) for x in v)


def numbers():
    C = cams()
    L = []
    A = L.append
    A('    TABLEY = 0')
    A('    HFOV = %s' % f(FOVH))
    A('    VFOV = %s' % f(FOVV))
    A('    CAMERAPOSITIONS = ' + lst([float(c) for cam in C for c in cam]))
    for v in range(VIEWS):
        for i, n in enumerate('XYZ'):
            A('    CAMERA%s%d = %s' % (n, v, f(C[v][i])))
        for i, n in enumerate('XYZ'):
            A('    CAMERAROT%s%d = %s' % (n, v, f(C[v][3 + i])))
    pts = stack_points()
    A('    MARKERPOSITIONS = ' + lst([c for s in range(SEATS) for p in pts[s] for c in p]))
    A('    ONOFFPUCKCOORDS = ' + lst([c for p in puck_places() for c in p]))
    rnd = random.Random(7)
    counts = [4, 4, 4]
    A('    DPNum = ' + lst(counts))
    A('    DPSpeed = 1, 1.5, 2')
    for style, name in enumerate(['Slow', 'Fast', 'Wild']):
        paths, marks = dice_paths(style, counts[style], rnd)
        A('    DP%s = %s' % (name, lst([float(c) for p in paths for pt in p for c in pt])))
        A('    DPS%s = %s' % (name, lst([c for m in marks for mk in m for c in mk])))
    icons = []
    bubbles = []
    for v in range(VIEWS):
        for s in range(SEATS):
            x, y = icon_place(C[v], (SEATX[s], SEATZ))
            icons += [x, y]
            bubbles += [x + 34, y - 12]
    A('    PLAYERICON_COORDS = ' + lst(icons))
    A('    THINKBUBBLE_COORDS = ' + lst(bubbles))
    return L


def top_svgs():
    W = 8.8
    H = 5.0
    t = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="-4.4 -4.8 %s %s">' % (W * 200, H * 200, f(W), f(H)),
         '  <!-- The craps layout seen from straight above, in the table\'s units',
         '       (x to the right, the drawing\'s y is minus the table\'s z; the',
         '       players stand along the bottom): pass line, odds and don\'t pass',
         '       bar, field, come, big 6 and 8, the number boxes with their come,',
         '       buy, lay and don\'t come parts, and the proposition box. The',
         '       picture generator lays it on the table and looks at it through',
         '       each view\'s camera. Written by views.py. -->',
         '  <rect x="-4.35" y="-4.75" width="8.7" height="4.9" rx="0.18" fill="none" stroke="#e9d9a6" stroke-width="0.05"/>']
    m = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="-4.4 -4.8 %s %s" shape-rendering="crispEdges">' % (W * 200, H * 200, f(W), f(H)),
         '  <!-- The area codes of the craps layout (layout_top.svg) in the same',
         '       units: the red value of a box is its area code (an 8-bit map',
         '       whose index is the red value). Written by views.py. -->']
    for code, x0, z0, x1, z1, label, size, fill in BOXES:
        y0 = -z1
        h = z1 - z0
        w = x1 - x0
        t.append('  <rect x="%s" y="%s" width="%s" height="%s" fill="%s" fill-opacity="0.55" stroke="#f3ead0" stroke-width="0.025"/>'
                 % (f(x0), f(y0), f(w), f(h), fill))
        m.append('  <rect x="%s" y="%s" width="%s" height="%s" fill="rgb(%d,0,0)"/>' % (f(x0 + 0.01), f(y0 + 0.01), f(w - 0.02), f(h - 0.02), code))
        if label:
            colour = '#f6d36b' if fill != 'none' or code in (1, 5, 33) else '#f3ead0'
            t.append('  <text x="%s" y="%s" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" font-size="%s" fill="%s">%s</text>'
                     % (f((x0 + x1) / 2), f(y0 + h / 2 + size * 0.36), f(size), colour, label.replace('&', '&amp;')))
    # The puck's off place.
    ox, oz = puck_places()[0]
    t.append('  <circle cx="%s" cy="%s" r="0.17" fill="#0b3a20" stroke="#f3ead0" stroke-width="0.02"/>' % (f(ox), f(-oz)))
    t.append('</svg>')
    m.append('</svg>')
    open(os.path.join(HERE, 'layout_top.svg'), 'w').write('\n'.join(t) + '\n')
    open(os.path.join(HERE, 'clickmap_top.svg'), 'w').write('\n'.join(m) + '\n')


def pic():
    out = ['; The craps table\'s pictures: the layout seen from each of the four',
           '; seats (the views of xrs/jz_main.xrs, whose cameras the generator',
           '; reads from that script\'s "Data" chunk), the click map of each view',
           '; (an 8-bit map at half size whose index is the area code of the box',
           '; under a point), the puck, the markers and the dice. Written by',
           '; views.py.', '']
    for v in range(VIEWS):
        out += ['{ = pics/craps/table%d.jpg' % v, '    Size = 800, 600', '    Quality = 92',
                '    Felt = 0, 0, 800, 600, 18, 98, 54, 11, 0.55',
                '    Camera = xrs/jz_main.xrs, %d' % v,
                '    Plane = layout_top.svg, -4.4, -0.2, 4.4, 4.8, 200', '}', '']
        out += ['{ = pics/craps/clickmap%d.bmp' % v, '    Size = 400, 300', '    Format = map8',
                '    Fill = 0, 0, 400, 300, 0, 0, 0',
                '    Camera = xrs/jz_main.xrs, %d' % v,
                '    Plane = clickmap_top.svg, -4.4, -0.2, 4.4, 4.8, 200', '}', '']
    # The puck strip: the on face, two turning frames and the off face.
    out += ['; The puck strip (string 10310, PUCKDATA): frame 0 the on face, the',
            '; last the off face, the turning frames between.',
            '{ = pics/craps/puck.bmp', '    Size = 128, 20', '    Key = 0, 255, 0', '    Matte = 18, 98, 54']
    for k, (face, text, word, sq) in enumerate([('#f4f1ea', '#111', 'ON', 1.0), ('#c9c6bf', '#111', 'ON', 0.45),
                                                 ('#3a3a3a', '#eee', 'OFF', 0.45), ('#161616', '#f4f1ea', 'OFF', 1.0)]):
        out.append('    Svg = puck.svg, %d, 0, 32, 20, "face=%s", "text=%s", "WORD=%s", "RY=%s", "SQUASH=%s", "SHIFT=%s"'
                   % (32 * k, face, text, word, f(6.0 * sq), f(sq), f(12.4 * (1 - sq))))
    out += ['}', '']
    out += ['; The markers a seat\'s own stacks carry: on, off, buy and lay.']
    for name, face, text, word in [('on', '#f4f1ea', '#111', 'ON'), ('off', '#161616', '#f4f1ea', 'OFF'),
                                   ('buy', '#d9b45a', '#3a2408', 'BUY'), ('lay', '#3a66c4', '#f4f1ea', 'LAY')]:
        out += ['{ = pics/craps/marker_%s.bmp' % name, '    Size = 30, 13', '    Key = 0, 255, 0', '    Matte = 18, 98, 54',
                '    Svg = marker.svg, 0, 0, 30, 13, "face=%s", "text=%s", "WORD=%s"' % (face, text, word), '}', '']
    # The dice: eight tumbling frames, their shadows, the six faces at rest.
    pips = {1: 'D', 2: 'AG', 3: 'ADG', 4: 'ABFG', 5: 'ABDFG', 6: 'ABCEFG'}
    out += ['; The dice sheet ("dpDiceAnim"): row 0 eight frames of a die in the',
            '; air, row 1 their shadows (DPDiceAnim, DPDiceAnimShadow), row 2 the',
            '; six faces of a die at rest, 18 x 18 (DPTableDicePos, DPTableDiceSize).',
            '{ = pics/craps/dice.bmp', '    Size = 128, 50', '    Key = 0, 255, 0', '    Matte = 18, 98, 54',
            '    Frames = die.svg, 0, 0, 16, 16, 8, 8, ANGLE, 0, 360',
            '    Frames = dieshadow.svg, 0, 16, 16, 16, 8, 8, R, 4.5, 6.5']
    for v in range(1, 7):
        out.append('    Svg = dieface.svg, %d, 32, 18, 18, %s' % (18 * (v - 1), ', '.join(
            '"%s=%s"' % (c, '1' if c in pips[v] else '0') for c in 'ABCDEFG')))
    out += ['}', '']
    # The stick: its head with no die, one and two dice in its hook, each
    # turned both ways (StickHeadBMs), and its shaft (stickBms).
    out += ['; The stickman\'s stick: six heads side by side (no die, one die, two',
            '; dice in the hook, each facing both ways) and the shaft.',
            '{ = pics/craps/stick.bmp', '    Size = 240, 24', '    Key = 0, 255, 0', '    Matte = 18, 98, 54']
    for k in range(6):
        out.append('    Svg = stickhead.svg, %d, 0, 40, 24, "DIE1=%d", "DIE2=%d", "FLIP=%d", "SHIFT=%d"' % (
            40 * k, 1 if k >= 2 else 0, 1 if k >= 4 else 0, -1 if k % 2 else 1, 40 if k % 2 else 0))
    out += ['}', '', '{ = pics/craps/stickshaft.bmp', '    Size = 10, 160', '    Key = 0, 255, 0',
            '    Matte = 18, 98, 54', '    Svg = stickshaft.svg, 0, 0, 10, 160', '}', '']
    return out


if __name__ == '__main__':
    top_svgs()
    open(os.path.join(HERE, 'craps.pic'), 'w').write('\n'.join(pic()))
    print('\n'.join(numbers()))
