#!/usr/bin/env bash
# A level-up is decided, raised and saved when the result hands back, before the popup celebrates
# it: stray taps on every bar button and a bat cell during the popup change nothing, a quit during
# the popup keeps the level on the next start, and the saved level, the equipped bat and ball and
# the analytics agree. The HUD hides while the popup plays, then the bat list shows bat 1 unlocking.
set -u
sixer=$1
source_dir=$2
seed="$(dirname "$sixer")/tests/seed_save"
source "$(dirname "$0")/lib/common.bash"
hud=Canvas/HudScreen/BatSelectionPanel
levels_every_shot "$source_dir" "$tmp/content"
run() { "$sixer" --headless --content-dir "$tmp/content" --data-dir "$tmp/$1" --script "$tmp/$2" --quiet; }
# From the meter to the level-up popup: any shot will do.
to_levelup="$to_result
click Canvas/ResultPopup/Panel/CollectButton
wait-state LEVEL_UPGRADE 20"
stray="click $hud/ButtonBar/BatsButton
click $hud/ButtonBar/BallsButton
click $hud/ButtonBar/AvatarsButton
click $hud/ButtonBar/SettingsButton
click $hud/Lists/BatList/Viewport/Grid/Item0"
# A hud dump without what moves by itself (the banner's wobble, the counting coins).
same() { python3 - "$1" "$2" <<'PY'
import json, sys
def core(f):
    d = json.load(open(f))
    h = d["hud"]
    return d["progress"], h["selectionOpen"], h["listsActive"], h["panelHeading"], h["upgrade"]
a, b = core(sys.argv[1]), core(sys.argv[2])
if a != b: print(a, "\n", b); sys.exit(1)
PY
}

# Stray taps while the HUD is hidden and again while it shows the unlock.
cat >"$tmp/stray.txt" <<SCRIPT
$to_levelup
wait 0.5
dump $tmp/levelup.json
$stray
dump $tmp/hidden_taps.json
wait 3.6
dump $tmp/unlock.json
$stray
dump $tmp/shown_taps.json
wait-state METERTAP 30
dump $tmp/after.json
SCRIPT
"$seed" "$tmp/stray" currCoin=5000 >/dev/null || fail "seed_save failed"
run stray stray.txt || fail "the stray-tap script should run to its end (exit $?)"
[ "$(json "$tmp/levelup.json" progress.mainLevel)" = 2 ] || fail "the level should be raised when the level-up is decided"
[ "$(json "$tmp/levelup.json" progress.currSelectedWeapon)" = 1 ] || fail "bat 1 should be equipped with the level"
[ "$(json "$tmp/levelup.json" progress.currSelectedBallWeapon)" = 1 ] || fail "ball 1 should be equipped with the level"
[ "$(json "$tmp/levelup.json" hud.alpha)" = 0 ] || fail "the HUD should hide while the level-up popup plays"
[ "$(json "$tmp/levelup.json" hud.listsActive)" = BAT ] || fail "the level-up should show the bat list"
same "$tmp/levelup.json" "$tmp/hidden_taps.json" || fail "taps on the hidden HUD should change nothing"
[ "$(json "$tmp/unlock.json" hud.alpha)" = 1 ] || fail "the HUD should show the unlock"
same "$tmp/unlock.json" "$tmp/shown_taps.json" || fail "taps behind the level-up popup should change nothing"
for f in after; do
  [ "$(json "$tmp/$f.json" progress.mainLevel)" = 2 ] || fail "the taps should not lose the level"
  [ "$(json "$tmp/$f.json" progress.currSelectedWeapon)" = 1 ] || fail "bat 1 should stay equipped"
  [ "$(json "$tmp/$f.json" progress.currSelectedBallWeapon)" = 1 ] || fail "ball 1 should stay equipped"
done
[ "$(json "$tmp/after.json" hud.alpha)" = 1 ] || fail "the HUD should show again"
[ "$(json "$tmp/after.json" hud.score.target)" = 2m ] || fail "the bar should aim at level 3 now"
[ "$(grep -c '"Level 2"' "$tmp/stray/analytics.jsonl")" = 1 ] || fail "analytics should send Level 2 once"

# A quit while the popup plays, then a new start: the level, the bat and the ball are kept.
printf '%s\nwait 1\nquit\n' "$to_levelup" >"$tmp/quit.txt"
printf 'wait-frames 2\ndump %s/reload.json\n' "$tmp" >"$tmp/reload.txt"
run quit quit.txt || fail "the quitting script failed"
run quit reload.txt || fail "the reload run failed"
[ "$(json "$tmp/reload.json" progress.mainLevel)" = 2 ] || fail "a quit during the popup should keep level 2"
[ "$(json "$tmp/reload.json" progress.currSelectedWeapon)" = 1 ] || fail "the saved bat should be bat 1"
[ "$(json "$tmp/reload.json" progress.currSelectedBallWeapon)" = 1 ] || fail "the saved ball should be ball 1"
[ "$(grep -c '"Level 2"' "$tmp/quit/analytics.jsonl")" = 1 ] || fail "analytics should agree with the saved level"
echo ok
