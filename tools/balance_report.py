#!/usr/bin/env python3
"""Turns a study's rounds.csv (written by `sixer simulate`) into summary.json, PNG plots and
report.html in the same directory. The plots need matplotlib (Debian's python3-matplotlib); without
it the summary and a report of tables are still written, and the message says how to install it."""

import html
import json
import math
import os
import sys
from collections import defaultdict

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import balance_stats as bs  # noqa: E402
import study as study_files  # noqa: E402
import study_economy  # noqa: E402
import study_plots  # noqa: E402

GRADES = ["perfect", "green", "yellow"]
UPGRADES = [("strength", "STRENGTH"), ("speed", "SPEED"), ("bounce", "BOUNCE")]


def read_rounds(path):
    return study_files.read_rounds(path)


def mean(xs):
    return sum(xs) / len(xs) if xs else None


def spread(xs):
    """Population standard deviation."""
    if not xs:
        return None
    m = mean(xs)
    return math.sqrt(sum((x - m) ** 2 for x in xs) / len(xs))


def quantile(xs, q):
    if not xs:
        return None
    s = sorted(xs)
    pos = q * (len(s) - 1)
    lo = int(math.floor(pos))
    hi = min(lo + 1, len(s) - 1)
    return s[lo] + (s[hi] - s[lo]) * (pos - lo)


def rounded(x, digits=2):
    return None if x is None else round(x, digits)


def stats(xs):
    return {"count": len(xs), "mean": rounded(mean(xs)), "spread": rounded(spread(xs)),
            "p10": rounded(quantile(xs, 0.1)), "p90": rounded(quantile(xs, 0.9))}


def upgrade_gain(rows):
    """Percent of distance one more level of each upgrade adds, from rounds that differ in that upgrade
    alone: rounds are grouped by the other two upgrades, the main level and the grade, and within a
    group the mean distance at level L + 1 is set against that at L; the steps are pooled, weighted by
    the rounds behind the smaller side. A fit of distance on all levels at once cannot tell apart
    upgrades bought together (the balanced policy buys them in turn), and read -4 % a speed level where
    controlled studies measure +2 to +6 %. Boosters and taps still differ between the rounds compared,
    so the controlled per-level study of tools/balance_targets.py is the measure to trust; null where no
    two such rounds exist."""
    names = [name for name, _ in UPGRADES]
    out = {}
    for u in names:
        others = [v for v in names if v != u]
        cells = defaultdict(list)
        for r in rows:
            cells[(tuple(r[v] for v in others), r["main_level"], r["grade"], r[u])].append(float(r["distance"]))
        total = weight = 0.0
        compared = steps = 0
        for (rest, main, grade, level), ds in cells.items():
            up = cells.get((rest, main, grade, level + 1))
            if not up:
                continue
            a, b = mean(ds), mean(up)
            if not a:
                continue
            w = min(len(ds), len(up))
            total += w * (b / a - 1)
            weight += w
            compared += len(ds) + len(up)
            steps += 1
        out[u] = None if not weight else {"percent_per_level": rounded(100 * total / weight),
                                          "steps_compared": steps, "rounds_compared": compared}
    return out if any(out.values()) else None


def rounds_to_levels(rows):
    """For every level 2-10: the Kaplan-Meier median round (players not there by the study's end count
    as not there yet, not as left out), its 95 % interval, and the first and last round a player got
    there."""
    out = {}
    for level in range(2, 11):
        times = bs.reach_times(rows, level)
        reached = [t for t, got in times if got]
        if not reached:
            continue
        s = bs.kaplan_meier(times).summary()
        out[str(level)] = {"players": s["players"], "players_reached": s["reached"], "median": s["median"],
                           "median_lo": s["median_lo"], "median_hi": s["median_hi"], "first": min(reached),
                           "last": max(reached)}
    return out


