#!/usr/bin/env python3
# The four-reel slot's drawings: the six reel symbols and the strip picture
# the reels turn (one picture for all four reels: each symbol stands at a
# frame of its own), the same strip in the half-light of the neighbouring
# machines, the cabinet (drawn dark for the background and lit for the lamps
# cut from it), the veil over the neighbours, the hall with its posters, the
# counters' digits and the coin-value sign.
# Writes the SVG files beside it; run it by hand after changing a drawing.
# The places (xrs/x3q_main.xrs) and the cabinet's layout below must agree
# with the script's controls.
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))

CELL_W, CELL_H = 48, 48  # one symbol; a reel shows two symbols' height
REEL_H = 96
# The strip picture's 22 cells: frame 2k + 1 shows cell k in the middle of
# the reel. Symbol 0 at cell 21 (frame 43), 1 at 11 (23), 2 at 7 (15), 3 at
# 3 (7), 4 at 1 (3), 5 at 5 (11); the other cells only pass by.
CELLS = [3, 4, 2, 3, 1, 5, 4, 2, 5, 3, 4, 1, 2, 4, 3, 5, 2, 3, 4, 1, 5, 0]

# The cabinet, relative to its place (250 x 442; the body is 226 wide).
MARQUEE = (8, 6, 210, 30)
STARS = [(10, 13), (28, 13), (182, 13), (200, 13)]
PAY = (8, 40, 210, 140)  # header row, then win ids 13..1, 10 high each
REELS = [(13, 190), (62, 190), (111, 190), (160, 190)]
BETS = [(10 + 42 * i, 336) for i in range(5)]
SIGN = (8, 356, 150, 16)
SLOT = (166, 355, 52, 18)
BUTTONS = [(10, 376, 68), (79, 376, 68), (148, 376, 68), (10, 402, 51), (62, 402, 51), (114, 402, 51),
           (166, 402, 51)]
TRAY = (8, 430, 150, 9)
VALUE = (164, 425, 54, 16)

# Pays of 1 to 5 coins by win id, and what each win shows.
ROWS = [(13, [0, 0, 0, 0], (1500, 3000, 4000, 5000, 10000)), (12, [0, 0, 0], (500, 1000, 1500, 2000, 2500)),
        (11, [1, 1, 1], (100, 200, 300, 400, 500)), (10, [2, 2, 2, 2], (60, 120, 180, 240, 300)),
        (9, [2, 2, 2], (40, 80, 120, 160, 200)), (8, [3, 3, 3, 3], (30, 60, 90, 120, 150)),
        (7, [3, 3, 3], (25, 50, 75, 100, 125)), (6, [4, 4, 4, 4], (20, 40, 60, 80, 100)),
        (5, [4, 4, 4], (15, 30, 45, 60, 75)), (4, [5, 5, 5, 5], (5, 10, 15, 20, 25)),
        (3, [5, 5, 5], (4, 8, 12, 16, 20)), (2, [5, 5], (3, 6, 9, 12, 15)), (1, [5], (2, 4, 6, 8, 10))]


