#!/usr/bin/env bash
# The command-line contract: exit codes and messages for good and bad input.
set -u
sixer=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$sixer" --headless --max-seconds 2 --data-dir "$tmp/data" --quiet || fail "a two-second headless run should exit 0"
[ -d "$tmp/data" ] || fail "the data directory should be created"

out=$("$sixer" --headless --bogus 2>&1); rc=$?
[ $rc -eq 2 ] || fail "a bad flag should exit 2, not $rc"
grep -q -- "--bogus" <<<"$out" || fail "the message should name the bad flag: $out"

out=$("$sixer" --headless --frames-per-second zero 2>&1); rc=$?
[ $rc -eq 2 ] || fail "a bad value should exit 2, not $rc"

printf 'wait 0.1\n# a comment\n\njump high\n' >"$tmp/bad.txt"
out=$("$sixer" --headless --data-dir "$tmp/data" --script "$tmp/bad.txt" 2>&1); rc=$?
[ $rc -eq 2 ] || fail "an unknown script command should exit 2, not $rc"
grep -q "bad.txt:4: unknown command 'jump'" <<<"$out" || fail "the message should name the line: $out"

# A misspelt state is refused before the run, not waited for until the timeout.
printf 'wait 0.1\nwait-state METERTAP\nwait-state metertap 5\n' >"$tmp/state.txt"
out=$("$sixer" --headless --data-dir "$tmp/data" --script "$tmp/state.txt" 2>&1); rc=$?
[ $rc -eq 2 ] || fail "an unknown state should exit 2, not $rc"
grep -q "state.txt:3: unknown state 'metertap' (the states are START, METERTAP, " <<<"$out" ||
  fail "the message should name the line and the states: $out"

printf 'wait 0.5\nwait-frames 3\ntap\nkey space\nquit\nwait 100\n' >"$tmp/good.txt"
"$sixer" --headless --data-dir "$tmp/data" --script "$tmp/good.txt" --quiet || fail "a good script should exit 0"

# Careless input is refused plainly: a folder as the script, a key the game does not know, a number
# that is not decimal; what is echoed is cut short and its control bytes escaped.
out=$("$sixer" --headless --data-dir "$tmp/data" --script "$tmp" 2>&1); rc=$?
[ $rc -eq 2 ] && grep -q "$tmp: is a directory, not a script" <<<"$out" || fail "a folder as the script should exit 2 ($rc): $out"
printf 'key spcae
' >"$tmp/key.txt"
out=$("$sixer" --headless --data-dir "$tmp/data" --script "$tmp/key.txt" 2>&1); rc=$?
[ $rc -eq 2 ] && grep -q "key.txt:1: unknown key 'spcae' (the keys are space, escape, " <<<"$out" ||
  fail "an unknown key should exit 2 naming the keys ($rc): $out"
for n in 0x10 inf nan 1e999 12abc; do
  out=$("$sixer" --headless --data-dir "$tmp/data" --max-seconds $n 2>&1); rc=$?
  [ $rc -eq 2 ] || fail "--max-seconds $n should be refused, got $rc: $out"
  printf 'wait %s\n' $n >"$tmp/num.txt"
  out=$("$sixer" --headless --data-dir "$tmp/data" --script "$tmp/num.txt" 2>&1); rc=$?
  [ $rc -eq 2 ] || fail "'wait $n' should be refused, got $rc: $out"
