#!/usr/bin/env bash
# The window's command line: --window-size is checked before anything opens, --screenshot writes
# the window's pixels after --after seconds and exits 0 (without --after, at each F12, naming what
# is under the pointer), a window of another shape letterboxes
# the 9:16 screen, and IDLE_CHANNEL_FRAME_STATS gets one line a frame.
#
#   bash tests/app/desktop_options.sh BUILD/idle-channel SOURCE_DIR
set -euo pipefail
BIN=$(realpath "$1")

source "$(dirname "$0")/lib/virtual_display.sh"
need_window_tools Xvfb identify convert xdotool
# The software renderer is what the game picks on a virtual display anyway; naming it skips
# the OpenGL probe (desktop_session.sh covers that), whose driver keeps memory to the end.
export SDL_RENDER_DRIVER=software
# Under AddressSanitizer: SDL's D-Bus connection keeps a few hundred bytes to the end; that
# leak is theirs.
printf 'leak:libdbus-1.so\n' >"$WORK/lsan.supp"
export LSAN_OPTIONS="suppressions=$WORK/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
fail() {
  echo "FAIL: $*"
  exit 1
}
# pixel FILE X Y: "r g b" (0..255)
pixel() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:; }
dark() { read -r r g b <<<"$1"; ((r < 24 && g < 24 && b < 40)); }

# --- refused before any window opens: a clear message and a failing status ------------------------
for bad in 0x800 450 450x 450x800x2 -450x800 abcx800 99999x800 100x100 '450 x 800'; do
  status=0
  "$BIN" --save-dir "$WORK/refused" --window-size "$bad" >"$WORK/err.txt" 2>&1 || status=$?
  ((status != 0)) || fail "--window-size '$bad' was accepted"
  grep -qi 'window' "$WORK/err.txt" || fail "--window-size '$bad': the message does not say what is wrong: $(cat "$WORK/err.txt")"
done
[[ ! -e "$WORK/refused/save.db" ]] || fail "a refused command line still opened the save"
status=0
"$BIN" --save-dir "$WORK/refused" --screenshot "$WORK/x.png" --after -1 >/dev/null 2>&1 || status=$?
((status != 0)) || fail "--after -1 was accepted"

# --- a screenshot of the boot screen at a chosen size ---------------------------------------------------
IDLE_CHANNEL_FRAME_STATS="$WORK/frames.txt" timeout 60 \
  "$BIN" --save-dir "$WORK/a" --quiet --web-clock off --window-size 360x640 --screenshot "$WORK/boot.png" --after 1 ||
  fail "the screenshot run failed with status $?"
[[ "$(identify -format '%wx%h' "$WORK/boot.png")" == 360x640 ]] || fail "boot.png is $(identify -format '%wx%h' "$WORK/boot.png"), not 360x640"
sd=$(identify -format '%[fx:standard_deviation]' "$WORK/boot.png")
awk -v s="$sd" 'BEGIN { exit !(s > 0.05) }' || fail "boot.png looks blank (standard deviation $sd)"
[[ ! -e "$WORK/boot.png.partial" ]] || fail "a partial screenshot was left behind"
frames=$(grep -vc '^#' "$WORK/frames.txt")
((frames >= 20)) || fail "the frame statistics have $frames frames for a second of play"
awk '!/^#/ && NF != 3 { bad = 1 } END { exit bad }' "$WORK/frames.txt" || fail "frames.txt has malformed lines"

# --- a square window: the 9:16 screen in the middle, letterbox at the sides -------------------------------
timeout 60 "$BIN" --save-dir "$WORK/b" --quiet --web-clock off --window-size 600x600 --screenshot "$WORK/square.png" --after 1 ||
  fail "the square run failed with status $?"
[[ "$(identify -format '%wx%h' "$WORK/square.png")" == 600x600 ]] || fail "square.png is not 600x600"
# The screen is 600 * 9/16 = 337.5 pixels wide, from x = 131 to 469.
dark "$(pixel "$WORK/square.png" 20 300)" || fail "no letterbox on the left: $(pixel "$WORK/square.png" 20 300)"
dark "$(pixel "$WORK/square.png" 580 300)" || fail "no letterbox on the right: $(pixel "$WORK/square.png" 580 300)"
! dark "$(pixel "$WORK/square.png" 300 170)" || fail "the logo is not in the middle: $(pixel "$WORK/square.png" 300 170)"

# --- without --after, F12 takes the screenshot and the log names what is under the pointer ------------
"$BIN" --save-dir "$WORK/c" --quiet --web-clock off --window-size 270x480 --screenshot "$WORK/f12.png" &
PID=$!
wait_for_log() {  # wait_for_log TEXT: until the game's log has the line (or the game is gone)
  until grep -qF -- "$1" "$WORK/c/idle-channel.log" 2>/dev/null; do
    kill -0 "$PID" 2>/dev/null || fail "the game ended before the log said: $1"
    sleep 0.1
  done
}
wait_for_log 'scene "map1" is on screen'
WID=$(xdotool search --sync --onlyvisible --name '^Idle Channel$' | head -n 1)
# The first question of a new player covers the screen: the host cards are under the middle.
xdotool mousemove --window "$WID" 135 240 key --window "$WID" F12
wait_for_log "screenshot written to $WORK/f12.png; under the pointer: Canvas/"
[[ "$(identify -format '%wx%h' "$WORK/f12.png")" == 270x480 ]] || fail "f12.png is not 270x480"
kill -0 "$PID" || fail "the game quit after an F12 screenshot"
xdotool key --window "$WID" ctrl+q
wait_for_exit 30
((STATUS == 0)) || fail "the F12 run ended with status $STATUS"
echo "desktop options: OK"
