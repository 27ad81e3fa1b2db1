"""The design data (content/data/GameData.json) by path: read a value, set one (a sweep's variant)
and list what differs between two versions. A path is the JSON keys and list indices joined as in
`_CurrenencyValuePercentageUpgrade[1]._IncreMentPercentage`; `[*]` stands for every element of a
list (`_CurrenencyValuePercentageUpgrade[*]._IncreMentPercentage` sets all five price bands)."""

import json
import os
import re
import shutil

DESIGN_FILE = os.path.join("data", "GameData.json")
_STEP = re.compile(r"\.?([A-Za-z_][A-Za-z0-9_]*)|\[(\d+|\*)\]")


class PathError(ValueError):
    pass


def parse_path(path):
    steps, pos = [], 0
    while pos < len(path):
        m = _STEP.match(path, pos)
        if not m or (pos == 0 and path.startswith(".")):
            raise PathError(f"cannot read the design-data path {path!r} at {path[pos:]!r} "
                            "(keys joined by '.', list places as [N] or [*])")
        steps.append(m.group(1) if m.group(1) is not None else (m.group(2) if m.group(2) == "*" else int(m.group(2))))
        pos = m.end()
    if not steps:
        raise PathError("an empty design-data path")
    return steps


def _places(doc, steps, where=""):
    """Every (container, key, shown path) the steps reach."""
    head, rest = steps[0], steps[1:]
    if head == "*":
        if not isinstance(doc, list):
            raise PathError(f"{where or 'the top'} is not a list, so [*] does not apply")
        keys = list(range(len(doc)))
    elif isinstance(head, int):
        if not isinstance(doc, list) or head >= len(doc):
            raise PathError(f"{where or 'the top'} has no element [{head}]"
                            + (f" (it has {len(doc)})" if isinstance(doc, list) else ""))
        keys = [head]
    else:
        if not isinstance(doc, dict) or head not in doc:
            raise PathError(f"{where or 'the top'} has no key {head!r}")
        keys = [head]
    out = []
    for k in keys:
        shown = f"{where}[{k}]" if isinstance(k, int) else (f"{where}.{k}" if where else k)
        if rest:
            out += _places(doc[k], rest, shown)
        else:
            out.append((doc, k, shown))
    return out


def get(doc, path):
    return [c[k] for c, k, _ in _places(doc, parse_path(path))]


def set_value(doc, path, value):
    """Sets every place the path names; a number must replace a number (an int stays an int when the
    value is whole)."""
    for c, k, shown in _places(doc, parse_path(path)):
        old = c[k]
        if isinstance(old, bool) or not isinstance(old, (int, float)):
            raise PathError(f"{shown} holds {json.dumps(old)}, not a number")
        if isinstance(old, int) and not float(value).is_integer():
            raise PathError(f"{shown} holds a whole number ({old}); {value} is not one")
        c[k] = int(value) if isinstance(old, int) else float(value)
    return doc


def load(content_dir):
    with open(os.path.join(content_dir, DESIGN_FILE)) as f:
        return json.load(f)


def write_variant(base_content, out_content, doc):
    """A copy of the content folder with `doc` as its design data."""
    if os.path.exists(out_content):
        shutil.rmtree(out_content)
    shutil.copytree(base_content, out_content, symlinks=False)
    with open(os.path.join(out_content, DESIGN_FILE), "w") as f:
        json.dump(doc, f, indent=2, ensure_ascii=False)
        f.write("\n")


def flatten(doc, where=""):
    if isinstance(doc, dict):
        out = {}
        for k, v in doc.items():
            out.update(flatten(v, f"{where}.{k}" if where else k))
        return out
    if isinstance(doc, list):
        out = {}
        for i, v in enumerate(doc):
            out.update(flatten(v, f"{where}[{i}]"))
        return out
    return {where: doc}


def diff(a, b):
    """[(path, value in a, value in b)] where they differ; a side without the path has None."""
    fa, fb = flatten(a), flatten(b)
    out = []
    for k in list(fa) + [k for k in fb if k not in fa]:
        if fa.get(k, None) != fb.get(k, None) or (k in fa) != (k in fb):
            out.append((k, fa.get(k), fb.get(k)))
    return out
