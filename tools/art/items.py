"""Room items: four looks per item, plain (_0) to deluxe (_3). Run: python3 tools/art/items.py"""
from common import *

OUT = []


def item(name, w, h, body, note, defs=""):
    OUT.append(write(name, svg(w, h, body, note, defs)))


def hl(x, y, w, h, rx, op=0.3):
    return rect(x, y, w, h, rx, "#ffffff", op)


def dk(x, y, w, h, rx, op=0.12):
    return rect(x, y, w, h, rx, "#000000", op)


# ---------------------------------------------------------------- house 240x190
def window(x, y, w, h, glass="#cfe9ff", frame="#ffffff"):
    return (rect(x - 2, y - 2, w + 4, h + 4, 3, frame) + rect(x, y, w, h, 2, glass) +
            line(x + w / 2, y + 1, x + w / 2, y + h - 1, frame, 2) + line(x + 1, y + h / 2, x + w - 1, y + h / 2, frame, 2) +
            poly([(x + 2, y + h * 0.7), (x + w * 0.6, y + 2), (x + w * 0.8, y + 2), (x + 2, y + h - 1)], "#ffffff", 0.35))


def houses():
    w, h = 240, 190
    # 0: a tiny shack on a patch of grass
    b = [shadow(120, 178, 70, 7), rect(54, 160, 132, 16, 8, "#c4e3a6"), hl(60, 161, 120, 4, 2, 0.35),
         rect(86, 100, 68, 62, 4, "#efe4d4"), dk(130, 100, 24, 62, 3, 0.08),
         poly([(76, 106), (120, 64), (164, 106)], "#c9b49c"), poly([(120, 64), (164, 106), (150, 106)], "#000000", 0.1),
         rect(110, 126, 20, 36, 4, "#b8987a"), circle(126, 145, 2, "#ffffff", 0.8), window(92, 114, 12, 12, "#dbe8f0", "#e8dccb"),
         rect(118, 82, 4, 14, 2, "#b8987a", 0.5)]
    item("items/property/house_0", w, h, "".join(b), "House, look 1: a little wooden shack")
    # 1: a cottage with a chimney and flowers
    b = [shadow(120, 178, 92, 8), rect(32, 160, 176, 16, 8, "#bfe3a0"), hl(40, 161, 160, 4, 2, 0.35),
         rect(148, 58, 16, 40, 3, "#e2cdb6"), rect(146, 54, 20, 8, 3, "#d1b89e"),
         rect(58, 98, 124, 64, 6, "#fff1e0"), dk(150, 98, 32, 64, 4, 0.07),
         poly([(46, 104), (120, 50), (194, 104)], "#ff9d8c"), poly([(120, 50), (194, 104), (176, 104)], "#000000", 0.1),
         rect(46, 100, 148, 8, 4, "#f07f70"),
         rect(106, 122, 28, 40, 8, "#d39a6a"), circle(128, 144, 2.5, "#fff2c8"),
         window(70, 116, 24, 22), window(146, 116, 24, 22),
         circle(50, 154, 12, "#9fd88a"), circle(62, 158, 9, "#8fcf7a"), circle(190, 154, 12, "#9fd88a"), circle(178, 158, 9, "#8fcf7a"),
         circle(48, 150, 3, "#ff8fa3"), circle(58, 156, 3, "#ffd166"), circle(192, 150, 3, "#ff8fa3"), circle(182, 156, 3, "#ffd166")]
    item("items/property/house_1", w, h, "".join(b), "House, look 2: a cottage with a chimney")
    # 2: a two-storey family house with a garage and a tree
    b = [shadow(120, 178, 106, 8), rect(14, 160, 212, 16, 8, "#b9e29a"), hl(22, 161, 196, 4, 2, 0.35),
         rect(166, 104, 54, 58, 4, "#f3e7d6"), rect(162, 98, 62, 10, 4, "#8aaee6"),
         rect(174, 118, 38, 44, 3, "#e3d4bf"), line(176, 128, 210, 128, "#cdbca5", 2), line(176, 138, 210, 138, "#cdbca5", 2), line(176, 148, 210, 148, "#cdbca5", 2),
         rect(72, 66, 98, 96, 5, "#fdf4e6"), dk(146, 66, 24, 96, 4, 0.07),
         poly([(60, 72), (121, 28), (182, 72)], "#8fb4ec"), poly([(121, 28), (182, 72), (164, 72)], "#000000", 0.1),
         rect(60, 68, 122, 8, 4, "#7a9fdc"), window(84, 84, 22, 20), window(136, 84, 22, 20), window(84, 122, 22, 20),
         rect(132, 120, 28, 42, 8, "#7aa6e0"), circle(154, 142, 2.5, "#ffffff"), rect(128, 158, 36, 4, 2, "#e6d8c4"),
         rect(30, 126, 8, 36, 3, "#b48563"), circle(34, 110, 22, "#a6dc8f"), circle(24, 120, 14, "#98d181"), circle(44, 120, 14, "#98d181"),
         circle(28, 102, 7, "#ffffff", 0.3)]
    item("items/property/house_2", w, h, "".join(b), "House, look 3: a two-storey house with a garage")
    # 3: a white villa with a pool, palm and gold trim
    b = [shadow(120, 179, 112, 8), rect(8, 160, 224, 17, 8, "#b4e296"), hl(16, 161, 208, 4, 2, 0.35),
         rect(18, 96, 70, 66, 5, "#ffffff"), rect(14, 90, 78, 9, 4, "#ffd978"),
         rect(164, 96, 60, 66, 5, "#ffffff"), rect(160, 90, 68, 9, 4, "#ffd978"),
         rect(78, 50, 94, 112, 6, "#fffdf8"), dk(150, 50, 22, 112, 4, 0.06), rect(72, 42, 106, 11, 5, "#ffd978"),
         rect(120, 30, 10, 14, 2, "#ffd978"), circle(125, 28, 6, "#ffc93c"),
         rect(26, 108, 54, 30, 4, "#bfe6ff"), line(44, 109, 44, 137, "#ffffff", 2), line(62, 109, 62, 137, "#ffffff", 2),
         rect(172, 108, 44, 30, 4, "#bfe6ff"), line(194, 109, 194, 137, "#ffffff", 2),
         rect(88, 62, 74, 34, 4, "#bfe6ff"), line(112, 63, 112, 95, "#ffffff", 2), line(138, 63, 138, 95, "#ffffff", 2),
         poly([(90, 94), (104, 63), (112, 63), (94, 95)], "#ffffff", 0.4),
         rect(88, 104, 8, 58, 3, "#f3ece0"), rect(154, 104, 8, 58, 3, "#f3ece0"), rect(84, 100, 82, 6, 3, "#ffd978"),
         rect(108, 118, 34, 44, 14, "#e8c77a"), line(125, 122, 125, 160, "#d9b25a", 2),
         rect(150, 164, 66, 10, 5, "#7fd6f2"), rect(156, 165, 30, 3, 1.5, "#ffffff", 0.6),
         spath("M16,160 Q14,130 22,112", "#b48563", 5), path("M22,112 Q8,104 2,112 Q12,106 22,114 Z", "#8fd17a"),
         path("M22,112 Q36,102 44,110 Q32,106 22,114 Z", "#8fd17a"), path("M22,112 Q20,96 30,92 Q24,102 23,114 Z", "#9fdc8a"),
         sparkle(200, 60, 9), sparkle(44, 72, 6), sparkle(186, 80, 5, "#ffe9a8")]
    item("items/property/house_3", w, h, "".join(b), "House, look 4: a villa with a pool")


# ---------------------------------------------------------------- car 260x150
def wheel(cx, cy, r, rim="#d8dce4", fancy=0):
    out = [circle(cx, cy, r, "#3a3f55"), circle(cx, cy, r * 0.55, rim)]
    if fancy:
        for i in range(5):
            a = i * 72
            out.append(g(f"translate({f(cx)},{f(cy)}) rotate({a})", rect(-1.5, -r * 0.5, 3, r * 0.5, 1.5, "#8c93a6")))
        out.append(circle(cx, cy, r * 0.18, "#8c93a6"))
    else:
        out.append(circle(cx, cy, r * 0.2, "#aeb4c2"))
    out.append(spath(f"M{f(cx - r * 0.75)},{f(cy - r * 0.2)} A{f(r * 0.78)},{f(r * 0.78)} 0 0 1 {f(cx - r * 0.2)},{f(cy - r * 0.75)}", "#ffffff", 2.5, 0.25))
    return "".join(out)


