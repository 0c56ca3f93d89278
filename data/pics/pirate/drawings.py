#!/usr/bin/env python3
# The pirate slot's drawings: the reel symbols (A a rum bottle, B a cutlass,
# C a compass, D a treasure chest, X the treasure map, Y the skull, J the
# Jolly Roger) and the strip they sit on, the ship's-timber cabinet (drawn
# dark for the background and lit for the lamps cut from it), the counters'
# digits, the handle, the harbour behind the machines, the masts that close
# the row at either end and the coin-value signs. Writes the SVG files
# beside it; run it by hand after changing a drawing. The places
# (xrs/zw2_main.xrs) and the cabinet's inner layout below must agree with
# the script's controls.
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))

# The strip of every reel, stop 0 first; every odd stop is blank.
STRIP = 'ABJCDXBACYD'
CELL_W, CELL_H = 62, 48  # one stop; a reel shows two stops' height
REEL_H = 96

# The cabinet, relative to its place (250 x 440; the body is 226 wide, the
# handle stands beside it).
LOGO = (8, 6, 210, 38)
LANTERNS = [(12, 17), (34, 17), (176, 17), (198, 17)]
PAY = (8, 48, 210, 120)  # header row, then nine rows of 12
REELS = [(14, 176), (82, 176), (150, 176)]
SIGN = (8, 340, 160, 16)
SLOT = (174, 338, 44, 20)
TRAY = (8, 422, 150, 16)
VALUE = (164, 421, 54, 16)
BUTTONS = [(10, 360), (80, 360), (150, 360), (10, 390), (80, 390), (150, 390)]


def symbol(s):
    """Symbol s drawn in a 62 x 48 cell."""
    if s == 'A':  # a green rum bottle with a cork and a label
        return ('<path d="M27 6 H35 V15 Q44 19 44 28 V42 Q44 45 41 45 H21 Q18 45 18 42 V28 Q18 19 27 15 Z" '
                'fill="#1f6a2a" stroke="#0a2a10" stroke-width="1.4"/>'
                '<rect x="27" y="3" width="8" height="6" rx="1.5" fill="#b07a3a" stroke="#5a3a10"/>'
                '<rect x="20" y="28" width="22" height="11" rx="1.5" fill="#f2e2b0" stroke="#6a4a1a" stroke-width="0.8"/>'
                '<text x="31" y="36.5" text-anchor="middle" font-family="DejaVu Serif" font-weight="bold" '
                'font-size="7.5" fill="#7a1010">RUM</text>'
                '<path d="M22 21 Q24 18 27 17" stroke="#9ae0a0" stroke-width="1.6" fill="none"/>')
    if s == 'B':  # a cutlass with a brass guard
        return ('<path d="M14 40 Q30 30 50 8 Q52 12 48 18 Q34 34 20 44 Z" fill="#dfe6ec" stroke="#4a5560" '
                'stroke-width="1.2"/>'
                '<path d="M17 43 Q30 33 48 12" stroke="#ffffff" stroke-width="0.8" fill="none"/>'
                '<path d="M10 34 Q14 44 24 46 Q18 40 20 36 Z" fill="#d8a530" stroke="#6a4a10"/>'
                '<rect x="6" y="38" width="10" height="5" rx="2" transform="rotate(-35 11 40)" fill="#5a2a10"/>')
    if s == 'C':  # a brass compass rose
        pts = []
        for i in range(8):
            r = 17 if i % 2 == 0 else 6
            a = math.radians(-90 + 45 * i)
            pts.append('%.1f,%.1f' % (31 + r * math.cos(a), 24 + r * math.sin(a)))
        return ('<circle cx="31" cy="24" r="20" fill="#c8962a" stroke="#5a3a08" stroke-width="1.4"/>'
                '<circle cx="31" cy="24" r="16.5" fill="#f4ead0" stroke="#8a6a20"/>'
                '<polygon points="%s" fill="#1a3a6a" stroke="#0a1a3a" stroke-width="0.6"/>'
                '<polygon points="31,8 34,24 31,22 28,24" fill="#c81a1a"/>'
                '<circle cx="31" cy="24" r="2.2" fill="#d8a530"/>' % ' '.join(pts))
    if s == 'D':  # a treasure chest spilling gold
        return ('<path d="M12 22 Q12 8 31 8 Q50 8 50 22 Z" fill="#8a4a1a" stroke="#3a1a04" stroke-width="1.2"/>'
                '<rect x="12" y="22" width="38" height="22" rx="2" fill="#7a3e14" stroke="#3a1a04" stroke-width="1.2"/>'
                '<rect x="12" y="20" width="38" height="4" fill="#d8a530"/>'
                '<rect x="18" y="8" width="4" height="36" fill="#d8a530" opacity="0.9"/>'
                '<rect x="40" y="8" width="4" height="36" fill="#d8a530" opacity="0.9"/>'
                '<rect x="27" y="24" width="8" height="9" rx="1" fill="#f0c850" stroke="#6a4a10"/>'
                '<circle cx="31" cy="28" r="1.4" fill="#3a1a04"/>'
                '<circle cx="22" cy="19" r="3.4" fill="#ffd84a" stroke="#a87a10"/>'
                '<circle cx="38" cy="18" r="3.4" fill="#ffd84a" stroke="#a87a10"/>')
    if s == 'X':  # the treasure map with its red cross
        return ('<path d="M10 10 Q20 6 31 10 Q42 14 52 10 V40 Q42 44 31 40 Q20 36 10 40 Z" fill="#ecd9a0" '
                'stroke="#8a6a30" stroke-width="1.2"/>'
                '<path d="M16 34 Q22 22 30 26 Q38 30 40 18" stroke="#6a4a20" stroke-width="1.2" '
                'stroke-dasharray="2.5 2" fill="none"/>'
                '<path d="M36 12 L46 22 M46 12 L36 22" stroke="#d01010" stroke-width="3.4" stroke-linecap="round"/>')
    if s == 'Y':  # the skull and crossbones
        return ('<path d="M14 38 L48 44 M14 44 L48 38" stroke="#efe8d8" stroke-width="4" stroke-linecap="round"/>'
                '<path d="M14 38 L48 44 M14 44 L48 38" stroke="#8a8070" stroke-width="0.8" stroke-linecap="round" '
                'fill="none"/>'
                '<path d="M31 5 Q46 5 46 20 Q46 28 40 30 V35 H22 V30 Q16 28 16 20 Q16 5 31 5 Z" fill="#f4eee0" '
                'stroke="#5a5040" stroke-width="1.2"/>'
                '<circle cx="25" cy="19" r="4.4" fill="#1a1410"/><circle cx="37" cy="19" r="4.4" fill="#1a1410"/>'
                '<path d="M31 23 L28.5 28 H33.5 Z" fill="#1a1410"/>'
                '<path d="M25 31 V35 M29 31 V35 M33 31 V35 M37 31 V35" stroke="#5a5040" stroke-width="1"/>')
    if s == 'J':  # the Jolly Roger on its pole
        return ('<rect x="8" y="4" width="3" height="42" fill="#7a5a2a"/>'
                '<circle cx="9.5" cy="4" r="2.6" fill="#f0c850"/>'
                '<path d="M11 6 H54 Q50 16 54 28 H11 Z" fill="#121212" stroke="#f0c850" stroke-width="1.2"/>'
                '<path d="M24 24 L42 12 M24 12 L42 24" stroke="#f4eee0" stroke-width="2.6" stroke-linecap="round"/>'
                '<circle cx="33" cy="15" r="6" fill="#f4eee0"/>'
                '<circle cx="30.8" cy="14.5" r="1.6" fill="#121212"/><circle cx="35.2" cy="14.5" r="1.6" fill="#121212"/>'
                '<text x="31" y="43" text-anchor="middle" font-family="DejaVu Serif" font-weight="bold" font-size="11" '
                'fill="#f0c850" stroke="#5a3a08" stroke-width="0.4">JACKPOT</text>')
    return ''


