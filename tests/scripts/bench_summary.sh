#!/usr/bin/env bash
# The goals table at the end of `make bench`: a met goal passes; a benchmark that reported an error,
# a goal missed or not measured, and a benchmark with no goal each fail it, saying which. A pattern
# covers every run it matches.
set -u
sixer=$1
source_dir=$2
source "$(dirname "$0")/lib/common.bash"
summary="$source_dir/scripts/bench-summary"
mkdir -p "$tmp/ok" "$tmp/bad"
cat >"$tmp/ok/a.json" <<'JSON'
{"benchmarks": [{"name": "BM_Fast", "run_name": "BM_Fast", "cpu_time": 3.0, "time_unit": "us"},
                {"name": "BM_Draw/1080/1920/real_time", "run_name": "BM_Draw/1080/1920/real_time", "x_floor": 1.5},
                {"name": "BM_Draw/540/960/real_time", "run_name": "BM_Draw/540/960/real_time", "x_floor": 2.5}]}
JSON
printf 'fast | BM_Fast | cpu_time | <= | 5 | us\ndrawn | BM_Draw/* | x_floor | <= | 3 | x\n' >"$tmp/goals.txt"
out=$("$summary" "$tmp/ok" "$tmp/goals.txt") || fail "met goals should pass: $out"
grep -q "drawn (540/960)" <<<"$out" || fail "a pattern should give a row per run it matches: $out"

cp "$tmp/ok/a.json" "$tmp/bad/a.json"
cat >"$tmp/bad/b.json" <<'JSON'
{"benchmarks": [{"name": "BM_Broken", "run_name": "BM_Broken", "error_occurred": true,
                 "error_message": "no object template is named 'X'"},
                {"name": "BM_Stray", "run_name": "BM_Stray", "cpu_time": 1.0}]}
JSON
printf 'broken | BM_Broken | cpu_time | <= | 5 | us\nslow | BM_Fast | cpu_time | <= | 1 | us\nmissing | BM_Gone | cpu_time | <= | 1 | us\n' >>"$tmp/goals.txt"
out=$("$summary" "$tmp/bad" "$tmp/goals.txt")
rc=$?
[ $rc -eq 1 ] || fail "a failed benchmark, a missed goal and a benchmark without a goal should exit 1, not $rc"
grep -q "broken .*failed: no object template is named 'X'.*NO" <<<"$out" || fail "the failed benchmark should say why: $out"
grep -q "slow .*NO" <<<"$out" || fail "a missed goal should say NO: $out"
grep -q "missing .*not measured.*NO" <<<"$out" || fail "a goal nothing measured should say so: $out"
grep -q "BM_Stray has no goal" <<<"$out" || fail "a benchmark without a goal should be named: $out"
echo ok
