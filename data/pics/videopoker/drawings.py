#!/usr/bin/env python3
# Video poker's drawings: the hall and one cabinet (drawn dark for the
# background and with every lamp lit for the lamps cut from it). Writes the
# SVG files beside it; run it by hand after changing a drawing. The places
# (xrs/qf_main.xrs) and the cabinet's inner layout below must agree with the
# script's controls and with the cards' places on the card table.
import os

HERE = os.path.dirname(os.path.abspath(__file__))

# The cabinet, relative to its place (280 x 440). The table shows the
# machine in the middle whole and its neighbours cut by the window's edges:
# the left one down to its cards 3 and 4, the right one to its cards 0 to 2.
W, H = 280, 440
MID = W // 2
LOGO = (10, 6, 260, 30)
PAY = (10, 40, 260, 110)      # header row, then win ids 10..2, 11 high each
PAY_NAME_W = 100              # the hands' names; five bet columns follow
PAY_COL_W = 32
GLASS = (10, 154, 260, 134)   # the cards' screen and the counters
HELD_Y = 158                  # the hold lamps over the cards
CARD_Y, CARD_W, CARD_H, CARD_STEP = 172, 46, 64, 52
COUNTERS = (10, 240, 260, 44)  # labels, then the digits at y 258
SIGN = (10, 320, 180, 14)
SLOT = (220, 318, 40, 16)
PANEL = (8, 338, 264, 64)     # the machine's buttons (the window's)
VALUE = (10, 413, 54, 16)
TRAY = (70, 412, 200, 18)

HANDS = [('ROYAL FLUSH', (250, 500, 750, 1000, 5000)),
         ('STR. FLUSH', (50, 100, 150, 200, 250)),
         ('4 OF A KIND', (20, 40, 60, 80, 100)),
         ('FULL HOUSE', (7, 14, 21, 28, 35)),
         ('FLUSH', (5, 10, 15, 20, 25)),
         ('STRAIGHT', (4, 8, 12, 16, 20)),
         ('3 OF A KIND', (3, 6, 9, 12, 15)),
         ('TWO PAIR', (2, 4, 6, 8, 10)),
         ('JACKS OR BETTER', (1, 2, 3, 4, 5))]


def write(name, text):
    with open(os.path.join(HERE, name), 'w') as f:
        f.write(text)


def room():
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="800" height="600" viewBox="0 0 800 600">\n'
            '  <!-- The video poker hall behind the three machines. -->\n'
            '  <defs><linearGradient id="w" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#06141e"/>'
            '<stop offset="1" stop-color="#123048"/></linearGradient>\n'
            '  <pattern id="c" width="24" height="24" patternUnits="userSpaceOnUse"><rect width="24" height="24" '
            'fill="#0a1a2a"/><path d="M12 2 L22 12 L12 22 L2 12 Z" fill="#16304a"/><circle cx="12" cy="12" r="3" '
            'fill="#b88a2a"/></pattern></defs>\n'
            '  <rect width="800" height="600" fill="url(#w)"/>\n'
            '  <rect y="44" width="800" height="2" fill="#e8b84a"/>\n'
            '  <rect y="440" width="800" height="160" fill="url(#c)"/>\n'
            '  <rect y="438" width="800" height="3" fill="#e8b84a"/>\n'
            '</svg>\n')


