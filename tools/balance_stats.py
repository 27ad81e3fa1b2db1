"""Statistics shared by the balancing tools: intervals for shares, means, paired steps and ratios,
and survival statistics for "rounds to reach" figures, where a player who has not got there by the
study's last round still counts (as not there yet) instead of dropping out.

Only the standard library is needed; every interval is a 95 % one unless `z` says otherwise.

    import balance_stats as bs
    bs.share_interval(95, 100)             # Wilson: (0.95, 0.888, 0.979)
    bs.mean_interval([3.1, 2.9, ...])      # (mean, lo, hi)
    bs.paired_step([...], [...])           # relative step mean(b)/mean(a) - 1 with its interval
    km = bs.kaplan_meier([(12, True), (400, False), ...])
    km.median(), km.median_interval(), km.share_by(100)
    bs.reach_times(rows, level=10)         # (round, reached) per player from rounds.csv rows
"""

import math
import random
from collections import defaultdict

Z95 = 1.959963984540054


def mean(xs):
    xs = list(xs)
    return sum(xs) / len(xs) if xs else float("nan")


def _t_quantile(df):
    """Two-sided 95 % Student t quantile (scipy when there, else a close series)."""
    if df <= 0:
        return float("nan")
    try:
        from scipy import stats
        return float(stats.t.ppf(0.975, df))
    except ImportError:
        z = Z95
        g1 = (z ** 3 + z) / 4
        g2 = (5 * z ** 5 + 16 * z ** 3 + 3 * z) / 96
        g3 = (3 * z ** 7 + 19 * z ** 5 + 17 * z ** 3 - 15 * z) / 384
        return z + g1 / df + g2 / df ** 2 + g3 / df ** 3


def share_interval(k, n, z=Z95):
    """Share k/n with its Wilson score interval: (share, lo, hi). Sound at 0 and n, where the
    normal approximation gives an interval of width zero."""
    if n <= 0:
        return (float("nan"), 0.0, 1.0)
    p = k / n
    d = 1 + z * z / n
    c = (p + z * z / (2 * n)) / d
    h = z * math.sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / d
    return (p, max(0.0, c - h), min(1.0, c + h))


def mean_interval(xs):
    """Mean with its t interval: (mean, lo, hi)."""
    xs = list(xs)
    n = len(xs)
    m = mean(xs)
    if n < 2:
        return (m, float("nan"), float("nan"))
    sd = math.sqrt(sum((x - m) ** 2 for x in xs) / (n - 1))
    h = _t_quantile(n - 1) * sd / math.sqrt(n)
    return (m, m - h, m + h)


def paired_step(a, b):
    """Relative step mean(b) / mean(a) - 1 of paired samples (item k of both from the same player,
    seed and tap), with a delta-method interval from the paired differences: (step, lo, hi)."""
    pairs = list(zip(a, b))
    n = len(pairs)
    ma, mb = mean(x for x, _ in pairs), mean(y for _, y in pairs)
    if n < 2 or ma == 0:
        return (mb / ma - 1 if ma else float("nan"), float("nan"), float("nan"))
    r = mb / ma
    # Residuals of the ratio estimator: y - r x has mean zero and carries both samples' noise.
    e = [y - r * x for x, y in pairs]
    se = math.sqrt(sum(v * v for v in e) / (n - 1) / n) / ma
    h = _t_quantile(n - 1) * se
    return (r - 1, r - 1 - h, r - 1 + h)


def bootstrap(statistic, samples, resamples=2000, seed=1):
    """Percentile interval of `statistic(*resampled)`: each list in `samples` is resampled with
    replacement on its own (players of different groups are independent). Returns (value, lo, hi);
    resamples whose statistic is None or nan are left out."""
    rng = random.Random(seed)
    value = statistic(*samples)
    draws = []
    for _ in range(resamples):
        v = statistic(*[[s[rng.randrange(len(s))] for _ in s] for s in samples])
        if v is not None and not (isinstance(v, float) and math.isnan(v)):
            draws.append(v)
    if len(draws) < resamples // 2:
        return (value, float("nan"), float("nan"))
    draws.sort()
    return (value, draws[int(0.025 * (len(draws) - 1))], draws[int(math.ceil(0.975 * (len(draws) - 1)))])


