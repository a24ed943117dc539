#!/usr/bin/env python3
"""The balance report: plays the shipped game headless in three player styles and draws what
happened to its economy.

    python3 tools/balance/report.py write [--game BIN] [--out docs/balance/index.html]
    python3 tools/balance/report.py check [--game BIN]     # for CI: fails on a dead stretch

Nothing here models the game's rules. Each style is a headless script of taps and clicks on
the real interface (the room, the exchange button, the category panels' buy buttons, the
subscriber goal's gift, the map panel, the gold panel), and the game itself plays it from a
fresh save with its own content, writing a trace (`--trace`) of its balances, the cheapest
level still open on the map, the next map's price and the dollars and gold earned and spent.
So the report follows the content and the code as they are today and cannot drift from them.

The three styles:

* holding: keeps a finger on the room until the tank is empty, lets go, shops while it refills.
* tapping: quick taps, about five a second in an uneven rhythm, twelve seconds at a time, then
  shops.
* idle: never taps; looks in once a minute to exchange, shop, claim the goal and move on.

Each shopping visit skips a city's story if one is showing, exchanges every like, claims a
full subscriber goal, presses every buy button of every category a few times (a button the
dollars do not cover just does not buy), every few visits tries the map panel's unlock, and now
and then spends gold on the first gameplay upgrades. The first visit also walks the first map's
tutorial, whose steps are buttons it presses anyway. No adverts fill (`--ads never-loads`), so no forced advert interrupts.

A dead stretch is a time in which the player can afford nothing: the likes and dollars held
(likes trade one for one) cover neither the cheapest open item level nor, when the map's
levels are done, the next map. The report flags every one longer than two minutes; `check`
fails when a style has one longer than its limit (two minutes for the holding player the tables
are paced for, see STYLES), when the game fails, or when a style does not finish the last map
within its time.
"""

import argparse
import concurrent.futures
import csv
import html
import math
import os
import random
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
DEFAULT_GAME = os.path.join(ROOT, "build", "release", "idle-channel")
DEFAULT_OUT = os.path.join(ROOT, "docs", "balance", "index.html")

DEAD_LIMIT = 120.0  # seconds with nothing affordable before a stretch is flagged
TRACE_EVERY = 1.0   # seconds between two samples of the trace
MAPS = ["Paris", "New York", "Tokyo", "London", "Dubai"]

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


class Style:
    """A way to play: its script (write_script), the hours it is given to finish the five maps,
    and the longest stretch with nothing affordable that `check` lets pass."""

    def __init__(self, name, title, description, hours, gate, colour):
        self.name, self.title, self.description = name, title, description
        self.hours, self.gate, self.colour = hours, gate, colour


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

    def text(self, style):
        return f"# the {style} player of tools/balance/report.py\n" + "\n".join(self.lines) + "\n"


