"""Interface sprites, category tiles and gameplay-upgrade icons. Run: python3 tools/art/ui.py"""
from common import *

OUT = []


def out(name, w, h, body, note, defs=""):
    OUT.append(write(name, svg(w, h, "".join(body) if isinstance(body, (list, tuple)) else body, note, defs)))


def disc(cx, cy, r, fill, dark=None):
    dark = dark or fill
    return (circle(cx, cy + r * 0.08, r, "#000000", 0.15) + circle(cx, cy, r, fill) +
            path(f"M{f(cx - r)},{f(cy)} A{f(r)},{f(r)} 0 0 0 {f(cx + r)},{f(cy)} A{f(r)},{f(r * 0.55)} 0 0 1 {f(cx - r)},{f(cy)} Z", "#000000", 0.1) +
            spath(f"M{f(cx - r * 0.72)},{f(cy - r * 0.2)} A{f(r * 0.75)},{f(r * 0.75)} 0 0 1 {f(cx - r * 0.2)},{f(cy - r * 0.72)}", "#ffffff", max(2, r * 0.1), 0.4))


def chevron(cx, cy, s, stroke, sw, left=False):
    k = -1 if left else 1
    return spath(f"M{f(cx - k * s * 0.35)},{f(cy - s * 0.7)} L{f(cx + k * s * 0.4)},{f(cy)} L{f(cx - k * s * 0.35)},{f(cy + s * 0.7)}", stroke, sw)


def gear(cx, cy, r, fill, hole):
    pts = []
    n = 8
    for i in range(n * 4):
        a = 2 * math.pi * i / (n * 4) - math.pi / (n * 4) * 1.5
        rr = r if (i % 4) in (0, 1) else r * 0.76
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return poly(pts, fill) + circle(cx, cy, r * 0.78, fill) + circle(cx, cy, r * 0.34, hole)


def hand(cx, cy, s, fill="#ffffff", shade="#000000"):
    """A hand pointing up, fingertip at (cx, cy - s)."""
    u = s / 50.0
    return g(f"translate({f(cx)},{f(cy)}) scale({f(u)})",
             rect(-10, -50, 20, 56, 10, fill), rect(6, -14, 18, 34, 9, fill), rect(20, -8, 16, 32, 8, fill),
             rect(-18, -4, 52, 44, 16, fill), g("translate(-16,10) rotate(-35)", rect(-8, -22, 16, 34, 8, fill)),
             rect(-10, 28, 44, 12, 6, shade, 0.12), rect(-6, -46, 6, 20, 3, "#ffffff", 0.4))


def ripple(cx, cy, r, stroke="#ffffff"):
    return (spath(f"M{f(cx - r)},{f(cy - r * 0.2)} A{f(r)},{f(r)} 0 0 1 {f(cx + r)},{f(cy - r * 0.2)}", stroke, 5, 0.8) +
            spath(f"M{f(cx - r * 1.5)},{f(cy - r * 0.1)} A{f(r * 1.5)},{f(r * 1.5)} 0 0 1 {f(cx + r * 1.5)},{f(cy - r * 0.1)}", stroke, 4, 0.45))


def plus(cx, cy, s, fill):
    return rect(cx - s, cy - s * 0.3, s * 2, s * 0.6, s * 0.3, fill) + rect(cx - s * 0.3, cy - s, s * 0.6, s * 2, s * 0.3, fill)


def badge_up(cx, cy, r=16, bg=MINT, fg="#ffffff"):
    return circle(cx, cy + 2, r, "#000000", 0.15) + circle(cx, cy, r, bg) + up_arrow(cx, cy, r * 0.6, fg)


def mic(cx, cy, s, body, head="#ffffff"):
    return (rect(cx - s * 0.16, cy + s * 0.1, s * 0.32, s * 0.8, s * 0.14, body) + circle(cx, cy - s * 0.15, s * 0.42, head) +
            circle(cx, cy - s * 0.15, s * 0.42, body, 0.15) + line(cx - s * 0.28, cy - s * 0.2, cx + s * 0.28, cy - s * 0.2, body, max(2, s * 0.06)) +
            line(cx - s * 0.22, cy - s * 0.38, cx + s * 0.22, cy - s * 0.38, body, max(2, s * 0.06)) +
            rect(cx - s * 0.24, cy + s * 0.22, s * 0.48, s * 0.1, s * 0.05, "#000000", 0.15))