def write(name, text):
    with open(os.path.join(HERE, name), 'w') as f:
        f.write(text)


def strip(blur):
    # Frame f (0..43) of a reel shows stop (f - 1) / 2 in its middle: the
    # strip moves by half a stop a frame; {{o}} is the strip's shift.
    stops = []
    for c in STRIP:
        stops += [c, '']
    cells = []
    for k in range(-2, len(stops) + 3):
        s = stops[k % len(stops)]
        cells.append('<g transform="translate(0 %d)">%s</g>' % (k * CELL_H, symbol(s)))
    filt = ''
    use = ''
    if blur:
        filt = ('<filter id="b" x="-10%" y="-10%" width="120%" height="120%">'
                '<feGaussianBlur stdDeviation="0 7"/></filter>')
        use = ' filter="url(#b)"'
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            '  <!-- A reel of the pirate slot in its window; {{o}} moves the strip. -->\n'
            '  <defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#a8987a"/><stop offset="0.22" stop-color="#f6ecd2"/>'
            '<stop offset="0.78" stop-color="#f6ecd2"/><stop offset="1" stop-color="#a8987a"/></linearGradient>%s</defs>\n'
            '  <rect width="%d" height="%d" fill="url(#g)"/>\n'
            '  <g transform="translate(0 {{o}})"%s>%s</g>\n'
            '  <rect x="0" y="0" width="%d" height="%d" fill="none" stroke="#3a2008" stroke-width="2"/>\n'
            '</svg>\n' % (CELL_W, REEL_H, CELL_W, REEL_H, filt, CELL_W, REEL_H, use, ''.join(cells), CELL_W, REEL_H))


