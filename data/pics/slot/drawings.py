#!/usr/bin/env python3
# The three-reel slot's drawings: the reel symbols and the strip they sit on,
# the cabinet (drawn dark for the background and lit for the lamps cut from
# it), the digit sheet of the counters, the handle, the side curtains, the
# coin buckets and the coin-value sign. Writes the SVG files beside it; run
# it by hand after changing a drawing. The places (xrs/vz_main.xrs) and the
# cabinet's inner layout below must agree with the script's controls.
import os

HERE = os.path.dirname(os.path.abspath(__file__))

# The strip of the reels, stop 0 first (the game's strip of every reel).
STRIP = [0, 3, 0, 2, 0, 1, 0, 4, 0, 3, 0, 5, 0, 2, 0, 4, 0, 1, 0, 2, 0, 6]
CELL_W, CELL_H = 62, 48  # one stop; a reel shows two stops' height
REEL_H = 96

# The cabinet, relative to its place (250 x 440; the body is 226 wide, the
# handle stands beside it).
LOGO = (8, 6, 210, 38)
STARS = [(12, 17), (34, 17), (176, 17), (198, 17)]
PAY = (8, 48, 210, 120)  # header row, then win ids 9..1, 12 high each
REELS = [(14, 176), (82, 176), (150, 176)]
BETS = [(10, 320), (82, 320), (154, 320)]
SIGN = (8, 340, 160, 16)
SLOT = (174, 338, 44, 20)
TRAY = (8, 422, 150, 16)
VALUE = (164, 421, 54, 16)
BUTTONS = [(10, 360), (80, 360), (150, 360), (10, 390), (80, 390), (150, 390)]


def symbol(s):
    """Symbol s drawn in a 62 x 48 cell."""
    if s == 0:
        return ''
    if s == 1:  # cherries
        return ('<path d="M24 30 Q28 12 40 8 M38 30 Q36 18 40 8" stroke="#2f7a1c" stroke-width="2.4" fill="none"/>'
                '<path d="M40 8 Q48 4 52 10 Q46 12 40 8 Z" fill="#3c9a24"/>'
                '<circle cx="23" cy="33" r="8" fill="#c8102e" stroke="#5a0010" stroke-width="1.2"/>'
                '<circle cx="39" cy="34" r="8" fill="#d81a36" stroke="#5a0010" stroke-width="1.2"/>'
                '<circle cx="20" cy="30" r="2.2" fill="#ffd0d8"/><circle cx="36" cy="31" r="2.2" fill="#ffd0d8"/>')
    if s in (2, 3, 4):  # one, two or three bars
        n = s - 1
        h = 11
        top = 24 - (n * h + (n - 1) * 3) / 2
        out = ''
        for i in range(n):
            y = top + i * (h + 3)
            out += ('<rect x="9" y="%.1f" width="44" height="%d" rx="2" fill="#141414" stroke="#e8c060" stroke-width="1.2"/>'
                    '<text x="31" y="%.1f" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" '
                    'font-size="9" fill="#f4e2b0">BAR</text>' % (y, h, y + 8.6))
        return out
    if s == 5:  # the seven
        return ('<text x="31" y="42" text-anchor="middle" font-family="DejaVu Serif" font-weight="bold" font-size="44" '
                'fill="#e0102a" stroke="#ffd84a" stroke-width="1.6">7</text>')
    # the star, the top symbol
    import math
    pts = []
    for i in range(10):
        r = 20 if i % 2 == 0 else 8.5
        a = math.radians(-90 + 36 * i)
        pts.append('%.1f,%.1f' % (31 + r * math.cos(a), 25 + r * math.sin(a)))
    return ('<polygon points="%s" fill="#ffd23a" stroke="#a86a00" stroke-width="1.4"/>'
            '<circle cx="27" cy="20" r="3" fill="#fff6c0"/>' % ' '.join(pts))


def write(name, text):
    with open(os.path.join(HERE, name), 'w') as f:
        f.write(text)


