"""What the study tools share: reading a study folder (rounds.csv and its sidecar study.json, as
`sixer simulate` writes them) and hashing files and folders the way `sixer simulate` does, so a
study's provenance can be checked against a machine's build and content."""

import csv
import hashlib
import json
import os

INT_COLUMNS = ["player", "seed", "round", "strength", "speed", "bounce", "offline", "main_level", "distance",
               "bounces", "boosters", "coins_before", "diamonds_before", "spent_coins", "pickup_coins",
               "pickup_diamonds", "reward", "coins_after", "diamonds_after", "level_up", "spent_strength",
               "spent_speed", "spent_bounce", "spent_offline", "onboarding_coins", "onboarding_diamonds",
               "pickups_laid", "pickups_collected", "spent_diamonds"]
FLOAT_COLUMNS = ["marker_angle", "launch_speed"]


def read_rounds(path):
    """rounds.csv as dicts, numbers as numbers; an empty booster_lift (no kick) as None. Columns a
    newer or older simulator adds or lacks are kept as they are."""
    with open(path, newline="") as f:
        rows = list(csv.DictReader(f))
    for r in rows:
        r["booster_lift"] = float(r["booster_lift"]) if r.get("booster_lift") else None
        for c in INT_COLUMNS:
            if c in r:
                r[c] = int(r[c])
        for c in FLOAT_COLUMNS:
            if c in r:
                r[c] = float(r[c])
    return rows


def read_study(study_dir):
    """The study's sidecar (study.json), or None when the folder has none (an older study)."""
    path = os.path.join(study_dir, "study.json")
    if not os.path.exists(path):
        return None
    with open(path) as f:
        return json.load(f)


def dump_study(study):
    """study.json's text as `sixer simulate` writes it (sorted keys, one space of indent)."""
    return json.dumps(study, indent=1, sort_keys=True, ensure_ascii=False) + "\n"


def sha256_file(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 16), b""):
            h.update(block)
    return h.hexdigest()


# A worker checks the same sixer and content for every shard it runs: each hash is kept with the
# size, modification time and inode of every file it read, and read again when one of them changes.
_KEPT_HASHES = {}


def _stamp(path):
    st = os.stat(path)
    return st.st_size, st.st_mtime_ns, st.st_ino


def _folder_files(folder):
    files = []
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            if os.path.isfile(path):
                files.append((os.path.relpath(path, folder).replace(os.sep, "/").encode(), path))
    return sorted(files)


def kept_sha256_file(path):
    """sha256_file, computed again only when the file changed since the last call."""
    key = ("file", os.path.abspath(path))
    stamp = _stamp(path)
    kept = _KEPT_HASHES.get(key)
    if not kept or kept[0] != stamp:
        kept = _KEPT_HASHES[key] = (stamp, sha256_file(path))
    return kept[1]


def kept_sha256_folder(folder):
    """sha256_folder, computed again only when a file of the folder was added, removed or changed."""
    key = ("folder", os.path.abspath(folder))
    stamp = tuple((rel, _stamp(path)) for rel, path in _folder_files(folder))
    kept = _KEPT_HASHES.get(key)
    if not kept or kept[0] != stamp:
        kept = _KEPT_HASHES[key] = (stamp, sha256_folder(folder))
    return kept[1]


def sha256_folder(folder):
    """The folder's regular files in the byte order of their relative paths, each as the path, a
    NUL, its size in decimal, a NUL and its bytes (as `sixer simulate` hashes the content folder)."""
    h = hashlib.sha256()
    for rel, path in _folder_files(folder):
        h.update(rel + b"\0" + str(os.path.getsize(path)).encode() + b"\0")
        with open(path, "rb") as f:
            for block in iter(lambda: f.read(1 << 16), b""):
                h.update(block)
    return h.hexdigest()


# The flags of a study that `compare` and `sweep` pass on to `sixer simulate`, with their defaults.
STUDY_FLAGS = {"--players": "16", "--rounds": "200", "--skill": "good,casual", "--policy": "balanced",
               "--seed": "1"}


def add_study_flags(parser):
    for flag, default in STUDY_FLAGS.items():
        parser.add_argument(flag, default=default, help=f"passed to sixer simulate (default {default})")
    parser.add_argument("--jobs", help="players at a time (default: one per usable core)")


def study_args(args):
    out = []
    for flag in STUDY_FLAGS:
        out += [flag, str(getattr(args, flag[2:].replace("-", "_")))]
    if args.jobs:
        out += ["--jobs", str(args.jobs)]
    return out


# How compare, sweep and value play a study: this machine by default; the cluster driver
# (tools/dask_study.py) puts its own here.
RUNNER = None


def run_study(sixer, content_dir, out_dir, flags, report=True):
    """`sixer simulate` on a content folder; raises SystemExit with its message when it fails."""
    if RUNNER is not None:
        return RUNNER(sixer, content_dir, out_dir, list(flags), report)
    import subprocess
    cmd = [sixer, "simulate", "--content-dir", content_dir, "--out", out_dir] + list(flags)
    if not report:
        cmd.append("--no-report")
    done = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        raise SystemExit(f"the study of {content_dir} failed (exit {done.returncode}):\n{done.stderr.strip()}")


def is_study(path):
    return os.path.isfile(os.path.join(path, "rounds.csv"))


def is_content(path):
    return os.path.isfile(os.path.join(path, "data", "GameData.json"))
