#!/usr/bin/env bash
# A tiny balancing study (2 players x 3 rounds): rounds.csv has its columns, every round's wallet
# adds up (after = before + reward + pickups - spent), the summary is written, the same seed gives
# the same rows on one core as on two, and a bad flag is refused.
set -u
sixer=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$sixer" simulate --players 2 --rounds 3 --seed 5 --policy cheapest --jobs 2 --out "$tmp/a" >"$tmp/out.txt" 2>&1 ||
    { cat "$tmp/out.txt"; fail "the tiny study should run (exit $?)"; }
grep -q "report in $tmp/a/report.html" "$tmp/out.txt" || { cat "$tmp/out.txt"; fail "the study should say where the report is"; }
taskset -c 0 "$sixer" simulate --players 2 --rounds 3 --seed 5 --policy cheapest --out "$tmp/b" --no-report >"$tmp/one.txt" 2>&1 ||
    fail "the study on one core should run"
grep -q "(1 at a time)" "$tmp/one.txt" || fail "on one core the default is one player at a time: $(cat "$tmp/one.txt")"
cmp -s "$tmp/a/rounds.csv" "$tmp/b/rounds.csv" || fail "the same seed should give the same rounds on one core and on two"
# The content hash is the one tools/study.py makes of the same folder.
python3 - "$tmp/a/study.json" "$(dirname "$0")/../../tools" <<'PY' || fail "the content hashes differ"
import json, sys
sys.path.insert(0, sys.argv[2])
import study
s = json.load(open(sys.argv[1]))
sys.exit(0 if study.sha256_folder(s["content_dir"]) == s["content_sha256"] else 1)
PY
# A shard (--part) plays the same rows as the whole study's players at those places.
"$sixer" simulate --players 2 --rounds 3 --seed 5 --policy cheapest --part 1,1 --out "$tmp/part" --no-report >/dev/null 2>&1 ||
    fail "a part of the study should run"
diff <(grep -v "^0," "$tmp/a/rounds.csv") "$tmp/part/rounds.csv" >/dev/null || fail "the part's rows should be the whole study's"

python3 - "$tmp/a" <<'PY' || exit 1
import csv, json, os, sys
d = sys.argv[1]
rows = list(csv.DictReader(open(f"{d}/rounds.csv")))
want = ["player", "player_id", "seed", "round", "skill", "policy", "strength", "speed", "bounce", "offline", "main_level", "marker_angle",
        "grade", "launch_speed", "distance", "bounces", "boosters", "booster_lift", "coins_before", "diamonds_before", "spent_coins",
        "pickup_coins", "pickup_diamonds", "reward", "coins_after", "diamonds_after", "level_up",
        "spent_strength", "spent_speed", "spent_bounce", "spent_offline", "onboarding_coins", "onboarding_diamonds",
        "pickups_laid", "pickups_collected", "spent_diamonds"]
if list(rows[0].keys()) != want:
    sys.exit(f"FAIL: columns {list(rows[0].keys())}")
if [(r["player"], r["round"]) for r in rows] != [(p, n) for p in "01" for n in "123"]:
    sys.exit("FAIL: want rounds 1-3 of players 0 and 1 in order")
prev = {}
for r in rows:
    n = {k: int(r[k]) for k in want if k not in ("player_id", "skill", "policy", "grade", "marker_angle", "launch_speed", "booster_lift")}
    where = f"player {r['player']} round {r['round']}"
    if n["player"] in prev and n["coins_before"] != prev[n["player"]]["coins_after"]:
        sys.exit(f"FAIL: {where} starts with {n['coins_before']} coins, the round before ended with {prev[n['player']]['coins_after']}")
    if n["coins_after"] != n["coins_before"] + n["reward"] + n["pickup_coins"] + n["onboarding_coins"] - n["spent_coins"]:
        sys.exit(f"FAIL: {where}: the wallet does not add up: {r}")
    if n["spent_coins"] != n["spent_strength"] + n["spent_speed"] + n["spent_bounce"] + n["spent_offline"]:
        sys.exit(f"FAIL: {where}: the spending by upgrade does not add up: {r}")
    if n["diamonds_after"] != n["diamonds_before"] + n["pickup_diamonds"] + n["onboarding_diamonds"] - n["spent_diamonds"]:
        sys.exit(f"FAIL: {where}: the diamonds do not add up: {r}")
    if not 0 <= n["pickups_collected"] <= n["pickups_laid"]:
        sys.exit(f"FAIL: {where}: more pickups collected than laid: {r}")
    if n["distance"] <= 0 or n["reward"] <= 0 or float(r["launch_speed"]) <= 0:
        sys.exit(f"FAIL: {where}: a shot without distance, reward or launch: {r}")
    if r["grade"] not in ("perfect", "green", "yellow") or (r["skill"], r["policy"]) != ("good", "cheapest"):
        sys.exit(f"FAIL: {where}: {r}")
    if r["player_id"] != f"good-{r['player']}":
        sys.exit(f"FAIL: {where}: player id {r['player_id']}")
    prev[n["player"]] = n