def cars():
    w, h = 260, 150
    # 0: a boxy old hatchback with a rust patch
    b = [shadow(132, 138, 104, 7),
         path("M40,118 L40,84 Q41,74 54,72 L84,70 L104,44 Q108,40 116,40 L178,40 Q188,40 192,50 L206,72 Q222,74 224,88 L224,118 Z", "#ebe3d4"),
         poly([(92, 70), (110, 48), (144, 48), (144, 70)], "#cfe2ee"), poly([(152, 48), (178, 48), (190, 70), (152, 70)], "#cfe2ee"),
         poly([(98, 68), (112, 50), (122, 50), (104, 68)], "#ffffff", 0.45),
         line(148, 72, 148, 112, "#000000", 2, 0.12), rect(40, 96, 184, 22, 4, "#000000", 0.07),
         rect(34, 106, 22, 10, 4, "#b9bcc6"), rect(212, 106, 18, 10, 4, "#b9bcc6"),
         circle(216, 84, 5, "#fff3c4"), rect(42, 80, 8, 8, 2, "#ff9f7a"),
         ellipse(176, 100, 12, 6, "#c9a07a", 0.55), ellipse(72, 92, 6, 3, "#c9a07a", 0.45),
         rect(160, 80, 12, 3, 1.5, "#8c93a6"),
         wheel(78, 118, 18), wheel(190, 118, 18), hl(56, 74, 40, 4, 2, 0.35)]
    item("items/property/car_0", w, h, "".join(b), "Car, look 1: an old hatchback")
    # 1: a tidy compact sedan
    b = [shadow(132, 138, 110, 7),
         path("M28,118 L28,90 Q30,78 44,76 L78,72 L102,46 Q106,42 114,42 L168,42 Q176,42 182,48 L208,74 L230,78 Q240,80 240,94 L240,118 Z", "#cfe1fb"),
         poly([(86, 72), (106, 50), (138, 50), (138, 72)], "#e8f4ff"), poly([(146, 50), (172, 50), (194, 72), (146, 72)], "#e8f4ff"),
         poly([(92, 70), (108, 52), (118, 52), (100, 70)], "#ffffff", 0.6),
         line(142, 76, 142, 112, "#000000", 2, 0.1), line(86, 78, 86, 112, "#000000", 2, 0.08),
         rect(28, 100, 212, 18, 6, "#000000", 0.07), rect(30, 92, 210, 4, 2, "#ffffff", 0.5),
         circle(232, 86, 5, "#fff3c4"), rect(30, 84, 8, 8, 2, "#ff8f8f"),
         rect(120, 82, 12, 3, 1.5, "#8c93a6"), rect(176, 82, 12, 3, 1.5, "#8c93a6"),
         wheel(74, 118, 19), wheel(196, 118, 19), hl(46, 78, 38, 4, 2, 0.4)]
    item("items/property/car_1", w, h, "".join(b), "Car, look 2: a compact sedan")
    # 2: a rounded coupe with alloy wheels and chrome
    b = [shadow(132, 138, 114, 7),
         path("M22,118 L22,92 Q24,80 40,77 L80,70 Q100,40 130,38 L162,38 Q188,40 206,70 L234,76 Q246,80 246,96 L246,118 Z", "#ffd6c9"),
         path("M88,70 Q104,46 128,46 L138,46 L138,70 Z", "#dff0ff"), path("M146,46 L160,46 Q182,48 196,70 L146,70 Z", "#dff0ff"),
         poly([(96, 68), (112, 50), (122, 48), (104, 68)], "#ffffff", 0.6),
         line(142, 74, 142, 112, "#000000", 2, 0.1), rect(22, 100, 224, 18, 7, "#000000", 0.08),
         rect(24, 90, 222, 5, 2.5, "#ffffff", 0.7), circle(238, 86, 6, "#fff6cf"), circle(238, 86, 3, "#ffffff"),
         rect(24, 82, 10, 8, 3, "#ff7a7a"), rect(118, 80, 14, 3, 1.5, "#b9bfcc"), rect(172, 80, 14, 3, 1.5, "#b9bfcc"),
         rect(14, 110, 20, 8, 4, "#c7ccd6"), rect(234, 110, 18, 8, 4, "#c7ccd6"),
         wheel(72, 118, 20, "#e6e9f0", 1), wheel(198, 118, 20, "#e6e9f0", 1), hl(44, 78, 38, 4, 2, 0.45)]
    item("items/property/car_2", w, h, "".join(b), "Car, look 3: a coupe with alloy wheels")
    # 3: a low sports car with a spoiler and racing stripe
    b = [shadow(132, 138, 120, 7),
         rect(18, 64, 40, 7, 3, "#f0d9a0"), rect(28, 68, 6, 20, 2, "#e0c58a"), rect(44, 68, 6, 20, 2, "#e0c58a"),
         path("M14,118 L14,98 Q16,88 30,86 L92,78 Q120,52 150,52 L176,54 Q198,58 216,76 L242,82 Q252,86 252,100 L252,118 Z", "#fff0c2"),
         path("M100,78 Q122,58 146,58 L154,58 L150,78 Z", "#d6ecff"), path("M160,58 L174,58 Q194,62 206,78 L158,78 Z", "#d6ecff"),
         poly([(108, 76), (124, 62), (132, 61), (116, 76)], "#ffffff", 0.6),
         path("M14,100 L252,100 L252,106 L14,106 Z", ACCENT, 0.85), path("M92,80 L120,80 L100,98 L72,98 Z", ACCENT, 0.85),
         rect(14, 106, 238, 12, 6, "#000000", 0.08), circle(244, 90, 5, "#ffffff"), circle(244, 90, 8, "#fff6cf", 0.5),
         rect(16, 90, 10, 6, 3, "#ff5a5a"), rect(150, 84, 16, 3, 1.5, "#c9a227"),
         wheel(70, 118, 21, "#ffd978", 1), wheel(204, 118, 21, "#ffd978", 1), hl(34, 86, 50, 4, 2, 0.5),
         sparkle(232, 40, 9), sparkle(60, 40, 6, "#ffe9a8"), sparkle(134, 34, 5)]
    item("items/property/car_3", w, h, "".join(b), "Car, look 4: a sports car")


# ---------------------------------------------------------------- outfit 200x330
def tee(cx, top, w, h, color, hood=False, long_=False, jacket=False):
    s = w / 2
    sl = h * (0.55 if long_ else 0.3)
    d = (f"M{f(cx - s * 0.35)},{f(top)} L{f(cx - s)},{f(top + h * 0.08)} L{f(cx - s - s * 0.25)},{f(top + sl)} "
         f"L{f(cx - s * 0.78)},{f(top + sl + h * 0.04)} L{f(cx - s * 0.72)},{f(top + h * 0.3)} L{f(cx - s * 0.72)},{f(top + h)} "
         f"L{f(cx + s * 0.72)},{f(top + h)} L{f(cx + s * 0.72)},{f(top + h * 0.3)} L{f(cx + s * 0.78)},{f(top + sl + h * 0.04)} "
         f"L{f(cx + s + s * 0.25)},{f(top + sl)} L{f(cx + s)},{f(top + h * 0.08)} L{f(cx + s * 0.35)},{f(top)} "
         f"Q{f(cx)},{f(top + h * 0.14)} {f(cx - s * 0.35)},{f(top)} Z")
    out = [path(d, color), rect(cx + s * 0.2, top + h * 0.32, s * 0.52, h * 0.68, 0, "#000000", 0.07)]
    if hood:
        out.append(path(f"M{f(cx - s * 0.4)},{f(top)} Q{f(cx)},{f(top + h * 0.28)} {f(cx + s * 0.4)},{f(top)} Q{f(cx)},{f(top + h * 0.1)} {f(cx - s * 0.4)},{f(top)} Z", "#000000", 0.12))
        out.append(rect(cx - s * 0.45, top + h * 0.62, s * 0.9, h * 0.2, 6, "#000000", 0.08))
    if jacket:
        out.append(line(cx, top + h * 0.1, cx, top + h, "#000000", 2, 0.18))
        out.append(poly([(cx - s * 0.35, top), (cx, top + h * 0.4), (cx - s * 0.15, top + h * 0.05)], "#000000", 0.12))
        out.append(poly([(cx + s * 0.35, top), (cx, top + h * 0.4), (cx + s * 0.15, top + h * 0.05)], "#000000", 0.12))
    return "".join(out)


