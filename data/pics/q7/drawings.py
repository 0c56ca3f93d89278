#!/usr/bin/env python3
# The poker reel machine's drawings: the hall behind the three cabinets, the
# cabinet of one machine window, the pay table (dark, and lit for the row
# and column lamps cut from it), the counters' digits and their flash, and
# the picture recipe (q7.pic) with the reel cards cut from the card deck.
# Writes the files beside it; run it by hand after changing a drawing. The
# cabinet's inner layout below must agree with xrs/q7_main.xrs.
import os

HERE = os.path.dirname(os.path.abspath(__file__))

CAB_W, CAB_H = 256, 408
CAB_X = [8, 272, 536]
CAB_Y = 34
CARD_W, CARD_H = 43, 60
REEL_X = [12 + 47 * i for i in range(5)]
REEL_Y = 50
PAY = (12, 50, 232, 180)  # a 12 px head, then win ids 14 (top) to 1
PAY_NAME_W = 82
PAY_COL_W = 30
DIGIT_W, DIGIT_H = 14, 22
COUNTERS_Y = 274
LABELS = [("WIN", 12), ("BET", 104), ("CREDITS", 150)]
COUNTER_BOX = [(10, 5), (102, 1), (148, 6)]  # x, digits
# The handle at the place of its button: frames of the lever swung down
# about its pivot, and its dark look while it cannot be pulled.
HANDLE_W, HANDLE_H, HANDLE_FRAMES = 74, 32, 6
HANDLE_FROM, HANDLE_TO = 16, -16
# The marquee's bulbs beside the title: their centres (y BULB_Y), lit by
# controls of the script over the dark ones drawn on the cabinet.
BULB_X = [16, 28, 40, 52, 204, 216, 228, 240]
BULB_Y, BULB_SIDE = 23, 10
# The coin value's plaques (25c, 50c, $1, $5) beside the credits' label.
COINVAL_W, COINVAL_H = 44, 14
COINVALS = ["25¢", "50¢", "$1", "$5"]
# The arrow that blinks at "Pays" while the pay table may be looked at.
ARROW_W, ARROW_H = 8, 18
# The bill going into the machine: frames of the note sliding into its slot.
BILL_W, BILL_H, BILL_FRAMES = 40, 40, 8
# The hold lamps under the reels, side by side: "HOLD" unlit, "HELD" lit,
# and dark while the lamp is off.
HOLD_W, HOLD_H = 43, 18
# The think bubble at the top right of a player's icon on the allocation
# strip: a cloud with three dots, two small puffs trailing to the head.
BUBBLE_W, BUBBLE_H = 24, 18
HOLD_LOOKS = [("HOLD", "#6a3418", "#c48c46", "#f6ecd6", "#3a1206"),
              ("HELD", "#ffd86a", "#fff4c0", "#3a0a00", "#a07020"),
              ("HOLD", "#2e2420", "#4a3e38", "#6a5e56", "#1a1410")]

HANDS = ["Two pairs", "Three of a kind", "Two twin pairs", "Straight", "Flush", "Three twins",
         "Full house", "Four of a kind", "Twin full house", "Four twins", "Straight flush",
         "Five of a kind", "Royal flush", "Five twins"]
# Coins paid for 1 to 5 coins, win ids 1 to 14 (xrs/q7_limits.xrs).
PAYS = [[0, 0, 0, 0, 0], [1, 2, 3, 4, 5], [1, 2, 3, 4, 5], [1, 2, 3, 4, 5], [1, 2, 3, 4, 5],
        [1, 2, 3, 4, 5], [2, 4, 6, 8, 10], [3, 6, 9, 12, 15], [4, 8, 12, 16, 20], [6, 12, 18, 24, 30],
        [10, 20, 30, 40, 50], [12, 24, 36, 48, 60], [40, 80, 120, 160, 200], [200, 400, 600, 800, 1500]]


def write(name, text):
    with open(os.path.join(HERE, name), "w") as f:
        f.write(text)


def svg(w, h, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n%s</svg>\n'
            % (w, h, w, h, body))


