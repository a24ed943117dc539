#!/usr/bin/env bash
# The window's command line: --window-size is checked before anything opens, --screenshot writes
# the window's pixels after --after seconds and exits 0, a picture asked for with SIGUSR1 names
# in its log line what is under the pointer, a window of another shape letterboxes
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
"$BIN" --save-dir "$WORK/refused" --screenshot "$WORK/x.png" >/dev/null 2>&1 || status=$?
((status != 0)) || fail "--screenshot without --after was accepted"
status=0
"$BIN" --save-dir "$WORK/refused" --screenshot "$WORK/x.png" --after -1 >/dev/null 2>&1 || status=$?
((status != 0)) || fail "--after -1 was accepted"

# --- a screenshot of the boot screen at a chosen size ---------------------------------------------------
IDLE_CHANNEL_FRAME_STATS="$WORK/frames.txt" \
  "$BIN" --save-dir "$WORK/a" --quiet --web-clock off --window-size 360x640 --screenshot "$WORK/boot.png" --after 1 ||
  fail "the screenshot run failed with status $?"
[[ "$(identify -format '%wx%h' "$WORK/boot.png")" == 360x640 ]] || fail "boot.png is $(identify -format '%wx%h' "$WORK/boot.png"), not 360x640"
sd=$(identify -format '%[fx:standard_deviation]' "$WORK/boot.png")
awk -v s="$sd" 'BEGIN { exit !(s > 0.05) }' || fail "boot.png looks blank (standard deviation $sd)"
[[ ! -e "$WORK/boot.png.partial" ]] || fail "a partial screenshot was left behind"
# However busy the machine, a second of play has frames in it (a quiet one draws about 60).
frames=$(grep -vc '^#' "$WORK/frames.txt")
((frames >= 2)) || fail "the frame statistics have $frames frames for a second of play"
awk '!/^#/ && NF != 3 { bad = 1 } END { exit bad }' "$WORK/frames.txt" || fail "frames.txt has malformed lines"

# --- a square window: the 9:16 screen in the middle, letterbox at the sides -------------------------------
"$BIN" --save-dir "$WORK/b" --quiet --web-clock off --window-size 600x600 --screenshot "$WORK/square.png" --after 1 ||
  fail "the square run failed with status $?"
[[ "$(identify -format '%wx%h' "$WORK/square.png")" == 600x600 ]] || fail "square.png is not 600x600"
# The screen is 600 * 9/16 = 337.5 pixels wide, from x = 131 to 469.
dark "$(pixel "$WORK/square.png" 20 300)" || fail "no letterbox on the left: $(pixel "$WORK/square.png" 20 300)"
dark "$(pixel "$WORK/square.png" 580 300)" || fail "no letterbox on the right: $(pixel "$WORK/square.png" 580 300)"
! dark "$(pixel "$WORK/square.png" 300 170)" || fail "the logo is not in the middle: $(pixel "$WORK/square.png" 300 170)"

# --- a picture asked for names what a press at the pointer would hit first --------------------------
"$BIN" --save-dir "$WORK/save" --quiet --web-clock off --window-size 270x480 &
PID=$!
find_window
# A new player's first question covers the screen: her card on the left, nothing at the top.
xdotool mousemove --window "$WID" 70 240
shot card
grep -F "screenshot written to" "$LOG" | tail -n 1 | grep -qF "; under the pointer: Canvas/GenderPanel/Female" ||
  fail "the picture's log line does not name the card under the pointer: $(grep -F "screenshot written to" "$LOG" | tail -n 1)"
xdotool mousemove --window "$WID" 135 20
shot top
grep -F "screenshot written to" "$LOG" | tail -n 1 | grep -qE "; under the pointer: Canvas/GenderPanel$" ||
  fail "the picture's log line does not name the panel under the pointer: $(grep -F "screenshot written to" "$LOG" | tail -n 1)"
kill -TERM "$PID"
wait_for_exit
((STATUS == 0)) || fail "the run ended with status $STATUS"
echo "desktop options: OK"