def camera_icon(cx, cy, s, body, lensc):
    return (rect(cx - s * 0.3, cy - s * 0.62, s * 0.44, s * 0.22, s * 0.08, body) +
            rect(cx - s, cy - s * 0.48, s * 2, s * 1.3, s * 0.24, body) + rect(cx - s, cy + s * 0.4, s * 2, s * 0.42, s * 0.2, "#000000", 0.1) +
            circle(cx, cy + s * 0.16, s * 0.5, "#ffffff") + circle(cx, cy + s * 0.16, s * 0.36, lensc) +
            circle(cx - s * 0.12, cy + s * 0.04, s * 0.1, "#ffffff", 0.8) + circle(cx + s * 0.7, cy - s * 0.22, s * 0.1, GOLD))


def house_icon(cx, cy, s, wall, roof, door):
    return (rect(cx - s * 0.7, cy - s * 0.2, s * 1.4, s * 1.05, s * 0.1, wall) + rect(cx + s * 0.3, cy - s * 0.9, s * 0.22, s * 0.5, s * 0.05, roof) +
            path(f"M{f(cx - s * 0.95)},{f(cy - s * 0.1)} L{f(cx)},{f(cy - s * 0.85)} L{f(cx + s * 0.95)},{f(cy - s * 0.1)} "
                 f"L{f(cx + s * 0.8)},{f(cy + s * 0.05)} L{f(cx)},{f(cy - s * 0.58)} L{f(cx - s * 0.8)},{f(cy + s * 0.05)} Z", roof) +
            poly([(cx - s * 0.8, cy + s * 0.05), (cx, cy - s * 0.58), (cx + s * 0.8, cy + s * 0.05), (cx + s * 0.7, cy + s * 0.05), (cx, cy - s * 0.45), (cx - s * 0.7, cy + s * 0.05)], "#000000", 0.08) +
            rect(cx - s * 0.2, cy + s * 0.3, s * 0.4, s * 0.55, s * 0.12, door) + rect(cx - s * 0.55, cy + s * 0.1, s * 0.24, s * 0.24, s * 0.05, "#ffffff", 0.85))


def paw(cx, cy, s, fill):
    return (ellipse(cx, cy + s * 0.3, s * 0.48, s * 0.4, fill) + ellipse(cx - s * 0.62, cy - s * 0.08, s * 0.19, s * 0.25, fill) +
            ellipse(cx - s * 0.24, cy - s * 0.5, s * 0.2, s * 0.26, fill) + ellipse(cx + s * 0.24, cy - s * 0.5, s * 0.2, s * 0.26, fill) +
            ellipse(cx + s * 0.62, cy - s * 0.08, s * 0.19, s * 0.25, fill))


def shirt(cx, cy, s, fill):
    d = (f"M{f(cx - s * 0.32)},{f(cy - s * 0.72)} L{f(cx - s * 0.95)},{f(cy - s * 0.45)} L{f(cx - s * 0.72)},{f(cy + s * 0.02)} "
         f"L{f(cx - s * 0.55)},{f(cy - s * 0.06)} L{f(cx - s * 0.55)},{f(cy + s * 0.8)} L{f(cx + s * 0.55)},{f(cy + s * 0.8)} "
         f"L{f(cx + s * 0.55)},{f(cy - s * 0.06)} L{f(cx + s * 0.72)},{f(cy + s * 0.02)} L{f(cx + s * 0.95)},{f(cy - s * 0.45)} "
         f"L{f(cx + s * 0.32)},{f(cy - s * 0.72)} Q{f(cx)},{f(cy - s * 0.4)} {f(cx - s * 0.32)},{f(cy - s * 0.72)} Z")
    return path(d, fill) + rect(cx + s * 0.1, cy - s * 0.05, s * 0.45, s * 0.85, 0, "#000000", 0.08) + heart(cx, cy + s * 0.2, s * 0.22, "#ffffff", 0.9)


