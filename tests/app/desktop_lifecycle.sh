#!/usr/bin/env bash
# The window's life around the player: hidden (minimised) the game pauses and sleeps, shown
# again it goes on; SIGTERM, and SIGINT while hidden, close it cleanly (exit 0, the save
# committed), and a second run opens the save the first one left.
#
#   bash tests/app/desktop_lifecycle.sh BUILD/idle-channel SOURCE_DIR
set -euo pipefail
BIN=$(realpath "$1")

LOG=  # the library's default: $WORK/save/idle-channel.log
source "$(dirname "$0")/lib/virtual_display.sh"
need_window_tools Xvfb xdotool sqlite3
# The software renderer is what the game picks on a virtual display anyway; naming it skips
# the OpenGL probe (desktop_session.sh covers that), whose driver keeps memory to the end.
export SDL_RENDER_DRIVER=software
# Under AddressSanitizer: SDL's D-Bus connection keeps a few hundred bytes to the end; that
# leak is theirs.
printf 'leak:libdbus-1.so\n' >"$WORK/lsan.supp"
export LSAN_OPTIONS="suppressions=$WORK/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
start_game() {
  # A script's background jobs ignore SIGINT unless job control is on; a player's terminal
  # delivers it, and so must this test.
  set -m
  "$BIN" --save-dir "$WORK/save" --quiet --web-clock off >>"$WORK/out.txt" 2>&1 &
  PID=$!
  set +m
}

# --- hidden and shown again, then SIGTERM --------------------------------------------------------
start_game
wait_for_log 'scene "map1" is on screen'
WID=$(xdotool search --sync --onlyvisible --name '^Idle Channel$' | head -n 1)

xdotool windowunmap "$WID"
wait_for_log 'the game is paused'
# Hidden, the game waits for events: well under a tenth of one core (it measures about 0.5%).
hz=$(getconf CLK_TCK)
before=$(cpu_ticks "$PID")
sleep 3
used=$(($(cpu_ticks "$PID") - before))
((used * 100 < 3 * hz * 10)) || fail "hidden, the game used $used ticks of $((3 * hz)) (over 10% of a core)"
echo "  hidden: $used of $((3 * hz)) ticks"

xdotool windowmap "$WID"
wait_for_log 'the game goes on'
still_running "a frame after coming back"

kill -TERM "$PID"
wait_for_exit
((STATUS == 0)) || { cat "$WORK/out.txt"; fail "exit status $STATUS after SIGTERM"; }
grep -q 'desktop: .* frames' "$LOG" || fail "SIGTERM did not close through the normal path"

# --- the second run opens that save; SIGINT while hidden ------------------------------------------------
start_game
wait_for_log 'scene "map1" is on screen'
WID=$(xdotool search --sync --onlyvisible --name '^Idle Channel$' | head -n 1)
xdotool windowunmap "$WID"
wait_for_log 'the game is paused'
kill -INT "$PID"
wait_for_exit
((STATUS == 0)) || { cat "$WORK/out.txt"; fail "exit status $STATUS after SIGINT while hidden"; }

gold=$(sqlite3 "$WORK/save/save.db" "SELECT value FROM kv WHERE key = 'GoldKey'")
awk -v g="$gold" 'BEGIN { exit !(g + 0 == 10) }' || fail "GoldKey is \"$gold\" in save.db, expected 10"
if grep -E '^\[error\]' "$LOG"; then fail "errors in the log"; fi
echo "desktop lifecycle: OK"
