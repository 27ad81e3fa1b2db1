#!/usr/bin/env bash
# Files in the data directory: a damaged preference file is kept aside and named, and the game
# starts with defaults; a run leaves no temporary files behind; a file that cannot be read at all
# stops the start and is left as it is; a second game on the same directory is turned away; huge
# files, links, foreign leftovers and folders, a growing script, a full log and failing saves.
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
# Hostile and careless files. A save or preference file far larger than the game writes (a sparse
# 40 GB one) is damaged: kept aside unread, and the game starts.
for file in USERMODEL.sav preferences.json; do
  rm -rf "$tmp/h"; mkdir -p "$tmp/h"
  truncate -s 40G "$tmp/h/$file"
  out=$(timeout 60 "$sixer" --headless --max-seconds 1 --data-dir "$tmp/h" --quiet 2>&1); rc=$?
  [ $rc -eq 0 ] || fail "a 40 GB $file should be set aside, not stop the game ($rc): $out"
  [ "$(stat -c %s "$tmp/h/$file.damaged")" = 42949672960 ] && grep -q "is 42949672960 bytes" <<<"$out" ||
    fail "a 40 GB $file should be kept aside and named: $out $(ls -l "$tmp/h")"
done

# Links and leftovers: a --log that is a hard link of the save is refused; a lock file that is a
# link (symbolic or hard) to the save stops the start and leaves the save whole; the start-up sweep
# removes the game's own temporary files and nobody else's.
rm -rf "$tmp/l" "$tmp/else"; mkdir -p "$tmp/l" "$tmp/else"
"$sixer" --headless --max-seconds 1 --data-dir "$tmp/l" --quiet || fail "a first run failed"
cp "$tmp/l/USERMODEL.sav" "$tmp/good.sav"
ln "$tmp/l/USERMODEL.sav" "$tmp/else/x.log"
out=$("$sixer" --headless --max-seconds 1 --data-dir "$tmp/l" --log "$tmp/else/x.log" 2>&1); rc=$?
[ $rc -eq 2 ] && grep -q "is a link to USERMODEL.sav, one of the game's own files" <<<"$out" ||
  fail "a log that is a hard link of the save should be refused ($rc): $out"
rm "$tmp/l/sixer.lock"; ln -s USERMODEL.sav "$tmp/l/sixer.lock"
out=$("$sixer" --headless --max-seconds 1 --data-dir "$tmp/l" 2>&1); rc=$?
[ $rc -eq 2 ] && grep -q "sixer.lock: is a symbolic link" <<<"$out" || fail "a symlinked lock should stop the start ($rc): $out"
rm "$tmp/l/sixer.lock"; ln "$tmp/l/USERMODEL.sav" "$tmp/l/sixer.lock"
out=$("$sixer" --headless --max-seconds 1 --data-dir "$tmp/l" 2>&1); rc=$?
[ $rc -eq 2 ] && grep -q "sixer.lock: has other names" <<<"$out" || fail "a hard-linked lock should stop the start ($rc): $out"
cmp -s "$tmp/l/USERMODEL.sav" "$tmp/good.sav" || fail "the save changed through its link"
rm "$tmp/l/sixer.lock"
for name in thesis.tex.tmp-Qz9x0a USERMODEL.sav.tmp-Ab12Cd preferences.json.tmp-Zz99zz; do echo x >"$tmp/l/$name"; done
"$sixer" --headless --max-seconds 1 --data-dir "$tmp/l" --quiet || fail "a run with leftovers failed"
[ -e "$tmp/l/thesis.tex.tmp-Qz9x0a" ] || fail "the sweep removed a file that is not the game's"
[ ! -e "$tmp/l/USERMODEL.sav.tmp-Ab12Cd" ] && [ ! -e "$tmp/l/preferences.json.tmp-Zz99zz" ] ||
  fail "the sweep should remove the game's own leftovers: $(ls "$tmp/l")"

