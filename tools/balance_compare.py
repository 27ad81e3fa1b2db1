#!/usr/bin/env python3
"""`sixer simulate compare A B`: is design B better than design A? A and B are each a content folder
(then both are played with the same study flags and seeds, so player k meets the same draws on both
sides) or a finished study folder (both must then have been played with the same seeds, players,
rounds, skills and policies). Writes OUT/compare.html: the design-data diff at the top, both
versions' target verdicts, the paired differences B - A with 95 % intervals for every figure and
target, and plots of both versions overlaid; the numbers also in OUT/compare.json."""

import argparse
import html
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import design_data  # noqa: E402
import study  # noqa: E402
import study_metrics as sm  # noqa: E402
import study_plots  # noqa: E402

PAIRING = ["seed", "players", "rounds", "skills", "policies", "angle", "levels", "part"]


def side(args, path, name, flags):
    """The study folder of one side, played first when `path` is a content folder."""
    if study.is_study(path):
        return path
    if not study.is_content(path):
        raise SystemExit(f"compare: {path} is neither a study folder (with rounds.csv) nor a content folder "
                         f"(with {design_data.DESIGN_FILE})")
    out = os.path.join(args.out, name)
    print(f"compare: playing {path} into {out}", flush=True)
    study.run_study(args.sixer, os.path.abspath(path), out, flags)
    return out


def flags_of(s):
    """The study flags that replay a study.json."""
    out = ["--players", str(s["players"]), "--rounds", str(s["rounds"]), "--skill", ",".join(s["skills"]),
           "--policy", ",".join(s["policies"]), "--seed", str(s["seed"])]
    if s.get("angle") is not None:
        out += ["--angle", str(s["angle"])]
    if any(s.get("levels") or []):
        out += ["--levels", ",".join(map(str, s["levels"]))]
    return out


def design_of(s):
    """(design data, note) of a study's content folder as it is now; the note says when it changed."""
    try:
        path = os.path.join(s["content_dir"], design_data.DESIGN_FILE)
        doc = design_data.load(s["content_dir"])
    except (OSError, KeyError, ValueError) as e:
        return None, f"its design data cannot be read ({e})"
    if study.sha256_file(path) != s.get("design_data_sha256"):
        return doc, f"{path} changed after the study: the diff shows it as it is now"
    return doc, None


def main(argv):
    p = argparse.ArgumentParser(prog="sixer simulate compare", description=__doc__.split("\n\n")[0])
    p.add_argument("--sixer", required=True, help=argparse.SUPPRESS)
    p.add_argument("a", metavar="A", help="content folder or study folder: the design as it was")
    p.add_argument("b", metavar="B", help="content folder or study folder: the changed design")
    p.add_argument("--out", default="comparison", help="where compare.html goes (default: comparison)")
    study.add_study_flags(p)
    args = p.parse_args(argv)
    os.makedirs(args.out, exist_ok=True)

    flags = study.study_args(args)
    # A finished study on one side fixes the flags the other side is played with.
    for given in (args.a, args.b):
        if study.is_study(given) and study.read_study(given):
            flags = flags_of(study.read_study(given)) + (["--jobs", args.jobs] if args.jobs else [])
            break
    dir_a, dir_b = side(args, args.a, "a", flags), side(args, args.b, "b", flags)
    sa, sb = study.read_study(dir_a), study.read_study(dir_b)
    if not sa or not sb:
        raise SystemExit("compare: a study without study.json cannot be paired; play it again with this sixer")
    unpaired = [k for k in PAIRING if sa.get(k) != sb.get(k)]
    if unpaired:
        raise SystemExit("compare: the two studies were not played alike, so their players do not pair: "
                         + "; ".join(f"{k} {sa.get(k)} against {sb.get(k)}" for k in unpaired))
    rows_a, rows_b = study.read_rounds(os.path.join(dir_a, "rounds.csv")), study.read_rounds(os.path.join(dir_b, "rounds.csv"))
    fa, fb = sm.study_features(rows_a), sm.study_features(rows_b)
    result = {"a": sa, "b": sb, "targets_a": sm.targets(fa), "targets_b": sm.targets(fb),
              "metrics_a": sm.group_metrics(fa), "metrics_b": sm.group_metrics(fb), "paired": sm.paired(fa, fb)}
    doc_a, note_a = design_of(sa)
    doc_b, note_b = design_of(sb)
    changes = design_data.diff(doc_a, doc_b) if doc_a is not None and doc_b is not None else None
    files = plot(rows_a, rows_b, fa, fb, args.out)
    write_json(result, changes, args.out)
    write_page(result, changes, [n for n in (note_a, note_b) if n], files, args.out, dir_a, dir_b)
    print(f"compare: report in {os.path.join(args.out, 'compare.html')}")
    return 0


