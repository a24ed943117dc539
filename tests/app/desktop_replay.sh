#!/usr/bin/env bash
# A window session played by a player (xdotool on a virtual display) and written down with
# --record, then replayed twice without a window from a copy of the save it started on: both
# replays end in the same save as the window did, and the recording holds what the window gave the game (the
# pointer's presses, the frames' varying steps, the seed).
#
#   bash tests/app/desktop_replay.sh BUILD/idle-channel SOURCE_DIR
set -euo pipefail
BIN=$(realpath "$1")

source "$(dirname "$0")/lib/virtual_display.sh"
need_window_tools Xvfb xdotool sqlite3
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# A save that has been played once, so that the session also reads the device clock (the
# offline income compares it with the last time the game was seen).
"$BIN" --headless --seconds 20 --save-dir "$WORK/save" --quiet >/dev/null
cp -r "$WORK/save" "$WORK/start"

rec="$WORK/session.rec"
"$BIN" --save-dir "$WORK/save" --quiet --web-clock off --record "$rec" >"$WORK/out.txt" 2>&1 &
PID=$!
find_window
# The recording is flushed at every frame: each step waits for what it did to be written down.
count() { grep -cE "^@[0-9]+ $1" "$rec" || true; }
wait_for_recorded() {  # wait_for_recorded WHAT COUNT
  until (($(count "$1") >= $2)); do
    still_running "$2 \"$1\" lines in the recording"
    sleep 0.05
  done
}
# tap X Y: a press and release at a window point, once both are written down.
tap() {
  local presses
  presses=$(count 'down ')
  xdotool mousemove --window "$WID" "$1" "$2" click 1
  wait_for_recorded 'down ' $((presses + 1))
  wait_for_recorded 'up' $((presses + 1))
}
# Taps and a hold where the room is (a new player's first-run panel takes them), then a tap
# where the like exchange is.
for _ in 1 2 3; do tap $((WIDTH / 2)) $((HEIGHT * 2 / 3)); done
presses=$(count 'down ')
xdotool mousemove --window "$WID" $((WIDTH / 3)) $((HEIGHT * 2 / 3)) mousedown 1
wait_for_recorded 'down ' $((presses + 1))
# Held for thirty frames.
wait_for_recorded 'step ' $(($(count 'step ') + 30))
xdotool mousemove --window "$WID" $((WIDTH / 2)) $((HEIGHT * 3 / 5)) mouseup 1
wait_for_recorded 'up' $((presses + 1))
tap $((540 * WIDTH / 1080)) $((1615 * HEIGHT / 1920))
xdotool key --window "$WID" ctrl+q
wait_for_exit
((STATUS == 0)) || { cat "$WORK/out.txt"; fail "exit status $STATUS after Ctrl+Q"; }

grep -qE '^seed [0-9]+$' "$rec" || fail "the recording has no seed"
presses=$(grep -cE '^@[0-9]+ down ' "$rec" || true)
((presses >= 5)) || fail "the recording holds $presses presses, expected the session's 5"
steps=$(grep -E '^@[0-9]+ step ' "$rec" | awk '{print $3}' | sort -u | wc -l)
((steps > 1)) || fail "every frame of the window has the same step: the steps were not recorded"
grep -qE '^@[0-9]+ now [0-9]+$' "$rec" || fail "the device clock's answers were not recorded"

hashes=()
for run in 1 2; do
  rm -rf "$WORK/replay$run"
  cp -r "$WORK/start" "$WORK/replay$run"
  out=$("$BIN" --replay "$rec" --save-dir "$WORK/replay$run" --quiet) || fail "replay $run failed: $out"
  hash=$(echo "$out" | sed -n 's/^Hash \([0-9a-f]\{16\}\)$/\1/p')
  [[ -n "$hash" ]] || fail "replay $run printed no hash: $out"
  hashes+=("$hash")
done
[[ "${hashes[0]}" == "${hashes[1]}" ]] || fail "two replays of one session differ: ${hashes[*]}"
# The replay ends where the window session ended: the same rows in the save and the settings.
rows_of() { sqlite3 "$1" "SELECT key, value FROM kv ORDER BY key"; }
for db in save.db settings.db; do
  diff <(rows_of "$WORK/save/$db") <(rows_of "$WORK/replay1/$db") ||
    fail "the replay's $db differs from the window session's"
done
echo "desktop replay: OK (hash ${hashes[0]}, $(grep -cE ' step ' "$rec") frames)"