def cabinet():
    # The lamps take the colours given as values: dark in the background,
    # lit on the sheet the script cuts its lamps from.
    t = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' % (W, H, W, H),
         '  <!-- One video poker cabinet; the lamps take the colours given. -->',
         '  <defs>',
         '    <linearGradient id="body" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#0c2a52"/>'
         '<stop offset="0.5" stop-color="#1c4a8a"/><stop offset="1" stop-color="#08204a"/></linearGradient>',
         '    <linearGradient id="glass" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#0a3a24"/>'
         '<stop offset="1" stop-color="#06281a"/></linearGradient>',
         '  </defs>',
         '  <rect x="0" y="0" width="%d" height="%d" rx="12" fill="url(#body)" stroke="#020a1a" stroke-width="2"/>' % (W, H),
         '  <rect x="4" y="4" width="%d" height="%d" rx="9" fill="none" stroke="#e8b84a" stroke-width="1.5"/>'
         % (W - 8, H - 8)]
    x, y, w, h = LOGO
    t.append('  <rect x="%d" y="%d" width="%d" height="%d" rx="6" fill="{{logo}}" stroke="#e8b84a" stroke-width="1.5"/>'
             % (x, y, w, h))
    t.append('  <text x="%d" y="%d" text-anchor="middle" font-family="DejaVu Serif" font-weight="bold" font-size="16" '
             'letter-spacing="1" fill="{{logoInk}}" stroke="#5a2a00" stroke-width="0.5">JACKS OR BETTER</text>'
             % (MID, y + 21))
    x, y, w, h = PAY
    t.append('  <rect x="%d" y="%d" width="%d" height="%d" fill="#04102a" stroke="#e8b84a" stroke-width="1"/>'
             % (x, y, w, h))
    t.append('  <g font-family="DejaVu Sans" font-weight="bold" font-size="8.5" fill="#f0d890">')
    t.append('<text x="%d" y="%d">HAND</text>' % (x + 4, y + 8))
    for col in range(5):
        cx = x + PAY_NAME_W + col * PAY_COL_W
        t.append('<text x="%d" y="%d" text-anchor="middle">%d</text>' % (cx + PAY_COL_W // 2, y + 8, col + 1))
    t.append('</g>')
    # The bet's column: a lamp over the whole column.
    for col in range(5):
        cx = x + PAY_NAME_W + col * PAY_COL_W
        t.append('  <rect x="%d" y="%d" width="%d" height="%d" fill="{{column}}"/>'
                 % (cx + 1, y + 11, PAY_COL_W - 2, h - 12))
    for row, (name, pays) in enumerate(HANDS):
        ry = y + 11 + row * 11
        # The hand's name: the win lamp.
        t.append('  <rect x="%d" y="%d" width="%d" height="11" fill="{{row}}"/>' % (x + 1, ry, PAY_NAME_W - 1))
        t.append('  <text x="%d" y="%d" font-family="DejaVu Sans" font-weight="bold" font-size="8" '
                 'fill="{{rowInk}}">%s</text>' % (x + 4, ry + 8.5, name))
        for col, pay in enumerate(pays):
            cx = x + PAY_NAME_W + col * PAY_COL_W
            t.append('  <text x="%d" y="%d" text-anchor="end" font-family="DejaVu Sans" font-weight="bold" '
                     'font-size="8.5" fill="%s">%d</text>'
                     % (cx + PAY_COL_W - 3, ry + 8.5, '#ffe040' if (row == 0 and col == 4) else '{{payInk}}', pay))
        t.append('  <rect x="%d" y="%d" width="%d" height="0.6" fill="#2a4a7a"/>' % (x + 1, ry + 10.7, w - 2))
    for col in range(6):
        cx = x + PAY_NAME_W + col * PAY_COL_W
        t.append('  <rect x="%d" y="%d" width="0.8" height="%d" fill="#2a4a7a"/>' % (cx, y, h))
    x, y, w, h = GLASS
    t.append('  <rect x="%d" y="%d" width="%d" height="%d" rx="4" fill="url(#glass)" stroke="#c8c8c8" stroke-width="1.5"/>'
             % (x, y, w, h))
    for card in range(5):
        cx = MID + (card - 2) * CARD_STEP
        t.append('  <rect x="%d" y="%d" width="%d" height="11" rx="2" fill="{{held}}"/>'
                 % (cx - CARD_W // 2, HELD_Y, CARD_W))
        t.append('  <text x="%d" y="%d" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" '
                 'font-size="8" fill="{{heldInk}}">HELD</text>' % (cx, HELD_Y + 8.5))
        t.append('  <rect x="%d" y="%d" width="%d" height="%d" rx="3" fill="none" stroke="#2e6a48" stroke-width="1"/>'
                 % (cx - CARD_W // 2, CARD_Y, CARD_W, CARD_H))
    x, y, w, h = COUNTERS
    t.append('  <rect x="%d" y="%d" width="%d" height="%d" rx="3" fill="#0c0202" stroke="#5a5a5a" stroke-width="1"/>'
             % (x + 2, y, w - 4, h))
    t.append('  <g font-family="DejaVu Sans" font-weight="bold" font-size="7.5" fill="#e0c070">'
             '<text x="20" y="%d">WIN</text><text x="122" y="%d">BET</text><text x="180" y="%d">CREDITS</text></g>'
             % ((y + 12,) * 3))
    x, y, w, h = SIGN
    t.append('  <rect x="%d" y="%d" width="%d" height="%d" rx="3" fill="{{insert}}"/>' % (x, y, w, h))
    t.append('  <text x="%d" y="%d" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" font-size="9" '
             'fill="{{insertInk}}">INSERT COINS</text>' % (x + w // 2, y + 10.5))
    x, y, w, h = SLOT
    t.append('  <rect x="%d" y="%d" width="%d" height="%d" rx="3" fill="url(#body)" stroke="#d8d8d8" stroke-width="1"/>'
             '<rect x="%d" y="%d" width="4" height="%d" fill="#000"/>' % (x, y, w, h, x + w // 2 - 2, y + 3, h - 6))
    x, y, w, h = PANEL
    t.append('  <rect x="%d" y="%d" width="%d" height="%d" rx="4" fill="#06142a" stroke="#3a5a8a" stroke-width="1"/>'
             % (x, y, w, h))
    x, y, w, h = TRAY
    t.append('  <rect x="%d" y="%d" width="%d" height="%d" rx="5" fill="#101010" stroke="#c8c8c8" stroke-width="1.5"/>'
             % (x, y, w, h))
    x, y, w, h = VALUE
    t.append('  <rect x="%d" y="%d" width="%d" height="%d" fill="#1a1a1a"/>' % (x, y, w, h))
    t.append('</svg>')
    return '\n'.join(t) + '\n'


def signs():
    # The signs of the time between hands, lit, one under the other: they
    # light in the hold lamps' row over the cards (no card is held then), as
    # wide as the cards they stand over on each place (xrs/qf_main.xrs).
    rows = [('GAME OVER', 98, 8.5, '#c8102e', '#ffffff'),   # middle, cards 3 and 4
            ('GAME OVER', 87, 8.5, '#c8102e', '#ffffff'),   # left, as far as it shows
            ('GAME OVER', 46, 6.5, '#c8102e', '#ffffff'),   # right, card 2
            ('PLAY 5 COINS', 98, 8.5, '#ff8c1a', '#2a0a00')]  # middle and right, cards 0 and 1
    t = ['<svg xmlns="http://www.w3.org/2000/svg" width="100" height="48" viewBox="0 0 100 48">',
         '  <!-- The lit signs of the time between hands. -->']
    for row, (text, w, size, fill, ink) in enumerate(rows):
        y = row * 12
        t.append('  <rect x="0" y="%d" width="%d" height="11" rx="2" fill="%s"/>' % (y, w, fill))
        t.append('  <text x="%d" y="%.1f" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" '
                 'font-size="%.1f" fill="%s">%s</text>' % (w // 2, y + 8.5, size, ink, text))
    t.append('</svg>')
    return '\n'.join(t) + '\n'


def side(left):
    # The hall's end beyond the first or the last machine: a velvet curtain
    # (200 x 490) hanging from the gold rail, its free edge to the row.
    edge = 200 if left else 0
    t = ['<svg xmlns="http://www.w3.org/2000/svg" width="200" height="490" viewBox="0 0 200 490">',
         '  <!-- The curtain beyond the %s end of the row of machines. -->' % ('left' if left else 'right'),
         '  <defs><linearGradient id="v" x1="0" y1="0" x2="1" y2="0">']
    for i in range(9):
        t.append('<stop offset="%.3f" stop-color="%s"/>' % (i / 8, '#3a0a14' if i % 2 else '#6a1424'))
    t.append('</linearGradient></defs>')
    d = 'M0 0 H200 V490 H0 Z'
    if left:
        d = 'M8 0 H196 Q170 250 188 490 H0 V8 Z'
    else:
        d = 'M4 0 H200 V490 H12 Q30 250 4 0 Z'
    t.append('  <path d="%s" fill="url(#v)" stroke="#e8b84a" stroke-width="2"/>' % d)
    # The top-left pixel stays clear: it names the key colour.
    t.append('  <rect x="8" y="0" width="192" height="12" fill="#c8a040"/>')
    t.append('  <rect x="%d" y="300" width="14" height="40" rx="6" fill="#e8b84a" transform="rotate(%d %d 320)"/>'
             % (edge - 30 if left else 20, -20 if left else 20, edge - 23 if left else 27))
    t.append('</svg>')
    return '\n'.join(t) + '\n'


if __name__ == '__main__':
    write('room.svg', room())
    write('sideleft.svg', side(True))
    write('sideright.svg', side(False))
    write('cabinet.svg', cabinet())
    write('signs.svg', signs())