def summarise(rows, study=None):
    groups = defaultdict(list)
    for r in rows:
        groups[(r["skill"], r["policy"])].append(r)
    summary = {"study": study, "rounds": len(rows), "groups": []}
    economies = study_economy.economy(rows)
    for (skill, policy), grows in sorted(groups.items()):
        players = defaultdict(list)
        for r in grows:
            players[r["player"]].append(r)
        by_round = defaultdict(list)
        for r in grows:
            by_round[r["round"]].append(r["distance"])
        earned = [sum(r["reward"] for r in p) for p in players.values()]
        pickups = [sum(r["pickup_coins"] for r in p) for p in players.values()]
        spent = [sum(r["spent_coins"] for r in p) for p in players.values()]
        income = sum(earned) + sum(pickups)
        grades = {g: stats([r["distance"] for r in grows if r["grade"] == g]) for g in GRADES}
        summary["groups"].append({
            "skill": skill,
            "policy": policy,
            "players": len(players),
            "rounds_per_player": max(len(p) for p in players.values()),
            "distance": stats([r["distance"] for r in grows]),
            "distance_by_round": [dict(round=k, **stats(v)) for k, v in sorted(by_round.items())],
            "rounds_to_level": rounds_to_levels(grows),
            "coins_per_player": {"from_distance": rounded(mean(earned), 1), "from_pickups": rounded(mean(pickups), 1),
                                 "spent": rounded(mean(spent), 1)},
            "pickup_share_of_income": rounded(sum(pickups) / income, 3) if income else None,
            "distance_by_grade": grades,
            "grade_share": {g: rounded(grades[g]["count"] / len(grows), 3) for g in GRADES},
            "upgrade_gain": upgrade_gain(grows),
            "boosters_per_shot": rounded(mean([r["boosters"] for r in grows]), 2),
            "bounces_per_shot": rounded(mean([r["bounces"] for r in grows]), 2),
            "booster_lift": stats([r["booster_lift"] for r in grows if r["booster_lift"] is not None]),
            "reach_level": {str(lv): bs.kaplan_meier(bs.reach_times(grows, lv)).summary() for lv in range(2, 11)},
            "economy": economies[(skill, policy)],
        })
    return summary


def label(g):
    return g["skill"] if g["policy"] == "balanced" else f'{g["skill"]}, {g["policy"]}'


def group_rows(rows, g):
    return [r for r in rows if r["skill"] == g["skill"] and r["policy"] == g["policy"]]