def cabinet():
    # The lamps take the colours given as values: dark for the background,
    # lit for the sheet the script cuts its lamps from.
    t = ['<svg xmlns="http://www.w3.org/2000/svg" width="250" height="440" viewBox="0 0 250 440">',
         '  <!-- One cabinet of the pirate slot, built of ship\'s timber with brass fittings. -->',
         '  <defs>',
         '    <linearGradient id="wood" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#3a1c0a"/>'
         '<stop offset="0.5" stop-color="#6e3a16"/><stop offset="1" stop-color="#341808"/></linearGradient>',
         '    <linearGradient id="brass" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fff0b0"/>'
         '<stop offset="0.5" stop-color="#b08020"/><stop offset="1" stop-color="#f0d070"/></linearGradient>',
         '    <g id="sA">%s</g><g id="sB">%s</g><g id="sC">%s</g><g id="sD">%s</g><g id="sX">%s</g>'
         '<g id="sY">%s</g><g id="sJ">%s</g>' % tuple(symbol(c) for c in 'ABCDXYJ'),
         '  </defs>',
         '  <rect x="0" y="0" width="226" height="440" rx="12" fill="url(#wood)" stroke="#1a0a02" stroke-width="2"/>']
    for py in range(20, 440, 28):
        t.append('  <path d="M3 %d H223" stroke="#2a1206" stroke-width="1" opacity="0.6"/>' % py)
    t.append('  <rect x="4" y="4" width="218" height="432" rx="9" fill="none" stroke="url(#brass)" stroke-width="2"/>')
    for rx, ry in ((9, 9), (217, 9), (9, 431), (217, 431), (9, 220), (217, 220)):
        t.append('  <circle cx="%d" cy="%d" r="2.4" fill="url(#brass)" stroke="#5a3a08" stroke-width="0.5"/>' % (rx, ry))
    x, y, w, h = LOGO
    t.append('  <path d="M%d %d H%d L%d %d L%d %d H%d L%d %d Z" fill="{{logo}}" stroke="url(#brass)" '
             'stroke-width="1.5"/>' % (x, y, x + w, x + w - 8, y + h / 2, x + w, y + h, x, x + 8, y + h / 2))
    t.append('  <text x="113" y="%d" text-anchor="middle" font-family="DejaVu Serif" font-weight="bold" font-size="13" '
             'letter-spacing="0.5" fill="{{logoInk}}" stroke="#2a0a00" stroke-width="0.5">PIRATE&#8217;S GOLD</text>' % (y + 26))
    for sx, sy in LANTERNS:
        t.append('  <rect x="%d" y="%d" width="10" height="14" rx="3" fill="#2a1a0a" stroke="url(#brass)"/>'
                 % (sx + 3, sy + 1))
        t.append('  <circle cx="%d" cy="%d" r="6" fill="{{lantern}}" fill-opacity="{{lanternGlow}}"/>' % (sx + 8, sy + 8))
    x, y, w, h = PAY
    t.append('  <rect x="%d" y="%d" width="%d" height="%d" fill="#1a0e06" stroke="url(#brass)" stroke-width="1"/>'
             % (x, y, w, h))
    t.append('  <rect x="%d" y="%d" width="%d" height="12" fill="{{payHead}}"/>' % (x, y, w))
    cols = (104, 140, 176, 212)
    t.append('  <g font-family="DejaVu Sans" font-weight="bold" font-size="8" fill="{{payHeadInk}}">'
             '<text x="14" y="%d">PAYS</text>' % (y + 9)
             + ''.join('<text x="%d" y="%d" text-anchor="end">%s</text>' % (cx, y + 9, lab)
                       for cx, lab in zip(cols, ('1 COIN', '2', '3', '4')))
             + '</g>')
    rows = [('JJJ', (1000, 2000, 3000, 'MEGA')), ('YYY', (250, 500, 750, 1000)), ('DDD', (50, 100, 150, 200)),
            ('BBB', (25, 50, 75, 100)), ('CCC', (10, 20, 30, 40)), ('AAA', (10, 20, 30, 40)),
            ('ANY B C D', (5, 10, 15, 20)), ('AA', (5, 10, 15, 20)), ('A', (2, 4, 6, 8))]
    for i, (syms, pays) in enumerate(rows):
        ry = y + 12 + i * 12
        t.append('  <rect x="%d" y="%d" width="%d" height="12" fill="{{row}}"/>' % (x + 1, ry, w - 2))
        if ' ' in syms:
            t.append('  <text x="14" y="%d" font-family="DejaVu Sans" font-weight="bold" font-size="8" '
                     'fill="{{rowInk}}">ANY MIX</text>' % (ry + 9))
            for j, s in enumerate('BCD'):
                t.append('  <g transform="translate(%d %d) scale(0.22)"><use href="#s%s"/></g>' % (52 + j * 14, ry, s))
        else:
            for j, s in enumerate(syms):
                t.append('  <g transform="translate(%d %d) scale(0.22)"><use href="#s%s"/></g>' % (14 + j * 16, ry, s))
        for cx, p in zip(cols, pays):
            t.append('  <text x="%d" y="%d" text-anchor="end" font-family="DejaVu Sans" font-weight="bold" '
                     'font-size="8" fill="{{rowInk}}">%s</text>' % (cx, ry + 9, p))
    # The reel window with its pay line's arrows.
    t.append('  <rect x="8" y="170" width="210" height="108" rx="4" fill="#0a0604" stroke="url(#brass)" '
             'stroke-width="3"/>')
    for rx, ry in REELS:
        t.append('  <rect x="%d" y="%d" width="62" height="96" fill="#e8dcc0"/>' % (rx, ry))
    t.append('  <path d="M8 218 L13 224 L8 230 Z M218 218 L213 224 L218 230 Z" fill="#ff4a2a"/>')
    # Counters.
    t.append('  <g font-family="DejaVu Sans" font-weight="bold" font-size="8" fill="#f4d27a">'
             '<text x="14" y="288">WIN</text><text x="102" y="288">BET</text><text x="132" y="288">CREDITS</text></g>')
    for bx, bw in ((14, 68), (102, 18), (132, 84)):
        t.append('  <rect x="%d" y="290" width="%d" height="26" rx="2" fill="#050302" stroke="#7a5a2a"/>' % (bx, bw))
    # The strip where the mega jackpot's amount is written.
    t.append('  <rect x="8" y="321" width="210" height="16" rx="3" fill="#050302" stroke="#7a5a2a"/>')
    x, y, w, h = SIGN
    t.append('  <rect x="%d" y="%d" width="%d" height="%d" rx="3" fill="{{insert}}" stroke="url(#brass)"/>' % (x, y, w, h))
    t.append('  <text x="%d" y="%d" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" font-size="10" '
             'letter-spacing="1" fill="{{insertInk}}">INSERT COINS</text>' % (x + w / 2, y + 12))
    x, y, w, h = SLOT
    t.append('  <rect x="%d" y="%d" width="%d" height="%d" rx="3" fill="url(#brass)" stroke="#3a2a08"/>' % (x, y, w, h))
    t.append('  <rect x="%d" y="%d" width="4" height="14" rx="1" fill="#101010"/>' % (x + 20, y + 3))
    for bx, by in BUTTONS:
        t.append('  <rect x="%d" y="%d" width="66" height="26" rx="4" fill="#1e0e06" stroke="#7a4a1a"/>' % (bx, by))
    x, y, w, h = TRAY
    t.append('  <rect x="%d" y="%d" width="%d" height="%d" rx="5" fill="#120a04" stroke="url(#brass)" '
             'stroke-width="2"/>' % (x, y, w, h))
    x, y, w, h = VALUE
    t.append('  <rect x="%d" y="%d" width="%d" height="%d" rx="3" fill="#1a1208" stroke="#7a5a2a"/>' % (x, y, w, h))
    # The handle's bracket beside the body (the handle itself is animated).
    t.append('  <rect x="222" y="218" width="14" height="40" rx="4" fill="url(#brass)" stroke="#3a2a08"/>')
    t.append('</svg>')
    return '\n'.join(t) + '\n'


def digits():
    t = ['<svg xmlns="http://www.w3.org/2000/svg" width="140" height="22" viewBox="0 0 140 22">',
         '  <!-- The counters\' digits 0 to 9, 14 x 22 each, amber on black. -->',
         '  <rect width="140" height="22" fill="#050302"/>']
    for d in range(10):
        t.append('  <text x="%d" y="19" text-anchor="middle" font-family="DejaVu Sans Mono" font-weight="bold" '
                 'font-size="21" fill="#ffb020">%d</text>' % (d * 14 + 7, d))
    t.append('</svg>')
    return '\n'.join(t) + '\n'


def handle():
    # Six frames of 24 x 150 side by side: a wooden belaying pin on its
    # brass pivot at (8, 75) pulled from upright down through the front.
    t = ['<svg xmlns="http://www.w3.org/2000/svg" width="144" height="150" viewBox="0 0 144 150">',
         '  <!-- The handle of the pirate slot pulled in six steps. -->']
    for f in range(6):
        a = math.radians(f * 32)
        ky = 75 - 62 * math.cos(a)
        r = 7 + 2.5 * math.sin(a)
        t.append('  <g transform="translate(%d 0)">' % (f * 24))
        t.append('    <line x1="8" y1="75" x2="12" y2="%.1f" stroke="#8a5a2a" stroke-width="5" '
                 'stroke-linecap="round"/>' % ky)
        t.append('    <circle cx="8" cy="75" r="5" fill="#c8962a" stroke="#3a2a08"/>')
        t.append('    <ellipse cx="12" cy="%.1f" rx="%.1f" ry="%.1f" fill="#6a3a14" stroke="#2a1004"/>' % (ky, r, r + 2))
        t.append('    <circle cx="10" cy="%.1f" r="2" fill="#c08a50"/>' % (ky - 3))
        t.append('  </g>')
    t.append('</svg>')
    return '\n'.join(t) + '\n'


