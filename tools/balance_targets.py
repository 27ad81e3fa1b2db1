#!/usr/bin/env python3
"""Checks the design data against the balancing targets of docs/balance.md, every one with a 95 %
interval: a target is met only when its interval lies on the right side of the threshold.

Controlled studies run `sixer simulate` for one round per player at fixed upgrade levels, pooled over
several study seeds (`--seeds`, by default three the committed progression study does not use), with
player k of a seed tapping alike in every study so runs pair up. The progression targets read one or
more finished progression studies (their rounds.csv), with survival statistics: a player who has not
reached a level by the study's last round counts as not there yet. Writes targets.json and
targets.md (and targets.png with matplotlib) to OUT; exits 1 when a target is not met.

usage: balance_targets.py SIXER OUT [--progression DIR[,DIR...]] [--content-dir DIR] [--seeds S,S,...]
                          [--players N] [--level-players N] [--kick-players N] [--jobs J] [--quick]
"""

import argparse
import csv
import json
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import balance_stats as bs  # noqa: E402

# One marker angle inside each grade's band (degrees from the centre).
ANGLES = {"perfect": 4.0, "green": 25.0, "yellow": 55.0}
UPGRADES = ["strength", "speed", "bounce"]
# Fresh seeds: the shipped data was tuned on 101, 202, 303, 404, 505 and 606.
SEEDS = [717, 828, 939]

TARGETS = {
    "perfect_over_green": 1.10,   # mean distance, every state
    "green_over_yellow": 1.10,
    "perfect_over_yellow": 1.30,
    "paired_perfect_wins": 0.95,  # share of same-seed pairs where the perfect tap flies further
    "paired_perfect_wins_lo": 0.93,  # ... and the lower end of its interval
    "gain_per_level": 0.02,       # each level of each upgrade from the realistic state
    "gain_per_level_lo": 0.01,    # ... and the lower end of its interval
    "kick_never_shorter": 0.95,   # share of kicked shots at least as long as the same shot unkicked
    "booster_lifts": 0.90,        # share of kicks that leave the ball rising
    "pickups_collected": 1.0,     # every pickup laid at the hit is collected, strength x1 and x3
    "good_level2": (2, 4),        # Kaplan-Meier median rounds of a good player
    "good_level10": (150, 300),
    "casual_over_good": (1.5, 2.5),
    "pickup_share": 0.34,
}


def read_design(content_dir):
    text = open(os.path.join(content_dir, "data", "GameData.json")).read()
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    text = re.sub(r"(?m)^\s*//.*$", "", text)
    return json.loads(text)


def levels_of(design, kind):
    for p in design["_ParameterDataContainer"]:
        if p["_ParameterType"] == kind:
            return len(p["_LevelValuePercentageContainerList"])
    return 0


class Runner:
    def __init__(self, args):
        self.args = args
        self.content = args.content_dir

    def study(self, name, levels, angle=None, players=None, content=None, boosters=True, skill="perfect"):
        """Rows of one round per player, for every seed; row['seed'] says which."""
        rows = []
        for seed in self.args.seeds:
            out = os.path.join(self.args.out, "studies", f"{name}-s{seed}")
            tap = ["--angle", str(angle)] if angle is not None else ["--skill", skill]
            cmd = [self.args.sixer, "simulate", "--players", str(players or self.args.players), "--rounds", "1",
                   "--policy", "none", "--seed", str(seed), "--levels", ",".join(map(str, levels)), "--out", out,
                   "--no-report"] + tap
            if content or self.content:
                cmd += ["--content-dir", content or self.content]
            if not boosters:
                cmd += ["--no-boosters"]
            if self.args.jobs:
                cmd += ["--jobs", str(self.args.jobs)]
            subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)
            with open(os.path.join(out, "rounds.csv"), newline="") as f:
                for r in csv.DictReader(f):
                    r["seed"] = seed
                    rows.append(r)
        return rows


def dist(rows):
    return [int(r["distance"]) for r in rows]