def strip(blur):
    # Frame f (0..43) of a reel shows stop (f - 1) / 2 in its middle: the
    # strip moves by half a stop a frame; {{o}} is the strip's shift.
    cells = []
    for k in range(-2, len(STRIP) + 3):
        s = STRIP[k % len(STRIP)]
        cells.append('<g transform="translate(0 %d)">%s</g>' % (k * CELL_H, symbol(s)))
    filt = ''
    use = ''
    if blur:
        filt = ('<filter id="b" x="-10%" y="-10%" width="120%" height="120%">'
                '<feGaussianBlur stdDeviation="0 7"/></filter>')
        use = ' filter="url(#b)"'
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            '  <!-- A reel of the three-reel slot in its window; {{o}} moves the strip. -->\n'
            '  <defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#9a9486"/><stop offset="0.22" stop-color="#f4f0e4"/>'
            '<stop offset="0.78" stop-color="#f4f0e4"/><stop offset="1" stop-color="#9a9486"/></linearGradient>%s</defs>\n'
            '  <rect width="%d" height="%d" fill="url(#g)"/>\n'
            '  <g transform="translate(0 {{o}})"%s>%s</g>\n'
            '  <rect width="%d" height="%d" fill="url(#g)" fill-opacity="0.0"/>\n'
            '  <rect x="0" y="0" width="%d" height="%d" fill="none" stroke="#3a2a10" stroke-width="2"/>\n'
            '</svg>\n' % (CELL_W, REEL_H, CELL_W, REEL_H, filt, CELL_W, REEL_H, use, ''.join(cells), CELL_W, REEL_H,
                          CELL_W, REEL_H))


def pay_bars(n, x, y):
    # A bar symbol of the pay table: the reel's bars shrunk to a 12-high row
    # would be lines too thin to count, so the table draws them as bold
    # bright stripes, one, two or three, with the count beside them.
    out = '  <g>'
    h = {1: 5.0, 2: 3.4, 3: 2.4}[n]
    gap = {1: 0.0, 2: 1.6, 3: 1.2}[n]
    top = y + 6 - (n * h + (n - 1) * gap) / 2
    for i in range(n):
        out += ('<rect x="%d" y="%.1f" width="8" height="%.1f" fill="{{rowInk}}"/>' % (x, top + i * (h + gap), h))
    out += ('<text x="%d" y="%d" font-family="DejaVu Sans" font-weight="bold" font-size="8" '
            'fill="{{rowInk}}">%d</text></g>' % (x + 9, y + 9, n))
    return out