# ------------------------------------------------------------------ chrome
def chrome():
    out("ui/pill", 250, 72, [rect(0, 0, 250, 72, 36, "#2e3350", 0.82), rect(0, 40, 250, 32, 16, "#000000", 0.12),
                             rect(18, 8, 214, 10, 5, "#ffffff", 0.14)], "Counter pill (tinted)")
    out("ui/panel_card", 980, 1420, [rect(10, 20, 960, 1396, 56, "#000000", 0.12), rect(10, 8, 960, 1396, 56, "#1d2340", 0.06),
                                     rect(10, 4, 960, 1390, 56, "#ffffff"), rect(40, 20, 900, 16, 8, PAPER, 0.9)],
        "Panel card with a soft shadow")
    out("ui/row_card", 920, 360, [rect(6, 16, 908, 340, 40, "#000000", 0.1), rect(6, 6, 908, 340, 40, PAPER),
                                  rect(6, 300, 908, 46, 24, "#000000", 0.03), rect(36, 18, 848, 10, 5, "#ffffff", 0.8)], "Row card")
    out("ui/button_primary", 420, 104, [rect(4, 12, 412, 88, 44, "#000000", 0.2), rect(4, 4, 412, 88, 44, "#ffffff"),
                                        rect(4, 60, 412, 32, 16, "#000000", 0.08), rect(30, 12, 360, 14, 7, "#ffffff", 0.6)],
        "Primary button (tinted)")
    out("ui/button_secondary", 620, 120, [rect(4, 14, 612, 100, 50, "#000000", 0.15), rect(8, 8, 604, 98, 49, "#ffffff", stroke="#c9ccd6", sw=8),
                                          rect(20, 74, 580, 22, 11, "#000000", 0.04)], "Secondary button, outlined (tinted)")
    out("ui/badge", 64, 64, [circle(32, 34, 28, "#000000", 0.18), circle(32, 31, 28, "#ffffff"), ring(32, 31, 24, "#e3e5ec", 3),
                             spath("M13,26 A20,20 0 0 1 26,12", "#ffffff", 4, 0.9)], "Round badge (tinted)")
    out("ui/icon_like", 64, 64, [disc(32, 31, 26, ACCENT), heart(32, 30, 15, "#ffffff")], "Like icon")
    out("ui/icon_dollar", 64, 64, [circle(32, 35, 26, MINT_D), circle(32, 31, 26, MINT), circle(32, 31, 19, MINT_D, 0.35),
                                   dollar(32, 31, 12, "#ffffff", 5), spath("M13,26 A19,19 0 0 1 26,12", "#ffffff", 3.5, 0.45)], "Dollar coin")
    out("ui/icon_gold", 64, 64, [poly([(8, 52), (16, 34), (44, 34), (52, 52)], GOLD_D), poly([(10, 50), (17, 36), (43, 36), (50, 50)], GOLD),
                                 poly([(17, 36), (43, 36), (40, 40), (20, 40)], "#ffffff", 0.4), coin(40, 24, 16)], "Gold bar and coin")
    out("ui/icon_subscriber", 88, 88, [disc(44, 44, 36, BLUE), person(40, 48, 22, "#ffffff"),
                                       path("M66,18 Q56,18 56,30 L55,38 L51,42 L81,42 L77,38 L76,30 Q76,18 66,18 Z", GOLD),
                                       circle(66, 45, 4, GOLD_D), circle(66, 15, 3, GOLD), rect(58, 24, 4, 10, 2, "#ffffff", 0.5)],
        "Subscriber icon: a person with a bell")
    out("ui/icon_battery", 72, 72, [rect(8, 20, 52, 36, 9, "#000000", 0.15), battery(34, 34, 52, 34, "#ffffff", MINT, 0.78),
                                    bolt(32, 34, 12, "#ffffff")], "Energy battery")
    out("ui/icon_settings", 96, 96, [circle(48, 52, 38, "#000000", 0.15), gear(48, 48, 38, "#fff8ef", "#5b6bff"),
                                     circle(48, 48, 22, "#000000", 0.06), circle(48, 48, 13, BLUE)], "Settings gear")
    mp = [rect(12, 26, 88, 72, 10, "#000000", 0.15),
          poly([(12, 24), (40, 14), (70, 24), (98, 14), (98, 86), (70, 96), (40, 86), (12, 96)], "#fff8ef"),
          poly([(40, 14), (70, 24), (70, 96), (40, 86)], "#e9dfcf"),
          path("M18,46 Q30,36 40,44 L40,66 Q28,74 18,64 Z", "#9fd88a"), path("M70,52 Q82,44 92,52 L92,74 Q80,80 70,72 Z", "#9fd88a"),
          path("M42,30 Q56,28 68,40 L68,60 Q56,52 42,58 Z", "#7ec8ff", 0.8),
          spath("M22,82 Q40,70 54,76 Q70,82 84,66", ACCENT, 4, 0.8),
          path("M76,14 C64,14 60,24 64,32 L76,52 L88,32 C92,24 88,14 76,14 Z", ACCENT), circle(76, 27, 5, "#ffffff")]
    out("ui/icon_map", 110, 110, mp, "Map icon: a folded map with a pin")
    out("ui/icon_close", 96, 96, [disc(48, 46, 38, ACCENT), line(34, 32, 62, 60, "#ffffff", 10), line(62, 32, 34, 60, "#ffffff", 10)], "Close button")
    out("ui/arrow_left", 110, 110, [disc(55, 53, 44, BLUE), chevron(52, 53, 36, "#ffffff", 12, left=True)], "Left arrow")
    out("ui/arrow_right", 110, 110, [disc(55, 53, 44, BLUE), chevron(58, 53, 36, "#ffffff", 12)], "Right arrow")
    out("ui/goal_button", 112, 112, [ellipse(56, 100, 40, 7, "#000000", 0.18), gift(56, 64, 40), sparkle(96, 20, 9), sparkle(16, 34, 6)],
        "Subscriber goal button: a gift")
    out("ui/tank_background", 420, 48, [rect(0, 0, 420, 48, 24, NIGHT, 0.85), rect(6, 4, 408, 12, 6, "#000000", 0.3),
                                        rect(12, 38, 396, 4, 2, "#ffffff", 0.08)], "Energy tank groove")
    out("ui/tank_green", 420, 48, [rect(0, 0, 420, 48, 24, MINT), rect(0, 30, 420, 18, 9, MINT_D, 0.8), rect(16, 7, 388, 10, 5, "#ffffff", 0.45)],
        "Energy tank fill")
    # The same fill in the gauge's two warning colours: at 5/6 of a full tank and below, then at half and below.
    out("ui/tank_yellow", 420, 48, [rect(0, 0, 420, 48, 24, GOLD), rect(0, 30, 420, 18, 9, GOLD_D, 0.8), rect(16, 7, 388, 10, 5, "#ffffff", 0.45)],
        "Energy tank fill, running low")
    out("ui/tank_red", 420, 48, [rect(0, 0, 420, 48, 24, ACCENT), rect(0, 30, 420, 18, 9, ACCENT_D, 0.8), rect(16, 7, 388, 10, 5, "#ffffff", 0.45)],
        "Energy tank fill, almost empty")
    defs = radgrad("burst", [(0, "#ffffff", 0.0), (0.55, "#ffffff", 0.0), (0.75, "#ff8fa3", 0.5), (0.9, "#ff8fa3", 0.15), (1, "#ff8fa3", 0)])
    tm = [circle(60, 60, 58, "url(#burst)"), ring(60, 60, 36, "#ffffff", 5, 0.9), ring(60, 60, 46, "#ff8fa3", 3, 0.6)]
    for i in range(8):
        a = math.radians(i * 45 - 90)
        tm.append(line(60 + 22 * math.cos(a), 60 + 22 * math.sin(a), 60 + 30 * math.cos(a), 60 + 30 * math.sin(a), "#ffffff", 4, 0.8))
    for a, d_, s in ((-60, 48, 6), (40, 50, 5), (170, 46, 6)):
        r = math.radians(a)
        tm.append(heart(60 + d_ * math.cos(r), 60 + d_ * math.sin(r), s, ACCENT))
    tm.append(heart(60, 60, 11, ACCENT))
    out("ui/tap_marker", 120, 120, tm, "Tap marker: a soft ring and hearts", defs)


