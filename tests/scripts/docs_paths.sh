#!/usr/bin/env bash
# The README and the map name only files that exist (scripts/check-docs), and the check sees a
# missing file, a broken link and a glob that matches nothing.
set -u
sixer=$1
source_dir=$2
source "$(dirname "$0")/lib/common.bash"
check="$source_dir/scripts/check-docs"
out=$("$check" "$source_dir" 2>&1) || fail "a path named in the docs is missing (move the doc with the file): $out"

mkdir -p "$tmp/repo/game/round" "$tmp/repo/docs" "$tmp/repo/fuzz/corpus"
touch "$tmp/repo/game/round/Here.cpp" "$tmp/repo/docs/here.md" "$tmp/repo/Makefile"
cat >"$tmp/repo/docs/map.md" <<'MD'
Good: `game/round/Here.cpp`, `game/round/`, `Makefile`, [here](here.md), `fuzz/corpus/NAME`,
`make test CTEST_ARGS="-R game/round/Here.cpp"`, `build/release/sixer`, `Canvas/Panel/Button`.
Bad: `game/round/Gone.cpp` and [gone](gone.md#part), `game/round/*.h`.
```
game/ball/         a folder in a block
```
MD
out=$("$check" "$tmp/repo" docs/map.md 2>&1)
[ $? -eq 1 ] || fail "missing paths should fail the check: $out"
for p in "docs/map.md:3: game/round/Gone.cpp" "docs/map.md:3: gone.md" "docs/map.md:3: game/round/\*.h" \
    "docs/map.md:5: game/ball/"; do
  grep -q "$p does not exist" <<<"$out" || fail "the check should name $p: $out"
done
[ "$(wc -l <<<"$out")" -eq 4 ] || fail "only the four missing paths should be named: $out"
