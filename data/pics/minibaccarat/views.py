#!/usr/bin/env python3
# The mini baccarat table's pictures as the three cameras of xrs/zqt_main.xrs
# see it: the cloth with each seat's player, banker and tie spot, the
# dealer's boxes for the player's and the banker's cards, the shoe and the
# discard box; and for each seat the map of its own three spots. The numbers
# (cameras, chip spots, card places, shoe, discard bucket) are the script's
# "Data" chunk; run this by hand after changing them there, it writes
# minibaccarat.pic, table.svg and spots.svg beside it. The projection is the
# card table's (libs/feltview/CCamera.cpp) at 800 x 600.
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))

def turn(a, b, deg):
    c = math.cos(math.radians(deg)); s = math.sin(math.radians(deg))
    r = [[1, 0, 0], [0, 1, 0], [0, 0, 1]]
    r[a][a] = c; r[a][b] = s; r[b][a] = -s; r[b][b] = c
    return r
def mul(a, b): return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]
def proj(cam, p, fovh=60, fovv=46.826766, w=800, h=600):
    x, y, z, rx, ry, rz = cam
    m = mul(turn(0, 2, ry), mul(turn(1, 2, -rx), turn(1, 0, -rz)))
    v = [p[0] - x, p[1] - y, p[2] - z]
    c = [m[0][j] * v[0] + m[1][j] * v[1] + m[2][j] * v[2] for j in range(3)]
    fx = (w / 2) / math.tan(math.radians(fovh / 2)); fy = (h / 2) / math.tan(math.radians(fovv / 2))
    return (w / 2 + c[0] / c[2] * fx, h / 2 - c[1] / c[2] * fy)

# The script's numbers.
CAMS = [(-1.2, 7.4, -4.5, 58.5, 8, 0), (0, 7.4, -4.6, 58.5, 0, 0), (1.2, 7.4, -4.5, 58.5, -8, 0)]
CAMPERPOS = [0, 0, 1, 1, 2, 2]
CHIP3D = [-2.5981, 2.7, -3.2043, 2.35, -3.8105, 2, -1.7634, 1.7729, -2.1748, 1.2066, -2.5863, 0.6403,
          -0.6237, 1.2656, -0.7693, 0.5809, -0.9148, -0.1038, 0.6237, 1.2656, 0.7693, 0.5809, 0.9148, -0.1038,
          1.7634, 1.7729, 2.1748, 1.2066, 2.5863, 0.6403, 2.5981, 2.7, 3.2043, 2.35, 3.8105, 2]
BANKER = [(0.5, 2.6, 0), (1.4, 2.6, 0), (2.3, 2.7, 90)]
PLAYER = [(-1.4, 2.6, 0), (-0.5, 2.6, 0), (-2.3, 2.7, 90)]
SHOE = (2.6, 4.0)
DISCARD = (-2.6, 3.9)
CARD = (0.8, 1.11)
# Spot radii on the cloth: the player and banker spots, the smaller tie spot.
SPOT_R = [0.19, 0.19, 0.16]
SPOT_NAMES = ['P', 'B', 'T']

def spot(seat, k):
    i = 2 * (3 * seat + k)
    return (CHIP3D[i], CHIP3D[i + 1])

def ellipse(cam, c, radius):
    """The screen ellipse of a circle of the radius lying on the cloth."""
    cx, cy = proj(cam, (c[0], 0, c[1]))
    pts = [proj(cam, (c[0] + radius * math.cos(a), 0, c[1] + radius * math.sin(a)))
           for a in [i * math.pi / 18 for i in range(36)]]
    return cx, cy, pts

def rect(cam, x, z, rot, half_x, half_z):
    a = math.radians(rot); c = math.cos(a); s = math.sin(a)
    corners = [(-half_x, -half_z), (half_x, -half_z), (half_x, half_z), (-half_x, half_z)]
    return [proj(cam, (x + u * c - v * s, 0, z + u * s + v * c)) for u, v in corners]

def path(pts, scale=1.0):
    return ' '.join('%s %.1f %.1f' % ('M' if i == 0 else 'L', p[0] * scale, p[1] * scale) for i, p in enumerate(pts)) + ' Z'

def arc(cam, radius):
    pts = []
    for k in range(49):
        t = math.radians(195 + k * 150 / 48.0)
        pts.append(proj(cam, (radius * math.cos(t) * 1.25, 0, 4.2 + radius * math.sin(t))))
    return ' '.join('%s %.1f %.1f' % ('M' if i == 0 else 'L', p[0], p[1]) for i, p in enumerate(pts))

def table_params(cam):
    p = ['"OUTER=%s"' % arc(cam, 4.7)]
    for seat in range(6):
        for k in range(3):
            cx, cy, pts = ellipse(cam, spot(seat, k), SPOT_R[k])
            p.append('"%s%d=%s"' % (SPOT_NAMES[k], seat, path(pts)))
            p.append('"%s%dX=%.1f"' % (SPOT_NAMES[k], seat, cx))
            p.append('"%s%dY=%.1f"' % (SPOT_NAMES[k], seat, cy + 3))
    for name, cards in (('PC', PLAYER), ('BC', BANKER)):
        xs = [c[0] for c in cards[:2]]
        x = sum(xs) / 2; z = cards[0][1]
        p.append('"%s=%s"' % (name, path(rect(cam, x, z, 0, 0.92, 0.66))))
        lx, ly = proj(cam, (x, 0, z + 0.8))
        p.append('"%sX=%.1f"' % (name, lx)); p.append('"%sY=%.1f"' % (name, ly))
    p.append('"SHOE=%s"' % path(rect(cam, SHOE[0], SHOE[1], 10, 0.55, 0.75)))
    p.append('"SHOETOP=%s"' % path([proj(cam, (x, 0.3, z)) for x, _, z in
        [(SHOE[0] + u, 0, SHOE[1] + v) for u, v in ((-0.45, -0.65), (0.45, -0.65), (0.45, 0.65), (-0.45, 0.65))]]))
    p.append('"DISCARD=%s"' % path(rect(cam, DISCARD[0], DISCARD[1], 0, 0.55, 0.7)))
    return p