def pct(x, digits=1):
    return "?" if x is None or (isinstance(x, float) and math.isnan(x)) else f"{100 * x:.{digits}f} %"


def ratio_interval(a, b, seed=1):
    """mean(a) / mean(b) over paired players, with a bootstrap interval: (ratio, lo, hi)."""
    pairs = list(zip(a, b))

    def stat(ps):
        mb = bs.mean(y for _, y in ps)
        return bs.mean(x for x, _ in ps) / mb if mb else None

    return bs.bootstrap(stat, [pairs], 1000, seed)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("sixer")
    p.add_argument("out")
    p.add_argument("--progression", help="finished progression studies (rounds.csv), joined by commas")
    p.add_argument("--content-dir")
    p.add_argument("--seeds", default=",".join(map(str, SEEDS)), help="study seeds, joined by commas")
    p.add_argument("--players", type=int, default=32, help="players per seed in the grade studies")
    p.add_argument("--level-players", type=int, default=48, help="players per seed in the per-level studies")
    p.add_argument("--kick-players", type=int, default=128, help="players per seed in the kick studies")
    p.add_argument("--jobs", type=int)
    p.add_argument("--quick", action="store_true", help="every fourth level only in the per-level check")
    args = p.parse_args()
    args.seeds = [int(s) for s in args.seeds.split(",")]
    content = args.content_dir or os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
    design = read_design(content)
    last = min(levels_of(design, t) for t in ("STRENGTH", "SPEED", "BOUNCE"))
    os.makedirs(args.out, exist_ok=True)
    run = Runner(args)
    result = {"targets": TARGETS, "seeds": args.seeds, "grades": [], "levels": {}, "kicks": [], "checks": []}

    def check(name, ok, detail):
        result["checks"].append({"check": name, "ok": bool(ok), "detail": detail})
        print(f"{'met    ' if ok else 'NOT MET'} {name}: {detail}", flush=True)

    # The grade decides the shot, and a perfect tap beats a yellow one of the same seed.
    states = sorted({1, 4, 8, 12, 16, 20, last})
    wins = pairs = 0
    for level in states:
        by = {g: dist(run.study(f"grade-{g}-{level}", (level,) * 3, a)) for g, a in ANGLES.items()}
        pg, py, gy = (ratio_interval(by["perfect"], by["green"]), ratio_interval(by["perfect"], by["yellow"]),
                      ratio_interval(by["green"], by["yellow"]))
        won = sum(1 for a, b in zip(by["perfect"], by["yellow"]) if a > b)
        wins += won
        pairs += len(by["perfect"])
        m = {g: bs.mean(v) for g, v in by.items()}
        result["grades"].append({"level": level, "mean": m, "perfect_over_green": pg, "perfect_over_yellow": py,
                                 "green_over_yellow": gy, "perfect_wins": won / len(by["perfect"])})
        check(f"grades at level {level}",
              pg[1] >= TARGETS["perfect_over_green"] and gy[1] >= TARGETS["green_over_yellow"] and
              py[1] >= TARGETS["perfect_over_yellow"],
              f"perfect {m['perfect']:.0f} m, green {m['green']:.0f} m, yellow {m['yellow']:.0f} m; perfect/green "
              f"{bs.fmt_interval(*pg, digits=2)}, green/yellow {bs.fmt_interval(*gy, digits=2)}, perfect/yellow "
              f"{bs.fmt_interval(*py, digits=2)}")
    share = bs.share_interval(wins, pairs)
    check("paired perfect beats yellow",
          share[0] >= TARGETS["paired_perfect_wins"] and share[1] >= TARGETS["paired_perfect_wins_lo"],
          f"{wins} of {pairs} pairs, {pct(share[0])} ({pct(share[1])} to {pct(share[2])}); levels "
          f"{', '.join(map(str, states))}")

    # Every level of every upgrade adds, from the realistic state (all three at L): the same players
    # at L, L, L and with one upgrade at L + 1, without boosters, so a level is judged by what it does
    # and not by which shots a kick happens to meet (the kick targets below judge the kicks).
    levels = list(range(1, last)) if not args.quick else list(range(1, last, 4))
    base = {L: dist(run.study(f"level-{L}", (L,) * 3, players=args.level_players, boosters=False))
            for L in sorted(set(levels) | {L + 1 for L in levels if L + 1 == last})}
    for u in UPGRADES:
        steps = []
        for L in levels:
            up = tuple(L + 1 if v == u else L for v in UPGRADES)
            b = dist(run.study(f"{u}-{L + 1}-at-{L}", up, players=args.level_players, boosters=False))
            steps.append((L,) + bs.paired_step(base[L], b))
        result["levels"][u] = [{"from": L, "step": s, "lo": lo, "hi": hi} for L, s, lo, hi in steps]
        bad = [s for s in steps if not (s[1] >= TARGETS["gain_per_level"] and s[2] >= TARGETS["gain_per_level_lo"])]
        worst = min(steps, key=lambda s: s[2])
        check(f"{u}: every level adds", not bad,
              f"least {pct(worst[1])} ({pct(worst[2])} to {pct(worst[3])}) from level {worst[0]} to {worst[0] + 1}; "
              f"{len(steps) - len(bad)} of {len(steps)} steps met"
              + (f"; short: " + ", ".join(f"{s[0]}->{s[0] + 1} {pct(s[1])} ({pct(s[2])})" for s in bad) if bad else "")
              + f"; {args.level_players * len(args.seeds)} players a step, no boosters")

    # A used booster never shortens a shot and lifts the ball: the same shot with the shipped boosters
    # and with none, at states 1, 4, 8, ... and the last.
    kick_states = sorted(set([1] + list(range(4, last + 1, 4)) + [last]))
    for level in kick_states:
        with_ = run.study(f"kick-on-{level}", (level,) * 3, players=args.kick_players)
        without = run.study(f"kick-off-{level}", (level,) * 3, players=args.kick_players, boosters=False)
        kicked = [(int(a["distance"]), int(b["distance"]), float(a["booster_lift"]))
                  for a, b in zip(with_, without) if int(a["boosters"]) > 0 and a.get("booster_lift")]
        longer = bs.share_interval(sum(1 for a, b, _ in kicked if a >= b), len(kicked))
        lifts = bs.share_interval(sum(1 for _, _, lift in kicked if lift > 0), len(kicked))
        gain = bs.mean_interval([a / b - 1 for a, b, _ in kicked if b > 0]) if kicked else (float("nan"),) * 3
        result["kicks"].append({"level": level, "pairs": len(kicked), "never_shorter": longer, "lifts": lifts,
                                "gain": gain})
        check(f"kicks at level {level}",
              longer[1] >= TARGETS["kick_never_shorter"] and lifts[1] >= TARGETS["booster_lifts"],
              f"{len(kicked)} kicked pairs; kicked at least as long {pct(longer[0])} ({pct(longer[1])} to "
              f"{pct(longer[2])}); ball rising after the kick {pct(lifts[0])} ({pct(lifts[1])} to {pct(lifts[2])}); "
              f"a kick adds {pct(gain[0])} on average")

    check_pickups(run, args, content, check, result)
    check_offline(args, content, design, check, result)
    if args.progression:
        check_progression(args, check, result)

    with open(os.path.join(args.out, "targets.json"), "w") as f:
        json.dump(result, f, indent=1)
        f.write("\n")
    write_markdown(result, args)
    plot(result, args)
    met = sum(c["ok"] for c in result["checks"])
    print(f"targets: {met} of {len(result['checks'])} met (95 % intervals; seeds "
          f"{', '.join(map(str, args.seeds))}); {os.path.join(args.out, 'targets.md')}")
    return 0 if met == len(result["checks"]) else 1


