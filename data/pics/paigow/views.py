#!/usr/bin/env python3
# The pai gow poker table's geometry: five seats on an arc around the
# dealer, each with its high-hand and low-hand places, its bet circle, its
# win and cover piles, the banker's puck and the house-way mark; the dealer's
# places and show row; the seven choosing places and the two low places a
# seat sets its hand on, lifted towards its view's camera; the padded rail
# along the players' side; the five views' cameras and what each sees.
# Writes paigow.pic, table.svg, clickmap.svg and rail.svg beside it (the
# rail alone of views 0 and 1, which the table window draws again over the
# cards) and prints the numbers of xrs/qv_main.xrs's "Data" chunk; run it
# by hand after changing the geometry, then paste the printed numbers into
# the script. The projection is the card table's (../felt/camera.py).
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'felt'))
from camera import FOVH, FOVV, icon_place, orbit, proj, ring  # noqa: E402


# The cameras circle the table's middle a few degrees a view; view 2 looks
# straight at the dealer.
BASE = (0, 7.4, -4.6, 58.5, 0, 0)
ZC = 9.2
R = 8.0
ANG = [-118, -104, -90, -76, -62]


def cams():
    return [orbit(BASE, (2 - v) * 3.0, 2.5) for v in range(5)]


def seat(s):
    """A seat's middle on the arc, its z-turn, the unit step along the arc
    (r) and the one towards the dealer (u)."""
    t = math.radians(ANG[s]); P = (R * math.cos(t), ZC + R * math.sin(t)); rz = ANG[s] + 90
    a = math.radians(rz)
    return P, rz, (math.cos(a), math.sin(a)), (-math.sin(a), math.cos(a))


def at(P, r, u, fr, fu):
    return (P[0] + fr * r[0] + fu * u[0], P[1] + fr * r[1] + fu * u[1])


CARDX = 0.8
CARDY = 1.11
STEP = 0.15          # between the cards of a pile
HIGH = (0.0, 0.1)    # the high hand's middle (along the arc, towards the dealer)
LOW = (0.0, 1.35)    # the low hand's middle
BET = (0.0, -1.15)
WIN = (0.62, -1.15)
COVER = (-0.62, -1.15)
PUCK = (1.05, -0.6)
HOUSEWAY = (-1.05, -0.6)
ICON = (0.0, -2.35)
CHOOSE = (-1.05, -0.35)  # the first choosing place; they follow along the arc
CHOOSESTEP = 0.35
CHOOSELOW = [(-0.45, 0.95), (0.45, 0.95)]
CHOOSEY = 1.1
DEALERHIGH = (0.45, 3.95)
DEALERLOW = (-1.0, 3.95)
SHOW = (-1.65, 3.95)
SHOWSTEP = 0.55
HOLDER = (3.3, 0.3, 4.3, 80.0, 0.0, 10.0)
# The padded rail along the players' side: its inner and outer edge (from
# the arc's middle) and its height. The players' icons stand beyond it.
RAILIN = R + 1.8
RAILOUT = R + 2.25
RAILH = 0.3
# The views whose cards slide under the near rail: in them the card holder
# stands in the rail between the first two seats, the deal's cards come
# out from under it, and the rail is drawn again over the cards (the table
# window's view overlays).
RAILVIEWS = (0, 1)
RAILHOLDER = (-111.0, RAILIN + 0.1, 0.45)
DISCARD = (-3.0, 0.05, 4.75, 90.0, 0.0, -20.0)


def f(x):
    s = ('%.4f' % x).rstrip('0').rstrip('.')
    return '0' if s in ('-0', '') else s


def lst(v):
    return ', '.join(f(x) if isinstance(x, float) else str(x) for x in v)


