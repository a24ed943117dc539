#!/usr/bin/env bash
# The window as a desktop program's, under a window manager on a 1366×768 screen: the first
# window is 9:16 and fits the screen with its frame (the bottom row on screen), the size and
# place the player leaves are there at the next start (--window-size wins for one start), F11
# and Alt+Enter switch fullscreen and back, fullscreen is remembered too, and the window's icon
# is the menu's.
#
#   bash tests/app/desktop_window.sh BUILD/idle-channel SOURCE_DIR
set -euo pipefail
BIN=$(realpath "$1")
SOURCE=$(realpath "$2")
SCREEN=1366x768x24

source "$(dirname "$0")/lib/virtual_display.sh"
need_window_tools Xvfb xdotool xprop xwininfo openbox convert rsvg-convert python3
export SDL_RENDER_DRIVER=software
printf 'leak:libdbus-1.so\n' >"$WORK/lsan.supp"
export LSAN_OPTIONS="suppressions=$WORK/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
start_window_manager

starts=0
start_game() {
  starts=$((starts + 1))
  "$BIN" --save-dir "$WORK/save" --quiet --web-clock off "$@" >>"$WORK/out.txt" 2>&1 &
  PID=$!
  wait_for_log 'scene "map1" is on screen' "$starts"
  WID=$(xdotool search --sync --onlyvisible --pid "$PID" --name '^Idle Channel$' | head -n 1)
  [[ -n "$WID" ]] || fail "no window called Idle Channel"
}
# The inside of the window on the screen, as the X server has it: "X Y WIDTH HEIGHT".
geometry() {
  xwininfo -id "$WID" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
                             /^  Width/ { w = $NF } /^  Height/ { h = $NF } END { print x, y, w, h }'
}
fullscreen() { xprop -id "$WID" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; }
# wait_for_geometry WANT: until the window's inside is WANT ("X Y WIDTH HEIGHT", or "* * W H").
wait_for_geometry() {
  until [[ "$(geometry)" == $1 ]]; do
    still_running "the window at $1 (it is at $(geometry))"
    sleep 0.05
  done
}
close_game() {
  xdotool key --window "$WID" ctrl+q
  wait_for_exit
  ((STATUS == 0)) || fail "the game closed with status $STATUS"
}

# --- the first window: 9:16, inside the screen with its frame -----------------------------------------
start_game
read -r x y w h <<<"$(geometry)"
read -r left right top bottom < <(xprop -id "$WID" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
((w * 16 == h * 9)) || fail "the first window is ${w}x$h, not 9:16"
((h >= 600)) || fail "the first window is only $h px tall on a 768 px screen"
((x - left >= 0 && y - top >= 0 && x + w + right <= 1366 && y + h + bottom <= 768)) ||
  fail "the first window with its frame is not inside the 1366x768 screen: inside at $x,$y ${w}x$h, frame $left $right $top $bottom"

# --- the icon: the packaging's picture, not another ------------------------------------------------
xprop -id "$WID" -notype 32c _NET_WM_ICON >"$WORK/icon.txt"
convert "$SOURCE/packaging/icons/idle-channel-64.png" -depth 8 rgba:"$WORK/menu.rgba"
rsvg-convert -w 64 -h 64 "$SOURCE/content/sprites/ui/logo.svg" -o "$WORK/logo.png"
convert "$WORK/logo.png" -depth 8 rgba:"$WORK/logo.rgba"
python3 - "$WORK/icon.txt" "$WORK/menu.rgba" "$WORK/logo.rgba" <<'PY' || fail "the window's icon is not the menu's"
import sys
values = [int(v) for v in open(sys.argv[1]).read().split("=", 1)[1].replace(",", " ").split()]
w, h = values[0], values[1]
assert (w, h) == (64, 64), f"the icon is {w}x{h}"
icon = bytearray()
for p in values[2:2 + w * h]:
    icon += bytes([(p >> 16) & 255, (p >> 8) & 255, p & 255, p >> 24])
def distance(file):  # mean difference per channel, colours weighted by their opacity
    other = open(file, "rb").read()
    total = 0
    for i in range(0, len(other), 4):
        a, b = icon[i + 3] / 255, other[i + 3] / 255
        total += sum(abs(icon[i + c] * a - other[i + c] * b) for c in range(3)) + abs(icon[i + 3] - other[i + 3])
    return total / len(other)
menu, logo = distance(sys.argv[2]), distance(sys.argv[3])
print(f"icon: {menu:.2f} from the menu's icon, {logo:.2f} from the logo")
assert menu < 4 and menu * 4 < logo, (menu, logo)
PY

# --- fullscreen with F11 and Alt+Enter, and back to the same window ---------------------------------
windowed=$(geometry)
xdotool key --window "$WID" F11
wait_for_log "window: fullscreen"
wait_for_geometry "0 0 1366 768"
fullscreen || fail "F11: the window manager was not asked for fullscreen"
shot fullscreen
[[ "$(identify -format '%wx%h' "$WORK/fullscreen.png")" == 1366x768 ]] || fail "fullscreen is not drawn at the screen's pixels"
xdotool key --window "$WID" alt+Return
wait_for_log "window: fullscreen off"
wait_for_geometry "$windowed"
! fullscreen || fail "Alt+Enter left the window fullscreen"
xdotool key --window "$WID" alt+KP_Enter
wait_for_log "window: fullscreen" 3
wait_for_geometry "0 0 1366 768"
xdotool key --window "$WID" F11
wait_for_log "window: fullscreen off" 2
wait_for_geometry "$windowed"

# --- the size and place the player leaves are there at the next start ------------------------------------
xdotool windowsize "$WID" 360 640
xdotool windowmove "$WID" 120 40
wait_for_geometry "* * 360 640"
left_at=$(geometry)
close_game
start_game
[[ "$(geometry)" == "$left_at" ]] || fail "the window left at $left_at came back at $(geometry)"
grep -q "window 360x640 (as last closed)" "$LOG" || fail "the game does not say it opened the window as last closed"

# --- fullscreen is remembered, and leaving it gives the windowed size back -------------------------------
xdotool key --window "$WID" F11
wait_for_geometry "0 0 1366 768"
close_game
start_game
fullscreen || fail "the window closed fullscreen came back windowed"
wait_for_geometry "0 0 1366 768"
# Closed fullscreen straight after a fullscreen start, it still knows its windowed size.
close_game
grep -q "^fullscreen=1" "$WORK/save/window.ini" || fail "closed fullscreen, the window was not remembered fullscreen"
start_game
wait_for_geometry "0 0 1366 768"
xdotool key --window "$WID" F11
wait_for_geometry "$left_at"

# --- --window-size wins for one start, and is not remembered ---------------------------------------------
close_game
start_game --window-size 300x400
wait_for_geometry "* * 300 400"
close_game
start_game
[[ "$(geometry)" == "$left_at" ]] || fail "after a start with --window-size the window came back at $(geometry), not $left_at"
close_game
echo "desktop window: OK"