def cabinet_body():
    out = []
    out.append('<defs><linearGradient id="wood" x1="0" y1="0" x2="1" y2="0">'
               '<stop offset="0" stop-color="#3a0d14"/><stop offset="0.5" stop-color="#6e1826"/>'
               '<stop offset="1" stop-color="#3a0d14"/></linearGradient>'
               '<linearGradient id="glass" x1="0" y1="0" x2="0" y2="1">'
               '<stop offset="0" stop-color="#10161e"/><stop offset="1" stop-color="#1c2836"/></linearGradient></defs>')
    out.append('<rect x="1" y="1" width="%d" height="%d" rx="14" fill="url(#wood)" stroke="#e2b04c" stroke-width="2"/>'
               % (CAB_W - 2, CAB_H - 2))
    out.append('<rect x="8" y="6" width="%d" height="34" rx="8" fill="#1a0508" stroke="#e2b04c"/>' % (CAB_W - 16))
    out.append('<text x="%d" y="30" font-family="DejaVu Serif" font-weight="bold" font-size="20" fill="#ffd86a" '
               'text-anchor="middle">Poker Reels</text>' % (CAB_W // 2))
    out.append('<rect x="8" y="%d" width="%d" height="%d" rx="4" fill="#e2b04c"/>' % (REEL_Y - 4, CAB_W - 16, 3 * CARD_H + 8))
    out.append('<rect x="10" y="%d" width="%d" height="%d" fill="#0c0c10"/>' % (REEL_Y - 2, CAB_W - 20, 3 * CARD_H + 4))
    for x in BULB_X:
        out.append('<circle cx="%d" cy="%d" r="4" fill="#4a3a1a" stroke="#8a6a2a" stroke-width="0.8"/>' % (x, BULB_Y))
    # The pay line across the middle card.
    y = REEL_Y + CARD_H + CARD_H // 2
    out.append('<path d="M8 %d h4 M%d %d h4" stroke="#ff3030" stroke-width="3"/>' % (y, CAB_W - 12, y))
    for text, x in LABELS:
        out.append('<text x="%d" y="%d" font-family="DejaVu Sans" font-weight="bold" font-size="9" fill="#ffd86a">%s</text>'
                   % (x, COUNTERS_Y - 3, text))
    for x, digits in COUNTER_BOX:
        out.append('<rect x="%d" y="%d" width="%d" height="%d" rx="3" fill="#120204" stroke="#8a6a2a"/>'
                   % (x, COUNTERS_Y - 2, digits * DIGIT_W + 4, DIGIT_H + 4))
    out.append('<rect x="8" y="302" width="%d" height="100" rx="8" fill="#2a0a10" stroke="#8a6a2a"/>' % (CAB_W - 16))
    return "\n".join(out) + "\n"


def hall():
    out = ['<defs><radialGradient id="lamp" cx="0.5" cy="0" r="1">'
           '<stop offset="0" stop-color="#4a2a5a"/><stop offset="1" stop-color="#120818"/></radialGradient>'
           '<pattern id="carpet" width="24" height="24" patternUnits="userSpaceOnUse">'
           '<rect width="24" height="24" fill="#3a0a18"/><circle cx="12" cy="12" r="4" fill="#5a1a28"/>'
           '<circle cx="0" cy="0" r="3" fill="#7a5a2a"/><circle cx="24" cy="24" r="3" fill="#7a5a2a"/></pattern></defs>',
           '<rect width="800" height="490" fill="url(#lamp)"/>',
           '<rect y="440" width="800" height="50" fill="url(#carpet)"/>',
           '<text x="320" y="28" font-family="DejaVu Serif" font-weight="bold" font-size="24" fill="#ffd86a" '
           'text-anchor="middle">Lumen Poker Reels</text>']
    for x in CAB_X:
        out.append('<rect x="%d" y="%d" width="%d" height="%d" rx="14" fill="#000" opacity="0.45"/>'
                   % (x + 6, CAB_Y + 8, CAB_W, CAB_H))
    return svg(800, 490, "\n".join(out) + "\n")


def paytable():
    w, h = PAY[2], PAY[3]
    out = ['<rect width="%d" height="%d" fill="{{bg}}"/>' % (w, h)]
    for c in range(5):
        x = PAY_NAME_W + c * PAY_COL_W
        out.append('<rect x="%d" y="0" width="%d" height="%d" fill="{{col}}" stroke="{{line}}" stroke-width="0.6"/>'
                   % (x, PAY_COL_W, h))
        out.append('<text x="%d" y="10" font-family="DejaVu Sans" font-weight="bold" font-size="9" fill="{{head}}" '
                   'text-anchor="middle">%d</text>' % (x + PAY_COL_W // 2, c + 1))
    for win in range(14, 0, -1):
        y = 12 + (14 - win) * 12
        out.append('<text x="3" y="%d" font-family="DejaVu Sans" font-size="9" fill="{{ink}}">%s</text>'
                   % (y + 10, HANDS[win - 1]))
        for c in range(5):
            out.append('<text x="%d" y="%d" font-family="DejaVu Sans" font-size="9" fill="{{ink}}" text-anchor="end">%d</text>'
                       % (PAY_NAME_W + c * PAY_COL_W + PAY_COL_W - 3, y + 10, PAYS[win - 1][c]))
    out.append('<rect x="0.5" y="0.5" width="%d" height="%d" fill="none" stroke="{{line}}"/>' % (w - 1, h - 1))
    return svg(w, h, "\n".join(out) + "\n")


def digits():
    out = ['<rect width="%d" height="%d" fill="#120204"/>' % (10 * DIGIT_W, DIGIT_H)]
    for d in range(10):
        out.append('<text x="%d" y="18" font-family="DejaVu Sans Mono" font-weight="bold" font-size="19" fill="#ff4030" '
                   'text-anchor="middle">%d</text>' % (d * DIGIT_W + DIGIT_W // 2, d))
    return svg(10 * DIGIT_W, DIGIT_H, "\n".join(out) + "\n")


def flash():
    colours = ["#ffd86a", "#fff4c0", "#ffffff", "#ffb020", "#ff6030", "#c8102e"]
    out = []
    for k, c in enumerate(colours):
        out.append('<rect x="%d" y="0" width="%d" height="%d" fill="%s"/>' % (k * DIGIT_W, DIGIT_W, DIGIT_H, c))
        out.append('<text x="%d" y="17" font-family="DejaVu Sans" font-weight="bold" font-size="16" fill="#3a0a00" '
                   'text-anchor="middle">$</text>' % (k * DIGIT_W + DIGIT_W // 2))
    return svg(6 * DIGIT_W, DIGIT_H, "\n".join(out) + "\n")


def handle():
    # {{a}}: the lever's angle about its pivot; 0 points left, above 0 up.
    return svg(HANDLE_W, HANDLE_H, """<defs><linearGradient id="rod" x1="0" y1="0" x2="0" y2="1">
<stop offset="0" stop-color="#f4f4f0"/><stop offset="1" stop-color="#8a8a90"/></linearGradient>
<radialGradient id="ball" cx="0.35" cy="0.3" r="0.8"><stop offset="0" stop-color="{{hi}}"/>
<stop offset="1" stop-color="{{knob}}"/></radialGradient></defs>
<rect x="0.5" y="0.5" width="73" height="31" rx="4" fill="#2a0a10" stroke="#8a6a2a"/>
<text x="4" y="29" font-family="DejaVu Sans" font-weight="bold" font-size="7" fill="#c8a050">PULL</text>
<g transform="rotate({{a}} 62 16)">
<rect x="30" y="13.5" width="32" height="5" rx="2.5" fill="url(#rod)"/>
<circle cx="27" cy="16" r="7" fill="url(#ball)" stroke="#30060a" stroke-width="0.8"/></g>
<circle cx="62" cy="16" r="6" fill="#6a6a70" stroke="#e2b04c"/>
""")


def bill():
    # {{t}}: how far the note has gone into the slot at y 32.
    return svg(BILL_W, BILL_H, """<defs><clipPath id="out"><rect x="0" y="0" width="40" height="32"/></clipPath></defs>
<g clip-path="url(#out)"><g transform="translate(0 {{t}})">
<rect x="6" y="6" width="28" height="26" rx="2" fill="#7fb27a" stroke="#2e5a2a"/>
<rect x="9" y="9" width="22" height="20" rx="1" fill="none" stroke="#2e5a2a" stroke-width="0.8"/>
<circle cx="20" cy="19" r="6" fill="#cfe6c4" stroke="#2e5a2a" stroke-width="0.8"/>
<text x="20" y="22" font-family="DejaVu Sans" font-weight="bold" font-size="8" fill="#2e5a2a" text-anchor="middle">$</text>
</g></g>
<rect x="3" y="31" width="34" height="4" rx="2" fill="#120204" stroke="#8a6a2a" stroke-width="0.8"/>
""")


def bulb():
    return svg(BULB_SIDE, BULB_SIDE, """<defs><radialGradient id="glow" cx="0.4" cy="0.35" r="0.7">
<stop offset="0" stop-color="#ffffff"/><stop offset="0.5" stop-color="#ffe27a"/><stop offset="1" stop-color="#e09a10"/>
</radialGradient></defs><circle cx="5" cy="5" r="4.6" fill="url(#glow)"/>
""")


def coinvals():
    out = []
    for k, text in enumerate(COINVALS):
        x = k * COINVAL_W
        out.append('<rect x="%d.5" y="0.5" width="%d" height="%d" rx="3" fill="#1a0508" stroke="#e2b04c"/>'
                   % (x, COINVAL_W - 1, COINVAL_H - 1))
        out.append('<text x="%d" y="11" font-family="DejaVu Sans" font-weight="bold" font-size="10" fill="#ffd86a" '
                   'text-anchor="middle">%s</text>' % (x + COINVAL_W // 2, text))
    return svg(4 * COINVAL_W, COINVAL_H, "\n".join(out) + "\n")


def arrow():
    return svg(ARROW_W, ARROW_H, '''<path d="M0.5 9 L7.5 1.5 L7.5 16.5 Z" fill="#ffd86a" stroke="#8a5a12" stroke-width="0.8"/>
''')


def holds():
    out = []
    for k, (text, face, light, ink, edge) in enumerate(HOLD_LOOKS):
        x = k * HOLD_W
        out.append('<rect x="%d.5" y="0.5" width="%d" height="%d" rx="3" fill="%s" stroke="%s"/>'
                   % (x, HOLD_W - 1, HOLD_H - 1, face, edge))
        out.append('<rect x="%d" y="2" width="%d" height="5" rx="2" fill="%s" opacity="0.45"/>'
                   % (x + 3, HOLD_W - 6, light))
        out.append('<text x="%d" y="13" font-family="DejaVu Sans" font-weight="bold" font-size="9" fill="%s" '
                   'text-anchor="middle">%s</text>' % (x + HOLD_W // 2, ink, text))
    return svg(len(HOLD_LOOKS) * HOLD_W, HOLD_H, "\n".join(out) + "\n")


def bubble():
    return svg(BUBBLE_W, BUBBLE_H, """<g fill="#fff8e8" stroke="#8a5a12" stroke-width="0.9">
<circle cx="2.5" cy="15.5" r="1.6"/><circle cx="6" cy="12.5" r="2.2"/>
<ellipse cx="15" cy="7" rx="8.3" ry="6.2"/></g>
<g fill="#3a0a00"><circle cx="11.4" cy="7.3" r="1.2"/><circle cx="15" cy="7.3" r="1.2"/>
<circle cx="18.6" cy="7.3" r="1.2"/></g>
""")


def recipe():
    lines = ["; The poker reel machine's pictures (xrs/q7_main.xrs names them): the hall,",
             "; the cabinet of a machine window, the pay table dark and lit (the lamps are",
             "; cut from the lit one), the counters' digits and flash, and the reel cards:",
             "; four columns of 43 x 60 faces of the anglo_poker deck of gnome-cards-data,",
             "; suit s in column s, from the king at the top to the ace at the bottom.",
             "; drawings.py writes this file and the SVG files.", ""]
    lines += ["{ = pics/q7/hall.bmp", "    Size = 800, 490", "    Background = 18, 8, 24",
              "    Svg = hall.svg, 0, 0, 800, 490", "}", ""]
    lines += ["{ = pics/q7/cabinet.bmp", "    Size = %d, %d" % (CAB_W, CAB_H), "    Background = 18, 8, 24",
              "    Svg = cabinet.svg, 0, 0, %d, %d" % (CAB_W, CAB_H), "}", ""]
    dark = '"bg=#101820", "col=#141e28", "line=#3a4a5a", "head=#a08040", "ink=#c8b890"'
    lit = '"bg=#ffd86a", "col=#ffe9a0", "line=#a07020", "head=#3a0a00", "ink=#3a0a00"'
    for name, params in (("paytable", dark), ("paylit", lit)):
        lines += ["{ = pics/q7/%s.bmp" % name, "    Size = %d, %d" % (PAY[2], PAY[3]), "    Background = 0, 0, 0",
                  "    Svg = paytable.svg, 0, 0, %d, %d, %s" % (PAY[2], PAY[3], params), "}", ""]
    lines += ["{ = pics/q7/digits.bmp", "    Size = %d, %d" % (10 * DIGIT_W, DIGIT_H), "    Background = 18, 2, 4",
              "    Svg = digits.svg, 0, 0, %d, %d" % (10 * DIGIT_W, DIGIT_H), "}", ""]
    lines += ["{ = pics/q7/flash.bmp", "    Size = %d, %d" % (6 * DIGIT_W, DIGIT_H), "    Background = 18, 2, 4",
              "    Svg = flash.svg, 0, 0, %d, %d" % (6 * DIGIT_W, DIGIT_H), "}", ""]
    lines += ["{ = pics/q7/handle.bmp", "    Size = %d, %d" % ((HANDLE_FRAMES + 1) * HANDLE_W, HANDLE_H),
              "    Background = 42, 10, 16",
              "    Frames = handle.svg, 0, 0, %d, %d, %d, %d, a, %d, %g, \"knob=#b01018\", \"hi=#ff9a8a\""
              % (HANDLE_W, HANDLE_H, HANDLE_FRAMES, HANDLE_FRAMES + 1, HANDLE_FROM,
                 HANDLE_FROM + (HANDLE_TO - HANDLE_FROM) * HANDLE_FRAMES / (HANDLE_FRAMES - 1)),
              "    Svg = handle.svg, %d, 0, %d, %d, \"a=%d\", \"knob=#3a3a3e\", \"hi=#8a8a90\""
              % (HANDLE_FRAMES * HANDLE_W, HANDLE_W, HANDLE_H, HANDLE_FROM), "}", ""]
    lines += ["{ = pics/q7/bill.bmp", "    Size = %d, %d" % (BILL_FRAMES * BILL_W, BILL_H), "    Key = 0, 255, 0",
              "    Matte = 42, 10, 16", "    Cells = %d, %d" % (BILL_W, BILL_H),
              "    Frames = bill.svg, 0, 0, %d, %d, %d, %d, t, 0, %d" % (BILL_W, BILL_H, BILL_FRAMES, BILL_FRAMES, 32),
              "}", ""]
    lines += ["{ = pics/q7/bulb.bmp", "    Size = %d, %d" % (BULB_SIDE, BULB_SIDE), "    Key = 0, 255, 0",
              "    Matte = 26, 5, 8", "    Svg = bulb.svg, 0, 0, %d, %d" % (BULB_SIDE, BULB_SIDE), "}", ""]
    lines += ["{ = pics/q7/coinval.bmp", "    Size = %d, %d" % (4 * COINVAL_W, COINVAL_H),
              "    Background = 42, 10, 16", "    Svg = coinval.svg, 0, 0, %d, %d" % (4 * COINVAL_W, COINVAL_H), "}", ""]
    lines += ["{ = pics/q7/arrow.bmp", "    Size = %d, %d" % (ARROW_W, ARROW_H), "    Key = 0, 255, 0",
              "    Matte = 42, 10, 16", "    Svg = arrow.svg, 0, 0, %d, %d" % (ARROW_W, ARROW_H), "}", ""]
    lines += ["{ = pics/q7/hold.bmp", "    Size = %d, %d" % (len(HOLD_LOOKS) * HOLD_W, HOLD_H),
              "    Background = 42, 10, 16",
              "    Svg = hold.svg, 0, 0, %d, %d" % (len(HOLD_LOOKS) * HOLD_W, HOLD_H), "}", ""]
    lines += ["{ = pics/q7/bubble.bmp", "    Size = %d, %d" % (BUBBLE_W, BUBBLE_H), "    Key = 0, 255, 0",
              "    Matte = 58, 10, 24", "    Svg = bubble.svg, 0, 0, %d, %d" % (BUBBLE_W, BUBBLE_H), "}", ""]
    lines += ["{ = pics/q7/reelcards.bmp", "    Size = %d, %d" % (4 * CARD_W, 13 * CARD_H), "    Background = 250, 250, 246"]
    for suit in range(4):
        for value in range(13):
            lines.append("    DeckCell = anglo_poker, %d, %d, %d, %d, %d, %d"
                         % (value, suit, suit * CARD_W, (12 - value) * CARD_H, CARD_W, CARD_H))
    lines += ["}", ""]
    write("q7.pic", "\n".join(lines))


write("hall.svg", hall())
write("cabinet.svg", svg(CAB_W, CAB_H, cabinet_body()))
write("paytable.svg", paytable())
write("digits.svg", digits())
write("flash.svg", flash())
write("handle.svg", handle())
write("bill.svg", bill())
write("bulb.svg", bulb())
write("coinval.svg", coinvals())
write("arrow.svg", arrow())
write("hold.svg", holds())
write("bubble.svg", bubble())
recipe()
