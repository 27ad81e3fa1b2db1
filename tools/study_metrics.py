"""The figures a designer reads off a study, each with its 95 % interval, the progression targets of
docs/balance.md with their verdicts, and paired differences between two studies played with the
same seeds (player k of a skill and policy meets the same draws in both, so a difference per player
carries less noise than the difference of two means).

Statistics come from balance_stats (the balancing tools' shared module)."""

import math
import os
import random
import sys
from collections import defaultdict

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import balance_stats as bs  # noqa: E402

LEVELS = [2, 5, 10]
# The progression targets (docs/balance.md): good players' medians, casual over good, pickup share.
GOOD_LEVEL2 = (2, 4)
GOOD_LEVEL10 = (150, 300)
CASUAL_OVER_GOOD = (1.5, 2.5)
PICKUP_SHARE = 0.34
RESAMPLES = 1000

# name, unit, how to read it from a group's players
MEAN_METRICS = [("mean distance", "m", "mean_distance"),
                ("income a round", "coins", "income_per_round"),
                ("perfect taps", "share", "perfect_share"),
                ("level at the end", "level", "final_level")]


def players_of(rows):
    """{(skill, policy): {player_id: [rows in round order]}}; player_id falls back to the index."""
    groups = defaultdict(lambda: defaultdict(list))
    for r in rows:
        groups[(r["skill"], r["policy"])][r.get("player_id") or str(r["player"])].append(r)
    for g in groups.values():
        for rs in g.values():
            rs.sort(key=lambda r: r["round"])
    return groups


def income(r):
    """A round's coins from every source the rows record."""
    return r["reward"] + r["pickup_coins"] + r.get("onboarding_coins", 0) + r.get("offline_coins", 0)


def features(rs):
    """One player's figures from its rounds."""
    total = sum(income(r) for r in rs)
    return {
        "mean_distance": bs.mean(r["distance"] for r in rs),
        "income_per_round": total / len(rs),
        "perfect_share": sum(1 for r in rs if r["grade"] == "perfect") / len(rs),
        "final_level": rs[-1]["main_level"] + rs[-1]["level_up"],
        "pickups": sum(r["pickup_coins"] for r in rs),
        "income": total,
        "reach": {lv: bs.reach_times(rs, lv)[0] for lv in LEVELS},
    }


def study_features(rows):
    return {g: {pid: features(rs) for pid, rs in ps.items()} for g, ps in players_of(rows).items()}


def km_median(players, level):
    return bs.KaplanMeier([p["reach"][level] for p in players]).median()


def pickup_share(players):
    total = sum(p["income"] for p in players)
    return sum(p["pickups"] for p in players) / total if total else None


def _finite(x):
    return x is not None and not (isinstance(x, float) and math.isnan(x))


def _percentile_interval(draws):
    draws = sorted(d for d in draws if _finite(d))
    if len(draws) < RESAMPLES // 2:
        return (None, None)
    return (draws[int(0.025 * (len(draws) - 1))], draws[int(math.ceil(0.975 * (len(draws) - 1)))])


def pick_group(feats, skill):
    """The skill's group under the balanced policy, else its first policy."""
    keys = sorted(k for k in feats if k[0] == skill)
    return next((k for k in keys if k[1] == "balanced"), keys[0] if keys else None)


def target_values(feats):
    """{target: value} on one study's features (None where the study cannot say)."""
    out = {}
    good, casual = pick_group(feats, "good"), pick_group(feats, "casual")
    if good:
        g = list(feats[good].values())
        out["good: level 2 (median round)"] = km_median(g, 2)
        out["good: level 10 (median round)"] = km_median(g, 10)
    if good and casual:
        mg, mc = km_median(list(feats[good].values()), 10), km_median(list(feats[casual].values()), 10)
        out["casual / good: level 10"] = mc / mg if mg and mc is not None else None
    for key in sorted(feats):
        out[f"{key[0]}: pickup share of income"] = pickup_share(list(feats[key].values()))
    return out


def target_range(name):
    """(lo, hi) the target asks for; None for an open end."""
    if name.startswith("good: level 2"):
        return GOOD_LEVEL2
    if name.startswith("good: level 10"):
        return GOOD_LEVEL10
    if name.startswith("casual / good"):
        return CASUAL_OVER_GOOD
    if name.endswith("pickup share of income"):
        return (None, PICKUP_SHARE)
    return None


def met(name, value):
    lo, hi = target_range(name)
    if not _finite(value):
        return None
    return (lo is None or value >= lo) and (hi is None or value <= hi)


def resample(feats, rng, pids=None):
    """The study with each group's players drawn again with replacement; `pids` (from the other side
    of a pair) makes both sides draw the same players."""
    out, chosen = {}, {}
    for g, ps in feats.items():
        keys = sorted(ps)
        pick = pids[g] if pids and g in pids else [keys[rng.randrange(len(keys))] for _ in keys]
        chosen[g] = pick
        out[g] = {f"{k}#{i}": ps[k] for i, k in enumerate(pick) if k in ps}
    return out, chosen