def write_script(style, seconds):
    rhythm = random.Random(1)  # the same script every time
    s = Script()
    s.start()
    while s.t < seconds:
        if style == "holding":
            s.at(f"down {ROOM}", 8.0)  # the tank holds eight seconds of charge
            s.at("up", 0.1)
            shopping = s.visit()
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
               os.path.join(work, style.name), "--ads", "never-loads", "--content", os.path.join(ROOT, "content"),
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
        self.totals = {k: last.get(k, 0.0) for k in ("dollars_earned", "dollars_spent", "gold_earned", "gold_spent")}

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
    lines.append("gold earned / spent, dollars earned / spent:")
    for a in analyses:
        t = a.totals
        lines.append(f"  {a.style.title:<15}{t['gold_earned']:g} / {t['gold_spent']:g}, "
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


def plot(series, width=460, height=220, log=True, x_label="minutes", marks=(), y_ticks=()):
    """An SVG line plot. series: [(label, colour, dash, [(x, y)])]; y on a log scale, or linear
    with the given (value, label) ticks. marks: x ranges to shade."""
    left, right, top, bottom = 64, 10, 10, 34
    xs = [x for _, _, _, pts in series for x, _ in pts]
    ys = [y for _, _, _, pts in series for _, y in pts if (y > 0 or not log)]
    if not xs or not ys:
        return "<p>(no data)</p>"
    x0, x1 = 0.0, max(max(xs), 1e-9)
    if log:
        y0, y1 = math.floor(math.log10(min(ys))), math.ceil(math.log10(max(ys)))
        y1 = max(y1, y0 + 1)
    else:
        values = [v for v, _ in y_ticks] or ys
        y0, y1 = min(values) - 0.5, max(values) + 0.5
    w, h = width - left - right, height - top - bottom

    def px(x):
        return left + (x - x0) / (x1 - x0) * w

    def py(y):
        v = math.log10(y) if log else y
        return top + h - (v - y0) / (y1 - y0) * h

    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" viewBox="0 0 {width} {height}">',
           f'<rect x="{left}" y="{top}" width="{w}" height="{h}" fill="#fff8ef"/>']
    if log:
        step = max(1, (y1 - y0) // 6)
        for e in range(int(y0), int(y1) + 1, int(step)):
            y = top + h - (e - y0) / (y1 - y0) * h
            out.append(f'<line x1="{left}" y1="{y:.1f}" x2="{left + w}" y2="{y:.1f}" stroke="#1d2340" stroke-opacity="0.12"/>')
            out.append(f'<text x="{left - 4}" y="{y + 4:.1f}" font-size="11" text-anchor="end">{fmt(10.0 ** e)}</text>')
    for value, text in y_ticks:
        y = top + h - (value - y0) / (y1 - y0) * h
        out.append(f'<line x1="{left}" y1="{y:.1f}" x2="{left + w}" y2="{y:.1f}" stroke="#1d2340" stroke-opacity="0.12"/>')
        out.append(f'<text x="{left - 4}" y="{y + 4:.1f}" font-size="11" text-anchor="end">{html.escape(text)}</text>')
    step = nice_step(x1 - x0)
    for i in range(int((x1 - x0) / step) + 1):
        x = x0 + i * step
        out.append(f'<text x="{px(x):.1f}" y="{top + h + 14}" font-size="11" text-anchor="middle">{x:g}</text>')
    out.append(f'<text x="{left + w / 2}" y="{height - 4}" font-size="11" text-anchor="middle">{x_label}</text>')
    for start, end in marks:
        out.append(f'<rect x="{px(start):.1f}" y="{top}" width="{max(px(end) - px(start), 1.5):.1f}" height="{h}" '
                   f'fill="#ff4f6d" fill-opacity="0.25"/>')
    for label, colour, dash, pts in series:
        pts = [(x, y) for x, y in thin(pts) if y > 0 or not log]
        if not pts:
            continue
        d = " ".join(f"{px(x):.1f},{py(y):.1f}" for x, y in pts)
        extra = f' stroke-dasharray="{dash}"' if dash else ""
        out.append(f'<polyline points="{d}" fill="none" stroke="{colour}" stroke-width="1.8"{extra}>'
                   f'<title>{html.escape(label)}</title></polyline>')
    out.append("</svg>")
    return "".join(out)


BALANCES = [("like", "likes", "#ff4f6d", ""), ("dollar", "dollars", "#27b87a", ""),
            ("subscriber", "subscribers", "#5b6bff", ""), ("gold", "gold", "#e0a526", ""),
            ("cheapest_level", "cheapest open level", "#1d2340", "4 3")]


def legend(items):
    out = []
    for text, colour, dash in items:
        pattern = f' stroke-dasharray="{dash}"' if dash else ""
        out.append(f'<span class="key"><svg width="22" height="10"><line x1="1" y1="5" x2="21" y2="5" stroke="{colour}" '
                   f'stroke-width="2.5"{pattern}/></svg>{html.escape(text)}</span>')
    return "".join(out)


def report_html(analyses, game_version):
    by_style = {a.style.name: a for a in analyses}
    parts = ["<!doctype html>", '<html lang="en"><head><meta charset="utf-8"><title>Idle Channel: balance report</title>',
             "<style>body{font-family:sans-serif;color:#1d2340;background:#fff;max-width:1480px;margin:2em auto;padding:0 1em}"
             "table{border-collapse:collapse;margin:1em 0}td,th{border:1px solid #d8d2c8;padding:4px 10px;text-align:right}"
             "th:first-child,td:first-child{text-align:left}.row{display:flex;flex-wrap:wrap;gap:12px}"
             ".row figure{margin:0}.key{margin-right:14px;font-size:13px}.key svg{vertical-align:middle;margin-right:4px}"
             ".flag{color:#e23d5b;font-weight:bold}figcaption{font-size:13px}</style></head><body>",
             "<h1>Idle Channel: balance report</h1>",
             f"<p>Made by <code>make balance</code> (<code>tools/balance/report.py</code>) from the shipped content and the "
             f"game itself ({html.escape(game_version)}), played headless from a fresh save in three player styles. "
             "No adverts fill, so nothing interrupts play and nothing is paid for watching one.</p><ul>"]
    for a in analyses:
        parts.append(f"<li><b>{a.style.title}</b>: {html.escape(a.style.description)}.</li>")
    parts.append("</ul><h2>Minutes per map</h2><table><tr><th>style</th>" +
                 "".join(f"<th>{m}</th>" for m in MAPS) + "<th>all five</th></tr>")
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
                 "flagged; <code>report.py check</code> fails CI past each style's limit (the last column).</p>"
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

    parts.append("<h2>Gold and dollars earned and spent</h2><table><tr><th>style</th><th>gold earned</th>"
                 "<th>gold spent</th><th>dollars earned</th><th>dollars spent</th></tr>")
    for a in analyses:
        t = a.totals
        parts.append(f"<tr><td>{a.style.title}</td><td>{t['gold_earned']:g}</td><td>{t['gold_spent']:g}</td>"
                     f"<td>{fmt(t['dollars_earned'])}</td><td>{fmt(t['dollars_spent'])}</td></tr>")
    parts.append("</table><p>Until the last map is done. The gold spent is the starting purse, on the first gameplay "
                 "upgrades: without adverts and purchases these runs have no other source of gold.</p>")

    parts.append("<h2>Progress</h2><p>The map each style stands on, over hours of play.</p>")
    progress = [(a.style.title, a.style.colour, "", [(s["seconds"] / 3600, s["map"]) for s in a.samples
                                                      if a.end is None or s["seconds"] <= a.end])
                for a in analyses]
    parts.append(plot(progress, width=700, height=200, log=False, x_label="hours",
                      y_ticks=[(i + 1, name) for i, name in enumerate(MAPS)]))
    parts.append("<div>" + legend([(a.style.title, a.style.colour, "") for a in analyses]) + "</div>")

    parts.append("<h2>Balances over time, per map</h2><p>Each plot is one map from its first minute, on a log scale. "
                 "The dashed line is the price of the cheapest item level still open; red bands are stretches of "
                 "more than 30 seconds with nothing affordable.</p>")
    parts.append("<div>" + legend([(label, colour, dash) for _, label, colour, dash in BALANCES]) + "</div>")
    for m in range(1, len(MAPS) + 1):
        parts.append(f"<h3>{m}. {MAPS[m - 1]}</h3><div class='row'>")
        for a in analyses:
            if m not in a.map_start:
                parts.append(f"<figure><p>{a.style.title}: not reached</p></figure>")
                continue
            begin, end = a.map_start[m], a.map_end.get(m, a.map_start[m])
            rows = [s for s in a.samples if int(s["map"]) == m and s["seconds"] <= end]
            series = [(label, colour, dash, [((s["seconds"] - begin) / 60, s[key]) for s in rows])
                      for key, label, colour, dash in BALANCES]
            marks = [((st - begin) / 60, (st + sec - begin) / 60) for st, sec, mm, _ in a.stretches
                     if mm == m and sec > 30]
            minutes = a.minutes(m)
            caption = f"{a.style.title}: " + (f"{minutes:.1f} min" if minutes is not None else "not finished")
            parts.append(f"<figure>{plot(series, marks=marks)}<figcaption>{caption}</figcaption></figure>")
        parts.append("</div>")
    parts.append("</body></html>")
    return "\n".join(parts) + "\n"


def game_version(game):
    try:
        return subprocess.run([game, "--version"], capture_output=True, text=True).stdout.strip() or "idle-channel"
    except OSError:
        return "idle-channel"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("command", choices=["write", "check", "script"])
    parser.add_argument("--game", default=DEFAULT_GAME, help="the game to play (default: the release build)")
    parser.add_argument("--out", default=DEFAULT_OUT, help="write: the report's file")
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
    if args.command == "write":
        os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
        with open(args.out, "w", encoding="utf-8") as f:
            f.write(report_html(analyses, game_version(args.game)))
        print("wrote", os.path.relpath(args.out))
    for fault in faults:
        print("FAULT:", fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