def hanger(cx, y, color="#b9bfcc"):
    return spath(f"M{f(cx)},{f(y - 12)} Q{f(cx + 7)},{f(y - 14)} {f(cx + 5)},{f(y - 7)} Q{f(cx + 3)},{f(y - 3)} {f(cx)},{f(y)} "
                 f"L{f(cx - 28)},{f(y + 12)} M{f(cx)},{f(y)} L{f(cx + 28)},{f(y + 12)}", color, 3)


def rail(x0, x1, top, color="#c3c8d3", base="#aab0bd"):
    return (rect(x0, top - 3, x1 - x0, 6, 3, color) + rect(x0 - 2, top, 6, 300 - top, 3, color) +
            rect(x1 - 4, top, 6, 300 - top, 3, color) + rect(x0 - 14, 298, 30, 8, 4, base) + rect(x1 - 16, 298, 30, 8, 4, base) +
            circle(x0 + 1, 312, 6, "#7d8496") + circle(x1 + 1, 312, 6, "#7d8496"))


def dress_form(cx, top, fill="#f3e9dc", pole="#b9a58c", base="#a08a70"):
    d = (f"M{f(cx - 40)},{f(top + 30)} Q{f(cx - 44)},{f(top)} {f(cx - 14)},{f(top - 4)} L{f(cx + 14)},{f(top - 4)} "
         f"Q{f(cx + 44)},{f(top)} {f(cx + 40)},{f(top + 30)} Q{f(cx + 30)},{f(top + 70)} {f(cx + 38)},{f(top + 110)} "
         f"Q{f(cx)},{f(top + 122)} {f(cx - 38)},{f(top + 110)} Q{f(cx - 30)},{f(top + 70)} {f(cx - 40)},{f(top + 30)} Z")
    return (rect(cx - 4, top + 110, 8, 296 - top - 110, 4, pole) + rect(cx - 11, top - 18, 22, 18, 6, pole) +
            circle(cx, top - 22, 9, pole) + path(d, fill) +
            path(f"M{f(cx + 12)},{f(top - 2)} Q{f(cx + 40)},{f(top)} {f(cx + 38)},{f(top + 30)} Q{f(cx + 30)},{f(top + 70)} {f(cx + 36)},{f(top + 108)} Q{f(cx + 20)},{f(top + 114)} {f(cx + 14)},{f(top + 112)} Z", "#000000", 0.07) +
            spath(f"M{f(cx - 44)},{f(314)} L{f(cx)},{f(294)} L{f(cx + 44)},{f(314)} M{f(cx)},{f(294)} L{f(cx)},{f(316)}", base, 6))


def outfits():
    w, h = 200, 330
    # 0: a bare rail with one plain tee
    b = [shadow(100, 318, 70, 7), rail(44, 156, 60), hanger(100, 64), tee(100, 76, 76, 92, "#ece7de")]
    item("items/style/outfit_0", w, h, "".join(b), "Outfit, look 1: a rail with a plain tee")
    # 1: a full rail: tee, hoodie, shirt
    b = [shadow(100, 318, 86, 7), rail(16, 184, 50),
         hanger(48, 54), tee(48, 66, 56, 120, "#cfe1fb", long_=True, jacket=True),
         hanger(148, 54), tee(148, 66, 60, 86, "#fff1c9"),
         hanger(98, 54), tee(98, 66, 66, 130, "#ffc9d3", hood=True, long_=True),
         rect(60, 200, 24, 6, 3, "#000000", 0.06)]
    item("items/style/outfit_1", w, h, "".join(b), "Outfit, look 2: a rail with three tops")
    # 2: a dress form wearing a smart jacket and scarf
    b = [shadow(100, 318, 72, 7), dress_form(100, 64),
         path("M60,92 Q58,66 86,60 L114,60 Q142,66 140,92 L146,170 Q100,182 54,170 Z", "#bcd0ff"),
         path("M86,60 L100,110 L114,60 L108,60 L100,86 L92,60 Z", "#fff8ef"),
         poly([(86, 60), (100, 110), (78, 96)], "#000000", 0.1), poly([(114, 60), (100, 110), (122, 96)], "#000000", 0.1),
         circle(100, 126, 3.5, "#8c93a6"), circle(100, 146, 3.5, "#8c93a6"),
         rect(66, 130, 18, 4, 2, "#000000", 0.12), rect(118, 130, 18, 4, 2, "#000000", 0.12),
         path("M80,58 Q100,72 120,58 L122,66 Q100,84 78,66 Z", "#ff9fb0"), rect(104, 70, 10, 40, 5, "#ff9fb0"),
         rect(122, 96, 14, 8, 2, "#ffffff", 0.8)]
    item("items/style/outfit_2", w, h, "".join(b), "Outfit, look 3: a dress form in a jacket")
    # 3: a dress form in a sparkling gown with a gold belt
    b = [shadow(100, 318, 80, 8), rect(70, 300, 60, 10, 5, "#e6c36a"), dress_form(100, 64, base="#d4a540"),
         path("M62,90 Q60,64 88,58 L112,58 Q140,64 138,90 Q132,120 136,140 L178,296 Q100,312 22,296 L64,140 Q68,120 62,90 Z", "#ffd9e3"),
         path("M112,58 Q140,64 138,90 Q132,120 136,140 L178,296 Q150,302 130,304 L112,150 Z", "#000000", 0.06),
         path("M88,58 Q100,76 112,58 Q104,82 100,84 Q96,82 88,58 Z", "#ffffff", 0.7),
         rect(62, 134, 76, 12, 6, "#ffd978"), circle(100, 140, 8, "#ffc93c"), circle(100, 140, 4, "#ffffff", 0.8),
         spath("M60,200 Q100,214 140,200", "#ffffff", 3, 0.6), spath("M44,250 Q100,268 156,250", "#ffffff", 3, 0.6),
         sparkle(74, 110, 7), sparkle(126, 176, 8), sparkle(82, 232, 6), sparkle(142, 270, 7), sparkle(160, 40, 9, "#ffe9a8"),
         sparkle(40, 70, 6, "#ffe9a8")]
    item("items/style/outfit_3", w, h, "".join(b), "Outfit, look 4: a dress form in a gown")


# ---------------------------------------------------------------- hairstyle 130x170
def head_stand(cx, cy, pole="#c8b8a6", base="#b3a28e", face="#f1e3d3"):
    return (rect(cx - 4, cy + 28, 8, 128 - cy, 4, pole) + ellipse(cx, 156, 30, 7, base) + rect(cx - 10, cy + 26, 20, 12, 6, face) +
            ellipse(cx, cy, 28, 34, face) + ellipse(cx + 12, cy + 4, 14, 28, "#000000", 0.06))


