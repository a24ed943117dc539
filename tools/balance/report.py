#!/usr/bin/env python3
"""The balance report: plays the shipped game headless in four player styles and draws what
happened to its economy.

    python3 tools/balance/report.py write [--game BIN] [--out docs/balance/index.html]
    python3 tools/balance/report.py check [--game BIN]     # for CI: fails on a dead stretch or a stale report

Nothing here models the game's rules. Each style is a headless script of taps and clicks on
the real interface (the room, the exchange button, the category panels' buy buttons, the
subscriber goal's gift, the map panel, the gold panel), and the game itself plays it from a
fresh save with its own content, writing a trace (`--trace`) of its balances, the cheapest
level still open on the map, the next map's price and the dollars and gold earned and spent.
So the report follows the content and the code as they are today and cannot drift from them.

The four styles:

* holding: keeps a finger on the room until the tank is empty, lets go, shops while it refills.
* tapping: quick taps, about five a second in an uneven rhythm, twelve seconds at a time, then
  shops.
* idle: never taps; looks in once a minute to exchange, shop, claim the goal and move on.
* gold: holds like the holding player and plays every gold source a player has without paying
  for gold: after each visit it closes a forced advert, claims the finished tasks, taps an offer
  bubble (boost offers and donations in turn) and watches its rewarded advert, buys the piggy
  bank in the shop (a headless store answers Buy) and empties it every ten visits, and every
  five spends its gold on the gameplay upgrades row by row and then on boosters, used at once.

Each shopping visit skips a city's story if one is showing, exchanges every like, claims a
full subscriber goal, presses every buy button of every category a few times (a button the
dollars do not cover just does not buy), every few visits tries the map panel's unlock, and now
and then spends gold on the first gameplay upgrades. The first visit also walks the first map's
tutorial, whose steps are buttons it presses anyway. For the first three styles no advert fills
(`--ads never-loads`), so no forced advert interrupts; the gold seeker's adverts play.

A dead stretch is a time in which the player can afford nothing: the likes and dollars held
(likes trade one for one) cover neither the cheapest open item level nor, when the map's
levels are done, the next map. The report flags every one longer than two minutes; `check`
fails when a style has one longer than its limit (two minutes for the holding player the tables
are paced for, see STYLES), when the game fails, or when a style does not finish the last map
within its time, and when the committed report (docs/balance/index.html) is not the one the
game makes now: the runs use simulated time, so the same build and content write the same bytes.
"""

import argparse
import concurrent.futures
import csv
import difflib
import html
import json
import math
import os
import random
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
DEFAULT_GAME = os.path.join(ROOT, "build", "release", "idle-channel")
DEFAULT_OUT = os.path.join(ROOT, "docs", "balance", "index.html")

DEAD_LIMIT = 120.0  # seconds with nothing affordable before a stretch is flagged
TRACE_EVERY = 1.0   # seconds between two samples of the trace
NUMBERS = {2: "two", 3: "three", 4: "four", 5: "five", 6: "six"}


def cities():
    """The maps' cities, in the map order the content gives them."""
    with open(os.path.join(ROOT, "content", "assets", "MapData.json"), encoding="utf-8") as f:
        return [m["mapName"] for m in json.load(f)["maps"]]


MAPS = cities()

HUD = "Canvas/Hud"
UPGRADE_CARD = "Canvas/UpgradePanel/Card"
MAP_CARD = "Canvas/MapPanel/Card"
GOLD_UPGRADES = "Canvas/GamePlayUpgradePanel/Card"
STORY_SKIP = "Canvas/CutscenePanel/Window/Skip"
ROOM = "540 1200"  # a point on the room, clear of the interface
# The category buttons of the HUD and the rows each panel shows. The property comes first: the
# first map's tutorial, which covers the room until it is done, asks for the exchange, the
# property tile, the house's row and the panel's close button, in that order.
CATEGORIES = [("Property", 2), ("Skills", 3), ("Style", 2), ("Equipments", 2), ("Dog", 1)]
CLICK = 0.05  # a click takes two frames; three at 60 a second leave one between clicks
PRESSES_PER_ROW = 3
# The gold seeker's panels. An advert is the modal overlay on top of everything; its close button
# ends a rewarded one once the reward is in and an interstitial once it may be closed.
ADVERT_CLOSE = "ModalOverlay/Panel/Close"
REWARDED_SECONDS = 5.0  # the local ad network's countdown to a rewarded advert's reward


def first_advert_after():
    """Seconds of the run by which the first advert has shown and made the overlay: the forced
    one comes the ads manager's interval after the privacy answer (about six seconds in)."""
    with open(os.path.join(ROOT, "content", "scenes", "map_layout.json"), encoding="utf-8") as f:
        timer = re.search(r'"interstitialShowTimer":\s*([0-9.]+)', f.read())
    return (float(timer.group(1)) if timer else 120.0) + 30.0


FIRST_ADVERT_AFTER = first_advert_after()
TASKS = "Canvas/TaskPanel/Card"
TASK_ROWS = 5
SHOP = "Canvas/ShopPanel/Card"
BOOSTERS = "Canvas/BoosterPanel/Card"


