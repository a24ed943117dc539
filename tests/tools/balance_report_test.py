#!/usr/bin/env python3
"""What the balance report reads from a trace: the minutes per map, the stretches with nothing
affordable, the gold per hour and the faults that fail CI; the scripts it plays; the page it draws
and its check against the committed page. Small traces written by hand, one sample a second."""
import os
import re
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "balance"))
import report  # noqa: E402

HOLDING = next(s for s in report.STYLES if s.name == "holding")
IDLE = next(s for s in report.STYLES if s.name == "idle")
GOLD = next(s for s in report.STYLES if s.name == "gold")


def sample(t, m, like=0.0, dollar=0.0, cheapest=10.0, done=0, next_price=1000.0, **totals):
    s = {"seconds": float(t), "map": float(m), "like": like, "dollar": dollar, "subscriber": 0.0, "gold": 10.0,
         "cheapest_level": cheapest, "levels_done": float(done), "next_map_price": next_price,
         "dollars_earned": 0.0, "dollars_spent": 0.0, "gold_earned": 0.0, "gold_spent": 0.0,
         "piggy_bank": 0.0, "gold_from_piggy_bank": 0.0}
    s.update(totals)
    return s


def play(spans):
    """Samples from [(map, seconds, fn(t) -> sample fields)], one a second, maps in a row."""
    out, t = [], 0
    for m, seconds, fields in spans:
        for _ in range(seconds):
            out.append(sample(t, m, **fields(t)))
            t += 1
    return out


RICH = lambda t: {"dollar": 50.0}  # noqa: E731  (always covers the cheapest level)
FINISHED = lambda t: {"dollar": 50.0, "cheapest": -1.0, "done": 1, "next_price": -1.0}  # noqa: E731


class MinutesPerMap(unittest.TestCase):
    def test_each_map_ends_where_the_next_begins_and_the_last_where_nothing_is_left(self):
        samples = play([(1, 120, RICH), (2, 60, RICH), (3, 60, RICH), (4, 60, RICH), (5, 30, RICH), (5, 100, FINISHED)])
        a = report.Analysis(HOLDING, samples, None)
        self.assertEqual([a.minutes(m) for m in range(1, 6)], [2.0, 1.0, 1.0, 1.0, 0.5])
        self.assertEqual(a.faults(), [])

    def test_a_run_that_never_finishes_is_a_fault_and_has_no_last_map_time(self):
        a = report.Analysis(HOLDING, play([(1, 60, RICH), (2, 60, RICH)]), None)
        self.assertIsNone(a.minutes(5))
        self.assertEqual(a.minutes(1), 1.0)
        self.assertTrue(any("did not finish" in f for f in a.faults()), a.faults())

    def test_a_failed_game_is_a_fault(self):
        samples = play([(1, 10, RICH), (2, 10, RICH), (3, 10, RICH), (4, 10, RICH), (5, 10, FINISHED)])
        a = report.Analysis(HOLDING, samples, "the game exited with 1: boom")
        self.assertEqual(a.faults(), ["the game exited with 1: boom"])