done
long=$(head -c 100000 /dev/zero | tr '\0' x)
out=$("$sixer" --headless "--$long" 2>&1); rc=$?
[ $rc -eq 2 ] && [ ${#out} -lt 400 ] || fail "a long bad flag should be cut in the message (${#out} bytes, exit $rc)"
printf 'tap\njump\001\033[31mred\n' >"$tmp/ctl.txt"
out=$("$sixer" --headless --data-dir "$tmp/data" --script "$tmp/ctl.txt" 2>&1); rc=$?
[ $rc -eq 2 ] && grep -qF 'unknown command '"'"'jump\x01\x1b[31mred'"'" <<<"$out" || fail "control bytes should be escaped: $out"

# Scripts are streamed: commands past the first few hundred still run, and a bad line far down is
# still refused before the run.
{ for _ in $(seq 700); do echo "wait-frames 1"; done; echo "dump $tmp/late.json"; } >"$tmp/long.txt"
"$sixer" --headless --data-dir "$tmp/data" --script "$tmp/long.txt" --quiet || fail "a long script should run"
[ -s "$tmp/late.json" ] || fail "the command after 700 others should run"
{ cat "$tmp/long.txt"; echo "wait-state metertap"; } >"$tmp/longbad.txt"
out=$("$sixer" --headless --data-dir "$tmp/data" --script "$tmp/longbad.txt" --log "$tmp/longbad.log" 2>&1); rc=$?
[ $rc -eq 2 ] && grep -q "longbad.txt:702: unknown state 'metertap'" <<<"$out" || fail "a bad late line should be refused ($rc): $out"
[ ! -s "$tmp/longbad.log" ] || fail "a refused script should run nothing: $(head -3 "$tmp/longbad.log")"

# SIGTERM, SIGINT and SIGHUP end a game the way Escape does: the saves are written on the way out,
# the log says so, and the exit code is 128 + the signal's number. (Job control, so a background
# game is not started with SIGINT ignored.)
set -m
for case in TERM:143 INT:130 HUP:129; do
  sig=${case%:*} want=${case#*:}
  : >"$tmp/sig.log"
  "$sixer" --headless --data-dir "$tmp/sig-$sig" --log "$tmp/sig.log" --max-seconds 100000 --quiet &
  pid=$!
  for _ in $(seq 1200); do grep -q METERTAP "$tmp/sig.log" && break; sleep 0.05; done  # up to a minute (sanitizers)
  kill -$sig $pid; wait $pid; rc=$?
  [ $rc -eq $want ] || fail "SIG$sig should end the game with $want, not $rc"
  tail -n1 "$tmp/sig.log" | grep -qx "sixer: ended by SIG$sig" || fail "the log should end with SIG$sig: $(tail -n2 "$tmp/sig.log")"
  [ -s "$tmp/sig-$sig/USERMODEL.sav" ] || fail "the progress should be saved after SIG$sig"
done
set +m
# A reader that goes away early does not end the game: it plays the script to its end.
printf 'wait-state METERTAP 30\nwait 1.2\ntap\nwait-state RESULTUI 60\ndump %s/piped-out.json\n' "$tmp" >"$tmp/pipe.txt"
"$sixer" --headless --data-dir "$tmp/sig-pipe" --script "$tmp/pipe.txt" 2>&1 | head -n1 >/dev/null
rc=${PIPESTATUS[0]}
[ $rc -eq 0 ] && [ -s "$tmp/piped-out.json" ] || fail "a closed pipe should not end the game ($rc)"

# Lines the game can never satisfy are refused before the run: the marker sweeps -75..75 degrees.
for range in "80 90" "-100 -76"; do
  printf 'wait-marker %s 5\n' "$range" >"$tmp/marker.txt"
  out=$("$sixer" --headless --data-dir "$tmp/data" --script "$tmp/marker.txt" 2>&1); rc=$?
  [ $rc -eq 2 ] && grep -q "marker.txt:1: the marker sweeps from -75 to 75 degrees" <<<"$out" ||
    fail "'wait-marker $range' should be refused before the run ($rc): $out"
done
printf 'wait-state METERTAP 10\nwait-marker 70 200 20\nquit\n' >"$tmp/marker.txt"
"$sixer" --headless --data-dir "$tmp/data" --script "$tmp/marker.txt" --quiet || fail "a range the marker reaches in part is good"

# The window's flags are refused headless (a headless run would silently not do them).
for flag in "--fullscreen" "--fps-log" "--window-size 540x960" "--msaa 4" "--render-scale 0.5" "--screenshot x.png"; do
  out=$("$sixer" --headless --data-dir "$tmp/data" $flag 2>&1); rc=$?
  [ $rc -eq 2 ] && grep -q -- "${flag%% *} needs the window: headless runs draw nothing" <<<"$out" ||
    fail "'$flag' should be refused headless ($rc): $out"
done

# The default data folder: an absolute XDG_DATA_HOME, else ~/.local/share (a relative XDG_DATA_HOME is
# ignored, as the XDG rules say: it would move with the working directory). Nothing else is printed.
mkdir -p "$tmp/cwd"
out=$(cd "$tmp/cwd" && HOME="$tmp/home" XDG_DATA_HOME=relative "$sixer" --headless --max-seconds 1 --quiet 2>&1) ||
  fail "a relative XDG_DATA_HOME should not stop the game: $out"
[ -d "$tmp/home/.local/share/sixer" ] && [ ! -e "$tmp/cwd/relative" ] || fail "a relative XDG_DATA_HOME should be ignored"
[ -z "$out" ] || fail "a headless --quiet run should print nothing (no sound device is opened): $out"
HOME="$tmp/home" XDG_DATA_HOME="$tmp/xdg" "$sixer" --headless --max-seconds 1 --quiet || fail "XDG_DATA_HOME should work"
[ -d "$tmp/xdg/sixer" ] || fail "an absolute XDG_DATA_HOME should hold the data folder"

# A script from a pipe is read once and run whole; an endless or huge one, or an endless line, is
# refused instead of filling the memory; a text editor's byte-order mark is not part of line 1.
"$sixer" --headless --data-dir "$tmp/data" --script <(printf 'wait 0.1\ndump %s/piped.json\n' "$tmp") --quiet &&
  [ -s "$tmp/piped.json" ] || fail "a script from a pipe should run to its end"
out=$("$sixer" --headless --data-dir "$tmp/data" --script /dev/zero 2>&1); rc=$?
[ $rc -eq 2 ] && grep -q "/dev/zero: more than 64 MiB of script" <<<"$out" || fail "an endless script should be refused ($rc): $out"
head -c 5000 /dev/zero | tr '\0' a >"$tmp/longline.txt"
out=$("$sixer" --headless --data-dir "$tmp/data" --script "$tmp/longline.txt" 2>&1); rc=$?
[ $rc -eq 2 ] && grep -q "longline.txt:1: the line is longer than 4096 bytes" <<<"$out" || fail "a long line should be refused ($rc): $out"
printf '\xef\xbb\xbfwait 0.1\n' >"$tmp/bom.txt"
"$sixer" --headless --data-dir "$tmp/data" --script "$tmp/bom.txt" --quiet || fail "a byte-order mark should be skipped"

# Nothing the game writes when asked goes over the script or the data folder's own files (the save,
# the preferences): refused before anything is written, the files left as they were. Other files in
# the data folder may be written.
cp "$tmp/data/USERMODEL.sav" "$tmp/save-before"
printf 'wait 0.1\n' >"$tmp/keep.txt"
printf 'dump %s\n' "$tmp/data/USERMODEL.sav" >"$tmp/dumpsave.txt"
printf 'dump %s\n' "$tmp/dumpself.txt" >"$tmp/dumpself.txt"
for case in "--script $tmp/keep.txt --log $tmp/keep.txt|--log: '$tmp/keep.txt' is the script" \
  "--log $tmp/data/USERMODEL.sav|--log: '$tmp/data/USERMODEL.sav' is one of the game's own files in the data directory $tmp/data" \
  "--log $tmp/data/preferences.json|--log: '$tmp/data/preferences.json' is one of the game's own files" \
  "--script $tmp/dumpsave.txt|dumpsave.txt:1: dump: '$tmp/data/USERMODEL.sav' is one of the game's own files" \
  "--script $tmp/dumpself.txt|dumpself.txt:1: dump: '$tmp/dumpself.txt' is the script"; do
  args=${case%%|*} want=${case#*|}
  out=$("$sixer" --headless --data-dir "$tmp/data" $args 2>&1); rc=$?
  [ $rc -eq 2 ] && grep -qF -- "$want" <<<"$out" || fail "'$args' should be refused with '$want' ($rc): $out"
done
cmp -s "$tmp/data/USERMODEL.sav" "$tmp/save-before" && [ "$(cat "$tmp/keep.txt")" = "wait 0.1" ] ||
  fail "the save and the script should be left as they were"
"$sixer" --headless --data-dir "$tmp/data" --max-seconds 1 --log "$tmp/data/run.log" --quiet && [ -s "$tmp/data/run.log" ] ||
  fail "a log of its own in the data folder should be written"

"$sixer" --help | grep -q "wait-marker LO HI" || fail "--help should print the script contract"
echo "cli: all checks passed"
