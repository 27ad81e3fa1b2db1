#!/usr/bin/env python3
"""`sixer simulate sweep`: one design value (by its path in the design data) over a list or a range,
every other value as the content folder has it, each variant played with the same study flags and
seeds. Writes OUT/variants/NAME/ (the variant's content folder and its study) and one page,
OUT/sweep.html: each target figure against the value with its 95 % interval band, the target's
range shaded and the values where it holds marked; the numbers also in OUT/sweep.json.

    sixer simulate sweep --path _IntialPerOneMeterPrice --range 0.7:1.1:0.1 --players 32 --rounds 300
    sixer simulate sweep --path '_CurrenencyValuePercentageUpgrade[*]._IncreMentPercentage' --values 30,35,40,45,50
"""

import argparse
import html
import json
import os
import sys
from decimal import Decimal, InvalidOperation

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import design_data  # noqa: E402
import study  # noqa: E402
import study_metrics as sm  # noqa: E402
import study_plots  # noqa: E402

DEFAULT_CONTENT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "content")


def parse_values(args):
    """The swept values as Decimals (so 0.7:1.1:0.1 gives 0.7, 0.8, ... 1.1 exactly)."""
    try:
        if args.values:
            return [Decimal(v) for v in args.values.split(",")]
        lo, hi, step = (Decimal(x) for x in args.range.split(":"))
    except (InvalidOperation, ValueError):
        raise SystemExit(f"sweep: --values takes numbers joined by commas and --range LO:HI:STEP, not "
                         f"{args.values or args.range!r}")
    if step <= 0 or hi < lo:
        raise SystemExit(f"sweep: --range {args.range} needs LO <= HI and a STEP above 0")
    out, v = [], lo
    while v <= hi and len(out) <= 1000:
        out.append(v)
        v += step
    return out


def plan(args):
    """[(name, value, variant content folder, study folder)], the variants written to disk."""
    values = parse_values(args)
    if len(values) < 2:
        raise SystemExit("sweep: give at least two values")
    base = design_data.load(args.content_dir)
    variants = []
    for i, v in enumerate(values):
        doc = json.loads(json.dumps(base))
        number = int(v) if v == v.to_integral_value() else float(v)
        try:
            design_data.set_value(doc, args.path, number)
        except design_data.PathError as e:
            raise SystemExit(f"sweep: {e}")
        name = f"{i:02d}-{v}"
        folder = os.path.abspath(os.path.join(args.out, "variants", name))
        design_data.write_variant(args.content_dir, os.path.join(folder, "content"), doc)
        # Where the variant came from: a cluster's worker without this folder makes it from there.
        with open(os.path.join(folder, "base-content.txt"), "w") as f:
            f.write(os.path.abspath(args.content_dir) + "\n")
        variants.append((name, number, os.path.join(folder, "content"), folder))
    return variants


def parser():
    p = argparse.ArgumentParser(prog="sixer simulate sweep", description=__doc__.split("\n\n")[0])
    p.add_argument("--sixer", required=True, help=argparse.SUPPRESS)
    p.add_argument("--path", required=True, help="the design value, e.g. _IntialPerOneMeterPrice")
    g = p.add_mutually_exclusive_group(required=True)
    g.add_argument("--values", help="V1,V2,...")
    g.add_argument("--range", help="LO:HI:STEP (both ends included)")
    p.add_argument("--content-dir", default=DEFAULT_CONTENT, help="the content the variants start from")
    p.add_argument("--out", default="sweep", help="where sweep.html goes (default: sweep)")
    study.add_study_flags(p)
    return p


def main(argv):
    args = parser().parse_args(argv)
    if not study.is_content(args.content_dir):
        raise SystemExit(f"sweep: {args.content_dir} has no {design_data.DESIGN_FILE}")
    variants = plan(args)
    for name, value, content, folder in variants:
        print(f"sweep: {args.path} = {value} into {folder}", flush=True)
        study.run_study(args.sixer, content, folder, study.study_args(args), report=False)
    report(args.path, variants, args.out)
    print(f"sweep: report in {os.path.join(args.out, 'sweep.html')}")
    return 0


def report(path, variants, out):
    """sweep.json and sweep.html from the variants' finished studies."""
    points = []
    for name, value, content, folder in variants:
        feats = sm.study_features(study.read_rounds(os.path.join(folder, "rounds.csv")))
        points.append({"name": name, "value": value, "study": study.read_study(folder),
                       "targets": sm.targets(feats), "metrics": sm.group_metrics(feats)})
    with open(os.path.join(out, "sweep.json"), "w") as f:
        json.dump({"path": path, "points": [dict(p, metrics={" / ".join(g): m for g, m in p["metrics"].items()})
                                             for p in points]}, f, indent=1)
        f.write("\n")
    files = plot(path, points, out)
    write_page(path, points, files, out)