class DeadStretches(unittest.TestCase):
    def run_with(self, fields, style=HOLDING, seconds=200):
        """Map 1 rich for 10 s, then `seconds` of `fields`, then rich and finished."""
        samples = play([(1, 10, RICH), (1, seconds, fields), (2, 10, RICH), (3, 10, RICH), (4, 10, RICH),
                        (5, 10, FINISHED)])
        return report.Analysis(style, samples, None)

    def test_what_counts_as_affordable(self):
        # fields over the stretch | dead?
        cases = [
            ({"dollar": 9.0}, True),                                  # a dollar short of the cheapest level
            ({"dollar": 10.0}, False),                                # exactly the price
            ({"like": 6.0, "dollar": 4.0}, False),                    # likes trade one for one
            ({"dollar": 999.0, "cheapest": -1.0, "done": 1}, True),   # all at the cap, the next map out of reach
            ({"dollar": 1000.0, "cheapest": -1.0, "done": 1}, False),  # ... and in reach
            ({"dollar": 1000.0, "cheapest": 5000.0, "done": 0}, True),  # the map's price is no use before its levels
        ]
        for fields, dead in cases:
            with self.subTest(fields=fields):
                a = self.run_with(lambda t, fields=fields: fields, seconds=150)
                self.assertEqual(a.longest[1] == 150, dead, a.longest)
                self.assertEqual(bool(a.stretches), dead, a.stretches)

    def test_the_limit_is_the_styles(self):
        poor = lambda t: {"dollar": 1.0}  # noqa: E731
        # seconds with nothing affordable | style | faults
        for seconds, style, faults in [(120, HOLDING, 0), (121, HOLDING, 1), (250, IDLE, 0), (301, IDLE, 1)]:
            with self.subTest(seconds=seconds, style=style.name):
                a = self.run_with(poor, style, seconds)
                self.assertEqual(a.longest[:3], (10.0, float(seconds), 1))
                self.assertEqual(len([f for f in a.faults() if "nothing affordable" in f]), faults, a.faults())

    def test_waiting_for_the_next_map_is_told_apart_from_waiting_for_a_level(self):
        a = self.run_with(lambda t: {"dollar": 1.0, "cheapest": -1.0, "done": 1}, seconds=40)
        self.assertTrue(a.longest[3])
        a = self.run_with(lambda t: {"dollar": 1.0}, seconds=40)
        self.assertFalse(a.longest[3])

    def test_nothing_left_to_buy_after_the_last_map_is_no_dead_stretch(self):
        samples = play([(1, 10, RICH), (2, 10, RICH), (3, 10, RICH), (4, 10, RICH), (5, 10, RICH), (5, 900, FINISHED)])
        a = report.Analysis(HOLDING, samples, None)
        self.assertEqual(a.stretches, [])


class Scripts(unittest.TestCase):
    def test_every_style_gets_a_script_the_game_can_read_in_time_order(self):
        for style in report.STYLES:
            with self.subTest(style=style.name):
                lines = [l for l in report.write_script(style.name, 600).splitlines() if l and not l.startswith("#")]
                times = [float(l.split()[0]) for l in lines]
                self.assertEqual(times, sorted(times))
                self.assertGreater(times[-1], 540)
                commands = {l.split()[1] for l in lines}
                self.assertLessEqual(commands, {"down", "up", "click", "key"})
                self.assertEqual("down" in commands, style.name != "idle")

    def test_the_quick_tapper_is_down_at_about_half_of_the_earning_steps_whatever_their_phase(self):
        # The game pays the tap rate only when a finger is down as an earning step comes; a
        # rhythm locked to the steps' period would pay all or nothing.
        lines = [l.split() for l in report.write_script("tapping", 1200).splitlines() if l and not l.startswith("#")]
        events = [(float(l[0]), l[1]) for l in lines if l[1] in ("down", "up")]
        for phase in (0.0, 0.25, 0.5, 0.75):
            with self.subTest(phase=phase):
                down, steps, i, held = 0, 0, 0, False
                for k in range(60, 1100):
                    t = k + phase
                    while i < len(events) and events[i][0] <= t:
                        held = events[i][1] == "down"
                        i += 1
                    steps += 1
                    down += held
                self.assertGreater(down / steps, 0.25)
                self.assertLess(down / steps, 0.6)


class GoldPerHour(unittest.TestCase):
    def test_gold_is_counted_per_hour_until_the_last_map_is_done_else_over_the_whole_run(self):
        gold = lambda t: {"dollar": 50.0, "gold_earned": t / 6.0, "gold_spent": t / 18.0}  # noqa: E731
        done = lambda t: dict(FINISHED(t), gold_earned=t / 6.0, gold_spent=t / 18.0)  # noqa: E731
        # spans | hours played | gold earned and spent an hour
        cases = [
            ([(1, 900, gold), (2, 900, gold), (3, 900, gold), (4, 900, gold), (5, 1, done), (5, 1799, done)], 1.0,
             (600.0, 200.0)),  # done at 3600 s: the rest of the run, with nothing to buy, does not count
            ([(1, 1800, gold), (2, 1801, gold)], 1.0, (600.0, 200.0)),  # not finished: the whole run
        ]
        for spans, hours, (earned, spent) in cases:
            with self.subTest(hours=hours, finished=len(spans) > 2):
                a = report.Analysis(GOLD, play(spans), None)
                self.assertAlmostEqual(a.hours, hours, places=3)
                self.assertAlmostEqual(a.per_hour("gold_earned"), earned, places=0)
                self.assertAlmostEqual(a.per_hour("gold_spent"), spent, places=0)

    def test_a_style_without_samples_has_no_rate(self):
        a = report.Analysis(GOLD, [], "the trace is empty")
        self.assertEqual(a.per_hour("gold_earned"), 0.0)