def hairstyles():
    w, h = 130, 170
    cx, cy = 65, 82
    # 0: foam head with a short plain cut
    b = [shadow(65, 162, 40, 6), head_stand(cx, cy),
         path("M37,84 Q34,44 65,44 Q96,44 93,84 Q88,64 76,62 Q62,70 44,66 Q38,72 37,84 Z", "#b39272")]
    item("items/style/hairstyle_0", w, h, "".join(b), "Hairstyle, look 1: a foam head with a short cut")
    # 1: a long brown cut with bangs and a side ponytail
    b = [shadow(65, 162, 44, 6),
         path("M92,74 Q118,80 112,126 Q108,140 100,142 Q104,118 92,100 Z", "#8b5e3c"), circle(94, 76, 6, "#ff8fa3"),
         path("M38,80 Q36,120 46,128 L52,96 Z", "#8b5e3c"),
         head_stand(cx, cy),
         path("M36,88 Q30,42 65,42 Q100,42 94,88 Q90,66 80,60 Q70,72 48,70 Q40,76 36,88 Z", "#9a6a45"),
         path("M50,50 Q62,44 76,48 Q64,50 54,58 Z", "#ffffff", 0.25)]
    item("items/style/hairstyle_1", w, h, "".join(b), "Hairstyle, look 2: a long cut with a ponytail")
    # 2: a round mirror behind a head of auburn curls
    curls = "".join(circle(cx + 34 * math.cos(a), cy - 6 + 38 * math.sin(a), 13, "#c8774c")
                    for a in [math.pi * (0.95 + i * 0.1) for i in range(12)])
    curls += "".join(circle(cx + 36 * math.cos(a), cy - 6 + 40 * math.sin(a), 11, "#c8774c")
                     for a in [math.pi * (0.1 - i * 0.12) for i in range(3)] + [math.pi * (0.9 + i * 0.12) for i in range(3)])
    b = [shadow(65, 162, 46, 6), circle(65, 70, 60, "#e8d5c0"), circle(65, 70, 52, "#e3f2ff"),
         poly([(30, 60), (60, 24), (74, 24), (36, 74)], "#ffffff", 0.5),
         curls, head_stand(cx, cy),
         path("M38,78 Q38,46 65,46 Q92,46 92,78 Q86,60 74,58 Q64,66 50,62 Q42,66 38,78 Z", "#d38556"),
         circle(50, 50, 10, "#d8895a"), circle(66, 44, 11, "#d8895a"), circle(82, 50, 10, "#d8895a"),
         circle(60, 42, 4, "#ffffff", 0.3)]
    item("items/style/hairstyle_2", w, h, "".join(b), "Hairstyle, look 3: curls before a round mirror")
    # 3: a lit vanity mirror, a golden up-do and a tiara
    bulbs = []
    for i in range(5):
        bulbs.append(circle(14 + i * 25.5, 12, 6, "#fff4c0"))
        bulbs.append(circle(14 + i * 25.5, 12, 10, "#fff4c0", 0.3))
    for i in range(1, 5):
        bulbs += [circle(12, 12 + i * 24, 6, "#fff4c0"), circle(118, 12 + i * 24, 6, "#fff4c0"),
                  circle(12, 12 + i * 24, 10, "#fff4c0", 0.3), circle(118, 12 + i * 24, 10, "#fff4c0", 0.3)]
    b = [shadow(65, 162, 50, 6), rect(4, 4, 122, 124, 12, "#f2dfb8"), rect(20, 20, 90, 100, 8, "#e6f4ff"),
         poly([(24, 70), (64, 22), (80, 22), (24, 90)], "#ffffff", 0.5), "".join(bulbs),
         path("M36,86 Q24,110 34,132 Q40,110 44,96 Z", "#ffd98a"), path("M94,86 Q106,110 96,132 Q90,110 86,96 Z", "#ffd98a"),
         head_stand(cx, cy, "#e0bf6a", "#d4a540"),
         circle(65, 34, 16, "#ffd98a"), circle(60, 30, 5, "#ffffff", 0.35),
         path("M36,88 Q32,44 65,44 Q98,44 94,88 Q90,62 72,60 Q56,68 44,66 Q38,74 36,88 Z", "#ffd27a"),
         path("M46,52 L52,40 L58,48 L65,34 L72,48 L78,40 L84,52 Q65,46 46,52 Z", "#ffc93c"), circle(65, 40, 3, "#7ec8ff"),
         sparkle(104, 142, 7), sparkle(24, 146, 5, "#ffe9a8")]
    item("items/style/hairstyle_3", w, h, "".join(b), "Hairstyle, look 4: a vanity mirror and an up-do")


# ---------------------------------------------------------------- microphone 120x300
def tripod(cx, top, bottom, color, sw, spread):
    return (line(cx, top, cx - spread, bottom, color, sw) + line(cx, top, cx + spread, bottom, color, sw) +
            line(cx, top, cx, bottom, color, sw))


def microphones():
    w, h = 120, 300
    # 0: a cheap dynamic mic on a thin straight stand
    b = [shadow(60, 291, 36, 6), ellipse(60, 286, 28, 6, "#a5abb8"), rect(58, 66, 5, 220, 2.5, "#b2b8c4"),
         spath("M66,78 Q84,150 70,220 Q60,262 78,286", "#6d7385", 3),
         rect(54, 46, 12, 34, 5, "#8d93a3"), circle(60, 40, 12, "#dfe3ea"),
         line(52, 36, 68, 36, "#b2b8c4", 2), line(50, 42, 70, 42, "#b2b8c4", 2), circle(55, 35, 3, "#ffffff", 0.7)]
    item("items/equipments/microphone_0", w, h, "".join(b), "Microphone, look 1: a cheap mic on a stand")
    # 1: a ball mic in a clip on a tripod stand
    b = [shadow(60, 291, 44, 6), tripod(60, 238, 288, "#8d93a3", 5, 38), rect(57, 60, 6, 180, 3, "#a5abb8"),
         rect(52, 232, 16, 10, 4, "#7d8496"), rect(52, 64, 16, 10, 4, "#7d8496"),
         spath("M66,92 Q86,160 70,230", "#6d7385", 3),
         rect(53, 42, 14, 44, 6, "#7d8496"), rect(53, 56, 14, 5, 0, ACCENT), circle(60, 32, 16, "#e3e7ee"),
         line(48, 26, 72, 26, "#b9bfcc", 2), line(45, 32, 75, 32, "#b9bfcc", 2), line(48, 38, 72, 38, "#b9bfcc", 2),
         circle(54, 26, 4, "#ffffff", 0.7)]
    item("items/equipments/microphone_1", w, h, "".join(b), "Microphone, look 2: a ball mic on a tripod")
    # 2: a side-address condenser in a shock mount
    b = [shadow(60, 291, 48, 6), tripod(60, 224, 288, "#7d8496", 6, 42), rect(56, 106, 8, 120, 4, "#a5abb8"),
         rect(50, 218, 20, 12, 5, "#6d7385"), spath("M60,106 L60,96", "#8d93a3", 6),
         spath("M30,60 Q60,48 90,60 M30,84 Q60,96 90,84", "#8d93a3", 4),
         line(30, 60, 30, 84, "#8d93a3", 4), line(90, 60, 90, 84, "#8d93a3", 4),
         rect(42, 18, 36, 82, 18, "#eef1f5"), rect(42, 58, 36, 42, 0, "#000000", 0.06), rect(42, 54, 36, 6, 0, "#c3c8d3"),
         line(50, 26, 50, 52, "#c3c8d3", 2), line(56, 22, 56, 52, "#c3c8d3", 2), line(64, 22, 64, 52, "#c3c8d3", 2), line(70, 26, 70, 52, "#c3c8d3", 2),
         circle(60, 76, 3, BLUE), rect(47, 24, 6, 26, 3, "#ffffff", 0.6), spath("M64,100 Q88,180 68,220", "#6d7385", 3)]
    item("items/equipments/microphone_2", w, h, "".join(b), "Microphone, look 3: a condenser in a shock mount")
    # 3: a golden studio condenser with a pop screen on a heavy base
    b = [shadow(60, 292, 50, 6), ellipse(60, 284, 40, 9, "#d4a540"), ellipse(60, 282, 34, 6, "#e8c36a"),
         rect(56, 110, 8, 172, 4, "#e0bf6a"), rect(51, 106, 18, 10, 4, "#c9a227"),
         spath("M30,62 Q60,48 96,62 M30,90 Q60,104 96,90", "#d4a540", 4),
         line(30, 62, 30, 90, "#d4a540", 4), line(96, 62, 96, 90, "#d4a540", 4), spath("M63,108 L63,98", "#d4a540", 6),
         rect(44, 14, 38, 90, 19, "#fff1cf"), rect(44, 60, 38, 44, 0, "#000000", 0.05), rect(44, 56, 38, 7, 0, "#ffc93c"),
         line(52, 22, 52, 52, "#e8cf94", 2), line(58, 18, 58, 52, "#e8cf94", 2), line(66, 18, 66, 52, "#e8cf94", 2), line(73, 22, 73, 52, "#e8cf94", 2),
         circle(63, 78, 4, ACCENT), rect(49, 20, 6, 30, 3, "#ffffff", 0.7),
         spath("M60,150 Q14,140 20,90", "#b9bfcc", 4),
         ellipse(18, 62, 13, 30, "#1d2340", 0.35),
         spath("M18,32 A13,30 0 1 1 17.9,32", "#2a2f48", 4),
         line(12, 40, 12, 84, "#ffffff", 1.5, 0.25), line(18, 34, 18, 90, "#ffffff", 1.5, 0.25), line(24, 40, 24, 84, "#ffffff", 1.5, 0.25),
         sparkle(102, 24, 8), sparkle(96, 140, 6, "#ffe9a8"), sparkle(22, 200, 5)]
    item("items/equipments/microphone_3", w, h, "".join(b), "Microphone, look 4: a studio condenser with a pop screen")