def tile80(glyph):
    return [rect(6, 10, 68, 66, 20, "#000000", 0.15), rect(6, 6, 68, 66, 20, BLUE), rect(6, 50, 68, 22, 11, "#000000", 0.08),
            rect(16, 12, 40, 6, 3, "#ffffff", 0.3)] + glyph


def toggles():
    snd = [path("M20,32 L30,32 L42,22 L42,56 L30,46 L20,46 Z", "#ffffff"), spath("M49,31 Q54,39 49,47", "#ffffff", 5), spath("M55,25 Q64,39 55,53", "#ffffff", 5)]
    out("ui/toggle_sound", 80, 80, tile80(snd), "Sound toggle: a speaker")
    mus = [ellipse(29, 51, 8, 6.5, "#ffffff"), ellipse(51, 46, 8, 6.5, "#ffffff"), rect(33, 22, 5, 30, 2, "#ffffff"),
           rect(55, 17, 5, 30, 2, "#ffffff"), poly([(33, 22), (60, 16), (60, 25), (33, 31)], "#ffffff")]
    out("ui/toggle_music", 80, 80, tile80(mus), "Music toggle: a note")
    vib = [rect(30, 18, 20, 40, 5, "#ffffff"), rect(34, 23, 12, 26, 2, BLUE), circle(40, 53, 2, BLUE),
           spath("M22,26 L18,32 L22,38 L18,44 L22,50", "#ffffff", 3.5), spath("M58,26 L62,32 L58,38 L62,44 L58,50", "#ffffff", 3.5)]
    out("ui/toggle_vibrate", 80, 80, tile80(vib), "Vibration toggle: a buzzing phone")
    clock = [circle(40, 38, 21, "#ffffff"), ring(40, 38, 21, "#ffffff", 3), rect(38, 24, 4, 16, 2, BLUE), rect(38, 36, 13, 4, 2, BLUE),
             circle(40, 38, 3, BLUE), spath("M14,22 Q10,38 14,54", "#ffffff", 3.5), spath("M66,22 Q70,38 66,54", "#ffffff", 3.5)]
    out("ui/toggle_internet_time", 80, 80, tile80(clock), "Internet time toggle: a clock between radio waves")
    letters = [spath("M16,58 L29,20 L42,58", "#ffffff", 6), spath("M21,45 L37,45", "#ffffff", 5),
               spath("M47,58 L55,36 L63,58", "#ffffff", 4.5), spath("M50,50 L60,50", "#ffffff", 4)]
    out("ui/toggle_text_size", 80, 80, tile80(letters), "Text size toggle: a large and a small letter A")
    # The on/off switch beside each setting; the game writes the state word on the free side.
    for state, track, knob_x in (("on", MINT_D, 113), ("off", "#9aa0b4", 37)):
        out(f"ui/switch_{state}", 150, 72, [rect(2, 8, 146, 62, 31, "#000000", 0.15), rect(2, 4, 146, 62, 31, track),
                                            rect(14, 10, 100, 10, 5, "#ffffff", 0.25), circle(knob_x, 38, 25, "#000000", 0.15),
                                            circle(knob_x, 35, 25, "#ffffff")], f"Settings switch, {state}")