def booster_rows():
    """One row of the booster panel for each booster the map layout's inventory authors."""
    with open(os.path.join(ROOT, "content", "scenes", "map_layout.json"), encoding="utf-8") as f:
        for obj in json.load(f)["objects"]:
            for component in obj.get("components", []):
                if component.get("type") == "BoosterManager":
                    return len(component["boosterDataHolder"])
    return 0


BOOSTER_ROWS = booster_rows()
GOLD_UPGRADE_ROWS = 16
# The offer bubbles at the screen's edges and the button that plays each one's rewarded advert: a
# boost offer opens the offer panel, a donation its own panel. The player tries one a visit, in turn.
OFFERS = [(f"Canvas/BoostOffers/{name}", "Canvas/OfferPanel/Card/Watch")
          for name in ("RightAutoTap", "RightTank", "LeftTank", "LeftAutoTap")] + \
         [(f"Canvas/DonationOffers/{name}", "Canvas/DonationPanel/Panel/Card/Accept")
          for name in ("RightTip", "RightGift", "LeftStack")]


class Style:
    """A way to play: its script (write_script), the hours it is given to finish the five maps,
    and the longest stretch with nothing affordable that `check` lets pass."""

    def __init__(self, name, title, description, hours, gate, colour, ads="never-loads"):
        self.name, self.title, self.description = name, title, description
        self.hours, self.gate, self.colour = hours, gate, colour
        self.ads = ads  # the local ad network's switches (--ads): no fill, or adverts that play


# The economy is paced for the holding player: the levels and the next map are priced in seconds
# of the income of a player who taps half the time and shops while the tank refills (the next
# map costs about two minutes of it at the cap, tools/balance/balance.py). Its limit is the two
# minutes. The quick tapper stops tapping to shop and so earns a little less, and the idle player
# earns the passive rate only, a fifth of the tap rate: both wait longer for the same price at a
# map change. Their stretches over two minutes are flagged in the report like every style's;
# `check` fails them only past three and five minutes, so that a broken table still stops CI.
STYLES = [
    Style("holding", "Holding", "holds on the room until the tank is empty, shops while it refills", 9, DEAD_LIMIT,
          "#ff4f6d"),
    Style("tapping", "Quick tapping", "taps about five times a second for twelve seconds, then shops", 9, 180.0,
          "#5b6bff"),
    Style("idle", "Idle", "never taps; looks in once a minute to exchange, shop and move on", 18, 300.0, "#27b87a"),
    Style("gold", "Gold seeker", "holds like the holding player and also plays for gold: claims every finished task, "
          "watches the rewarded adverts of the boost offers and the donations, buys the piggy bank and empties it, and "
          "spends the gold on gameplay upgrades and boosters", 9, DEAD_LIMIT, "#e0a526",
          ads=f"rewarded={REWARDED_SECONDS:g}"),
]


# --- the scripts ----------------------------------------------------------------------------

