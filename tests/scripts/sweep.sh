#!/usr/bin/env bash
# Every shot lands: at 10, 15, 30 and 60 frames a second, from the starting upgrades and from a save
# with every upgrade at 25 and the top level and bat, a perfect, a green and a yellow tap each end
# with the ball at rest on a chunk's grass or road (not on the floor under them) and the result popup
# open. The six shots of a frame rate run side by side.
set -u
sixer=$1
source "$(dirname "$0")/lib/common.bash"
seed="$(dirname "$sixer")/tests/seed_save"
"$seed" "$tmp/top" mainLevel=10 strngthLevel=25 speedLevel=25 bounceLevel=25 currSelectedWeapon=9 \
    currSelectedBallWeapon=9 || fail "seeding the top save failed"

run() {  # fps save tap lo hi
    local name="$1-$2-$3" dir="$tmp/$1-$2-$3"
    mkdir -p "$dir/data"
    [ "$2" = top ] && cp "$tmp/top/USERMODEL.sav" "$dir/data/"
    cat >"$dir/shot.txt" <<SCRIPT
wait-state METERTAP 20
wait 1.1
wait-marker $4 $5 10
tap
wait-state RESULTUI 120
dump $dir/result.json
SCRIPT
    "$sixer" --headless --frames-per-second "$1" --data-dir "$dir/data" --script "$dir/shot.txt" --quiet \
        >"$dir/out.txt" 2>&1 || { echo "$name: exit $? $(tail -n1 "$dir/out.txt")" >"$dir/fail"; return; }
    python3 - "$dir/result.json" "$name" >"$dir/fail" <<'PY' && rm "$dir/fail"
import json, sys
d = json.load(open(sys.argv[1]))
y, v = d["ball"]["position"][1], d["ball"]["velocity"]
# The grass and road tops are at -13.5; the ball's radius is 0.3; the floor is 5 cm lower. A ball
# slower than 5 m/s is stopped once the ground is within its 0.6 m probe, so the last small hop may
# end a little above its resting height, never below it.
if d["state"] != "RESULTUI" or not -13.21 <= y <= -13.5 + 0.6 or any(v) or d["lastShotDistance"] <= 0:
    print(f"{sys.argv[2]}: {d['state']}, ball at height {y} moving {v}, {d['lastShotDistance']} m")
    sys.exit(1)
print(f"{sys.argv[2]}: {d['lastShotDistance']} m")
PY
}

for fps in 10 15 30 60; do
    for save in start top; do
        run "$fps" "$save" perfect -3 3 &
        run "$fps" "$save" green 20 30 &
        run "$fps" "$save" yellow -65 -55 &
    done
    wait
done
failed=$(cat "$tmp"/*/fail 2>/dev/null)
[ -z "$failed" ] || fail "shots that did not end at rest on the ground with the result shown:
$failed"
echo "sweep: 24 shots landed and reached the result"