def quick_mute():
    # The main screen's quick mute: the settings' speaker on a round button, with both sound waves.
    glyph = [path("M32,46 L46,46 L62,32 L62,78 L46,64 L32,64 Z", "#ffffff"), spath("M71,44 Q78,55 71,66", "#ffffff", 6),
             spath("M79,36 Q91,55 79,74", "#ffffff", 6)]
    out("ui/icon_quick_mute", 110, 110, [disc(55, 53, 44, BLUE)] + glyph, "Quick mute: a speaker on a round button")


def categories():
    def tile(icon):
        return [rect(6, 12, 184, 160, 32, "#000000", 0.15), rect(6, 4, 184, 160, 32, "#ffffff"),
                rect(6, 118, 184, 46, 22, "#000000", 0.03), rect(26, 12, 120, 8, 4, PAPER), ellipse(98, 102, 46, 6, "#000000", 0.08)] + icon
    out("ui/category_skills", 196, 176, tile([mic(92, 62, 52, ACCENT, "#ffe3e8"), star(128, 30, 18, GOLD), star(128, 30, 7, "#ffffff", 0.6)]),
        "Skills tile: a microphone and a star")
    out("ui/category_style", 196, 176, tile([shirt(98, 60, 46, BLUE)]), "Style tile: a shirt")
    out("ui/category_equipments", 196, 176, tile([camera_icon(98, 60, 44, "#3a4066", BLUE)]), "Equipment tile: a camera")
    out("ui/category_property", 196, 176, tile([house_icon(98, 58, 46, "#ffe7c2", "#ff8f70", WOOD)]), "Property tile: a house")
    out("ui/category_dog", 196, 176, tile([paw(98, 62, 44, WOOD)]), "Dog tile: a paw")