# ---------------------------------------------------------------- camera 180x320
def lens(cx, cy, r, barrel="#3a3f55"):
    return (circle(cx, cy, r, "#c3c8d3") + circle(cx, cy, r * 0.82, barrel) + circle(cx, cy, r * 0.55, "#4f6a9c") +
            circle(cx, cy, r * 0.3, "#1d2340") + circle(cx - r * 0.25, cy - r * 0.25, r * 0.16, "#ffffff", 0.7) +
            circle(cx + r * 0.2, cy + r * 0.2, r * 0.07, "#ffffff", 0.5))


def cameras():
    w, h = 180, 320
    # 0: a phone clamped onto a wobbly little tripod
    b = [shadow(90, 310, 56, 6), tripod(90, 150, 306, "#b2b8c4", 3, 56), rect(86, 130, 8, 24, 3, "#9aa0ad"),
         rect(58, 76, 64, 10, 4, "#8d93a3"), rect(58, 128, 64, 10, 4, "#8d93a3"),
         rect(64, 40, 52, 98, 10, "#e3e7ee"), rect(70, 48, 18, 30, 7, "#c3c8d3"), circle(79, 56, 5, "#3a3f55"), circle(79, 70, 4, "#3a3f55"),
         circle(78, 55, 1.5, "#ffffff"), rect(100, 50, 8, 6, 3, "#fff3c4"), rect(110, 48, 6, 88, 3, "#000000", 0.07)]
    item("items/equipments/camera_0", w, h, "".join(b), "Camera, look 1: a phone on a small tripod")
    # 1: a compact camera on a proper tripod
    b = [shadow(90, 310, 62, 6), tripod(90, 158, 306, "#9aa0ad", 5, 60), rect(84, 146, 12, 18, 4, "#7d8496"),
         rect(58, 66, 26, 12, 4, "#c3c8d3"), rect(112, 68, 12, 10, 4, "#ff8f8f"),
         rect(40, 76, 100, 70, 14, "#e6e9ef"), rect(40, 128, 100, 18, 8, "#000000", 0.07), rect(46, 82, 20, 10, 4, "#fff3c4"),
         lens(94, 112, 27), hl(46, 80, 40, 4, 2, 0.5)]
    item("items/equipments/camera_1", w, h, "".join(b), "Camera, look 2: a compact camera on a tripod")
    # 2: a DSLR with a big lens, a strap and an LED light
    b = [shadow(90, 311, 68, 7), tripod(90, 176, 306, "#8d93a3", 6, 64), rect(84, 150, 12, 80, 4, "#9aa0ad"),
         rect(74, 150, 32, 10, 4, "#7d8496"), line(54, 262, 126, 262, "#8d93a3", 4),
         rect(72, 24, 36, 16, 4, "#3a3f55"), rect(76, 28, 28, 8, 2, "#fff6cf"),
         path("M62,60 L74,44 L106,44 L118,60 Z", "#dfe3ea"),
         rect(30, 58, 120, 88, 14, "#eef0f4"), rect(30, 58, 24, 88, 12, "#c3c8d3"), rect(30, 124, 120, 22, 10, "#000000", 0.07),
         spath("M30,70 Q10,110 30,140", "#ff8fa3", 5), spath("M150,70 Q170,110 150,140", "#ff8fa3", 5),
         circle(128, 68, 5, "#c3c8d3"), circle(140, 70, 4, ACCENT), lens(96, 104, 36), hl(60, 62, 46, 4, 2, 0.5)]
    item("items/equipments/camera_2", w, h, "".join(b), "Camera, look 3: a DSLR with a big lens")
    # 3: a cinema camera with a matte box, monitor and top handle on a heavy tripod
    b = [shadow(90, 312, 76, 7), tripod(90, 176, 306, "#7d8496", 8, 70), line(44, 262, 136, 262, "#9aa0ad", 5),
         rect(82, 160, 16, 80, 5, "#8d93a3"), rect(60, 156, 60, 14, 5, "#6d7385"), line(112, 164, 160, 190, "#8d93a3", 6),
         rect(52, 14, 76, 10, 5, "#d4a540"), rect(58, 20, 8, 22, 3, "#d4a540"), rect(114, 20, 8, 22, 3, "#d4a540"),
         rect(2, 30, 40, 30, 6, "#e0bf6a"), rect(6, 34, 32, 22, 4, "#7ec8ff"), poly([(8, 52), (18, 40), (26, 46), (36, 38), (36, 54), (8, 54)], "#5ba6e0"),
         line(40, 48, 54, 60, "#c9a227", 4),
         rect(40, 40, 112, 110, 12, "#f4f1ea"), rect(40, 122, 112, 28, 10, "#000000", 0.07), rect(146, 60, 14, 70, 6, "#e6e1d6"),
         rect(50, 50, 92, 92, 8, "#3a3f55"), poly([(50, 50), (142, 50), (130, 62), (62, 62)], "#545a70"),
         poly([(50, 142), (142, 142), (130, 130), (62, 130)], "#2d3145"), lens(96, 96, 32),
         circle(140, 30, 6, ACCENT), circle(140, 30, 11, ACCENT, 0.25), rect(44, 44, 40, 4, 2, "#ffffff", 0.6),
         sparkle(166, 18, 8), sparkle(14, 110, 6, "#ffe9a8"), sparkle(164, 230, 5)]
    item("items/equipments/camera_3", w, h, "".join(b), "Camera, look 4: a cinema camera")


# ---------------------------------------------------------------- singing 200x220
def keys(x, y, w, h, n):
    kw = w / n
    out = [rect(x, y, w, h, 3, "#ffffff")]
    for i in range(1, n):
        out.append(line(x + i * kw, y + 1, x + i * kw, y + h - 1, "#c3c8d3", 1.5))
    for i in range(n - 1):
        if i % 7 in (0, 1, 3, 4, 5):
            out.append(rect(x + (i + 1) * kw - kw * 0.3, y, kw * 0.6, h * 0.6, 1.5, "#3a3f55"))
    return "".join(out)


def sheet(x, y, w, h, note=INK):
    out = [rect(x, y, w, h, 4, "#ffffff")]
    for i in range(4):
        yy = y + h * 0.22 + i * h * 0.18
        out.append(line(x + w * 0.1, yy, x + w * 0.9, yy, "#c3c8d3", 1.5))
    out += [ellipse(x + w * 0.32, y + h * 0.72, w * 0.07, h * 0.06, note), line(x + w * 0.38, y + h * 0.72, x + w * 0.38, y + h * 0.3, note, 2.5),
            ellipse(x + w * 0.62, y + h * 0.62, w * 0.07, h * 0.06, note), line(x + w * 0.68, y + h * 0.62, x + w * 0.68, y + h * 0.22, note, 2.5),
            line(x + w * 0.38, y + h * 0.3, x + w * 0.68, y + h * 0.22, note, 3)]
    return "".join(out)