class KaplanMeier:
    """Kaplan-Meier estimate of the time to an event (here: rounds until a player reaches a level)
    from (time, happened) pairs; a pair with happened False is a player still short of it at that
    time (censored). Survival S(t) is the share not yet there after round t."""

    def __init__(self, observations):
        self.observations = [(t, bool(e)) for t, e in observations]
        self.n = len(self.observations)
        self.events = sum(1 for _, e in self.observations if e)
        self.steps = []  # (time, survival after it, Greenwood variance sum)
        at_risk = self.n
        s, g = 1.0, 0.0
        by_time = defaultdict(lambda: [0, 0])
        for t, e in self.observations:
            by_time[t][0 if e else 1] += 1
        for t in sorted(by_time):
            d, c = by_time[t]
            if d and at_risk:
                s *= 1 - d / at_risk
                if at_risk > d:
                    g += d / (at_risk * (at_risk - d))
                self.steps.append((t, s, g))
            at_risk -= d + c

    def survival(self, t):
        s = 1.0
        for time, value, _ in self.steps:
            if time > t:
                break
            s = value
        return s

    def share_by(self, t):
        """Share of players there by round t, with a log-log interval: (share, lo, hi)."""
        s, g = 1.0, 0.0
        for time, value, var in self.steps:
            if time > t:
                break
            s, g = value, var
        if s <= 0.0:
            return (1.0, 1.0, 1.0)
        if s >= 1.0 or g == 0.0:
            return (1 - s, 0.0 if s >= 1.0 else 1 - s, 1 - s)
        h = Z95 * math.sqrt(g) / abs(math.log(s))
        lo_s, hi_s = s ** math.exp(h), s ** math.exp(-h)
        return (1 - s, 1 - hi_s, 1 - lo_s)

    def quantile(self, q):
        """First round by which a share q is there; None when the study ended before."""
        for time, value, _ in self.steps:
            if value <= 1 - q + 1e-12:
                return time
        return None

    def median(self):
        return self.quantile(0.5)

    def median_interval(self):
        """Brookmeyer-Crowley interval of the median from the pointwise log-log bands: the rounds
        where the band of S(t) holds 0.5. An end is None when the study ended before it."""
        lo = hi = None
        for time, _, _ in self.steps:
            share, slo, shi = self.share_by(time)
            if lo is None and shi >= 0.5:
                lo = time
            if hi is None and slo >= 0.5:
                hi = time
        return (lo, hi)

    def summary(self):
        lo, hi = self.median_interval()
        return {"players": self.n, "reached": self.events, "median": self.median(),
                "median_lo": lo, "median_hi": hi}


def kaplan_meier(observations):
    return KaplanMeier(observations)


def reach_times(rows, level, key="player"):
    """(round, reached) for every player in rounds.csv rows (dicts with player, round, main_level,
    level_up): the round whose shot first took the player to `level` or above, else (the player's
    last round, False). A player who started at or above it reached it at round 0."""
    players = defaultdict(list)
    for r in rows:
        players[r[key]].append(r)
    out = []
    for rs in players.values():
        rs = sorted(rs, key=lambda r: int(r["round"]))
        got = None
        for r in rs:
            lv = int(r["main_level"])
            if lv >= level:
                got = int(r["round"]) - 1
                break
            if int(r["level_up"]) and lv + 1 >= level:
                got = int(r["round"])
                break
        out.append((got, True) if got is not None else (int(rs[-1]["round"]), False))
    return out


def median_ratio_interval(a, b, resamples=2000, seed=1):
    """Ratio of the Kaplan-Meier medians of two groups' (time, reached) lists, b over a, with a
    bootstrap interval over players: (ratio, lo, hi). A resample where either median is beyond its
    study counts as unknown and is left out; the value is None when a median itself is."""

    def ratio(x, y):
        mx, my = KaplanMeier(x).median(), KaplanMeier(y).median()
        return None if not mx or my is None else my / mx

    return bootstrap(ratio, [list(a), list(b)], resamples, seed)


def fmt_interval(value, lo, hi, scale=1.0, digits=1, unit=""):
    """'12.3 (10.1 to 14.0)' with the unit after each number's group."""
    def f(x):
        return "?" if x is None or (isinstance(x, float) and math.isnan(x)) else f"{x * scale:.{digits}f}"
    return f"{f(value)}{unit} ({f(lo)} to {f(hi)}{unit})"
