#!/usr/bin/env bash
# Starting the game as a desktop program: with no display the window build refuses (exit 4,
# saying to run with --headless) unless SDL_VIDEODRIVER names a driver; an option of the other
# front end is a usage error naming it; standard error shows warnings and errors (--verbose:
# everything, --quiet: nothing) while the log file keeps the debug lines; the log lives in the
# state folder unless --save-dir is given, and a full one is moved aside.
#
#   bash tests/app/desktop_start.sh BUILD/idle-channel SOURCE_DIR
set -euo pipefail
game=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
export SDL_AUDIODRIVER=dummy
printf 'leak:libdbus-1.so\n' >"$work/lsan.supp"
export LSAN_OPTIONS="suppressions=$work/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
has_window=false
"$game" --help | grep -- --window-size >/dev/null && has_window=true

# --- no display: refused, unless a driver is asked for ------------------------------------------------
if $has_window; then
  set +e
  err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 120 "$game" --save-dir "$work/nodisplay" \
    --web-clock off --after 1 2>&1 >/dev/null); code=$?
  set -e
  [ $code -ne 124 ] || fail "with no display the game ran on unseen"
  [ $code -eq 4 ] || fail "with no display: exit status $code, not 4: $err"
  grep -q "cannot open a window.*run with --headless" <<<"$err" || fail "with no display the message does not say what to do: $err"
  for driver in offscreen dummy; do
    env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=$driver SDL_RENDER_DRIVER=software \
      "$game" --save-dir "$work/$driver" --quiet --web-clock off --after 0.5 ||
      fail "SDL_VIDEODRIVER=$driver: exit status $?"
    grep -q 'scene "boot" is on screen' "$work/$driver/idle-channel.log" || fail "SDL_VIDEODRIVER=$driver: nothing drawn"
  done
fi

# --- an option of the other front end is a usage error that names it -------------------------------------------
refused=(
  "--seconds|--seconds 5"
  "--until-log|--until-log scene"
  "--script|--script $work/play.txt"
  "--step|--step 0.1"
  "--trace|--trace $work/trace.csv"
  "--trace-every|--trace-every 2"
)
$has_window && refused+=(
  "--window-size|--headless --window-size 400x700"
  "--screenshot|--headless --screenshot $work/x.png --after 1"
  "--after|--headless --after 1"
  "--window-size|--replay $work/play.txt --window-size 400x700"
)
printf '1.0 click Canvas/Hud/Gold\n' >"$work/play.txt"
for case in "${refused[@]}"; do
  option="${case%%|*}"; args="${case#*|}"
  set +e
  # shellcheck disable=SC2086
  err=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 60 "$game" $args --save-dir "$work/refused" 2>&1 >/dev/null); code=$?
  set -e
  [ $code -eq 2 ] || fail "$args: exit status $code, not 2: $err"
  grep -q -- "$option" <<<"$err" || fail "$args: the message does not name $option: $err"
  grep -qE -- "--headless|--replay" <<<"$err" || fail "$args: the message does not say which run it is about: $err"
done
[ ! -e "$work/refused" ] || fail "a refused command line still made the save folder"
help=$("$game" --help)
grep -q "Options marked Headless: need --headless" <<<"$help" || fail "--help does not say which options need --headless"
grep -qF "4  no window can be opened" <<<"$help" || fail "--help does not list exit code 4"
grep -q "XDG_STATE_HOME" <<<"$help" || fail "--help does not say where the log is"

# --- standard error shows what went wrong; the log file keeps everything -------------------------------------
# A damaged store ledger is a fault the game mends and plays on: an error and a warning.
run() {
  mkdir -p "$work/$1"
  echo "not a database" >"$work/$1/store.db"
  "$game" --headless --seconds 12 --save-dir "$work/$1" "${@:2}" 2>"$work/$1.err" >/dev/null || fail "$1: the run failed"
}
run default
run verbose --verbose
run quiet --quiet
grep -q "^\[error\] store: the store's ledger" "$work/default.err" || fail "standard error does not show the error: $(cat "$work/default.err")"
grep -q "^\[warning\] store: the purchase records were damaged" "$work/default.err" || fail "standard error does not show the warning"
for folder in default verbose quiet; do
  grep -q '^\[debug\] Load10GoldKey' "$work/$folder/idle-channel.log" || fail "$folder: the log file has no debug lines"
done
! grep -q '^\[debug\]\|^\[info\]' "$work/default.err" || fail "standard error shows debug or info lines: $(head -n 5 "$work/default.err")"
grep -q '^\[debug\] Load10GoldKey' "$work/verbose.err" || fail "--verbose does not show the debug lines"
grep -q '^\[info\]' "$work/verbose.err" || fail "--verbose does not show the info lines"
[ ! -s "$work/quiet.err" ] || fail "--quiet still writes: $(head -n 5 "$work/quiet.err")"
set +e
err=$("$game" --headless --seconds 1 --save-dir "$work/both" --quiet --verbose 2>&1); code=$?
set -e
[ $code -eq 2 ] || fail "--quiet with --verbose: exit status $code"

# --- the log's folder: the state folder, or the save folder when --save-dir is given -----------------------
export XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state"
"$game" --headless --seconds 1 --quiet >"$work/out.txt" || fail "a run without --save-dir failed"
[ -f "$work/data/idle-channel/save.db" ] || fail "the save is not in \$XDG_DATA_HOME/idle-channel"
[ -f "$work/state/idle-channel/idle-channel.log" ] || fail "the log is not in \$XDG_STATE_HOME/idle-channel"
[ ! -e "$work/data/idle-channel/idle-channel.log" ] || fail "the log is in the save folder without --save-dir"
grep -qF "Log $work/state/idle-channel/idle-channel.log" "$work/out.txt" || fail "the run does not say where its log is: $(cat "$work/out.txt")"

# --- a full log is moved aside at the start; three old ones are kept -----------------------------------------
state="$work/state/idle-channel"
head -c 1100000 /dev/zero | tr '\0' 'x' >"$state/idle-channel.log"
for n in 1 2 3; do echo "old $n" >"$state/idle-channel.log.$n"; done
"$game" --headless --seconds 1 --quiet >/dev/null || fail "the run after a full log failed"
[ "$(stat -c %s "$state/idle-channel.log.1")" -ge 1100000 ] || fail "the full log was not moved to idle-channel.log.1"
[ "$(cat "$state/idle-channel.log.2")" = "old 1" ] && [ "$(cat "$state/idle-channel.log.3")" = "old 2" ] ||
  fail "the older logs did not move along"
[ ! -e "$state/idle-channel.log.4" ] || fail "more than three old logs are kept"
[ "$(stat -c %s "$state/idle-channel.log")" -lt 100000 ] || fail "the new log did not start afresh"
grep -q "random seed" "$state/idle-channel.log" || fail "the new log has not this run's lines"
echo "1 passed, 0 failed"