# ------------------------------------------------------------------ gameplay upgrades
def upgrade(name, bg, glyph, note):
    body = [rect(6, 12, 148, 144, 34, "#000000", 0.18), rect(6, 6, 148, 144, 34, bg), rect(6, 100, 148, 50, 25, "#000000", 0.1),
            rect(24, 14, 90, 10, 5, "#ffffff", 0.3)] + glyph
    out("gameplay_upgrades/" + name, 160, 160, body, note)


def piggy(cx, cy, s, body="#ffc2d4", dark="#ff8fb3"):
    u = s / 40.0
    return g(f"translate({f(cx)},{f(cy)}) scale({f(u)})",
             rect(-28, 18, 12, 22, 5, dark), rect(14, 18, 12, 22, 5, dark),
             poly([(-18, -26), (-10, -44), (0, -28)], dark), spath("M-40,0 Q-52,-6 -46,-14", dark, 4),
             ellipse(0, 0, 42, 32, body), ellipse(40, 2, 10, 12, dark), circle(38, -2, 2.5, "#b3476e"), circle(43, 5, 2.5, "#b3476e"),
             circle(18, -10, 4, INK), circle(19, -11, 1.3, "#ffffff"), rect(-14, -30, 24, 6, 3, "#b3476e"), ellipse(-10, 12, 20, 10, "#ffffff", 0.25))


def trophy(cx, cy, s):
    u = s / 40.0
    return g(f"translate({f(cx)},{f(cy)}) scale({f(u)})",
             spath("M-26,-28 Q-50,-28 -44,-8 Q-38,6 -20,4", GOLD_D, 7), spath("M26,-28 Q50,-28 44,-8 Q38,6 20,4", GOLD_D, 7),
             path("M-30,-36 L30,-36 L28,-6 Q24,16 0,18 Q-24,16 -28,-6 Z", GOLD), rect(-6, 16, 12, 14, 3, GOLD_D),
             rect(-22, 28, 44, 12, 4, GOLD_D), rect(-18, 30, 36, 4, 2, "#ffffff", 0.3), star(0, -12, 12, "#ffffff", 0.9),
             rect(-24, -32, 8, 26, 4, "#ffffff", 0.35))


def clipboard(cx, cy, s):
    u = s / 40.0
    return g(f"translate({f(cx)},{f(cy)}) scale({f(u)})",
             rect(-30, -36, 60, 76, 10, "#ffffff"), rect(-14, -42, 28, 14, 5, "#c9ccd6"),
             spath("M-20,-14 L-15,-8 L-6,-20", MINT_D, 5), line(2, -14, 20, -14, "#c9ccd6", 5),
             spath("M-20,6 L-15,12 L-6,0", MINT_D, 5), line(2, 6, 20, 6, "#c9ccd6", 5), line(-18, 26, 20, 26, "#c9ccd6", 5))


def tag(cx, cy, s, fill="#ffffff", mark=MINT_D):
    u = s / 40.0
    return g(f"translate({f(cx)},{f(cy)}) scale({f(u)}) rotate(-30)",
             path("M-44,0 L-22,-24 L40,-24 Q46,-24 46,-18 L46,18 Q46,24 40,24 L-22,24 Z", fill), circle(-24, 0, 6, "#000000", 0.18),
             dollar(12, 0, 13, mark, 5))


def stopwatch(cx, cy, r, face="#ffffff", rim=INK):
    return (rect(cx - 7, cy - r - 12, 14, 10, 3, rim) + rect(cx + r * 0.6, cy - r * 0.85, 10, 8, 3, rim, None) +
            circle(cx, cy, r, rim) + circle(cx, cy, r * 0.82, face))