def choose_places(s):
    """The nine places seat s sets its hand on, with their z-turn: the middle
    seat's, turned about the cameras' orbit as view s's camera is, so that
    every view shows its own seat's cards where the middle view shows the
    middle seat's (an end seat's own places would stand off the screen)."""
    P, rz, r, u = seat(2)
    middle = [at(P, r, u, CHOOSE[0] + i * CHOOSESTEP, CHOOSE[1]) for i in range(7)]
    middle += [at(P, r, u, *CHOOSELOW[k]) for k in range(2)]
    deg = (2 - s) * 3.0
    a = math.radians(deg)
    zc = 2.5
    return [((x * math.cos(a) + (z - zc) * math.sin(a)), ((z - zc) * math.cos(a) - x * math.sin(a) + zc), float(rz) - deg)
            for x, z in middle]


def pockets():
    """x, z and z-turn of pockets 0 to 56, and the x and z steps of 0 to 11."""
    pos = [None] * 57; rot = [0.0] * 57; off = [(0.0, 0.0)] * 12
    for s in range(5):
        P, rz, r, u = seat(s)
        h = at(P, r, u, HIGH[0] - 3 * STEP, HIGH[1]); pos[s] = h; rot[s] = float(rz); off[s] = (STEP * r[0], STEP * r[1])
        lo = at(P, r, u, LOW[0] - 0.5 * STEP, LOW[1]); pos[6 + s] = lo; rot[6 + s] = float(rz); off[6 + s] = (STEP * r[0], STEP * r[1])
        for i, (x, z, turn) in enumerate(choose_places(s)):
            pos[12 + 9 * s + i] = (x, z); rot[12 + 9 * s + i] = turn
    pos[5] = (DEALERHIGH[0] - 3 * STEP, DEALERHIGH[1]); off[5] = (STEP, 0.0)
    pos[11] = (DEALERLOW[0] - 0.5 * STEP, DEALERLOW[1]); off[11] = (STEP, 0.0)
    return pos, rot, off


def rail_holder():
    t = math.radians(RAILHOLDER[0])
    return (RAILHOLDER[1] * math.cos(t), RAILHOLDER[2], ZC + RAILHOLDER[1] * math.sin(t))


def rail_arc(cam, radius, height, backwards=False, dy=0.0):
    """The rail's edge at a radius and height as the camera sees it, from
    beyond the screen's left to beyond its right, as path points."""
    pts = []
    for k in range(61):
        t = math.radians(-150 + k * 2.0)
        x, y = proj(cam, (radius * math.cos(t), height, ZC + radius * math.sin(t)))
        pts.append((x, y - dy))
    return pts[::-1] if backwards else pts


def path(pts, close=True):
    return ' '.join('%s %.1f %.1f' % ('M' if i == 0 else 'L', x, y) for i, (x, y) in enumerate(pts)) + (' Z' if close else '')


def rail_params(cam, dy=0.0):
    """The rail's top, its outer face and the floor beyond it, dy pixels
    up."""
    top_in = rail_arc(cam, RAILIN, RAILH, dy=dy)
    top_out = rail_arc(cam, RAILOUT, RAILH, dy=dy)
    foot_out = rail_arc(cam, RAILOUT, 0.0, dy=dy)
    floor = foot_out + [(foot_out[-1][0], 700 - dy), (foot_out[0][0], 700 - dy)]
    return ['"RAILTOP=%s"' % path(top_in + top_out[::-1]), '"RAILFACE=%s"' % path(top_out + foot_out[::-1]),
            '"RAILEDGE=%s"' % path(top_in, False), '"FLOOR=%s"' % path(floor)]


def rail_band(cam):
    """The screen rows the rail covers: from its top edge's highest point on
    the screen to its foot's lowest, whole pixels."""
    on = lambda pts: [y for x, y in pts if -40 <= x <= 840]
    top = min(on(rail_arc(cam, RAILIN, RAILH)))
    bottom = max(on(rail_arc(cam, RAILOUT, 0.0)))
    return int(math.floor(top)) - 2, int(math.ceil(bottom)) + 2