def clicks(style, seconds):
    """(time, object) of every click of a style's script."""
    out = []
    for line in report.write_script(style, seconds).splitlines():
        words = line.split()
        if len(words) == 3 and words[1] == "click":
            out.append((float(words[0]), words[2]))
    return out


class GoldSeekerScript(unittest.TestCase):
    def test_it_plays_every_gold_source_and_spends_the_gold(self):
        clicked = {path for _, path in clicks("gold", 3600)}
        wanted = {f"{report.TASKS}/Row{row}/Claim" for row in range(1, report.TASK_ROWS + 1)}
        wanted |= {path for pair in report.OFFERS for path in pair}  # every bubble and its advert button
        wanted |= {f"{report.SHOP}/Piggy/Unlock", f"{report.SHOP}/Piggy/Empty", report.ADVERT_CLOSE}
        wanted |= {f"{report.GOLD_UPGRADES}/Row{row}/Buy" for row in range(1, report.GOLD_UPGRADE_ROWS + 1)}
        wanted |= {f"{report.BOOSTERS}/Row{row}/{button}" for row in range(1, report.BOOSTER_ROWS + 1)
                   for button in ("Buy", "Use")}
        self.assertEqual(wanted - clicked, set())

    def test_only_it_touches_adverts_and_never_before_the_first_has_made_the_overlay(self):
        # A click on an object that does not exist stops the game: the advert overlay is made by
        # the first advert shown, and without fill (the other styles) never.
        for style in report.STYLES:
            with self.subTest(style=style.name):
                times = [t for t, path in clicks(style.name, 3600) if path == report.ADVERT_CLOSE]
                self.assertEqual(bool(times), style.ads != "never-loads")
                self.assertTrue(all(t > report.FIRST_ADVERT_AFTER for t in times), times[:3])


def page(analyses):
    return report.report_html(analyses, "idle-channel test")


def figures(text):
    return re.findall(r"<figure>(.*?)</figure>", text, re.S)


def two_runs():
    """A holding run with a dead stretch and a gold seeker's, subscribers coming in all along."""
    def fans(fields):
        return lambda t: dict(fields(t), subscriber=t + 1.0)

    gold = fans(lambda t: {"dollar": 50.0, "gold_earned": t / 10.0, "gold_from_piggy_bank": t / 40.0})
    rich = fans(RICH)
    holding = play([(1, 60, rich), (1, 40, fans(lambda t: {"dollar": 1.0})), (2, 60, rich), (3, 60, rich),
                    (4, 60, rich), (5, 30, rich), (5, 30, fans(FINISHED))])
    seeker = play([(1, 30, gold), (2, 30, gold), (3, 30, gold), (4, 30, gold), (5, 30, gold)])
    return [report.Analysis(HOLDING, holding, None), report.Analysis(GOLD, seeker, None)]


