#!/usr/bin/env bash
# Offline earnings end to end with --clock: a run notes the time, a run an hour later pays the
# OFFLINE level's rate for that hour (saved before anything else happens), a run with the clock set
# back pays nothing, and a headless run without --clock never pays.
set -u
sixer=$1
source "$(dirname "$0")/lib/common.bash"
read_save="$(dirname "$sixer")/tests/read_save"
printf 'wait-state METERTAP 20\nwait 2\nquit\n' >"$tmp/quit.txt"
run() {  # clock (or -) log
    local clock=()
    [ "$1" = - ] || clock=(--clock "$1")
    "$sixer" --headless --data-dir "$tmp/d" "${clock[@]}" --script "$tmp/quit.txt" --log "$tmp/$2" --quiet ||
        fail "the run with clock $1 failed"
}
coins() { "$read_save" "$tmp/d" | sed 's/.*currCoin=\([0-9]*\).*/\1/'; }
t0=1700000000
run $t0 first.log
[ "$(coins)" = 500 ] || fail "a first start paid something: $(coins) coins"
# The first run ended about 3 s after t0 (the loading screen and the wait): an hour later pays 60
# minutes at the level-1 rate of 1 coin a minute.
run $((t0 + 3603)) second.log
grep -q "Offline earnings: 60 coins for 1 h 00 min" "$tmp/second.log" || fail "no hour's pay: $(grep -i offline "$tmp/second.log")"
[ "$(coins)" = 560 ] || fail "the hour's 60 coins are not saved: $(coins)"
run $((t0 + 100)) back.log
grep -q "the clock is behind the time last seen; nothing paid" "$tmp/back.log" || fail "a clock set back was not noticed"
[ "$(coins)" = 560 ] || fail "a clock set back paid: $(coins)"
run - plain.log
grep -qi "offline earnings" "$tmp/plain.log" && fail "a headless run without --clock read a clock"
[ "$(coins)" = 560 ] || fail "a headless run without --clock paid: $(coins)"
"$sixer" --clock x 2>"$tmp/err" && fail "--clock x was accepted"
grep -q -- "--clock" "$tmp/err" || fail "a bad --clock is not named: $(cat "$tmp/err")"
echo "offline: an hour pays 60 coins, a clock set back and a run without a clock pay nothing"
