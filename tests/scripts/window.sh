#!/usr/bin/env bash
# The window's command line: no display, screenshots headless and in a window.
set -u
sixer=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Without a display the game says so in one line and plays its automatic round headless.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$sixer" --data-dir "$tmp/data" --quiet 2>&1); rc=$?
head -n1 <<<"$out" | grep -q "^sixer: no display.*playing one automatic round headless instead$" ||
  fail "the first line should say there is no display: $out"
[ $rc -eq 0 ] || fail "the automatic round should be played (exit 0), not $rc: $out"
grep -q "^automatic round: played$" <<<"$out" || fail "the automatic round should say it was played: $out"
grep -q "^  states: START -> METERTAP -> BallCOME -> BALLHIT -> .*RESULTUI -> .*METERTAP$" <<<"$out" ||
  fail "the round should go through its states back to the meter: $out"
grep -Eq "^  distance: [0-9]+ m$" <<<"$out" || fail "the shot's distance should be reported: $out"
grep -Eq "^  coins: [0-9]+ before, [0-9]+ after$" <<<"$out" || fail "the coins should be reported: $out"
before=$(sed -nE 's/^  coins: ([0-9]+) before.*/\1/p' <<<"$out"); after=$(sed -nE 's/.* ([0-9]+) after$/\1/p' <<<"$out")
[ "$after" -gt "$before" ] || fail "the collected reward should raise the coins: $out"

# A script or a screenshot in the window without a display is refused plainly.
printf 'wait 0.1\n' >"$tmp/wait.txt"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$sixer" --data-dir "$tmp/data" --script "$tmp/wait.txt" 2>&1); rc=$?
[ $rc -eq 2 ] || fail "a window script without a display should exit 2, not $rc"
grep -q "needs a display" <<<"$out" || fail "the message should say a display is needed: $out"

# Headless runs draw nothing: the screenshot command and flag fail with exit 2.
printf 'wait 0.1\nscreenshot %s/shot.png\n' "$tmp" >"$tmp/shot.txt"
out=$("$sixer" --headless --data-dir "$tmp/data" --script "$tmp/shot.txt" 2>&1); rc=$?
[ $rc -eq 2 ] || fail "a headless screenshot should exit 2, not $rc"
grep -q "shot.txt:2: screenshot: headless runs draw nothing" <<<"$out" || fail "the message should say why: $out"
[ ! -e "$tmp/shot.png" ] || fail "no picture should be written headless"
out=$("$sixer" --headless --screenshot "$tmp/flag.png" 2>&1); rc=$?
[ $rc -eq 2 ] || fail "--screenshot with --headless should exit 2, not $rc"

# The window's flags: a bad value is refused with the flag and the value.
for bad in "--window-size 540" "--window-size 0x960" "--window-size 540x960x2" "--msaa 3" "--msaa -1" \
  "--render-scale 0.1" "--render-scale 2" "--render-scale half"; do
  out=$("$sixer" --headless $bad 2>&1); rc=$?
  [ $rc -eq 2 ] || fail "'$bad' should exit 2, not $rc"
  grep -q -- "${bad%% *} takes .*'${bad#* }'" <<<"$out" || fail "the message should name '$bad': $out"
done

# The window's libraries come with its module, which only a window loads: a headless run maps none.
LD_DEBUG=files "$sixer" --headless --data-dir "$tmp/data" --script "$tmp/wait.txt" --quiet 2>"$tmp/libs.txt" ||
  fail "a headless run should exit 0: $(grep -v "^ *[0-9]*:" "$tmp/libs.txt")"
grep -q "file=libBulletDynamics" "$tmp/libs.txt" || fail "the loader's list should name the libraries loaded"
loaded=$(grep -Eo "file=[^ ]*(SDL2|epoxy|libGL|sixer-window)[^ ]*" "$tmp/libs.txt" | sort -u)
[ -z "$loaded" ] || fail "a headless run should load none of the window's libraries: $loaded"