def cabinet():
    # {{lit}} 1: every lamp lit (the sheet the script cuts its lamps from);
    # 0: the dark cabinet of the background. The colours come as values.
    t = ['<svg xmlns="http://www.w3.org/2000/svg" width="250" height="440" viewBox="0 0 250 440">',
         '  <!-- One cabinet of the three-reel slot; the lamps take the colours given. -->',
         '  <defs>',
         '    <linearGradient id="body" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#5a0c14"/>'
         '<stop offset="0.5" stop-color="#9a1c26"/><stop offset="1" stop-color="#4a0810"/></linearGradient>',
         '    <linearGradient id="chrome" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#f4f4f4"/>'
         '<stop offset="0.5" stop-color="#8a8a8a"/><stop offset="1" stop-color="#d8d8d8"/></linearGradient>',
         '    <g id="s1">%s</g><g id="s2">%s</g><g id="s3">%s</g><g id="s4">%s</g><g id="s5">%s</g><g id="s6">%s</g>'
         % tuple(symbol(i) for i in range(1, 7)),
         '  </defs>',
         '  <rect x="0" y="0" width="226" height="440" rx="12" fill="url(#body)" stroke="#2a0206" stroke-width="2"/>',
         '  <rect x="4" y="4" width="218" height="432" rx="9" fill="none" stroke="#e8b84a" stroke-width="1.5"/>']
    x, y, w, h = LOGO
    t.append('  <rect x="%d" y="%d" width="%d" height="%d" rx="6" fill="{{logo}}" stroke="#e8b84a" stroke-width="1.5"/>'
             % (x, y, w, h))
    t.append('  <text x="113" y="%d" text-anchor="middle" font-family="DejaVu Serif" font-weight="bold" font-size="14" '
             'letter-spacing="1" fill="{{logoInk}}" stroke="#5a2a00" stroke-width="0.6">STAR SEVENS</text>' % (y + 26))
    for sx, sy in STARS:
        t.append('  <g transform="translate(%d %d) scale(0.26)"><use href="#s6" x="-31" y="-25"/></g>' % (sx + 8, sy + 8))
        t.append('  <circle cx="%d" cy="%d" r="7" fill="{{star}}" fill-opacity="{{starGlow}}"/>' % (sx + 8, sy + 8))
    x, y, w, h = PAY
    t.append('  <rect x="%d" y="%d" width="%d" height="%d" fill="#140406" stroke="#e8b84a" stroke-width="1"/>'
             % (x, y, w, h))
    t.append('  <rect x="%d" y="%d" width="%d" height="12" fill="{{payHead}}"/>' % (x, y, w))
    t.append('  <g font-family="DejaVu Sans" font-weight="bold" font-size="8.5" fill="{{payHeadInk}}">'
             '<text x="14" y="%d">PAYS</text><text x="120" y="%d" text-anchor="end">1 COIN</text>'
             '<text x="168" y="%d" text-anchor="end">2</text><text x="212" y="%d" text-anchor="end">3</text></g>'
             % ((y + 9,) * 4))
    rows = [(9, [6, 6, 6], (1000, 2000, 5000)), (8, [5, 5, 5], (250, 500, 750)), (7, [4, 4, 4], (50, 100, 150)),
            (6, [3, 3, 3], (25, 50, 75)), (5, [2, 2, 2], (10, 20, 30)), (4, [1, 1, 1], (10, 20, 30)),
            (3, 'ANY BAR', (4, 8, 12)), (2, [1, 1], (4, 8, 12)), (1, [1], (2, 4, 6))]
    for win, syms, pays in rows:
        ry = y + 12 + (9 - win) * 12
        t.append('  <rect x="%d" y="%d" width="%d" height="12" fill="{{row}}"/>' % (x + 1, ry, w - 2))
        if isinstance(syms, str):
            t.append('  <text x="14" y="%d" font-family="DejaVu Sans" font-weight="bold" font-size="8.5" '
                     'fill="{{rowInk}}">%s</text>' % (ry + 9, syms))
        else:
            for i, s in enumerate(syms):
                if s in (2, 3, 4):
                    t.append(pay_bars(s - 1, 14 + i * 16, ry))
                else:
                    t.append('  <g transform="translate(%d %d) scale(0.22)"><use href="#s%d"/></g>' % (14 + i * 16, ry, s))
        for i, p in enumerate(pays):
            t.append('  <text x="%d" y="%d" text-anchor="end" font-family="DejaVu Sans" font-weight="bold" '
                     'font-size="8.5" fill="{{rowInk}}">%d</text>' % ((120, 168, 212)[i], ry + 9, p))
    # The reel window with its pay line's arrows.
    t.append('  <rect x="8" y="170" width="210" height="108" rx="4" fill="#0a0a0a" stroke="url(#chrome)" '
             'stroke-width="3"/>')
    for rx, ry in REELS:
        t.append('  <rect x="%d" y="%d" width="62" height="96" fill="#d8d2c0"/>' % (rx, ry))
    t.append('  <path d="M8 218 L13 224 L8 230 Z M218 218 L213 224 L218 230 Z" fill="#ff3a3a"/>')
    # Counters.
    t.append('  <g font-family="DejaVu Sans" font-weight="bold" font-size="8" fill="#f4d27a">'
             '<text x="14" y="288">WIN</text><text x="102" y="288">BET</text><text x="132" y="288">CREDITS</text></g>')
    for bx, bw in ((14, 68), (102, 18), (132, 84)):
        t.append('  <rect x="%d" y="290" width="%d" height="26" rx="2" fill="#0c0202" stroke="#5a4a3a"/>' % (bx, bw))
    for i, (bx, by) in enumerate(BETS):
        t.append('  <rect x="%d" y="%d" width="62" height="16" rx="3" fill="{{bet}}" stroke="#e8b84a"/>' % (bx, by))
        t.append('  <text x="%d" y="%d" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" '
                 'font-size="9" fill="{{betInk}}">%s</text>' % (bx + 31, by + 11.5, ('1 COIN', '2 COINS', '3 COINS')[i]))
    x, y, w, h = SIGN
    t.append('  <rect x="%d" y="%d" width="%d" height="%d" rx="3" fill="{{insert}}" stroke="#e8b84a"/>' % (x, y, w, h))
    t.append('  <text x="%d" y="%d" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" font-size="10" '
             'letter-spacing="1" fill="{{insertInk}}">INSERT COINS</text>' % (x + w / 2, y + 12))
    x, y, w, h = SLOT
    t.append('  <rect x="%d" y="%d" width="%d" height="%d" rx="3" fill="url(#chrome)" stroke="#3a3a3a"/>' % (x, y, w, h))
    t.append('  <rect x="%d" y="%d" width="4" height="14" rx="1" fill="#101010"/>' % (x + 20, y + 3))
    for bx, by in BUTTONS:
        t.append('  <rect x="%d" y="%d" width="66" height="26" rx="4" fill="#2a0a0c" stroke="#6a3a2a"/>' % (bx, by))
    x, y, w, h = TRAY
    t.append('  <rect x="%d" y="%d" width="%d" height="%d" rx="5" fill="#141414" stroke="url(#chrome)" '
             'stroke-width="2"/>' % (x, y, w, h))
    x, y, w, h = VALUE
    t.append('  <rect x="%d" y="%d" width="%d" height="%d" rx="3" fill="#1a1a1a" stroke="#5a4a3a"/>' % (x, y, w, h))
    # The handle's bracket beside the body (the handle itself is animated).
    t.append('  <rect x="222" y="218" width="14" height="40" rx="4" fill="url(#chrome)" stroke="#3a3a3a"/>')
    t.append('</svg>')
    return '\n'.join(t) + '\n'


