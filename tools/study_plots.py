"""Plot helpers of the study reports (matplotlib, Agg): integer ticks on integer axes, the number of
players behind each point, and one look for every page."""

import os


def pyplot():
    """matplotlib.pyplot, or None when python3-matplotlib is missing."""
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
        return plt
    except ImportError:
        return None


def integer_axis(axis):
    """Ticks on whole numbers only (levels, rounds)."""
    from matplotlib.ticker import MaxNLocator
    axis.set_major_locator(MaxNLocator(integer=True))


def label_counts(ax, xs, ys, counts, fontsize=7, below=False, color="#555"):
    """'n=12' over (or under) each point: how many players or shots stand behind it. Two series
    close together put theirs on opposite sides."""
    for x, y, n in zip(xs, ys, counts):
        if y is not None:
            ax.annotate(f"n={n}", (x, y), textcoords="offset points", xytext=(0, -11 if below else 5), ha="center",
                        fontsize=fontsize, color=color)


def save(plt, fig, out_dir, name):
    fig.tight_layout()
    fig.savefig(os.path.join(out_dir, name), dpi=96)
    plt.close(fig)
    return name


PAGE_STYLE = ("<style>body{font-family:sans-serif;max-width:1100px;margin:2em auto;color:#222}"
              "table{border-collapse:collapse;margin:1em 0}td,th{border:1px solid #ccc;padding:3px 8px;"
              "text-align:right}th{background:#eee}td.l,th.l{text-align:left}img{max-width:100%}"
              ".met{background:#dfd}.miss{background:#fdd}.unknown{background:#eee}code{font-size:90%}</style>")