def check_pickups(run, args, content, check, result):
    """Every pickup laid at the hit is collected, with the shipped strength and three times it."""
    tmp = tempfile.mkdtemp(prefix="sixer-strength3-")
    try:
        shutil.copytree(content, os.path.join(tmp, "content"))
        path = os.path.join(tmp, "content", "data", "GameData.json")
        d = read_design(os.path.join(tmp, "content"))
        for par in d["_ParameterDataContainer"]:
            if par["_ParameterType"] == "STRENGTH":
                par["_InitialParameterValue"] *= 3
        with open(path, "w") as f:
            json.dump(d, f, indent=1)
        last = min(levels_of(d, t) for t in ("STRENGTH", "SPEED", "BOUNCE"))
        for factor, where in ((1, None), (3, os.path.join(tmp, "content"))):
            rows = []
            for level in (1, 12, last):
                rows += run.study(f"pickups-x{factor}-{level}", (level,) * 3, players=args.players, content=where,
                                  skill="random")
            if not rows or "pickups_laid" not in rows[0]:
                check(f"pickups collectable, strength x{factor}", False,
                      "this sixer writes no pickups_laid column (build the current sources)")
                continue
            laid = sum(int(r["pickups_laid"]) for r in rows)
            got = sum(int(r["pickups_collected"]) for r in rows)
            share = bs.share_interval(got, laid)
            result[f"pickups_x{factor}"] = {"laid": laid, "collected": got, "share": share}
            check(f"pickups collectable, strength x{factor}", got == laid,
                  f"{got} of {laid} collected ({pct(share[1])} to {pct(share[2])}), {len(rows)} shots at levels 1, 12 "
                  f"and {last}, taps anywhere on the meter")
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


