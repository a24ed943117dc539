"""City postcards for the map panel, open and locked. Run: python3 tools/art/maps.py"""
from common import *

W, H = 720, 560
OUT = []


def frame():
    d = rrpath(0, 0, W, H, 36) + " " + rrpath(18, 18, W - 36, H - 36, 18)
    return path(d, PAPER, rule="evenodd") + path(rrpath(18, 18, W - 36, H - 36, 18) + " " + rrpath(22, 22, W - 44, H - 44, 15), "#000000", 0.08, "evenodd")


def stamp(color, icon):
    return (rect(600, 36, 84, 100, 8, PAPER) + rect(600, 130, 84, 6, 3, "#000000", 0.08) + rect(610, 46, 64, 80, 5, color) + icon +
            spath("M536,70 Q552,60 568,70 Q584,80 600,70", "#1d2340", 3, 0.25) + spath("M536,88 Q552,78 568,88 Q584,98 600,88", "#1d2340", 3, 0.25))


def sky(gid, top, bottom):
    return lingrad(gid, [(0, top), (1, bottom)]), rect(18, 18, W - 36, H - 36, 18, f"url(#{gid})")


def win(x, y, w, h, glass="#cfe3f5", frame_="#fff8ef", curtain=None):
    out = [rect(x - 4, y - 4, w + 8, h + 8, 4, frame_), rect(x, y, w, h, 3, glass)]
    if curtain:
        out += [rect(x, y, w * 0.28, h, 2, curtain), rect(x + w * 0.72, y, w * 0.28, h, 2, curtain)]
    out += [line(x + w / 2, y + 2, x + w / 2, y + h - 2, frame_, 3), poly([(x + 3, y + h * 0.6), (x + w * 0.45, y + 3), (x + w * 0.6, y + 3), (x + 3, y + h * 0.85)], "#ffffff", 0.35)]
    return "".join(out)


def cloud(cx, cy, s, op=0.85):
    return g("translate(0,0)", ellipse(cx, cy, 50 * s, 16 * s, "#ffffff"), circle(cx - 14 * s, cy - 10 * s, 18 * s, "#ffffff"),
             circle(cx + 14 * s, cy - 14 * s, 22 * s, "#ffffff"), op=op)


def paris():
    d, b = sky("sk", "#ffc9bd", "#fff1dc")
    out = [b, circle(190, 130, 44, "#fff3c4", 0.95), cloud(330, 100, 1.1), cloud(560, 190, 0.8)]
    # Eiffel tower
    out += [path("M430,440 Q450,340 460,262 L464,160 L468,96 L472,96 L476,160 L480,262 Q490,340 510,440 L488,440 Q478,372 470,372 Q462,372 452,440 Z", "#6f7bab"),
            rect(446, 256, 48, 10, 3, "#5f6a98"), rect(434, 336, 72, 10, 3, "#5f6a98"), rect(466, 70, 8, 30, 3, "#6f7bab"),
            path("M452,440 Q462,386 470,384 Q478,386 488,440 Z", "#fff1dc", 0.6)]
    # a Haussmann block
    out += [rect(50, 204, 330, 246, 6, "#f6e3c8"), rect(330, 204, 50, 246, 4, "#000000", 0.06),
            poly([(42, 208), (66, 150), (364, 150), (388, 208)], "#8a96b8"), rect(38, 200, 354, 12, 5, "#fff8ef"),
            rect(100, 130, 14, 26, 3, "#c98b5a"), rect(310, 126, 14, 30, 3, "#c98b5a")]
    for x in (96, 196, 296):
        out += [path(f"M{x},{204} L{x},{172} Q{x + 20},{156} {x + 40},{172} L{x + 40},{204} Z", "#fff8ef"), rect(x + 8, 176, 24, 26, 10, "#cfe3f5")]
    for row, y in enumerate((236, 320)):
        for i, x in enumerate((74, 140, 206, 272, 330)):
            out.append(win(x, y, 34, 54, curtain="#ff8fa3" if (i + row) % 3 == 0 else None))
            out.append(rect(x - 8, y + 50, 50, 5, 2, "#2a2a33"))
            for k in range(5):
                out.append(line(x - 6 + k * 11.5, y + 54, x - 6 + k * 11.5, y + 68, "#2a2a33", 2.5))
    out += [rect(172, 386, 76, 64, 4, "#fff8ef"), path("M180,450 L180,410 Q210,384 240,410 L240,450 Z", "#5b6bff"), rect(208, 402, 4, 48, 0, "#4654d9"), circle(200, 430, 3, "#ffc93c"), circle(220, 430, 3, "#ffc93c")]
    # street, tree and a little café table
    out += [rect(18, 446, 684, 96, 0, "#e9d3b4"), rect(18, 446, 684, 8, 0, "#d8bd98"),
            path(f"M18,500 L702,500 L702,524 A18,18 0 0 1 684,542 L36,542 A18,18 0 0 1 18,524 Z", "#c9b7a0"),
            rect(592, 350, 12, 100, 5, "#8d5a3b"), circle(598, 320, 52, "#9fd88a"), circle(566, 344, 30, "#8fcf7a"), circle(632, 340, 32, "#8fcf7a"),
            circle(580, 300, 12, "#ffffff", 0.25),
            ellipse(470, 446, 30, 6, "#000000", 0.15), rect(466, 414, 8, 32, 3, "#2a2a33"), ellipse(470, 414, 28, 7, "#ff8fa3"),
            stamp("#ff8fa3", heart(642, 88, 18, "#ffffff"))]
    return d, "".join(out)


