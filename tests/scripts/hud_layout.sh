#!/usr/bin/env bash
# What the screens show does not collide: no label's text overlaps another's on the result, the
# level-up (opening and unlocking) and the top-level screens, and every item grid stands centred in
# its list within a pixel. In the window when there is a display (make test runs under xvfb-run),
# else headless; both lay the screen out the same way.
set -u
sixer=$1
source_dir=$2
seed="$(dirname "$sixer")/tests/seed_save"
source "$(dirname "$0")/lib/common.bash"
hud=Canvas/HudScreen/BatSelectionPanel/ButtonBar
levels_every_shot "$source_dir" "$tmp/content"
mode=--headless
[[ -n "${DISPLAY:-}" ]] && mode=
run() { LIBGL_ALWAYS_SOFTWARE=1 "$sixer" $mode --content-dir "$tmp/content" --data-dir "$tmp/$1" --script "$tmp/$2" --quiet 2>/dev/null; }

cat >"$tmp/round.txt" <<SCRIPT
$to_result
dump $tmp/result.json
click Canvas/ResultPopup/Panel/CollectButton
wait-state LEVEL_UPGRADE 20
wait 0.6
dump $tmp/levelup.json
wait 3.7
dump $tmp/unlock.json
wait-state METERTAP 30
wait 1
click $hud/BatsButton
wait 1
dump $tmp/bats.json
click $hud/BallsButton
wait 1
dump $tmp/balls.json
click $hud/AvatarsButton
wait 1
dump $tmp/avatars.json
SCRIPT
run round round.txt || fail "the round script should run to its end (exit $?)"

"$seed" "$tmp/top" mainLevel=10 currSelectedWeapon=9 >/dev/null || fail "seed_save failed"
printf '{"format": "sixer-preferences", "version": 1, "int": {"MAX_DISTANCE": 912, "ONBOARDING": 2}}\n' \
  >"$tmp/top/preferences.json"
cat >"$tmp/top.txt" <<SCRIPT
wait-state METERTAP 10
wait 1
dump $tmp/top.json
click $hud/BatsButton
wait 1
dump $tmp/topbats.json
SCRIPT
run top top.txt || fail "the top-level script should run to its end (exit $?)"

python3 - "$tmp" <<'PY' || exit 1
import json, sys
tmp = sys.argv[1]
bad = []
def hud(name):
    return json.load(open(f"{tmp}/{name}.json"))["hud"]
for name in ["result", "levelup", "unlock", "top", "topbats"]:
    texts = hud(name)["texts"]
    for i, a in enumerate(texts):
        for b in texts[i + 1:]:
            (ax0, ay0, ax1, ay1), (bx0, by0, bx1, by1) = a["box"], b["box"]
            w, h = min(ax1, bx1) - max(ax0, bx0), min(ay1, by1) - max(ay0, by0)
            if w > 0.5 and h > 0.5:
                bad.append(f"{name}: '{a['text']}' ({a['name']}) overlaps '{b['text']}' ({b['name']})")
for name in ["bats", "balls", "avatars", "topbats"]:
    grids = hud(name)["grids"]
    if len(grids) != 1:
        bad.append(f"{name}: one grid should show, not {len(grids)}")
    for g in grids:
        if abs(g["left"] - g["right"]) > 1.0:
            bad.append(f"{name}: the {g['list']} grid is off-centre ({g['left']} px left, {g['right']} px right)")
top = hud("top")
if top["score"]["target"] != "MAX" or top["score"]["reach"] != "Top level reached":
    bad.append(f"top: the strip should read MAX and 'Top level reached', not {top['score']}")
if hud("topbats")["unlockHint"] != "Everything is unlocked" or hud("topbats")["panelHeading"] != "Select Your Favourite":
    bad.append("top: the bat list should not name a level past the top one")
if bad:
    print("FAIL: " + "\n  ".join(bad))
    sys.exit(1)
PY
echo ok