class ReportPage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.analyses = two_runs()
        cls.text = page(cls.analyses)

    def test_every_plot_has_its_own_legend_of_what_it_draws_and_its_own_axis_titles(self):
        found = figures(self.text)
        self.assertGreater(len(found), 5)
        for body in found:
            with self.subTest(figure=re.search(r"<figcaption>(.*?)</figcaption>", body).group(1)):
                drawn = set(re.findall(r"<polyline[^>]*><title>(.*?)</title>", body))
                keys = set(re.findall(r'<span class="key">.*?</svg>(.*?)</span>', body))
                self.assertTrue(drawn)
                self.assertLessEqual(drawn, keys)
                titles = re.findall(r'font-weight="bold">(.*?)</text>', body)
                self.assertEqual(len(titles), 2, titles)  # the x axis's and the y axis's
        # Balances of different units never share an axis: gold has plots of its own.
        y_titles = {re.findall(r'font-weight="bold">(.*?)</text>', b)[1] for b in found}
        self.assertIn("gold pieces", y_titles)
        self.assertIn("subscribers, log scale", y_titles)
        self.assertIn(report.MONEY_AXIS, y_titles)

    def test_plots_stretch_to_the_page_with_no_text_under_12_px(self):
        svgs = re.findall(r'<svg class="plot"[^>]*>', self.text)
        self.assertEqual(len(svgs), len(figures(self.text)))
        for svg in svgs:
            self.assertNotIn(" width=", svg)  # the page's CSS sets its width
            self.assertIn(f'viewBox="0 0 {report.PLOT_WIDTH} {report.PLOT_HEIGHT}"', svg)
        self.assertIn(f"svg.plot{{display:block;width:100%;min-width:{report.PLOT_MIN_WIDTH}px", self.text)
        sizes = [float(x) for x in re.findall(r'font-size="([\d.]+)"', self.text)]
        smallest = min(sizes) * report.PLOT_MIN_WIDTH / report.PLOT_WIDTH
        self.assertGreaterEqual(smallest, 12.0)

    def test_gold_per_hour_is_in_the_gold_table(self):
        seeker = self.analyses[1]
        self.assertIn(f"<td>{seeker.per_hour('gold_earned'):.1f}</td>", self.text)
        self.assertGreater(seeker.per_hour("gold_earned"), 0)
        piggy = seeker.totals["gold_from_piggy_bank"]
        self.assertIn(f"<td>{piggy:.0f} (25%)</td>", self.text)  # the piggy bank's share of the gold earned

    def test_a_price_that_is_not_there_breaks_the_line(self):
        series = [("price", "#000", "", [(0, 10.0), (1, 12.0), (2, -1.0), (3, -1.0), (4, 20.0), (5, 22.0)])]
        svg = report.plot(series, "dollars", "minutes")
        self.assertEqual(svg.count("<polyline"), 2)

    def test_the_same_runs_make_the_same_page_in_every_process(self):
        # The committed page is compared with one made by another run of Python: whatever the
        # page draws from a set or another order of the moment (hash seeds differ per process)
        # would fail balance-check on a game that did not change.
        made = []
        for seed in ("1", "2", "3"):
            env = dict(os.environ, PYTHONHASHSEED=seed)
            done = subprocess.run([sys.executable, __file__, "--print-page"], env=env, capture_output=True, text=True,
                                  check=True)
            made.append(done.stdout)
        self.assertIn("</html>", made[0])
        self.assertEqual(made[1], made[0])
        self.assertEqual(made[2], made[0])


class StaleReport(unittest.TestCase):
    def test_the_check_fails_unless_the_committed_page_is_the_one_made_now(self):
        made = "<p>one</p>\n<p>two</p>\n"
        # committed text (None: no file) | faults
        cases = [(made, 0), ("<p>one</p>\n<p>2</p>\n", 1), (None, 1), (made + "\n", 1)]
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "index.html")
            for committed, faults in cases:
                with self.subTest(committed=committed):
                    if committed is None:
                        if os.path.exists(path):
                            os.remove(path)
                    else:
                        with open(path, "w", encoding="utf-8") as f:
                            f.write(committed)
                    found = report.stale(path, made)
                    self.assertEqual(len(found), faults, found)
                    if faults:
                        self.assertIn("make balance", found[0])

    def test_the_fault_shows_what_differs(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "index.html")
            with open(path, "w", encoding="utf-8") as f:
                f.write("<td>27.5</td>\n<td>same</td>\n")
            fault = report.stale(path, "<td>29.7</td>\n<td>same</td>\n")[0]
            self.assertIn("2 lines differ", fault)
            self.assertIn("-<td>27.5</td>", fault)
            self.assertIn("+<td>29.7</td>", fault)
            self.assertNotIn("same", fault.split("\n", 1)[1])


if __name__ == "__main__":
    if sys.argv[1:] == ["--print-page"]:
        sys.stdout.write(page(two_runs()))
    else:
        unittest.main()