def check_offline(args, content, design, check, result):
    """A run notes the time; a run later pays the OFFLINE level's rate a minute, up to the cap."""
    earnings = design.get("offlineEarnings", {})
    rates, cap = earnings.get("coinsPerMinute", []), earnings.get("capHours", 0)
    seed_save = os.path.join(os.path.dirname(os.path.abspath(args.sixer)), "tests", "seed_save")
    read_save = os.path.join(os.path.dirname(os.path.abspath(args.sixer)), "tests", "read_save")
    if not rates or not os.access(seed_save, os.X_OK) or not os.access(read_save, os.X_OK):
        check("OFFLINE pays its rate within the cap", False,
              "no offlineEarnings rates in the design data, or no tests/seed_save and tests/read_save beside sixer")
        return
    t0 = 1_700_000_000
    cases = []
    tmp = tempfile.mkdtemp(prefix="sixer-offline-")
    try:
        script = os.path.join(tmp, "quit.txt")
        with open(script, "w") as f:
            f.write("wait-state METERTAP 20\nquit\n")
        for level in sorted({1, 5, len(rates)}):
            for hours in (1.0, cap + 2.0):
                data = os.path.join(tmp, f"l{level}-{hours}")
                subprocess.run([seed_save, data, f"offlineLevel={level}"], check=True, stdout=subprocess.DEVNULL)
                cmd = [args.sixer, "--headless", "--data-dir", data, "--script", script, "--quiet"]
                if args.content_dir:
                    cmd += ["--content-dir", args.content_dir]
                subprocess.run(cmd + ["--clock", str(t0)], check=True)
                before = coins(read_save, data)
                # The first run ends at about t0 + its game time; count from the time it saved.
                seen = t0 + 2
                later = seen + int(hours * 3600)
                subprocess.run(cmd + ["--clock", str(later)], check=True)
                paid = coins(read_save, data) - before
                rate = rates[min(level, len(rates)) - 1]
                want_lo = math.floor(rate * min(hours * 3600 - 60, cap * 3600) / 60)
                want_hi = math.floor(rate * min(hours * 3600 + 60, cap * 3600) / 60)
                cases.append({"level": level, "hours": hours, "rate": rate, "paid": paid, "expected": [want_lo, want_hi]})
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    result["offline"] = cases
    ok = all(c["expected"][0] <= c["paid"] <= c["expected"][1] for c in cases)
    check("OFFLINE pays its rate within the cap", ok,
          "; ".join(f"level {c['level']}, {c['hours']:g} h away: {c['paid']} coins (rate {c['rate']:g} a minute, "
                    f"cap {cap:g} h: {c['expected'][0]}-{c['expected'][1]})" for c in cases))


