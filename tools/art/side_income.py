"""Side income sprites: the piggy bank's pop, the viewer donations and the patron bubble.
Run: python3 tools/art/side_income.py"""
from common import *
from offers import play_badge
from ui import disc, piggy

OUT = []
W = "#ffffff"


def out(name, w, h, body, note):
    OUT.append(write("side_income/" + name, svg(w, h, "".join(body), note)))


def pig_pop():
    """The pig that pops next to the gold pill when gold drops into the bank: a coin on its way in."""
    out("pig_pop", 96, 96, [shadow(48, 86, 30, 5), piggy(46, 60, 34), coin(50, 20, 13)], "Piggy bank: a drop of gold")


def coin_stack(cx, base, r, n):
    """n coins lying on each other, the top one showing its face."""
    out = []
    for i in range(n):
        y = base - i * r * 0.34
        out += [ellipse(cx, y + r * 0.12, r, r * 0.42, GOLD_D), ellipse(cx, y, r, r * 0.42, GOLD)]
    top = base - (n - 1) * r * 0.34
    out += [ellipse(cx, top, r * 0.7, r * 0.28, GOLD_D, 0.35), ellipse(cx - r * 0.35, top - r * 0.1, r * 0.25, r * 0.08, W, 0.45)]
    return "".join(out)


# What each donation is: a tip with a heart, a stack of coins, a gift with a dollar on it.
def coin_glyph(cx, cy, s, on_bubble=False):
    return coin(cx - s * 0.1, cy + s * 0.1, s * 0.62, mark="dollar") + heart(cx + s * 0.5, cy - s * 0.45, s * 0.3, W if on_bubble else ACCENT)


def stack_glyph(cx, cy, s, on_bubble=False):
    return coin_stack(cx - s * 0.28, cy + s * 0.62, s * 0.42, 4) + coin_stack(cx + s * 0.38, cy + s * 0.62, s * 0.42, 2) + \
        sparkle(cx + s * 0.45, cy - s * 0.55, s * 0.2)


def gift_glyph(cx, cy, s, on_bubble=False):
    return gift(cx, cy + s * 0.12, s * 0.72, "#9b7bff", GOLD) + coin(cx + s * 0.55, cy - s * 0.55, s * 0.3, mark="dollar")


DONATIONS = [("coin", ACCENT, coin_glyph, "a tip with a heart"), ("stack", "#ff9f1c", stack_glyph, "a stack of coins"),
             ("gift", "#7b5bff", gift_glyph, "a gift")]


def donations():
    for name, colour, glyph, what in DONATIONS:
        # The bubble at the screen edge, in the offer bubbles' shape, with the advert's play badge.
        out("bubble_donation_" + name, 152, 152, [circle(72, 76, 64, "#000000", 0.15), circle(72, 72, 64, W), disc(72, 72, 56, colour),
                                                   glyph(72, 72, 44, True), play_badge(122, 122, 22)], "Donation bubble: " + what)
        # The panel's picture: the same on a soft glow.
        out("donation_" + name, 260, 260, [circle(130, 136, 112, "#000000", 0.12), circle(130, 130, 112, colour, 0.22),
                                            circle(130, 130, 92, colour, 0.35), glyph(130, 130, 84)], "Donation: " + what)


def patron():
    """The patron bubble: a viewer with a heart, over a dollar badge; the bar sits under it."""
    body = [circle(64, 68, 58, "#000000", 0.15), circle(64, 64, 58, W), disc(64, 64, 50, MINT_D), person(62, 70, 30, W),
            heart(64, 34, 10, ACCENT), circle(100, 98, 18, "#000000", 0.15), coin(100, 96, 17, mark="dollar")]
    out("patron_bubble", 128, 128, body, "Patron: a viewer with a gift, tap before the bar runs out")


if __name__ == "__main__":
    pig_pop()
    donations()
    patron()
    print(len(OUT), "side income sprites")
