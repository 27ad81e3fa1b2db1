#!/usr/bin/env bash
# Popups own the screen: taps behind the result, level-up and onboarding popups change nothing; once
# a level-up has handed over to the onboarding popup and that is claimed, the "LEVEL UP!" banner is
# gone at the next meter and the first bar tap opens the list it shows.
set -u
sixer=$1
source_dir=$2
seed="$(dirname "$sixer")/tests/seed_save"
source "$(dirname "$0")/lib/common.bash"
hud=Canvas/HudScreen/BatSelectionPanel
levels_every_shot "$source_dir" "$tmp/content"
"$seed" "$tmp/d" >/dev/null || fail "seed_save failed"
# The onboarding reward is due: the level-up's hand-over opens it.
printf '{"format": "sixer-preferences", "version": 1, "int": {"ONBOARDING": 1}}\n' >"$tmp/d/preferences.json"
behind="tap
click Canvas/ScoreHud/CoinPanel
click Canvas/HudScreen/UpperHud
click $hud/ButtonBar/BatsButton
click $hud/ButtonBar/SettingsButton"
cat >"$tmp/popups.txt" <<SCRIPT
$to_result
dump $tmp/result.json
$behind
dump $tmp/result_taps.json
click Canvas/ResultPopup/Panel/CollectButton
wait-state LEVEL_UPGRADE 20
wait 0.5
dump $tmp/levelup.json
$behind
dump $tmp/levelup_taps.json
wait-state ONBOARDING_UI 20
wait 0.5
dump $tmp/onboarding.json
$behind
dump $tmp/onboarding_taps.json
click Canvas/OnboardingPopup/Panel/ClaimButton
wait 1
dump $tmp/claimed.json
$behind
dump $tmp/claimed_taps.json
wait-state METERTAP 20
dump $tmp/meter.json
click $hud/ButtonBar/BatsButton
wait 1
dump $tmp/opened.json
SCRIPT
"$sixer" --headless --content-dir "$tmp/content" --data-dir "$tmp/d" --script "$tmp/popups.txt" --quiet ||
  fail "the popup script should run to its end (exit $?)"

python3 - "$tmp" <<'PY' || exit 1
import json, sys
tmp = sys.argv[1]
def load(name): return json.load(open(f"{tmp}/{name}.json"))
def core(d):
    h = d["hud"]
    return (d["state"], d["progress"], d["prefs"], h["alpha"], h["selectionOpen"], h["listsActive"],
            h["panelHeading"], h["soundText"], h["popups"])
bad = []
for name, popup in [("result", "result"), ("levelup", "levelUp"), ("onboarding", "onboarding"), ("claimed", "onboarding")]:
    before, after = load(name), load(name + "_taps")
    if not before["hud"]["popups"][popup]:
        bad.append(f"{name}: the {popup} popup should be up")
    if core(before) != core(after):
        bad.append(f"{name}: taps behind the popup changed something:\n    {core(before)}\n    {core(after)}")
meter = load("meter")["hud"]
if meter["popups"]["levelUp"] or meter["popups"]["levelUpBanner"]:
    bad.append("meter: the level-up banner should be gone after the onboarding popup")
if not meter["popups"]["meterShown"]:
    bad.append("meter: the meter should show again")
if any(t["text"] == "LEVEL UP!" for t in meter["texts"]):
    bad.append("meter: 'LEVEL UP!' is still on screen")
opened = load("opened")["hud"]
if not opened["selectionOpen"] or opened["listsActive"] != "BAT":
    bad.append(f"the first bar tap after the popups should open the bat list: {opened['selectionOpen']}, {opened['listsActive']}")
if bad:
    print("FAIL: " + "\n  ".join(bad))
    sys.exit(1)
PY
echo ok