if rows[0]["seed"] == rows[3]["seed"]:
    sys.exit("FAIL: two players with one seed")
study = json.load(open(f"{d}/study.json"))
if (study["seed"], study["players"], study["rounds"], study["skills"], study["policies"]) != (5, 2, 3, ["good"], ["cheapest"]):
    sys.exit(f"FAIL: study.json {study}")
if "--seed 5 " not in study["command"] or len(study["design_data_sha256"]) != 64 or len(study["build"]["sha256"]) != 64:
    sys.exit(f"FAIL: study.json {study}")
if rows[0]["coins_before"] != "500" or not any(int(r["spent_coins"]) > 0 for r in rows):
    sys.exit("FAIL: a new player starts with 500 coins and the cheapest policy spends them")
s = json.load(open(f"{d}/summary.json"))
g = s["groups"][0]
if s["study"] != study or study["command"][:40] not in open(f"{d}/report.html").read():
    sys.exit("FAIL: the summary and the report should carry study.json")
if s["rounds"] != 6 or (g["skill"], g["policy"], g["players"]) != ("good", "cheapest", 2):
    sys.exit(f"FAIL: summary {s['rounds']} rounds, group {g['skill']}/{g['policy']}/{g['players']}")
for key in ("distance_by_round", "rounds_to_level", "coins_per_player", "pickup_share_of_income",
            "distance_by_grade", "upgrade_gain", "reach_level", "economy"):
    if key not in g:
        sys.exit(f"FAIL: summary lacks {key}")
if not os.path.exists(f"{d}/report.html"):
    sys.exit("FAIL: no report.html")
PY

# Plots only where the plotting package is installed.
if /usr/bin/python3 -c "import matplotlib" 2>/dev/null; then
    for png in distance_by_round rounds_to_level distance_by_upgrade distance_by_grade income_by_source wallet; do
        [[ -s "$tmp/a/$png.png" ]] || fail "no $png.png"
        grep -q "$png.png" "$tmp/a/report.html" || fail "the report does not show $png.png"
    done
fi

# compare: a changed copy of the content against the content, played with the same seeds; the page
# names the changed value and both sides' verdicts.
content=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["content_dir"])' "$tmp/a/study.json")
cp -r "$content" "$tmp/changed"
python3 - "$tmp/changed" "$(dirname "$0")/../../tools" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
import design_data as dd
d = dd.load(sys.argv[1])
dd.set_value(d, "_IntialPerOneMeterPrice", 2.0)
with open(sys.argv[1] + "/data/GameData.json", "w") as f:
    f.write(__import__("json").dumps(d))
PY
"$sixer" simulate compare "$content" "$tmp/changed" --players 2 --rounds 3 --skill good --jobs 2 --out "$tmp/cmp" >"$tmp/cmp.txt" 2>&1 ||
    { cat "$tmp/cmp.txt"; fail "compare should run"; }
for want in "_IntialPerOneMeterPrice" "good: level 2" "income a round" "B - A"; do
    grep -q "$want" "$tmp/cmp/compare.html" || fail "compare.html lacks '$want'"
done
"$sixer" simulate compare "$tmp/a" "$tmp/part" --out "$tmp/cmp2" >"$tmp/cmp2.txt" 2>&1 && fail "studies played differently should not pair"
grep -q "do not pair" "$tmp/cmp2.txt" || fail "the refusal should say why: $(cat "$tmp/cmp2.txt")"

# sweep: one value over two settings, each variant a study of its own with the value set.
"$sixer" simulate sweep --path _IntialPerOneMeterPrice --values 0.5,1.5 --players 2 --rounds 2 --skill good --jobs 2 \
    --out "$tmp/sweep" >"$tmp/sweep.txt" 2>&1 || { cat "$tmp/sweep.txt"; fail "sweep should run"; }
grep -q '"_IntialPerOneMeterPrice": 1.5' "$tmp/sweep/variants/01-1.5/content/data/GameData.json" &&
    [[ -s "$tmp/sweep/variants/00-0.5/rounds.csv" ]] && grep -q "good: level 2" "$tmp/sweep/sweep.html" ||
    fail "the sweep should play each variant and report the targets by value"