def note(cx, cy, s, fill):
    return (ellipse(cx, cy, s * 0.5, s * 0.38, fill) + rect(cx + s * 0.36, cy - s * 1.5, s * 0.18, s * 1.5, s * 0.08, fill) +
            path(f"M{f(cx + s * 0.5)},{f(cy - s * 1.5)} Q{f(cx + s * 1.1)},{f(cy - s * 1.2)} {f(cx + s * 0.9)},{f(cy - s * 0.6)} "
                 f"Q{f(cx + s * 0.8)},{f(cy - s * 1.0)} {f(cx + s * 0.5)},{f(cy - s * 1.05)} Z", fill))


def singing():
    w, h = 200, 220
    # 0: a folding music stand with one sheet
    b = [shadow(100, 210, 60, 6), tripod(100, 170, 206, "#9aa0ad", 4, 46), rect(97, 92, 6, 82, 3, "#b2b8c4"),
         poly([(46, 34), (154, 34), (160, 100), (40, 100)], "#c9ced8"), rect(38, 96, 124, 8, 4, "#b2b8c4"),
         sheet(62, 30, 76, 64)]
    item("items/skills/singing_0", w, h, "".join(b), "Singing, look 1: a music stand")
    # 1: a small keyboard on an X stand
    b = [shadow(100, 210, 80, 6), line(44, 132, 156, 204, "#8d93a3", 6), line(156, 132, 44, 204, "#8d93a3", 6),
         rect(34, 200, 24, 6, 3, "#7d8496"), rect(142, 200, 24, 6, 3, "#7d8496"),
         rect(22, 96, 156, 40, 9, "#e8e9ee"), rect(22, 124, 156, 12, 6, "#000000", 0.07), keys(30, 112, 140, 16, 14),
         circle(40, 104, 3.5, "#8d93a3"), circle(52, 104, 3.5, "#8d93a3"), rect(130, 100, 30, 8, 3, "#9fd8ff")]
    item("items/skills/singing_1", w, h, "".join(b), "Singing, look 2: a keyboard on an X stand")
    # 2: a full keyboard with a sheet holder, a screen and knobs
    b = [shadow(100, 210, 92, 7), line(36, 140, 164, 204, "#7d8496", 7), line(164, 140, 36, 204, "#7d8496", 7),
         rect(24, 200, 28, 7, 3.5, "#6d7385"), rect(148, 200, 28, 7, 3.5, "#6d7385"),
         rect(70, 80, 60, 8, 3, "#b2b8c4"), sheet(68, 24, 64, 58),
         rect(8, 88, 184, 56, 10, "#eef0f4"), rect(8, 132, 184, 12, 6, "#000000", 0.07), keys(16, 112, 168, 22, 17),
         rect(80, 94, 40, 12, 3, "#9fd8ff"), circle(24, 100, 4, "#ff8fa3"), circle(36, 100, 4, "#ffd166"), circle(48, 100, 4, "#3ddc97"),
         circle(140, 100, 4, "#8d93a3"), circle(152, 100, 4, "#8d93a3"), circle(164, 100, 4, "#8d93a3"), circle(176, 100, 4, "#8d93a3"),
         hl(14, 90, 60, 3, 1.5, 0.6)]
    item("items/skills/singing_2", w, h, "".join(b), "Singing, look 3: a full keyboard with a sheet")
    # 3: a cream upright piano with gold trim and floating notes
    b = [shadow(100, 211, 96, 7), rect(14, 40, 172, 124, 10, "#f7efe2"), rect(14, 34, 172, 12, 6, "#ffd978"),
         rect(150, 40, 36, 124, 8, "#000000", 0.05), rect(26, 52, 148, 40, 6, "#efe2cc"),
         spath("M40,72 Q70,58 100,72 Q130,86 160,72", "#ffd978", 4),
         rect(72, 44, 56, 6, 3, "#e0bf6a"), sheet(76, 14, 48, 34),
         rect(10, 96, 180, 14, 5, "#ffd978"), keys(16, 108, 168, 22, 17), rect(10, 130, 180, 8, 4, "#e9dcc6"),
         rect(22, 138, 14, 64, 5, "#efe2cc"), rect(164, 138, 14, 64, 5, "#efe2cc"), rect(16, 196, 26, 8, 4, "#e0bf6a"), rect(158, 196, 26, 8, 4, "#e0bf6a"),
         rect(90, 184, 8, 14, 2, "#e0bf6a"), rect(102, 184, 8, 14, 2, "#e0bf6a"), hl(20, 44, 80, 4, 2, 0.6),
         note(22, 22, 10, "#ff8fa3"), note(178, 14, 9, "#7ec8ff"), note(150, 28, 6, "#ffc93c"), sparkle(44, 12, 7), sparkle(190, 60, 6, "#ffe9a8")]
    item("items/skills/singing_3", w, h, "".join(b), "Singing, look 4: an upright piano with gold trim")


# ---------------------------------------------------------------- gaming 260x220
def screen(x, y, w, h, frame="#3a3f55", sky="#bfe3ff"):
    return (rect(x, y, w, h, 6, frame) + rect(x + 4, y + 4, w - 8, h - 8, 3, sky) +
            poly([(x + 4, y + h - 4), (x + w * 0.3, y + h * 0.45), (x + w * 0.5, y + h * 0.7), (x + w * 0.7, y + h * 0.35), (x + w - 4, y + h - 4)], "#8fd17a") +
            circle(x + w * 0.78, y + h * 0.28, h * 0.1, "#ffe27a") + poly([(x + 6, y + h * 0.8), (x + w * 0.35, y + 6), (x + w * 0.45, y + 6), (x + 6, y + h - 6)], "#ffffff", 0.25))


def desk(x0, x1, y, top="#ead2b8", leg="#c9ad8e", thick=12):
    return (rect(x0 + 8, y + thick, 8, 204 - y - thick, 3, leg) + rect(x1 - 16, y + thick, 8, 204 - y - thick, 3, leg) +
            rect(x0, y, x1 - x0, thick, 5, top) + rect(x0, y + thick - 4, x1 - x0, 4, 2, "#000000", 0.1))


