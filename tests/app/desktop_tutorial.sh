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
need_window_tools Xvfb xdotool identify compare sqlite3
# The leak check stays with the unit tests (see desktop_session.sh).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
stddev() { identify -format '%[fx:standard_deviation]' "$1"; }
at_least() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a + 0 >= b + 0) }'; }
rmse() { compare -metric RMSE "$1" "$2" null: 2>&1 | sed -E 's/.*\((.*)\).*/\1/' || true; }

"$BIN" --save-dir "$WORK/save" --quiet --web-clock off >"$WORK/out.txt" 2>&1 &
PID=$!
find_window
# The host (him), then the language (OK): the story of Paris begins.
click_on 760 960 GenderPanel/Male
click_on 540 1220 LanguagePanel/Card/Close
shot story1
click_on 540 1720 CutscenePanel/Window/Next
shot story2
click_on 540 1720 CutscenePanel/Window/Next
click_on 540 1720 CutscenePanel/Window/Next
# The privacy panel was under the story: 16 or older. A quick click on its answer hides the
# panel, and must not count as the first press on the room.
click_on 540 1130 PrivacyPanel/Card/Accept
shot hint
[[ -z "$(saved Tutorial)" ]] || fail "the privacy answer counted as the first press on the room"

# The first press on the room ends the tap phase; it is held until the likes pay for the
# house's first level (45), and its release opens the overlay.
overlay_before=$(log_lines)
xdotool mousemove --window "$WID" $((WIDTH / 2)) $((HEIGHT * 2 / 3)) mousedown 1
wait_for_saved_at_least LikeKey 45
xdotool mouseup 1
wait_for_log_after "$overlay_before" "tutorial: the overlay opens"
shot step1
click_on 540 1615 Exchange/ExchangeButton
shot step2
click_on 756 1780 Hud/Property
shot step3
click_on 650 765 Row1/Buy
shot step4
click_on 960 390 UpgradePanel/Card/Close
shot done
xdotool key --window "$WID" ctrl+q
wait_for_exit
((STATUS == 0)) || { cat "$WORK/out.txt"; fail "exit status $STATUS after Ctrl+Q"; }

for shot in story1 story2 hint step1 step2 step3 step4 done; do
  sd=$(stddev "$WORK/$shot.png")
  at_least "$sd" 0.05 || fail "$shot.png looks blank (standard deviation $sd)"
done
if grep -E 'sprite "(ui/tutorial_[a-z]+|story/[a-z0-9_]+)" .*placeholder' "$LOG"; then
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