def plot(rows, summary, out_dir):
    """Writes the PNGs; returns their file names, or None without matplotlib. Rounds and levels get
    whole-number ticks, and each point or bar says how many players or shots stand behind it."""
    plt = study_plots.pyplot()
    if plt is None:
        return None
    files = []
    groups = summary["groups"]

    fig, ax = plt.subplots(figsize=(8, 4.5))
    for g in groups:
        xs = [d["round"] for d in g["distance_by_round"]]
        ax.plot(xs, [d["mean"] for d in g["distance_by_round"]], label=f"{label(g)} ({g['players']} players)",
                linewidth=1.5)
        ax.fill_between(xs, [d["p10"] for d in g["distance_by_round"]], [d["p90"] for d in g["distance_by_round"]],
                        alpha=0.15)
    ax.set_xlabel("round")
    ax.set_ylabel("distance (m)")
    ax.set_title("Distance by round (mean, band from the 10th to the 90th percentile)")
    study_plots.integer_axis(ax.xaxis)
    ax.grid(alpha=0.3)
    ax.legend()
    files.append(save(fig, out_dir, "distance_by_round.png"))

    fig, ax = plt.subplots(figsize=(8, 4.5))
    for i, g in enumerate(groups):
        km = g["reach_level"]
        levels = [int(k) for k in sorted(km, key=int) if km[k]["median"] is not None]
        if not levels:
            continue
        ys = [km[str(l)]["median"] for l in levels]
        lo = [y - (km[str(l)]["median_lo"] if km[str(l)]["median_lo"] is not None else y) for l, y in zip(levels, ys)]
        hi = [(km[str(l)]["median_hi"] - y) if km[str(l)]["median_hi"] is not None else 0 for l, y in zip(levels, ys)]
        ax.errorbar(levels, ys, yerr=[lo, hi], marker="o", capsize=3, label=label(g), color=f"C{i}")
        study_plots.label_counts(ax, levels, ys, [f"{km[str(l)]['reached']}/{km[str(l)]['players']}" for l in levels],
                                 below=i % 2 == 1, color=f"C{i}")
    ax.set_xlabel("level")
    ax.set_ylabel("rounds to reach it (median, 95 % interval)")
    ax.set_title("Rounds to each level (Kaplan-Meier; n = players there of all)")
    study_plots.integer_axis(ax.xaxis)
    study_plots.integer_axis(ax.yaxis)
    ax.grid(alpha=0.3)
    if ax.get_legend_handles_labels()[0]:
        ax.legend()
    else:
        ax.text(0.5, 0.5, "no player went up a level", transform=ax.transAxes, ha="center", color="#666")
    files.append(save(fig, out_dir, "rounds_to_level.png"))

    # Upgrades rise together under most policies, so one upgrade's level alone mixes the others'
    # effects: this plot keeps only the shots where all three were at the same level.
    fig, ax = plt.subplots(figsize=(8, 4.5))
    for i, g in enumerate(groups):
        by_level = defaultdict(list)
        for r in group_rows(rows, g):
            if r["strength"] == r["speed"] == r["bounce"]:
                by_level[r["strength"]].append(r["distance"])
        levels = sorted(by_level)
        if levels:
            ys = [mean(by_level[l]) for l in levels]
            ax.plot(levels, ys, marker="o", label=label(g), color=f"C{i}")
            study_plots.label_counts(ax, levels, ys, [len(by_level[l]) for l in levels], below=i % 2 == 1,
                                     color=f"C{i}")
    ax.set_xlabel("strength = speed = bounce level")
    ax.set_ylabel("mean distance (m)")
    ax.set_title("Distance at equal upgrade levels (n = shots)")
    study_plots.integer_axis(ax.xaxis)
    ax.grid(alpha=0.3)
    if ax.get_legend_handles_labels()[0]:
        ax.legend()
    files.append(save(fig, out_dir, "distance_by_upgrade.png"))

    fig, ax = plt.subplots(figsize=(8, 4.5))
    width = 0.8 / max(1, len(groups))
    colours = {"perfect": "#2ca02c", "green": "#98df8a", "yellow": "#ffbb33"}
    for i, g in enumerate(groups):
        for j, grade in enumerate(GRADES):
            d = g["distance_by_grade"][grade]
            if d["mean"] is None:
                continue
            x = j + (i - (len(groups) - 1) / 2) * width
            shots = [r["distance"] for r in group_rows(rows, g) if r["grade"] == grade]
            m, lo, hi = bs.mean_interval(shots)
            err = [[m - lo], [hi - m]] if len(shots) > 1 else None
            ax.bar(x, m, width * 0.95, color=colours[grade], edgecolor="black", linewidth=0.5, yerr=err, capsize=2)
            ax.text(x, 0, f"{g['skill']}\nn={d['count']}", ha="center", va="bottom", fontsize=7)
    ax.set_xticks(range(len(GRADES)), GRADES)
    ax.set_ylabel("mean distance (m, 95 % interval)")
    ax.set_title("Distance by grade of the tap (n = shots)")
    ax.grid(alpha=0.3, axis="y")
    files.append(save(fig, out_dir, "distance_by_grade.png"))
    files += plot_economy(plt, summary, out_dir)
    return files


def plot_economy(plt, summary, out_dir):
    groups = summary["groups"]
    files = []
    fig, axes = plt.subplots(len(groups), 1, figsize=(8, 3 * len(groups)), squeeze=False)
    for ax, g in zip(axes[:, 0], groups):
        inc = g["economy"]["income_by_round"]
        xs = [d["round"] for d in inc]
        names = [k for k in inc[0] if k not in ("round", "players")]
        ax.stackplot(xs, *[[d[k] for d in inc] for k in names], labels=names, alpha=0.8)
        ax.set_title(f"{label(g)}: coins a round by source (mean of {g['players']} players)", fontsize=10)
        ax.set_ylabel("coins")
        study_plots.integer_axis(ax.xaxis)
        ax.grid(alpha=0.3)
        ax.legend(fontsize=8, loc="upper left")
    axes[-1, 0].set_xlabel("round")
    files.append(save(fig, out_dir, "income_by_source.png"))

    fig, axes = plt.subplots(1, 2, figsize=(12, 4))
    for i, g in enumerate(groups):
        w = g["economy"]["wallet_by_round"]
        xs = [d["round"] for d in w]
        for ax, key in zip(axes, ("coins", "diamonds")):
            ax.plot(xs, [d[key]["p50"] for d in w], color=f"C{i}", label=f"{label(g)} ({g['players']} players)")
            ax.fill_between(xs, [d[key]["p10"] for d in w], [d[key]["p90"] for d in w], color=f"C{i}", alpha=0.15)
    for ax, key in zip(axes, ("coins", "diamonds")):
        ax.set_title(f"{key} held after each round (median, 10th to 90th percentile)", fontsize=10)
        ax.set_xlabel("round")
        study_plots.integer_axis(ax.xaxis)
        ax.grid(alpha=0.3)
    axes[0].legend(fontsize=8)
    files.append(save(fig, out_dir, "wallet.png"))
    return files