# A data directory of someone else's files is refused (the files named) unless it holds a save; the
# root folder and the home folder are never used.
rm -rf "$tmp/f"; mkdir -p "$tmp/f"; echo x >"$tmp/f/thesis.tex"
out=$("$sixer" --headless --max-seconds 1 --data-dir "$tmp/f" 2>&1); rc=$?
[ $rc -eq 2 ] && grep -q "holds files that are not the game's ('thesis.tex') and no save" <<<"$out" ||
  fail "a folder of foreign files should be refused ($rc): $out"
[ "$(ls "$tmp/f")" = thesis.tex ] || fail "nothing should be written in a refused folder: $(ls "$tmp/f")"
cp "$tmp/good.sav" "$tmp/f/USERMODEL.sav"
"$sixer" --headless --max-seconds 1 --data-dir "$tmp/f" --quiet || fail "a folder that holds a save is the player's"
for dir in / "$tmp/home"; do
  mkdir -p "$tmp/home"
  out=$(HOME="$tmp/home" "$sixer" --headless --max-seconds 1 --data-dir "$dir" 2>&1); rc=$?
  [ $rc -eq 2 ] && grep -q "refusing the data directory" <<<"$out" || fail "--data-dir $dir should be refused ($rc): $out"
done
[ ! -e /USERMODEL.sav ] && [ -z "$(ls "$tmp/home")" ] || fail "nothing should be written in / or the home folder"

# A script is read once: a line added while the game runs (here one that would write over the save)
# is never run.
printf 'wait 6000\n' >"$tmp/grow.txt"
"$sixer" --headless --data-dir "$tmp/l" --script "$tmp/grow.txt" --log "$tmp/grow.log" --quiet &
game=$!
# Once the round has started (its first line is in the log), the script has been read and checked.
for _ in $(seq 300); do [ -s "$tmp/grow.log" ] && break; sleep 0.05; done
printf 'dump %s\n' "$tmp/l/USERMODEL.sav" >>"$tmp/grow.txt"
wait $game || fail "the growing script's run failed"
cmp -s "$tmp/l/USERMODEL.sav" "$tmp/good.sav" || fail "a line added to the script while it ran was run"

# A newline in a path never splits a line of the log: the path's control bytes are escaped.
nl=$'\n'
mkdir -p "$tmp/new${nl}line"; printf '{' >"$tmp/new${nl}line/preferences.json"; printf 'bogus\n' >"$tmp/bad${nl}name.txt"
out=$("$sixer" --headless --max-seconds 1 --data-dir "$tmp/new${nl}line" --quiet 2>&1)
[ "$(wc -l <<<"$out")" = 1 ] && grep -qF 'new\x0aline/preferences.json is damaged' <<<"$out" || fail "a path's newline split the warning: $out"
out=$("$sixer" --headless --data-dir "$tmp/l" --script "$tmp/bad${nl}name.txt" 2>&1)
[ "$(wc -l <<<"$out")" = 1 ] && grep -qF 'bad\x0aname.txt:1:' <<<"$out" || fail "a path's newline split the script's error: $out"

# A log that cannot be written is said once and ends the run with 4; a run whose saves all failed
# says so and ends with 5.
rm -rf "$tmp/w"
out=$("$sixer" --headless --max-seconds 1 --data-dir "$tmp/w" --log /dev/full 2>&1); rc=$?
[ $rc -eq 4 ] && [ "$(grep -c "log: cannot write /dev/full" <<<"$out")" = 1 ] ||
  fail "a log on a full disk should be reported once with exit 4 ($rc): $out"
rm -rf "$tmp/w"
out=$(ulimit -f 0; "$sixer" --headless --max-seconds 1 --data-dir "$tmp/w" 2>&1); rc=$?
[ $rc -eq 5 ] && grep -q "USERMODEL.sav could not be saved (.*File too large); the changes since its last good write are lost" <<<"$out" ||
  fail "a run whose saves failed should say so and exit 5 ($rc): $out"
echo "persist: all checks passed"