def harbour():
    # The harbour at dusk behind the machines: sky, sea, a ship's sails
    # far off and a deck of planks under the cabinets (800 x 600; the panel
    # covers the bottom). {{x}}, {{y}}, {{w}} and {{h}} choose the part
    # drawn, so that the pieces beside the middle cut the same harbour.
    t = ['<svg xmlns="http://www.w3.org/2000/svg" width="{{w}}" height="{{h}}" viewBox="{{x}} {{y}} {{w}} {{h}}">',
         '  <!-- The harbour behind the pirate machines. -->',
         '  <defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#0c1430"/>'
         '<stop offset="0.55" stop-color="#3a2a52"/><stop offset="1" stop-color="#c8643a"/></linearGradient>',
         '  <linearGradient id="sea" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#1a3a5a"/>'
         '<stop offset="1" stop-color="#081a2a"/></linearGradient>',
         '  <pattern id="deck" width="800" height="22" patternUnits="userSpaceOnUse"><rect width="800" height="22" '
         'fill="#4a2a12"/><rect y="20" width="800" height="2" fill="#2a1406"/></pattern></defs>',
         '  <g>',
         '  <rect width="800" height="330" fill="url(#sky)"/>']
    for sx, sy in ((60, 30), (180, 70), (330, 22), (470, 54), (610, 28), (730, 80), (400, 110), (120, 140)):
        t.append('  <circle cx="%d" cy="%d" r="1.2" fill="#fff6d0"/>' % (sx, sy))
    t.append('  <circle cx="690" cy="120" r="26" fill="#f6e2a8" opacity="0.9"/>')
    t.append('  <rect y="330" width="800" height="110" fill="url(#sea)"/>')
    for wy in range(340, 440, 14):
        t.append('  <path d="M0 %d Q25 %d 50 %d T100 %d T150 %d T200 %d T250 %d T300 %d T350 %d T400 %d T450 %d '
                 'T500 %d T550 %d T600 %d T650 %d T700 %d T750 %d T800 %d" stroke="#3a6a8a" stroke-width="1" '
                 'fill="none" opacity="0.5"/>' % ((wy, wy - 3, wy) + (wy,) * 15))
    # A galleon on the horizon.
    t.append('  <path d="M520 322 H600 L590 334 H530 Z" fill="#1a0e08"/>')
    t.append('  <path d="M545 322 V270 M572 322 V262" stroke="#1a0e08" stroke-width="2"/>')
    t.append('  <path d="M548 276 Q562 290 548 306 Z M575 268 Q592 284 575 304 Z" fill="#d8c8a8" opacity="0.8"/>')
    t.append('  <rect y="44" width="800" height="2" fill="#c8962a" opacity="0.8"/>')
    t.append('  <rect y="440" width="800" height="160" fill="url(#deck)"/>')
    t.append('  <rect y="438" width="800" height="3" fill="#c8962a"/>')
    t.append('  </g>')
    t.append('</svg>')
    return '\n'.join(t) + '\n'


def mast(mirror):
    # A mast with its rigging and a coil of rope where the row ends
    # (262 x 444, the key green around it).
    tr = ' transform="translate(262 0) scale(-1 1)"' if mirror else ''
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="262" height="444" viewBox="0 0 262 444">\n'
            '  <!-- The mast at the end of the row of pirate machines. -->\n'
            '  <defs><linearGradient id="m" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#3a1c08"/>'
            '<stop offset="0.45" stop-color="#8a5226"/><stop offset="1" stop-color="#2a1204"/></linearGradient></defs>\n'
            '  <g%s>\n'
            '    <path d="M10 0 L250 200 M30 0 L250 150 M60 0 L250 110" stroke="#b89a6a" stroke-width="2"/>\n'
            '    <rect x="150" y="0" width="44" height="444" fill="url(#m)" stroke="#1a0a02"/>\n'
            '    <rect x="146" y="60" width="52" height="10" fill="#c8962a" stroke="#5a3a08"/>\n'
            '    <rect x="146" y="300" width="52" height="10" fill="#c8962a" stroke="#5a3a08"/>\n'
            '    <path d="M40 120 H220 Q200 200 220 260 H40 Q60 190 40 120 Z" fill="#e8dcc0" stroke="#8a7a5a"/>\n'
            '    <path d="M90 150 L130 230 M130 150 L90 230" stroke="#1a1a1a" stroke-width="0"/>\n'
            '    <circle cx="110" cy="184" r="22" fill="#121212"/>\n'
            '    <path d="M96 196 L124 172 M96 172 L124 196" stroke="#f4eee0" stroke-width="3" stroke-linecap="round"/>\n'
            '    <circle cx="110" cy="180" r="8" fill="#f4eee0"/>\n'
            '    <ellipse cx="120" cy="420" rx="60" ry="16" fill="#a8844a" stroke="#5a3a10" stroke-width="2"/>\n'
            '    <ellipse cx="120" cy="414" rx="44" ry="11" fill="none" stroke="#5a3a10" stroke-width="2"/>\n'
            '    <ellipse cx="120" cy="410" rx="26" ry="7" fill="none" stroke="#5a3a10" stroke-width="2"/>\n'
            '  </g>\n'
            '</svg>\n' % tr)


def bonusmark():
    # The mark of a reel whose bonus flag is set: the treasure map's red
    # cross on a gold badge (20 x 20).
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20" viewBox="0 0 20 20">\n'
            '  <!-- The bonus flag of a reel: its X is collected. -->\n'
            '  <rect width="20" height="20" fill="#1a0e06"/>\n'
            '  <circle cx="10" cy="10" r="9" fill="#f0c850" stroke="#7a4a10" stroke-width="1.2"/>\n'
            '  <path d="M6 6 L14 14 M14 6 L6 14" stroke="#c81010" stroke-width="3" stroke-linecap="round"/>\n'
            '</svg>\n')


def bonus_flash():
    # A new bonus item flashing: the badge with the map's red cross in a
    # golden glow, faded in and out by {{g}} (its sine, below 0 dark) over
    # the frames; 28 x 28 a frame, key green.
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="28" height="28" viewBox="0 0 28 28">\n'
            '  <!-- A bonus item flashing; {{g}} fades it in and out. -->\n'
            '  <g opacity="{{g_sin}}"><circle cx="14" cy="14" r="13.5" fill="#fff2a0"/>'
            '<circle cx="14" cy="14" r="11.5" fill="#ffd040"/>\n'
            '  <circle cx="14" cy="14" r="9" fill="#f0c850" stroke="#7a4a10" stroke-width="1.2"/>'
            '<path d="M10 10 L18 18 M18 10 L10 18" stroke="#c81010" stroke-width="3" stroke-linecap="round"/></g>\n'
            '</svg>\n')


