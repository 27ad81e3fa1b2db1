#!/usr/bin/env python3
"""Rounds a second of one study on a local Dask cluster of 1, 2, 4 and 8 workers, and the scaling
efficiency (rate with W workers / (W x the rate with one)). Run it on idle cores, e.g.

    flock /work/bench.lock taskset -c 4-11 /usr/bin/python3 tools/dask_bench.py build/release/sixer

usage: dask_bench.py SIXER [--players N] [--rounds R] [--workers 1,2,4,8] [--content-dir DIR]
"""

import argparse
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import dask_study  # noqa: E402


def main(argv):
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("sixer")
    # 64 one-player shards, eight a worker at 8 workers: the wait for the last one is a small share.
    p.add_argument("--players", type=int, default=64)
    p.add_argument("--rounds", type=int, default=100)
    p.add_argument("--workers", default="1,2,4,8")
    p.add_argument("--content-dir", help="the content the players play (default: sixer's own)")
    args = p.parse_args(argv)
    from distributed import Client, LocalCluster
    sixer = os.path.abspath(args.sixer)
    flags = ["--players", str(args.players), "--rounds", str(args.rounds), "--skill", "good", "--seed", "1"]
    dask_study.csv_header(sixer)
    print(f"{args.players} players x {args.rounds} rounds, one player a shard; cores usable: "
          f"{len(os.sched_getaffinity(0))}; load average {os.getloadavg()[0]:.1f}")
    base = None
    for w in [int(x) for x in args.workers.split(",")]:
        with LocalCluster(n_workers=w, threads_per_worker=1, processes=True, host="127.0.0.1",
                          dashboard_address=None, silence_logs=40) as cluster, Client(cluster) as client:
            client.upload_file(os.path.join(os.path.dirname(os.path.abspath(__file__)), "study.py"))
            runner = dask_study.ClusterRunner(client, 1)
            with tempfile.TemporaryDirectory() as out:
                start = time.monotonic()
                runner(sixer, args.content_dir and os.path.abspath(args.content_dir), out, flags, report=False)
                seconds = time.monotonic() - start
        rate = runner.rounds / seconds
        base = base or rate
        print(f"workers {w}: {rate:7.1f} rounds/s ({seconds:.1f} s), scaling efficiency {rate / (w * base):.2f}",
              flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
