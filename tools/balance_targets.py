#!/usr/bin/env python3
"""Checks the design data against the balancing targets of docs/balance.md with controlled studies
of `sixer simulate` (fixed tap angles and upgrade levels, one round per player, the same seeds in
every study so runs pair up), and reads the progression targets from a finished progression study
(its summary.json). Writes targets.json and targets.md (and targets.png with matplotlib) to OUT.

usage: balance_targets.py SIXER OUT [--progression DIR] [--content-dir DIR] [--players N] [--level-players N]
                          [--jobs J] [--states L,L,...] [--max-level L]
"""

import argparse
import csv
import json
import os
import subprocess
import sys

# One marker angle inside each grade's band (degrees from the centre).
ANGLES = {"perfect": 4.0, "green": 25.0, "yellow": 55.0}
# Upgrade states of the grade check: strength, speed and bounce together.
STATES = [1, 4, 8, 12, 16]
UPGRADES = ["strength", "speed", "bounce"]

TARGETS = {
    "perfect_over_green": 1.10,   # mean distance, every state
    "green_over_yellow": 1.10,
    "perfect_over_yellow": 1.30,
    "paired_perfect_wins": 0.95,  # share of same-seed pairs where the perfect tap flies further
    "gain_per_level": 0.02,       # mean distance, each level against the one before
    "booster_lifts": 0.90,        # share of booster kicks that leave the ball rising
    "good_level2": (2, 4),        # median rounds of a good player
    "good_level10": (150, 300),
    "casual_over_good": (1.5, 2.5),
    "pickup_share": 0.34,
}


def study(args, name, angle, levels, players=None):
    out = os.path.join(args.out, "studies", name)
    # Without an angle, perfect players tap anywhere in the perfect band (player k at the same angle
    # in every study), so a level is not judged by one trajectory's luck.
    tap = ["--angle", str(angle)] if angle is not None else ["--skill", "perfect"]
    cmd = [args.sixer, "simulate", "--players", str(players or args.players), "--rounds", "1", "--policy", "none",
           "--seed", str(args.seed), "--levels", ",".join(map(str, levels)), "--out", out, "--no-report"] + tap
    if args.content_dir:
        cmd += ["--content-dir", args.content_dir]
    if args.jobs:
        cmd += ["--jobs", str(args.jobs)]
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)
    with open(os.path.join(out, "rounds.csv"), newline="") as f:
        return list(csv.DictReader(f))


def affordable_level(progression, skill="good", by_round=50):
    """One above the highest strength, speed or bounce level a player of the skill holds at the round:
    the levels the first rounds afford, and the next one they are saving for."""
    with open(os.path.join(progression, "rounds.csv"), newline="") as f:
        rows = [r for r in csv.DictReader(f)
                if r["skill"] == skill and r["policy"] == "balanced" and int(r["round"]) == by_round]
    if not rows:
        return 12
    return max(2, max(int(r[u]) for r in rows for u in UPGRADES) + 1)


def mean(xs):
    return sum(xs) / len(xs) if xs else float("nan")


def distances(rows):
    return [int(r["distance"]) for r in rows]


