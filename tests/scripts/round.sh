#!/usr/bin/env bash
# A whole round headless from a fresh install: the states in order with their log lines, the reward
# paid into the saved record, the analytics events; the tap's arming delay; a perfect tap's slow
# motion and longer flight; the same seed and script giving the same log.
set -u
sixer=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
json() { grep -o "\"$2\": [-0-9.]*" "$1" | head -n1 | sed 's/.*: //'; }

cat >"$tmp/round.txt" <<SCRIPT
wait-state METERTAP 10
wait 1
tap
wait-state RESULTUI 60
wait 1
click Canvas/ResultPopup/Panel/CollectButton
wait-state METERTAP 20
dump $tmp/after.json
SCRIPT
"$sixer" --headless --data-dir "$tmp/d1" --seed 7 --script "$tmp/round.txt" --log "$tmp/log1.txt" --quiet ||
  fail "the round script should run to its end (exit $?)"
states=$(grep -o '^SetCurrentState GamePlayState_ is :- [A-Za-z_]*$' "$tmp/log1.txt" | sed 's/.*:- //' | tr '\n' ' ')
# A long shot may level up on the way back to the meter.
grep -qE '^START METERTAP BallCOME BALLHIT BALLDISTANCEUI RESULTUI (LEVEL_UPGRADE )?METERTAP $' <<<"$states" ||
  fail "the states should follow one round, not: $states"
grep -qE '^FinalRotaion Is :-  _MarkerObjeect\.transform\.localEulerAngles -?[0-9.]+$' "$tmp/log1.txt" ||
  fail "the grading should log the stopped angle"
grep -qE '^forcevector is :- \(-?[0-9.]+, -?[0-9.]+, -?[0-9.]+\)$' "$tmp/log1.txt" || fail "the hit should log its force"

distance=$(json "$tmp/after.json" lastShotDistance)
coins=$(json "$tmp/after.json" currCoin)
[ "$distance" -ge 10 ] || fail "a good tap should fly some tens of metres, not $distance"
# The design data's coins a metre at level 1, on top of the 500 a new player starts with and its
# coins for each coin picked up.
read -r price per_coin < <(python3 -c "import json,sys; d=json.load(open(sys.argv[1])); print(d['_IntialPerOneMeterPrice'], d['diamondInfo']['perCoinAmount'])" "$2/content/data/GameData.json")
picked=$(python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['pickups']['coinsCollected'])" "$tmp/after.json")
expected=$(awk -v d="$distance" -v p="$picked" -v price="$price" -v c="$per_coin" 'BEGIN { printf "%d", 500 + c * p + int(price * d + 1e-4) }')
[ "$coins" = "$expected" ] || fail "the wallet should hold $expected after a $distance m shot, not $coins"

# The reward is in the saved record: a new run starts with it.
printf 'wait-frames 1\ndump %s/reload.json\n' "$tmp" >"$tmp/reload.txt"
"$sixer" --headless --data-dir "$tmp/d1" --script "$tmp/reload.txt" --quiet || fail "the reload run failed"
[ "$(json "$tmp/reload.json" currCoin)" = "$coins" ] || fail "the saved record should hold $coins coins"
grep -q '"MAX_DISTANCE": '"$distance" "$tmp/reload.json" || fail "the record distance should be kept"

grep -q "NormalShot 1\|PerfecShotHit 1" "$tmp/d1/analytics.jsonl" || fail "the shot should be counted in analytics"
grep -q "Distance $distance" "$tmp/d1/analytics.jsonl" || fail "the distance record should be sent"

# Same seed and script: the same log, byte for byte.
"$sixer" --headless --data-dir "$tmp/d2" --seed 7 --script "$tmp/round.txt" --log "$tmp/log2.txt" --quiet ||
  fail "the second run failed"
cmp -s "$tmp/log1.txt" "$tmp/log2.txt" || fail "two runs with one seed and script should log the same"

# A press 0.9 s into the meter is ignored; one after the first second is taken.
cat >"$tmp/early.txt" <<SCRIPT
wait-state METERTAP 10
wait 0.9
tap
wait 0.05
dump $tmp/early.json
wait 0.2
tap
wait-state BallCOME 1
SCRIPT
"$sixer" --headless --data-dir "$tmp/d3" --script "$tmp/early.txt" --quiet || fail "the late tap should be taken"
grep -q '"state": "METERTAP"' "$tmp/early.json" || fail "a tap 0.9 s into the meter should be ignored"

# A perfect tap bowls in slow motion and flies further than the worst tap of the same player.
shot() {  # name lo hi
  cat >"$tmp/$1.txt" <<SCRIPT
wait-state METERTAP 10
wait 1
wait-marker $2 $3
tap
wait-state BALLHIT 10
dump $tmp/$1-hit.json
wait-state RESULTUI 60
dump $tmp/$1.json
SCRIPT
  "$sixer" --headless --data-dir "$tmp/$1" --script "$tmp/$1.txt" --log "$tmp/$1.log" --quiet || fail "the $1 shot failed"
}
shot perfect -3 3
shot worst 72 75
grep -q '^Perfect tap $' "$tmp/perfect.log" || fail "the centre tap should be perfect"
grep -q '^Perfect tap $' "$tmp/worst.log" && fail "the end tap should not be perfect"
slow=$(awk -v a="$(json "$tmp/perfect-hit.json" unscaledTime)" -v b="$(json "$tmp/perfect-hit.json" time)" 'BEGIN { print a - b }')
normal=$(awk -v a="$(json "$tmp/worst-hit.json" unscaledTime)" -v b="$(json "$tmp/worst-hit.json" time)" 'BEGIN { print a - b }')
awk -v s="$slow" -v n="$normal" 'BEGIN { exit !(s > n + 0.3) }' ||
  fail "the perfect bowling should run in slow motion (game time behind by $slow s, worst tap $normal s)"
far=$(json "$tmp/perfect.json" lastShotDistance)
near=$(json "$tmp/worst.json" lastShotDistance)
# Trampolines can carry any shot on, so the launch is what a better tap must beat.
speed() { sed -n 's/^forcevector is :- (\(.*\), \(.*\), \(.*\))$/\1 \2 \3/p' "$1" | awk '{ printf "%.2f", sqrt($1*$1 + $2*$2 + $3*$3) }'; }
fast=$(speed "$tmp/perfect.log")
slowest=$(speed "$tmp/worst.log")
awk -v a="$fast" -v b="$slowest" 'BEGIN { exit !(a > b) }' ||
  fail "the perfect tap should leave the bat faster ($fast m/s) than the worst ($slowest m/s)"
echo "round: all checks passed ($distance m for $((coins - 500)) coins; perfect $far m at $fast m/s, worst $near m at $slowest m/s)"
