"""The layout rules every screen keeps, read from the dumps of a tour (tests/scripts/lib/tour.bash).

  python3 layout.py DIR     prints one line per fault and exits 1 when there is any

On every dump: no two labels a player can see overlap, no label meant to be one line wraps, no
label is cut by the screen's edge, no label covers the ball, and the ball's distance marker and
record line cover neither the ball nor a label of the HUD.
"""
import glob
import json
import os
import sys

# Labels whose text is meant to run onto several lines: the upgrade's description, the settings' tips.
MAY_WRAP = {"Description", "Tip"}
# The distance marker's own labels.
OWN_LABELS = {"Text", "BadgeText"}


def overlap(a, b):
    w = min(a[2], b[2]) - max(a[0], b[0])
    h = min(a[3], b[3]) - max(a[1], b[1])
    return (w, h) if w > 0.5 and h > 0.5 else None


def covers_ball(box, ball):
    x, y, r = ball
    # The point of the box nearest the ball's centre, inside the ball's disc by more than a pixel.
    nx, ny = min(max(x, box[0]), box[2]), min(max(y, box[1]), box[3])
    return (nx - x) ** 2 + (ny - y) ** 2 < (r - 1.0) ** 2


def faults(name, hud):
    out = []
    width, height = hud["screen"]
    # A label wholly off the screen (on a panel slid away) is not seen.
    texts = [t for t in hud["texts"] if t["box"][2] > 0 and t["box"][3] > 0 and t["box"][0] < width and t["box"][1] < height]
    popup = any(hud["popups"][p] for p in ("result", "levelUp", "onboarding"))
    ball = None if popup else hud.get("ballOnScreen")
    for i, a in enumerate(texts):
        label = f"'{a['text']}' ({a['name']})"
        for b in texts[i + 1:]:
            o = overlap(a["box"], b["box"])
            if o:
                out.append(f"{name}: {label} overlaps '{b['text']}' ({b['name']}) by {o[0]:.0f} x {o[1]:.0f} px")
        if a["wrapped"] and a["name"] not in MAY_WRAP:
            out.append(f"{name}: {label} wraps onto more than one line")
        x0, y0, x1, y1 = a["box"]
        if x0 < -0.5 or y0 < -0.5 or x1 > width + 0.5 or y1 > height + 0.5:
            out.append(f"{name}: {label} is cut by the screen's edge ({a['box']} on {width} x {height})")
        if ball and covers_ball(a["box"], ball):
            out.append(f"{name}: {label} covers the ball")
    labels = hud.get("ballLabels") or {}
    for what, box in (("the distance marker", labels.get("marker")), ("the record line", labels.get("line"))):
        if not box or popup:
            continue
        if ball and covers_ball(box, ball):
            out.append(f"{name}: {what} covers the ball")
        for t in texts:
            if t["name"] not in OWN_LABELS and overlap(box, t["box"]):
                out.append(f"{name}: {what} runs over '{t['text']}' ({t['name']})")
    return out


def main(folder):
    files = sorted(glob.glob(os.path.join(folder, "*.json")))
    if not files:
        print(f"FAIL: no dumps in {folder}")
        return 1
    bad = []
    for f in files:
        hud = json.load(open(f))["hud"]
        bad += faults(os.path.basename(f)[:-5], hud)
    for line in bad:
        print(line)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