def step_error(a, b):
    """Standard error of the relative step mean(b) / mean(a) - 1, from the paired differences (player k taps
    at the same angle with the same seed in both studies)."""
    d = [y - x for x, y in zip(a, b)]
    if len(d) < 2:
        return float("nan")
    m = mean(d)
    return (sum((x - m) ** 2 for x in d) / (len(d) - 1) / len(d)) ** 0.5 / mean(a)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("sixer")
    p.add_argument("out")
    p.add_argument("--progression", help="a finished progression study (holds summary.json)")
    p.add_argument("--content-dir")
    p.add_argument("--players", type=int, default=16)
    # A kick adds about half a shot to a third of the shots, and which shots get one changes with the
    # trajectory: with 16 players a step's mean moves by about 6 %, three times the 2 % it is judged by.
    p.add_argument("--level-players", type=int, default=256,
                   help="players per study of the per-level check (default 256)")
    p.add_argument("--jobs", type=int)
    p.add_argument("--seed", type=int, default=11)
    p.add_argument("--states", default=",".join(map(str, STATES)),
                   help="upgrade levels (all three together) of the grade check, joined by commas")
    p.add_argument("--max-level", type=int,
                   help="highest upgrade level of the per-level check (default: one above the highest level a "
                        "good player holds at round 50 of the progression study, else 12)")
    args = p.parse_args()
    if args.max_level is None:
        args.max_level = affordable_level(args.progression) if args.progression else 12
    os.makedirs(args.out, exist_ok=True)
    result = {"targets": TARGETS, "grades": [], "upgrades": {}, "checks": []}

    def check(name, ok, detail):
        result["checks"].append({"check": name, "ok": bool(ok), "detail": detail})

    lifts = []
    all_pairs = wins = 0
    for level in [int(x) for x in args.states.split(",")]:
        by_grade = {g: study(args, f"grade-{g}-{level}", a, (level, level, level)) for g, a in ANGLES.items()}
        for rows in by_grade.values():
            lifts += [float(r["booster_lift"]) for r in rows if r.get("booster_lift")]
        m = {g: mean(distances(rows)) for g, rows in by_grade.items()}
        pairs = list(zip(distances(by_grade["perfect"]), distances(by_grade["yellow"])))
        won = sum(1 for a, b in pairs if a > b)
        all_pairs += len(pairs)
        wins += won
        boosters = {g: mean([int(r["boosters"]) for r in rows]) for g, rows in by_grade.items()}
        result["grades"].append({"level": level, "mean": m, "perfect_wins": won / len(pairs), "boosters": boosters,
                                 "grades_seen": {g: sorted({r["grade"] for r in rows}) for g, rows in by_grade.items()}})
        check(f"grades at level {level}",
              m["perfect"] >= TARGETS["perfect_over_green"] * m["green"] and
              m["green"] >= TARGETS["green_over_yellow"] * m["yellow"] and
              m["perfect"] >= TARGETS["perfect_over_yellow"] * m["yellow"],
              f"perfect {m['perfect']:.0f} m, green {m['green']:.0f} m, yellow {m['yellow']:.0f} m "
              f"(perfect/yellow {m['perfect'] / m['yellow']:.2f})")
    check("paired perfect beats yellow", wins / all_pairs >= TARGETS["paired_perfect_wins"],
          f"{wins} of {all_pairs} pairs ({100 * wins / all_pairs:.0f} %)")

    for upgrade in UPGRADES:
        curve, runs = [], []
        for level in range(1, args.max_level + 1):
            levels = tuple(level if u == upgrade else 1 for u in UPGRADES)
            rows = study(args, f"{upgrade}-{level}", None, levels, args.level_players)
            lifts += [float(r["booster_lift"]) for r in rows if r.get("booster_lift")]
            runs.append(distances(rows))
            curve.append(mean(runs[-1]))
        steps = [b / a - 1 for a, b in zip(curve, curve[1:])]
        errors = [step_error(a, b) for a, b in zip(runs, runs[1:])]
        result["upgrades"][upgrade] = {"mean_by_level": curve, "gain_by_level": steps, "gain_error": errors}
        worst = min(range(len(steps)), key=lambda i: steps[i])
        check(f"{upgrade}: every level adds", steps[worst] >= TARGETS["gain_per_level"],
              f"{100 * mean(steps):.1f} % per level on average, least {100 * steps[worst]:.1f} % "
              f"± {100 * errors[worst]:.1f} (level {worst + 1} to {worst + 2}); levels 1-{args.max_level}, "
              f"{args.level_players} players a level")

    rising = sum(1 for v in lifts if v > 0)
    result["booster_lift"] = {"kicks": len(lifts), "rising": rising, "mean_vertical_speed": mean(lifts)}
    check("trampolines lift the ball", lifts and rising / len(lifts) >= TARGETS["booster_lifts"],
          f"{rising} of {len(lifts)} kicks leave the ball rising; mean vertical speed after a kick "
          f"{mean(lifts):.1f} m/s")

    if args.progression:
        with open(os.path.join(args.progression, "summary.json")) as f:
            groups = {g["skill"]: g for g in json.load(f)["groups"] if g["policy"] == "balanced"}

        def median_rounds(skill, level):
            lv = groups.get(skill, {}).get("rounds_to_level", {}).get(str(level))
            return lv["median"] if lv else None

        g2, g10, c10 = median_rounds("good", 2), median_rounds("good", 10), median_rounds("casual", 10)
        c2 = median_rounds("casual", 2)
        lo, hi = TARGETS["good_level2"]
        check("good player reaches level 2", g2 is not None and lo <= g2 <= hi, f"median round {g2}")
        lo, hi = TARGETS["good_level10"]
        check("good player reaches level 10", g10 is not None and lo <= g10 <= hi, f"median round {g10}")
        lo, hi = TARGETS["casual_over_good"]
        check("casual player about twice as slow", g10 and c10 and lo <= c10 / g10 <= hi,
              f"level 10 at median round {c10} (casual) against {g10} (good); level 2 at {c2} against {g2}")
        shares = {s: g["pickup_share_of_income"] for s, g in groups.items()}
        check("distance is the main income", all(v <= TARGETS["pickup_share"] for v in shares.values()),
              "pickup share of income: " + ", ".join(f"{s} {v:.2f}" for s, v in shares.items()))

    with open(os.path.join(args.out, "targets.json"), "w") as f:
        json.dump(result, f, indent=1)
        f.write("\n")
    lines = ["| Check | Met | Measured |", "|---|---|---|"]
    lines += [f"| {c['check']} | {'yes' if c['ok'] else '**no**'} | {c['detail']} |" for c in result["checks"]]
    lines += ["", "Mean distance (m) by upgrade level, the other two at level 1, taps anywhere in the perfect band:", "",
              "| Level | " + " | ".join(UPGRADES) + " |", "|---" * (len(UPGRADES) + 1) + "|"]
    for i in range(args.max_level):
        lines.append(f"| {i + 1} | " + " | ".join(f"{result['upgrades'][u]['mean_by_level'][i]:.0f}" for u in UPGRADES)
                     + " |")
    lines += ["", "Mean distance (m) by grade, strength, speed and bounce all at the level:", "",
              "| Level | perfect | green | yellow | perfect wins its pair |", "|---|---|---|---|---|"]
    for g in result["grades"]:
        lines.append(f"| {g['level']} | {g['mean']['perfect']:.0f} | {g['mean']['green']:.0f} | "
                     f"{g['mean']['yellow']:.0f} | {100 * g['perfect_wins']:.0f} % |")
    with open(os.path.join(args.out, "targets.md"), "w") as f:
        f.write("\n".join(lines) + "\n")
    plot(result, args)
    print("\n".join(lines))
    print(f"targets: {sum(c['ok'] for c in result['checks'])} of {len(result['checks'])} met; "
          f"{os.path.join(args.out, 'targets.md')}")
    return 0


def plot(result, args):
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        return
    fig, (a, b) = plt.subplots(1, 2, figsize=(12, 4.5))
    for u in UPGRADES:
        a.plot(range(1, args.max_level + 1), result["upgrades"][u]["mean_by_level"], marker="o", label=u)
    a.set_xlabel("upgrade level (the other two at 1)")
    a.set_ylabel("mean distance, perfect taps (m)")
    a.set_title("Distance by upgrade level")
    a.grid(alpha=0.3)
    a.legend()
    levels = [g["level"] for g in result["grades"]]
    for grade, colour in (("perfect", "#2ca02c"), ("green", "#7fbf7f"), ("yellow", "#e6a700")):
        b.plot(levels, [g["mean"][grade] for g in result["grades"]], marker="o", color=colour, label=grade)
    b.set_xlabel("strength, speed and bounce level")
    b.set_ylabel("mean distance (m)")
    b.set_title("Distance by grade")
    b.grid(alpha=0.3)
    b.legend()
    fig.tight_layout()
    fig.savefig(os.path.join(args.out, "targets.png"), dpi=96)
    plt.close(fig)


if __name__ == "__main__":
    sys.exit(main())