def save(fig, out_dir, name):
    return study_plots.save(study_plots.pyplot(), fig, out_dir, name)


def cell(x):
    return "–" if x is None else html.escape(str(x))


def provenance_table(study):
    """Where the rows came from, at the top of a report."""
    if not study:
        return "<p><b>No study.json:</b> this study's seed, build and content are not recorded.</p>"
    levels = study.get("levels") or [0, 0, 0]
    rows = [("command", f"<code>{html.escape(study.get('command', ''))}</code>"),
            ("seed", study.get("seed")), ("players per skill and policy", study.get("players")),
            ("rounds per player", study.get("rounds")), ("skills", ", ".join(study.get("skills", []))),
            ("policies", ", ".join(study.get("policies", []))),
            ("tap angle", "the skill's draws" if study.get("angle") is None else f"{study['angle']}°"),
            ("start levels (strength, speed, bounce)", "the save's" if not any(levels) else
             ", ".join(str(x) for x in levels)),
            ("build", f"{study.get('build', {}).get('version')} (sixer SHA-256 <code>"
                      f"{study.get('build', {}).get('sha256', '')[:16]}</code>)"),
            ("content folder", f"{html.escape(study.get('content_dir', ''))} (SHA-256 <code>"
                               f"{study.get('content_sha256', '')[:16]}</code>)"),
            ("design data SHA-256", f"<code>{study.get('design_data_sha256', '')[:16]}</code>")]
    return ("<table class='provenance'>" + "".join(
        f"<tr><th style='text-align:left'>{html.escape(k)}</th><td style='text-align:left'>"
        f"{v if isinstance(v, str) else cell(v)}</td></tr>" for k, v in rows) + "</table>")


def report(summary, files, out_dir):
    parts = ["<!doctype html><html><head><meta charset='utf-8'><title>Sixer balance report</title>",
             study_plots.PAGE_STYLE, "</head><body>",
             f"<h1>Sixer balance report</h1><p>{summary['rounds']} rounds from rounds.csv; "
             "the numbers are in summary.json.</p>"]
    parts.append(provenance_table(summary.get("study")))
    if files is None:
        parts.append("<p><b>No plots:</b> python3-matplotlib is missing (install it with "
                     "<code>scripts/install-deps balance</code>).</p>")
    else:
        parts += [f"<h2>{html.escape(f[:-4].replace('_', ' '))}</h2><img src='{f}'>" for f in files]
    head = ["skill", "policy", "players", "rounds", "mean distance", "perfect", "green", "yellow",
            "level 2 (rounds)", "level 10 (rounds)", "coins from distance", "coins from pickups", "pickup share",
            "boosters per shot"]
    parts.append("<h2>Groups</h2><table><tr>" + "".join(f"<th>{h}</th>" for h in head) + "</tr>")
    for g in summary["groups"]:
        lv = g["rounds_to_level"]
        values = [g["skill"], g["policy"], g["players"], g["rounds_per_player"], g["distance"]["mean"],
                  g["distance_by_grade"]["perfect"]["mean"], g["distance_by_grade"]["green"]["mean"],
                  g["distance_by_grade"]["yellow"]["mean"], lv.get("2", {}).get("median"),
                  lv.get("10", {}).get("median"), g["coins_per_player"]["from_distance"],
                  g["coins_per_player"]["from_pickups"], g["pickup_share_of_income"], g["boosters_per_shot"]]
        parts.append("<tr>" + "".join(f"<td>{cell(v)}</td>" for v in values) + "</tr>")
    parts.append("</table>")
    parts.append("<h2>Rounds to each level (Kaplan-Meier median, players there of all; "
                 "&ldquo;later&rdquo;: fewer than half got there)</h2>")
    levels = sorted({int(k) for g in summary["groups"] for k in g["rounds_to_level"]})
    parts.append("<table><tr><th>group</th>" + "".join(f"<th>{l}</th>" for l in levels) + "</tr>")
    for g in summary["groups"]:
        lv = g["rounds_to_level"]
        parts.append(f"<tr><td>{cell(label(g))}</td>" + "".join(
            f"<td>{cell(lv[str(l)]['median']) if lv[str(l)]['median'] is not None else 'later'} "
            f"({lv[str(l)]['players_reached']}/{lv[str(l)]['players']})</td>" if str(l) in lv else "<td>–</td>"
            for l in levels) + "</tr>")
    parts.append("</table>")
    parts += economy_tables(summary)
    parts.append("</body></html>")
    with open(os.path.join(out_dir, "report.html"), "w") as f:
        f.write("\n".join(parts) + "\n")