def new_york():
    d, b = sky("sk", "#ffc38a", "#fff0d6")
    out = [b, circle(560, 170, 46, "#fff3c4", 0.9), cloud(200, 90, 0.9, 0.7)]
    for x, w, h, c in [(360, 70, 260, "#8d97c4"), (430, 60, 320, "#7a85b8"), (540, 90, 230, "#8d97c4"), (620, 70, 300, "#7a85b8"), (40, 60, 200, "#8d97c4")]:
        out.append(rect(x, 440 - h, w, h, 4, c))
        for yy in range(440 - h + 16, 430, 26):
            for xx in range(x + 10, x + w - 12, 18):
                if (xx * 7 + yy) % 5 < 3:
                    out.append(rect(xx, yy, 8, 12, 2, "#ffe27a", 0.9))
    # stepped spire tower
    out += [rect(488, 150, 60, 290, 3, "#6f7bab"), rect(500, 110, 36, 44, 3, "#6f7bab"), rect(510, 80, 16, 34, 3, "#6f7bab"),
            rect(516, 40, 4, 44, 2, "#6f7bab")]
    for yy in range(164, 430, 24):
        out += [rect(498, yy, 8, 12, 2, "#ffe27a"), rect(514, yy, 8, 12, 2, "#ffe27a", 0.6), rect(530, yy, 8, 12, 2, "#ffe27a")]
    # brownstone with a water tower and a stoop
    out += [rect(250, 150, 10, 40, 2, "#7a5644"), rect(306, 150, 10, 40, 2, "#7a5644"), rect(244, 108, 78, 48, 6, "#b98a62"),
            poly([(238, 110), (283, 78), (328, 110)], "#7a5644"), line(250, 120, 316, 120, "#7a5644", 3), line(250, 140, 316, 140, "#7a5644", 3),
            rect(60, 190, 310, 260, 4, "#c8674a"), rect(320, 190, 50, 260, 4, "#000000", 0.07), rect(52, 180, 326, 16, 4, "#7a5644")]
    for yy in range(210, 440, 22):
        off = 0 if (yy // 22) % 2 else 20
        for xx in range(62 + off, 360, 40):
            out.append(rect(xx, yy, 34, 3, 1, "#b0553b", 0.6))
    for y in (214, 300):
        for x in (84, 164, 244, 314):
            out.append(win(x, y, 40, 56, "#ffe7a8", "#fff8ef"))
            out.append(rect(x - 6, y - 12, 52, 8, 2, "#fff8ef"))
    out += [rect(166, 372, 56, 78, 8, "#2a2a33"), rect(174, 380, 40, 30, 4, "#ffe7a8"),
            rect(138, 434, 112, 10, 2, "#b0553b"), rect(130, 444, 128, 10, 2, "#a24c34"),
            line(134, 376, 134, 450, "#2a2a33", 4), line(252, 376, 252, 450, "#2a2a33", 4), line(134, 390, 160, 390, "#2a2a33", 4), line(226, 390, 252, 390, "#2a2a33", 4)]
    out += [rect(18, 450, 684, 92, 0, "#b9b1a6"), rect(18, 450, 684, 8, 0, "#a39a8e"),
            path("M18,500 L702,500 L702,524 A18,18 0 0 1 684,542 L36,542 A18,18 0 0 1 18,524 Z", "#6d6b75"),
            rect(300, 510, 60, 8, 4, "#ffc93c"), rect(440, 510, 60, 8, 4, "#ffc93c"),
            rect(430, 340, 8, 112, 3, "#2a2a33"), rect(420, 330, 28, 14, 6, "#2a2a33"), circle(434, 350, 8, "#fff3c4"),
            rect(560, 420, 70, 36, 8, "#ffc93c"), rect(572, 410, 46, 16, 6, "#ffe27a"), circle(576, 458, 8, "#2a2a33"), circle(616, 458, 8, "#2a2a33"),
            stamp("#ffc93c", star(642, 86, 22, "#ffffff"))]
    return d, "".join(out)


def tokyo():
    d, b = sky("sk", "#bfe3ff", "#fff1f4")
    out = [b, circle(130, 100, 36, "#ffb3a8", 0.9), cloud(420, 70, 0.8, 0.8),
           poly([(60, 420), (300, 120), (540, 420)], "#b8c7e8"), path("M236,200 L300,120 L364,200 L340,192 L322,210 L300,192 L278,210 L260,192 Z", "#ffffff")]
    # red lattice tower
    out += [path("M520,440 Q548,330 556,230 L560,120 L564,120 L568,230 Q576,330 604,440 L586,440 Q570,360 562,360 Q554,360 538,440 Z", "#ff5a4a"),
            rect(540, 226, 44, 18, 4, "#ffffff"), rect(536, 300, 52, 10, 3, "#ffffff"), rect(526, 380, 72, 10, 3, "#ffffff"),
            rect(550, 150, 24, 12, 3, "#ffffff"), rect(560, 70, 4, 54, 2, "#ff5a4a")]
    # wooden house with a curved tiled roof
    out += [rect(60, 300, 420, 150, 4, "#f3ead8"), rect(60, 300, 420, 10, 0, "#000000", 0.08),
            path("M30,310 Q60,300 90,270 L450,270 Q480,300 510,310 Q480,316 450,312 L90,312 Q60,316 30,310 Z", "#55607f"),
            path("M110,272 Q140,250 170,236 L370,236 Q400,250 430,272 Z", "#4a5470"), rect(160,226,220,14,7,"#55607f")]
    for x in range(60, 481, 70):
        out.append(rect(x, 310, 10, 140, 2, "#8d5a3b"))
    out.append(rect(60, 372, 420, 8, 0, "#8d5a3b"))
    for x in range(70, 470, 70):
        for yy in (324, 348, 392, 420):
            out.append(line(x + 4, yy, x + 56, yy, "#d9b98c", 2))
    out += [rect(200, 384, 140, 66, 2, "#8d5a3b", 0.25), ellipse(270, 300, 20, 8, "#ff5a4a"), rect(266, 300, 8, 10, 2, "#ff5a4a")]
    # cherry tree
    out += [spath("M640,450 Q630,390 650,350 M640,400 Q610,380 600,360", "#8d5a3b", 14),
            circle(650, 320, 48, "#ffc2d1"), circle(604, 340, 34, "#ffb3c6"), circle(690, 350, 30, "#ffb3c6"), circle(630, 290, 28, "#ffd4df"),
            circle(620, 300, 8, "#ffffff", 0.4)]
    for x, y in [(560, 420), (590, 470), (680, 430), (520, 480), (620, 500)]:
        out.append(ellipse(x, y, 6, 3.5, "#ffc2d1"))
    out += [rect(18, 450, 684, 92, 0, "#d7dc9a"), rect(18, 450, 684, 6, 0, "#c3c885"),
            path("M18,500 L702,500 L702,524 A18,18 0 0 1 684,542 L36,542 A18,18 0 0 1 18,524 Z", "#e8dcc4"),
            rect(240, 470, 60, 14, 4, "#cfc3a8"), rect(330, 476, 60, 14, 4, "#cfc3a8"),
            stamp("#ff5a4a", circle(642, 86, 18, "#ffffff"))]
    return d, "".join(out)


def london():
    d, b = sky("sk", "#aec6e0", "#eef3f7")
    out = [b, cloud(140, 90, 1.2), cloud(460, 70, 0.9), cloud(620, 200, 0.7, 0.7)]
    # a big wheel
    cx, cy, r = 560, 250, 112
    out += [line(cx, cy, cx - 60, 440, "#c3c9d6", 8), line(cx, cy, cx + 60, 440, "#c3c9d6", 8), ring(cx, cy, r, "#d9dee8", 8), ring(cx, cy, r - 14, "#d9dee8", 3)]
    for i in range(12):
        a = math.radians(i * 30)
        out.append(line(cx, cy, cx + r * math.cos(a), cy + r * math.sin(a), "#d9dee8", 2.5))
        out.append(ellipse(cx + r * math.cos(a), cy + r * math.sin(a) + 6, 9, 11, "#ffffff"))
    out.append(circle(cx, cy, 12, "#c3c9d6"))
    # clock tower
    out += [rect(382, 130, 66, 310, 3, "#d9b26a"), rect(374, 124, 82, 14, 3, "#c9a227"), rect(378, 150, 74, 74, 6, "#e6c485"),
            circle(415, 187, 28, "#fff8ef"), ring(415, 187, 28, "#c9a227", 4), line(415, 187, 415, 168, INK, 4), line(415, 187, 428, 193, INK, 4),
            poly([(382, 124), (415, 50), (448, 124)], "#5a6478"), rect(413, 30, 4, 26, 2, "#5a6478")]
    for yy in range(240, 430, 28):
        out += [rect(394, yy, 8, 18, 3, "#b8923f"), rect(411, yy, 8, 18, 3, "#b8923f"), rect(428, yy, 8, 18, 3, "#b8923f")]
    # a white stucco townhouse with a green door
    out += [rect(72, 150, 12, 30, 3, "#c9a227"), rect(92, 156, 12, 24, 3, "#b8923f"), rect(64, 176, 300, 8, 3, "#e0dacd"),
            rect(40, 180, 320, 270, 4, "#f0ebe0"), rect(310, 180, 50, 270, 4, "#000000", 0.06), rect(34, 176, 332, 12, 4, "#e0dacd")]
    for y in (206, 290):
        for x in (70, 160, 250):
            out.append(win(x, y, 46, 58, "#cfe0ec", "#ffffff"))
            out.append(rect(x - 6, y + 62, 58, 6, 2, "#e0dacd"))
    out += [rect(152, 368, 64, 82, 28, "#2f5d50"), circle(204, 412, 4, "#c9a227"), rect(144, 360, 80, 10, 4, "#e0dacd"),
            rect(40, 408, 100, 6, 2, "#2a2a33"), rect(236, 408, 124, 6, 2, "#2a2a33")]
    for x in range(44, 140, 12):
        out.append(line(x, 410, x, 450, "#2a2a33", 3))
    for x in range(240, 360, 12):
        out.append(line(x, 410, x, 450, "#2a2a33", 3))
    out += [rect(18, 450, 684, 92, 0, "#b9bfc8"), rect(18, 450, 684, 8, 0, "#a3aab5"),
            path("M18,500 L702,500 L702,524 A18,18 0 0 1 684,542 L36,542 A18,18 0 0 1 18,524 Z", "#7a4b32", 0.55),
            rect(628, 352, 50, 100, 8, "#e0453f"), rect(622, 344, 62, 14, 6, "#c93a35"), rect(636, 368, 34, 56, 3, "#ffe7a8"),
            line(653, 368, 653, 424, "#e0453f", 3), line(636, 386, 670, 386, "#e0453f", 3), line(636, 404, 670, 404, "#e0453f", 3),
            stamp("#2f5d50", g("translate(0,0)", circle(642, 80, 16, "#c9a227"), rect(630, 92, 24, 16, 3, "#c9a227")))]
    return d, "".join(out)


def dubai():
    d, b = sky("sk", "#ffae6b", "#ffe9bd")
    out = [b, circle(250, 280, 80, "#fff0c2", 0.9), circle(250, 280, 110, "#fff0c2", 0.25),
           path("M18,380 Q140,320 280,360 Q420,400 560,340 Q640,310 702,330 L702,450 L18,450 Z", "#f0c27a")]
    # a needle-thin skyscraper
    out += [path("M540,440 L548,220 L556,140 L562,40 L566,40 L572,140 L580,220 L590,440 Z", "#7d86b8"),
            path("M566,40 L572,140 L580,220 L590,440 L566,440 Z", "#000000", 0.1),
            rect(542, 300, 46, 6, 2, "#ffe27a", 0.6), rect(545, 240, 38, 5, 2, "#ffe27a", 0.6), rect(549, 180, 28, 5, 2, "#ffe27a", 0.6),
            rect(620, 330, 50, 120, 4, "#969ec8"), rect(630, 300, 30, 40, 4, "#969ec8")]
    # a sand villa with arches and a gold dome
    out += [path("M200,210 Q200,150 260,144 Q320,150 320,210 Z", "#d4a540"), rect(256, 122, 8, 26, 3, "#d4a540"), circle(260, 118, 7, "#ffc93c"),
            path("M214,196 Q226,160 260,156", "#ffffff", 0.0),
            spath("M218,190 Q226,166 250,158", "#ffffff", 6, 0.35),
            rect(50, 206, 420, 244, 6, "#f4d9a8"), rect(420, 206, 50, 244, 4, "#000000", 0.06), rect(42, 200, 436, 14, 5, "#d4a540")]
    for x in (78, 168, 258, 348):
        out += [path(f"M{x},{440} L{x},{300} Q{x + 34},{246} {x + 68},{300} L{x + 68},{440} Z", "#e6c48a"),
                path(f"M{x + 10},{440} L{x + 10},{306} Q{x + 34},{266} {x + 58},{306} L{x + 58},{440} Z", "#bfe6f0"),
                poly([(x + 14, 380), (x + 40, 290), (x + 50, 296), (x + 16, 410)], "#ffffff", 0.35)]
    out += [rect(60, 230, 400, 8, 3, "#d4a540", 0.7),
            rect(18, 446, 684, 96, 0, "#f7f1e8"), path("M18,500 L702,500 L702,524 A18,18 0 0 1 684,542 L36,542 A18,18 0 0 1 18,524 Z", "#efe5d6"),
            rect(120, 462, 300, 30, 15, "#2bb3a3"), rect(140, 470, 120, 6, 3, "#ffffff", 0.5), rect(300, 478, 80, 5, 2.5, "#ffffff", 0.4)]
    for px, lean in ((500, 1), (680, -1)):
        out.append(spath(f"M{px},{470} Q{px + lean * 6},{400} {px - lean * 10},{350}", "#a07040", 10))
        tx, ty = px - lean * 10, 350
        for ang, ln in ((-160, 50), (-120, 44), (-60, 44), (-20, 50), (-90, 36)):
            a = math.radians(ang)
            ex, ey = tx + ln * math.cos(a), ty + ln * math.sin(a)
            out.append(path(f"M{f(tx)},{f(ty)} Q{f((tx + ex) / 2)},{f(min(ty, ey) - 22)} {f(ex)},{f(ey + 14)} Q{f((tx + ex) / 2)},{f(min(ty, ey) - 6)} {f(tx)},{f(ty + 6)} Z", "#5fbf74"))
    out.append(stamp("#2bb3a3", star(642, 86, 20, "#ffd978", inner=0.5, n=8)))
    return d, "".join(out)


def padlock():
    return (ellipse(360, 372, 70, 10, "#000000", 0.25),
            spath("M318,270 L318,232 A42,42 0 0 1 402,232 L402,270", PAPER, 20),
            rect(290, 262, 140, 108, 22, PAPER), rect(290, 338, 140, 32, 16, "#000000", 0.1),
            circle(360, 304, 15, INK), rect(353, 308, 14, 32, 6, INK), rect(300, 270, 60, 6, 3, "#ffffff", 0.8))


if __name__ == "__main__":
    for i, fn in enumerate((paris, new_york, tokyo, london, dubai), 1):
        defs, scene = fn()
        pic = scene + frame()
        OUT.append(write(f"maps/map{i}", svg(W, H, pic, f"Map {i} postcard", defs)))
        locked = grey(pic) + rect(18, 18, W - 36, H - 36, 18, "#0e1226", 0.35) + "".join(padlock())
        OUT.append(write(f"maps/map{i}_locked", svg(W, H, locked, f"Map {i} postcard, locked", grey(defs))))
    print(len(OUT), "map sprites")
