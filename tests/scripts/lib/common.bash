# Shared by the script checks: a temporary folder removed at exit, a failure message, and reading
# a field of a dump. Source it after setting `sixer`.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# The value of a field in a dump: json FILE a.b.c
json() { python3 -c 'import json,sys
v=json.load(open(sys.argv[1]))
for k in sys.argv[2].split("."): v=v[k]
print(json.dumps(v) if isinstance(v,(bool,list,dict)) else v)' "$1" "$2"; }
# A content folder whose level N is N-1 metres away, so every shot levels up whatever the tuning:
# levels_every_shot SOURCE_DIR CONTENT_DIR
levels_every_shot() {
  mkdir -p "$2/data"
  python3 - "$1/content/data/GameData.json" "$2/data/GameData.json" <<'PY' || fail "cannot write the design file"
import json, re, sys
text = re.sub(r'(?m)^\s*//.*$', '', re.sub(r'/\*.*?\*/', '', open(sys.argv[1]).read(), flags=re.S))
d = json.loads(text)
for i, row in enumerate(d['_LevelDistanceContainer']):
    row['_distance'] = i
json.dump(d, open(sys.argv[2], 'w'), indent=1)
PY
}
# Script lines from the first meter to the result popup, bounced in: any shot will do.
to_result="wait-state METERTAP 10
wait 1.2
tap
wait-state RESULTUI 60
wait 1"