PARROT_BODY = ('<path d="M20 22 Q14 34 10 46 L16 44 L18 47 Q22 36 27 30 Z" fill="#1a5ad0"/>'
               '<path d="M20 22 Q16 32 14 44 L19 38 Z" fill="#f0c020"/>'
               '<ellipse cx="26" cy="24" rx="8" ry="11" fill="#d81a1a" stroke="#6a0808" stroke-width="0.8"/>'
               '<circle cx="31" cy="{{hy}}" r="6.5" fill="#e02020" stroke="#6a0808" stroke-width="0.8"/>'
               '<ellipse cx="33" cy="{{hy}}" rx="3" ry="2.6" fill="#fff6e8"/>'
               '<circle cx="33.4" cy="{{hy}}" r="1.2" fill="#101010"/>'
               '<path d="M36 {{hy}} Q43 {{hy}} 41 {{hb}} Q38 {{hb}} 36 {{hb2}} Z" fill="#f4ead8" stroke="#3a3a3a" '
               'stroke-width="0.6"/>')


def parrot_fly():
    # The parrot flying in, one wing beat over the frames: {{w}} beats the
    # wing (its cosine flattens and flips it); 48 x 48 a frame, key green.
    body = PARROT_BODY.replace('{{hy}}', '14').replace('{{hb2}}', '17').replace('{{hb}}', '19')
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">\n'
            '  <!-- The parrot in flight; {{w}} beats its wing. -->\n'
            '  <g transform="translate(0 4)">%s\n'
            '  <g transform="translate(24 22) scale(1 {{w_cos}})"><path d="M0 0 Q-6 -14 -20 -18 Q-14 -8 -16 -4 '
            'Q-8 -2 0 4 Z" fill="#1a5ad0" stroke="#0a2a6a" stroke-width="0.8"/><path d="M-4 -6 Q-10 -12 -18 -15" '
            'stroke="#f0c020" stroke-width="2" fill="none"/></g>\n'
            '  <path d="M24 33 L22 38 M28 33 L29 38" stroke="#5a4a3a" stroke-width="1.6"/></g>\n'
            '</svg>\n' % body)


def parrot_rest():
    # The parrot resting on the cabinet, bobbing its head: {{b}} moves the
    # head down; 48 x 48 a frame, key green.
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">\n'
            '  <!-- The parrot at rest; {{b}} bobs its head. -->\n'
            '  <g transform="translate(0 2)"><path d="M20 22 Q14 34 10 46 L16 44 L18 47 Q22 36 27 30 Z" '
            'fill="#1a5ad0"/><ellipse cx="26" cy="24" rx="8" ry="11" fill="#d81a1a" stroke="#6a0808" '
            'stroke-width="0.8"/><path d="M21 18 Q17 28 22 36 Q27 30 26 20 Z" fill="#1a5ad0" stroke="#0a2a6a" '
            'stroke-width="0.8"/>\n'
            '  <g transform="translate(0 {{b}})"><circle cx="31" cy="14" r="6.5" fill="#e02020" stroke="#6a0808" '
            'stroke-width="0.8"/><ellipse cx="33" cy="14" rx="3" ry="2.6" fill="#fff6e8"/><circle cx="33.4" cy="14" '
            'r="1.2" fill="#101010"/><path d="M36 14 Q43 14 41 19 Q38 19 36 17 Z" fill="#f4ead8" stroke="#3a3a3a" '
            'stroke-width="0.6"/></g>\n'
            '  <path d="M23 34 L22 40 M28 34 L29 40" stroke="#5a4a3a" stroke-width="1.6"/>'
            '<path d="M14 40 H40" stroke="#7a4a1a" stroke-width="2.4"/></g>\n'
            '</svg>\n')


def parrot_walk(back):
    # The parrot walking along the cabinet's top, two steps over the frames:
    # {{a}} is the step's angle (its sine skews the legs to and fro, its
    # absolute sine bobs the body); facing right, or left when it walks back. 48 x 48 a
    # frame, key green.
    flip = ' transform="translate(48 0) scale(-1 1)"' if back else ''
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">\n'
            '  <!-- The parrot walking; {{a}} swings its legs. -->\n'
            '  <g%s><g transform="translate(0 2)">\n'
            '  <g transform="translate(0 {{a_abssin}})"><path d="M20 22 Q14 34 10 46 L16 44 L18 47 Q22 36 27 30 Z" '
            'fill="#1a5ad0"/><ellipse cx="26" cy="24" rx="8" ry="11" fill="#d81a1a" stroke="#6a0808" '
            'stroke-width="0.8"/><path d="M21 18 Q17 28 22 36 Q27 30 26 20 Z" fill="#1a5ad0" stroke="#0a2a6a" '
            'stroke-width="0.8"/><circle cx="31" cy="14" r="6.5" fill="#e02020" stroke="#6a0808" '
            'stroke-width="0.8"/><ellipse cx="33" cy="14" rx="3" ry="2.6" fill="#fff6e8"/><circle cx="33.4" cy="14" '
            'r="1.2" fill="#101010"/><path d="M36 14 Q43 14 41 19 Q38 19 36 17 Z" fill="#f4ead8" stroke="#3a3a3a" '
            'stroke-width="0.6"/></g>\n'
            '  <g transform="translate(23 34) matrix(1 0 {{a_sin}} 1 0 0)"><path d="M0 0 L0 6" stroke="#5a4a3a" '
            'stroke-width="1.6"/></g>'
            '<g transform="translate(28 34) scale(-1 1) matrix(1 0 {{a_sin}} 1 0 0)"><path d="M0 0 L0 6" '
            'stroke="#5a4a3a" stroke-width="1.6"/></g></g></g>\n'
            '</svg>\n' % flip)


def firework(colour, core):
    # One burst of a firework over the frames: twelve sparks fly out from
    # the middle, {{y}} is how high the upper spark stands (96 x 96 a frame,
    # key green).
    t = ['<svg xmlns="http://www.w3.org/2000/svg" width="96" height="96" viewBox="0 0 96 96">',
         '  <!-- A firework bursting; {{y}} carries its sparks out. -->']
    for k in range(12):
        t.append('  <g transform="rotate(%d 48 48)"><line x1="48" y1="48" x2="48" y2="{{y}}" stroke="%s" '
                 'stroke-width="3" stroke-opacity="0.6"/><circle cx="48" cy="{{y}}" r="4.5" fill="%s"/>'
                 '<circle cx="48" cy="{{y}}" r="2" fill="%s"/></g>' % (k * 30, colour, colour, core))
    t.append('</svg>')
    return '\n'.join(t) + '\n'