def gaming():
    w, h = 260, 220
    # 0: a small folding table with a laptop and a mug
    b = [shadow(130, 210, 84, 6), desk(56, 204, 136, "#e6ddd0", "#b9bfcc", 8),
         screen(94, 84, 72, 50, "#c3c8d3"), poly([(86, 136), (174, 136), (168, 130), (92, 130)], "#dfe3ea"),
         rect(176, 118, 14, 18, 4, "#ffffff"), spath("M190,122 Q197,127 190,132", "#ffffff", 3), rect(178, 121, 10, 4, 2, "#c98b5a")]
    item("items/skills/gaming_0", w, h, "".join(b), "Gaming, look 1: a laptop on a small table")
    # 1: a desk, one monitor, a keyboard, a mouse and a tower
    b = [shadow(130, 210, 112, 7), desk(14, 246, 136), rect(196, 150, 34, 54, 5, "#dfe3ea"), circle(213, 170, 8, "#c3c8d3"),
         rect(120, 110, 20, 22, 3, "#8d93a3"), rect(104, 128, 52, 8, 4, "#8d93a3"), screen(74, 46, 112, 68),
         rect(36, 126, 66, 10, 3, "#eef0f4"), rect(168, 126, 14, 10, 5, "#eef0f4"),
         rect(208, 100, 24, 36, 5, "#dfe3ea"), circle(220, 112, 3, MINT)]
    item("items/skills/gaming_1", w, h, "".join(b), "Gaming, look 2: a desk with one monitor")
    # 2: two monitors, a glowing strip, headset stand and a lit tower
    b = [shadow(130, 210, 118, 7), desk(8, 252, 136), rect(8, 148, 244, 5, 2.5, "#b98cff", 0.7),
         rect(62, 108, 16, 24, 3, "#6d7385"), rect(182, 108, 16, 24, 3, "#6d7385"), rect(48, 128, 164, 8, 4, "#6d7385"),
         screen(16, 52, 110, 64), screen(134, 52, 110, 64, sky="#ffd6e8"),
         rect(70, 124, 84, 12, 4, "#eef0f4"), rect(82, 127, 60, 4, 2, "#b98cff", 0.6), rect(162, 126, 16, 10, 5, "#eef0f4"),
         rect(226, 96, 4, 40, 2, "#8d93a3"), rect(218, 132, 20, 4, 2, "#8d93a3"), spath("M214,108 Q228,84 242,108", "#3a3f55", 6),
         rect(208, 104, 10, 16, 5, ACCENT), rect(238, 104, 10, 16, 5, ACCENT),
         rect(12, 100, 34, 36, 5, "#e6e9ef"), circle(29, 114, 8, "#7ec8ff"), circle(29, 114, 4, "#ffffff", 0.6), rect(16, 128, 26, 3, 1.5, "#b98cff")]
    item("items/skills/gaming_2", w, h, "".join(b), "Gaming, look 3: a dual-monitor desk")
    # 3: a triple-monitor rig with speakers and neon glow
    b = [shadow(130, 211, 124, 7), desk(4, 256, 140, "#f2e3cf", "#d6bfa2"),
         rect(4, 152, 252, 5, 2.5, "#7ec8ff"), rect(4, 157, 252, 4, 2, "#ff8fd0", 0.8),
         rect(122, 112, 16, 24, 3, "#6d7385"), rect(96, 132, 68, 8, 4, "#6d7385"),
         poly([(8, 40), (86, 50), (86, 118), (8, 124)], "#3a3f55"), poly([(13, 46), (82, 54), (82, 114), (13, 119)], "#cfe0ff"),
         poly([(13, 100), (40, 74), (60, 92), (82, 70), (82, 114), (13, 119)], "#8fd17a"),
         poly([(252, 40), (174, 50), (174, 118), (252, 124)], "#3a3f55"), poly([(247, 46), (178, 54), (178, 114), (247, 119)], "#ffd6e8"),
         poly([(178, 96), (200, 76), (220, 92), (247, 70), (247, 119), (178, 114)], "#8fd17a"),
         screen(84, 36, 92, 82, sky="#bfe3ff"),
         rect(64, 128, 92, 12, 4, "#eef0f4"), rect(72, 131, 76, 5, 2, "#7ec8ff", 0.8), rect(164, 130, 18, 10, 5, "#eef0f4"),
         rect(6, 104, 22, 36, 6, "#e6e9ef"), circle(17, 116, 6, "#8d93a3"), circle(17, 130, 4, "#8d93a3"),
         rect(232, 104, 22, 36, 6, "#e6e9ef"), circle(243, 116, 6, "#8d93a3"), circle(243, 130, 4, "#8d93a3"),
         rect(196, 162, 40, 42, 6, "#e6e9ef"), circle(216, 178, 9, "#ff8fd0"), circle(216, 178, 4, "#ffffff", 0.7), rect(200, 194, 32, 3, 1.5, "#7ec8ff"),
         sparkle(130, 16, 8), sparkle(24, 24, 6, "#ffe9a8"), sparkle(240, 22, 6)]
    item("items/skills/gaming_3", w, h, "".join(b), "Gaming, look 4: a triple-monitor rig")


# ---------------------------------------------------------------- dance 420x100
TL, TR, BR, BL = (44, 10), (376, 10), (412, 92), (8, 92)


def qpt(u, v, quad=(TL, TR, BR, BL)):
    tl, tr, br, bl = quad
    x = (1 - v) * ((1 - u) * tl[0] + u * tr[0]) + v * ((1 - u) * bl[0] + u * br[0])
    y = (1 - v) * ((1 - u) * tl[1] + u * tr[1]) + v * ((1 - u) * bl[1] + u * br[1])
    return x, y


def cell(u0, v0, u1, v1, fill, op=None, quad=(TL, TR, BR, BL)):
    return poly([qpt(u0, v0, quad), qpt(u1, v0, quad), qpt(u1, v1, quad), qpt(u0, v1, quad)], fill, op)


def floor_shape(fill, op=None, inset=0):
    return poly([(TL[0] - inset, TL[1] - inset), (TR[0] + inset, TR[1] - inset), (BR[0] + inset, BR[1] + inset), (BL[0] - inset, BL[1] + inset)], fill, op)


def dance():
    w, h = 420, 100
    q0 = ((110, 24), (310, 24), (330, 86), (90, 86))
    # 0: a plain practice mat
    b = [ellipse(210, 92, 140, 6, "#000000", 0.12), poly([q0[0], q0[1], q0[2], q0[3]], "#d9dfe8"),
         cell(0, 0.8, 1, 1, "#000000", 0.08, q0), cell(0.04, 0.1, 0.96, 0.18, "#ffffff", 0.4, q0),
         poly([(318, 30), (334, 26), (350, 84), (334, 88)], "#c3cad6"), ellipse(333, 57, 8, 30, "#b2bac8")]
    item("items/skills/dance_0", w, h, "".join(b), "Dance, look 1: a practice mat")
    # 1: an arrow-pad dance mat
    q1 = ((120, 14), (300, 14), (324, 90), (96, 90))
    b = [ellipse(210, 94, 130, 5, "#000000", 0.12), poly(list(q1), "#e6e9f2")]
    cols = {(1, 0): "#ffc9d3", (0, 1): "#cfe1fb", (2, 1): "#cfe1fb", (1, 2): "#ffc9d3"}
    for (i, j), c in cols.items():
        b.append(cell(i / 3 + 0.03, j / 3 + 0.05, (i + 1) / 3 - 0.03, (j + 1) / 3 - 0.05, c, None, q1))
    b.append(cell(1 / 3 + 0.05, 1 / 3 + 0.08, 2 / 3 - 0.05, 2 / 3 - 0.08, "#fff1c9", None, q1))
    for (i, j), d in {(1, 0): "u", (0, 1): "l", (2, 1): "r", (1, 2): "d"}.items():
        cx, cy = qpt((i + 0.5) / 3, (j + 0.5) / 3, q1)
        s = 9
        pts = {"u": [(cx, cy - s), (cx + s * 1.3, cy + s * 0.6), (cx - s * 1.3, cy + s * 0.6)],
               "d": [(cx, cy + s), (cx + s * 1.3, cy - s * 0.6), (cx - s * 1.3, cy - s * 0.6)],
               "l": [(cx - s * 1.4, cy), (cx + s * 0.8, cy - s * 0.9), (cx + s * 0.8, cy + s * 0.9)],
               "r": [(cx + s * 1.4, cy), (cx - s * 0.8, cy - s * 0.9), (cx - s * 0.8, cy + s * 0.9)]}[d]
        b.append(poly(pts, "#ffffff", 0.95))
    b.append(cell(0, 0.92, 1, 1, "#000000", 0.08, q1))
    item("items/skills/dance_1", w, h, "".join(b), "Dance, look 2: an arrow-pad dance mat")
    # 2: a chequered dance floor in pastel tiles
    b = [ellipse(210, 96, 206, 4, "#000000", 0.12), floor_shape("#e6e9f2", inset=2)]
    pal = ["#ffc9d3", "#cfe1fb", "#fff1c9", "#c9f2dc"]
    n, m = 8, 3
    for i in range(n):
        for j in range(m):
            b.append(cell(i / n + 0.004, j / m + 0.03, (i + 1) / n - 0.004, (j + 1) / m - 0.03, pal[(i + j * 2) % 4] if (i + j) % 2 == 0 else "#ffffff"))
    b.append(cell(0, 0.94, 1, 1, "#000000", 0.08))
    item("items/skills/dance_2", w, h, "".join(b), "Dance, look 3: a chequered dance floor")
    # 3: a lit disco floor with a gold rim and glows
    defs = radgrad("glow", [(0, "#ffffff", 0.9), (1, "#ffffff", 0)])
    b = [ellipse(210, 96, 208, 4, "#000000", 0.14), floor_shape("#ffd978", inset=4), floor_shape("#3a3f66")]
    pal = ["#ff8fd0", "#7ec8ff", "#ffe27a", "#8ff0c0", "#b98cff"]
    n, m = 9, 3
    for i in range(n):
        for j in range(m):
            c = pal[(i * 2 + j * 3) % 5]
            b.append(cell(i / n + 0.006, j / m + 0.05, (i + 1) / n - 0.006, (j + 1) / m - 0.05, c))
            if (i + j) % 3 == 0:
                cx, cy = qpt((i + 0.5) / n, (j + 0.5) / m)
                b.append(ellipse(cx, cy, 14, 6, "#ffffff", 0.55))
    for cx, cy in [(120, 40), (300, 60), (210, 26)]:
        b.append(ellipse(cx, cy, 60, 22, "url(#glow)", 0.5))
    b += [sparkle(60, 20, 8), sparkle(360, 30, 7), sparkle(230, 80, 6)]
    item("items/skills/dance_3", w, h, "".join(b), "Dance, look 4: a lit dance floor", defs)


