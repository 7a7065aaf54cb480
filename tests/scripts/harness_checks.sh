#!/usr/bin/env bash
# Checks of the harness itself; see CMakeLists.txt beside this file.
set -u
mode=$1 lumo=$2 dir=$3
case "$mode" in
  failing)
    out=$("$lumo" --script "$dir/fixtures/failing.txt" 2>&1); rc=$?
    [ "$rc" -eq 1 ] || { echo "expected exit 1, got $rc"; echo "$out"; exit 1; }
    echo "$out" | grep -q '^FAIL line 4: expect scene NoSuchScene' || { echo "failure does not name line 4:"; echo "$out"; exit 1; }
    echo "$out" | grep -q 'found scene' || { echo "failure does not say what it found:"; echo "$out"; exit 1; }
    ;;
  twice)
    a=$("$lumo" --script "$dir/fixtures/determinism.txt" --seed 7 2>&1) || { echo "$a"; exit 1; }
    b=$("$lumo" --script "$dir/fixtures/determinism.txt" --seed 7 2>&1) || { echo "$b"; exit 1; }
    [ "$a" = "$b" ] || { echo "two runs differ:"; diff <(echo "$a") <(echo "$b"); exit 1; }
    ;;
esac
