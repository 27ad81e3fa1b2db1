#!/usr/bin/env bash
# Files in the data directory: a damaged preference file is kept aside and named, and the game
# starts with defaults; a run leaves no temporary files behind.
set -u
sixer=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir -p "$tmp/data"
printf '{"format": "sixer-preferences", "version": 1, "int": {"SOUND_ON": ' >"$tmp/data/preferences.json"
out=$("$sixer" --headless --max-seconds 1 --data-dir "$tmp/data" --quiet 2>&1); rc=$?
[ $rc -eq 0 ] || fail "a damaged preference file should not stop the game (exit $rc): $out"
grep -q "$tmp/data/preferences.json.damaged" <<<"$out" || fail "the warning should name the kept copy: $out"
cmp -s "$tmp/data/preferences.json.damaged" <(printf '{"format": "sixer-preferences", "version": 1, "int": {"SOUND_ON": ') \
  || fail "the damaged file should be kept as it was"

out=$("$sixer" --headless --max-seconds 1 --data-dir "$tmp/data" --quiet 2>&1)
grep -q "damaged" <<<"$out" && fail "a second run should find nothing damaged: $out"
ls "$tmp/data" | grep -q '\.tmp$' && fail "temporary files were left behind: $(ls "$tmp/data")"
echo "persist: all checks passed"