def symbol(s):
    """Symbol s drawn in a 48 x 48 cell."""
    if s == 0:  # the blue diamond, the top symbol
        return ('<path d="M8 18 L16 8 H32 L40 18 L24 42 Z" fill="#2a8cff" stroke="#08306a" stroke-width="1.6"/>'
                '<path d="M8 18 H40 M16 8 L20 18 L24 42 L28 18 L32 8 M20 18 L24 8 L28 18" fill="none" '
                'stroke="#bfe2ff" stroke-width="1"/><circle cx="17" cy="13" r="2" fill="#ffffff"/>')
    if s == 1:  # the red seven
        return ('<text x="24" y="41" text-anchor="middle" font-family="DejaVu Serif" font-weight="bold" '
                'font-size="40" fill="#e0102a" stroke="#ffd84a" stroke-width="1.4">7</text>')
    if s == 2:  # the golden bell
        return ('<path d="M24 7 C14 7 13 18 12 28 L8 34 H40 L36 28 C35 18 34 7 24 7 Z" fill="#f4c430" '
                'stroke="#8a5a00" stroke-width="1.4"/><circle cx="24" cy="38" r="4" fill="#c88a10" '
                'stroke="#6a4000"/><path d="M18 12 Q16 20 16 27" stroke="#fff3b0" stroke-width="2" fill="none"/>')
    if s == 3:  # the bar
        return ('<rect x="5" y="16" width="38" height="16" rx="2" fill="#141414" stroke="#e8c060" stroke-width="1.4"/>'
                '<text x="24" y="28.5" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" '
                'font-size="11" fill="#f4e2b0">BAR</text>')
    if s == 4:  # the plum
        return ('<ellipse cx="24" cy="27" rx="14" ry="13" fill="#7a2a9a" stroke="#3a0a4a" stroke-width="1.4"/>'
                '<path d="M24 14 Q26 8 31 6" stroke="#4a7a1c" stroke-width="2" fill="none"/>'
                '<path d="M26 11 Q34 6 38 12 Q31 14 26 11 Z" fill="#5aa02c"/>'
                '<ellipse cx="18" cy="22" rx="3.5" ry="2.5" fill="#d8a8f0"/>')
    # the cherries
    return ('<path d="M16 30 Q20 12 32 8 M30 30 Q28 18 32 8" stroke="#2f7a1c" stroke-width="2.2" fill="none"/>'
            '<path d="M32 8 Q40 4 43 10 Q37 12 32 8 Z" fill="#3c9a24"/>'
            '<circle cx="15" cy="33" r="8" fill="#c8102e" stroke="#5a0010" stroke-width="1.2"/>'
            '<circle cx="31" cy="34" r="8" fill="#d81a36" stroke="#5a0010" stroke-width="1.2"/>'
            '<circle cx="12" cy="30" r="2.2" fill="#ffd0d8"/><circle cx="28" cy="31" r="2.2" fill="#ffd0d8"/>')


def write(name, text):
    with open(os.path.join(HERE, name), 'w') as f:
        f.write(text)


# The neighbours stand half outside the window, in the half-light of the hall:
# their cabinets and reels lie under a veil of this darkness.
NEIGHBOUR_SHADE = 0.42


def strip(blur, shade=0.0):
    # {{o}} is the strip's shift: frame f has o = 48 - 24 f.
    n = len(CELLS)
    cells = []
    for k in range(-2, n + 3):
        cells.append('<g transform="translate(0 %d)">%s</g>' % (k * CELL_H, symbol(CELLS[k % n])))
    filt = ''
    use = ''
    if blur:
        filt = ('<filter id="b" x="-10%" y="-10%" width="120%" height="120%">'
                '<feGaussianBlur stdDeviation="0 6"/></filter>')
        use = ' filter="url(#b)"'
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            '  <!-- A reel of the four-reel slot in its window; {{o}} moves the strip. -->\n'
            '  <defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#8c8a9a"/><stop offset="0.22" stop-color="#f2f2f8"/>'
            '<stop offset="0.78" stop-color="#f2f2f8"/><stop offset="1" stop-color="#8c8a9a"/></linearGradient>%s</defs>\n'
            '  <rect width="%d" height="%d" fill="url(#g)"/>\n'
            '  <g transform="translate(0 {{o}})"%s>%s</g>\n'
            '  <rect x="0" y="0" width="%d" height="%d" fill="none" stroke="#1a2a4a" stroke-width="2"/>\n'
            '%s'
            '</svg>\n' % (CELL_W, REEL_H, CELL_W, REEL_H, filt, CELL_W, REEL_H, use, ''.join(cells), CELL_W, REEL_H,
                          '  <rect width="%d" height="%d" fill="#000000" fill-opacity="%.2f"/>\n'
                          % (CELL_W, REEL_H, shade) if shade else ''))