class Script:
    def __init__(self):
        self.lines, self.t, self.visits = [], 0.0, 0

    def at(self, command, then=CLICK):
        self.lines.append(f"{self.t:.3f} {command}")
        self.t += then

    def click(self, path, then=CLICK):
        self.at(f"click {path}", then)

    def start(self):
        # A new player: the loading bar, then who runs the channel, the language, the story of
        # Paris (skipped) and the privacy answer.
        self.t = 5.0
        self.click("Canvas/GenderPanel/Female", 0.5)
        self.click("Canvas/LanguagePanel/Card/Close", 0.25)
        self.click(STORY_SKIP, 0.25)
        self.click("Canvas/PrivacyPanel/Card/Accept", 0.5)

    def visit(self):
        """One look at the shop: exchange, the goal's gift, every buy button; sometimes the map
        panel and the gold upgrades. Returns the seconds it took."""
        begin = self.t
        self.click(STORY_SKIP)  # a city's story, the first time it is played, and Paris's second one
        self.click(f"{HUD}/Exchange/ExchangeButton")
        self.click(f"{HUD}/SubscriberGoal/GoalButton", 0.2)
        self.click("Canvas/RewardPanel/Panel/Card/Grant", 0.2)
        for name, rows in CATEGORIES:
            self.click(f"{HUD}/{name}", 0.1)
            for row in range(1, rows + 1):
                for _ in range(PRESSES_PER_ROW):
                    self.click(f"{UPGRADE_CARD}/Row{row}/Buy")
            self.click(f"{UPGRADE_CARD}/Close", 0.1)
        if self.visits % 20 == 0:
            self.click(f"{HUD}/Gold", 0.2)
            self.click("Canvas/BoosterPanel/Card/UpgradesTab", 0.2)
            for row in range(1, 5):
                self.click(f"{GOLD_UPGRADES}/Row{row}/Buy", 0.1)
            self.click(f"{GOLD_UPGRADES}/Close", 0.2)
            # Whatever else the gold button opened (the shop, when the gold does not cover a
            # row) closes as a phone's back key closes the topmost panel.
            self.at("key escape", 0.1)
            self.at("key escape", 0.1)
        if self.visits % 4 == 3:
            self.click(f"{HUD}/MapButton", 0.2)
            self.click(f"{MAP_CARD}/Right", 0.2)
            self.click(f"{MAP_CARD}/Unlock", 0.2)
            # An unlock loads the next map through the loading bar; no click lands until it is up.
            self.t += 5.0
            self.click(f"{MAP_CARD}/Close", 0.2)
            self.click(STORY_SKIP, 0.2)  # the new city's story
        self.visits += 1
        return self.t - begin

    def gold_visit(self):
        """The gold seeker's extra look after a visit: the advert a timer forced in, the tasks, an
        offer bubble's rewarded advert, the piggy bank and the gold panels. Returns the seconds."""
        begin = self.t
        # The overlay is made when the first advert shows: the forced one two minutes after the
        # privacy answer, when the first boost offers come up too. Until then no advert is tried.
        adverts = self.t > FIRST_ADVERT_AFTER
        if adverts:
            self.click(ADVERT_CLOSE, 0.1)
        self.click(f"{HUD}/TasksButton", 0.2)
        # A claimed row closes up at once (the next unclaimed task moves into it): two presses a row.
        for row in range(1, TASK_ROWS + 1):
            self.click(f"{TASKS}/Row{row}/Claim")
            self.click(f"{TASKS}/Row{row}/Claim")
        self.click(f"{TASKS}/Close", 0.2)
        if adverts:
            bubble, watch = OFFERS[self.visits % len(OFFERS)]
            self.click(bubble, 0.3)
            self.click(watch, 0.3)
            self.t += REWARDED_SECONDS + 0.5  # the advert's countdown, when the bubble was there
            self.click(ADVERT_CLOSE, 0.3)
        if self.visits % 10 == 1:
            # The shop's piggy bank: bought the first time (a headless store answers Buy), emptied
            # into the gold after that.
            self.click(f"{HUD}/ShopButton", 0.2)
            self.click(f"{SHOP}/Piggy/Unlock", 0.5)
            self.click(f"{SHOP}/Piggy/Empty", 0.2)
            self.click(f"{SHOP}/Close", 0.2)
        if self.visits % 5 == 2:
            # Gold goes first on the gameplay upgrades, row by row, then on boosters used at once.
            self.click(f"{HUD}/Gold", 0.2)
            self.click(f"{BOOSTERS}/UpgradesTab", 0.2)
            for row in range(1, GOLD_UPGRADE_ROWS + 1):
                self.click(f"{GOLD_UPGRADES}/Row{row}/Buy")
            self.click(f"{GOLD_UPGRADES}/BoostersTab", 0.2)
            for row in range(1, BOOSTER_ROWS + 1):
                self.click(f"{BOOSTERS}/Row{row}/Buy")
                self.click(f"{BOOSTERS}/Row{row}/Use")
            self.click(f"{BOOSTERS}/Close", 0.2)
            self.at("key escape", 0.1)
            self.at("key escape", 0.1)
        return self.t - begin

    def text(self, style):
        return f"# the {style} player of tools/balance/report.py\n" + "\n".join(self.lines) + "\n"


def write_script(style, seconds):
    rhythm = random.Random(1)  # the same script every time
    s = Script()
    s.start()
    while s.t < seconds:
        if style in ("holding", "gold"):
            s.at(f"down {ROOM}", 8.0)  # the tank holds eight seconds of charge
            s.at("up", 0.1)
            shopping = s.visit()
            if style == "gold":
                shopping += s.gold_visit()
            s.t += max(0.0, 8.2 - shopping)  # until the tank is full again
        elif style == "tapping":
            # A hand taps unevenly. The game pays the tap rate for an earning step only when a
            # finger is down at that moment, so taps at an exact period would meet the steps at
            # one phase for good and pay all or nothing; a little play in the rhythm pays about
            # the share of the time the finger is down, as a player's does. Down half the time,
            # like the holding player, so that the two differ only in how the finger moves.
            end = s.t + 12.0
            while s.t < end:
                s.at(f"down {ROOM}", rhythm.uniform(0.05, 0.15))
                s.at("up", rhythm.uniform(0.05, 0.15))
            s.visit()
        else:
            start = s.t
            s.visit()
            s.t = max(s.t, start + 60.0)
    return s.text(style)


# --- running the game -----------------------------------------------------------------------

def play(game, style, work):
    """Runs one style and returns (style, samples, error or None)."""
    seconds = style.hours * 3600
    script = os.path.join(work, f"{style.name}.txt")
    trace = os.path.join(work, f"{style.name}.csv")
    with open(script, "w", encoding="utf-8") as f:
        f.write(write_script(style.name, seconds))
    command = [game, "--headless", "--quiet", "--seconds", str(seconds), "--script", script, "--save-dir",
               os.path.join(work, style.name), "--ads", style.ads, "--content", os.path.join(ROOT, "content"),
               "--trace", trace, "--trace-every", str(TRACE_EVERY)]
    result = subprocess.run(command, capture_output=True, text=True)
    error = None
    if result.returncode != 0:
        error = f"the game exited with {result.returncode}: {result.stderr.strip()[-400:]}"
    samples = []
    if os.path.exists(trace):
        with open(trace, encoding="utf-8") as f:
            for row in csv.DictReader(f):
                samples.append({k: float(v) for k, v in row.items()})
    if not samples and not error:
        error = "the trace is empty"
    return style, samples, error