# A binary without its window module still plays headless, and refuses a window naming the file.
mkdir "$tmp/alone" && cp "$sixer" "$tmp/alone/sixer"
"$tmp/alone/sixer" --headless --data-dir "$tmp/alone-data" --script "$tmp/wait.txt" --quiet ||
  fail "a binary without its window module should still run headless"
out=$("$tmp/alone/sixer" --data-dir "$tmp/alone-data" --script "$tmp/wait.txt" 2>&1); rc=$?
[ $rc -eq 2 ] || fail "a window script without the window module should exit 2, not $rc: $out"
grep -q "^sixer: cannot load the window's code: $tmp/alone/sixer-window.so: .*; run with --headless" <<<"$out" ||
  fail "the message should name the missing module: $out"

if [[ -z "${DISPLAY:-}" ]]; then
  echo "window: no display, window checks skipped (run under xvfb-run)"
  exit 0
fi
# In the window the script's screenshot and the flag's both write PNG files.
LIBGL_ALWAYS_SOFTWARE=1 "$sixer" --data-dir "$tmp/data" --script "$tmp/shot.txt" --screenshot "$tmp/last.png" --quiet \
  2>"$tmp/window.err" || fail "a window script with a screenshot should exit 0"
# Without a sound card the game says so once; the sound library's own chatter is not passed on.
! grep -q "^ALSA lib" "$tmp/window.err" || fail "ALSA's own lines should not reach stderr: $(cat "$tmp/window.err")"
for f in shot last; do
  head -c 8 "$tmp/$f.png" | od -An -tx1 | grep -q "89 50 4e 47 0d 0a 1a 0a" || fail "$f.png should be a PNG file"
done
# A window of a given size, its 3D view scaled and multisampled: the frame-time log once a second,
# the start-up time, and screenshots at the game's size.
png_size() { od -An -j16 -N8 -tu1 "$1" | awk '{print $3*256+$4 "x" $7*256+$8}'; }
printf 'wait 2.2\nscreenshot %s/small.png\n' "$tmp" >"$tmp/small.txt"
LIBGL_ALWAYS_SOFTWARE=1 "$sixer" --data-dir "$tmp/data" --script "$tmp/small.txt" --window-size 270x480 \
  --render-scale 0.5 --msaa 2 --fps-log --log "$tmp/fps.log" --quiet || fail "a window with its flags should exit 0"
[ "$(png_size "$tmp/small.png")" = 270x480 ] || fail "the screenshot should be 270x480, not $(png_size "$tmp/small.png")"
[ "$(grep -Ec '^.*fps: [0-9]+ frames, mean [0-9.]+ ms, worst [0-9.]+ ms, busy [0-9.]+ ms; memory: ' "$tmp/fps.log")" -ge 2 ] ||
  fail "--fps-log should log the frame times once a second: $(cat "$tmp/fps.log")"
grep -q "first frame drawn [0-9]* ms after the process started" "$tmp/fps.log" || fail "the start-up time should be logged"
grep -q "drawing with .*: 2x multisampling, 3D view at 0.50 of the screen" "$tmp/fps.log" ||
  fail "the log should say how frames are drawn: $(cat "$tmp/fps.log")"
# SIGTERM ends the window the way its close button does (the game's handler, not SDL's).
LIBGL_ALWAYS_SOFTWARE=1 "$sixer" --data-dir "$tmp/sig" --log "$tmp/sig.log" --quiet &
pid=$!
for _ in $(seq 1200); do grep -q METERTAP "$tmp/sig.log" 2>/dev/null && break; sleep 0.05; done  # up to a minute (sanitizers)
kill -TERM $pid; wait $pid; rc=$?
[ $rc -eq 143 ] && tail -n1 "$tmp/sig.log" | grep -qx "sixer: ended by SIGTERM" ||
  fail "SIGTERM should end the window through the game's quit ($rc): $(tail -n2 "$tmp/sig.log")"
echo "window: all checks passed"