def upgrades():
    W = "#ffffff"
    upgrade("biggerDonation", "#ff6f86", [rect(34, 86, 92, 50, 12, W), rect(34, 122, 92, 14, 7, "#000000", 0.08), rect(58, 90, 44, 8, 4, INK, 0.8),
                                           heart(80, 114, 11, ACCENT), coin(80, 56, 22, mark="dollar"), badge_up(126, 36)],
            "Upgrade: bigger donations")
    upgrade("biggerGifts", "#9b7bff", [gift(76, 92, 42), badge_up(126, 36)], "Upgrade: bigger gifts")
    upgrade("cheaperItems", "#2fc58a", [tag(76, 78, 40), g("translate(0,0)", circle(122, 114, 18, "#000000", 0.15), circle(122, 112, 18, ACCENT), down_arrow(122, 112, 11, W))],
            "Upgrade: cheaper items")
    upgrade("fasterEnergeyRestore", "#2bb3a3", [line(18, 62, 40, 62, W, 6, 0.7), line(14, 80, 40, 80, W, 6, 0.9), line(18, 98, 40, 98, W, 6, 0.7),
                                                 battery(88, 80, 72, 48, W, MINT, 0.8), bolt(86, 80, 18, W)], "Upgrade: faster energy refill")
    upgrade("fasterSubsGained", "#5b6bff", [person(66, 84, 38, W), spath("M106,74 L122,58 L138,74", GOLD, 8), spath("M106,98 L122,82 L138,98", GOLD, 8)],
            "Upgrade: faster subscriber growth")
    upgrade("fireBoostLonger", "#ff5e5e", [flame(72, 74, 46, GOLD, W), clock(118, 110, 22, W, INK, INK)], "Upgrade: longer fire boost")
    upgrade("higherAdRevenue", "#ffa928", [rect(26, 40, 96, 70, 12, W), rect(26, 96, 96, 14, 7, "#000000", 0.06), rect(60, 110, 28, 12, 3, W),
                                           rect(48, 120, 52, 8, 4, W), poly([(64, 58), (64, 92), (92, 75)], ACCENT),
                                           circle(120, 110, 20, MINT_D), circle(120, 107, 20, MINT), dollar(120, 107, 10, W, 4)], "Upgrade: higher ad revenue")
    upgrade("higherEarningForFireBoost", "#ff6f3d", [flame(66, 76, 46, GOLD, W), coin(116, 106, 22, MINT, MINT_D, "dollar")],
            "Upgrade: more earnings during fire boost")
    upgrade("higherEnergyCapsule", "#3bc6e8", [battery(72, 84, 52, 86, W, MINT, 0.85, horizontal=False), bolt(72, 86, 16, W),
                                               circle(118, 46, 18, "#000000", 0.15), circle(118, 44, 18, GOLD), plus(118, 44, 11, W)],
            "Upgrade: bigger energy tank")
    upgrade("higherIncome", "#27b87a", [g("translate(70,96) rotate(-8)", rect(-44, -22, 88, 44, 8, "#c9f2dc"), circle(0, 0, 12, MINT_D), rect(-36, -14, 10, 6, 3, MINT_D, 0.5)),
                                        g("translate(70,80) rotate(-4)", rect(-44, -22, 88, 44, 8, "#e6fbef"), circle(0, 0, 12, MINT_D), dollar(0, 0, 7, W, 3), rect(26, 8, 10, 6, 3, MINT_D, 0.5)),
                                        badge_up(124, 40, 18, GOLD)], "Upgrade: higher income")
    upgrade("higherTaskRewards", "#8a6cf0", [clipboard(70, 84, 40), star(118, 46, 22, GOLD), star(118, 46, 9, W, 0.6)], "Upgrade: bigger task rewards")
    upgrade("moneyEarnSpeed", "#3aa9f0", [line(16, 70, 36, 70, W, 6, 0.8), line(12, 88, 36, 88, W, 6, 0.9), line(16, 106, 36, 106, W, 6, 0.8),
                                          stopwatch(86, 88, 40, W, INK), dollar(86, 88, 17, MINT_D, 7)], "Upgrade: faster earning")
    upgrade("moreSpaceInPiggyBank", "#ff8fb3", [coin(72, 38, 16), piggy(74, 92, 44, "#ffe0ea", "#ffb3cb"), circle(126, 122, 16, "#000000", 0.15),
                                                circle(126, 120, 16, MINT), plus(126, 120, 9, W)], "Upgrade: bigger piggy bank")
    upgrade("rewardHigherForSubscribers", "#4654d9", [trophy(72, 82, 44), circle(120, 112, 22, "#000000", 0.15), circle(120, 110, 22, W), person(120, 112, 13, BLUE)],
            "Upgrade: bigger subscriber goal rewards")
    upgrade("tapIncomeBigger", "#ff4f6d", [ripple(68, 54, 18), hand(68, 96, 44), coin(118, 48, 18, mark="dollar")], "Upgrade: bigger tap income")
    upgrade("tapIncomeMultiplier", "#7b5bff", [ripple(58, 54, 18), hand(58, 96, 44),
                                               line(96, 40, 110, 54, GOLD, 7), line(110, 40, 96, 54, GOLD, 7),
                                               spath("M116,38 Q118,30 126,30 Q136,30 136,38 Q136,44 128,50 L116,60 L138,60", GOLD, 7)],
            "Upgrade: tap income multiplier")


