#!/usr/bin/env python3
"""Is each upgrade level worth its price? For every level of strength, speed and bounce: its price,
the cumulative cost from level 1, and the distance it adds over the level before, measured in
controlled studies (one round per player, the same seeds at both levels so shots pair, the other two
upgrades held at the levels a good player has when it buys this one in a progression study, or at 1
without one). Writes OUT/value.csv, OUT/value.html (and value.png with matplotlib); a level that adds
less than the target (2 % of the distance, docs/balance.md) is flagged.

usage: sixer simulate value [--progression STUDY] [--players N] [--max-level L] [--content-dir DIR] [--out DIR]
(or python3 tools/balance_value.py --sixer SIXER ...)
"""

import argparse
import csv
import html
import os
import statistics
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import balance_stats as bs  # noqa: E402
import design_data  # noqa: E402
import study  # noqa: E402
import study_plots  # noqa: E402

UPGRADES = [("strength", "STRENGTH"), ("speed", "SPEED"), ("bounce", "BOUNCE")]
GAIN_TARGET = 0.02
DEFAULT_CONTENT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "content")


def prices(doc, kind):
    """Price of each level (level 1 first) as the game reckons it: the base price grown by the band's
    percentage at every level, in single precision, shown whole."""
    p = next(x for x in doc["_ParameterDataContainer"] if x["_ParameterType"] == kind)
    c = f32(p["_InitialCurrencyValue"])
    out = []
    for j in range(len(p["_LevelValuePercentageContainerList"])):
        perc = next((b["_IncreMentPercentage"] for b in doc["_CurrenencyValuePercentageUpgrade"]
                     if b["_MinLevel"] <= j + 1 <= b["_MaxLevel"]), 0)
        c = f32(c + f32(c * f32(f32(perc) / 100.0)))
        out.append(int(c))
    return out


def f32(x):
    """x rounded to single precision (the game's float)."""
    return struct.unpack("f", struct.pack("f", x))[0]


def held_levels(progression, upgrade, level):
    """The other two upgrades' median levels over the rounds a good player held `level` of `upgrade`."""
    if not progression:
        return None
    rows = [r for r in study.read_rounds(os.path.join(progression, "rounds.csv"))
            if r["skill"] == "good" and r[upgrade] == level]
    if not rows:
        return None
    return {u: max(1, int(statistics.median(r[u] for r in rows))) for u, _ in UPGRADES if u != upgrade}


def play(args, levels, cache):
    key = tuple(levels)
    if key not in cache:
        out = os.path.join(args.out, "studies", "-".join(map(str, key)))
        flags = ["--players", str(args.players), "--rounds", "1", "--policy", "none", "--skill", args.skill,
                 "--seed", str(args.seed), "--levels", ",".join(map(str, key))]
        if args.jobs:
            flags += ["--jobs", str(args.jobs)]
        study.run_study(args.sixer, args.content_dir, out, flags, report=False)
        cache[key] = [r["distance"] for r in study.read_rounds(os.path.join(out, "rounds.csv"))]
    return cache[key]


