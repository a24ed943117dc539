#!/usr/bin/env bash
# Takes the interface screenshots of the README and docs/desktop.md in a virtual display: a new
# player's host and language choices, the first city's story and the tutorial, the HUD with long balances while the tank runs low, the
# upgrade panel, the settings with music off, the subscriber goal reward, the upgrade and map
# panels in Spanish, the boosters and gameplay upgrades the gold buys, the leaderboard and
# the rating card, the tasks, the shop with the store's dialog and the start-up offer, and the
# other four rooms. The saves are seeded with sqlite3 (kinds: 1 bool, 2 int, 3 float, 4 text).
#
# The game takes each picture itself (SIGUSR1, into IDLE_CHANNEL_SHOTS), and its log line names
# what a press at the pointer would hit first. Every shot states that object (and, for a
# dialog, the dialog's title): a shot that shows anything else stops the script with a failure,
# and so do two shots with the same pixels.
#
#   bash docs/screenshots/take.sh build/release/idle-channel docs/screenshots
set -euo pipefail
BIN=$(realpath "$1"); OUT=$(realpath "$2")
source "$(dirname "$0")/../../tests/app/lib/virtual_display.sh"
need_window_tools Xvfb xdotool sqlite3
W=540; H=960
start() {  # start SAVEDIR
  LOG="$1/idle-channel.log"
  SHOTS=0
  "$BIN" --save-dir "$1" --quiet --web-clock off --window-size ${W}x${H} >"$WORK/out.txt" 2>&1 &
  PID=$!
  wait_log 'scene "map'
  WID=$(xdotool search --sync --onlyvisible --name '^Idle Channel$' | head -n 1)
  sleep 1
}
stop() { xdotool key --window "$WID" ctrl+q; for _ in $(seq 100); do kill -0 "$PID" 2>/dev/null || break; sleep 0.1; done; PID=; }
# wait_log TEXT: until the log holds TEXT (or the game is gone)
wait_log() { wait_for_log "$@"; }
# Points are logical (1080×1920), as in the scene files.
at() { xdotool mousemove --window "$WID" $(($1 * W / 1080)) $(($2 * H / 1920)); }
click() { at "$1" "$2"; xdotool click 1; sleep 0.5; }
# The start-up offer comes four seconds into every start after the tutorial; Back closes it.
close_offer() { wait_log 'shop: the start-up offer of'; sleep 0.5; xdotool key --window "$WID" Escape; sleep 0.4; }
# shot NAME X Y OBJECT [DIALOG]: the picture, taken with the pointer at X Y, where a press must
# hit OBJECT or something inside it ("the room": nothing of the interface); DIALOG, when given,
# is the title of the dialog that must have been the last shown.
shot() {
  local name=$1 object=$4 dialog=${5:-} file hit
  at "$2" "$3"
  SHOTS=$((SHOTS + 1))
  file="$IDLE_CHANNEL_SHOTS/shot-$SHOTS.png"
  kill -USR1 "$PID"
  wait_log "screenshot written to $file;"
  hit=$(grep -F "screenshot written to $file;" "$LOG" | tail -n 1 | sed 's/.*; under the pointer: //')
  # A refused picture is kept for a look, outside the shots.
  local refused="${TMPDIR:-/tmp}/$name.refused.png"
  [[ "$hit" == "$object" || "$hit" == "$object/"* ]] ||
    { cp "$file" "$refused"; fail "$name.png shows $hit on top, not $object (see $refused)"; }
  if [[ -n "$dialog" ]]; then
    local last
    last=$(grep -E 'dialog ".*" is shown$' "$LOG" | tail -n 1 | sed 's/.*dialog "\(.*\)" is shown/\1/' || true)
    [[ "$last" == "$dialog" ]] ||
      { cp "$file" "$refused"; fail "$name.png shows the dialog \"$last\", not \"$dialog\" (see $refused)"; }
  fi
  cp "$file" "$OUT/$name.png"
  TAKEN+=("$name")
  echo "$name.png: $hit${dialog:+ (\"$dialog\")}"
}
TAKEN=()
seed() {  # seed SAVEDIR : a run that only creates the stores, then the given sql
  mkdir -p "$1"
  "$BIN" --headless --seconds 0.1 --save-dir "$1" --quiet >/dev/null
}