def coins(read_save, data):
    out = subprocess.run([read_save, data], check=True, capture_output=True, text=True).stdout
    return int(re.search(r"currCoin=(-?\d+)", out).group(1))


def check_progression(args, check, result):
    rows = []
    dirs = args.progression.split(",")
    for i, d in enumerate(dirs):
        with open(os.path.join(d, "rounds.csv"), newline="") as f:
            for r in csv.DictReader(f):
                if r["policy"] != "balanced":
                    continue
                r["key"] = f"{i}-{r['player']}"
                rows.append(r)
    by_skill = {}
    for r in rows:
        by_skill.setdefault(r["skill"], []).append(r)
    prog = result["progression"] = {"studies": dirs, "skills": {}}
    for skill, rs in by_skill.items():
        prog["skills"][skill] = {}
        for level in range(2, 11):
            km = bs.kaplan_meier(bs.reach_times(rs, level, key="key"))
            s = km.summary()
            s["share_by"] = {str(t): km.share_by(t)[0] for t in (10, 50, 100, 200, 300, 400)}
            prog["skills"][skill][str(level)] = s

    def km(skill, level):
        return bs.kaplan_meier(bs.reach_times(by_skill.get(skill, []), level, key="key"))

    def within(interval, lo, hi):
        return interval[0] is not None and interval[1] is not None and lo <= interval[0] and interval[1] <= hi

    def median_text(k):
        lo, hi = k.median_interval()
        return (f"median round {k.median()} ({lo} to {'beyond the study' if hi is None else hi}); "
                f"{k.events} of {k.n} players reach it")

    good2, good10, casual10 = km("good", 2), km("good", 10), km("casual", 10)
    lo, hi = TARGETS["good_level2"]
    check("good player reaches level 2", within(good2.median_interval(), lo, hi), median_text(good2))
    lo, hi = TARGETS["good_level10"]
    check("good player reaches level 10", within(good10.median_interval(), lo, hi), median_text(good10))
    lo, hi = TARGETS["casual_over_good"]
    ratio = bs.median_ratio_interval(bs.reach_times(by_skill.get("good", []), 10, key="key"),
                                     bs.reach_times(by_skill.get("casual", []), 10, key="key"), 1000)
    check("casual player about twice as slow",
          ratio[0] is not None and not math.isnan(ratio[1]) and lo <= ratio[1] and ratio[2] <= hi,
          f"casual / good at level 10: {bs.fmt_interval(*ratio, digits=2) if ratio[0] else 'unknown (a median beyond the study)'}; "
          f"casual {median_text(casual10)}")
    shares = {}
    for skill, rs in by_skill.items():
        players = {}
        for r in rs:
            players.setdefault(r["key"], [0, 0])
            players[r["key"]][0] += int(r["pickup_coins"])
            players[r["key"]][1] += int(r["reward"])
        ps = list(players.values())

        def share(xs):
            total = sum(a + b for a, b in xs)
            return sum(a for a, _ in xs) / total if total else None

        shares[skill] = bs.bootstrap(share, [ps], 1000)
    prog["pickup_share"] = shares
    check("distance is the main income", all(v[2] <= TARGETS["pickup_share"] for v in shares.values()),
          "pickup share of income: " + ", ".join(f"{s} {bs.fmt_interval(*v, digits=3)}" for s, v in shares.items()))
    diamonds = {}
    for skill, rs in by_skill.items():
        last = {}
        for r in rs:
            if r["key"] not in last or int(r["round"]) > int(last[r["key"]]["round"]):
                last[r["key"]] = r
        held = sorted(int(r["diamonds_after"]) for r in last.values())
        spent = [int(r.get("spent_diamonds", 0) or 0) for r in rs]
        diamonds[skill] = {"median_held_at_end": held[len(held) // 2] if held else None,
                           "spent_per_player": sum(spent) / max(1, len(last))}
    prog["diamonds"] = diamonds


def write_markdown(result, args):
    lines = [f"Seeds {', '.join(map(str, result['seeds']))}; 95 % intervals in brackets.", "",
             "| Check | Met | Measured |", "|---|---|---|"]
    lines += [f"| {c['check']} | {'yes' if c['ok'] else '**no**'} | {c['detail']} |" for c in result["checks"]]
    lines += ["", "Each level's gain from the realistic state (all three at the level before), no boosters:", "",
              "| From level | " + " | ".join(UPGRADES) + " |", "|---" * (len(UPGRADES) + 1) + "|"]
    rows = {u: {s["from"]: s for s in result["levels"][u]} for u in UPGRADES}
    for L in sorted(rows[UPGRADES[0]]):
        lines.append(f"| {L} | " + " | ".join(f"{pct(rows[u][L]['step'])} ({pct(rows[u][L]['lo'])} to "
                                                f"{pct(rows[u][L]['hi'])})" for u in UPGRADES) + " |")
    lines += ["", "Mean distance (m) by grade, strength, speed and bounce all at the level:", "",
              "| Level | perfect | green | yellow | perfect wins its pair |", "|---|---|---|---|---|"]
    for g in result["grades"]:
        lines.append(f"| {g['level']} | {g['mean']['perfect']:.0f} | {g['mean']['green']:.0f} | "
                     f"{g['mean']['yellow']:.0f} | {100 * g['perfect_wins']:.0f} % |")
    lines += ["", "Kicks, the same shot with the shipped boosters and with none:", "",
              "| Level | kicked pairs | kicked at least as long | ball rising | a kick adds |", "|---|---|---|---|---|"]
    for k in result["kicks"]:
        lines.append(f"| {k['level']} | {k['pairs']} | {pct(k['never_shorter'][0])} ({pct(k['never_shorter'][1])}) | "
                     f"{pct(k['lifts'][0])} ({pct(k['lifts'][1])}) | {pct(k['gain'][0])} |")
    if "progression" in result:
        prog = result["progression"]
        lines += ["", "Rounds to each level (Kaplan-Meier median, its interval, and the players who got there):", "",
                  "| Skill | " + " | ".join(f"level {L}" for L in range(2, 11)) + " |", "|---" * 10 + "|"]
        for skill, lv in prog["skills"].items():
            cells = []
            for L in range(2, 11):
                s = lv[str(L)]
                med = "not yet" if s["median"] is None else s["median"]
                hi = "…" if s["median_hi"] is None else s["median_hi"]
                cells.append(f"{med} ({s['median_lo']}-{hi}; {s['reached']}/{s['players']})")
            lines.append(f"| {skill} | " + " | ".join(cells) + " |")
        lines += ["", "Diamonds: " + "; ".join(
            f"{s}: {d['spent_per_player']:.0f} spent a player, median {d['median_held_at_end']} held at the end"
            for s, d in prog["diamonds"].items())]
    with open(os.path.join(args.out, "targets.md"), "w") as f:
        f.write("\n".join(lines) + "\n")


def plot(result, args):
    """targets.png: each measured figure with its 95 % interval beside the threshold it must clear
    (dashed: the figure; dotted: the interval's lower end, where the target has one)."""
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
        from matplotlib.ticker import MaxNLocator
    except ImportError:
        return
    fig, (a, b, c) = plt.subplots(1, 3, figsize=(17, 4.8))

    def bars(values, los, his):
        # Rounding can put a 100 % share a hair above its interval's end; a bar is never negative.
        return [[max(0.0, v - lo) for v, lo in zip(values, los)], [max(0.0, hi - v) for v, hi in zip(values, his)]]

    def err(items, value, lo, hi, scale=100):
        ys = [scale * i[value] for i in items]
        return ys, bars(ys, [scale * i[lo] for i in items], [scale * i[hi] for i in items])

    for k, u in enumerate(UPGRADES):
        steps = result["levels"][u]
        ys, yerr = err(steps, "step", "lo", "hi")
        a.errorbar([s["from"] + (k - 1) * 0.15 for s in steps], ys, yerr=yerr, marker="o", markersize=3, capsize=2,
                   linestyle="none", label=u)
    a.axhline(100 * TARGETS["gain_per_level"], color="black", linestyle="--", linewidth=1,
              label=f"target {pct(TARGETS['gain_per_level'], 0)}")
    a.axhline(100 * TARGETS["gain_per_level_lo"], color="black", linestyle=":", linewidth=1,
              label=f"interval above {pct(TARGETS['gain_per_level_lo'], 0)}")
    a.set_xlabel("from level L (all three at L) to L + 1")
    a.set_ylabel("gain of the mean distance (%), 95 % interval")
    players = args.level_players * len(result["seeds"])
    a.set_title(f"What one more level adds ({players} players a step, no boosters)", fontsize=10)
    a.xaxis.set_major_locator(MaxNLocator(integer=True))
    a.grid(alpha=0.3)
    a.legend(fontsize=8)

    grades = result["grades"]
    levels = [g["level"] for g in grades]
    for k, (key, colour) in enumerate((("perfect_over_green", "C0"), ("green_over_yellow", "C1"),
                                       ("perfect_over_yellow", "C2"))):
        ys = [g[key][0] for g in grades]
        yerr = bars(ys, [g[key][1] for g in grades], [g[key][2] for g in grades])
        b.errorbar([x + (k - 1) * 0.25 for x in levels], ys, yerr=yerr, marker="o", markersize=3, capsize=2,
                   color=colour, linestyle="none", label=key.replace("_over_", " / "))
    b.axhline(TARGETS["perfect_over_green"], color="C0", linestyle="--", linewidth=1,
              label=f"target {TARGETS['perfect_over_green']:g} (perfect / green, green / yellow)")
    b.axhline(TARGETS["perfect_over_yellow"], color="C2", linestyle="--", linewidth=1,
              label=f"target {TARGETS['perfect_over_yellow']:g} (perfect / yellow)")
    b.set_xlabel("strength, speed and bounce level")
    b.set_ylabel("ratio of mean distances, 95 % interval")
    b.set_title("The grade decides the shot (interval's lower end above its line)", fontsize=10)
    b.xaxis.set_major_locator(MaxNLocator(integer=True))
    b.grid(alpha=0.3)
    b.legend(fontsize=8)

    kicks = result["kicks"]
    if kicks:
        xs = [k["level"] for k in kicks]
        for k, (key, target, colour) in enumerate((("never_shorter", "kick_never_shorter", "C0"),
                                                   ("lifts", "booster_lifts", "C3"))):
            ys = [100 * i[key][0] for i in kicks]
            yerr = bars(ys, [100 * i[key][1] for i in kicks], [100 * i[key][2] for i in kicks])
            c.errorbar([x + (k - 0.5) * 0.3 for x in xs], ys, yerr=yerr, marker="o", markersize=3, capsize=2,
                       color=colour, linestyle="none",
                       label=("kicked at least as long" if key == "never_shorter" else "ball rising after the kick"))
            c.axhline(100 * TARGETS[target], color=colour, linestyle="--", linewidth=1,
                      label=f"target {pct(TARGETS[target], 0)}")
        for x, i in zip(xs, kicks):
            c.annotate(str(i["pairs"]), (x, 100 * i["lifts"][1]), textcoords="offset points", xytext=(0, -12),
                       ha="center", fontsize=7, color="grey")
        c.set_xlabel("strength, speed and bounce level")
        c.set_ylabel("share of kicked pairs (%), 95 % interval")
        c.set_title("Kicks (lower end above its line; grey: kicked pairs)", fontsize=10)
        c.xaxis.set_major_locator(MaxNLocator(integer=True))
        c.grid(alpha=0.3)
        c.legend(fontsize=8, loc="lower left")
    fig.tight_layout()
    fig.savefig(os.path.join(args.out, "targets.png"), dpi=96)
    plt.close(fig)


if __name__ == "__main__":
    sys.exit(main())