def main(argv):
    p = argparse.ArgumentParser(prog="sixer simulate value", description=__doc__.split("\n\n")[0])
    p.add_argument("--sixer", required=True, help=argparse.SUPPRESS)
    p.add_argument("--progression", help="a progression study: the other upgrades held at its good players' levels")
    p.add_argument("--players", type=int, default=64, help="players a level (default 64)")
    p.add_argument("--max-level", type=int, default=10, help="levels 2 to this (default 10)")
    p.add_argument("--skill", default="perfect", help="the taps (default perfect: a level's own effect)")
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--jobs")
    p.add_argument("--content-dir", default=DEFAULT_CONTENT)
    p.add_argument("--out", default="value")
    args = p.parse_args(argv)
    args.content_dir = os.path.abspath(args.content_dir)
    os.makedirs(args.out, exist_ok=True)
    doc = design_data.load(args.content_dir)
    cache, sheet = {}, []
    for upgrade, kind in UPGRADES:
        price = prices(doc, kind)
        top = min(args.max_level, len(price))
        cumulative = 0
        for level in range(2, top + 1):
            cumulative += price[level - 1]
            others = held_levels(args.progression, upgrade, level) or {u: 1 for u, _ in UPGRADES if u != upgrade}
            at = lambda lv: [lv if u == upgrade else others[u] for u, _ in UPGRADES]  # noqa: E731
            a, b = play(args, at(level - 1), cache), play(args, at(level), cache)
            step, lo, hi = bs.paired_step(a, b)
            metres = bs.mean(b) - bs.mean(a)
            sheet.append({"upgrade": upgrade, "level": level, "price": price[level - 1], "cumulative_cost": cumulative,
                          "others": " ".join(f"{u} {v}" for u, v in others.items()), "players": len(a),
                          "metres_added": round(metres, 1), "gain": round(step, 4), "gain_lo": round(lo, 4),
                          "gain_hi": round(hi, 4), "metres_per_1000_coins": round(1000 * metres / price[level - 1], 2),
                          "under_target": step < GAIN_TARGET})
        print(f"value: {upgrade} levels 2-{top} measured", flush=True)
    with open(os.path.join(args.out, "value.csv"), "w", newline="") as f:
        w = csv.DictWriter(f, fieldnames=list(sheet[0]))
        w.writeheader()
        w.writerows(sheet)
    files = plot(sheet, args.out)
    page(sheet, files, args)
    print(f"value: sheet in {os.path.join(args.out, 'value.html')} and value.csv")
    return 0


def plot(sheet, out):
    plt = study_plots.pyplot()
    if plt is None:
        return None
    fig, axes = plt.subplots(1, 3, figsize=(13, 4), sharey=True)
    for ax, (upgrade, _) in zip(axes, UPGRADES):
        rows = [r for r in sheet if r["upgrade"] == upgrade]
        xs = [r["level"] for r in rows]
        ys = [100 * r["gain"] for r in rows]
        err = [[100 * (r["gain"] - r["gain_lo"]) for r in rows], [100 * (r["gain_hi"] - r["gain"]) for r in rows]]
        ax.bar(xs, ys, color=["#d55" if r["under_target"] else "#5a5" for r in rows], yerr=err, capsize=3)
        ax.axhline(100 * GAIN_TARGET, color="#333", linestyle="--", linewidth=0.8, label="target +2 %")
        study_plots.label_counts(ax, xs, [max(0, y) for y in ys], [r["players"] for r in rows])
        study_plots.integer_axis(ax.xaxis)
        ax.set_xlabel(f"{upgrade} level (from the one before)")
        ax.grid(alpha=0.3, axis="y")
    axes[0].set_ylabel("distance added (%, 95 % interval)")
    axes[0].legend(fontsize=8)
    return [study_plots.save(plt, fig, out, "value.png")]


def page(sheet, files, args):
    e = html.escape
    parts = ["<!doctype html><html><head><meta charset='utf-8'><title>Sixer value per coin</title>",
             study_plots.PAGE_STYLE, "</head><body><h1>Is each level worth its price?</h1>",
             f"<p>Controlled studies: {args.players} {e(args.skill)} players a level, one round each, the same seeds "
             "at both levels; the other two upgrades held "
             + ("at the median levels good players of the progression study had while holding this level"
                if args.progression else "at level 1") + ". Red: the level adds under 2 %.</p>"]
    if files:
        parts.append(f"<img src='{files[0]}'>")
    head = ["upgrade", "level", "price", "cumulative cost", "others at", "metres added", "gain (95 % interval)",
            "metres per 1000 coins"]
    parts.append("<table><tr>" + "".join(f"<th>{h}</th>" for h in head) + "</tr>")
    for r in sheet:
        parts.append(f"<tr class='{'miss' if r['under_target'] else ''}'><td class='l'>{r['upgrade']}</td>"
                     f"<td>{r['level']}</td><td>{r['price']}</td><td>{r['cumulative_cost']}</td>"
                     f"<td class='l'>{e(r['others'])}</td><td>{r['metres_added']}</td>"
                     f"<td>{100 * r['gain']:+.1f} % ({100 * r['gain_lo']:+.1f} to {100 * r['gain_hi']:+.1f})</td>"
                     f"<td>{r['metres_per_1000_coins']}</td></tr>")
    parts.append("</table></body></html>")
    with open(os.path.join(args.out, "value.html"), "w") as f:
        f.write("\n".join(parts) + "\n")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
