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
fail() {
  echo "FAIL: $*"
  echo "--- log"
  tail -n 40 "$WORK/save/idle-channel.log" 2>/dev/null || true
  exit 1
}
wait_for_log() {
  local deadline=$((SECONDS + $2))
  until grep -qF -- "$1" "$WORK/save/idle-channel.log" 2>/dev/null; do
    kill -0 "$PID" 2>/dev/null || fail "the game exited while waiting for: $1"
    ((SECONDS < deadline)) || fail "no \"$1\" in the log after $2 s"
    sleep 0.1
  done
}

# A save that has been played once, so that the session also reads the device clock (the
# offline income compares it with the last time the game was seen).
"$BIN" --headless --seconds 20 --save-dir "$WORK/save" --quiet >/dev/null
cp -r "$WORK/save" "$WORK/start"

"$BIN" --save-dir "$WORK/save" --quiet --web-clock off --record "$WORK/session.rec" >"$WORK/out.txt" 2>&1 &
PID=$!
wait_for_log 'scene "map1" is on screen' 45
WID=$(xdotool search --sync --onlyvisible --name '^Idle Channel$' | head -n 1)
[[ -n "$WID" ]] || fail "no window called Idle Channel"
eval "$(xdotool getwindowgeometry --shell "$WID")"
# Taps and a hold on the room, away from the buttons, then the like exchange.
for _ in 1 2 3; do
  xdotool mousemove --window "$WID" $((WIDTH / 2)) $((HEIGHT * 2 / 3)) click 1
  sleep 0.2
done
xdotool mousemove --window "$WID" $((WIDTH / 3)) $((HEIGHT * 2 / 3)) mousedown 1
sleep 1.5
xdotool mousemove --window "$WID" $((WIDTH / 2)) $((HEIGHT * 3 / 5)) mouseup 1
xdotool mousemove --window "$WID" $((540 * WIDTH / 1080)) $((1615 * HEIGHT / 1920)) click 1
sleep 0.5
xdotool key --window "$WID" ctrl+q
wait_for_exit 15
((STATUS == 0)) || { cat "$WORK/out.txt"; fail "exit status $STATUS after Ctrl+Q"; }

rec="$WORK/session.rec"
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
