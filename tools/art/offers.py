"""Ad offer bubbles at the screen edges. Run: python3 tools/art/offers.py"""
from common import *
from ui import disc, hand, ripple

OUT = []
W = "#ffffff"
INFINITY = "M50,100 C50,90 64,90 72,100 C80,110 94,110 94,100 C94,90 80,90 72,100 C64,110 50,110 50,100 Z"


def out(name, w, h, body, note):
    OUT.append(write("offers/" + name, svg(w, h, "".join(body), note)))


def play_badge(cx, cy, r):
    """The little gold play button that says: watch an advert for this."""
    return (circle(cx, cy + r * 0.1, r, "#000000", 0.18) + circle(cx, cy, r, GOLD) +
            poly([(cx - r * 0.32, cy - r * 0.45), (cx + r * 0.5, cy), (cx - r * 0.32, cy + r * 0.45)], W))


def bubble(name, colour, glyph, note):
    """A round bubble in the boost's colour with a white rim, the glyph inside and the play badge."""
    body = [circle(72, 76, 64, "#000000", 0.15), circle(72, 72, 64, W), disc(72, 72, 56, colour)] + glyph
    body.append(play_badge(122, 122, 22))
    out(name, 152, 152, body, note)


def bubbles():
    bubble("bubble_autotap", BLUE, [ripple(72, 50, 14), hand(72, 88, 38)], "Offer bubble: auto tap for an advert")
    bubble("bubble_tank", "#2bb3a3", [battery(72, 62, 60, 34, W, MINT, 1.0), bolt(70, 62, 13, W), spath(INFINITY, W, 6)],
           "Offer bubble: unlimited tank for an advert")


if __name__ == "__main__":
    bubbles()
    print(len(OUT), "offer sprites")