# A player past the tutorial who has seen every city's story, for the shots of the HUD and panels.
PAST="('Tutorial',1,1),('TutorialOverlay',1,1),('1Active',1,1),('1Active2CutScene',1,1)"
for m in 2 3 4 5; do PAST="$PAST,('${m}Active',1,1)"; done

# 1. A new player: the host choice, the language, the story of Paris (Next, Next, Next), the
# privacy answer; then the guide: the room hand, and after the first press the overlay's first step.
D="$WORK/new"; start "$D"; shot gender 320 960 Canvas/GenderPanel/Female
click 320 960; click 540 1220; sleep 0.3; shot story 540 960 Canvas/CutscenePanel
click 540 1720; click 540 1720; click 540 1720; click 540 1130
at 540 1280; xdotool mousedown 1; sleep 3; xdotool mouseup 1; sleep 0.6; shot tutorial 540 1655 Canvas/Hud/Exchange
click 540 1615; click 756 1780; sleep 0.6; shot tutorial_house 660 760 Canvas/UpgradePanel; stop

# 2. The HUD with long balances, the tank running low while the finger is down.
D="$WORK/hud"; seed "$D"
sqlite3 "$D/save.db" "INSERT OR REPLACE INTO kv(key,kind,value) VALUES('Gender',2,0),('isWaitingForPrivacy',1,0),('DollarKey',3,337.4079),('LikeKey',3,1234.567),('GoldKey',3,10.0),$PAST"
start "$D"; close_offer
at 540 1300; xdotool mousedown 1; sleep 2.6; shot map1 540 1300 "the room"; xdotool mouseup 1; sleep 0.3
# the upgrade panel, then the settings with music off
click 756 1780; sleep 0.5; shot panel 540 960 Canvas/UpgradePanel; click 960 390
click 1000 55; click 540 544; sleep 0.3; shot settings 540 960 Canvas/SettingsPanel; click 540 544; click 890 230; stop

# 3. The reward dialog: the first goal reached.
D="$WORK/goal"; seed "$D"
sqlite3 "$D/save.db" "INSERT OR REPLACE INTO kv(key,kind,value) VALUES('Gender',2,1),('isWaitingForPrivacy',1,0),('SubscriberKey',3,50.0),('DollarKey',3,25.0),$PAST"
start "$D"; close_offer; click 980 145; sleep 0.6; shot reward 540 960 Canvas/RewardPanel; stop