def jsonable(x):
    if isinstance(x, dict):
        return {(" / ".join(k) if isinstance(k, tuple) else k): jsonable(v) for k, v in x.items()}
    if isinstance(x, (list, tuple)):
        return [jsonable(v) for v in x]
    return x


def write_json(result, changes, out):
    with open(os.path.join(out, "compare.json"), "w") as f:
        json.dump(jsonable(dict(result, design_changes=changes)), f, indent=1)
        f.write("\n")


def verdict_cell(flag):
    cls = {True: "met", False: "miss", None: "unknown"}[flag]
    return f"<td class='{cls}'>{ {True: 'met', False: 'missed', None: '?'}[flag] }</td>"


def write_page(result, changes, notes, files, out, dir_a, dir_b):
    e = html.escape
    parts = ["<!doctype html><html><head><meta charset='utf-8'><title>Sixer design comparison</title>",
             study_plots.PAGE_STYLE, "</head><body><h1>Design comparison: B against A</h1>"]
    sa, sb = result["a"], result["b"]
    parts.append("<table><tr><th></th><th class='l'>A</th><th class='l'>B</th></tr>" + "".join(
        f"<tr><th class='l'>{k}</th><td class='l'>{e(str(va))}</td><td class='l'>{e(str(vb))}</td></tr>" for k, va, vb in [
            ("study", dir_a, dir_b), ("content folder", sa.get("content_dir"), sb.get("content_dir")),
            ("design data SHA-256", sa.get("design_data_sha256", "")[:16], sb.get("design_data_sha256", "")[:16]),
            ("build SHA-256", sa["build"]["sha256"][:16], sb["build"]["sha256"][:16])]) + "</table>")
    parts.append(f"<p>Both played as <code>{e(sa['command'].split(' --content-dir')[0])}</code>: player k of a "
                 "skill and policy meets the same draws on both sides, so the differences below are paired.</p>")
    parts.append("<h2>What changed in the design data</h2>")
    for n in notes:
        parts.append(f"<p><b>Note:</b> {e(n)}</p>")
    if changes is None:
        parts.append("<p>The design data of a side could not be read.</p>")
    elif not changes:
        parts.append("<p>Nothing: both sides have the same design data.</p>")
    else:
        parts.append("<table><tr><th class='l'>value</th><th>A</th><th>B</th></tr>" + "".join(
            f"<tr><td class='l'><code>{e(k)}</code></td><td>{e(json.dumps(va))}</td><td>{e(json.dumps(vb))}</td></tr>"
            for k, va, vb in changes) + "</table>")

    parts.append("<h2>Targets</h2><table><tr><th class='l'>target</th><th>wanted</th><th>A</th><th>A's verdict</th><th>B</th>"
                 "<th>B's verdict</th><th>B - A (paired)</th></tr>")
    tb = {t[0]: t for t in result["targets_b"]}
    for name, v, lo, hi, ok in result["targets_a"]:
        b = tb.get(name, (name, None, None, None, None))
        d = result["paired"]["targets"].get(name, (None, None, None))
        unit = "share" if "share" in name else ""
        parts.append(f"<tr><td class='l'>{e(name)}</td><td>{wanted(name)}</td><td>{sm.fmt(v, lo, hi, unit)}</td>"
                     f"{verdict_cell(ok)}<td>{sm.fmt(b[1], b[2], b[3], unit)}</td>{verdict_cell(b[4])}"
                     f"<td>{sm.fmt(*d, unit=unit)}</td></tr>")
    parts.append("</table><p>Each figure with its 95 % interval (bootstrap over players); a median of '?' means "
                 "fewer than half the players got there in the study's rounds.</p>")

    parts.append("<h2>Every figure, B - A</h2><table><tr><th class='l'>group</th><th class='l'>figure</th><th>A</th>"
                 "<th>B</th><th>B - A (95 % interval)</th><th>pairs</th></tr>")
    for g, m in result["paired"]["metrics"].items():
        for name, (d, lo, hi, unit, n) in m.items():
            va, vb = result["metrics_a"][g][name], result["metrics_b"][g][name]
            clear = lo is not None and hi is not None and (lo > 0 or hi < 0)
            parts.append(f"<tr><td class='l'>{e(' / '.join(g))}</td><td class='l'>{e(name)} ({unit})</td>"
                         f"<td>{sm.fmt(va[0], unit=unit)}</td><td>{sm.fmt(vb[0], unit=unit)}</td>"
                         f"<td{' class=met' if clear else ''}>{sm.fmt(d, lo, hi, unit)}</td><td>{n}</td></tr>")
    parts.append("</table><p>Green: the interval leaves out zero, so the change moved the figure.</p>")
    if files:
        parts += [f"<h2>{e(title)}</h2><img src='{f}'>" for f, title in files]
    else:
        parts.append("<p><b>No plots:</b> python3-matplotlib is missing (scripts/install-deps balance).</p>")
    parts.append("</body></html>")
    with open(os.path.join(out, "compare.html"), "w") as f:
        f.write("\n".join(parts) + "\n")


