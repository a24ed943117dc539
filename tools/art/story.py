"""The first-run guide (pointing hand, highlight frame) and each city's story pictures.
Run: python3 tools/art/story.py"""
from common import *
from ui import disc, hand, ripple, trophy, camera_icon, mic
import maps

OUT = []
W = "#ffffff"


def out(name, w, h, body, note, defs=""):
    OUT.append(write(name, svg(w, h, "".join(body), note, defs)))


# --- the guide -------------------------------------------------------------------------------------

def guide():
    # The hand points up: its fingertip is the top centre, so the scenes place it below a target.
    out("ui/tutorial_hand", 160, 160,
        [ellipse(84, 152, 40, 7, "#000000", 0.18), hand(80, 88, 70, INK), hand(80, 88, 62, W),
         ripple(80, 22, 16, GOLD)],
        "Tutorial: a pointing hand")
    # Stretched over the hole around a target: a bright rounded frame (tinted in the scene).
    out("ui/tutorial_ring", 200, 200,
        [path(rrpath(2, 2, 196, 196, 40) + " " + rrpath(12, 12, 176, 176, 32), W, rule="evenodd"),
         path(rrpath(12, 12, 176, 176, 32) + " " + rrpath(18, 18, 164, 164, 28), "#000000", 0.15, "evenodd")],
        "Tutorial: the frame around the highlighted button (tinted)")


# --- the story ---------------------------------------------------------------------------------------

# Each city's wall and floor (content/sprites/STYLE.md), below its postcard view.
CITIES = [
    ("Paris", maps.paris, "#f6e3c8", "#c98b5a", "#ff8fa3"),
    ("New York", maps.new_york, "#c8674a", "#7a5644", "#ffc93c"),
    ("Tokyo", maps.tokyo, "#f3ead8", "#cfd48f", "#e2574c"),
    ("London", maps.london, "#2f5d50", "#7a4b32", "#c9a227"),
    ("Dubai", maps.dubai, "#f4d9a8", "#f7f1e8", "#2bb3a3"),
]
SW, SH = 1080, 1920


def phone(cx, cy, s, screen=SKY):
    """A phone standing up, s = half its height, a red record dot on its screen."""
    w, h = s * 1.0, s * 2.0
    return (rect(cx - w / 2 + 10, cy - s + 14, w, h, s * 0.16, "#000000", 0.15) + rect(cx - w / 2, cy - s, w, h, s * 0.16, INK) +
            rect(cx - w / 2 + s * 0.08, cy - s + s * 0.18, w - s * 0.16, h - s * 0.36, s * 0.08, screen) +
            circle(cx, cy + s * 0.55, s * 0.12, ACCENT) + rect(cx - s * 0.14, cy - s + s * 0.07, s * 0.28, s * 0.05, s * 0.025, "#ffffff", 0.4))


def suitcase(cx, cy, s, body):
    return (spath(f"M{f(cx - s * 0.35)},{f(cy - s * 0.55)} L{f(cx - s * 0.35)},{f(cy - s * 0.8)} L{f(cx + s * 0.35)},{f(cy - s * 0.8)} L{f(cx + s * 0.35)},{f(cy - s * 0.55)}", INK, s * 0.12) +
            rect(cx - s, cy - s * 0.55, s * 2, s * 1.45, s * 0.2, body) + rect(cx - s, cy + s * 0.5, s * 2, s * 0.4, s * 0.2, "#000000", 0.12) +
            rect(cx - s * 0.55, cy - s * 0.55, s * 0.16, s * 1.45, 0, "#000000", 0.12) + rect(cx + s * 0.39, cy - s * 0.55, s * 0.16, s * 1.45, 0, "#000000", 0.12) +
            rect(cx - s * 0.9, cy - s * 0.45, s * 0.7, s * 0.12, s * 0.06, "#ffffff", 0.35))


def hearts_burst(cx, cy, s):
    out_ = [circle(cx, cy, s * 1.1, "#ffffff", 0.35), disc(cx, cy, s * 0.8, ACCENT), heart(cx, cy - s * 0.05, s * 0.45, W)]
    for a, d, k in ((-150, 1.35, 0.22), (-40, 1.4, 0.26), (20, 1.3, 0.18), (150, 1.35, 0.2), (-95, 1.5, 0.16)):
        r = math.radians(a)
        out_.append(heart(cx + s * d * math.cos(r), cy + s * d * math.sin(r), s * k, ACCENT))
    out_ += [sparkle(cx - s * 1.2, cy + s * 0.6, s * 0.16, GOLD), sparkle(cx + s * 1.15, cy + s * 0.7, s * 0.2, GOLD)]
    return "".join(out_)


def beat(k, accent, wall):
    """The story's moment on a picture: arrival, the first video, the first fans (and two goals)."""
    cx, cy = SW / 2, 1150
    if k == "arrive":
        return (shadow(cx, cy + 150, 230, 24) + suitcase(cx - 60, cy + 10, 130, accent) +
                g(f"translate({f(cx + 170)},{f(cy + 60)}) rotate(12)", suitcase(0, 0, 70, BLUE)))
    if k == "film":
        return (shadow(cx, cy + 160, 260, 24) + g(f"translate({f(cx - 170)},{f(cy - 40)})", camera_icon(0, 0, 190, INK, SKY)) +
                phone(cx + 150, cy + 10, 130) + mic(cx + 330, cy + 20, 120, INK))
    if k == "fans":
        return hearts_burst(cx, cy, 170)
    if k == "goal":
        return g(f"translate({f(cx)},{f(cy)})", trophy(0, 0, 190)) + sparkle(cx - 230, cy - 120, 40, GOLD) + sparkle(cx + 240, cy - 60, 30, GOLD)
    return (disc(cx, cy, 170, BLUE) + person(cx, cy + 10, 110, W) +
            star(cx + 150, cy - 140, 60, GOLD) + star(cx - 170, cy - 110, 40, GOLD))


def picture(city, view, wall, floor, accent, k):
    defs, scene = view()
    body = [rect(0, 0, SW, SH, 0, wall), rect(0, 1380, SW, 540, 0, floor), rect(0, 1380, SW, 14, 0, "#000000", 0.12)]
    # The city through a big window: its postcard view, scaled up.
    body += [rect(54, 150, 972, 780, 40, PAPER), rect(54, 900, 972, 30, 20, "#000000", 0.08),
             g("translate(72,168) scale(1.3)", scene)]
    body += [rect(60, 960, 960, 24, 12, "#000000", 0.1), beat(k, accent, wall)]
    return defs, "".join(body)


def story():
    for n, (city, view, wall, floor, accent) in enumerate(CITIES, 1):
        beats = ("arrive", "film", "fans")
        for i, k in enumerate(beats, 1):
            defs, body = picture(city, view, wall, floor, accent, k)
            out(f"story/map{n}_{i}", SW, SH, [body], f"Story, {city}, picture {i}", defs)
    # Paris has a second chapter, when the channel has its first thousand subscribers.
    city, view, wall, floor, accent = CITIES[0]
    for i, k in enumerate(("goal", "team"), 1):
        defs, body = picture(city, view, wall, floor, accent, k)
        out(f"story/map1_goal_{i}", SW, SH, [body], f"Story, {city}, a thousand subscribers, picture {i}", defs)


if __name__ == "__main__":
    guide()
    story()
    print(len(OUT), "story sprites")