out=$("$sixer" simulate sweep --path _NoSuchValue --values 1,2 --out "$tmp/sweep2" 2>&1) && fail "a bad path should be refused"
grep -q "has no key '_NoSuchValue'" <<<"$out" || fail "the refusal should name the path: $out"

# value: each upgrade level's price, cumulative cost and the distance it adds from controlled states.
"$sixer" simulate value --players 2 --max-level 3 --jobs 2 --out "$tmp/value" >"$tmp/value.txt" 2>&1 ||
    { cat "$tmp/value.txt"; fail "value should run"; }
python3 - "$tmp/value/value.csv" <<'PY' || exit 1
import csv, sys
rows = list(csv.DictReader(open(sys.argv[1])))
got = [(r["upgrade"], r["level"]) for r in rows]
if got != [(u, str(l)) for u in ("strength", "speed", "bounce") for l in (2, 3)]:
    sys.exit(f"FAIL: value sheet rows {got}")
if int(rows[1]["cumulative_cost"]) != int(rows[0]["price"]) + int(rows[1]["price"]) or int(rows[0]["price"]) <= 0:
    sys.exit(f"FAIL: prices {rows[:2]}")
PY

"$sixer" simulate --skill expert --out "$tmp/c" 2>"$tmp/err.txt"
[[ $? -eq 2 ]] || fail "an unknown skill should exit with 2"
grep -q "expert" "$tmp/err.txt" || fail "the message should name the bad value"
[[ ! -e "$tmp/c" ]] || fail "a refused study should write nothing"
# A study in a folder that holds other things removes only what studies write.
mkdir -p "$tmp/home/logs" && echo mine >"$tmp/home/logs/notes.txt" && echo old >"$tmp/home/logs/player-7.log"
"$sixer" simulate --players 1 --rounds 1 --jobs 1 --no-report --out "$tmp/home" >/dev/null 2>&1 || fail "a study in a used folder should run"
[[ -f "$tmp/home/logs/notes.txt" && ! -e "$tmp/home/logs/player-7.log" && ! -e "$tmp/home/.players" ]] ||
  fail "only the last study's player logs should go: $(ls -a "$tmp/home" "$tmp/home/logs")"

# A study whose standard error is not a terminal says how far it is every few seconds; SIGTERM
# stops it: the players are ended, nothing written, exit 143.
set -m
"$sixer" simulate --players 4 --rounds 1000 --jobs 2 --no-report --out "$tmp/sig" >/dev/null 2>"$tmp/sig.err" &
pid=$!
for _ in $(seq 600); do grep -q "rounds [0-9]*/4000, [0-9.]* rounds/s, about .* left" "$tmp/sig.err" && break; sleep 0.1; done
grep -q "rounds/s" "$tmp/sig.err" || fail "no progress line on standard error: $(cat "$tmp/sig.err")"
kill -TERM $pid; wait $pid; rc=$?
set +m
[[ $rc -eq 143 ]] && grep -q "stopped by SIGTERM; nothing was written" "$tmp/sig.err" ||
  fail "SIGTERM should stop the study with 143 ($rc): $(cat "$tmp/sig.err")"
[[ ! -e "$tmp/sig/rounds.csv" ]] || fail "a stopped study should leave nothing: $(ls -a "$tmp/sig")"
grep -q "ended by signal" "$tmp/sig.err" && fail "the players ended on purpose need no message: $(cat "$tmp/sig.err")"

# Bad flags are refused before anything runs, each naming what is wrong.
for case in "--bogus|unknown option '--bogus'" "--bogus 3|unknown option '--bogus'" "--rounds|--rounds needs a value" \
  "--levels 999,999,999|has [0-9]* strength levels, so it cannot start at 999" "--levels 1,1,999|bounce levels" \
  "--angle 0x10|--angle takes a marker angle" "--players 0|--players takes a whole number from 1 to 10000" \
  "--part 3,2|goes past the study's 4 players" "--part 1|--part takes FIRST,COUNT"; do
  args=${case%%|*} want=${case#*|}
  out=$("$sixer" simulate --out "$tmp/bad" $args 2>&1); rc=$?
  [[ $rc -eq 2 ]] && grep -q -- "$want" <<<"$out" || fail "'simulate $args' should be refused naming '$want' ($rc): $out"
  [[ ! -e "$tmp/bad" ]] || fail "a refused study should write nothing ($args)"
done
echo "ok"
