#!/usr/bin/env bash
# A level-up headless: two strength upgrades and a perfect tap send the ball past level 2's target;
# the HUD hides while the level-up popup plays, then the bat list shows bat 1 unlocking, which
# raises the saved level to 2 and puts bat 1 in the batsman's hand.
set -u
sixer=$1
source "$(dirname "$0")/lib/common.bash"
upgrade=Canvas/HudScreen/BatSelectionPanel/LowerHud/UpgradeButton

cat >"$tmp/levelup.txt" <<SCRIPT
wait-state METERTAP 10
wait 1
dump $tmp/start.json
click $upgrade
wait 0.5
click $upgrade
wait 0.5
wait-marker -4 4
tap
wait-state RESULTUI 60
wait 1
click Canvas/ResultPopup/Panel/CollectButton
wait-state LEVEL_UPGRADE 20
dump $tmp/levelup.json
wait-state METERTAP 30
dump $tmp/after.json
SCRIPT
"$sixer" --headless --data-dir "$tmp/d" --script "$tmp/levelup.txt" --log "$tmp/log.txt" --quiet ||
  fail "the level-up script should run to its end (exit $?)"
target=$(json "$tmp/start.json" hud.score.target)
target=${target%m}
distance=$(json "$tmp/after.json" lastShotDistance)
[ "$distance" -ge "$target" ] || fail "the shot should pass level 2's $target m, not $distance m"
[ "$(json "$tmp/levelup.json" progress.mainLevel)" = 1 ] || fail "the level rises only when the bat unlocks"
[ "$(json "$tmp/levelup.json" hud.alpha)" = 0 ] || fail "the HUD should hide while the level-up popup plays"
[ "$(json "$tmp/levelup.json" hud.listsActive)" = BAT ] || fail "the level-up should show the bat list"
grep -q '^PlaySFxSoundBAT_UNLOCK$' "$tmp/log.txt" || fail "the unlock should play its sound"
[ "$(json "$tmp/after.json" progress.mainLevel)" = 2 ] || fail "the unlock should raise the level to 2"
[ "$(json "$tmp/after.json" progress.currSelectedWeapon)" = 1 ] || fail "bat 1 should be equipped"
[ "$(json "$tmp/after.json" hud.alpha)" = 1 ] || fail "the HUD should show again"
[ "$(json "$tmp/after.json" hud.score.target)" != "${target}m" ] || fail "the bar should aim at level 3 now"

# What the unlock did is saved.
printf 'wait-frames 2\ndump %s/reload.json\n' "$tmp" >"$tmp/reload.txt"
"$sixer" --headless --data-dir "$tmp/d" --script "$tmp/reload.txt" --quiet || fail "the reload run failed"
[ "$(json "$tmp/reload.json" progress.mainLevel)" = 2 ] || fail "the saved mainLevel should be 2"
[ "$(json "$tmp/reload.json" progress.currSelectedWeapon)" = 1 ] || fail "the saved bat should be bat 1"
echo ok
