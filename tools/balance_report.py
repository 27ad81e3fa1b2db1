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
import study as study_files  # noqa: E402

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


def solve(a, b):
    """Least squares by the normal equations; None when they are singular."""
    n = len(a[0])
    m = [[sum(row[i] * row[j] for row in a) for j in range(n)] + [sum(row[i] * y for row, y in zip(a, b))]
         for i in range(n)]
    for col in range(n):
        pivot = max(range(col, n), key=lambda r: abs(m[r][col]))
        if abs(m[pivot][col]) < 1e-9:
            return None
        m[col], m[pivot] = m[pivot], m[col]
        for r in range(n):
            if r != col:
                f = m[r][col] / m[col][col]
                m[r] = [x - f * y for x, y in zip(m[r], m[col])]
    return [m[i][n] / m[i][i] for i in range(n)]


def upgrade_gain(rows):
    """Metres per level of each upgrade, from distance ~ upgrades + main level + grade, fitted on the
    group's rounds. Upgrades bought in lockstep (the balanced policy) cannot be told apart: then the
    fit is null and the plot of distance against each level is the guide."""
    if len(rows) < 12:
        return None
    features, ys = [], []
    for r in rows:
        features.append([1.0, r["strength"], r["speed"], r["bounce"], r["main_level"],
                         1.0 if r["grade"] == "green" else 0.0, 1.0 if r["grade"] == "yellow" else 0.0])
        ys.append(float(r["distance"]))
    # Columns that never change carry no information; leave them out of the fit.
    keep = [0] + [i for i in range(1, 7) if len({f[i] for f in features}) > 1]
    coef = solve([[f[i] for i in keep] for f in features], ys)
    if coef is None:
        return None
    by = dict(zip(keep, coef))
    base = mean(ys)
    out = {}
    for i, (name, _) in enumerate(UPGRADES, start=1):
        if i in by:
            out[name] = {"metres_per_level": rounded(by[i]), "percent_of_mean_per_level": rounded(100 * by[i] / base)}
    return out


def rounds_to_levels(players_rows):
    """For every level above 1: the round whose shot reached it, per player that reached it."""
    reached = defaultdict(list)
    for rows in players_rows.values():
        for r in rows:
            if r["level_up"]:
                reached[r["main_level"] + 1].append(r["round"])
    return reached


def summarise(rows, study=None):
    groups = defaultdict(list)
    for r in rows:
        groups[(r["skill"], r["policy"])].append(r)
    summary = {"study": study, "rounds": len(rows), "groups": []}
    for (skill, policy), grows in sorted(groups.items()):
        players = defaultdict(list)
        for r in grows:
            players[r["player"]].append(r)
        by_round = defaultdict(list)
        for r in grows:
            by_round[r["round"]].append(r["distance"])
        reached = rounds_to_levels(players)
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
            "rounds_to_level": {str(level): {"players_reached": len(v), "mean": rounded(mean(v), 1),
                                             "median": rounded(quantile(v, 0.5), 1), "min": min(v), "max": max(v)}
                                for level, v in sorted(reached.items())},
            "coins_per_player": {"from_distance": rounded(mean(earned), 1), "from_pickups": rounded(mean(pickups), 1),
                                 "spent": rounded(mean(spent), 1)},
            "pickup_share_of_income": rounded(sum(pickups) / income, 3) if income else None,
            "distance_by_grade": grades,
            "grade_share": {g: rounded(grades[g]["count"] / len(grows), 3) for g in GRADES},
            "upgrade_gain": upgrade_gain(grows),
            "boosters_per_shot": rounded(mean([r["boosters"] for r in grows]), 2),
            "bounces_per_shot": rounded(mean([r["bounces"] for r in grows]), 2),
            "booster_lift": stats([r["booster_lift"] for r in grows if r["booster_lift"] is not None]),
        })
    return summary


def label(g):
    return g["skill"] if g["policy"] == "balanced" else f'{g["skill"]}, {g["policy"]}'