def numbers():
    C = cams()
    pos, rot, off = pockets()
    L = []
    A = L.append
    A('    TABLEY = 0'); A('    CHOOSEY = %s' % f(CHOOSEY)); A('    CHOICEPLAYTIME = 10')
    A('    CARDWIDTH = 72'); A('    CARDHEIGHT = 100'); A('    CARDTHICKNESS = 0.006')
    A('    CARDX = %s' % f(CARDX)); A('    CARDY = %s' % f(CARDY)); A('    SCALENORMAL = 1'); A('    SCALECHOOSE = 1.15')
    holders = [rail_holder() if v in RAILVIEWS else HOLDER[:3] for v in range(5)]
    for i, n in enumerate('XYZ'):
        A('    CARDHOUSE%s = %s' % (n, lst([float(h[i]) for h in holders])))
    for n, v in zip(['X', 'Y', 'Z'], HOLDER[3:]):
        A('    CARDHOUSEROT%s = %s' % (n, f(v)))
    A('    DEALERSHOWPOSX = %s' % f(SHOW[0])); A('    DEALERSHOWPOSZ = %s' % f(SHOW[1])); A('    DEALERSHOWROTZ = 0')
    A('    DEALERSHOWOFFSETX = %s' % f(SHOWSTEP)); A('    DEALERSHOWOFFSETZ = 0')
    for n, v in zip(['XPOS', 'YPOS', 'ZPOS', 'ROTX', 'ROTY', 'ROTZ'], DISCARD):
        A('    DISCARD%s = %s' % (n, f(v)))
    A('    DECKPOS = ' + lst([c for p in pos for c in p])); A('    DECKROTZ = ' + lst(rot))
    A('    DECKOFFSET = ' + lst([c for o in off for c in o])); A('    DECKROTZOFFSET = ' + lst([0.0] * 12))
    # A seat's choosing places stand up towards the cameras, the low ones a
    # little less than the seven.
    A('    CHOOSEYPOS = ' + lst(([CHOOSEY] * 7 + [CHOOSEY - 0.25] * 2) * 5))
    A('    CHOOSEROTX = ' + lst(([35.0] * 7 + [45.0] * 2) * 5))
    A('    CHOOSEROTY = ' + lst([0.0] * 45))
    A('    DECKSPEED = 12, 12, 12, 12, 12, 12'); A('    CLEARSPEEDSMALL = 5'); A('    CLEARSPEEDBIG = 14')
    A('    CHOOSESPEEDBIG = 12'); A('    CHOOSESPEEDSMALL = 6')
    A('    MAXRANDOMX = 0.03'); A('    MAXRANDOMZ = 0.03'); A('    MAXRANDOMROTZ = 2')
    A('    TURNBEIZER = ' + lst([0.1, -0.1, 0.1, -0.1] * 5)); A('    LIFTUPBEIZER = ' + lst([0.1, -0.1, 0.1, -0.1] * 5))
    A('    PUTDOWNBEIZER = ' + lst([0.1, -0.1, 0.1, -0.1] * 5)); A('    TABLEYSTRENGTH = 0.6')
    A('    CARDHOLDER2DISCARDER = 0.2, -0.2, 0.2, -0.2'); A('    CARDHOLDER2SLOT = ' + lst([0.2, -0.2, 0.2, -0.2] * 6))
    A('    CHOOSESPEED = 10'); A('    DECKSPLITSPEED = 10'); A('    DECKTURNSPEED = 10'); A('    DEALERCHOOSESPEED = 10')
    A('    SHOWSPEED = 8'); A('    DEALERSHOWSPEED = 8'); A('    DEALERREORGSPEED = 8'); A('    PRIVATESHOWSPEED = 6'); A('    DEALERTURNSPEED = 8')
    for v in range(5):
        for i, n in enumerate('XYZ'):
            A('    CAMERA%s%d = %s' % (n, v, f(C[v][i])))
    for v in range(5):
        for i, n in enumerate('XYZ'):
            A('    CAMERAROT%s%d = %s' % (n, v, f(C[v][3 + i])))
    A('    LIGHTPOS = -3.5, 9.0, 1.5, -0.1'); A('    HFOV = %s' % f(FOVH)); A('    VFOV = %s' % f(FOVV))
    piles = {'CHIP3DCOORDS': BET, 'WINCHIP3DCOORDS': WIN, 'BANKERPUCKCOORDS': PUCK, 'HOUSEWAYCOORDS': HOUSEWAY}
    dealer = {'CHIP3DCOORDS': (-0.3, 4.75), 'WINCHIP3DCOORDS': (0.6, 4.75), 'BANKERPUCKCOORDS': (2.35, 3.3),
              'HOUSEWAYCOORDS': (-2.6, 3.2)}
    for key, spot in piles.items():
        v = []
        for s in range(5):
            P, rz, r, u = seat(s)
            v += list(at(P, r, u, *spot))
        v += list(dealer[key])
        A('    %s = %s' % (key, lst(v)))
    cover = []
    for s in range(5):
        P, rz, r, u = seat(s)
        cover += list(at(P, r, u, *COVER))
    A('    WAGERCHIP3DCOORDS = ' + lst(cover))
    A('    CHIPXSIZE = 30'); A('    CHIPYSIZE = 13'); A('    PANEL_ANIMFRAMES = 8'); A('    WINWAITTIME = 1500'); A('    SAYWAITTIME = 500')
    icons = []; bubbles = []; info = []; popup = []; meter = []; signs = []
    for v in range(5):
        cam = C[v]
        for s in range(5):
            P, rz, r, u = seat(s)
            x, y = icon_place(cam, at(P, r, u, *ICON))
            icons += [x, y]; bubbles += [x + 34, y - 12]
        dx, dy = proj(cam, (0, 0, 4.75)); icons += [round(dx), round(dy)]
        info += [680, 96, 30, 30]; popup += [520, 130]; meter += [310, 448]; signs += [12, 12]
    A('    TABLEINFOBTN = ' + lst(info)); A('    TABLEINFOPOPUP = ' + lst(popup))
    A('    PLAYERICON_COORDS = ' + lst(icons)); A('    THINKBUBBLE_COORDS = ' + lst(bubbles))
    A('    TAG_OFFSET = -2, -2'); A('    NAMETAG_OFFSET = -38, 46'); A('    CASHTAG_OFFSET = -38, 62'); A('    BETREMOVE_OFFSET = 20, 20')
    A('    BANKERWINDOWS_COORDS = ' + lst([0] * 50)); A('    TIMEOUTMETER_POS = ' + lst(meter))
    A('    LIMITSSIGN_POS = ' + lst(signs))
    # Far piles first: the discard pile, the dealer's hands, then the seats'
    # low hands behind their high hands and the places of the setting.
    order = [57, 11, 5]
    for s in range(5):
        order += [6 + s, s]
    order += [19 + 9 * s + k for s in range(5) for k in range(2)] + [12]
    A('    POCKETZORDER = ' + lst(order))
    return L