def cabinet():
    # The lamps take their colours as values: dark for the background, lit
    # for the sheet the script cuts its lamps from; {{light}} is 1 for the
    # machine in the middle, 1 - NEIGHBOUR_SHADE for its neighbours.
    t = ['<svg xmlns="http://www.w3.org/2000/svg" width="250" height="442" viewBox="0 0 250 442">',
         '  <!-- One cabinet of the four-reel slot; the lamps take the colours given. -->',
         '  <defs>',
         '    <linearGradient id="body" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#0a1a4a"/>'
         '<stop offset="0.5" stop-color="#1c3a8a"/><stop offset="1" stop-color="#081440"/></linearGradient>',
         '    <linearGradient id="chrome" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#f4f4f4"/>'
         '<stop offset="0.5" stop-color="#8a8a8a"/><stop offset="1" stop-color="#d8d8d8"/></linearGradient>',
         '    %s' % ''.join('<g id="s%d">%s</g>' % (i, symbol(i)) for i in range(6)),
         '    <filter id="light" color-interpolation-filters="sRGB"><feComponentTransfer><feFuncR type="linear" slope="{{light}}"/>'
         '<feFuncG type="linear" slope="{{light}}"/><feFuncB type="linear" slope="{{light}}"/>'
         '</feComponentTransfer></filter>',
         '  </defs>',
         '  <g filter="url(#light)">',
         '  <rect x="0" y="0" width="226" height="442" rx="12" fill="url(#body)" stroke="#020818" stroke-width="2"/>',
         '  <rect x="4" y="4" width="218" height="434" rx="9" fill="none" stroke="#c0c8e8" stroke-width="1.5"/>']
    x, y, w, h = MARQUEE
    t.append('  <rect x="%d" y="%d" width="%d" height="%d" rx="6" fill="{{logo}}" stroke="#c0c8e8" stroke-width="1.5"/>'
             % (x, y, w, h))
    t.append('  <text x="113" y="%d" text-anchor="middle" font-family="DejaVu Serif" font-weight="bold" font-size="12" '
             'letter-spacing="1" fill="{{logoInk}}" stroke="#001a40" stroke-width="0.5">DIAMOND FOURS</text>' % (y + 21))
    for sx, sy in STARS:
        t.append('  <g transform="translate(%d %d) scale(0.3)"><use href="#s0" x="-24" y="-24"/></g>' % (sx + 8, sy + 8))
        t.append('  <circle cx="%d" cy="%d" r="7" fill="{{star}}" fill-opacity="{{starGlow}}"/>' % (sx + 8, sy + 8))
    x, y, w, h = PAY
    t.append('  <rect x="%d" y="%d" width="%d" height="%d" fill="#040a1c" stroke="#c0c8e8" stroke-width="1"/>'
             % (x, y, w, h))
    t.append('  <rect x="%d" y="%d" width="%d" height="10" fill="{{payHead}}"/>' % (x, y, w))
    cols = (104, 130, 156, 182, 214)
    head = ''.join('<text x="%d" y="%d" text-anchor="end">%s</text>' % (cx, y + 8, lbl)
                   for cx, lbl in zip(cols, ('1', '2', '3', '4', '5')))
    t.append('  <g font-family="DejaVu Sans" font-weight="bold" font-size="7" fill="{{payHeadInk}}">'
             '<text x="14" y="%d">PAYS FOR COINS</text>%s</g>' % (y + 8, head))
    for win, syms, pays in ROWS:
        ry = y + 10 + (13 - win) * 10
        t.append('  <rect x="%d" y="%d" width="%d" height="10" fill="{{row}}"/>' % (x + 1, ry, w - 2))
        for i, s in enumerate(syms):
            t.append('  <g transform="translate(%d %d) scale(0.2)"><use href="#s%d"/></g>' % (14 + i * 11, ry, s))
        if len(syms) < 4:
            t.append('  <text x="%d" y="%d" font-family="DejaVu Sans" font-size="6.5" fill="{{rowInk}}">ANY</text>'
                     % (16 + len(syms) * 11, ry + 7.5))
        for i, p in enumerate(pays):
            t.append('  <text x="%d" y="%d" text-anchor="end" font-family="DejaVu Sans" font-weight="bold" '
                     'font-size="7" fill="{{rowInk}}">%d</text>' % (cols[i], ry + 8, p))
    # The reel window with its pay line's arrows.
    t.append('  <rect x="8" y="184" width="210" height="108" rx="4" fill="#05050a" stroke="url(#chrome)" '
             'stroke-width="3"/>')
    for rx, ry in REELS:
        t.append('  <rect x="%d" y="%d" width="48" height="96" fill="#d8d8e0"/>' % (rx, ry))
    t.append('  <path d="M8 232 L12 238 L8 244 Z M218 232 L214 238 L218 244 Z" fill="#ff3a3a"/>')
    t.append('  <g font-family="DejaVu Sans" font-weight="bold" font-size="8" fill="#a8c8ff">'
             '<text x="12" y="300">WIN</text><text x="102" y="300">BET</text><text x="128" y="300">CREDITS</text></g>')
    for bx, bw in ((12, 84), (102, 18), (128, 86)):
        t.append('  <rect x="%d" y="302" width="%d" height="26" rx="2" fill="#02040c" stroke="#3a4a6a"/>' % (bx, bw))
    for i, (bx, by) in enumerate(BETS):
        t.append('  <rect x="%d" y="%d" width="40" height="16" rx="3" fill="{{bet}}" stroke="#c0c8e8"/>' % (bx, by))
        t.append('  <text x="%d" y="%d" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" '
                 'font-size="8" fill="{{betInk}}">BET %d</text>' % (bx + 20, by + 11.5, i + 1))
    x, y, w, h = SIGN
    t.append('  <rect x="%d" y="%d" width="%d" height="%d" rx="3" fill="{{insert}}" stroke="#c0c8e8"/>' % (x, y, w, h))
    t.append('  <text x="%d" y="%d" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" font-size="10" '
             'letter-spacing="1" fill="{{insertInk}}">INSERT COINS</text>' % (x + w / 2, y + 12))
    x, y, w, h = SLOT
    t.append('  <rect x="%d" y="%d" width="%d" height="%d" rx="3" fill="url(#chrome)" stroke="#3a3a3a"/>' % (x, y, w, h))
    t.append('  <rect x="%d" y="%d" width="4" height="12" rx="1" fill="#101010"/>' % (x + 14, y + 3))
    t.append('  <rect x="%d" y="%d" width="20" height="4" rx="1" fill="#101010"/>' % (x + 26, y + 7))
    for bx, by, bw in BUTTONS:
        t.append('  <rect x="%d" y="%d" width="%d" height="24" rx="4" fill="#0a0c2a" stroke="#3a4a8a"/>' % (bx, by, bw))
    x, y, w, h = TRAY
    t.append('  <rect x="%d" y="%d" width="%d" height="%d" rx="4" fill="#141414" stroke="url(#chrome)" '
             'stroke-width="2"/>' % (x, y, w, h))
    x, y, w, h = VALUE
    t.append('  <rect x="%d" y="%d" width="%d" height="%d" rx="3" fill="#1a1a1a" stroke="#3a4a6a"/>' % (x, y, w, h))
    # The lever beside the body, pulled by the "Pull" button.
    t.append('  <rect x="222" y="230" width="14" height="40" rx="4" fill="url(#chrome)" stroke="#3a3a3a"/>')
    t.append('  <line x1="232" y1="250" x2="238" y2="170" stroke="#d8d8d8" stroke-width="4" stroke-linecap="round"/>')
    t.append('  <circle cx="238" cy="168" r="8" fill="#2a6aff" stroke="#08205a"/>')
    t.append('  <circle cx="235" cy="165" r="2.4" fill="#c0d8ff"/>')
    t.append('  </g>')
    t.append('</svg>')
    return '\n'.join(t) + '\n'


