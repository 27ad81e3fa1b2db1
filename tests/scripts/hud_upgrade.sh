#!/usr/bin/env bash
# Upgrades from the HUD headless: a strength upgrade raises the level and spends its price, both in
# the saved record, and sends the new level to analytics; without enough coins the button is not
# interactable and a tap on it changes nothing.
set -u
sixer=$1
seed="$(dirname "$sixer")/tests/seed_save"
source "$(dirname "$0")/lib/common.bash"
upgrade=Canvas/HudScreen/BatSelectionPanel/LowerHud/UpgradeButton

cat >"$tmp/buy.txt" <<SCRIPT
wait-state METERTAP 10
wait 1
dump $tmp/before.json
click $upgrade
wait 1
dump $tmp/after.json
SCRIPT
"$sixer" --headless --data-dir "$tmp/d1" --script "$tmp/buy.txt" --log "$tmp/buy.log" --quiet ||
  fail "the upgrade script should run to its end (exit $?)"
[ "$(json "$tmp/before.json" hud.upgrade.heading)" = STRENGTH ] || fail "the strength tab should be selected at start"
[ "$(json "$tmp/before.json" hud.upgrade.interactable)" = true ] || fail "a fresh player can afford the first upgrade"
price=$(json "$tmp/before.json" hud.upgrade.price)
coins=$(json "$tmp/before.json" progress.currCoin)
[ "$(json "$tmp/after.json" progress.strngthLevel)" = 2 ] || fail "the strength level should be 2 after one upgrade"
[ "$(json "$tmp/after.json" progress.currCoin)" = $((coins - price)) ] ||
  fail "the upgrade should cost the $price shown, leaving $((coins - price))"
[ "$(json "$tmp/after.json" hud.upgrade.level)" = 2 ] || fail "the panel should show level 2"
shown=$((coins - price))
[ "$(json "$tmp/after.json" hud.score.coins)" = "$shown" ] || fail "the coin counter should have counted to $shown"
grep -q '"Strength 2"' "$tmp/d1/analytics.jsonl" || fail "analytics should get the new strength level"

# Level and balance were saved together: the next start reads both.
printf 'wait-frames 2\ndump %s/reload.json\n' "$tmp" >"$tmp/reload.txt"
"$sixer" --headless --data-dir "$tmp/d1" --script "$tmp/reload.txt" --quiet || fail "the reload run failed"
[ "$(json "$tmp/reload.json" progress.strngthLevel)" = 2 ] || fail "the saved record should hold strength 2"
[ "$(json "$tmp/reload.json" progress.currCoin)" = $((coins - price)) ] || fail "the saved record should hold the new balance"

# Fifty coins buy nothing: the button is off and a tap on it changes nothing.
"$seed" "$tmp/d2" currCoin=50 || fail "seeding the record failed"
"$sixer" --headless --data-dir "$tmp/d2" --script "$tmp/buy.txt" --log "$tmp/poor.log" --quiet ||
  fail "the poor player's script should run to its end"
[ "$(json "$tmp/before.json" hud.upgrade.interactable)" = false ] || fail "the button should be off with 50 coins"
[ "$(json "$tmp/after.json" progress.strngthLevel)" = 1 ] || fail "a tap on the disabled button should not upgrade"
[ "$(json "$tmp/after.json" progress.currCoin)" = 50 ] || fail "a tap on the disabled button should not spend"
! grep -q 'Strength' "$tmp/d2/analytics.jsonl" 2>/dev/null || fail "no upgrade event without a purchase"
echo ok
