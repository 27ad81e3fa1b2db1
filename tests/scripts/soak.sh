#!/usr/bin/env bash
# Rounds in a row and over a restart on one data folder: an early tap, perfect and end taps, taps
# while the ball is in play, a double tap on collect, an upgrade bought on a tab other than the
# first, a level-up every round and the onboarding claim. The round order holds, the wallet never
# goes negative, the distances are sane, nothing in the log reports a fault, the record carries
# over the restart, and the same seed, script and data give the same log byte for byte.
set -u
sixer=$1
source_dir=$2
seed="$(dirname "$sixer")/tests/seed_save"
source "$(dirname "$0")/lib/common.bash"
hud=Canvas/HudScreen/BatSelectionPanel
collect=Canvas/ResultPopup/Panel/CollectButton

# Every level one metre further than the last, so every shot levels up.
levels_every_shot "$source_dir" "$tmp/content"

# A level-2 player with coins to spend, the onboarding reward due and a best distance any shot beats.
"$seed" "$tmp/seeded" mainLevel=2 currCoin=5000 currDiamond=3 >/dev/null || fail "seed_save failed"
cat >"$tmp/seeded/preferences.json" <<'PREFS'
{"format": "sixer-preferences", "version": 1, "int": {"ONBOARDING": 1, "MAX_DISTANCE": 1}}
PREFS

cat >"$tmp/first.txt" <<SCRIPT
wait-state METERTAP 10
wait 0.4
tap
wait 0.7
wait-marker -3 3
tap
wait 0.3
tap
wait 1.5
tap
wait-state RESULTUI 60
wait 1
click $collect
click $collect
wait-state ONBOARDING_UI 40
wait 0.5
click Canvas/OnboardingPopup/Panel/ClaimButton
wait-state METERTAP 20
dump $tmp/r1.json
wait 1
click $hud/LowerHud/Tabs/SpeedTab
wait 0.3
click $hud/LowerHud/UpgradeButton
wait 0.3
wait-marker 72 75
tap
wait-state RESULTUI 60
wait 1
click $collect
wait-state METERTAP 40
dump $tmp/r2.json
SCRIPT
cat >"$tmp/second.txt" <<SCRIPT
wait-state METERTAP 10
dump $tmp/restart.json
wait 1
wait-marker -75 -72
tap
wait-state RESULTUI 60
wait 1
click $collect
wait-state METERTAP 40
dump $tmp/r3.json
SCRIPT
run() {  # data script log
  "$sixer" --headless --data-dir "$1" --content-dir "$tmp/content" --seed 5 --script "$2" --log "$3" --quiet \
    2>"$3.err" || fail "$(basename "$2") should run to its end (exit $?): $(tail -n3 "$3.err")"
  ! grep -Eq "runtime error|Sanitizer" "$3.err" || fail "$(basename "$2"): a sanitizer report: $(cat "$3.err")"
  ! grep -Eiq "damaged|cannot|exception|not a number|nan|inf\b" "$3" || fail "$(basename "$2"): a fault in the log: $(grep -Ei "damaged|cannot|exception|nan|inf\b" "$3" | head -n3)"
}
cp -r "$tmp/seeded" "$tmp/d1"
run "$tmp/d1" "$tmp/first.txt" "$tmp/first.log"
run "$tmp/d1" "$tmp/second.txt" "$tmp/second.log"

states=$(cat "$tmp/first.log" "$tmp/second.log" | sed -n 's/^SetCurrentState GamePlayState_ is :- //p' | tr '\n' ' ')
round="METERTAP BallCOME BALLHIT BALLDISTANCEUI RESULTUI LEVEL_UPGRADE"
[ "$states" = "START $round ONBOARDING_UI ONBOARDING $round METERTAP START $round METERTAP " ] ||
  fail "the states should follow the rounds, not: $states"

python3 - "$tmp" <<'PY' || fail "the dumps do not add up"
import json, sys
d = {n: json.load(open("%s/%s.json" % (sys.argv[1], n))) for n in ("r1", "r2", "r3", "restart")}
problems = []
for level, n in enumerate(("r1", "r2", "r3"), start=3):
    p = d[n]["progress"]
    if p["mainLevel"] != level: problems.append("%s should end at level %d, not %d" % (n, level, p["mainLevel"]))
    if p["currCoin"] < 0 or p["currDiamond"] < 0: problems.append("%s: the wallet went negative: %s" % (n, p))
    if not 1 <= d[n]["lastShotDistance"] <= 3000: problems.append("%s: %d m is no shot" % (n, d[n]["lastShotDistance"]))
if d["r1"]["prefs"]["ONBOARDING"] != 2: problems.append("the claim should mark the onboarding done")
if d["r1"]["progress"]["currSelectedAvatar"] != 1: problems.append("the claim should equip avatar 1")
if (d["r2"]["progress"]["speedLevel"], d["r2"]["progress"]["strngthLevel"]) != (2, 1):
    problems.append("the upgrade on the speed tab should raise speed to 2: %s" % d["r2"]["progress"])
for part in ("progress", "prefs"):
    if d["restart"][part] != d["r2"][part]:
        problems.append("the %s should carry over the restart: %s, not %s" % (part, d["restart"][part], d["r2"][part]))
for p in problems: print("FAIL: " + p)
sys.exit(1 if problems else 0)
PY

# The same seed, script and data: the same log.
cp -r "$tmp/seeded" "$tmp/d2"
run "$tmp/d2" "$tmp/first.txt" "$tmp/again.log"
cmp -s "$tmp/first.log" "$tmp/again.log" || fail "two runs with one seed, script and data should log the same: $(diff "$tmp/first.log" "$tmp/again.log" | head -n5)"
echo "soak: all checks passed"