def digits():
    # Frames 0 to 9 the digits; frame 10 stays dark; 11 to 17 the win flash,
    # a bar of light that sweeps up the cell and flares white at the top.
    w = 18 * 14
    t = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="22" viewBox="0 0 %d 22">' % (w, w),
         '  <!-- The counters\' digits 0 to 9, 14 x 22 each, blue on black, a dark frame and the',
         '       seven frames of the win flash. -->',
         '  <rect width="%d" height="22" fill="#02040c"/>' % w]
    for d in range(10):
        t.append('  <text x="%d" y="19" text-anchor="middle" font-family="DejaVu Sans Mono" font-weight="bold" '
                 'font-size="21" fill="#40c0ff">%d</text>' % (d * 14 + 7, d))
    colours = ['#1e5a9a', '#2a78c8', '#40a0f0', '#70c8ff', '#a8e4ff', '#e0f6ff', '#ffffff']
    for k, colour in enumerate(colours):
        x = (11 + k) * 14
        top = 18 - k * 3
        t.append('  <rect x="%d" y="%d" width="10" height="%d" rx="2" fill="%s"/>' % (x + 2, top, 22 - top - 1, colour))
    t.append('</svg>')
    return '\n'.join(t) + '\n'


# As wide as what the window shows of a neighbour (the left one up to his
# lever, the right one from his edge) and a fold more.
CURTAIN_W = (112, 128)


