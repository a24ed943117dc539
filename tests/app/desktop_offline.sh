#!/usr/bin/env bash
# The welcome-back panel in the real window, on a virtual display: a player plays a first
# session and quits with Ctrl+Q; their last presence is then moved an hour and a bit back, as if
# they had been away. On the next start the device clock finds the absence and the panel offers
# the offline likes; the player takes the ×2 claim, watches the rewarded advert of the local ad
# network to its end, closes it and quits. The save must hold exactly the doubled offline likes
# on top of what the room earned by itself meanwhile.
#
#   bash tests/app/desktop_offline.sh BUILD/idle-channel SOURCE_DIR
set -euo pipefail
BIN=$(realpath "$1")

source "$(dirname "$0")/lib/virtual_display.sh"
need_window_tools Xvfb xdotool sqlite3
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# The game writes its balances to save.db at the end of every frame that changed them, so the
# file can be read while it runs.
likes() { sqlite3 -cmd '.timeout 5000' "$WORK/save/save.db" "SELECT value FROM kv WHERE key = 'LikeKey'"; }
calc() { awk "BEGIN { print $1 }"; }
is_true() { awk "BEGIN { exit !($1) }"; }
# multiple_of A B: A is a whole number (0 or more) of B.
multiple_of() { awk -v a="$1" -v b="$2" 'BEGIN { n = a / b; exit !(n >= 0 && n == int(n)) }'; }
start_window() {  # start_window [ARGS…]: the window, once its room is on screen
  "$BIN" --save-dir "$WORK/save" --quiet --web-clock off "$@" >>"$WORK/out.txt" 2>&1 &
  PID=$!
  find_window
}
# click_logical X Y: a click at a point of the 1080×1920 logical screen (the window is 9:16).
click_logical() { xdotool mousemove --window "$WID" $(($1 * WIDTH / 1080)) $(($2 * HEIGHT / 1920)) click 1; }
quit_window() {
  xdotool key --window "$WID" ctrl+q
  wait_for_exit
  ((STATUS == 0)) || { cat "$WORK/out.txt"; fail "exit status $STATUS after Ctrl+Q"; }
}

# 1. A new player who has chosen the host, answered the privacy panel and finished the tutorial:
#    the room comes up without the first-run choices. The first session stores the last presence on its own
#    (every 15 s of play); the player quits once it has.
mkdir -p "$WORK/save"
"$BIN" --headless --seconds 0.1 --save-dir "$WORK/save" --quiet >/dev/null
sqlite3 "$WORK/save/save.db" \
  "INSERT OR REPLACE INTO kv(key,kind,value) VALUES('Gender',2,1),('isWaitingForPrivacy',1,0),('SetHasUserConsent',1,1)"
# Past the tutorial (the welcome back waits for its end), with the story of Paris seen.
sqlite3 "$WORK/save/save.db" "INSERT OR REPLACE INTO kv(key,kind,value) VALUES('Tutorial',1,1),('TutorialOverlay',1,1),('1Active',1,1),('1Active2CutScene',1,1),('2Active',1,1)"
# 16 or older: the answer that lets the ad service start.
sqlite3 "$WORK/save/settings.db" "INSERT OR REPLACE INTO kv(key,kind,value) VALUES('is16Down',4,'false')"
start_window
stored_time() { sqlite3 -cmd '.timeout 5000' "$WORK/save/settings.db" "SELECT value FROM kv WHERE key = 'lastRewardTime'"; }
until [[ -n "$(stored_time)" ]]; do
  sleep 0.2
done
quit_window
likes_at_quit=$(likes)
grep -qF 'offline income: opening the panel' "$LOG" && fail "a first session offered offline income"
# The log goes on across runs: the next run's lines are read on their own.
mv "$LOG" "$WORK/first-session.log"

# 2. Away for an hour and five minutes: the stored time goes back, in the same round-trip form
#    with its offset.
stored=$(stored_time)
away=$(date -d "@$(($(date -d "$stored" +%s) - 3900))" +%Y-%m-%dT%H:%M:%S.0000000%:z)
sqlite3 "$WORK/save/settings.db" "UPDATE kv SET value = '$away' WHERE key = 'lastRewardTime'"

# 3. Back: the welcome-back panel shows the time away. The panel pays the passive rate for a
#    fiftieth of the time away, rounded half to even; the ×2 claim pays twice that.
back_at=$SECONDS
start_window --ads rewarded=1,load=0.2
wait_for_log 'InitializeAds'
wait_for_log 'offline income: using the device clock'
wait_for_log 'offline income: opening the panel for'
span=$(grep -oE 'opening the panel for [0-9]{2}:[0-9]{2}:[0-9]{2}' "$LOG" | tail -n 1 | awk '{ print $NF }')
IFS=: read -r hours minutes secs <<<"$span"
away_seconds=$((10#$hours * 3600 + 10#$minutes * 60 + 10#$secs))
((away_seconds >= 3900 && away_seconds < 3900 + 600)) || fail "the panel shows $span away, expected a little over 01:05:00"

# The room's own income goes on all the while, a fixed amount a second: measured from two of its
# steps in the save.
previous=$(likes)
steps=()
while ((${#steps[@]} < 2)); do
  sleep 0.1
  now=$(likes)
  if [[ "$now" != "$previous" ]]; then
    steps+=("$(calc "$now - $previous")")
    previous=$now
  fi
done
rate=${steps[1]}
is_true "$rate > 0" || fail "the likes went down by themselves ($rate)"
doubled=$(awk -v r="$rate" -v s="$away_seconds" 'BEGIN {
  v = r * s / 50; f = int(v); d = v - f
  if (d > 0.5 || (d == 0.5 && f % 2 == 1)) f++
  print 2 * f }')
is_true "$doubled > 0" || fail "nothing to claim at $rate likes a second"

# The rewarded advert may still be loading when the panel opens: a press then fails quietly and
# the panel stays, so the press is repeated until the advert shows.
before_claim=$(likes)
until grep -qF 'Rewarded ad displayed' "$LOG"; do
  still_running "the advert"
  click_logical 730 1260
  for _ in $(seq 30); do
    grep -qF 'Rewarded ad displayed' "$LOG" && break
    sleep 0.1
  done
done

# Once its one-second countdown has run out the advert pays; the claim arrives in one frame.
previous=$(likes)
previous_at=$SECONDS
while true; do
  sleep 0.1
  now=$(likes)
  jump=$(calc "$now - $previous")
  if is_true "$jump >= $doubled"; then break; fi
  previous=$now
  previous_at=$SECONDS
done
# The jump holds the claim and at most the room's steps of those seconds.
extra=$(calc "$jump - $doubled")
multiple_of "$extra" "$rate" && is_true "$extra <= $rate * ($SECONDS - $previous_at + 2)" ||
  fail "the likes jumped by $jump, expected the doubled claim $doubled (and whole steps of $rate)"

click_logical 930 580
wait_for_log 'Rewarded ad dismissed'
quit_window

# 4. The save: the likes at the first quit, the doubled claim, and whole steps of the room's own
#    income, none of them paid twice.
final=$(likes)
grown=$(calc "$final - $likes_at_quit")
multiple_of "$(calc "$grown - $doubled")" "$rate" && is_true "$grown <= $doubled + $rate * ($SECONDS - $back_at + 2)" ||
  fail "the likes grew by $grown from $likes_at_quit, expected $doubled for the claim plus whole steps of $rate"
(($(grep -cF 'offline income: opening the panel' "$LOG") == 1)) || fail "the panel opened more than once"
echo "desktop offline: $span away, claimed $doubled at $rate likes a second: OK"
