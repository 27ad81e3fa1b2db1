#!/usr/bin/env bash
# Replays: a recorded run plays back headless to the same log and dump, at its own frame rate; the
# rounds are kept in DATA/replays/ (the last 20); a replay that was changed, or comes from another
# version or design data, is refused saying which; a replay never touches the player's own save.
set -u
sixer=$1
source_dir=$2
source "$(dirname "$0")/lib/common.bash"
collect=Canvas/ResultPopup/Panel/CollectButton
printf 'dump %s/played.json\n' "$tmp" >"$tmp/dump.txt"

# Two rounds and a third begun, recorded; every frame rate replays at its own.
cat >"$tmp/rounds.txt" <<SCRIPT
$to_result
click $collect
wait-state METERTAP 30
wait 1
wait-marker -3 3
tap
wait-state RESULTUI 60
wait 1
click $collect
wait-state METERTAP 30
wait 1.5
tap
wait 0.5
dump $tmp/recorded.json
SCRIPT
for fps in 60 30; do
  rm -rf "$tmp/data" "$tmp/played.json"
  "$sixer" --headless --seed 5 --frames-per-second $fps --data-dir "$tmp/data" --script "$tmp/rounds.txt" \
    --log "$tmp/recorded.log" --record "$tmp/run.sixer-replay" --quiet 2>/dev/null ||
    fail "the recorded run at $fps frames a second should end normally"
  grep -qx "frame-rate $fps" "$tmp/run.sixer-replay" || fail "the replay should keep the frame rate $fps"
  "$sixer" --headless --replay "$tmp/run.sixer-replay" --script "$tmp/dump.txt" --log "$tmp/played.log" --quiet \
    2>/dev/null || fail "the replay at $fps frames a second should play"
  cmp -s "$tmp/recorded.log" "$tmp/played.log" || fail "the replay at $fps should log what the run logged"
  cmp -s "$tmp/recorded.json" "$tmp/played.json" || fail "the replay at $fps should end as the run did: $(diff "$tmp/recorded.json" "$tmp/played.json" | head -5)"
done

