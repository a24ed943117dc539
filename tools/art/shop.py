"""The shop: its HUD button, the pack pictures and the VIP and no-ads offers. Run: python3 tools/art/shop.py"""
from common import *
from ui import disc, piggy

OUT = []
W = "#ffffff"


def out(name, w, h, body, note):
    OUT.append(write(name, svg(w, h, "".join(body), note)))


def bag(cx, cy, s, fill=ACCENT, dark=ACCENT_D):
    """A shopping bag with two handles."""
    u = s / 40.0
    return g(f"translate({f(cx)},{f(cy)}) scale({f(u)})",
             spath("M-14,-14 L-14,-24 Q-14,-36 0,-36 Q14,-36 14,-24 L14,-14", W, 6),
             rect(-30, -18, 60, 52, 10, W), rect(-30, 18, 60, 16, 8, "#000000", 0.08),
             circle(-14, -10, 4, dark), circle(14, -10, 4, dark), heart(0, 10, 12, fill))


def crown(cx, cy, s, fill=GOLD, dark=GOLD_D):
    u = s / 40.0
    return g(f"translate({f(cx)},{f(cy)}) scale({f(u)})",
             poly([(-36, 22), (-40, -20), (-16, 0), (0, -30), (16, 0), (40, -20), (36, 22)], fill),
             rect(-36, 16, 72, 14, 6, dark), circle(-40, -22, 6, fill), circle(0, -32, 6, fill), circle(40, -22, 6, fill),
             circle(0, 22, 5, ACCENT), circle(-20, 22, 4, SKY), circle(20, 22, 4, SKY),
             poly([(-30, 12), (-33, -10), (-18, 2)], W, 0.3))


def no_ads(cx, cy, s):
    """A little screen with "AD" on it, crossed out."""
    u = s / 40.0
    return g(f"translate({f(cx)},{f(cy)}) scale({f(u)})",
             rect(-34, -26, 68, 48, 10, W), rect(-28, -20, 56, 36, 6, BLUE),
             path("M-18,8 L-11,-12 L-5,-12 L2,8 L-4,8 L-5,4 L-11,4 L-12,8 Z M-10,-1 L-6,-1 L-8,-7 Z", W, rule="evenodd"),
             path("M5,-12 L12,-12 Q22,-12 22,-2 Q22,8 12,8 L5,8 Z M10,-7 L10,3 L12,3 Q17,3 17,-2 Q17,-7 12,-7 Z", W, rule="evenodd"),
             rect(-12, 22, 24, 8, 4, W), ring(0, 0, 40, ACCENT, 8), line(-28, 28, 28, -28, ACCENT, 8))


def coins(cx, cy, s, n):
    """A pile of n gold coins, bigger piles for bigger packs."""
    u = s / 40.0
    spots = [(0, 10), (-18, 14), (18, 14), (-9, -4), (9, -4), (0, -20)][:n]
    body = [ellipse(0, 26, 38, 8, "#000000", 0.15)]
    for x, y in sorted(spots, key=lambda p: p[1], reverse=True)[::-1]:
        body.append(coin(x, y, 16))
    return g(f"translate({f(cx)},{f(cy)}) scale({f(u)})", *body)


def notes(cx, cy, s, n):
    """A stack of n dollar notes."""
    u = s / 40.0
    body = [ellipse(0, 28, 38, 7, "#000000", 0.15)]
    for i in range(n):
        y = 18 - i * 9
        body += [rect(-34, y - 12, 68, 24, 5, MINT_D), rect(-32, y - 13, 64, 22, 5, MINT), circle(0, y - 2, 7, MINT_D, 0.5),
                 dollar(0, y - 2, 5, W, 2.5)]
    return g(f"translate({f(cx)},{f(cy)}) scale({f(u)})", *body)


def sprites():
    out("ui/icon_shop", 110, 110, [disc(55, 53, 44, ACCENT), bag(55, 55, 30)], "Shop button: a shopping bag")
    out("shop/vip", 160, 160, [disc(80, 80, 66, BLUE), crown(80, 84, 40), sparkle(122, 40, 10)], "VIP: a crown")
    out("shop/no_ads", 160, 160, [disc(80, 80, 66, PAPER), no_ads(80, 80, 42)], "No forced adverts")
    for name, n in (("gold_small", 1), ("gold_medium", 3), ("gold_large", 6)):
        out("shop/" + name, 140, 140, [coins(70, 74, 70, n)], f"Gold pack: {n} coin(s)")
    for name, n in (("dollars_small", 1), ("dollars_medium", 2), ("dollars_large", 4)):
        out("shop/" + name, 140, 140, [notes(70, 78, 62, n)], f"Dollar pack: {n} note(s)")
    out("shop/piggy", 160, 160, [ellipse(80, 130, 52, 10, "#000000", 0.15), piggy(80, 84, 46), coin(96, 40, 14)],
        "Piggy bank with a coin going in")


if __name__ == "__main__":
    sprites()
    print(len(OUT), "shop sprites")