def plot(path, points, out):
    plt = study_plots.pyplot()
    if plt is None:
        return None
    names = [t[0] for t in points[0]["targets"]]
    xs = [p["value"] for p in points]
    fig, axes = plt.subplots(len(names), 1, figsize=(8, 2.6 * len(names)), squeeze=False)
    for ax, name in zip(axes[:, 0], names):
        vals = [next(t for t in p["targets"] if t[0] == name) for p in points]
        ys = [v[1] for v in vals]
        lo = [v[2] if v[2] is not None else v[1] for v in vals]
        hi = [v[3] if v[3] is not None else v[1] for v in vals]
        ok = [(x, y) for x, y, v in zip(xs, ys, vals) if v[4]]
        bad = [(x, y) for x, y, v in zip(xs, ys, vals) if v[4] is False]
        have = [i for i, y in enumerate(ys) if y is not None]
        if have:
            ax.fill_between([xs[i] for i in have], [lo[i] for i in have], [hi[i] for i in have], alpha=0.2,
                            color="C0", label="95 % interval")
            ax.plot([xs[i] for i in have], [ys[i] for i in have], "-", color="C0")
        if ok:
            ax.plot(*zip(*ok), "o", color="#2a2", label="target holds")
        if bad:
            ax.plot(*zip(*bad), "x", color="#c22", markersize=8, label="target missed")
        t_lo, t_hi = sm.target_range(name)
        ax.axhspan(t_lo if t_lo is not None else ax.get_ylim()[0], t_hi if t_hi is not None else ax.get_ylim()[1],
                   color="#2a2", alpha=0.08)
        for t in (t_lo, t_hi):
            if t is not None:
                ax.axhline(t, color="#2a2", linewidth=0.8, linestyle="--")
        if not have:
            ax.text(0.5, 0.5, "no value: fewer than half the players got there in the study's rounds",
                    transform=ax.transAxes, ha="center", va="center", color="#666")
        ax.set_title(name, fontsize=10)
        ax.set_xticks(xs)
        ax.set_xlim(min(xs) - 0.05 * (max(xs) - min(xs)), max(xs) + 0.05 * (max(xs) - min(xs)))
        ax.grid(alpha=0.3)
    axes[-1, 0].set_xlabel(path)
    axes[0, 0].legend(fontsize=8)
    return [study_plots.save(plt, fig, out, "sweep_targets.png")]


def write_page(path, points, files, out):
    e = html.escape
    s0 = points[0]["study"] or {}
    parts = ["<!doctype html><html><head><meta charset='utf-8'><title>Sixer sweep</title>", study_plots.PAGE_STYLE,
             f"</head><body><h1>Sweep of <code>{e(path)}</code></h1>",
             f"<p>{len(points)} variants, each played as <code>{e(s0.get('command', '?').split(' --content-dir')[0])}"
             "</code> (the same seeds, so neighbouring values pair); every other design value as in the content "
             "folder. The shaded band is the target's range.</p>"]
    if files:
        parts.append(f"<img src='{files[0]}'>")
    names = [t[0] for t in points[0]["targets"]]
    parts.append("<h2>Targets by value</h2><table><tr><th>value</th>" + "".join(
        f"<th>{e(n)}</th>" for n in names) + "</tr>")
    for p in points:
        cells = []
        for n in names:
            t = next(t for t in p["targets"] if t[0] == n)
            cls = {True: "met", False: "miss", None: "unknown"}[t[4]]
            cells.append(f"<td class='{cls}'>{sm.fmt(t[1], t[2], t[3], 'share' if 'share' in n else '')}</td>")
        parts.append(f"<tr><th>{e(str(p['value']))}</th>" + "".join(cells) + "</tr>")
    parts.append("</table>")
    groups = sorted(points[0]["metrics"])
    for g in groups:
        metric_names = list(points[0]["metrics"][g])
        parts.append(f"<h2>{e(' / '.join(g))}: every figure by value</h2><table><tr><th>value</th>" + "".join(
            f"<th>{e(m)} ({e(points[0]['metrics'][g][m][3])})</th>" for m in metric_names) + "</tr>")
        for p in points:
            parts.append(f"<tr><th>{e(str(p['value']))}</th>" + "".join(
                f"<td>{sm.fmt(*p['metrics'][g][m][:3], unit=p['metrics'][g][m][3])}</td>" for m in metric_names)
                + "</tr>")
        parts.append("</table>")
    parts.append("<p>Each variant's rows: <code>variants/NAME/rounds.csv</code> (and its study.json).</p></body></html>")
    with open(os.path.join(out, "sweep.html"), "w") as f:
        f.write("\n".join(parts) + "\n")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