def sign():
    # The coin value of the table on a small brass plate; {{v}} is its text.
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="54" height="16" viewBox="0 0 54 16">\n'
            '  <!-- The coin value sign under a machine. -->\n'
            '  <rect x="0.5" y="0.5" width="53" height="15" rx="3" fill="#1a1208" stroke="#e8b84a"/>\n'
            '  <text x="27" y="12" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" font-size="10" '
            'fill="#ffd86a">{{v}}</text>\n'
            '</svg>\n')


def claw():
    # The claw on its chain, reaching in from the left over the reels: {{c}}
    # is the claw's x; {{g}} shows the bonus items in its grip (220 x 48,
    # key green).
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="220" height="48" viewBox="0 0 220 48">\n'
            '  <!-- The claw; {{c}} carries it along, {{g}} fills its grip. -->\n'
            '  <path d="M0 20 H{{c}}" stroke="#5a5a62" stroke-width="5" stroke-dasharray="7 3"/>\n'
            '  <path d="M0 20 H{{c}}" stroke="#b8b8c4" stroke-width="1.5" stroke-dasharray="7 3"/>\n'
            '  <g transform="translate({{c}} 20)">\n'
            '    <rect x="-4" y="-8" width="12" height="16" rx="3" fill="#6a6a74" stroke="#2a2a30" stroke-width="1.4"/>\n'
            '    <path d="M6 -6 Q22 -16 24 -2 L19 -3 Q17 -10 8 -3 Z" fill="#9a9aa6" stroke="#2a2a30" stroke-width="1.2"/>\n'
            '    <path d="M6 6 Q22 16 24 2 L19 3 Q17 10 8 3 Z" fill="#9a9aa6" stroke="#2a2a30" stroke-width="1.2"/>\n'
            '    <g opacity="{{g}}"><circle cx="15" cy="0" r="7" fill="#f0c850" stroke="#7a4a10" stroke-width="1.2"/>'
            '<path d="M12 -3 L18 3 M18 -3 L12 3" stroke="#c81010" stroke-width="2" stroke-linecap="round"/></g>\n'
            '  </g>\n'
            '</svg>\n')


def pirate():
    # The pirate: a captain in a red coat and a black hat with the Jolly
    # Roger; {{a}} raises his sabre arm, {{s}} swings his legs as he glides
    # (64 x 80, key green).
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="64" height="80" viewBox="0 0 64 80">\n'
            '  <!-- The pirate; {{a}} raises his arm, {{s}} swings his legs. -->\n'
            '  <g transform="rotate({{s}} 30 56)"><path d="M26 56 L22 76 H28 L30 58 Z" fill="#2a1a10"/></g>\n'
            '  <g transform="rotate(-{{s}} 34 56)"><path d="M34 56 L38 76 H44 L38 56 Z" fill="#2a1a10"/></g>\n'
            '  <path d="M18 30 Q16 50 20 60 H44 Q48 50 44 30 Q32 24 18 30 Z" fill="#b01818" stroke="#4a0606" stroke-width="1.4"/>\n'
            '  <path d="M30 30 V60" stroke="#f0c850" stroke-width="2" stroke-dasharray="3 4"/>\n'
            '  <rect x="18" y="46" width="26" height="4" fill="#3a2410"/>\n'
            '  <circle cx="31" cy="20" r="9" fill="#e8b890" stroke="#6a4020" stroke-width="1"/>\n'
            '  <path d="M22 20 Q31 26 40 20 Q38 30 31 31 Q24 30 22 20 Z" fill="#3a2410"/>\n'
            '  <path d="M24 16 L38 18" stroke="#101010" stroke-width="1.4"/><ellipse cx="35" cy="18" rx="3" ry="2.6" fill="#101010"/>\n'
            '  <circle cx="27" cy="18" r="1.3" fill="#101010"/>\n'
            '  <path d="M16 13 Q31 0 46 13 Q31 9 16 13 Z" fill="#141414" stroke="#000" stroke-width="1"/>\n'
            '  <circle cx="31" cy="8.5" r="2" fill="#f4eee0"/>\n'
            '  <g transform="rotate(-{{a}} 44 32)"><path d="M42 30 L56 40 L53 44 L40 36 Z" fill="#b01818"/>'
            '<circle cx="55" cy="42" r="3" fill="#e8b890"/><path d="M55 42 Q62 28 60 12" stroke="#dfe6ec" stroke-width="3" '
            'fill="none" stroke-linecap="round"/><path d="M52 44 L58 40" stroke="#d8a530" stroke-width="3"/></g>\n'
            '  <path d="M18 32 L10 46 L14 48 L20 38 Z" fill="#b01818"/><circle cx="11" cy="47" r="3" fill="#e8b890"/>\n'
            '</svg>\n')


def sabre():
    # A cutlass slashing across the reels: {{r}} turns it, its trail of
    # light behind it (96 x 96, key green).
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="96" height="96" viewBox="0 0 96 96">\n'
            '  <!-- The sabre; {{r}} is its swing. -->\n'
            '  <g transform="rotate({{r}} 48 80)">\n'
            '    <path d="M48 80 Q36 40 48 6 Q50 40 54 78 Z" fill="#ffffff" fill-opacity="0.35"/>\n'
            '    <path d="M48 76 Q44 40 52 8 Q56 12 54 20 Q50 46 52 76 Z" fill="#dfe6ec" stroke="#4a5560" stroke-width="1.4"/>\n'
            '    <path d="M40 78 Q48 70 58 78 Q48 84 40 78 Z" fill="#d8a530" stroke="#6a4a10"/>\n'
            '    <rect x="46" y="80" width="6" height="12" rx="2" fill="#5a2a10"/>\n'
            '  </g>\n'
            '</svg>\n')


def skull():
    # A skull rising over the pay table: {{y}} lifts it (48 x 48, key green).
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">\n'
            '  <!-- A skull of the three-Y win; {{y}} lifts it. -->\n'
            '  <g transform="translate(0 {{y}})">\n'
            '    <path d="M10 22 Q10 4 24 4 Q38 4 38 22 Q38 30 32 32 V38 H16 V32 Q10 30 10 22 Z" fill="#f4eee0" '
            'stroke="#3a3020" stroke-width="1.6"/>\n'
            '    <ellipse cx="18" cy="20" rx="4.5" ry="5" fill="#1a1008"/><ellipse cx="30" cy="20" rx="4.5" ry="5" fill="#1a1008"/>\n'
            '    <path d="M24 26 L21 31 H27 Z" fill="#1a1008"/>\n'
            '    <path d="M19 34 V38 M24 34 V38 M29 34 V38" stroke="#3a3020" stroke-width="1.2"/>\n'
            '  </g>\n'
            '</svg>\n')


