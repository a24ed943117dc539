#!/usr/bin/env bash
# A player's first session in the real window, on a virtual display: the boot bar, the host
# and language choices, the story skipped, the first room, a long press and a tap on the room, the like exchange,
# a purchase in the property panel, Ctrl+Q. The screen must show art (not a blank or a
# placeholder) and change from boot to room; the game must exit cleanly with its balances and
# the host choice saved.
#
#   bash tests/app/desktop_session.sh BUILD/idle-channel SOURCE_DIR
set -euo pipefail
BIN=$(realpath "$1")

source "$(dirname "$0")/lib/virtual_display.sh"
need_window_tools Xvfb xdotool identify compare sqlite3
# Under AddressSanitizer the leak check stays with the unit tests: SDL's D-Bus connection and
# Mesa's driver keep a few hundred bytes to the end, and telling those apart needs slow stack
# unwinding on every allocation, which makes the whole window crawl.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
stddev() { identify -format '%[fx:standard_deviation]' "$1"; }
at_least() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a + 0 >= b + 0) }'; }

"$BIN" --save-dir "$WORK/save" --quiet --web-clock off >"$WORK/out.txt" 2>&1 &
PID=$!
wait_for_log 'scene "boot" is on screen'
WID=$(xdotool search --sync --onlyvisible --name '^Idle Channel$' | head -n 1)
[[ -n "$WID" ]] || fail "no window called Idle Channel"
shot boot

find_window
# A new player is asked who runs the channel (the male host here), then for the language (OK),
# skips the story of Paris, then answers for their age and consent on the privacy panel (16 or
# older).
shot gender
click_on 760 960 GenderPanel/Male
click_on 540 1220 LanguagePanel/Card/Close
click_on 940 100 CutscenePanel/Window/Skip
click_on 540 1130 PrivacyPanel/Card/Accept
shot room

# Hold on the room (away from any button) until the likes pay for the house's first level
# (45), then tap it.
xdotool mousemove --window "$WID" $((WIDTH / 2)) $((HEIGHT * 2 / 3)) mousedown 1
wait_for_saved_at_least LikeKey 45
xdotool mouseup 1
xdotool click --window "$WID" 1
shot after

# Exchange the likes, open the property tile, buy the house's first level, close the panel.
click_on 540 1615 Exchange/ExchangeButton
click_on 756 1780 Hud/Property
click_on 650 765 Row1/Buy
shot panel
click_on 960 390 UpgradePanel/Card/Close
shot bought
xdotool key --window "$WID" ctrl+q

wait_for_exit
((STATUS == 0)) || { cat "$WORK/out.txt"; fail "exit status $STATUS after Ctrl+Q"; }

# The screen showed art: not blank, and the room is not the boot screen.
for shot in boot gender room after panel bought; do
  sd=$(stddev "$WORK/$shot.png")
  at_least "$sd" 0.05 || fail "$shot.png looks blank (standard deviation $sd)"
done
diff=$(compare -metric RMSE "$WORK/boot.png" "$WORK/room.png" null: 2>&1 | sed -E 's/.*\((.*)\).*/\1/') || true
at_least "$diff" 0.1 || fail "the room looks like the boot screen (RMSE $diff)"
# The boot screen, the rooms and the hosts have their art: none fell back to the placeholder.
# (The interface grows sprites of its own as it is built; those are for the content check.)
if grep -E 'sprite "(ui/(loading_background|logo|bar_background|bar_fill|panel_dim)|room/|characters/)[^"]*" .*placeholder' \
  "$LOG"; then
  fail "sprites are missing"
fi

diff=$(compare -metric RMSE "$WORK/room.png" "$WORK/panel.png" null: 2>&1 | sed -E 's/.*\((.*)\).*/\1/') || true
at_least "$diff" 0.05 || fail "the upgrade panel did not open (RMSE $diff against the room)"

# The purchase reached the save with the dollars that paid for it.
house=$(sqlite3 "$WORK/save/save.db" "SELECT value FROM kv WHERE key = 'House'")
[[ "$house" == "1" ]] || fail "the house stands at level \"$house\" in save.db, expected 1"
likes=$(sqlite3 "$WORK/save/save.db" "SELECT value FROM kv WHERE key = 'LikeKey'")
dollars=$(sqlite3 "$WORK/save/save.db" "SELECT value FROM kv WHERE key = 'DollarKey'")
at_least "$dollars" 0 || fail "DollarKey is \"$dollars\" after paying for the house"
awk -v l="$likes" 'BEGIN { exit !(l + 0 < 100) }' || fail "the likes ($likes) were not exchanged"

# The quit stored the balances: a new save starts with 10 gold.
gold=$(sqlite3 "$WORK/save/save.db" "SELECT value FROM kv WHERE key = 'GoldKey'")
at_least "$gold" 10 && at_least 10 "$gold" || fail "GoldKey is \"$gold\" in save.db, expected 10"
gender=$(sqlite3 "$WORK/save/save.db" "SELECT value FROM kv WHERE key = 'Gender'")
[[ "$gender" == "1" ]] || fail "the host choice is \"$gender\" in save.db, expected 1 (male)"
grep -q 'desktop: .* frames' "$LOG" || fail "the window did not close through its normal path"
grep -h 'first frame drawn' "$LOG" | sed 's/^/  /'
echo "desktop session: OK"
