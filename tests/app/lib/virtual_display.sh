# Shared start of the desktop end-to-end tests: skips a build without a window, checks the
# tools, makes a work folder, starts a virtual display of the test's own and cleans both up.
# Source it after setting BIN; it sets WORK and DISPLAY, and kills $PID (the game) on exit.
# The tests start the window with --web-clock off: a test never asks the public time services.
#
#   need_window_tools Xvfb xdotool sqlite3
#
# Every step waits for the event it checks (a log line, a stored key, a frame drawn on request),
# never for a fixed time: the only time limit is the test runner's, so a busy machine is slow
# but not wrong. LOG is the game's log (default: $WORK/save/idle-channel.log); a test may
# define `fail` before calling these, or take the one below. SCREEN is the virtual screen
# (default 1080x1920x24); `start_window_manager` puts openbox on it, for a test of what a window
# manager does (fullscreen, frames).

need_window_tools() {
  # grep reads the whole help: with -q it would stop at the match, and under pipefail the help's
  # broken pipe would read as a build without a window.
  if ! "$BIN" --help | grep -- --window-size >/dev/null; then
    echo "skipped: this build has no window"
    exit 0
  fi
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is needed (scripts/install-deps.sh installs it)"; exit 1; }
  done
  export SDL_AUDIODRIVER=dummy
  WORK=$(mktemp -d)
  LOG="${LOG:-$WORK/save/idle-channel.log}"
  # The window draws the next frame into this folder on SIGUSR1 (see `shot`).
  export IDLE_CHANNEL_SHOTS="$WORK/shots"
  SHOTS=0
  PID=
  XVFB=
  trap virtual_display_cleanup EXIT
  # Xvfb picks a free display number itself, so that tests running side by side never fight
  # over one.
  Xvfb -displayfd 3 -screen 0 "${SCREEN:-1080x1920x24}" -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
  XVFB=$!
  for _ in $(seq 200); do
    [[ -s "$WORK/display" ]] && break
    sleep 0.05
  done
  [[ -s "$WORK/display" ]] || { cat "$WORK/xvfb.log"; echo "FAIL: Xvfb did not start"; exit 1; }
  export DISPLAY=":$(tr -d '\n' <"$WORK/display")"
}

# start_window_manager: openbox on the virtual display, returning once it manages the screen.
start_window_manager() {
  command -v openbox >/dev/null || { echo "FAIL: openbox is needed (scripts/install-deps.sh develop installs it)"; exit 1; }
  # A configuration of its own: none of the machine's key bindings or placement rules.
  printf '<?xml version="1.0"?>\n<openbox_config xmlns="http://openbox.org/3.4/rc"/>\n' >"$WORK/openbox.xml"
  # Under a full test run openbox has once been refused the display just after Xvfb said it
  # was ready; a second start has always found it.
  local tries=0
  openbox --config-file "$WORK/openbox.xml" >"$WORK/openbox.log" 2>&1 &
  WM=$!
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    if ! kill -0 "$WM" 2>/dev/null; then
      tries=$((tries + 1))
      ((tries < 5)) || { cat "$WORK/openbox.log"; echo "FAIL: openbox did not start"; exit 1; }
      openbox --config-file "$WORK/openbox.xml" >>"$WORK/openbox.log" 2>&1 &
      WM=$!
    fi
    sleep 0.05
  done
}

virtual_display_cleanup() {
  [[ -n "$PID" ]] && kill -9 "$PID" 2>/dev/null || true
  [[ -n "${WM:-}" ]] && kill "$WM" 2>/dev/null || true
  if [[ -n "$XVFB" ]]; then kill "$XVFB" 2>/dev/null && wait "$XVFB" 2>/dev/null || true; fi
  rm -rf "$WORK"
}

if ! declare -F fail >/dev/null; then
  fail() {
    echo "FAIL: $*"
    echo "--- log"
    tail -n 40 "$LOG" 2>/dev/null || true
    exit 1
  }
fi

# still_running WHAT: fails when the game has gone while the test waits for WHAT.
still_running() { kill -0 "$PID" 2>/dev/null || fail "the game exited while waiting for: $1"; }

# wait_for_log TEXT [OCCURRENCES]: until the log holds TEXT (that many times).
wait_for_log() {
  local want=${2:-1} count
  while :; do
    count=$(grep -cF -- "$1" "$LOG" 2>/dev/null) || count=0
    ((count >= want)) && return
    still_running "$1"
    sleep 0.05
  done
}

log_lines() { if [[ -f "$LOG" ]]; then wc -l <"$LOG"; else echo 0; fi; }

# wait_for_log_after N TEXT: until a line after the log's first N holds TEXT.
wait_for_log_after() {
  # (grep reads to the end: with -q it would close the pipe early, and under pipefail the
  # broken pipe would read as "not there yet".)
  until tail -n +$(($1 + 1)) "$LOG" 2>/dev/null | grep -F -- "$2" >/dev/null; do
    still_running "$2"
    sleep 0.05
  done
}

# find_window: WID, WIDTH and HEIGHT of the game's window, once its room is on screen.
find_window() {
  wait_for_log 'scene "map1" is on screen'
  WID=$(xdotool search --sync --onlyvisible --name '^Idle Channel$' | head -n 1)
  [[ -n "$WID" ]] || fail "no window called Idle Channel"
  eval "$(xdotool getwindowgeometry --shell "$WID")"
}

# click_on X Y BUTTON: a click at a point of the 1080×1920 logical screen (the window is 9:16)
# that must land on the button whose object path ends in BUTTON; returns once the game has
# taken it.
click_on() {
  local before
  before=$(log_lines)
  xdotool mousemove --window "$WID" $(($1 * WIDTH / 1080)) $(($2 * HEIGHT / 1920)) click 1
  wait_for_log_after "$before" "click: "
  local landed
  landed=$(tail -n +$((before + 1)) "$LOG" | awk '/click: / && !found { sub(/.*click: /, ""); print; found = 1 }')
  [[ "$landed" == "$3" || "$landed" == */"$3" ]] || fail "the click at $1,$2 landed on $landed, not on $3"
}

# shot NAME: the next frame the game draws, as $WORK/NAME.png. Asked for after an event has
# shown in the log, it shows the screen after that event.
shot() {
  SHOTS=$((SHOTS + 1))
  local file="$IDLE_CHANNEL_SHOTS/shot-$SHOTS.png"
  kill -USR1 "$PID"
  wait_for_log "screenshot written to $file"
  mv "$file" "$WORK/$1.png"
}

# saved KEY: the key's value in the save, which the game commits at the end of every frame.
saved() { sqlite3 -cmd '.timeout 5000' "$WORK/save/save.db" "SELECT value FROM kv WHERE key = '$1'"; }

# wait_for_saved_at_least KEY AMOUNT: until the save holds at least AMOUNT under KEY.
wait_for_saved_at_least() {
  until awk -v a="$(saved "$1")" -v b="$2" 'BEGIN { exit !(a != "" && a + 0 >= b + 0) }'; do
    still_running "$1 reaching $2"
    sleep 0.05
  done
}

# wait_for_exit: sets STATUS to the game's exit status once it has gone.
wait_for_exit() {
  STATUS=0
  wait "$PID" || STATUS=$?
  PID=
}