def affordable(s):
    wallet = s["like"] + s["dollar"]  # the exchange pays a dollar a like
    if 0 <= s["cheapest_level"] <= wallet:
        return True
    return s["levels_done"] > 0 and 0 <= s["next_map_price"] <= wallet


def finished(s):
    """The last map with every item at its cap: nothing is left to buy."""
    return s["map"] == len(MAPS) and s["cheapest_level"] < 0


class Analysis:
    """What one style's trace says: when each map began and ended, the dead stretches, the totals."""

    def __init__(self, style, samples, error):
        self.style, self.samples, self.error = style, samples, error
        self.map_start, self.map_end = {}, {}
        self.end = None
        for s in samples:
            m = int(s["map"])
            self.map_start.setdefault(m, s["seconds"])
            self.map_end[m] = s["seconds"]
            if finished(s) and self.end is None:
                self.end = s["seconds"]
        # A map ends where the next begins; the last one where nothing is left to buy.
        for m in self.map_start:
            if m + 1 in self.map_start:
                self.map_end[m] = self.map_start[m + 1]
        if self.end is not None:
            self.map_end[len(MAPS)] = self.end
        self.stretches = []  # (start, seconds, map, waiting for the next map rather than a level)
        dead_since = None
        for s in samples:
            if self.end is not None and s["seconds"] > self.end:
                break
            if affordable(s):
                if dead_since is not None:
                    self.stretches.append((dead_since[0], s["seconds"] - dead_since[0]) + dead_since[1:])
                dead_since = None
            elif dead_since is None:
                dead_since = (s["seconds"], int(s["map"]), s["levels_done"] > 0 and s["next_map_price"] >= 0)
        if dead_since is not None and self.end is None and samples:
            self.stretches.append((dead_since[0], samples[-1]["seconds"] - dead_since[0]) + dead_since[1:])
        self.longest = max(self.stretches, key=lambda x: x[1], default=(0.0, 0.0, 1, False))
        # The totals when the last map was done (the run goes on to its end with nothing to buy).
        last = next((s for s in samples if s["seconds"] == self.end), samples[-1]) if samples else {}
        self.totals = {k: last.get(k, 0.0) for k in ("dollars_earned", "dollars_spent", "gold_earned", "gold_spent",
                                                      "gold_from_piggy_bank")}
        # The hours played: until the last map was done, else the whole run.
        self.hours = (self.end if self.end is not None else last.get("seconds", 0.0)) / 3600

    def per_hour(self, total):
        """A total (gold_earned, gold_spent …) per hour played."""
        return self.totals[total] / self.hours if self.hours > 0 else 0.0

    def minutes(self, m):
        if m in self.map_start and m in self.map_end and (m < len(MAPS) or self.end is not None):
            return (self.map_end[m] - self.map_start[m]) / 60
        return None

    def faults(self):
        out = []
        if self.error:
            out.append(self.error)
        if self.end is None:
            reached = max(self.map_start, default=0)
            out.append(f"did not finish the last map in {self.style.hours} hours (reached map {reached})")
        for start, seconds, m, _ in self.stretches:
            if seconds > self.style.gate:
                out.append(f"nothing affordable for {seconds:.0f} s from {start / 60:.1f} min on map {m} "
                           f"(at most {self.style.gate:.0f} s)")
        return out


def run_all(game):
    if not os.access(game, os.X_OK):
        raise SystemExit(f"{game}: no game to play (build the release preset first: make build-release)")
    # The saves go to memory where the machine has a folder for it: a run's last commit on
    # quitting waits only half a second for the store's background copy-back, which a disk
    # busy with other work (a build, the other two runs) can take longer than, and the save
    # plays no part in the report.
    memory = "/dev/shm" if os.access("/dev/shm", os.W_OK) else None
    with tempfile.TemporaryDirectory(prefix="idle-channel-balance-", dir=memory) as work:
        with concurrent.futures.ThreadPoolExecutor(max_workers=len(STYLES)) as pool:
            results = list(pool.map(lambda st: play(game, st, work), STYLES))
    return [Analysis(*r) for r in results]


