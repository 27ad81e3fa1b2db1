"""Checks of tools/balance_stats.py against figures worked out by hand or by a textbook."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
import balance_stats as bs  # noqa: E402


class Intervals(unittest.TestCase):
    def test_wilson_holds_the_share_and_stays_open_at_the_ends(self):
        p, lo, hi = bs.share_interval(95, 100)
        self.assertAlmostEqual(lo, 0.8882, places=3)
        self.assertAlmostEqual(hi, 0.9785, places=3)
        # 20 of 20 is not proof of 100 %: the interval reaches down to about 84 %.
        p, lo, hi = bs.share_interval(20, 20)
        self.assertEqual(p, 1.0)
        self.assertAlmostEqual(lo, 0.8389, places=3)

    def test_mean_interval_uses_t(self):
        m, lo, hi = bs.mean_interval([1, 2, 3, 4, 5])
        self.assertEqual(m, 3)
        self.assertAlmostEqual(hi - m, 2.776 * (2.5 ** 0.5) / 5 ** 0.5, places=2)

    def test_paired_step_sees_a_steady_gain_through_noisy_players(self):
        a = [100, 300, 150, 900, 50, 400]
        b = [x * 1.05 for x in a]
        step, lo, hi = bs.paired_step(a, b)
        self.assertAlmostEqual(step, 0.05)
        self.assertAlmostEqual(lo, 0.05)
        self.assertAlmostEqual(hi, 0.05)


class Survival(unittest.TestCase):
    def test_players_still_short_count_as_not_there(self):
        # 4 of 8 reach it, at rounds 10, 20, 30 and 40; the others stop at 100 without it. Counting only
        # the reachers gives 25; the survival median is 40 (half are there by then), and no earlier.
        obs = [(10, True), (20, True), (30, True), (40, True)] + [(100, False)] * 4
        km = bs.kaplan_meier(obs)
        self.assertEqual(km.median(), 40)
        self.assertAlmostEqual(km.share_by(25)[0], 0.25)
        self.assertEqual(km.summary()["reached"], 4)

    def test_median_is_none_when_fewer_than_half_get_there(self):
        km = bs.kaplan_meier([(10, True)] + [(100, False)] * 3)
        self.assertIsNone(km.median())
        self.assertIsNone(km.median_interval()[1])

    def test_censoring_before_the_end_shifts_the_weight(self):
        # The textbook case: times 1, 2+, 3, 4; S = 3/4 after 1, then 3/4 * 1/2 after 3.
        km = bs.kaplan_meier([(1, True), (2, False), (3, True), (4, True)])
        self.assertAlmostEqual(km.survival(1), 0.75)
        self.assertAlmostEqual(km.survival(3), 0.375)
        self.assertEqual(km.median(), 3)

    def test_reach_times_from_rounds(self):
        rows = [{"player": 0, "round": 1, "main_level": 1, "level_up": 0},
                {"player": 0, "round": 2, "main_level": 1, "level_up": 1},
                {"player": 0, "round": 3, "main_level": 2, "level_up": 0},
                {"player": 1, "round": 1, "main_level": 1, "level_up": 0},
                {"player": 1, "round": 2, "main_level": 1, "level_up": 0}]
        self.assertEqual(sorted(bs.reach_times(rows, 2)), [(2, False), (2, True)])

    def test_ratio_of_medians(self):
        a = [(t, True) for t in range(1, 41)]
        b = [(2 * t, True) for t in range(1, 41)]
        r, lo, hi = bs.median_ratio_interval(a, b, resamples=400)
        self.assertAlmostEqual(r, 2.0)
        self.assertLess(lo, 2.0)
        self.assertGreater(hi, 2.0)


if __name__ == "__main__":
    unittest.main()
