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