def economy_tables(summary):
    """Income by source, spending by upgrade, prices paid and the rounds saved up before each level."""
    groups = summary["groups"]
    parts = ["<h2>Economy</h2><p>Offline earnings are paid when a game starts after time away; simulated players "
             "never close the game, so they earn none.</p>"]
    sources = list(groups[0]["economy"]["income_share"])
    parts.append("<table><tr><th class='l'>group</th>" + "".join(f"<th>{s} (share of income)</th>" for s in sources)
                 + "".join(f"<th>spent on {k} (per player)</th>" for k in groups[0]["economy"]["spent_per_player"])
                 + "</tr>")
    for g in groups:
        e = g["economy"]
        parts.append(f"<tr><td class='l'>{cell(label(g))}</td>"
                     + "".join(f"<td>{cell(rounded(e['income_share'][s], 3))}</td>" for s in sources)
                     + "".join(f"<td>{cell(rounded(v, 1))}</td>" for v in e["spent_per_player"].values()) + "</tr>")
    parts.append("</table>")
    for g in groups:
        e = g["economy"]
        keys = sorted(e["rounds_saving_before"], key=lambda k: (k.split()[0], int(k.split()[1])))
        if not keys:
            continue
        parts.append(f"<h3>{cell(label(g))}: each upgrade level bought</h3><table><tr><th class='l'>upgrade level</th>"
                     "<th>price paid (coins)</th><th>rounds saving up before it (median)</th><th>players</th></tr>")
        for k in keys:
            r = e["rounds_saving_before"][k]
            price = ", ".join(str(p) for p in e["prices"].get(k, [])) or "–"
            parts.append(f"<tr><td class='l'>{cell(k)}</td><td>{cell(price)}</td><td>{cell(r['median'])}</td>"
                         f"<td>{r['players']}</td></tr>")
        parts.append("</table>")
    parts.append("<p>Each upgrade alone, and whether a level is worth its price (the distance it adds from controlled states, per coin): "
                 "<code>sixer simulate value --progression THIS_FOLDER</code>.</p>")
    return parts


def main(argv):
    if len(argv) != 2:
        print("usage: balance_report.py DIR   (DIR holds rounds.csv)", file=sys.stderr)
        return 2
    out_dir = argv[1]
    path = os.path.join(out_dir, "rounds.csv")
    try:
        rows = read_rounds(path)
    except (OSError, KeyError, ValueError) as e:
        print(f"balance_report: cannot read {path}: {e}", file=sys.stderr)
        return 1
    if not rows:
        print(f"balance_report: {path} has no rounds", file=sys.stderr)
        return 1
    summary = summarise(rows, study_files.read_study(out_dir))
    with open(os.path.join(out_dir, "summary.json"), "w") as f:
        json.dump(summary, f, indent=1)
        f.write("\n")
    files = plot(rows, summary, out_dir)
    if files is None:
        print("balance_report: python3-matplotlib is missing, so there are no plots (summary.json and a report of "
              "tables were written); install it with scripts/install-deps balance "
              "(or: sudo apt-get install python3-matplotlib)", file=sys.stderr)
    report(summary, files, out_dir)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