# ---------------------------------------------------------------- dog 180x150
def dog_head(cx, cy, r, fur, ear, fluffy=False, tongue=True):
    out = []
    if fluffy:
        for dx in (-1, 1):
            out += [circle(cx + dx * r * 0.95, cy + r * 0.2, r * 0.42, ear), circle(cx + dx * r * 1.0, cy + r * 0.6, r * 0.36, ear)]
        out += [circle(cx - r * 0.35, cy - r * 0.85, r * 0.4, fur), circle(cx + r * 0.35, cy - r * 0.85, r * 0.4, fur), circle(cx, cy - r * 1.05, r * 0.42, fur)]
    else:
        out += [g(f"translate({f(cx - r * 0.82)},{f(cy - r * 0.1)}) rotate(18)", ellipse(0, r * 0.3, r * 0.34, r * 0.62, ear)),
                g(f"translate({f(cx + r * 0.82)},{f(cy - r * 0.1)}) rotate(-18)", ellipse(0, r * 0.3, r * 0.34, r * 0.62, ear))]
    out += [circle(cx, cy, r, fur), ellipse(cx + r * 0.4, cy + r * 0.1, r * 0.5, r * 0.8, "#000000", 0.05),
            ellipse(cx, cy + r * 0.42, r * 0.5, r * 0.36, "#ffffff", 0.85),
            circle(cx - r * 0.38, cy - r * 0.08, r * 0.12, INK), circle(cx + r * 0.38, cy - r * 0.08, r * 0.12, INK),
            circle(cx - r * 0.34, cy - r * 0.12, r * 0.04, "#ffffff"), circle(cx + r * 0.42, cy - r * 0.12, r * 0.04, "#ffffff"),
            ellipse(cx, cy + r * 0.26, r * 0.16, r * 0.11, INK),
            ellipse(cx - r * 0.6, cy + r * 0.3, r * 0.14, r * 0.08, "#ff8fa3", 0.5), ellipse(cx + r * 0.6, cy + r * 0.3, r * 0.14, r * 0.08, "#ff8fa3", 0.5)]
    if tongue:
        out.append(ellipse(cx, cy + r * 0.6, r * 0.1, r * 0.12, "#ff8fa3"))
    out.append(spath(f"M{f(cx - r * 0.16)},{f(cy + r * 0.42)} Q{f(cx)},{f(cy + r * 0.52)} {f(cx + r * 0.16)},{f(cy + r * 0.42)}", INK, max(2, r * 0.05)))
    return "".join(out)


def dogs():
    w, h = 180, 150
    # 0: a puppy peeking out of a cardboard box
    b = [shadow(90, 140, 72, 6), poly([(30, 84), (150, 84), (144, 74), (36, 74)], "#d9b98c"),
         dog_head(90, 72, 26, "#f3e6d3", "#c9a27a"),
         rect(30, 84, 120, 52, 6, "#e7c99c"), rect(110, 84, 40, 52, 4, "#000000", 0.07),
         poly([(30, 84), (8, 100), (20, 104), (40, 90)], "#d9b98c"), poly([(150, 84), (172, 100), (160, 104), (140, 90)], "#d9b98c"),
         ellipse(76, 86, 9, 6, "#f3e6d3"), ellipse(104, 86, 9, 6, "#f3e6d3"),
         rect(70, 104, 40, 6, 3, "#c8a678", 0.7), rect(36, 88, 60, 3, 1.5, "#ffffff", 0.3)]
    item("items/dog/dog_0", w, h, "".join(b), "Dog, look 1: a puppy in a cardboard box")
    # 1: a round bed with a puppy and a bone
    b = [shadow(90, 140, 80, 6), ellipse(90, 104, 80, 32, "#cfe1fb"), ellipse(90, 104, 64, 22, "#e8f0ff"),
         ellipse(96, 104, 34, 16, "#f3e6d3"), path("M120,102 Q146,94 140,80 Q132,92 118,96 Z", "#f3e6d3"),
         dog_head(74, 84, 24, "#f3e6d3", "#d4a77c"), ellipse(62, 106, 9, 5, "#f3e6d3"), ellipse(84, 108, 9, 5, "#f3e6d3"),
         path("M10,112 Q20,140 90,140 Q160,140 170,112 Q160,128 90,128 Q20,128 10,112 Z", "#b9cff5"),
         rect(130, 120, 30, 8, 4, "#ffffff"), circle(130, 120, 5, "#ffffff"), circle(130, 128, 5, "#ffffff"), circle(160, 120, 5, "#ffffff"), circle(160, 128, 5, "#ffffff")]
    item("items/dog/dog_1", w, h, "".join(b), "Dog, look 2: a puppy in a round bed")
    # 2: a plush bed, a bigger dog with a collar and tag
    b = [shadow(90, 141, 84, 6), rect(8, 92, 164, 48, 22, "#ffc9d3"), rect(20, 100, 140, 28, 14, "#ffe3e8"),
         ellipse(90, 112, 40, 22, "#f6ead8"), ellipse(78, 128, 11, 7, "#f6ead8"), ellipse(104, 128, 11, 7, "#f6ead8"),
         path("M126,110 Q150,100 146,82 Q136,98 124,102 Z", "#f6ead8"),
         dog_head(90, 66, 30, "#f6ead8", "#c98b5a"), path("M68,90 Q90,102 112,90 L112,96 Q90,108 68,96 Z", ACCENT), circle(90, 102, 5, GOLD),
         rect(8, 122, 164, 18, 9, "#f0a6b6"), rect(16, 96, 60, 4, 2, "#ffffff", 0.5)]
    item("items/dog/dog_2", w, h, "".join(b), "Dog, look 3: a dog with a collar on a plush bed")
    # 3: a groomed dog with a bow on a tasselled cushion
    b = [shadow(90, 142, 86, 6),
         path("M10,104 Q90,84 170,104 L172,132 Q90,146 8,132 Z", "#e6dcff"), path("M10,104 Q90,84 170,104 L170,110 Q90,92 10,110 Z", "#ffffff", 0.5),
         circle(10, 106, 5, "#ffc93c"), poly([(6, 110), (14, 110), (16, 126), (4, 126)], "#ffc93c"),
         circle(170, 106, 5, "#ffc93c"), poly([(166, 110), (174, 110), (176, 126), (164, 126)], "#ffc93c"),
         path("M8,132 Q90,146 172,132 L172,136 Q90,150 8,136 Z", "#ffd978"),
         circle(90, 104, 30, "#ffffff"), circle(72, 112, 16, "#ffffff"), circle(108, 112, 16, "#ffffff"),
         circle(76, 124, 9, "#ffffff"), circle(104, 124, 9, "#ffffff"), circle(132, 96, 10, "#ffffff"),
         dog_head(90, 64, 26, "#ffffff", "#f3ece6", fluffy=True),
         path("M90,38 L74,28 L74,46 Z", "#ff8fb3"), path("M90,38 L106,28 L106,46 Z", "#ff8fb3"), circle(90, 38, 5, "#ff6f9b"),
         path("M70,88 Q90,98 110,88 L110,94 Q90,104 70,94 Z", "#ffc93c"), circle(90, 99, 4, "#7ec8ff"),
         sparkle(150, 40, 9, "#ffe9a8"), sparkle(30, 50, 7), sparkle(140, 74, 5)]
    item("items/dog/dog_3", w, h, "".join(b), "Dog, look 4: a groomed dog on a cushion")


if __name__ == "__main__":
    houses(); cars(); outfits(); hairstyles(); microphones(); cameras(); singing(); gaming(); dance(); dogs()
    print(len(OUT), "item sprites")
