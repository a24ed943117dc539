#!/usr/bin/env python3
"""What the balance report reads from a trace: the minutes per map, the stretches with nothing
affordable and the faults that fail CI. Small traces written by hand, one sample a second."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "balance"))
import report  # noqa: E402

HOLDING = next(s for s in report.STYLES if s.name == "holding")
IDLE = next(s for s in report.STYLES if s.name == "idle")


def sample(t, m, like=0.0, dollar=0.0, cheapest=10.0, done=0, next_price=1000.0, **totals):
    s = {"seconds": float(t), "map": float(m), "like": like, "dollar": dollar, "subscriber": 0.0, "gold": 10.0,
         "cheapest_level": cheapest, "levels_done": float(done), "next_map_price": next_price,
         "dollars_earned": 0.0, "dollars_spent": 0.0, "gold_earned": 0.0, "gold_spent": 0.0}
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


if __name__ == "__main__":
    unittest.main()
