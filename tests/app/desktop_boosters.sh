#!/usr/bin/env bash
# The boosters in the real window, on a virtual display: a returning player presses the gold on
# the HUD, buys an energy drink, uses it, looks at the upgrades tab and closes it, Ctrl+Q. The
# panels must show (the screen changes from the room), the drink's boost must show on the HUD
# (its countdown bar and badge), and the save must hold the drink used up and the gold that
# paid for it.
#
#   bash tests/app/desktop_boosters.sh BUILD/idle-channel SOURCE_DIR
set -euo pipefail
BIN=$(realpath "$1")

source "$(dirname "$0")/lib/virtual_display.sh"
need_window_tools Xvfb xdotool identify compare convert sqlite3
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
at_least() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a + 0 >= b + 0) }'; }
rmse() { compare -metric RMSE "$1" "$2" null: 2>&1 | sed -E 's/.*\((.*)\).*/\1/' || true; }
value() { sqlite3 "$WORK/save/save.db" "SELECT value FROM kv WHERE key = '$1'"; }

# A player who has chosen the host and answered the privacy panel already: the room comes up
# without the first-run choices.
mkdir -p "$WORK/save"
"$BIN" --headless --seconds 0.1 --save-dir "$WORK/save" --quiet >/dev/null
sqlite3 "$WORK/save/save.db" "INSERT OR REPLACE INTO kv(key,kind,value) VALUES('Gender',2,1)"
sqlite3 "$WORK/save/save.db" "INSERT OR REPLACE INTO kv(key,kind,value) VALUES('isWaitingForPrivacy',1,0)"
# Past the tutorial, with the story of Paris seen.
sqlite3 "$WORK/save/save.db" "INSERT OR REPLACE INTO kv(key,kind,value) VALUES('Tutorial',1,1),('TutorialOverlay',1,1),('1Active',1,1),('1Active2CutScene',1,1),('2Active',1,1)"

"$BIN" --save-dir "$WORK/save" --quiet --web-clock off >"$WORK/out.txt" 2>&1 &
PID=$!
find_window
# Four seconds in, the shop offers no-ads over the room: the player closes the offer.
wait_for_log 'shop: the start-up offer of no-ads'
click_on 910 610 NoAdsPanel/Card/Close
shot room

# The gold pill, the energy drink's buy and use buttons (the first row), the upgrades tab.
click_on 685 55 Hud/Gold
shot boosters
click_on 885 376 BoosterPanel/Card/Row1/Buy
click_on 885 470 BoosterPanel/Card/Row1/Use
shot used
click_on 685 262 BoosterPanel/Card/UpgradesTab
shot upgrades
click_on 980 256 GamePlayUpgradePanel/Card/Close
shot closed
xdotool key --window "$WID" ctrl+q
wait_for_exit
((STATUS == 0)) || { cat "$WORK/out.txt"; fail "exit status $STATUS after Ctrl+Q"; }

at_least "$(rmse "$WORK/room.png" "$WORK/boosters.png")" 0.05 || fail "the booster panel did not open"
at_least "$(rmse "$WORK/boosters.png" "$WORK/upgrades.png")" 0.02 || fail "the upgrades tab did not open"
at_least "$(rmse "$WORK/upgrades.png" "$WORK/closed.png")" 0.05 || fail "the panel did not close"
# The HUD's boost row: the countdown bar under the income and the drink's badge at the left,
# neither of which the room showed before.
region() {  # region SHOT X Y W H (logical): the shot cut to that rect
  convert "$WORK/$1.png" -crop "$(($4 * WIDTH / 1080))x$(($5 * HEIGHT / 1920))+$(($2 * WIDTH / 1080))+$(($3 * HEIGHT / 1920))" +repage "$WORK/$1-cut.png"
}
for area in "240 270 600 28" "20 390 150 60"; do
  read -r x y w h <<<"$area"
  region room "$x" "$y" "$w" "$h"
  region closed "$x" "$y" "$w" "$h"
  at_least "$(rmse "$WORK/room-cut.png" "$WORK/closed-cut.png")" 0.05 || fail "no boost on the HUD at $area after using the drink"
done
if grep -E 'sprite "(boosters|gameplay_upgrades)/[^"]*" .*placeholder' "$LOG"; then
  fail "booster or upgrade pictures are missing"
fi

# The drink was bought for 3 of the 10 starting gold and used up.
[[ "$(value 'Energy DrinkKey')" == "0" ]] || fail "Energy DrinkKey is \"$(value 'Energy DrinkKey')\", expected 0 after buying and using one"
gold=$(value GoldKey)
at_least "$gold" 7 && at_least 7 "$gold" || fail "GoldKey is \"$gold\", expected 7"
echo "desktop boosters: OK"
