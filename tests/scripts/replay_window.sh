#!/usr/bin/env bash
# A round played in the window replays headless to the same end (distance, coins, pickups) and the
# same game log, and in the window again frame for frame.
set -u
sixer=$1
source "$(dirname "$0")/lib/common.bash"
if [[ -z "${DISPLAY:-}" ]]; then
  echo "replay_window: no display, skipped (run under xvfb-run)"
  exit 0
fi
collect=Canvas/ResultPopup/Panel/CollectButton
cat >"$tmp/round.txt" <<SCRIPT
$to_result
click $collect
wait-state METERTAP 30
dump $tmp/window.json
quit
SCRIPT
"$sixer" --data-dir "$tmp/data" --script "$tmp/round.txt" --log "$tmp/window.log" --record "$tmp/round.sixer-replay" \
  --quiet 2>"$tmp/err" || fail "the round in the window should end normally: $(tail -3 "$tmp/err")"
grep -qx "frame-rate window" "$tmp/round.sixer-replay" || fail "a window replay keeps every frame's length"

# The lines the window writes about itself (the renderer, the sound device) are not the game's.
game_lines() { grep -v -e '^drawing with ' -e 'sound' "$1"; }
printf 'dump %s/headless.json\n' "$tmp" >"$tmp/dump.txt"
"$sixer" --headless --replay "$tmp/round.sixer-replay" --script "$tmp/dump.txt" --log "$tmp/headless.log" --quiet \
  2>"$tmp/err" || fail "the window's replay should play headless: $(tail -3 "$tmp/err")"
cmp -s <(game_lines "$tmp/window.log") <(game_lines "$tmp/headless.log") ||
  fail "the headless replay should log what the window did: $(diff <(game_lines "$tmp/window.log") <(game_lines "$tmp/headless.log") | head -6)"
for field in state frame lastShotDistance progress pickups ball; do
  [ "$(json "$tmp/window.json" $field)" = "$(json "$tmp/headless.json" $field)" ] ||
    fail "the replay should end with the window's $field: $(json "$tmp/window.json" $field) vs $(json "$tmp/headless.json" $field)"
done
[ "$(json "$tmp/headless.json" lastShotDistance)" -gt 0 ] || fail "the round should have had a shot"

# Recorded again as it plays, a window's replay keeps the window's frame lengths.
"$sixer" --headless --replay "$tmp/round.sixer-replay" --record "$tmp/again.sixer-replay" --log "$tmp/again-headless.log" \
  --quiet 2>"$tmp/err" || fail "the replay should play while recorded: $(tail -3 "$tmp/err")"
grep -qx "frame-rate window" "$tmp/again.sixer-replay" || fail "the replay's recording should keep every frame's length"
"$sixer" --headless --replay "$tmp/again.sixer-replay" --log "$tmp/again-played.log" --quiet 2>/dev/null ||
  fail "the replay's recording should play"
cmp -s "$tmp/again-headless.log" "$tmp/again-played.log" || fail "the replay's recording should play the same"

# F9: both rounds' replays and a screenshot in one folder, its path printed.
cat >"$tmp/report.txt" <<SCRIPT
$to_result
click $collect
wait-state METERTAP 30
wait 1.5
tap
wait 0.3
key f9
wait 0.2
quit
SCRIPT
out=$("$sixer" --data-dir "$tmp/data2" --script "$tmp/report.txt" --quiet 2>/dev/null) || fail "the F9 run should end normally"
folder=$(sed -n 's/^sixer: bug report saved in //p' <<<"$out")
[ -n "$folder" ] && [ -d "$folder" ] || fail "F9 should print the folder it saved: $out"
for f in current-round.sixer-replay last-round.sixer-replay screen.png; do
  [ -s "$folder/$f" ] || fail "the bug report should hold $f"
done
grep -qx "round 2" "$folder/current-round.sixer-replay" && grep -qx "round 1" "$folder/last-round.sixer-replay" ||
  fail "the report should hold the current round (2) and the last (1)"
"$sixer" --headless --replay "$folder/last-round.sixer-replay" --quiet 2>"$tmp/err" || fail "the report's replay should play: $(tail -3 "$tmp/err")"

# In the window again: the same log, and the run ends with the replay.
"$sixer" --replay "$tmp/round.sixer-replay" --log "$tmp/again.log" --quiet 2>/dev/null ||
  fail "the replay should play in the window"
cmp -s <(game_lines "$tmp/window.log") <(game_lines "$tmp/again.log") || fail "the window replay should log the same"
out=$("$sixer" --replay "$tmp/round.sixer-replay" --script "$tmp/dump.txt" 2>&1); rc=$?
[ $rc = 2 ] && grep -q -- "--script with --replay needs --headless" <<<"$out" || fail "a window replay takes no script: $out"
echo ok
