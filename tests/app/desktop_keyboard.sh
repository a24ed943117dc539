#!/usr/bin/env bash
# The game played from the keyboard in the real window, on a virtual display: Escape closes the
# start-up offer, Tab puts a ring round the first button of the HUD (white between two dark
# lines, drawn in the screenshot), Shift+Tab and Enter press the last one, a mouse press puts
# the ring away, and Space held plays the like sound as a finger on the room does, once per
# press however long it is held.
#
#   bash tests/app/desktop_keyboard.sh BUILD/idle-channel SOURCE_DIR
set -euo pipefail
BIN=$(realpath "$1")

source "$(dirname "$0")/lib/virtual_display.sh"
need_window_tools Xvfb xdotool convert sqlite3
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# A returning player: host chosen, privacy answered, past the tutorial and the story.
mkdir -p "$WORK/save"
"$BIN" --headless --seconds 0.1 --save-dir "$WORK/save" --quiet >/dev/null
sqlite3 "$WORK/save/save.db" "INSERT OR REPLACE INTO kv(key,kind,value) VALUES('Gender',2,1),('isWaitingForPrivacy',1,0)"
sqlite3 "$WORK/save/save.db" "INSERT OR REPLACE INTO kv(key,kind,value) VALUES('Tutorial',1,1),('TutorialOverlay',1,1),('1Active',1,1),('1Active2CutScene',1,1)"

"$BIN" --save-dir "$WORK/save" --quiet --web-clock off >"$WORK/out.txt" 2>&1 &
PID=$!
find_window

key() {  # key KEYS… : pressed in the game's window
  xdotool key --window "$WID" "$@"
}
# pixel SHOT X Y: "R G B" (0–255) at a point of the logical screen.
pixel() {
  local x=$(($2 * WIDTH / 1080)) y=$(($3 * HEIGHT / 1920)) c
  for c in r g b; do printf '%s ' "$(convert "$WORK/$1.png" -format "%[fx:int(255*p{$x,$y}.$c+0.5)]" info:)"; done
}
# ring SHOT: whether the ring is round the gold pill (centre 685,55, 250×72): white 4–12 logical
# pixels above its top edge, a dark line under the white.
ring() {
  local white dark
  white=$(pixel "$1" 685 11)
  dark=$(pixel "$1" 685 17)
  awk -v w="$white" -v d="$dark" 'BEGIN {
    split(w, a, " "); split(d, b, " ")
    exit !(a[1] >= 250 && a[2] >= 250 && a[3] >= 250 && b[1] <= 40 && b[2] <= 40 && b[3] <= 60)
  }'
}

# The start-up offer comes over the room; Escape closes it.
wait_for_log 'shop: the start-up offer of no-ads'
before=$(log_lines)
key Escape
wait_for_log_after "$before" 'click: Canvas/NoAdsPanel/Card/Close'
shot room
ring room && fail "a ring before any Tab"

before=$(log_lines)
key Tab
wait_for_log_after "$before" 'focus: Canvas/Hud/Gold'
shot ring
ring ring || fail "no ring round the gold pill after Tab (white band $(pixel ring 685 11), dark line $(pixel ring 685 17))"

# Shift+Tab from the first goes to the last of the HUD; Enter presses it.
before=$(log_lines)
key shift+Tab
wait_for_log_after "$before" 'focus: '
last=$(tail -n +$((before + 1)) "$LOG" | awk '/focus: / && !found { sub(/.*focus: /, ""); print; found = 1 }')
[[ "$last" != "Canvas/Hud/Gold" ]] || fail "Shift+Tab stayed on the first button"
before=$(log_lines)
key Return
wait_for_log_after "$before" "click: $last"

# A mouse press on the room puts the ring away (the panel Enter opened is closed first).
before=$(log_lines)
key Escape
wait_for_log_after "$before" 'click: Canvas/UpgradePanel/Card/Close'
before=$(log_lines)
key Tab
wait_for_log_after "$before" 'focus: Canvas/Hud/Gold'
plays=$(grep -c 'LikeSoundPlay' "$LOG" || true)
xdotool mousemove --window "$WID" $((WIDTH / 2)) $((HEIGHT * 2 / 3)) click 1
wait_for_log 'LikeSoundPlay' $((plays + 1)) # the press reached the room
shot mouse
ring mouse && fail "the ring stayed after a mouse press"

# Space held is a finger on the room: the like sound starts once per press, not with the
# key's repeats.
plays=$(grep -c 'LikeSoundPlay' "$LOG" || true)
xdotool keydown --window "$WID" space
wait_for_log 'LikeSoundPlay' $((plays + 1))
xdotool keyup --window "$WID" space
xdotool keydown --window "$WID" space
wait_for_log 'LikeSoundPlay' $((plays + 2))
xdotool keyup --window "$WID" space
key ctrl+q
wait_for_exit
((STATUS == 0)) || { cat "$WORK/out.txt"; fail "exit status $STATUS after Ctrl+Q"; }
count=$(grep -c 'LikeSoundPlay' "$LOG" || true)
((count == plays + 2)) || fail "the like sound started $((count - plays)) times for two presses of Space"
echo "ok: the keyboard plays the game"
