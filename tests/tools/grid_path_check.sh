#!/bin/bash
# grid_path on a small grid: paths round walls, the start on the target, an unreachable
# target, bad queries, a bad grid file, and --repeat's timing lines.
set -u
tool=$1
dir=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

printf '0 0 3 0\n1 1 1 1\n0 0 5 0\n0 0 9 9\nnot a query\n0 3 3 3\n' >"$tmp/q"
"$tool" "$dir/grid_path_walls.txt" <"$tmp/q" >"$tmp/out" 2>"$tmp/err"
rc=$?
expected='1,0 1,1 1,2 1,3 2,3 3,3 3,2 3,1 3,0

none
error
error
1,3 2,3 3,3'
[ "$(cat "$tmp/out")" = "$expected" ] || fail "paths: got
$(cat "$tmp/out")"
[ $rc = 1 ] || fail "a bad query should end with exit 1, got $rc"
grep -q 'query line 4: a cell outside the 6 × 4 grid' "$tmp/err" || fail "no message for the cell outside"
grep -q 'query line 5: expected "sx sy tx ty"' "$tmp/err" || fail "no message for the bad query"

echo '0 0 3 0' | "$tool" --repeat 50 "$dir/grid_path_walls.txt" >"$tmp/out" 2>"$tmp/err" || fail "--repeat run failed"
grep -q 'query line 1: .* us per search (50 searches)' "$tmp/err" || fail "no time per search: $(cat "$tmp/err")"

printf '3 2\n...\n.x.\n' >"$tmp/bad.txt"
"$tool" "$tmp/bad.txt" </dev/null 2>"$tmp/err"
[ $? = 2 ] || fail "a bad grid should end with exit 2"
grep -q "bad.txt: line 3: column 1: 'x' is neither '#' nor '.'" "$tmp/err" || fail "bad grid message: $(cat "$tmp/err")"
printf '4 3\n....\n....\n' >"$tmp/short.txt"
"$tool" "$tmp/short.txt" </dev/null 2>"$tmp/err"
grep -q 'short.txt: line 4: missing: the grid has 3 rows' "$tmp/err" || fail "short grid message: $(cat "$tmp/err")"
echo "grid_path checks passed"
