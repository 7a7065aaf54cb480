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
    # Once from the file, once from standard input: the same bytes.
    a=$("$lumo" --script "$dir/fixtures/determinism.txt" --seed 7 2>&1) || { echo "$a"; exit 1; }
    b=$("$lumo" --script - --seed 7 <"$dir/fixtures/determinism.txt" 2>&1) || { echo "$b"; exit 1; }
    [ "$a" = "$b" ] || { echo "two runs differ:"; diff <(echo "$a") <(echo "$b"); exit 1; }
    echo "$a" | grep -q '^dump: {.*"scene":"GameScene"' || { echo "the run did not reach the game scene:"; echo "$a"; exit 1; }
    ;;
  covered)
    # Only the press after the covering panel closed reaches the button.
    out=$("$lumo" --script "$dir/fixtures/covered_click.txt" 2>&1) || { echo "$out"; exit 1; }
    n=$(echo "$out" | grep -c '^bridge: YinSiZhengCe')
    [ "$n" -eq 1 ] || { echo "the privacy button was pressed $n times, expected once:"; echo "$out"; exit 1; }
    ;;
  *) echo "unknown mode $mode"; exit 2 ;;
esac
