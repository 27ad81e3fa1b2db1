#!/usr/bin/env python3
"""Studies, sweeps and comparisons on a Dask cluster (Debian's python3-distributed). The driver
splits the work into shards (design variant x skill and policy x a range of players), runs each
shard as `sixer simulate --part FIRST,COUNT` on a worker with the study's own seeds, and merges the
shards into the same rounds.csv, study.json, summary.json and report a single `sixer simulate` run
writes, byte for byte, whatever the number of shards or workers.

    sixer simulate cluster study --players 128 --rounds 400 --skill good,casual --out big
    sixer simulate cluster sweep --path _IntialPerOneMeterPrice --range 0.7:1.1:0.1 --out sweep
    sixer simulate cluster compare content /tmp/try --out cmp
    sixer simulate cluster --scheduler tcp://HOST:8786 study ...

Without --scheduler a local cluster starts with one worker process per usable core. With one, its
workers must have this build of sixer and the same content at the same paths: each shard checks the
SHA-256 of its sixer and content folder against the study's provenance and refuses to run on a
mismatch. A shard whose worker dies is run again elsewhere by the scheduler; each shard's rows are
taken once, from the run that finished.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import study  # noqa: E402

SHARD_PLAYERS = 4


def run_shard(sixer, content_dir, design_file, flags, first, count, build_sha, content_sha):
    """On a worker: one shard's rows (the CSV lines without the header). Checks the worker's sixer and
    content against the study's hashes first. A sweep's variant folder that this machine lacks is made
    from `design_file` (the variant's GameData.json bytes) over a copy of the content beside it."""
    import socket
    where = socket.gethostname()
    if not os.path.isfile(sixer) or study.kept_sha256_file(sixer) != build_sha:
        got = study.sha256_file(sixer)[:16] if os.path.isfile(sixer) else "missing"
        raise RuntimeError(f"refused: worker {where}: {sixer} is not the driver's build (SHA-256 {got}, wanted {build_sha[:16]})")
    scratch = tempfile.mkdtemp(prefix="sixer-shard-")
    try:
        if not study.is_content(content_dir) and design_file is not None:
            base, data = design_file
            made = os.path.join(scratch, "content")
            shutil.copytree(base, made)
            with open(os.path.join(made, "data", "GameData.json"), "wb") as f:
                f.write(data)
            content_dir = made
        if not study.is_content(content_dir) or study.kept_sha256_folder(content_dir) != content_sha:
            raise RuntimeError(f"refused: worker {where}: the content folder {content_dir} is not the study's "
                           f"(SHA-256 wanted {content_sha[:16]})")
        out = os.path.join(scratch, "out")
        cmd = [sixer, "simulate"] + flags + ["--content-dir", content_dir, "--part", f"{first},{count}",
                                             "--jobs", "1", "--no-report", "--out", out]
        done = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if done.returncode != 0:
            raise RuntimeError(f"worker {where}: shard {first},{count} failed (exit {done.returncode}): "
                               f"{done.stderr.strip()[-400:]}")
        with open(os.path.join(out, "rounds.csv")) as f:
            f.readline()
            return f.read()
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def shards(study_json, size):
    """(first, count) ranges of the plan, none crossing a skill and policy group."""
    players = study_json["players"]
    groups = len(study_json["skills"]) * len(study_json["policies"])
    out = []
    for g in range(groups):
        for k in range(0, players, size):
            out.append((g * players + k, min(size, players - k)))
    return out


class ClusterRunner:
    """study.run_study on the cluster: study.json from this machine's sixer (--study-only), the rows
    from the shards, the report from tools/balance_report.py here."""

    def __init__(self, client, shard_players):
        self.client = client
        self.shard_players = shard_players
        self.rounds = 0

    def __call__(self, sixer, content_dir, out_dir, flags, report=True):
        """`content_dir` None: sixer's default, as a single run without --content-dir."""
        flags = strip_jobs(flags)
        os.makedirs(out_dir, exist_ok=True)
        given = ["--content-dir", content_dir] if content_dir else []
        cmd = [sixer, "simulate"] + flags + given + ["--out", out_dir, "--study-only"]
        done = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if done.returncode != 0:
            raise SystemExit(f"cluster: the study is refused: {done.stderr.strip()}")
        s = study.read_study(out_dir)
        content_dir = os.path.abspath(s["content_dir"])
        with open(os.path.join(content_dir, "data", "GameData.json"), "rb") as f:
            design_file = (base_of(content_dir), f.read())
        parts = shards(s, self.shard_players)
        # pure=False: every shard is its own task; a worker that dies has its shards run again by the
        # scheduler, and each future's rows are taken once.
        futures = [self.client.submit(run_shard, sixer, content_dir, design_file, flags, first, count,
                                      s["build"]["sha256"], s["content_sha256"], pure=False, retries=1)
                   for first, count in parts]
        try:
            texts = self.client.gather(futures)
        except Exception as e:  # a mismatch, or a shard that failed on every try
            raise SystemExit(f"cluster: {e}")
        header = csv_header(sixer)
        lines = "".join(texts)
        want = sum(c for _, c in parts) * s["rounds"]
        if lines.count("\n") != want:
            raise SystemExit(f"cluster: the shards gave {lines.count(chr(10))} rows, the study has {want}")
        with open(os.path.join(out_dir, "rounds.csv"), "w", newline="") as f:
            f.write(header + lines)
        self.rounds += want
        if report:
            tool = os.path.join(os.path.dirname(os.path.abspath(__file__)), "balance_report.py")
            subprocess.run([sys.executable, tool, out_dir], check=True)


def base_of(content_dir):
    """The content folder a sweep's variant was copied from (recorded beside it), else itself."""
    note = os.path.join(os.path.dirname(os.path.abspath(content_dir)), "base-content.txt")
    if os.path.isfile(note):
        with open(note) as f:
            return f.read().strip()
    return os.path.abspath(content_dir)


_HEADER = {}


def csv_header(sixer):
    """rounds.csv's header line as this sixer writes it (from a one-player, one-round study)."""
    if sixer not in _HEADER:
        with tempfile.TemporaryDirectory() as d:
            subprocess.run([sixer, "simulate", "--players", "1", "--rounds", "1", "--jobs", "1", "--no-report",
                            "--out", d], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            with open(os.path.join(d, "rounds.csv")) as f:
                _HEADER[sixer] = f.readline()
    return _HEADER[sixer]


def strip_jobs(flags):
    out, skip = [], False
    for f in flags:
        if skip:
            skip = False
        elif f == "--jobs":
            skip = True
        else:
            out.append(f)
    return out


def usable_cores():
    return len(os.sched_getaffinity(0))


def connect(args):
    from distributed import Client, LocalCluster
    if args.scheduler:
        return Client(args.scheduler), None
    cluster = LocalCluster(n_workers=args.workers or usable_cores(), threads_per_worker=1, processes=True,
                           host="127.0.0.1", dashboard_address=None, silence_logs=40)
    return Client(cluster), cluster


def main(argv):
    p = argparse.ArgumentParser(prog="sixer simulate cluster", description=__doc__.split("\n\n")[0],
                                formatter_class=argparse.RawDescriptionHelpFormatter, epilog=__doc__.split("\n\n", 1)[1])
    p.add_argument("--sixer", required=True, help=argparse.SUPPRESS)
    p.add_argument("--scheduler", help="an existing cluster's scheduler, tcp://HOST:8786")
    p.add_argument("--workers", type=int, help="a local cluster's worker processes (default: one per usable core)")
    p.add_argument("--shard-players", type=int, default=SHARD_PLAYERS,
                   help=f"players a shard plays (default {SHARD_PLAYERS})")
    p.add_argument("what", choices=["study", "sweep", "compare", "value"])
    args, rest = p.parse_known_args(argv)
    args.sixer = os.path.abspath(args.sixer)
    client, cluster = connect(args)
    # The workers import the shared module from the driver's copy.
    client.upload_file(os.path.join(os.path.dirname(os.path.abspath(__file__)), "study.py"))
    runner = ClusterRunner(client, args.shard_players)
    study.RUNNER = runner
    start = time.monotonic()
    try:
        if args.what == "study":
            code = run_plain_study(args, rest)
        else:
            tool = {"sweep": "balance_sweep", "compare": "balance_compare", "value": "balance_value"}[args.what]
            code = __import__(tool).main(["--sixer", args.sixer] + rest)
    finally:
        seconds = time.monotonic() - start
        workers = len(client.scheduler_info()["workers"])
        client.close()
        if cluster is not None:
            cluster.close()
    if runner.rounds:
        print(f"cluster: {runner.rounds} rounds on {workers} workers in {seconds:.1f} s "
              f"({runner.rounds / seconds:.1f} rounds/s)")
    return code


def run_plain_study(args, rest):
    p = argparse.ArgumentParser(prog="sixer simulate cluster study")
    p.add_argument("--out", default="simulation")
    p.add_argument("--content-dir")
    p.add_argument("--no-report", action="store_true")
    a, flags = p.parse_known_args(rest)
    study.run_study(args.sixer, a.content_dir, a.out, flags, report=not a.no_report)
    print(f"cluster: rounds in {os.path.join(a.out, 'rounds.csv')}"
          + ("" if a.no_report else f"; report in {os.path.join(a.out, 'report.html')}"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
