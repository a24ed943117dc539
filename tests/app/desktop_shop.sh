#!/usr/bin/env bash
# The shop in the real window, on a virtual display: a returning player presses the shop button
# on the HUD, picks the 1000 gold pack, answers Buy on the local store's dialog and sees the
# notice; Ctrl+Q. The shop and the dialog must show, the save must hold the 1000 gold and the
# transaction's credit, and the store's own ledger must hold the transaction confirmed.
#
#   bash tests/app/desktop_shop.sh BUILD/idle-channel SOURCE_DIR
set -euo pipefail
BIN=$(realpath "$1")

source "$(dirname "$0")/lib/virtual_display.sh"
need_window_tools Xvfb xdotool import compare sqlite3
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
at_least() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a + 0 >= b + 0) }'; }
rmse() { compare -metric RMSE "$1" "$2" null: 2>&1 | sed -E 's/.*\((.*)\).*/\1/' || true; }
value() { sqlite3 "$WORK/save/save.db" "SELECT value FROM kv WHERE key = '$1'"; }

# A returning VIP player whose next start offers nothing, so that no offer covers the HUD while
# the test clicks: host chosen, privacy answered, past the tutorial and the story of Paris, the
# offer counter at an even start.
mkdir -p "$WORK/save"
"$BIN" --headless --seconds 0.1 --save-dir "$WORK/save" --quiet >/dev/null
for row in "'Gender',2,1" "'isWaitingForPrivacy',1,0" "'VIP',2,1" "'hasVip',1,1" "'Tutorial',1,1" \
  "'TutorialOverlay',1,1" "'1Active',1,1" "'1Active2CutScene',1,1" "'2Active',1,1"; do
  sqlite3 "$WORK/save/save.db" "INSERT OR REPLACE INTO kv(key,kind,value) VALUES($row)"
done

"$BIN" --save-dir "$WORK/save" --quiet --web-clock off >"$WORK/out.txt" 2>&1 &
PID=$!
find_window
wait_for_log "the local store is ready"
shot room

# The shop button under the map button, the 1000 gold pack (the first row's right tile), and
# Buy, the dialog's first button.
click_on 995 490 Hud/ShopButton
shot shop
click_on 840 610 ShopPanel/Card/Gold1000
shot dialog
grep -qF 'bought' "$LOG" && fail "the pack was bought before the dialog was answered"
click_on 328 1260 ModalOverlay/Panel/Buttons/Button1
wait_for_log "bought com.idlechannel.gold1000"
wait_for_log "confirmed"
shot bought
xdotool key --window "$WID" ctrl+q
wait_for_exit
((STATUS == 0)) || { cat "$WORK/out.txt"; fail "exit status $STATUS after Ctrl+Q"; }

at_least "$(rmse "$WORK/room.png" "$WORK/shop.png")" 0.05 || fail "the shop did not open"
at_least "$(rmse "$WORK/shop.png" "$WORK/dialog.png")" 0.03 || fail "the store's dialog did not show"
at_least "$(rmse "$WORK/dialog.png" "$WORK/bought.png")" 0.03 || fail "the dialog did not close"
grep -qF "Purchase Successful" "$LOG" || fail "no notice of the purchase"
if grep -E 'sprite "(shop/|ui/icon_shop)[^"]*" .*placeholder' "$LOG"; then
  fail "shop pictures are missing"
fi

# The 10 gold every player starts with, and the pack's 1000.
gold=$(value GoldKey)
at_least "$gold" 1010 && at_least 1010 "$gold" || fail "GoldKey is \"$gold\", expected 1010"
ledger=$(sqlite3 "$WORK/save/store.db" "SELECT id, product, state FROM transactions")
id=${ledger%%|*}
[[ "$id" =~ ^local-[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$ ]] ||
  fail "the transaction id \"$id\" is not a random one"
[[ "$ledger" == "$id|com.idlechannel.gold1000|confirmed" ]] || fail "the store's ledger holds \"$ledger\""
[[ "$(value "CreditedPurchase $id")" == "1" ]] || fail "the save does not mark $id as credited"
echo "desktop shop: OK"
