#!/usr/bin/env bash
# Files in the data directory: a damaged preference file is kept aside and named, and the game
# starts with defaults; a run leaves no temporary files behind; a file that cannot be read at all
# stops the start and is left as it is; a second game on the same directory is turned away.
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
ls "$tmp/data" | grep -q '\.tmp-' && fail "temporary files were left behind: $(ls "$tmp/data")"

# Unreadable is not damaged: exit 2, a clear message, nothing renamed or written. A folder, a pipe or
# a link to an endless device in the file's place is unreadable (and neither blocks nor fills the
# memory).
for file in USERMODEL.sav preferences.json; do
  for kind in folder:"is a directory" pipe:"is not a regular file" zero:"is not a regular file"; do
    rm -rf "$tmp/u"; mkdir -p "$tmp/u"
    case ${kind%%:*} in
      folder) mkdir "$tmp/u/$file" ;;
      pipe) mkfifo "$tmp/u/$file" ;;
      zero) ln -s /dev/zero "$tmp/u/$file" ;;
    esac
    out=$(timeout 60 "$sixer" --headless --max-seconds 1 --data-dir "$tmp/u" --quiet 2>&1); rc=$?
    [ $rc -eq 2 ] || fail "$file as a ${kind%%:*} should stop the start with exit 2, got $rc: $out"
    grep -q "$tmp/u/$file: ${kind#*:}" <<<"$out" || fail "the message should name $file (${kind%%:*}): $out"
    [ -e "$tmp/u/$file" ] && ! ls "$tmp/u" | grep -q damaged || fail "nothing should be moved aside: $(ls "$tmp/u")"
  done
done
if [ "$(id -u)" -ne 0 ]; then  # root reads everything
  rm -rf "$tmp/p"; "$sixer" --headless --max-seconds 1 --data-dir "$tmp/p" --quiet || fail "a first run failed"
  cp "$tmp/p/USERMODEL.sav" "$tmp/good.sav"
  chmod 000 "$tmp/p/USERMODEL.sav"
  out=$("$sixer" --headless --max-seconds 1 --data-dir "$tmp/p" --quiet 2>&1); rc=$?
  chmod 644 "$tmp/p/USERMODEL.sav"
  [ $rc -eq 2 ] && grep -q "Permission denied" <<<"$out" || fail "an unreadable save should exit 2 (got $rc): $out"
  cmp -s "$tmp/p/USERMODEL.sav" "$tmp/good.sav" || fail "the unreadable save was changed"
  chmod 000 "$tmp/p"
  out=$("$sixer" --headless --max-seconds 1 --data-dir "$tmp/p" --quiet 2>&1); rc=$?
  chmod 755 "$tmp/p"
  [ $rc -eq 2 ] && grep -q "cannot use the data directory" <<<"$out" || fail "a closed data directory should exit 2 (got $rc): $out"
fi

# One game per data directory: the second names the first's process and exits 2.
"$sixer" --headless --max-seconds 100000 --data-dir "$tmp/data" --quiet &
first=$!
for _ in $(seq 100); do [ "$(cat "$tmp/data/sixer.lock" 2>/dev/null)" = "$first" ] && break; sleep 0.1; done
out=$("$sixer" --headless --max-seconds 1 --data-dir "$tmp/data" --quiet 2>&1); rc=$?
kill $first; wait $first 2>/dev/null
[ $rc -eq 2 ] || fail "a second game on one data directory should exit 2, got $rc: $out"
grep -q "in use by another sixer (process $first)" <<<"$out" || fail "the message should name process $first: $out"
"$sixer" --headless --max-seconds 1 --data-dir "$tmp/data" --quiet || fail "the lock should go with the killed game"
echo "persist: all checks passed"
