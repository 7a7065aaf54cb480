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
  refusals)
    # Absurd values and condition waits that time out end the run at their own line, saying
    # what was wrong or awaited, never later and never silently:
    # "SCRIPT|LINE-THAT-FAILS|TEXT-OF-THE-REASON".
    while IFS='|' read -r script failing reason; do
      out=$(printf '%b' "$script" | "$lumo" --script - 2>&1); rc=$?
      [ "$rc" -eq 1 ] || { echo "[$script] expected exit 1, got $rc"; echo "$out"; exit 1; }
      echo "$out" | grep -qF "FAIL line $failing" || { echo "[$script] does not fail at line $failing:"; echo "$out"; exit 1; }
      echo "$out" | grep -qF "$reason" || { echo "[$script] does not say \"$reason\":"; echo "$out"; exit 1; }
    done <<'CASES'
clock +1e19|1: clock +1e19|the clock would leave the years 0001 to 9999; it stays at 2026-01-01 09:00:00
clock +3e11|1: clock +3e11|the clock would leave the years 0001 to 9999
clock +-1e12|1: clock +-1e12|the clock would leave the years 0001 to 9999
clock 0000-12-31 23:59:59|1: clock 0000-12-31 23:59:59|the clock would leave the years 0001 to 9999
clock 9999-12-31 23:59:59\nclock +60|2: clock +60|it stays at 9999-12-31 23:59:59
clock 0001-01-01 00:00:00\nclock +-1|2: clock +-1|it stays at 0001-01-01 00:00:00
wait 1e19|1: wait 1e19|wait SECONDS (0 to 86400)
wait scene MenuScene 1e19|1: wait scene|MAX is seconds from 0 to 86400, not 1e19
wait 0.1\nwait scene NoSuchScene 0.5|2: wait scene NoSuchScene 0.5|waited 0.5 s for scene NoSuchScene; found scene "Boot"
wait active MainPanel/playBtn 1|1: wait active|waited 1 s for MainPanel/playBtn to be active; found no object
wait scene MenuScene\nwait active MainPanel\nwait active MainPanel/brawnsTime 0.5|3: wait active|waited 0.5 s for MainPanel/brawnsTime to be active; found it inactive
wait log never said 0.1|1: wait log|waited 0.1 s for a log line containing "never said"; none among the
expect apart MainPanel NoSuch 0.3 1e9|1: expect apart|expect apart PATH OTHER[,OTHER...] D N
wait scene MenuScene\nwait active MainPanel\nexpect apart MainPanel MainPanel,NoSuch 0.3 10|3: expect apart|found no object at NoSuch
wait scene MenuScene\nwait active MainPanel\nexpect apart MainPanel MainPanel 0.3 10|3: expect apart|found no box collider at MainPanel
wait scene MenuScene\nwait active MainPanel\nmark MainPanel\nexpect still MainPanel -1|4: expect still|expect still PATH D
CASES
    ;;
  dump_bytes)
    # A stored text that is not valid UTF-8 is dumped with the bad bytes replaced (U+FFFD),
    # and the store itself keeps the bytes it was given.
    out=$(printf 'pref text Name caf\xe9 \xff end\nframes 1\ndump\nexpect pref Name caf\xe9 \xff end\n' |
          "$lumo" --script - 2>&1); rc=$?
    [ "$rc" -eq 0 ] || { echo "expected exit 0, got $rc"; echo "$out"; exit 1; }
    echo "$out" | grep -qF '"Name":"caf'$'\xef\xbf\xbd'' '$'\xef\xbf\xbd'' end"' ||
      { echo "the dump does not show the text with its bad bytes replaced:"; echo "$out"; exit 1; }
    ;;
  click3d)
    # A click on a 3D object taps where the main camera shows it: the sandbox's follow
    # camera has the car in the middle of the 1920x1080 screen, low, not at the car's world
    # x and y (2.5, 0) as pixels.
    out=$("$lumo" --script - --scene Sandbox 2>&1 <<<$'frames 2\nclick PlayerCar') || { echo "$out"; exit 1; }
    at=$(echo "$out" | sed -n 's/^click: PlayerCar at \([0-9.]*\) \([0-9.]*\)$/\1 \2/p')
    [ -n "$at" ] || { echo "the click does not say where it tapped:"; echo "$out"; exit 1; }
    read -r x y <<<"$at"
    awk -v x="$x" -v y="$y" 'BEGIN { exit !(x > 860 && x < 1060 && y > 250 && y < 540) }' ||
      { echo "the car was tapped at $x $y, not where the camera shows it"; exit 1; }
    # What the camera cannot show is refused with the reason: "SCENE|PATH|REASON".
    while IFS='|' read -r scene path reason; do
      out=$(printf 'frames 2\nclick %s\n' "$path" | "$lumo" --script - ${scene:+--scene "$scene"} 2>&1); rc=$?
      [ "$rc" -eq 1 ] && echo "$out" | grep -qF "$reason" || { echo "[$path] expected a refusal \"$reason\":"; echo "$out"; exit 1; }
    done <<'CASES'
Sandbox|Lane|Lane is behind the camera DriveCamera
Sandbox|Tree|Tree is off screen, at
|LanguageManager|LanguageManager has no screen rectangle and no camera shows it
CASES
    ;;
  *) echo "unknown mode $mode"; exit 2 ;;
esac