def group_metrics(feats):
    """Per group: every metric with its interval, as {metric: (value, lo, hi, unit)}."""
    out = {}
    for g, ps in sorted(feats.items()):
        players = list(ps.values())
        m = {}
        for name, unit, key in MEAN_METRICS:
            m[name] = bs.mean_interval([p[key] for p in players]) + (unit,)
        for lv in LEVELS:
            km = bs.KaplanMeier([p["reach"][lv] for p in players])
            lo, hi = km.median_interval()
            m[f"reaches level {lv}"] = (km.median(), lo, hi, "median round")
        m["pickup share of income"] = _bootstrap_one(lambda f: pickup_share(list(f[g].values())), feats) + ("share",)
        out[g] = m
    return out


def _bootstrap_one(statistic, feats, seed=1):
    rng = random.Random(seed)
    value = statistic(feats)
    draws = [statistic(resample(feats, rng)[0]) for _ in range(RESAMPLES)]
    return (value,) + _percentile_interval(draws)


def targets(feats, seed=1):
    """[(target, value, lo, hi, met)] with bootstrap intervals over players."""
    values = target_values(feats)
    rng = random.Random(seed)
    draws = defaultdict(list)
    for _ in range(RESAMPLES):
        for k, v in target_values(resample(feats, rng)[0]).items():
            draws[k].append(v)
    return [(k, v) + _percentile_interval(draws[k]) + (met(k, v),) for k, v in values.items()]


def paired(feats_a, feats_b, seed=1):
    """Differences B - A: {"metrics": {group: {metric: (diff, lo, hi, unit, pairs)}}, "targets":
    {target: (diff, lo, hi)}}. Players pair by player_id within a group; means use the per-player
    differences (t interval), medians, shares and ratios a paired bootstrap (the same players drawn
    on both sides)."""
    metrics = {}
    for g in sorted(set(feats_a) & set(feats_b)):
        pids = sorted(set(feats_a[g]) & set(feats_b[g]))
        if not pids:
            continue
        m = {}
        for name, unit, key in MEAN_METRICS:
            m[name] = bs.mean_interval([feats_b[g][p][key] - feats_a[g][p][key] for p in pids]) + (unit, len(pids))
        one_a, one_b = {g: {p: feats_a[g][p] for p in pids}}, {g: {p: feats_b[g][p] for p in pids}}
        stats = {f"reaches level {lv}": (lambda f, lv=lv: km_median(list(f[g].values()), lv), "median round")
                 for lv in LEVELS}
        stats["pickup share of income"] = (lambda f: pickup_share(list(f[g].values())), "share")
        for name, (fn, unit) in stats.items():
            m[name] = _paired_bootstrap(fn, one_a, one_b, seed) + (unit, len(pids))
        metrics[g] = m
    shared = {g: {p: None for p in set(feats_a[g]) & set(feats_b[g])} for g in set(feats_a) & set(feats_b)}
    a = {g: {p: feats_a[g][p] for p in ps} for g, ps in shared.items()}
    b = {g: {p: feats_b[g][p] for p in ps} for g, ps in shared.items()}
    va, vb = target_values(a), target_values(b)
    rng = random.Random(seed)
    draws = defaultdict(list)
    for _ in range(RESAMPLES):
        ra, chosen = resample(a, rng)
        rb, _ = resample(b, rng, chosen)
        ta, tb = target_values(ra), target_values(rb)
        for k in va:
            draws[k].append(tb.get(k) - ta.get(k) if _finite(ta.get(k)) and _finite(tb.get(k)) else None)
    tg = {k: ((vb.get(k) - va[k]) if _finite(va[k]) and _finite(vb.get(k)) else None,) + _percentile_interval(draws[k])
          for k in va}
    return {"metrics": metrics, "targets": tg}


def _paired_bootstrap(fn, a, b, seed):
    rng = random.Random(seed)
    va, vb = fn(a), fn(b)
    diff = vb - va if _finite(va) and _finite(vb) else None
    draws = []
    for _ in range(RESAMPLES):
        ra, chosen = resample(a, rng)
        rb, _ = resample(b, rng, chosen)
        x, y = fn(ra), fn(rb)
        draws.append(y - x if _finite(x) and _finite(y) else None)
    return (diff,) + _percentile_interval(draws)


def fmt(value, lo=None, hi=None, unit=""):
    """'12.3 (10.1 to 14.0)'; shares as percentages."""
    def f(x):
        if not _finite(x):
            return "?"
        if unit == "share":
            return f"{100 * x:.1f} %"
        if unit in ("median round", "round") and float(x).is_integer():
            return f"{int(x)}"
        return f"{x:.2f}" if abs(x) < 10 else f"{x:.1f}"
    if lo is None and hi is None:
        return f(value)
    return f"{f(value)} ({f(lo)} to {f(hi)})"