def summary(analyses):
    lines = ["minutes per map:", "style          " + "".join(f"{n:>10}" for n in MAPS) + "     total"]
    for a in analyses:
        cells = [a.minutes(m) for m in range(1, len(MAPS) + 1)]
        total = sum(c for c in cells if c is not None) if all(c is not None for c in cells) else None
        lines.append(f"{a.style.title:<15}" + "".join(f"{c:10.1f}" if c is not None else f"{'-':>10}" for c in cells) +
                     (f"{total:10.1f}" if total is not None else f"{'-':>10}"))
    lines.append("longest stretch with nothing affordable:")
    for a in analyses:
        start, seconds, m, for_map = a.longest
        over = sum(1 for s in a.stretches if s[1] > DEAD_LIMIT)
        lines.append(f"  {a.style.title:<15}{seconds:6.0f} s (map {m}, from {start / 60:.1f} min, waiting for "
                     f"{'the next map' if for_map else 'a level'}); {over} over {DEAD_LIMIT:.0f} s")
    lines.append("gold earned (from the piggy bank) / spent (per hour of play), dollars earned / spent:")
    for a in analyses:
        t = a.totals
        lines.append(f"  {a.style.title:<15}{t['gold_earned']:.0f} ({t['gold_from_piggy_bank']:.0f}) / "
                     f"{t['gold_spent']:.0f} in {a.hours:.2f} h "
                     f"({a.per_hour('gold_earned'):.1f} / {a.per_hour('gold_spent'):.1f} an hour), "
                     f"{fmt(t['dollars_earned'])} / {fmt(t['dollars_spent'])}")
    return "\n".join(lines)


# --- the report -----------------------------------------------------------------------------

def fmt(x):
    if x is None:
        return "–"
    if abs(x) < 1000:
        return f"{x:.3g}" if x != int(x) else f"{int(x)}"
    exponent = int(math.floor(math.log10(abs(x)) / 3))
    suffix = ["", "K", "M", "B", "T", "Qa", "Qi"][min(exponent, 6)]
    return f"{x / 1000 ** min(exponent, 6):.3g}{suffix}"


def thin(points, most=300):
    if len(points) <= most:
        return points
    step = len(points) / most
    return [points[int(i * step)] for i in range(most)] + [points[-1]]


def nice_step(span, most=6):
    """A round tick step (1, 2 or 5 times a power of ten) giving at most `most` steps over span."""
    power = 10.0 ** math.floor(math.log10(span / most)) if span > 0 else 1.0
    return next(k * power for k in (1, 2, 5, 10) if span / (k * power) <= most)


# Plots are drawn in a 1000-unit-wide view box and stretch to the page's width; they never get
# narrower than PLOT_MIN_WIDTH pixels (the figure scrolls instead), so that the smallest text,
# FONT units tall, is at least 12 pixels on screen.
PLOT_WIDTH, PLOT_HEIGHT, FONT = 1000, 320, 15
PLOT_MIN_WIDTH = 800  # 15 x 800 / 1000 = 12 px


