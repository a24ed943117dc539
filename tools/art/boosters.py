"""Booster icons and the booster / upgrade tab pictures. Run: python3 tools/art/boosters.py"""
from common import *

OUT = []
W = "#ffffff"


def out(name, w, h, body, note, defs=""):
    OUT.append(write("boosters/" + name, svg(w, h, "".join(body), note, defs)))


def tile(name, bg, glyph, note):
    """A booster icon: the gameplay upgrades' rounded tile, in the booster's own colour."""
    body = [rect(6, 12, 148, 144, 34, "#000000", 0.18), rect(6, 6, 148, 144, 34, bg), rect(6, 100, 148, 50, 25, "#000000", 0.1),
            rect(24, 14, 90, 10, 5, W, 0.3)] + glyph
    out(name, 160, 160, body, note)


def can(cx, cy, s, body, band):
    """A drinks can standing on (cx, cy + s)."""
    w, h = s * 0.9, s * 1.9
    x, y = cx - w / 2, cy - h / 2
    return (shadow(cx, cy + h / 2 + 2, w * 0.6, 5) + rect(x, y + 6, w, h - 6, w * 0.22, body) +
            rect(x + w * 0.12, y, w * 0.76, 12, 5, "#c9ccd6") + rect(x, cy - h * 0.12, w, h * 0.42, 0, band) +
            bolt(cx, cy + h * 0.09, s * 0.34, W) + rect(x + w * 0.14, y + 18, w * 0.14, h * 0.62, w * 0.07, W, 0.35))


def cup(cx, cy, s):
    out_ = [ellipse(cx, cy + s * 0.62, s * 0.95, s * 0.18, "#000000", 0.15), ellipse(cx, cy + s * 0.56, s * 0.95, s * 0.18, W),
            ring(cx + s * 0.62, cy, s * 0.26, W, s * 0.13),
            path(f"M{f(cx - s * 0.66)},{f(cy - s * 0.42)} L{f(cx + s * 0.66)},{f(cy - s * 0.42)} L{f(cx + s * 0.5)},{f(cy + s * 0.46)} "
                 f"Q{f(cx)},{f(cy + s * 0.6)} {f(cx - s * 0.5)},{f(cy + s * 0.46)} Z", W),
            ellipse(cx, cy - s * 0.42, s * 0.66, s * 0.14, "#8d5a3b"), rect(cx - s * 0.5, cy - s * 0.2, s * 0.14, s * 0.5, s * 0.07, "#000000", 0.06)]
    for dx in (-0.3, 0.05, 0.4):
        out_.append(spath(f"M{f(cx + s * dx)},{f(cy - s * 0.62)} Q{f(cx + s * (dx + 0.14))},{f(cy - s * 0.8)} {f(cx + s * dx)},{f(cy - s * 0.98)} "
                          f"Q{f(cx + s * (dx - 0.14))},{f(cy - s * 1.16)} {f(cx + s * dx)},{f(cy - s * 1.3)}", W, 6, 0.7))
    return "".join(out_)


def slice_(cx, cy, s):
    tip = (cx, cy + s)
    left, right = (cx - s * 0.85, cy - s * 0.55), (cx + s * 0.85, cy - s * 0.55)
    crust = rrpath(cx - s * 0.95, cy - s * 0.85, s * 1.9, s * 0.42, s * 0.2)
    return (shadow(cx, cy + s + 4, s * 0.5, 5) + poly([left, right, tip], "#ffd36b") +
            poly([(cx - s * 0.7, cy - s * 0.5), (cx + s * 0.7, cy - s * 0.5), (cx, cy + s * 0.82)], "#ffb347", 0.55) +
            path(crust, "#e0a15a") + rect(cx - s * 0.8, cy - s * 0.8, s * 1.2, s * 0.1, s * 0.05, W, 0.35) +
            circle(cx - s * 0.3, cy - s * 0.2, s * 0.15, "#e23d5b") + circle(cx + s * 0.28, cy - s * 0.12, s * 0.14, "#e23d5b") +
            circle(cx, cy + s * 0.35, s * 0.13, "#e23d5b") + circle(cx - s * 0.05, cy - s * 0.32, s * 0.05, W, 0.5))


def fast_forward(cx, cy, s, n, fill):
    """n forward chevrons side by side, centred on (cx, cy)."""
    step = s * 0.62
    x0 = cx - step * (n - 1) / 2
    return "".join(poly([(x0 + i * step - s * 0.35, cy - s * 0.5), (x0 + i * step + s * 0.35, cy), (x0 + i * step - s * 0.35, cy + s * 0.5)], fill)
                   for i in range(n))


def time_leap(name, bg, n, note):
    tile(name, bg, [shadow(80, 128, 40, 6), clock(80, 72, 42, W, INK, INK),
                    rect(80 - 14 - 11 * n, 108, 28 + 22 * n, 36, 18, GOLD), fast_forward(80, 126, 20, n, INK)], note)


def icons():
    tile("energyDrink", "#3bc6e8", [can(80, 74, 40, MINT_D, "#2bb3a3")], "Booster: an energy drink")
    tile("coffee", "#8d5a3b", [cup(76, 90, 46)], "Booster: a cup of coffee")
    tile("pizza", "#ff8a3d", [slice_(80, 78, 50)], "Booster: a slice of pizza")
    tile("fireBoost", "#ff4f6d", [flame(80, 78, 52, GOLD, W), sparkle(124, 36, 12), sparkle(34, 50, 8)], "Booster: a fire boost")
    time_leap("smallTimeLeap", "#5b6bff", 1, "Booster: a small time leap (ten minutes)")
    time_leap("mediumTimeLeap", "#4654d9", 2, "Booster: a medium time leap (an hour)")
    time_leap("largeTimeLeap", "#7b5bff", 3, "Booster: a large time leap (five hours)")


def tabs():
    # The tab over the panel's card: the chosen tab in the accent, the other greyed; the game
    # writes the label in white over it.
    for name, face, note in (("tab_selected", "#c8324f", "Tab button, selected"), ("tab_gray", "#5f6480", "Tab button, not selected")):
        out(name, 380, 104, [rect(4, 10, 372, 90, 36, "#000000", 0.15), rect(4, 4, 372, 90, 36, face),
                             rect(4, 60, 372, 34, 17, "#000000", 0.08), rect(30, 12, 220, 10, 5, W, 0.3)], note)


if __name__ == "__main__":
    icons(); tabs()
    print(len(OUT), "booster sprites")