def dig():
    # The shovel digging for the treasure: {{d}} tips it into the sand, the
    # heap beside the hole grows (64 x 64, key green).
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">\n'
            '  <!-- The digging; {{d}} tips the shovel. -->\n'
            '  <ellipse cx="32" cy="54" rx="28" ry="8" fill="#d8b870" stroke="#8a6a30" stroke-width="1.2"/>\n'
            '  <ellipse cx="30" cy="54" rx="12" ry="4" fill="#3a2410"/>\n'
            '  <path d="M44 54 Q50 44 58 54 Z" fill="#c8a060" stroke="#8a6a30"/>\n'
            '  <g transform="rotate({{d}} 30 50)">\n'
            '    <rect x="28" y="4" width="4" height="38" fill="#7a4a1a" stroke="#3a2008"/>\n'
            '    <path d="M24 4 H36" stroke="#7a4a1a" stroke-width="4" stroke-linecap="round"/>\n'
            '    <path d="M22 40 H38 L36 54 Q30 58 24 54 Z" fill="#9aa4ae" stroke="#3a4048" stroke-width="1.2"/>\n'
            '  </g>\n'
            '</svg>\n')


def bonus_item():
    # The four bonus items (a gold coin, a sack of gold, a small chest, a
    # big chest); {{coin}}, {{sack}}, {{small}} and {{big}} choose one,
    # {{o}} opens it (degrees): the lid rises and the gold shines (40 x 40, key
    # green). In flight {{t}} tilts it.
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40" viewBox="0 0 40 40">\n'
            '  <!-- A bonus item; {{o}} opens it, {{t}} tilts it. -->\n'
            '  <g transform="rotate({{t}} 20 20)">\n'
            '  <g opacity="{{o_sin}}"><circle cx="20" cy="20" r="18" fill="#fff0a0" fill-opacity="0.45"/></g>\n'
            '  <g opacity="{{coin}}"><circle cx="20" cy="20" r="12" fill="#f0c850" stroke="#7a4a10" stroke-width="1.6"/>'
            '<circle cx="20" cy="20" r="8.5" fill="none" stroke="#b08020"/>'
            '<path d="M16 16 L24 24 M24 16 L16 24" stroke="#8a5a10" stroke-width="2.2" stroke-linecap="round"/></g>\n'
            '  <g opacity="{{sack}}"><path d="M12 34 Q6 20 16 14 L14 8 H26 L24 14 Q34 20 28 34 Z" fill="#a88050" '
            'stroke="#4a3010" stroke-width="1.4"/><path d="M14 12 H26" stroke="#5a3a10" stroke-width="2"/>'
            '<text x="20" y="29" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" font-size="10" '
            'fill="#5a3a10">$</text><g opacity="{{o_sin}}"><circle cx="17" cy="8" r="3" fill="#f0c850"/>'
            '<circle cx="23" cy="6" r="3" fill="#f0c850"/></g></g>\n'
            '  <g opacity="{{small}}"><rect x="10" y="20" width="20" height="12" fill="#8a5020" stroke="#3a2008" '
            'stroke-width="1.2"/><g opacity="{{o_sin}}"><rect x="12" y="17" width="16" height="4" fill="#f0c850"/></g>'
            '<g transform="rotate(-{{o}} 10 20)"><path d="M10 20 Q20 12 30 20 Z" fill="#a06028" stroke="#3a2008" '
            'stroke-width="1.2"/></g><rect x="18" y="22" width="4" height="5" fill="#d8a530"/></g>\n'
            '  <g opacity="{{big}}"><rect x="4" y="18" width="32" height="17" fill="#7a4018" stroke="#2a1404" '
            'stroke-width="1.4"/><path d="M4 24 H36 M4 30 H36" stroke="#d8a530" stroke-width="1.4"/>'
            '<g opacity="{{o_sin}}"><rect x="6" y="14" width="28" height="5" fill="#f0c850"/><circle cx="12" cy="13" r="2.4" '
            'fill="#ffe070"/><circle cx="27" cy="12" r="2.4" fill="#ffe070"/></g>'
            '<g transform="rotate(-{{o}} 4 18)"><path d="M4 18 Q20 6 36 18 Z" fill="#94501e" stroke="#2a1404" '
            'stroke-width="1.4"/></g><rect x="17" y="20" width="6" height="7" fill="#d8a530" stroke="#6a4a10"/></g>\n'
            '  </g>\n'
            '</svg>\n')


def title_panel():
    # The pay table's title panel that a free machine rolls down now and
    # then: the game's name over a ship under sail (210 x 120).
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="210" height="120" viewBox="0 0 210 120">\n'
            '  <!-- The title panel of the pay table. -->\n'
            '  <rect width="210" height="120" fill="#10203a"/>\n'
            '  <rect x="2" y="2" width="206" height="116" fill="none" stroke="#e8b84a" stroke-width="2"/>\n'
            '  <text x="105" y="30" text-anchor="middle" font-family="DejaVu Serif" font-weight="bold" font-size="20" '
            'fill="#ffd86a" stroke="#6a3a08" stroke-width="0.7">PIRATE&#8217;S GOLD</text>\n'
            '  <path d="M20 100 Q105 90 190 100 L190 120 H20 Z" fill="#1a4a7a"/>\n'
            '  <path d="M60 92 H150 L140 104 H70 Z" fill="#6a3a18" stroke="#2a1404"/>\n'
            '  <path d="M104 40 V92" stroke="#3a2008" stroke-width="3"/>\n'
            '  <path d="M106 44 Q134 56 106 84 Z" fill="#f4eee0" stroke="#8a7a60"/>\n'
            '  <path d="M102 48 Q80 62 102 84 Z" fill="#f4eee0" stroke="#8a7a60"/>\n'
            '  <rect x="96" y="38" width="16" height="10" fill="#141414"/>\n'
            '  <circle cx="104" cy="43" r="2.4" fill="#f4eee0"/>\n'
            '  <text x="105" y="116" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" font-size="9" '
            'fill="#ffd86a">THREE X: HUNT THE TREASURE</text>\n'
            '</svg>\n')


