#!/usr/bin/env bash
# Every design file the game accepts plays rounds that end. At the edges of the ranges (the fastest
# launch, the steepest angle, the bounciest ball on a frictionless ground) a perfect shot at the top
# upgrades lands and the result shows, without the last guard (FlightBounds.h) having to end it; a
# strength beyond the range is refused at start.
set -u
sixer=$1
source_dir=$2
source "$(dirname "$0")/lib/common.bash"
"$(dirname "$sixer")/tests/seed_save" "$tmp/top" mainLevel=10 strngthLevel=25 speedLevel=25 bounceLevel=25 \
  currSelectedWeapon=9 currSelectedBallWeapon=9 >/dev/null || fail "seeding the top save failed"

edit() {  # NAME: a design file with that edge
  mkdir -p "$tmp/$1/content/data"
  python3 - "$source_dir/content/data/GameData.json" "$tmp/$1/content/data/GameData.json" "$1" <<'PY'
import json, re, sys
text = re.sub(r'(?m)^\s*//.*$', '', re.sub(r'/\*.*?\*/', '', open(sys.argv[1]).read(), flags=re.S))
d = json.loads(text)
p = {row["_ParameterType"]: row for row in d["_ParameterDataContainer"]}
def top(row, field):  # the largest growth factor of a parameter's level rows (of the field, when given)
    return max(1 + r.get(field, r["_IncreMentPercentage"]) / 100 for r in row["_LevelValuePercentageContainerList"])
bonus = max([1 + r["_StrengthInPerc"] / 100 for r in d["_LevelWiseBonusContainer"]] + [1])
case = sys.argv[3]
if case == "fastest":  # the strongest shot at 299 m/s before the meter
    extra = p["SPEED"]["intialStrength"] * top(p["SPEED"], "")
    p["STRENGTH"]["_InitialParameterValue"] = (299 / bonus - extra) / top(p["STRENGTH"], "")
elif case == "steepest":  # launched at 88.9 degrees up, as strong as allowed
    p["SPEED"]["_InitialParameterValue"] = -88.9 / top(p["SPEED"], "pitchPercentage")
    extra = p["SPEED"]["intialStrength"] * top(p["SPEED"], "")
    p["STRENGTH"]["_InitialParameterValue"] = (299 / bonus - extra) / top(p["STRENGTH"], "")
elif case == "frictionless":  # the bounciest ball allowed, nothing to slow its roll but the engine's own contact
    for row in d["physicsValueContainerList"]:
        row["friction"] = 0
        row["energyLoss"] = 1
    surface = max(row["bounce"] for row in d["physicsValueContainerList"])
    p["BOUNCE"]["_InitialParameterValue"] = 79.9 / surface / top(p["BOUNCE"], "")
elif case == "beyond":
    p["STRENGTH"]["_InitialParameterValue"] = 1e5
json.dump(d, open(sys.argv[2], "w"), indent=1)
PY
}

for case in fastest steepest frictionless; do
  edit $case
  cp -r "$tmp/top" "$tmp/$case/data"
  printf 'wait-state METERTAP 20\nwait 1.1\nwait-marker -3 3 10\ntap\nwait-state RESULTUI 900\ndump %s\n' \
    "$tmp/$case/result.json" >"$tmp/$case/shot.txt"
  "$sixer" --headless --data-dir "$tmp/$case/data" --content-dir "$tmp/$case/content" \
    --script "$tmp/$case/shot.txt" --log "$tmp/$case/log" --quiet >"$tmp/$case/out" 2>&1 ||
    fail "$case: the round did not end ($?): $(tail -3 "$tmp/$case/out")"
  guarded=$(grep -c "The shot is ended where the ball is" "$tmp/$case/log")
  [ "$guarded" = 0 ] || fail "$case: the last guard ended the shot: $(grep -m2 "The shot" "$tmp/$case/log")"
  [ "$(json "$tmp/$case/result.json" state)" = RESULTUI ] || fail "$case: no result"
  echo "$case: $(grep -m1 "Final Speed" "$tmp/$case/log"), $(json "$tmp/$case/result.json" lastShotDistance) m"
done

edit beyond
out=$("$sixer" --headless --max-seconds 1 --data-dir "$tmp/beyond/data" --content-dir "$tmp/beyond/content" 2>&1); rc=$?
[ $rc -eq 2 ] && grep -q "launches at .* m/s before the meter, above the 300 m/s a round can follow" <<<"$out" ||
  fail "a strength of 1e5 should be refused ($rc): $out"
echo "flight_bounds: all checks passed"
