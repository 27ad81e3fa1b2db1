#!/usr/bin/env bash
# The item lists and the settings headless: an avatar bought with exactly enough diamonds is paid,
# kept and worn; the random bat puts a random unlocked bat in the batsman's hand each round; the
# sound button stores 0, then 1.
set -u
sixer=$1
seed="$(dirname "$sixer")/tests/seed_save"
source "$(dirname "$0")/lib/common.bash"
bar=Canvas/HudScreen/BatSelectionPanel/ButtonBar
lists=Canvas/HudScreen/BatSelectionPanel/Lists

# Avatar 1 costs 20 diamonds.
"$seed" "$tmp/avatar" currDiamond=20 || fail "seeding the record failed"
cat >"$tmp/avatar.txt" <<SCRIPT
wait-state METERTAP 10
wait 1
click $bar/AvatarsButton
wait 1
dump $tmp/avatar-open.json
click $lists/AvatarList/Viewport/Grid/Item1
wait 0.5
dump $tmp/avatar.json
SCRIPT
"$sixer" --headless --data-dir "$tmp/avatar" --script "$tmp/avatar.txt" --quiet || fail "the avatar script failed"
[ "$(json "$tmp/avatar-open.json" hud.listsActive)" = PLAYER ] || fail "the avatars button should show the avatar list"
[ "$(json "$tmp/avatar.json" progress.currDiamond)" = 0 ] || fail "the avatar should take all 20 diamonds"
[ "$(json "$tmp/avatar.json" progress.purchaseAvatarId)" = "[0, 1]" ] || fail "avatar 1 should be kept as bought"
[ "$(json "$tmp/avatar.json" progress.currSelectedAvatar)" = 1 ] || fail "the bought avatar should be worn"
[ "$(json "$tmp/avatar.json" hud.score.diamonds)" = 0 ] || fail "the strip should show 0 diamonds"

# The random bat at level 5: every round draws one of the five unlocked bats.
"$seed" "$tmp/random" mainLevel=5 || fail "seeding the record failed"
# The onboarding reward long claimed, so a new best distance in these rounds opens no popup.
cat >"$tmp/random/preferences.json" <<'JSON'
{"format": "sixer-preferences", "version": 1, "int": {"ONBOARDING": 2}, "float": {}, "string": {}}
JSON
{
  echo "wait-state METERTAP 10"
  echo "wait 1"
  echo "click $bar/BatsButton"
  echo "wait 1"
  echo "click $lists/BatList/Viewport/Grid/RandomCell"
  echo "wait 0.5"
  echo "dump $tmp/random-chosen.json"
  echo "click $bar/BatsButton"
  echo "wait 1"
  for round in 1 2 3 4 5 6; do
    echo "tap"
    echo "wait-state RESULTUI 60"
    echo "wait 1"
    echo "click Canvas/ResultPopup/Panel/CollectButton"
    echo "wait-state METERTAP 20"
    echo "wait 1.2"
    echo "dump $tmp/random-$round.json"
  done
} >"$tmp/random.txt"
"$sixer" --headless --seed 3 --data-dir "$tmp/random" --script "$tmp/random.txt" --quiet || fail "the random bat script failed"
[ "$(json "$tmp/random-chosen.json" progress.randomSlectedProps)" = '["BAT"]' ] || fail "the random cell should choose random bats"
bats=""
for round in 1 2 3 4 5 6; do
  bat=$(json "$tmp/random-$round.json" progress.currSelectedWeapon)
  [ "$bat" -ge 0 ] && [ "$bat" -le 4 ] || fail "round $round should draw an unlocked bat, not $bat"
  [ "$(json "$tmp/random-$round.json" progress.randomSlectedProps)" = '["BAT"]' ] || fail "the random choice should stay"
  bats="$bats $bat"
done
[ "$(tr ' ' '\n' <<<"$bats" | sed '/^$/d' | sort -u | wc -l)" -ge 2 ] || fail "six rounds should not all draw one bat:$bats"

# Sound: a fresh install is on; the button stores 0, then 1.
cat >"$tmp/sound.txt" <<SCRIPT
wait-state METERTAP 10
wait 1
dump $tmp/sound-0.json
click $bar/SettingsButton
wait 1
click $lists/SettingsList/SoundButton
wait-frames 2
dump $tmp/sound-1.json
click $lists/SettingsList/SoundButton
wait-frames 2
dump $tmp/sound-2.json
SCRIPT
"$sixer" --headless --data-dir "$tmp/sound" --script "$tmp/sound.txt" --quiet || fail "the sound script failed"
[ "$(json "$tmp/sound-0.json" hud.soundText)" = "SOUND ON" ] || fail "a fresh install should start with sound on"
[ "$(json "$tmp/sound-0.json" prefs.SOUND_ON)" = 1 ] || fail "a fresh install's dump should read SOUND_ON as on (1)"
[ "$(json "$tmp/sound-1.json" prefs.SOUND_ON)" = 0 ] || fail "the first tap should store 0"
[ "$(json "$tmp/sound-1.json" hud.soundText)" = "SOUND OFF" ] || fail "the first tap should show SOUND OFF"
[ "$(json "$tmp/sound-2.json" prefs.SOUND_ON)" = 1 ] || fail "the second tap should store 1"
grep -q '"SOUND_ON": *1' "$tmp/sound/preferences.json" || fail "the stored setting should be on disk"
echo ok
