"""The tasks' HUD button and the row icons, one per statistic a task follows. Run: python3 tools/art/tasks.py"""
from common import *
from ui import clipboard, disc, plus, shirt

OUT = []
W = "#ffffff"


def out(name, w, h, body, note):
    OUT.append(write(name, svg(w, h, "".join(body), note)))


def tile(name, bg, glyph, note):
    """A rounded square tile in the statistic's colour, the glyph on it (130 x 130, for a task row)."""
    body = [rect(6, 12, 118, 114, 30, "#000000", 0.18), rect(6, 6, 118, 114, 30, bg), rect(6, 80, 118, 40, 20, "#000000", 0.1),
            rect(22, 14, 70, 9, 4.5, W, 0.3)] + glyph
    out("tasks/" + name, 130, 130, body, note)


def screen(cx, cy, w, h):
    """A video screen with a play triangle (an advert)."""
    return (rect(cx - w / 2, cy - h / 2, w, h, 10, W) + rect(cx - w / 2 + 6, cy - h / 2 + 6, w - 12, h - 12, 6, INK, 0.85) +
            poly([(cx - 9, cy - 13), (cx + 14, cy), (cx - 9, cy + 13)], GOLD) + rect(cx - 12, cy + h / 2 + 2, 24, 8, 3, W))


def bottle(cx, cy, s, body=W, label=ACCENT):
    """An energy drink can, the booster's own picture."""
    return (rect(cx - s * 0.45, cy - s * 0.8, s * 0.9, s * 1.6, s * 0.2, body) + rect(cx - s * 0.32, cy - s * 0.95, s * 0.64, s * 0.22, s * 0.08, "#c9ccd6") +
            rect(cx - s * 0.45, cy - s * 0.3, s * 0.9, s * 0.7, 0, label) + bolt(cx, cy + s * 0.05, s * 0.32, W) +
            rect(cx + s * 0.12, cy - s * 0.8, s * 0.33, s * 1.6, s * 0.14, "#000000", 0.08))


def icons():
    tile("upgrades", BLUE, [shirt(58, 70, 36, W), circle(96, 38, 20, "#000000", 0.15), circle(96, 36, 20, MINT), up_arrow(96, 36, 12, W)],
         "Task icon: item levels bought")
    tile("watched_ads", "#2bb3a3", [screen(64, 60, 84, 62), sparkle(108, 24, 9)], "Task icon: adverts watched to the end")
    tile("subscribers", BLUE_D, [person(52, 66, 30, W), person(84, 72, 24, W, 0.75), star(100, 30, 12, GOLD)],
         "Task icon: subscribers reached")
    tile("used_boosters", "#ff6f3d", [flame(64, 64, 38, GOLD, W)], "Task icon: boosters used")
    tile("dollars", MINT_D, [coin(50, 74, 26, mark="dollar"), coin(80, 58, 26, mark="dollar")], "Task icon: dollars held")
    tile("bought_boosters", "#9b7bff", [bottle(56, 66, 34), circle(96, 96, 18, "#000000", 0.15), circle(96, 94, 18, GOLD), plus(96, 94, 9, W)],
         "Task icon: boosters bought")
    tile("likes", ACCENT, [heart(62, 62, 34, W), heart(100, 32, 12, "#ffc2d4")], "Task icon: likes held at once")
    tile("donations", "#ff6f86", [gift(64, 74, 36, W, GOLD), heart(100, 30, 11, W)], "Task icon: viewer donations accepted")


def button():
    """The HUD's round tasks button: a clipboard of ticked lines with a gold star."""
    out("ui/icon_tasks", 110, 110, [disc(55, 53, 44, MINT_D), clipboard(53, 56, 30), circle(84, 28, 15, "#000000", 0.15),
                                    circle(84, 26, 15, GOLD), star(84, 26, 9, W)],
        "Tasks button: a ticked clipboard and a star")


if __name__ == "__main__":
    icons(); button()
    print(len(OUT), "task sprites")
