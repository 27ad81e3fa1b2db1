#!/usr/bin/env bash
# A whole shot headless: the pickups laid along it pay into the wallet exactly once each, the ones
# left are gone when the result opens, and the boosters are gone at the next meter.
set -u
sixer=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cat >"$tmp/shot.txt" <<SCRIPT
wait-state METERTAP 30
wait 1.2
dump $tmp/start.json
wait-marker -6 6 10
tap
wait-state BALLDISTANCEUI 90
dump $tmp/rest.json
wait-state RESULTUI 10
dump $tmp/result.json
wait 1.5
click Canvas/ResultPopup/Panel/CollectButton
wait-state METERTAP 30
wait 0.1
dump $tmp/next.json
SCRIPT
"$sixer" --headless --seed 7 --data-dir "$tmp/data" --script "$tmp/shot.txt" --log "$tmp/log.txt" --quiet ||
    fail "the shot script should run to its end (exit $?)"

python3 - "$tmp" "$2/content/data/GameData.json" <<'PY' || exit 1
import json, sys
d = sys.argv[1]
per_coin = json.load(open(sys.argv[2]))["diamondInfo"]["perCoinAmount"]
start, rest, result, nxt = (json.load(open(f"{d}/{n}.json")) for n in ("start", "rest", "result", "next"))
coins, diamonds = result["pickups"]["coinsCollected"], result["pickups"]["diamondsCollected"]
if coins + diamonds == 0:
    sys.exit("FAIL: the shot collected no pickups")
got_coins = result["progress"]["currCoin"] - start["progress"]["currCoin"]
got_diamonds = result["progress"]["currDiamond"] - start["progress"]["currDiamond"]
if got_coins != per_coin * coins or got_diamonds != diamonds:
    sys.exit(f"FAIL: {coins} coins and {diamonds} diamonds paid {got_coins} coins and {got_diamonds} diamonds")
if result["pickups"]["inWorld"] != 0:
    sys.exit(f"FAIL: {result['pickups']['inWorld']} pickups are left when the result opens")
if nxt["pickups"]["boostersInWorld"] != 0 or nxt["pickups"]["boosterUsed"]:
    sys.exit("FAIL: the boosters of the last shot are still there at the next meter")
print(f"pickups: {coins} coins and {diamonds} diamonds paid exactly once; {rest['lastShotDistance']} m")
PY
