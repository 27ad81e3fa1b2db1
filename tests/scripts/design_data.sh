#!/usr/bin/env bash
# The design file is read at start from the content directory; a broken one stops the game with 2.
set -u
sixer=$1
source_dir=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "design_data: $*" >&2; exit 1; }

"$sixer" --help | grep -q -- "--content-dir DIR" || fail "--help should document --content-dir"

mkdir -p "$tmp/content/data"
cp "$source_dir/content/data/GameData.json" "$tmp/content/data/"
"$sixer" --headless --max-seconds 0.5 --data-dir "$tmp/data" --content-dir "$tmp/content" --quiet ||
  fail "the shipped design file should start the game"

# Without the ROAD physics row the game refuses to start and says why.
python3 - "$tmp/content/data/GameData.json" <<'PY'
import json, sys
path = sys.argv[1]
data = json.load(open(path))
data["physicsValueContainerList"] = [r for r in data["physicsValueContainerList"] if r["objectType"] != "ROAD"]
json.dump(data, open(path, "w"), indent=2)
PY
out=$("$sixer" --headless --max-seconds 0.5 --data-dir "$tmp/data" --content-dir "$tmp/content" 2>&1); rc=$?
[[ $rc -eq 2 ]] || fail "a design file without ROAD should exit 2, got $rc"
grep -q "GameData.json: physicsValueContainerList: no row for ROAD" <<<"$out" || fail "message should name ROAD: $out"

printf '{\n  "minBounceAngle": 10,\n  oops\n}\n' >"$tmp/content/data/GameData.json"
out=$("$sixer" --headless --max-seconds 0.5 --data-dir "$tmp/data" --content-dir "$tmp/content" 2>&1); rc=$?
[[ $rc -eq 2 ]] || fail "a syntax error should exit 2, got $rc"
grep -q "GameData.json:3:3: syntax error" <<<"$out" || fail "message should give line and column: $out"

out=$("$sixer" --headless --max-seconds 0.5 --data-dir "$tmp/data" --content-dir "$tmp/nowhere" 2>&1); rc=$?
[[ $rc -eq 2 ]] || fail "a missing content directory should exit 2, got $rc"
exit 0
