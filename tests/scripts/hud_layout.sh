#!/usr/bin/env bash
# What the screens show does not collide: over the screen tour (tests/scripts/lib/tour.bash: between
# rounds, each list, the settings, the meter, flights at many moments, the distance label, the
# result, the level-up, the onboarding and the top level) no label overlaps another, wraps when it
# is meant to be one line, is cut by the screen's edge or covers the ball, and the ball's distance
# marker and record line keep off the ball and the HUD's labels (tests/scripts/lib/layout.py).
# Every item grid stands centred in its list within a pixel, the best-distance flag tells the
# stored best once the shot is over, and the top level reads as such.
set -u
sixer=$1
source_dir=$2
seed="$(dirname "$sixer")/tests/seed_save"
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/tour.bash"
write_tour "$source_dir" "$seed" "$tmp/tour" || fail "cannot write the tour"
while read -r run content; do
  "$sixer" --headless --content-dir "$content" --data-dir "$tmp/tour/$run" --script "$tmp/tour/$run.txt" \
    --quiet 2>/dev/null || fail "the tour's $run script should run to its end (exit $?)"
done <"$tmp/tour/runs"
python3 "$(dirname "$0")/lib/layout.py" "$tmp/tour" >"$tmp/faults.txt" ||
  fail "the screens' layout: $(sed -E 's/^f_([a-z_]+)_[0-9]+:/flight \1:/' "$tmp/faults.txt" | sort | uniq -c)"

python3 - "$tmp/tour" <<'PY' || exit 1
import json, sys
tour = sys.argv[1]
bad = []
def dump(name):
    return json.load(open(f"{tour}/{name}.json"))
for name in ["bat_list", "ball_list", "avatar_list", "top_level_bats"]:
    grids = dump(name)["hud"]["grids"]
    if len(grids) != 1:
        bad.append(f"{name}: one grid should show, not {len(grids)}")
    for g in grids:
        if abs(g["left"] - g["right"]) > 1.0:
            bad.append(f"{name}: the {g['list']} grid is off-centre ({g['left']} px left, {g['right']} px right)")
for name in ["next_meter", "onboarding", "after_onboarding", "level_up_onboarding", "after_level_up", "far_meter"]:
    d = dump(name)
    best, shown = d["prefs"]["MAX_DISTANCE"], d["hud"]["score"]
    if not shown["bestShown"] or shown["best"] != f"{best}m":
        bad.append(f"{name}: the best-distance flag should read {best}m, not {shown['best']}")
top = dump("top_level")["hud"]
if top["score"]["target"] != "MAX" or top["score"]["reach"] != "Top level reached":
    bad.append(f"top: the strip should read MAX and 'Top level reached', not {top['score']}")
bats = dump("top_level_bats")["hud"]
if bats["unlockHint"] != "Everything is unlocked" or bats["panelHeading"] != "Select Your Favourite":
    bad.append("top: the bat list should not name a level past the top one")
if bad:
    print("FAIL: " + "\n  ".join(bad))
    sys.exit(1)
PY
echo ok
