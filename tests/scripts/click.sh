#!/usr/bin/env bash
# A click on a path that names no object fails the script with 2 and names the path.
set -u
sixer=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

printf 'wait 0.1\nclick Canvas/NoSuchPopup/CollectButton\nwait 1\n' >"$tmp/missing.txt"
out=$("$sixer" --headless --data-dir "$tmp/data" --script "$tmp/missing.txt" 2>&1); rc=$?
[ $rc -eq 2 ] || fail "a click on a missing path should exit 2, not $rc"
grep -q "missing.txt:2: click: nothing at the path 'Canvas/NoSuchPopup/CollectButton'" <<<"$out" ||
  fail "the message should name the line and the path: $out"
echo "click: all checks passed"
