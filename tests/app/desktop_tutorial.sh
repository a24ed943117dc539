#!/usr/bin/env bash
# A new player's first run in the real window, on a virtual display, as the guide leads it:
# the host and language choices, the first city's story (three pictures, Next each), the
# privacy answer, the room hand, a long press on the room, then the overlay's steps: the like
# exchange, the property tile, the house's first level, the panel's close button. The save must
# hold the guide's end, the story's flag and the purchase; the screen must show the overlay.
#
#   bash tests/app/desktop_tutorial.sh BUILD/idle-channel SOURCE_DIR
set -euo pipefail
BIN=$(realpath "$1")

source "$(dirname "$0")/lib/virtual_display.sh"
need_window_tools Xvfb xdotool import identify compare sqlite3
# The leak check stays with the unit tests (see desktop_session.sh).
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
stddev() { identify -format '%[fx:standard_deviation]' "$1"; }
at_least() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a + 0 >= b + 0) }'; }
rmse() { compare -metric RMSE "$1" "$2" null: 2>&1 | sed -E 's/.*\((.*)\).*/\1/' || true; }
saved() { sqlite3 "$WORK/save/save.db" "SELECT value FROM kv WHERE key = '$1'" 2>/dev/null || true; }
# Every step waits for what it brings about (a stored key, a log line, a changed screen) rather
# than for a span of time: on a busy machine a frame may take a second, and a press and its
# release may come in one frame.
wait_until() {
  local what=$1 limit=$2 deadline=$((SECONDS + $2))
  shift 2
  until "$@"; do
    kill -0 "$PID" 2>/dev/null || fail "the game exited while waiting for $what"
    ((SECONDS < deadline)) || fail "$what did not happen within $limit s"
    sleep 0.1
  done
}
saved_is() { [[ "$(saved "$1")" == "$2" ]]; }
logged_times() { (($(grep -cF -- "$1" "$WORK/save/idle-channel.log" 2>/dev/null || true) >= $2)); }
# shot NAME BEFORE MIN: takes NAME.png once it differs from BEFORE.png by at least MIN (RMSE).
shot_changed() {
  import -window "$WID" "$WORK/$1.png" 2>/dev/null && at_least "$(rmse "$WORK/$2.png" "$WORK/$1.png")" "$3"
}
shot() { wait_until "the screen for $1.png" 60 shot_changed "$1" "$2" "$3"; }

"$BIN" --save-dir "$WORK/save" --quiet --web-clock off >"$WORK/out.txt" 2>&1 &
PID=$!
wait_for_log 'scene "map1" is on screen' 45
WID=$(xdotool search --sync --onlyvisible --name '^Idle Channel$' | head -n 1)
[[ -n "$WID" ]] || fail "no window called Idle Channel"
eval "$(xdotool getwindowgeometry --shell "$WID")"
click_logical() { xdotool mousemove --window "$WID" $(($1 * WIDTH / 1080)) $(($2 * HEIGHT / 1920)) click 1; }
drawn() { import -window "$WID" "$WORK/$1.png" 2>/dev/null && at_least "$(stddev "$WORK/$1.png")" 0.05; }
# The host (him), then the language (OK): the story of Paris begins.
wait_until "the host panel on the screen" 60 drawn start
click_logical 760 960
wait_until "the host choice" 60 saved_is Gender 1
import -window "$WID" "$WORK/language.png"
click_logical 540 1220
wait_until "the story's first line" 60 logged_times 'translationKey Map1ActiveCutscene1Dialouge1' 1
shot story1 language 0.03
click_logical 540 1720
wait_until "the story's second line" 60 logged_times 'translationKey Map1ActiveCutscene1Dialouge2' 1
shot story2 story1 0.03
click_logical 540 1720
wait_until "the story's third line" 60 logged_times 'translationKey Map1ActiveCutscene1Dialouge3' 1
click_logical 540 1720
wait_until "the story's end" 60 saved_is 1Active 1
# The privacy panel was under the story: 16 or older. A quick click on its answer hides the
# panel, and must not count as the first press on the room.
import -window "$WID" "$WORK/privacy.png"
click_logical 540 1130
wait_until "the privacy answer" 60 saved_is isWaitingForPrivacy 0
shot hint privacy 0.01
[[ -z "$(saved Tutorial)" ]] || fail "the privacy answer counted as the first press on the room"

# The first press on the room ends the tap phase; its release opens the overlay. The finger
# stays down a while, earning the likes the exchange step spends.
xdotool mousemove --window "$WID" $((WIDTH / 2)) $((HEIGHT * 2 / 3)) mousedown 1
wait_until "the first press on the room" 60 saved_is Tutorial 1
sleep 7
xdotool mouseup 1
# The overlay darkens the room: the first step looks unlike the room with the hint alone.
wait_until "the overlay after the first press on the room" 60 shot_changed step1 hint 0.05
click_logical 540 1615
shot step2 step1 0.01
click_logical 756 1780
shot step3 step2 0.01
click_logical 650 765
wait_until "the house's first level" 60 saved_is House 1
import -window "$WID" "$WORK/step4.png"
click_logical 960 390
wait_until "the tutorial's end" 60 saved_is TutorialOverlay 1
wait_until "the panel and the overlay closing" 60 shot_changed done step3 0.05
xdotool key --window "$WID" ctrl+q
wait_for_exit 15
((STATUS == 0)) || { cat "$WORK/out.txt"; fail "exit status $STATUS after Ctrl+Q"; }

for shot in story1 story2 hint step1 step2 step3 step4 done; do
  sd=$(stddev "$WORK/$shot.png")
  at_least "$sd" 0.05 || fail "$shot.png looks blank (standard deviation $sd)"
done
if grep -E 'sprite "(ui/tutorial_[a-z]+|story/[a-z0-9_]+)" .*placeholder' "$WORK/save/idle-channel.log"; then
  fail "the guide's or the story's pictures are missing"
fi
at_least "$(rmse "$WORK/story1.png" "$WORK/story2.png")" 0.03 || fail "Next did not turn the story's picture"
# The overlay darkens the room: the first step looks unlike the room with the hint alone.
at_least "$(rmse "$WORK/hint.png" "$WORK/step1.png")" 0.05 || fail "no overlay after the first press on the room"
at_least "$(rmse "$WORK/step3.png" "$WORK/done.png")" 0.05 || fail "the panel and the overlay did not close"

[[ "$(saved 1Active)" == "1" ]] || fail "the story of Paris is not stored as seen"
[[ "$(saved Tutorial)" == "1" ]] || fail "the tap phase is not stored"
[[ "$(saved TutorialOverlay)" == "1" ]] || fail "the tutorial's end is not stored"
[[ "$(saved House)" == "1" ]] || fail "the house stands at level \"$(saved House)\", expected 1"
grep -q '"Cutscene started"' "$WORK/save/analytics-primary.jsonl" || fail "no \"Cutscene started\" reported"
grep -q '"Cutscene Finished"' "$WORK/save/analytics-primary.jsonl" || fail "no \"Cutscene Finished\" reported"
echo "desktop tutorial: OK"