def map_params(cam, seat):
    p = []
    for k in range(3):
        _, _, pts = ellipse(cam, spot(seat, k), SPOT_R[k] + 0.04)
        p.append('"%s=%s"' % (SPOT_NAMES[k], path(pts, 0.5)))
    return p

def pictures():
    out = ['; The mini baccarat cloth as each camera of xrs/zqt_main.xrs sees it',
           '; (tables 0-2) and the map of each seat\'s own three spots in the view',
           '; of that seat (spots 0-5): 8-bit maps at half size whose index is 1',
           '; for the tie, 2 for the banker and 3 for the player spot. Written by',
           '; views.py from the script\'s numbers.', '']
    for v, cam in enumerate(CAMS):
        out.append('{ = pics/minibaccarat/table%d.jpg' % v)
        out.append('    Size = 800, 600'); out.append('    Quality = 92')
        out.append('    Felt = 0, 0, 800, 600, 24, 58, 112, 7, 0.55')
        out.append('    Svg = table.svg, 0, 0, 800, 600, ' + ', '.join(table_params(cam)))
        out.append('}'); out.append('')
    for seat in range(6):
        cam = CAMS[CAMPERPOS[seat]]
        out.append('{ = pics/minibaccarat/spots%d.bmp' % seat)
        out.append('    Size = 400, 300'); out.append('    Format = map8')
        out.append('    Svg = spots.svg, 0, 0, 400, 300, ' + ', '.join(map_params(cam, seat)))
        out.append('}'); out.append('')
    open(os.path.join(HERE, 'minibaccarat.pic'), 'w').write('\n'.join(out))

    t = ['<svg xmlns="http://www.w3.org/2000/svg" width="800" height="600" viewBox="0 0 800 600">',
         '  <!-- The mini baccarat cloth of one view: a gold arc round the',
         '       seats, each seat\'s player, banker and tie spot, the dealer\'s',
         '       card boxes, the shoe and the discard box. -->',
         '  <path d="{{OUTER}}" fill="none" stroke="#d9b45a" stroke-width="2.5" stroke-opacity="0.8"/>',
         '  <path d="{{PC}}" fill="#0a2a5a" fill-opacity="0.35" stroke="#d9b45a" stroke-width="1.5"/>',
         '  <path d="{{BC}}" fill="#5a0a14" fill-opacity="0.35" stroke="#d9b45a" stroke-width="1.5"/>',
         '  <text x="{{PCX}}" y="{{PCY}}" text-anchor="middle" font-family="DejaVu Serif" font-size="13" letter-spacing="2" fill="#e2c275">PLAYER</text>',
         '  <text x="{{BCX}}" y="{{BCY}}" text-anchor="middle" font-family="DejaVu Serif" font-size="13" letter-spacing="2" fill="#e2c275">BANKER</text>',
         '  <path d="{{DISCARD}}" fill="#2c1a0e" fill-opacity="0.8" stroke="#d9b45a" stroke-width="1"/>',
         '  <path d="{{SHOE}}" fill="#000" fill-opacity="0.3"/>',
         '  <path d="{{SHOETOP}}" fill="#3a2212" stroke="#d9b45a" stroke-width="1.2"/>']
    colours = {'P': '#2d5fb0', 'B': '#b02d3a', 'T': '#2d9a4a'}
    words = {'P': 'P', 'B': 'B', 'T': 'TIE'}
    for seat in range(6):
        for k in SPOT_NAMES:
            t.append('  <path d="{{%s%d}}" fill="%s" fill-opacity="0.55" stroke="#f0cf78" stroke-width="1.4"/>' % (k, seat, colours[k]))
            t.append('  <text x="{{%s%dX}}" y="{{%s%dY}}" text-anchor="middle" font-family="DejaVu Sans" font-size="%d" font-weight="bold" fill="#f6ecd6" fill-opacity="0.85">%s</text>'
                     % (k, seat, k, seat, 7 if k == 'T' else 9, words[k]))
    t.append('</svg>')
    open(os.path.join(HERE, 'table.svg'), 'w').write('\n'.join(t) + '\n')
    m = ['<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300" viewBox="0 0 400 300" shape-rendering="crispEdges">',
         '  <!-- One seat\'s spots at half size: red 1 the tie, 2 the banker, 3',
         '       the player spot (an 8-bit map whose index is the red value). -->',
         '  <rect x="0" y="0" width="400" height="300" fill="rgb(0,0,0)"/>',
         '  <path d="{{T}}" fill="rgb(1,0,0)"/>',
         '  <path d="{{B}}" fill="rgb(2,0,0)"/>',
         '  <path d="{{P}}" fill="rgb(3,0,0)"/>',
         '</svg>']
    open(os.path.join(HERE, 'spots.svg'), 'w').write('\n'.join(m) + '\n')

if __name__ == '__main__':
    pictures()
