#!/usr/bin/env bash
# A study on a two-worker Dask cluster (a local one, worker processes on 127.0.0.1), split into one
# player a shard, gives the same rounds.csv, study.json, summary.json and report as one run on this
# machine, byte for byte; so does a sweep; a worker whose sixer is not the driver's refuses its shard.
set -u
sixer=$1
tools="$(dirname "$0")/../../tools"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
/usr/bin/python3 -c "import distributed" 2>/dev/null || { echo "skipped: python3-distributed is missing"; exit 0; }

study=(--players 2 --rounds 3 --skill good,casual --policy balanced,cheapest --seed 9)
"$sixer" simulate "${study[@]}" --jobs 2 --out "$tmp/one" >/dev/null 2>&1 || fail "the single run failed"
"$sixer" simulate cluster --workers 2 --shard-players 1 study "${study[@]}" --out "$tmp/dask" >"$tmp/dask.txt" 2>&1 ||
    { cat "$tmp/dask.txt"; fail "the cluster run failed"; }
grep -q "rounds on 2 workers" "$tmp/dask.txt" || fail "the driver should say how many workers ran: $(cat "$tmp/dask.txt")"
for f in rounds.csv study.json summary.json report.html; do
    cmp "$tmp/one/$f" "$tmp/dask/$f" || fail "$f differs between the cluster and one machine"
done

sweep=(sweep --path _IntialPerOneMeterPrice --values 0.8,1.2 --players 2 --rounds 2 --skill good)
"$sixer" simulate "${sweep[@]}" --out "$tmp/sweep1" >/dev/null 2>&1 || fail "the single sweep failed"
"$sixer" simulate cluster --workers 2 --shard-players 1 "${sweep[@]}" --out "$tmp/sweep2" >"$tmp/sweep.txt" 2>&1 ||
    { cat "$tmp/sweep.txt"; fail "the cluster sweep failed"; }
# The variant folders' paths differ between the two sweeps; their rows and reports must not.
for v in 00-0.8 01-1.2; do
    cmp "$tmp/sweep1/variants/$v/rounds.csv" "$tmp/sweep2/variants/$v/rounds.csv" || fail "sweep variant $v's rows differ"
done
diff <(sed "s|$tmp/sweep1|X|g" "$tmp/sweep1/sweep.html") <(sed "s|$tmp/sweep2|X|g" "$tmp/sweep2/sweep.html") >/dev/null ||
    fail "the sweep pages differ"

/usr/bin/python3 - "$tools" "$sixer" "$tmp/one/study.json" <<'PY' || exit 1
import json, sys
sys.path.insert(0, sys.argv[1])
import dask_study
s = json.load(open(sys.argv[3]))
try:
    dask_study.run_shard(sys.argv[2], s["content_dir"], None, ["--players", "1", "--rounds", "1"], 0, 1, "0" * 64,
                         s["content_sha256"])
    sys.exit("FAIL: a shard ran with a build hash that is not the worker's")
except RuntimeError as e:
    if "refused" not in str(e) or "not the driver's build" not in str(e):
        sys.exit(f"FAIL: the refusal should say why: {e}")
PY
echo "ok"
