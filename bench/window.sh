#!/usr/bin/env bash
# The window's figures, as a player's machine sees them: launch to the first drawn frame (median
# of RUNS starts), and the game's CPU share while the room is open with no input and while an
# upgrade panel is open. Runs in a virtual display with SDL's software renderer under Xvfb.
#
#   bash bench/window.sh build/release/idle-channel [RUNS] [SECONDS]
set -euo pipefail
BIN=$(realpath "$1"); RUNS=${2:-5}; MEASURE=${3:-10}
source "$(dirname "$0")/../tests/app/lib/virtual_display.sh"
need_window_tools Xvfb xdotool sqlite3
W=450; H=800
ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# cpu_share SECONDS: percent of one core the game used over the next SECONDS.
cpu_share() {
  local a b; a=$(cpu_ticks "$PID"); sleep "$1"; b=$(cpu_ticks "$PID")
  awk -v d=$((b - a)) -v s="$1" -v t="$ticks_per_second" 'BEGIN { printf "%.1f", 100 * d / t / s }'
}
start() {  # start SAVEDIR
  IDLE_CHANNEL_FRAME_STATS="$1/frames.txt" "$BIN" --save-dir "$1" --quiet --web-clock off --window-size ${W}x${H} >/dev/null 2>&1 &
  PID=$!
}
stop() {
  xdotool key --window "$WID" ctrl+q 2>/dev/null || kill "$PID"
  for _ in $(seq 100); do kill -0 "$PID" 2>/dev/null || break; sleep 0.1; done
  PID=
}
wait_for() {  # wait_for SAVEDIR TEXT
  for _ in $(seq 600); do grep -qF "$2" "$1/idle-channel.log" 2>/dev/null && return; sleep 0.05; done
  echo "no \"$2\" in the log" >&2; exit 1
}
# A returning player: past the first-run choices, the privacy answer, the tutorial and the story
# of Paris, so that the room is what the window shows (a new player's first start shows the story).
seed() {
  mkdir -p "$1"
  "$BIN" --headless --seconds 0.1 --save-dir "$1" --quiet >/dev/null
  sqlite3 "$1/save.db" "INSERT OR REPLACE INTO kv(key,kind,value) VALUES('Gender',2,0),('DollarKey',3,500.0),
    ('isWaitingForPrivacy',1,0),('Tutorial',1,1),('TutorialOverlay',1,1),('1Active',1,1),('1Active2CutScene',1,1)"
}

firsts=()
for run in $(seq "$RUNS"); do
  D="$WORK/start$run"; seed "$D"; start "$D"
  wait_for "$D" 'scene "boot" is on screen'
  WID=$(xdotool search --sync --onlyvisible --name '^Idle Channel$' | head -n 1)
  stop
  firsts+=("$(sed -nE 's/.*first drawn ([0-9.]+) ms.*/\1/p' "$D/frames.txt" | head -n 1)")
done
median_first=$(printf '%s\n' "${firsts[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')

D="$WORK/cpu"; seed "$D"; start "$D"
wait_for "$D" 'scene "map1" is on screen'
WID=$(xdotool search --sync --onlyvisible --name '^Idle Channel$' | head -n 1)
# A returning player meets a start-up offer; the back key closes it, as a player would.
wait_for "$D" 'shop: the start-up offer of'
xdotool key --window "$WID" Escape
sleep 2
idle=$(cpu_share "$MEASURE")
xdotool mousemove --window "$WID" $((756 * W / 1080)) $((1780 * H / 1920)) click 1
sleep 1
panel=$(cpu_share "$MEASURE")
stop

printf '%-44s %10s\n' "figure" "value"
printf '%-44s %8s ms   (runs: %s)\n' "launch to first drawn frame, median" "$median_first" "${firsts[*]}"
printf '%-44s %8s %%    of one core\n' "window CPU, room open, no input" "$idle"
printf '%-44s %8s %%    of one core\n' "window CPU, upgrade panel open" "$panel"