def plot(rows, summary, out_dir):
    """Writes the PNGs; returns their file names, or None without matplotlib."""
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        return None
    files = []
    groups = summary["groups"]

    fig, ax = plt.subplots(figsize=(8, 4.5))
    for g in groups:
        xs = [d["round"] for d in g["distance_by_round"]]
        ax.plot(xs, [d["mean"] for d in g["distance_by_round"]], label=label(g), linewidth=1.5)
        ax.fill_between(xs, [d["p10"] for d in g["distance_by_round"]], [d["p90"] for d in g["distance_by_round"]],
                        alpha=0.15)
    ax.set_xlabel("round")
    ax.set_ylabel("distance (m)")
    ax.set_title("Distance by round (mean, band from the 10th to the 90th percentile)")
    ax.grid(alpha=0.3)
    ax.legend()
    files.append(save(fig, out_dir, "distance_by_round.png"))

    fig, ax = plt.subplots(figsize=(8, 4.5))
    for g in groups:
        levels = sorted(int(k) for k in g["rounds_to_level"])
        if levels:
            ax.plot(levels, [g["rounds_to_level"][str(l)]["median"] for l in levels], marker="o", label=label(g))
    ax.set_xlabel("level")
    ax.set_ylabel("rounds to reach it (median over players)")
    ax.set_title("Rounds to each level")
    ax.grid(alpha=0.3)
    ax.legend()
    files.append(save(fig, out_dir, "rounds_to_level.png"))

    fig, axes = plt.subplots(1, 3, figsize=(12, 4), sharey=True)
    for ax, (column, name) in zip(axes, UPGRADES):
        for g in groups:
            by_level = defaultdict(list)
            for r in rows:
                if r["skill"] == g["skill"] and r["policy"] == g["policy"]:
                    by_level[r[column]].append(r["distance"])
            levels = sorted(by_level)
            ax.plot(levels, [mean(by_level[l]) for l in levels], marker=".", label=label(g))
        ax.set_xlabel(f"{name} level")
        ax.grid(alpha=0.3)
    axes[0].set_ylabel("mean distance (m)")
    axes[0].legend()
    fig.suptitle("Distance against each upgrade's level")
    files.append(save(fig, out_dir, "distance_by_upgrade.png"))

    fig, ax = plt.subplots(figsize=(8, 4.5))
    width = 0.8 / max(1, len(groups))
    colours = {"perfect": "#2ca02c", "green": "#98df8a", "yellow": "#ffbb33"}
    for i, g in enumerate(groups):
        for j, grade in enumerate(GRADES):
            m = g["distance_by_grade"][grade]["mean"]
            if m is not None:
                ax.bar(j + (i - (len(groups) - 1) / 2) * width, m, width * 0.95, color=colours[grade],
                       edgecolor="black", linewidth=0.5)
                ax.text(j + (i - (len(groups) - 1) / 2) * width, m, g["skill"], ha="center", va="bottom", fontsize=7)
    ax.set_xticks(range(len(GRADES)), GRADES)
    ax.set_ylabel("mean distance (m)")
    ax.set_title("Distance by grade of the tap")
    ax.grid(alpha=0.3, axis="y")
    files.append(save(fig, out_dir, "distance_by_grade.png"))
    return files


def save(fig, out_dir, name):
    fig.tight_layout()
    fig.savefig(os.path.join(out_dir, name), dpi=96)
    import matplotlib.pyplot as plt
    plt.close(fig)
    return name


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
             "<style>body{font-family:sans-serif;max-width:1100px;margin:2em auto}"
             "table{border-collapse:collapse;margin:1em 0}td,th{border:1px solid #ccc;padding:3px 8px;"
             "text-align:right}th{background:#eee}img{max-width:100%}</style></head><body>",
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
    parts.append("<h2>Rounds to each level (median, players that reached it)</h2>")
    levels = sorted({int(k) for g in summary["groups"] for k in g["rounds_to_level"]})
    parts.append("<table><tr><th>group</th>" + "".join(f"<th>{l}</th>" for l in levels) + "</tr>")
    for g in summary["groups"]:
        lv = g["rounds_to_level"]
        parts.append(f"<tr><td>{cell(label(g))}</td>" + "".join(
            f"<td>{cell(lv[str(l)]['median'])} ({lv[str(l)]['players_reached']})</td>" if str(l) in lv else "<td>–</td>"
            for l in levels) + "</tr>")
    parts.append("</table></body></html>")
    with open(os.path.join(out_dir, "report.html"), "w") as f:
        f.write("\n".join(parts) + "\n")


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