def side(mirror):
    # A blue velvet curtain with a silver rope where no machine stands; it
    # covers what the window shows of a neighbour, from the edge of the
    # window in, down to the panel.
    w = CURTAIN_W[1 if mirror else 0]
    tr = ' transform="translate(%d 0) scale(-1 1)"' % w if mirror else ''
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="490" viewBox="0 0 %d 490">\n'
            '  <!-- The curtain beside the last machine of the row. -->\n'
            '  <defs><linearGradient id="v" x1="0" y1="0" x2="1" y2="0">'
            '<stop offset="0" stop-color="#040a3a"/><stop offset="0.15" stop-color="#14208a"/>'
            '<stop offset="0.3" stop-color="#060c4a"/><stop offset="0.45" stop-color="#1a2a9a"/>'
            '<stop offset="0.6" stop-color="#080e50"/><stop offset="0.75" stop-color="#16228e"/>'
            '<stop offset="0.9" stop-color="#060a40"/><stop offset="1" stop-color="#101a70"/></linearGradient></defs>\n'
            '  <g%s>\n'
            '    <path d="M0 46 H%d Q%d 260 %d 490 H0 Z" fill="url(#v)"/>\n'
            '    <path d="M0 46 H%d V64 H0 Z" fill="#0a126a" stroke="#c0c8e8" stroke-width="2"/>\n'
            '    <path d="M0 250 Q%d 284 %d 254" fill="none" stroke="#c0c8e8" stroke-width="6" stroke-linecap="round"/>\n'
            '    <circle cx="%d" cy="258" r="9" fill="#d8e0f0" stroke="#6a7a9a"/>\n'
            '    <path d="M%d 266 L%d 298 H%d L%d 266 Z" fill="#c0c8e8"/>\n'
            '  </g>\n'
            '</svg>\n' % (w, w, tr, w - 4, w - 14, w - 2, w - 2, w * 0.45, w - 14, w - 14, w - 19, w - 22, w - 6,
                          w - 9))


# The hall's two posters between the machines: their left edges, and the
# place and size of each.
POSTERS = [(118, 96, 130, 206), (540, 96, 130, 206)]