def wanted(name):
    lo, hi = sm.target_range(name)
    if lo is None:
        return f"≤ {hi}"
    return f"{lo} to {hi}"


def plot(rows_a, rows_b, fa, fb, out):
    plt = study_plots.pyplot()
    if plt is None:
        return None
    files = []
    groups = sorted(set(fa) & set(fb))
    fig, ax = plt.subplots(figsize=(9, 4.5))
    for i, g in enumerate(groups):
        for rows, style, side_name in ((rows_a, "-", "A"), (rows_b, "--", "B")):
            by = {}
            for r in rows:
                if (r["skill"], r["policy"]) == g:
                    by.setdefault(r["round"], []).append(r["distance"])
            xs = sorted(by)
            ax.plot(xs, [sm.bs.mean(by[x]) for x in xs], style, color=f"C{i}", label=f"{g[0]} ({side_name})")
    ax.set_xlabel("round")
    ax.set_ylabel("mean distance (m)")
    study_plots.integer_axis(ax.xaxis)
    ax.grid(alpha=0.3)
    ax.legend(fontsize=8)
    files.append((study_plots.save(plt, fig, out, "compare_distance.png"),
                  f"Distance by round: A solid, B dashed ({len(fa[groups[0]]) if groups else 0} players a group)"))

    fig, axes = plt.subplots(1, len(sm.LEVELS), figsize=(12, 4), sharey=True)
    for ax, lv in zip(axes, sm.LEVELS):
        for i, g in enumerate(groups):
            for feats, style, side_name in ((fa, "-", "A"), (fb, "--", "B")):
                km = sm.bs.KaplanMeier([p["reach"][lv] for p in feats[g].values()])
                xs, ys = [0], [0.0]
                for t, s, _ in km.steps:
                    xs += [t, t]
                    ys += [ys[-1], 1 - s]
                xs.append(max(r["round"] for r in rows_a))
                ys.append(ys[-1])
                ax.plot(xs, ys, style, color=f"C{i}", label=f"{g[0]} ({side_name})")
        ax.axhline(0.5, color="#888", linewidth=0.8)
        ax.set_title(f"level {lv}")
        ax.set_xlabel("round")
        study_plots.integer_axis(ax.xaxis)
        ax.grid(alpha=0.3)
    axes[0].set_ylabel("share of players there")
    axes[0].legend(fontsize=8)
    files.append((study_plots.save(plt, fig, out, "compare_levels.png"),
                  "Share of players at each level by round (Kaplan-Meier; the grey line is the median)"))
    return files


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
