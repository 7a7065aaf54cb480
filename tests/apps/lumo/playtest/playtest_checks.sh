#!/usr/bin/env bash
# Checks of the bot, recordings and replays through the game executable; see CMakeLists.txt.
set -u
mode=$1 lumo=$2 dir=$3
tmp=$(mktemp -d /tmp/lumo-playtest-check-XXXXXX)
trap 'rm -rf "$tmp"' EXIT
case "$mode" in
  autoplay)
    level=$4
    out=$("$lumo" --headless --autoplay --level "$level" --seed 1 2>"$tmp/log"); rc=$?
    [ "$rc" -eq 0 ] || { echo "the bot did not finish level $level (exit $rc):"; echo "$out"; grep 'autoplay' "$tmp/log"; exit 1; }
    echo "$out" | grep -q "^autoplay: won level $level seed 1: " || { echo "no verdict line:"; echo "$out"; exit 1; }
    ;;
  replay_autoplay)
    # The bot's run, recorded, replays without the bot to the same hash at every printed frame.
    a=$("$lumo" --headless --autoplay --level 3 --seed 2 --record "$tmp/run.txt" --hash-every 60 2>/dev/null) || { echo "$a"; exit 1; }
    b=$("$lumo" --headless --replay "$tmp/run.txt" --hash-every 60 2>/dev/null) || { echo "$b"; exit 1; }
    echo "$b" | grep -q '^replay matched: .* state checks agree' || { echo "$b" | tail -5; exit 1; }
    diff <(echo "$a" | grep '^hash ') <(echo "$b" | grep '^hash ') || { echo "the printed hashes differ"; exit 1; }
    [ "$(echo "$a" | grep -c '^hash ')" -gt 10 ] || { echo "too few hashes printed:"; echo "$a"; exit 1; }
    ;;
  altered)
    # A touch moved in a copy of the recording: the replay stops at the first check after it,
    # naming the frame and the first object whose state differs, and exits 1.
    "$lumo" --headless --autoplay --level 0 --seed 1 --record "$tmp/run.txt" >/dev/null 2>&1 || exit 1
    line=$(grep -n '^  touch down 42 ' "$tmp/run.txt" | sed -n 3p | cut -d: -f1)
    [ -n "$line" ] || { echo "the recording holds no accelerator press"; exit 1; }
    frame=$(head -n "$line" "$tmp/run.txt" | grep '^frame ' | tail -1 | cut -d' ' -f2)
    sed "${line}s/^  touch down 42 .*/  touch down 42 5 5/" "$tmp/run.txt" >"$tmp/altered.txt"
    out=$("$lumo" --headless --replay "$tmp/altered.txt" 2>/dev/null); rc=$?
    [ "$rc" -eq 1 ] || { echo "expected exit 1, got $rc:"; echo "$out" | tail -5; exit 1; }
    got=$(echo "$out" | sed -n 's/^replay diverged at frame \([0-9]*\) .*/\1/p')
    [ -n "$got" ] || { echo "no divergence line:"; echo "$out" | tail -5; exit 1; }
    # The first check at or after the altered frame (checks every 30 frames).
    want=$(( (frame + 29) / 30 * 30 ))
    [ "$got" -eq "$want" ] || { echo "diverged at $got, expected the check at $want (altered frame $frame)"; exit 1; }
    echo "$out" | grep -q '^  first difference: ' || { echo "no object named:"; echo "$out"; exit 1; }
    # The untouched recording still matches.
    "$lumo" --headless --replay "$tmp/run.txt" 2>/dev/null | grep -q '^replay matched' || { echo "the original does not replay"; exit 1; }
    ;;
  replay_script)
    # A script's store writes, clock moves, channel replies and keys enter the recording.
    "$lumo" --script "$dir/fixtures/outside_inputs.lumo" --record "$tmp/run.txt" --hash-every 30 >"$tmp/a" 2>&1 || { cat "$tmp/a"; exit 1; }
    for item in '^  pref int "TestBrawns" 3' '^  clock ' '^  message "ClientIdeMessage" "callMsg"' '^  key down Escape'; do
      grep -q "$item" "$tmp/run.txt" || { echo "the recording lacks $item"; exit 1; }
    done
    "$lumo" --headless --replay "$tmp/run.txt" --hash-every 30 >"$tmp/b" 2>/dev/null
    grep -q '^replay matched' "$tmp/b" || { tail -5 "$tmp/b"; exit 1; }
    diff <(grep '^hash ' "$tmp/a") <(grep '^hash ' "$tmp/b") || { echo "the printed hashes differ"; exit 1; }
    ;;
  window)
    # A run in a window (Mesa's offscreen GL, frames as long as drawing takes) replays
    # headless to the same hashes: the frame times are the recorded ones, and whatever the
    # drawing reads (interface layouts) is the same state either way.
    printf 'pref text "Agree to the privacy policy" Agreed\n' | "$lumo" --script - --data-dir "$tmp/store" >/dev/null 2>&1 || exit 1
    SDL_VIDEODRIVER=offscreen "$lumo" --data-dir "$tmp/store" --record "$tmp/run.txt" --seconds 4 --hash-every 20 \
      --size 640x360 >"$tmp/a" 2>"$tmp/err"
    if grep -q 'running headless' "$tmp/err"; then echo "no offscreen GL here; skipped"; exit 77; fi
    n=$(grep -c '^frame ' "$tmp/run.txt")
    [ "$(grep '^frame ' "$tmp/run.txt" | cut -d' ' -f3 | sort -u | wc -l)" -gt 3 ] || { echo "the frame times did not vary"; exit 1; }
    "$lumo" --headless --replay "$tmp/run.txt" --hash-every 20 >"$tmp/b" 2>/dev/null
    grep -q '^replay matched' "$tmp/b" || { tail -5 "$tmp/b"; exit 1; }
    diff <(grep '^hash ' "$tmp/a") <(grep '^hash ' "$tmp/b") || { echo "the printed hashes differ ($n frames)"; exit 1; }
    ;;
  account)
    # A level told as the bot plays it, and told the same from its recording: every stop
    # announced and handed over, the win, and none of the game's log unless asked for.
    "$lumo" --headless --autoplay --level 0 --seed 1 --account --record "$tmp/run.txt" >"$tmp/live" 2>"$tmp/err" \
      || { echo "the bot did not win:"; cat "$tmp/live"; exit 1; }
    [ ! -s "$tmp/err" ] || { echo "the game's log reached standard error:"; head -5 "$tmp/err"; exit 1; }
    ! grep -q '^\[' "$tmp/live" || { echo "log lines in the account:"; grep -m5 '^\[' "$tmp/live"; exit 1; }
    n=$(sed -n 's/^Level 0: \([0-9]*\) stops, [0-9]* s on the clock, 0 coins$/\1/p' "$tmp/live")
    [ -n "$n" ] || { echo "no level line:"; cat "$tmp/live"; exit 1; }
    for i in $(seq 1 "$n"); do
      for what in "stop $i of $n announced: [A-Z]" "stop $i of $n handed over"; do
        grep -q "^ *[0-9.]* s left  $what" "$tmp/live" || { echo "no line /$what/:"; cat "$tmp/live"; exit 1; }
      done
    done
    grep -q '^Won level 0 with [0-9.]* s left; 325 coins (+325)$' "$tmp/live" || { echo "no win:"; cat "$tmp/live"; exit 1; }
    "$lumo" --headless --replay "$tmp/run.txt" --account --log "$tmp/log" >"$tmp/replayed" 2>"$tmp/err" \
      || { tail -5 "$tmp/replayed"; exit 1; }
    told() { grep -E '^(Level |Won |Lost | +-?[0-9.]+ s left  )' "$1"; }
    diff <(told "$tmp/live") <(told "$tmp/replayed") || { echo "the replay tells another account"; exit 1; }
    [ ! -s "$tmp/err" ] || { echo "--log FILE left log lines on standard error:"; head -5 "$tmp/err"; exit 1; }
    grep -q '^\[info\] level result: won$' "$tmp/log" || { echo "the log file lacks the game's lines"; exit 1; }
    ;;
  *) echo "unknown mode $mode"; exit 2 ;;
esac
