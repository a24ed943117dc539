# Shared start of the desktop end-to-end tests: skips a build without a window, checks the
# tools, makes a work folder, starts a virtual display of the test's own and cleans both up.
# Source it after setting BIN; it sets WORK and DISPLAY, and kills $PID (the game) on exit.
# The tests start the window with --web-clock off: a test never asks the public time services.
#
#   need_window_tools Xvfb xdotool sqlite3

need_window_tools() {
  if ! "$BIN" --help | grep -q -- --window-size; then
    echo "skipped: this build has no window"
    exit 0
  fi
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is needed (scripts/install-deps.sh installs it)"; exit 1; }
  done
  export SDL_AUDIODRIVER=dummy
  WORK=$(mktemp -d)
  PID=
  XVFB=
  trap virtual_display_cleanup EXIT
  # Xvfb picks a free display number itself, so that tests running side by side never fight
  # over one.
  Xvfb -displayfd 3 -screen 0 1080x1920x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
  XVFB=$!
  for _ in $(seq 200); do
    [[ -s "$WORK/display" ]] && break
    sleep 0.05
  done
  [[ -s "$WORK/display" ]] || { cat "$WORK/xvfb.log"; echo "FAIL: Xvfb did not start"; exit 1; }
  export DISPLAY=":$(tr -d '\n' <"$WORK/display")"
}

virtual_display_cleanup() {
  [[ -n "$PID" ]] && kill -9 "$PID" 2>/dev/null || true
  if [[ -n "$XVFB" ]]; then kill "$XVFB" 2>/dev/null && wait "$XVFB" 2>/dev/null || true; fi
  rm -rf "$WORK"
}

# wait_for_exit SECONDS: sets STATUS to the game's exit status once it has gone (the script
# defines fail).
wait_for_exit() {
  local deadline=$((SECONDS + $1))
  while kill -0 "$PID" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "the game still runs $1 s later"
    sleep 0.1
  done
  STATUS=0
  wait "$PID" || STATUS=$?
  PID=
}