def bonus_panel():
    # The bonus pay table rolled down for the bonus game: each treasure and
    # its coins for 1 to 4 coins bet (210 x 120).
    rows = [('coin', 'Gold coin', (5, 10, 15, 20)), ('sack', 'Sack of gold', (10, 20, 30, 40)),
            ('small', 'Small chest', (50, 100, 150, 200)), ('big', 'Big chest', (100, 200, 300, 400))]
    t = ['<svg xmlns="http://www.w3.org/2000/svg" width="210" height="120" viewBox="0 0 210 120">',
         '  <!-- The bonus pay table. -->',
         '  <rect width="210" height="120" fill="#2a1406"/>',
         '  <rect x="2" y="2" width="206" height="116" fill="none" stroke="#e8b84a" stroke-width="2"/>',
         '  <text x="105" y="16" text-anchor="middle" font-family="DejaVu Serif" font-weight="bold" font-size="12" '
         'fill="#ffd86a">TREASURE HUNT</text>']
    for i, (kind, name, pays) in enumerate(rows):
        y = 24 + i * 24
        t.append('  <text x="10" y="%d" font-family="DejaVu Sans" font-weight="bold" font-size="9" fill="#f4eee0">'
                 '%s</text>' % (y + 14, name))
        for k, p in enumerate(pays):
            t.append('  <text x="%d" y="%d" text-anchor="end" font-family="DejaVu Sans" font-weight="bold" '
                     'font-size="9" fill="#ffd86a">%d</text>' % (112 + 24 * k + 16, y + 14, p))
    t.append('</svg>')
    return '\n'.join(t) + '\n'


def roller():
    # The pay table's lower roller: a turned wooden rod with brass caps that
    # rides on the lower edge of the panel rolling down or up (218 x 12).
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="218" height="12" viewBox="0 0 218 12">\n'
            '  <!-- The pay table\'s roller. -->\n'
            '  <defs><linearGradient id="wood" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#b07a3a"/>'
            '<stop offset="0.45" stop-color="#7a4a1a"/><stop offset="1" stop-color="#3a1e08"/></linearGradient>'
            '<linearGradient id="brass" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fff0a0"/>'
            '<stop offset="0.5" stop-color="#d8a830"/><stop offset="1" stop-color="#6a4a10"/></linearGradient></defs>\n'
            '  <rect x="0" y="0" width="218" height="12" fill="#16203a"/>\n'
            '  <rect x="6" y="1.5" width="206" height="9" rx="3" fill="url(#wood)"/>\n'
            '  <path d="M20 3 H198 M30 8 H190" stroke="#c89050" stroke-width="0.6" stroke-opacity="0.6"/>\n'
            '  <rect x="0" y="0" width="9" height="12" rx="2" fill="url(#brass)" stroke="#4a3008" stroke-width="0.8"/>\n'
            '  <rect x="209" y="0" width="9" height="12" rx="2" fill="url(#brass)" stroke="#4a3008" '
            'stroke-width="0.8"/>\n'
            '</svg>\n')


def mega_notice():
    # The mega jackpot's notice: a parchment with a red wax seal, its title
    # and the labels of the lines the game writes in (amount, winner, where
    # from, date); 230 x 140.
    t = ['<svg xmlns="http://www.w3.org/2000/svg" width="230" height="140" viewBox="0 0 230 140">',
         '  <!-- The mega jackpot notice; the game writes the values beside the labels. -->',
         '  <defs><radialGradient id="paper" cx="0.5" cy="0.45" r="0.7"><stop offset="0" stop-color="#fbf0cc"/>'
         '<stop offset="0.75" stop-color="#ecd49a"/><stop offset="1" stop-color="#b88a48"/></radialGradient></defs>',
         '  <rect width="230" height="140" fill="#2a1406"/>',
         '  <path d="M6 8 Q60 2 115 7 Q170 12 224 6 L222 70 Q226 104 223 133 Q170 127 115 134 Q60 140 7 132 '
         'Q3 100 8 70 Z" fill="url(#paper)" stroke="#6a4010" stroke-width="1.5"/>',
         '  <path d="M14 16 H216 M14 128 H216" stroke="#8a5a20" stroke-width="1" stroke-dasharray="4 3"/>',
         '  <text x="115" y="33" text-anchor="middle" font-family="DejaVu Serif" font-weight="bold" font-size="17" '
         'fill="#8a1010">MEGA JACKPOT</text>',
         '  <path d="M40 40 H190" stroke="#8a1010" stroke-width="1.2"/>']
    for i, label in enumerate(('Amount', 'Winner', 'From', 'Date')):
        t.append('  <text x="18" y="%d" font-family="DejaVu Sans" font-weight="bold" font-size="11" '
                 'fill="#4a2a08">%s</text>' % (58 + i * 19, label))
        t.append('  <path d="M74 %d H196" stroke="#b08a50" stroke-width="0.8"/>' % (61 + i * 19))
    t += ['  <circle cx="203" cy="113" r="13" fill="#b01818" stroke="#600808" stroke-width="1.5"/>',
          '  <circle cx="203" cy="113" r="9" fill="none" stroke="#e04848" stroke-width="1"/>',
          '  <path d="M197 107 L209 119 M209 107 L197 119" stroke="#f4d0c0" stroke-width="2.2" '
          'stroke-linecap="round"/>',
          '</svg>']
    return '\n'.join(t) + '\n'


def main():
    write('strip.svg', strip(False))
    write('stripblur.svg', strip(True))
    write('cabinet.svg', cabinet())
    write('digits.svg', digits())
    write('handle.svg', handle())
    write('harbour.svg', harbour())
    write('mastleft.svg', mast(False))
    write('mastright.svg', mast(True))
    write('sign.svg', sign())
    write('bonusmark.svg', bonusmark())
    write('bonusflash.svg', bonus_flash())
    write('parrotfly.svg', parrot_fly())
    write('parrotrest.svg', parrot_rest())
    write('parrotwalk.svg', parrot_walk(False))
    write('parrotwalkback.svg', parrot_walk(True))
    write('fireworkgold.svg', firework('#ffc830', '#fff8d0'))
    write('fireworkred.svg', firework('#ff4040', '#ffe0e0'))
    write('fireworkblue.svg', firework('#50a0ff', '#e0f0ff'))
    write('claw.svg', claw())
    write('pirate.svg', pirate())
    write('sabre.svg', sabre())
    write('skull.svg', skull())
    write('dig.svg', dig())
    write('bonusitem.svg', bonus_item())
    write('titlepanel.svg', title_panel())
    write('bonuspanel.svg', bonus_panel())
    write('roller.svg', roller())
    write('meganotice.svg', mega_notice())


if __name__ == '__main__':
    main()