def digits():
    t = ['<svg xmlns="http://www.w3.org/2000/svg" width="140" height="22" viewBox="0 0 140 22">',
         '  <!-- The counters\' digits 0 to 9, 14 x 22 each, red on black. -->',
         '  <rect width="140" height="22" fill="#0c0202"/>']
    for d in range(10):
        t.append('  <text x="%d" y="19" text-anchor="middle" font-family="DejaVu Sans Mono" font-weight="bold" '
                 'font-size="21" fill="#ff3020">%d</text>' % (d * 14 + 7, d))
    t.append('</svg>')
    return '\n'.join(t) + '\n'


def handle():
    # Six frames of 24 x 150 side by side: the lever on its pivot at (8, 75)
    # pulled from upright down through the front, the red knob nearest at
    # the end.
    import math
    t = ['<svg xmlns="http://www.w3.org/2000/svg" width="144" height="150" viewBox="0 0 144 150">',
         '  <!-- The handle of the three-reel slot pulled in six steps. -->']
    for f in range(6):
        a = math.radians(f * 32)
        ky = 75 - 62 * math.cos(a)
        r = 8 + 2.5 * math.sin(a)
        t.append('  <g transform="translate(%d 0)">' % (f * 24))
        t.append('    <line x1="8" y1="75" x2="12" y2="%.1f" stroke="#d8d8d8" stroke-width="4" stroke-linecap="round"/>' % ky)
        t.append('    <circle cx="8" cy="75" r="5" fill="#7a7a7a" stroke="#2a2a2a"/>')
        t.append('    <circle cx="12" cy="%.1f" r="%.1f" fill="#d0102a" stroke="#5a0010"/>' % (ky, r))
        t.append('    <circle cx="%.1f" cy="%.1f" r="2.4" fill="#ffc0c8"/>' % (10, ky - 3))
        t.append('  </g>')
    t.append('</svg>')
    return '\n'.join(t) + '\n'