# The rounds are kept: the two finished, and the third, begun when the run ended.
kept=$(ls "$tmp/data/replays"/*.sixer-replay 2>/dev/null | wc -l)
[ "$kept" = 3 ] || fail "three rounds should be kept in replays/, found $kept"
first=$(ls "$tmp/data/replays"/*round0001.sixer-replay)
printf 'dump %s/round1.json\n' "$tmp" >"$tmp/dump1.txt"
"$sixer" --headless --replay "$first" --script "$tmp/dump1.txt" --quiet 2>/dev/null || fail "a kept round should play"
[ "$(json "$tmp/round1.json" state)" = METERTAP ] || fail "the first round's replay should end at the next meter"
[ "$(json "$tmp/round1.json" progress.currCoin)" -gt 0 ] || fail "the first round's replay should have earned coins"

# The folder keeps the last 20 replays.
rm -f "$tmp/data/replays"/*
for i in $(seq -w 1 25); do echo old >"$tmp/data/replays/20000101-0000$i-1-round0001.sixer-replay"; done
"$sixer" --headless --seed 5 --data-dir "$tmp/data" --script "$tmp/rounds.txt" --quiet 2>/dev/null ||
  fail "the run with a full replay folder should end normally"
[ "$(ls "$tmp/data/replays" | wc -l)" = 20 ] || fail "replays/ should keep 20 replays, has $(ls "$tmp/data/replays" | wc -l)"
[ "$(grep -l '^sixer-replay' "$tmp/data/replays"/* | wc -l)" = 3 ] || fail "the oldest replays should go first, the run's own three stay"

# A replay changed after it was recorded is refused, and where.
sed 's/^seed 5$/seed 6/' "$tmp/run.sixer-replay" >"$tmp/tampered.sixer-replay"
out=$("$sixer" --headless --replay "$tmp/tampered.sixer-replay" 2>&1); rc=$?
[ $rc = 2 ] || fail "a tampered replay should exit 2, got $rc"
grep -q "tampered.sixer-replay:[0-9]*: the checksum does not match: the replay was changed after it was recorded" <<<"$out" ||
  fail "the message should say the replay was changed: $out"
head -c 200 "$tmp/run.sixer-replay" >"$tmp/cut.sixer-replay"
out=$("$sixer" --headless --replay "$tmp/cut.sixer-replay" 2>&1); rc=$?
[ $rc = 2 ] && grep -q "cut.sixer-replay:" <<<"$out" || fail "a cut replay should be refused with its line: $out"

# Another version, or other design data: refused saying which, played with --replay-anyway.
python3 - "$tmp/run.sixer-replay" "$tmp/other.sixer-replay" <<'PY'
import sys
text = open(sys.argv[1]).read().split('\n')
text = [("game 9.9.9 90909" if l.startswith("game ") else l) for l in text if l and not l.startswith("check ")]
body = '\n'.join(text) + '\n'
h = 0xcbf29ce484222325
for b in body.encode():
    h = ((h ^ b) * 0x100000001b3) & 0xffffffffffffffff
open(sys.argv[2], 'w').write(body + 'check %016x\n' % h)
PY
out=$("$sixer" --headless --replay "$tmp/other.sixer-replay" 2>&1); rc=$?
[ $rc = 2 ] || fail "a replay of another version should exit 2, got $rc"
grep -q "other.sixer-replay: not replayed: it was recorded by sixer 9.9.9 90909, this is sixer " <<<"$out" ||
  fail "the message should name both versions: $out"
"$sixer" --headless --replay "$tmp/other.sixer-replay" --replay-anyway --quiet 2>/dev/null || fail "--replay-anyway should play it"
levels_every_shot "$source_dir" "$tmp/content"
out=$("$sixer" --headless --replay "$tmp/run.sixer-replay" --content-dir "$tmp/content" 2>&1); rc=$?
[ $rc = 2 ] || fail "a replay of other design data should exit 2, got $rc"
grep -q "not replayed: it was recorded with design data [0-9a-f]\{16\}, and $tmp/content/data/GameData.json is [0-9a-f]\{16\}" <<<"$out" ||
  fail "the message should name the design data: $out"

# The player's own save is never touched: the replay plays on a directory of its own.
mkdir -p "$tmp/xdg/sixer"
cp "$tmp/data/USERMODEL.sav" "$tmp/xdg/sixer/"
sum=$(md5sum <"$tmp/xdg/sixer/USERMODEL.sav")
XDG_DATA_HOME="$tmp/xdg" "$sixer" --headless --replay "$tmp/run.sixer-replay" --quiet 2>/dev/null || fail "the replay should play"
[ "$(md5sum <"$tmp/xdg/sixer/USERMODEL.sav")" = "$sum" ] || fail "a replay must not touch the player's save"
[ "$(ls "$tmp/xdg/sixer")" = USERMODEL.sav ] || fail "a replay must write nothing into the player's data"
out=$("$sixer" --headless --replay "$tmp/run.sixer-replay" --data-dir "$tmp/data" 2>&1); rc=$?
[ $rc = 2 ] && grep -q "already holds a game's USERMODEL.sav" <<<"$out" ||
  fail "a --data-dir with a save should be refused: $out"
"$sixer" --headless --replay "$tmp/run.sixer-replay" --data-dir "$tmp/fresh" --quiet 2>/dev/null &&
  [ -e "$tmp/fresh/USERMODEL.sav" ] || fail "a new --data-dir should take the replay's start"

# Bad flags and files say what and where.
for bad in "--replay-anyway" "--replay $tmp/run.sixer-replay --seed 3" "--replay $tmp/run.sixer-replay --frames-per-second 30" \
  "--replay $tmp/missing.sixer-replay" "--replay $tmp/dump.txt"; do
  out=$("$sixer" --headless $bad 2>&1); rc=$?
  [ $rc = 2 ] || fail "'$bad' should exit 2, got $rc: $out"
  grep -q -- "--replay\|missing.sixer-replay\|dump.txt:1: not a replay" <<<"$out" || fail "'$bad' should say why: $out"
done
echo ok