def plot(series, y_title, x_title, log=True, marks=(), y_ticks=()):
    """An SVG line plot with its own axes: series [(label, colour, dash, [(x, y)])], y on a log
    scale, or linear (with the given (value, label) ticks, else round ones from 0). marks: x
    ranges to shade. The titles name the quantity and its unit."""
    left, right, top, bottom = 96, 16, 12, 62
    width, height = PLOT_WIDTH, PLOT_HEIGHT
    xs = [x for _, _, _, pts in series for x, _ in pts]
    ys = [y for _, _, _, pts in series for _, y in pts if (y > 0 or not log)]
    if not xs or not ys:
        return "<p>(no data)</p>"
    x0, x1 = 0.0, max(max(xs), 1e-9)
    if log:
        y0, y1 = math.floor(math.log10(min(ys))), math.ceil(math.log10(max(ys)))
        y1 = max(y1, y0 + 1)
        step = max(1, (y1 - y0 + 5) // 6)
        ticks = [(e, fmt(10.0 ** e)) for e in range(int(y0), int(y1) + 1, int(step))]
    elif y_ticks:
        values = [v for v, _ in y_ticks]
        y0, y1 = min(values) - 0.5, max(values) + 0.5
        ticks = list(y_ticks)
    else:
        y0, y1 = 0.0, max(max(ys), 1.0)
        step = nice_step(y1)
        y1 = math.ceil(y1 / step) * step
        ticks = [(i * step, fmt(i * step)) for i in range(int(round(y1 / step)) + 1)]
    w, h = width - left - right, height - top - bottom

    def px(x):
        return left + (x - x0) / (x1 - x0) * w

    def py(y):
        v = math.log10(y) if log else y
        return top + h - (v - y0) / (y1 - y0) * h

    out = [f'<svg class="plot" xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {width} {height}" '
           f'font-size="{FONT}" role="img" aria-label="{html.escape(y_title)} over {html.escape(x_title)}">',
           f'<rect x="{left}" y="{top}" width="{w}" height="{h}" fill="#fff8ef"/>']
    for value, text in ticks:
        y = top + h - (value - y0) / (y1 - y0) * h
        out.append(f'<line x1="{left}" y1="{y:.1f}" x2="{left + w}" y2="{y:.1f}" stroke="#1d2340" stroke-opacity="0.12"/>')
        out.append(f'<text x="{left - 6}" y="{y + 5:.1f}" text-anchor="end">{html.escape(text)}</text>')
    step = nice_step(x1 - x0, most=10)
    for i in range(int((x1 - x0) / step) + 1):
        x = x0 + i * step
        out.append(f'<line x1="{px(x):.1f}" y1="{top + h}" x2="{px(x):.1f}" y2="{top + h + 5}" stroke="#1d2340"/>')
        out.append(f'<text x="{px(x):.1f}" y="{top + h + 22}" text-anchor="middle">{x:g}</text>')
    out.append(f'<text x="{left + w / 2:.1f}" y="{height - 10}" text-anchor="middle" font-weight="bold">'
               f'{html.escape(x_title)}</text>')
    out.append(f'<text transform="translate(20 {top + h / 2:.1f}) rotate(-90)" text-anchor="middle" '
               f'font-weight="bold">{html.escape(y_title)}</text>')
    for start, end in marks:
        out.append(f'<rect x="{px(start):.1f}" y="{top}" width="{max(px(end) - px(start), 1.5):.1f}" height="{h}" '
                   f'fill="#ff4f6d" fill-opacity="0.25"/>')
    for label, colour, dash, pts in series:
        # A value a log axis cannot show (a price of -1: nothing left to buy) breaks the line.
        runs, run = [], []
        for x, y in thin(pts):
            if y > 0 or not log:
                run.append((x, y))
            elif run:
                runs.append(run)
                run = []
        runs += [run] if run else []
        extra = f' stroke-dasharray="{dash}"' if dash else ""
        for run in runs:
            d = " ".join(f"{px(x):.1f},{py(y):.1f}" for x, y in run)
            out.append(f'<polyline points="{d}" fill="none" stroke="{colour}" stroke-width="2.2"{extra}>'
                       f'<title>{html.escape(label)}</title></polyline>')
    out.append(f'<rect x="{left}" y="{top}" width="{w}" height="{h}" fill="none" stroke="#1d2340" '
               f'stroke-opacity="0.35"/></svg>')
    return "".join(out)


DEAD_BAND = ("nothing affordable for more than 30 s", "#ff4f6d", "band")


def legend(items):
    """The key of one plot: (text, colour, dash), where the dash "band" is a shaded range."""
    out = ['<div class="legend">']
    for text, colour, dash in items:
        if dash == "band":
            swatch = f'<rect x="1" y="1" width="26" height="12" fill="{colour}" fill-opacity="0.25"/>'
        else:
            pattern = f' stroke-dasharray="{dash}"' if dash else ""
            swatch = f'<line x1="1" y1="7" x2="27" y2="7" stroke="{colour}" stroke-width="3"{pattern}/>'
        out.append(f'<span class="key"><svg width="28" height="14" aria-hidden="true">{swatch}</svg>'
                   f'{html.escape(text)}</span>')
    out.append("</div>")
    return "".join(out)


def figure(title, series, y_title, x_title, extra_keys=(), **options):
    """A plot with its title, its own legend (every series it draws) and its axes."""
    keys = [(label, colour, dash) for label, colour, dash, _ in series] + list(extra_keys)
    return (f"<figure><figcaption>{html.escape(title)}</figcaption>{legend(keys)}"
            f"<div class='scroll'>{plot(series, y_title, x_title, **options)}</div></figure>")


# What a style holds on one map, all in dollars: likes trade for a dollar each.
MONEY = [(lambda s: s["like"] + s["dollar"], "likes and dollars held", "#27b87a", ""),
         (lambda s: s["cheapest_level"], "price of the cheapest open item level", "#1d2340", "6 4"),
         (lambda s: s["next_map_price"], "price of the next map", "#8a5cf6", "2 4")]
MONEY_AXIS = "dollars, log scale (1 like = $1)"


def report_html(analyses, game_version):
    parts = ["<!doctype html>", '<html lang="en"><head><meta charset="utf-8">'
             '<meta name="viewport" content="width=device-width, initial-scale=1">'
             "<title>Idle Channel: balance report</title>",
             "<style>body{font-family:sans-serif;font-size:16px;color:#1d2340;background:#fff;max-width:1480px;"
             "margin:2em auto;padding:0 1em}table{border-collapse:collapse;margin:1em 0}"
             "td,th{border:1px solid #d8d2c8;padding:4px 10px;text-align:right}"
             "th:first-child,td:first-child{text-align:left}figure{margin:1.2em 0 2em}"
             "figcaption{font-size:17px;font-weight:bold;margin-bottom:4px}.legend{font-size:15px;margin:4px 0}"
             ".key{display:inline-block;margin-right:18px;white-space:nowrap}.key svg{vertical-align:middle;"
             "margin-right:6px}.scroll{overflow-x:auto}"
             f"svg.plot{{display:block;width:100%;min-width:{PLOT_MIN_WIDTH}px;height:auto}}"
             ".flag{color:#c7243f;font-weight:bold}</style></head><body>",
             "<h1>Idle Channel: balance report</h1>",
             f"<p>Made by <code>make balance</code> (<code>tools/balance/report.py</code>) from the shipped content and the "
             f"game itself ({html.escape(game_version)}), played headless from a fresh save in "
             f"{NUMBERS.get(len(analyses), len(analyses))} player "
             "styles. For the first three no advert fills, so nothing interrupts play and no gold comes from adverts, "
             "tasks or the piggy bank; the gold seeker plays with adverts that fill and uses every gold source a "
             "player has without paying for gold.</p><ul>"]
    for a in analyses:
        parts.append(f"<li><b>{a.style.title}</b>: {html.escape(a.style.description)}.</li>")
    parts.append("</ul><h2>Minutes per map</h2><table><tr><th>style</th>" +
                 "".join(f"<th>{m}</th>" for m in MAPS) + f"<th>all {NUMBERS.get(len(MAPS), len(MAPS))}</th></tr>")
    for a in analyses:
        cells = [a.minutes(m) for m in range(1, len(MAPS) + 1)]
        total = sum(cells) if all(c is not None for c in cells) else None
        parts.append(f"<tr><td>{a.style.title}</td>" + "".join(f"<td>{c:.1f}</td>" if c is not None else "<td>–</td>"
                                                                for c in cells) +
                     (f"<td>{total:.1f} ({total / 60:.1f} h)</td>" if total is not None else "<td>not finished</td>") +
                     "</tr>")
    parts.append("</table>")

    parts.append("<h2>Stretches with nothing affordable</h2>"
                 "<p>Times in which the likes and dollars held cover neither the cheapest item level still open on "
                 f"the map nor, once its levels are done, the next map. Longer than {DEAD_LIMIT / 60:.0f} minutes is "
                 "flagged; <code>make balance-check</code> fails CI past each style's limit (the last column).</p>"
                 "<table><tr><th>style</th><th>longest</th><th>where</th><th>waiting for</th><th>stretches over 30 s</th>"
                 f"<th>over {DEAD_LIMIT / 60:.0f} min</th><th>CI fails past</th></tr>")
    flagged_rows = []
    for a in analyses:
        start, seconds, m, for_map = a.longest
        long_ones = sum(1 for s in a.stretches if s[1] > 30)
        flagged = [s for s in a.stretches if s[1] > DEAD_LIMIT]
        flagged_rows += [(a, s) for s in flagged]
        flag = f'<span class="flag">{len(flagged)}</span>' if flagged else "none"
        parts.append(f"<tr><td>{a.style.title}</td><td>{seconds:.0f} s</td><td>{MAPS[m - 1]}, at "
                     f"{start / 60:.1f} min</td><td>{'the next map' if for_map else 'a level'}</td><td>{long_ones}</td>"
                     f"<td>{flag}</td><td>{a.style.gate:.0f} s</td></tr>")
    parts.append("</table>")
    if flagged_rows:
        parts.append(f"<p class='flag'>Flagged: every stretch over {DEAD_LIMIT / 60:.0f} minutes.</p><table><tr>"
                     "<th>style</th><th>map</th><th>from (min of play)</th><th>seconds</th><th>waiting for</th></tr>")
        for a, (start, seconds, m, for_map) in flagged_rows:
            parts.append(f"<tr><td>{a.style.title}</td><td>{MAPS[m - 1]}</td><td>{start / 60:.1f}</td>"
                         f"<td>{seconds:.0f}</td><td>{'the next map' if for_map else 'a level'}</td></tr>")
        parts.append("</table>")

    parts.append("<h2>The gold economy</h2><table><tr><th>style</th><th>hours played</th><th>gold earned</th>"
                 "<th>of it from the piggy bank</th><th>gold spent</th><th>gold earned per hour</th>"
                 "<th>gold spent per hour</th><th>dollars earned</th><th>dollars spent</th></tr>")
    for a in analyses:
        t = a.totals
        share = f" ({t['gold_from_piggy_bank'] / t['gold_earned']:.0%})" if t["gold_earned"] > 0 else ""
        parts.append(f"<tr><td>{a.style.title}</td><td>{a.hours:.2f}</td><td>{t['gold_earned']:.0f}</td>"
                     f"<td>{t['gold_from_piggy_bank']:.0f}{share}</td>"
                     f"<td>{t['gold_spent']:.0f}</td><td>{a.per_hour('gold_earned'):.1f}</td>"
                     f"<td>{a.per_hour('gold_spent'):.1f}</td><td>{fmt(t['dollars_earned'])}</td>"
                     f"<td>{fmt(t['dollars_spent'])}</td></tr>")
    parts.append("</table><p>Until the last map is done (the hours played). Gold earned is every rise of the gold "
                 "balance: the piggy bank emptied into it (the bank fills with every item level bought and every "
                 "task claimed, and must be bought in the shop before it can be emptied) and the rest, task "
                 "rewards. The starting purse is not earned; the styles without adverts spend it on the first "
                 "gameplay upgrades and have no other source of gold.</p>")

    def until_end(a, key, scale=1.0):
        return [(s["seconds"] / 3600, s[key] * scale) for s in a.samples if a.end is None or s["seconds"] <= a.end]

    parts.append("<h2>Progress</h2>")
    parts.append(figure("The map each style stands on", [(a.style.title, a.style.colour, "", until_end(a, "map"))
                                                          for a in analyses],
                        "map (city)", "hours of play", log=False,
                        y_ticks=[(i + 1, name) for i, name in enumerate(MAPS)]))
    # Gold over each style's own run: the gold seeker is done in a fraction of the others' time.
    savers = [a for a in analyses if a.totals["gold_earned"] > 0]
    plain = [a.style.title for a in analyses if a.totals["gold_earned"] <= 0]
    if plain:
        parts.append(f"<p>{html.escape(', '.join(plain))}: no gold earned, so no gold plot; what is held stays what "
                     "the starting purse leaves.</p>")
    for a in savers:
        minutes = lambda key: [(x * 60, y) for x, y in until_end(a, key)]  # noqa: E731
        parts.append(figure(f"Gold of the {a.style.title.lower()}",
                            [("gold held", "#e0a526", "", minutes("gold")),
                             ("gold earned since the start", "#27b87a", "", minutes("gold_earned")),
                             ("gold spent since the start", "#ff4f6d", "6 4", minutes("gold_spent")),
                             ("of the gold earned, from the piggy bank", "#5b6bff", "2 4",
                              minutes("gold_from_piggy_bank")),
                             ("held in the piggy bank", "#ff8fa3", "", minutes("piggy_bank"))],
                            "gold pieces", "minutes of play", log=False))

    parts.append("<h2>Balances over time, per map</h2><p>For each map and style, from the map's first minute: what "
                 "the player holds against what it could buy, all in dollars on a log scale (the exchange pays a "
                 "dollar a like). Red bands are stretches of more than 30 seconds with nothing affordable. After "
                 "them, the subscribers of every style on that map.</p>")
    for m in range(1, len(MAPS) + 1):
        parts.append(f"<h3>{m}. {MAPS[m - 1]}</h3>")
        subscribers = []
        for a in analyses:
            if m not in a.map_start:
                parts.append(f"<p>{a.style.title}: {MAPS[m - 1]} not reached.</p>")
                continue
            begin, end = a.map_start[m], a.map_end.get(m, a.map_start[m])
            rows = [s for s in a.samples if int(s["map"]) == m and s["seconds"] <= end]
            series = [(label, colour, dash, [((s["seconds"] - begin) / 60, value(s)) for s in rows])
                      for value, label, colour, dash in MONEY]
            marks = [((st - begin) / 60, (st + sec - begin) / 60) for st, sec, mm, _ in a.stretches
                     if mm == m and sec > 30]
            minutes = a.minutes(m)
            took = f"{minutes:.1f} min" if minutes is not None else "not finished"
            title = f"{MAPS[m - 1]}, {a.style.title}: {took}"
            parts.append(figure(title, series, MONEY_AXIS, f"minutes on {MAPS[m - 1]}", extra_keys=[DEAD_BAND],
                                marks=marks))
            subscribers.append((a.style.title, a.style.colour, "",
                                [((s["seconds"] - begin) / 60, s["subscriber"]) for s in rows]))
        if subscribers:
            parts.append(figure(f"{MAPS[m - 1]}: subscribers", subscribers, "subscribers, log scale",
                                f"minutes on {MAPS[m - 1]}"))
    parts.append("</body></html>")
    return "\n".join(parts) + "\n"


def game_version(game):
    try:
        return subprocess.run([game, "--version"], capture_output=True, text=True).stdout.strip() or "idle-channel"
    except OSError:
        return "idle-channel"


def stale(path, page):
    """The committed report against the one just made: the same build and content make the same
    bytes, so any difference means the report no longer shows the game. Returns the faults."""
    try:
        with open(path, encoding="utf-8") as f:
            committed = f.read()
    except FileNotFoundError:
        committed = ""
    if committed == page:
        return []
    name = os.path.relpath(path, ROOT)
    diff = list(difflib.unified_diff(committed.splitlines(), page.splitlines(), name, "made now", n=0, lineterm=""))
    changed = sum(1 for line in diff if line[:1] in "+-" and line[:3] not in ("+++", "---"))
    shown = "\n".join(line[:200] for line in diff[:24])
    return [f"{name} is out of date ({changed} lines differ; run make balance and commit it):\n{shown}"]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("command", choices=["write", "check", "script"])
    parser.add_argument("--game", default=DEFAULT_GAME, help="the game to play (default: the release build)")
    parser.add_argument("--out", default=DEFAULT_OUT,
                        help="write: the report's file; check: the committed report to compare with")
    parser.add_argument("--style", choices=[s.name for s in STYLES], default="holding",
                        help="script: the style whose headless script to print")
    args = parser.parse_args()
    if args.command == "script":
        style = next(s for s in STYLES if s.name == args.style)
        sys.stdout.write(write_script(style.name, style.hours * 3600))
        return 0
    analyses = run_all(os.path.abspath(args.game))
    print(summary(analyses))
    faults = [f"{a.style.name}: {fault}" for a in analyses for fault in a.faults()]
    page = report_html(analyses, game_version(args.game))
    if args.command == "write":
        os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
        with open(args.out, "w", encoding="utf-8") as f:
            f.write(page)
        print("wrote", os.path.relpath(args.out))
    else:
        faults += stale(args.out, page)
    for fault in faults:
        print("FAULT:", fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