# 4. Spanish: the upgrade panel and the map panel.
D="$WORK/es"; seed "$D"
sqlite3 "$D/save.db" "INSERT OR REPLACE INTO kv(key,kind,value) VALUES('Gender',2,0),('isWaitingForPrivacy',1,0),('DollarKey',3,52340.5),$PAST"
sqlite3 "$D/settings.db" "INSERT OR REPLACE INTO kv(key,kind,value) VALUES('Language',4,'es')"
start "$D"; close_offer
click 108 1780; sleep 0.5; shot panel_es 540 960 Canvas/UpgradePanel; click 960 390
click 960 360; click 950 780; sleep 0.3; shot map_panel_es 540 960 Canvas/MapPanel; stop
# 5. The gold's two tabs: boosters (three coffees owned) and the gameplay upgrades, some bought.
D="$WORK/gold"; seed "$D"
sqlite3 "$D/save.db" "INSERT OR REPLACE INTO kv(key,kind,value) VALUES('Gender',2,1),('isWaitingForPrivacy',1,0),('GoldKey',3,42.0),('CoffeeKey',2,3),('Small Time LeapKey',2,1),('bigger Gifts',2,2),(' money Earn Speed',2,1),('cheaper Items',2,5),$PAST"
start "$D"; close_offer
click 685 55; sleep 0.3; shot boosters 540 960 Canvas/BoosterPanel; click 685 262; sleep 0.3
shot gameplay_upgrades 540 960 Canvas/GamePlayUpgradePanel; click 980 256; stop
# 6. The leaderboard after a few sign-ins' scores, and the rating card from the star button.
D="$WORK/board"; seed "$D"
sqlite3 "$D/save.db" "INSERT OR REPLACE INTO kv(key,kind,value) VALUES('Gender',2,0),('isWaitingForPrivacy',1,0),('DollarKey',3,48210.0),$PAST"
sqlite3 "$D/leaderboard.db" "CREATE TABLE IF NOT EXISTS scores (board TEXT NOT NULL, score INTEGER NOT NULL, reached_at INTEGER NOT NULL, PRIMARY KEY (board, score)); INSERT OR IGNORE INTO scores VALUES ('top_channels',1250,strftime('%s','now','-3 days')),('top_channels',9800,strftime('%s','now','-2 days')),('top_channels',23400,strftime('%s','now','-1 day'))"
start "$D"; close_offer; wait_log 'Login Sucess'
click 995 740; sleep 0.3; shot leaderboard 540 960 ModalOverlay/Panel Leaderboard; click 930 580
click 995 865; sleep 0.5; shot rating 540 960 ModalOverlay/Panel "Enjoying the game?"
click 930 580; stop
# 7. The tasks: ten item levels bought (the first task to claim), some subscribers and dollars.
D="$WORK/tasks"; seed "$D"
sqlite3 "$D/save.db" "INSERT OR REPLACE INTO kv(key,kind,value) VALUES('Gender',2,0),('isWaitingForPrivacy',1,0),('AllUpgrades',2,10),('SubscriberKey',3,40.0),('DollarKey',3,1234.0),$PAST"
start "$D"; close_offer; click 995 615; sleep 0.4; shot tasks 540 960 Canvas/TaskPanel; stop
# 8. The shop (opened from the bag button) and the local store's dialog for a gold pack; then the
# no-ads offer that opens by itself four seconds into a start after the tutorial.
D="$WORK/shop"; seed "$D"
sqlite3 "$D/save.db" "INSERT OR REPLACE INTO kv(key,kind,value) VALUES('Gender',2,0),('isWaitingForPrivacy',1,0),('PiggyBankAmount',3,37.0),('DollarKey',3,5120.0),$PAST"
start "$D"; wait_log 'shop: the start-up offer of no-ads'; sleep 0.5; shot offer 540 960 Canvas/NoAdsPanel
xdotool key --window "$WID" Escape; sleep 0.3
click 995 490; sleep 0.4; shot shop 540 960 Canvas/ShopPanel; click 840 610; sleep 0.5
shot store_dialog 540 960 ModalOverlay/Panel "1000 gold"; stop

# 9. The other rooms, with some likes and dollars: New York, Tokyo, London, Dubai.
for m in 2 3 4 5; do
  D="$WORK/map$m"; seed "$D"
  sqlite3 "$D/save.db" "INSERT OR REPLACE INTO kv(key,kind,value) VALUES('Gender',2,$((m % 2))),('isWaitingForPrivacy',1,0),('DollarKey',3,$((m * 4321)).5),('LikeKey',3,$((m * 987)).0),('LastUnlockedScene',2,$m),$PAST"
  start "$D"; wait_log "scene \"map$m\" is on screen"; close_offer; shot "map$m" 540 1300 "the room"; stop
done

# No two shots may be the same picture (a panel that never opened leaves the one before).
dupes=$(cd "$OUT" && for n in "${TAKEN[@]}"; do echo "$(md5sum <"$n.png" | cut -d' ' -f1) $n"; done | sort | uniq -D -w 32)
[[ -z "$dupes" ]] || fail "shots with the same pixels: $(echo "$dupes" | cut -d' ' -f2 | tr '\n' ' ')"
echo "shots done"