# ------------------------------------------------------------------ running boosts on the HUD
def boosts():
    W = "#ffffff"
    infinity = "M21,45 C21,40 28,40 32,45 C36,50 43,50 43,45 C43,40 36,40 32,45 C28,50 21,50 21,45 Z"
    out("ui/boost_tank", 64, 64, [disc(32, 31, 26, "#2bb3a3"), battery(31, 26, 30, 18, W, MINT, 1.0), bolt(30, 26, 7, W),
                                  spath(infinity, W, 3.5)], "Boost badge: the unlimited tank")
    out("ui/boost_autotap", 64, 64, [disc(32, 31, 26, BLUE), ripple(32, 20, 7), hand(32, 40, 19)], "Boost badge: auto tap")
    out("ui/boost_pizza", 64, 64, [disc(32, 31, 26, "#ff6f3d"), poly([(16, 20), (48, 20), (32, 51)], GOLD),
                                   poly([(32, 20), (48, 20), (32, 51)], "#000000", 0.08), rect(14, 14, 36, 10, 5, "#f2c29b"),
                                   rect(14, 20, 36, 4, 2, WOOD, 0.5), circle(26, 29, 4, ACCENT_D), circle(38, 30, 3.5, ACCENT_D),
                                   circle(32, 40, 3.5, ACCENT_D)],
        "Boost badge: pizza")
    out("ui/boost_coffee", 64, 64, [disc(32, 31, 26, WOOD_D), ring(41, 35, 5, W, 3.5), rect(19, 25, 21, 21, 6, W),
                                    rect(19, 38, 21, 8, 4, "#000000", 0.1), ellipse(29.5, 27, 8, 2.5, WOOD),
                                    spath("M25,20 Q22,16 25,12", W, 3, 0.8), spath("M33,20 Q30,16 33,12", W, 3, 0.8)],
        "Boost badge: coffee")
    out("ui/boost_fire", 64, 64, [disc(32, 31, 26, ACCENT), flame(32, 32, 18, GOLD, W)], "Boost badge: fire")


# ------------------------------------------------------------------ leaderboard and rating
def services():
    out("ui/icon_leaderboard", 110, 110, [disc(55, 53, 46, BLUE), trophy(55, 54, 30), sparkle(86, 24, 7)],
        "Leaderboard button: a trophy")
    out("ui/icon_rate", 110, 110, [disc(55, 53, 46, ACCENT), star(55, 54, 30, "#000000", 0.12), star(55, 51, 30, GOLD),
                                   star(49, 45, 10, "#ffffff", 0.45)], "Rate-us button: a star")
    out("ui/modal_star", 120, 120, [star(60, 66, 54, "#000000", 0.15), star(60, 60, 54, GOLD), star(60, 60, 30, GOLD_D, 0.35),
                                    star(50, 48, 14, "#ffffff", 0.5)], "Rating star on the review card")


if __name__ == "__main__":
    chrome(); toggles(); quick_mute(); categories(); upgrades(); boosts(); services()
    print(len(OUT), "ui sprites")
