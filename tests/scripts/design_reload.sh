#!/usr/bin/env bash
# Live reload of the design data headless: a good file applies at the meter (at once when the meter
# runs, else at the next one, never mid-flight), the HUD shows its prices and targets and the next
# round pays by it; a broken file changes nothing and its message (file, line, column) is on the
# banner and in the log once; the saved progress is never touched.
set -u
sixer=$1
source_dir=$2
source "$(dirname "$0")/lib/common.bash"
collect=Canvas/ResultPopup/Panel/CollectButton

# good.json: no price growth, a strength base of 777 (so the next level costs 777), 2.5 coins a
# metre, no level bonus, levels out of reach; good2.json: the same at 555.
python3 - "$source_dir/content/data/GameData.json" "$tmp" <<'PY' || fail "cannot write the design files"
import json, re, sys
text = re.sub(r'(?m)^\s*//.*$', '', re.sub(r'/\*.*?\*/', '', open(sys.argv[1]).read(), flags=re.S))
d = json.loads(text)
for row in d['_CurrenencyValuePercentageUpgrade']:
    row['_IncreMentPercentage'] = 0
for row in d['_LevelWiseBonusContainer']:
    row['_CurrencyInPerc'] = 0
for i, row in enumerate(d['_LevelDistanceContainer']):
    row['_distance'] = 5000 + 100 * i
d['_IntialPerOneMeterPrice'] = 2.5
for price, name in ((777, 'good'), (555, 'good2')):
    for p in d['_ParameterDataContainer']:
        if p['_ParameterType'] == 'STRENGTH':
            p['_InitialCurrencyValue'] = price
    json.dump(d, open(f'{sys.argv[2]}/{name}.json', 'w'), indent=1)
PY
printf '{\n  "minBounceAngle": 10,\n  oops\n}\n' >"$tmp/broken.json"

cat >"$tmp/reload.txt" <<SCRIPT
$to_result
click $collect
wait-state METERTAP 30
wait 1
dump $tmp/a0.json
reload-design $tmp/good.json
wait-frames 1
dump $tmp/a1.json
wait 0.5
tap
wait 0.5
reload-design $tmp/broken.json
wait-frames 1
dump $tmp/b0.json
reload-design $tmp/broken.json
wait-state RESULTUI 60
wait 1
dump $tmp/b1.json
click $collect
wait-state METERTAP 30
wait 1
dump $tmp/b2.json
tap
wait 0.5
reload-design $tmp/good2.json
wait-frames 1
dump $tmp/c0.json
wait-state RESULTUI 60
wait 1
click $collect
wait-state METERTAP 30
wait-frames 2
dump $tmp/c1.json
SCRIPT
"$sixer" --headless --data-dir "$tmp/data" --script "$tmp/reload.txt" --log "$tmp/reload.log" --quiet ||
  fail "the reload script should run to its end (exit $?)"

# At the meter the good file applies at once: the price and the target change, the wallet does not.
[ "$(json "$tmp/a1.json" hud.upgrade.price)" = 777 ] || fail "the HUD should show the new price 777, not $(json "$tmp/a1.json" hud.upgrade.price)"
[ "$(json "$tmp/a0.json" hud.upgrade.price)" != 777 ] || fail "the price before the reload should be the shipped one"
level=$(json "$tmp/a1.json" progress.mainLevel)
[ "$(json "$tmp/a1.json" hud.score.target)" = "$((5000 + 100 * level))m" ] ||
  fail "the target should be the new file's $((5000 + 100 * level))m, not $(json "$tmp/a1.json" hud.score.target)"
[ "$(json "$tmp/a1.json" progress.currCoin)" = "$(json "$tmp/a0.json" progress.currCoin)" ] ||
  fail "a reload must not touch the wallet"
[ "$(json "$tmp/a1.json" progress)" = "$(json "$tmp/a0.json" progress)" ] || fail "a reload must not touch the progress record"
grep -q "Design data reloaded from $tmp/good.json" <<<"$(json "$tmp/a1.json" designBanner)" ||
  fail "the banner should say the data was reloaded: $(json "$tmp/a1.json" designBanner)"
grep -q "design data: reloaded $tmp/good.json" "$tmp/reload.log" || fail "the log should say the data was reloaded"

# The broken file mid-flight: refused, said on the banner with its line and column, logged once.
grep -q "broken.json:3:3: syntax error" <<<"$(json "$tmp/b0.json" designBanner)" ||
  fail "the banner should carry the loader's message: $(json "$tmp/b0.json" designBanner)"
[ "$(grep -c "broken.json refused" "$tmp/reload.log")" = 1 ] || fail "the refusal should be logged once"
[ "$(json "$tmp/b2.json" hud.upgrade.price)" = 777 ] || fail "after a refused file the good data stays (777)"

# The round after the reload paid 2.5 coins a metre.
distance=$(json "$tmp/b1.json" lastShotDistance)
paid=$(($(json "$tmp/b2.json" progress.currCoin) - $(json "$tmp/b1.json" progress.currCoin)))
[ "$paid" = $((distance * 5 / 2)) ] || fail "a $distance m shot should pay $((distance * 5 / 2)) at 2.5 a metre, paid $paid"

# A good file mid-flight waits for the next meter.
[ "$(json "$tmp/c0.json" hud.upgrade.price)" = 777 ] || fail "a reload mid-flight must not apply before the meter"
grep -q "applies at the next meter" <<<"$(json "$tmp/c0.json" designBanner)" || fail "the banner should say the change waits"
[ "$(json "$tmp/c1.json" hud.upgrade.price)" = 555 ] || fail "at the next meter the waiting file applies (555)"

# The saved record is what the rounds earned, nothing else.
printf 'wait-frames 2\ndump %s/saved.json\n' "$tmp" >"$tmp/saved.txt"
"$sixer" --headless --data-dir "$tmp/data" --script "$tmp/saved.txt" --quiet || fail "the saved run failed"
[ "$(json "$tmp/saved.json" progress.currCoin)" = "$(json "$tmp/c1.json" progress.currCoin)" ] ||
  fail "the saved wallet should be the game's"

# Scripts check the line before the run.
printf 'reload-design a b\n' >"$tmp/bad.txt"
out=$("$sixer" --headless --data-dir "$tmp/data" --script "$tmp/bad.txt" 2>&1); rc=$?
[ $rc = 2 ] || fail "a bad reload-design line should exit 2, got $rc"
grep -q "bad.txt:1: 'reload-design' takes nothing, or a design file" <<<"$out" || fail "the message should name the line: $out"
echo ok