def poster(x, y, w, h):
    # A framed poster of the top win, lit from above.
    cx = x + w / 2
    return ('  <g>\n'
            '    <rect x="%d" y="%d" width="%d" height="%d" rx="6" fill="#060a24" stroke="#c0c8e8" stroke-width="2"/>\n'
            '    <rect x="%d" y="%d" width="%d" height="%d" rx="4" fill="url(#p)" stroke="#3a4a8a"/>\n'
            '    <g transform="translate(%.1f %d) scale(1.5)"><use href="#d" x="-24" y="0"/></g>\n'
            '    <g font-family="DejaVu Serif" font-weight="bold" text-anchor="middle" fill="#ffd870" '
            'stroke="#3a2400" stroke-width="0.5">\n'
            '      <text x="%.1f" y="%d" font-size="15" letter-spacing="2">FOUR</text>\n'
            '      <text x="%.1f" y="%d" font-size="15" letter-spacing="1">DIAMONDS</text>\n'
            '      <text x="%.1f" y="%d" font-size="11" fill="#c8d8ff" stroke="none">PAY</text>\n'
            '      <text x="%.1f" y="%d" font-size="24" fill="#ffffff" stroke="#2a8cff" stroke-width="1">10000</text>\n'
            '    </g>\n'
            '    <path d="M%d %d H%d" stroke="#ffe8a0" stroke-width="3" stroke-linecap="round" opacity="0.8"/>\n'
            '  </g>\n' % (x, y, w, h, x + 6, y + 6, w - 12, h - 12, cx, y + 16, cx, y + 108, cx, y + 128, cx, y + 150,
                           cx, y + 180, x + 20, y - 4, x + w - 20))


def room():
    # The hall behind the machines (800 x 600; the panel covers the bottom).
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="800" height="600" viewBox="0 0 800 600">\n'
            '  <!-- The slot hall behind the three machines, with a poster between each two. -->\n'
            '  <defs><linearGradient id="w" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#0a0c22"/>'
            '<stop offset="1" stop-color="#1a2044"/></linearGradient>\n'
            '  <linearGradient id="p" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#1c2c6a"/>'
            '<stop offset="1" stop-color="#0a1236"/></linearGradient>\n'
            '  <g id="d">%s</g>\n'
            '  <pattern id="c" width="24" height="24" patternUnits="userSpaceOnUse"><rect width="24" height="24" '
            'fill="#0a1230"/><path d="M12 2 L22 12 L12 22 L2 12 Z" fill="#18244a"/><circle cx="12" cy="12" r="3" '
            'fill="#6a8ac8"/></pattern></defs>\n'
            '  <rect width="800" height="600" fill="url(#w)"/>\n'
            '  <rect y="44" width="800" height="2" fill="#c0c8e8"/>\n'
            '%s'
            '  <rect y="440" width="800" height="160" fill="url(#c)"/>\n'
            '  <rect y="438" width="800" height="3" fill="#c0c8e8"/>\n'
            '</svg>\n' % (symbol(0), ''.join(poster(*p) for p in POSTERS)))


def sign():
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="54" height="16" viewBox="0 0 54 16">\n'
            '  <!-- The coin value sign under a machine. -->\n'
            '  <rect x="0.5" y="0.5" width="53" height="15" rx="3" fill="#1a1a1a" stroke="#c0c8e8"/>\n'
            '  <text x="27" y="12" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" font-size="10" '
            'fill="#a8d0ff">{{v}}</text>\n'
            '</svg>\n')


def main():
    write('strip.svg', strip(False))
    write('stripblur.svg', strip(True))
    write('stripside.svg', strip(False, NEIGHBOUR_SHADE))
    write('stripsideblur.svg', strip(True, NEIGHBOUR_SHADE))
    write('cabinet.svg', cabinet())
    write('digits.svg', digits())
    write('sideleft.svg', side(False))
    write('sideright.svg', side(True))
    write('room.svg', room())
    write('sign.svg', sign())


if __name__ == '__main__':
    main()