def quad(cam, c, r, u, half_r, half_u):
    pts = [at(c, r, u, sr * half_r, su * half_u) for sr, su in ((-1, 1), (1, 1), (1, -1), (-1, -1))]
    return ' '.join('%s %.1f %.1f' % ('M' if i == 0 else 'L', *proj(cam, (p[0], 0, p[1]))) for i, p in enumerate(pts)) + ' Z'


def pictures():
    C = cams()
    out = ['; The pai gow poker cloth seen from each of the five views (the camera',
           '; numbers of xrs/qv_main.xrs, views 0-4) and its click maps: the bet',
           '; circle and the high and low hand boxes of every seat, the dealer\'s',
           '; boxes, where that view\'s camera sees them. The click maps are 8-bit',
           '; maps at half size whose index (the red value) is 1-5 on the bet circles',
           '; of seats 0-4. Written by views.py from the views\' cameras.', '']
    g = lambda x: '%.1f' % x
    for v in range(5):
        cam = C[v]
        params = []; mparams = []
        params += rail_params(cam)
        for s in range(5):
            P, rz, r, u = seat(s)
            b = ring(cam, at(P, r, u, *BET), r, u, 0.36, 0.36)
            for key, val in zip(('X', 'Y', 'RX', 'RY', 'R'), b):
                params.append('"B%d%s=%s"' % (s, key, g(val)))
                mparams.append('"B%d%s=%s"' % (s, key, g(val / 2 if key != 'R' else val)))
            params.append('"H%d=%s"' % (s, quad(cam, at(P, r, u, *HIGH), r, u, 3 * STEP + CARDX / 2 + 0.03, CARDY / 2 + 0.03)))
            params.append('"L%d=%s"' % (s, quad(cam, at(P, r, u, *LOW), r, u, 0.5 * STEP + CARDX / 2 + 0.03, CARDY / 2 + 0.03)))
        one = (1.0, 0.0); up = (0.0, 1.0)
        params.append('"DH=%s"' % quad(cam, DEALERHIGH, one, up, 3 * STEP + CARDX / 2 + 0.03, CARDY / 2 + 0.03))
        params.append('"DL=%s"' % quad(cam, DEALERLOW, one, up, 0.5 * STEP + CARDX / 2 + 0.03, CARDY / 2 + 0.03))
        out.append('{ = pics/paigow/table%d.jpg' % v)
        out.append('    Size = 800, 600'); out.append('    Quality = 92')
        out.append('    Felt = 0, 0, 800, 600, 18, 92, 84, 11, 0.55')
        out.append('    Svg = table.svg, 0, 0, 800, 600, ' + ', '.join(params))
        out.append('}'); out.append('')
        out.append('{ = pics/paigow/clickmap%d.bmp' % v)
        out.append('    Size = 400, 300'); out.append('    Format = map8')
        out.append('    Svg = clickmap.svg, 0, 0, 400, 300, ' + ', '.join(mparams))
        out.append('}'); out.append('')
    for v in RAILVIEWS:
        top, bottom = rail_band(C[v])
        out.append('; The rail of view %d alone, the rows %d to %d of the cloth, drawn again' % (v, top, bottom - 1))
        out.append('; over the cards (the table window\'s overlay of that view).')
        out.append('{ = pics/paigow/rail%d.bmp' % v)
        out.append('    Size = 800, %d' % (bottom - top)); out.append('    Key = 0, 255, 0'); out.append('    Matte = 18, 92, 84')
        out.append('    Svg = rail.svg, 0, 0, 800, %d, "H=%d", ' % (bottom - top, bottom - top)
                   + ', '.join(rail_params(C[v], dy=top)[:3]))
        out.append('}'); out.append('')
    out += ['; The banker\'s puck and the house-way mark as the seats\' piles show',
            '; them, 30 x 13 like a chip of the stack sheet.',
            '{ = pics/paigow/puck.bmp', '    Size = 30, 13', '    Key = 0, 255, 0', '    Matte = 18, 92, 84',
            '    Svg = puck.svg, 0, 0, 30, 13, "face=#f4efe2", "rim=#1d1d1f", "text=#1d1d1f", "WORD=BANK", "SIZE=5.6"', '}', '',
            '{ = pics/paigow/houseway.bmp', '    Size = 30, 13', '    Key = 0, 255, 0', '    Matte = 18, 92, 84',
            '    Svg = puck.svg, 0, 0, 30, 13, "face=#d9b45a", "rim=#5a3a10", "text=#3a2408", "WORD=HOUSE", "SIZE=4.6"', '}', '',
            '; The limits signs of the two higher bet levels, laid on the cloth\'s',
            '; top-left corner (LIMITSSIGN_POS) in every view.',
            '{ = pics/paigow/sign1.bmp', '    Size = 110, 34', '    Key = 0, 255, 0', '    Matte = 18, 92, 84',
            '    Svg = sign.svg, 0, 0, 110, 34, "TOP=HIGH LIMITS", "BOTTOM=a table for larger bets"', '}', '',
            '{ = pics/paigow/sign2.bmp', '    Size = 110, 34', '    Key = 0, 255, 0', '    Matte = 18, 92, 84',
            '    Svg = sign.svg, 0, 0, 110, 34, "TOP=VIP TABLE", "BOTTOM=the largest bets"', '}', '']
    open(os.path.join(HERE, 'paigow.pic'), 'w').write('\n'.join(out))
    rail = ['  <path d="{{RAILTOP}}" fill="#5b301a" stroke="#2a140a" stroke-width="1"/>',
            '  <path d="{{RAILFACE}}" fill="#34190c" stroke="#1c0d06" stroke-width="1"/>',
            '  <path d="{{RAILEDGE}}" fill="none" stroke="#d9b45a" stroke-width="1.6" stroke-opacity="0.85"/>',
            '  <path d="{{RAILEDGE}}" fill="none" stroke="#8a5530" stroke-width="5" stroke-opacity="0.35" transform="translate(0 4)"/>']
    t = ['<svg xmlns="http://www.w3.org/2000/svg" width="800" height="600" viewBox="0 0 800 600">',
         '  <!-- The pai gow poker cloth of one view: the padded rail in front of',
         '       the seats\' bets with the floor beyond it, the dealer\'s high and',
         '       low boxes, and for each seat its bet circle and its high and low',
         '       hand boxes, where the view\'s camera sees them. -->',
         '  <path d="{{FLOOR}}" fill="#231810"/>'] + rail + [
         '  <path d="{{DH}}" fill="#0a3d33" fill-opacity="0.35" stroke="#d9b45a" stroke-width="1.4" stroke-opacity="0.8"/>',
         '  <path d="{{DL}}" fill="#0a3d33" fill-opacity="0.35" stroke="#d9b45a" stroke-width="1.4" stroke-dasharray="4 3" stroke-opacity="0.8"/>']
    m = ['<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300" viewBox="0 0 400 300" shape-rendering="crispEdges">',
         '  <!-- The bet circles of one view at half size: red 1 to 5 for seats 0',
         '       to 4 (an 8-bit map whose index is the red value). -->',
         '  <rect x="0" y="0" width="400" height="300" fill="rgb(0,0,0)"/>']
    for s in range(5):
        t.append('  <path d="{{H%d}}" fill="#0a3d33" fill-opacity="0.35" stroke="#d9b45a" stroke-width="1.2" stroke-opacity="0.8"/>' % s)
        t.append('  <path d="{{L%d}}" fill="none" stroke="#d9b45a" stroke-width="1.2" stroke-dasharray="4 3" stroke-opacity="0.8"/>' % s)
        t.append('  <g transform="translate({{B%dX}} {{B%dY}}) rotate({{B%dR}})">' % (s, s, s))
        t.append('    <ellipse rx="{{B%dRX}}" ry="{{B%dRY}}" fill="#0a3d33" fill-opacity="0.35" stroke="#d9b45a" stroke-width="2.2"/>' % (s, s))
        t.append('    <text y="4" text-anchor="middle" font-family="DejaVu Serif" font-size="11" letter-spacing="1" fill="#e2c275" fill-opacity="0.8">BET</text>')
        t.append('  </g>')
        m.append('  <ellipse cx="{{B%dX}}" cy="{{B%dY}}" rx="{{B%dRX}}" ry="{{B%dRY}}" transform="rotate({{B%dR}} {{B%dX}} {{B%dY}})" fill="rgb(%d,0,0)"/>' % (s, s, s, s, s, s, s, s + 1))
    t.append('</svg>'); m.append('</svg>')
    open(os.path.join(HERE, 'table.svg'), 'w').write('\n'.join(t) + '\n')
    open(os.path.join(HERE, 'clickmap.svg'), 'w').write('\n'.join(m) + '\n')
    r = ['<svg xmlns="http://www.w3.org/2000/svg" width="800" height="{{H}}" viewBox="0 0 800 {{H}}">',
         '  <!-- The padded rail of one view alone, as the cloth shows it, its',
         '       band of rows moved up to the picture\'s top. -->'] + rail + ['</svg>']
    open(os.path.join(HERE, 'rail.svg'), 'w').write('\n'.join(r) + '\n')


if __name__ == '__main__':
    pictures()
    print('\n'.join(numbers()))