def side(mirror):
    # A velvet curtain with a gold rope where no machine stands (262 x 490,
    # the key green around it).
    tr = ' transform="translate(262 0) scale(-1 1)"' if mirror else ''
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="262" height="490" viewBox="0 0 262 490">\n'
            '  <!-- The curtain beside the last machine of the row. -->\n'
            '  <defs><linearGradient id="v" x1="0" y1="0" x2="1" y2="0">'
            '<stop offset="0" stop-color="#3a0408"/><stop offset="0.15" stop-color="#8a1420"/>'
            '<stop offset="0.3" stop-color="#4a060c"/><stop offset="0.45" stop-color="#9a1a26"/>'
            '<stop offset="0.6" stop-color="#50080e"/><stop offset="0.75" stop-color="#8e1622"/>'
            '<stop offset="0.9" stop-color="#40060a"/><stop offset="1" stop-color="#70101a"/></linearGradient></defs>\n'
            '  <g%s>\n'
            '    <path d="M2 2 H250 Q236 240 254 490 H2 Z" fill="url(#v)"/>\n'
            '    <path d="M3 3 H259 V26 H3 Z" fill="#6a0a12" stroke="#e8b84a" stroke-width="2"/>\n'
            '    <path d="M0 250 Q120 290 236 252" fill="none" stroke="#e8b84a" stroke-width="7" stroke-linecap="round"/>\n'
            '    <circle cx="236" cy="258" r="10" fill="#f0c850" stroke="#8a6a10"/>\n'
            '    <path d="M230 266 L226 300 H246 L242 266 Z" fill="#e8b84a"/>\n'
            '  </g>\n'
            '</svg>\n' % tr)


def buckets():
    # Two coin buckets side by side, 30 x 28 each with 3 between.
    t = ['<svg xmlns="http://www.w3.org/2000/svg" width="63" height="28" viewBox="0 0 63 28">',
         '  <!-- The coin buckets of the machines. -->']
    for x in (0, 33):
        t.append('  <path d="M%d 6 H%d L%d 27 H%d Z" fill="#c8c8c8" stroke="#3a3a3a"/>' % (x + 1, x + 29, x + 25, x + 5))
        t.append('  <ellipse cx="%d" cy="6" rx="14" ry="4" fill="#f0c24e" stroke="#8a6a10"/>' % (x + 15))
        t.append('  <circle cx="%d" cy="4" r="3" fill="#ffe68a"/>' % (x + 11))
    t.append('</svg>')
    return '\n'.join(t) + '\n'


def sign():
    # The coin value of the table on a small plate; {{v}} is its text.
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="54" height="16" viewBox="0 0 54 16">\n'
            '  <!-- The coin value sign under a machine. -->\n'
            '  <rect x="0.5" y="0.5" width="53" height="15" rx="3" fill="#1a1a1a" stroke="#e8b84a"/>\n'
            '  <text x="27" y="12" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" font-size="10" '
            'fill="#ffd86a">{{v}}</text>\n'
            '</svg>\n')


def room():
    # The hall behind the machines: a dark wall with gold trims over a
    # patterned carpet (800 x 600; the panel covers the bottom).
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="800" height="600" viewBox="0 0 800 600">\n'
            '  <!-- The slot hall behind the three machines. -->\n'
            '  <defs><linearGradient id="w" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#1a0c22"/>'
            '<stop offset="1" stop-color="#3a1838"/></linearGradient>\n'
            '  <pattern id="c" width="24" height="24" patternUnits="userSpaceOnUse"><rect width="24" height="24" '
            'fill="#2a0a16"/><path d="M12 2 L22 12 L12 22 L2 12 Z" fill="#4a1424"/><circle cx="12" cy="12" r="3" '
            'fill="#b88a2a"/></pattern></defs>\n'
            '  <rect width="800" height="600" fill="url(#w)"/>\n'
            '  <rect y="44" width="800" height="2" fill="#e8b84a"/>\n'
            '  <rect y="440" width="800" height="160" fill="url(#c)"/>\n'
            '  <rect y="438" width="800" height="3" fill="#e8b84a"/>\n'
            '</svg>\n')


def main():
    write('strip.svg', strip(False))
    write('stripblur.svg', strip(True))
    write('cabinet.svg', cabinet())
    write('digits.svg', digits())
    write('handle.svg', handle())
    write('sideleft.svg', side(False))
    write('sideright.svg', side(True))
    write('buckets.svg', buckets())
    write('sign.svg', sign())
    write('room.svg', room())


if __name__ == '__main__':
    main()
