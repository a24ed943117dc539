#!/usr/bin/env bash
# One save folder, one game: while a game plays on a folder, a second one started on it (to play,
# headless or in the window, or to export, import or restore) is turned away with exit status 3
# and a message naming the folder, and leaves every file of the folder byte for byte as it was.
# Also the command line's other exit codes: 0 for --help and --version, 2 for a usage error.
set -euo pipefail
game="$1"
work=$(mktemp -d)
first=""
cleanup() {
  if [ -n "$first" ]; then kill -CONT "$first" 2>/dev/null || true; kill "$first" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
snapshot() { (cd "$work/game" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }

"$game" --headless --seconds 5 --save-dir "$work/game" --quiet >/dev/null
"$game" --export-save "$work/game.icsave" --save-dir "$work/game" >/dev/null

# The first game, playing for as long as the test needs it. Once its log says it has started
# (the lock is taken before the log is opened), it is stopped in place, so that nothing of its
# own changes the folder while the second one is tried.
starts() { grep -c "random seed" "$work/game/idle-channel.log" || true; }
before=$(starts)
"$game" --headless --seconds 100000000 --save-dir "$work/game" --quiet >/dev/null 2>&1 &
first=$!
started() { [ "$(starts)" -gt "$before" ]; }
until started; do
  kill -0 "$first" 2>/dev/null || fail "the first game ended before it started playing"
  sleep 0.05
done
kill -STOP "$first"
was=$(snapshot)

# Each second game: what it is started with, and whether it is the window (no display here, so
# its message box cannot open; the refusal still comes, on standard error, with the same code).
cases=(
  "headless|--headless --seconds 1"
  "window|--after 1"
  "export|--export-save $work/again.icsave"
  "import|--import-save $work/game.icsave"
  "restore|--restore-backup"
)
for case in "${cases[@]}"; do
  name="${case%%|*}"; args="${case#*|}"
  set +e
  # shellcheck disable=SC2086
  err=$(env -u DISPLAY -u WAYLAND_DISPLAY "$game" $args --save-dir "$work/game" 2>&1 >/dev/null); code=$?
  set -e
  [ $code -eq 3 ] || fail "$name: exit status $code, not 3: $err"
  grep -qF "the save folder '$work/game' is in use by another Idle Channel" <<<"$err" ||
    fail "$name: the message does not name the folder: $err"
  [ "$(snapshot)" = "$was" ] || fail "$name: the save folder changed"
done
[ ! -e "$work/again.icsave" ] || fail "the refused export wrote its file"

# Once the first game has ended, the folder is free again.
kill -CONT "$first"
kill "$first"
wait "$first" || true
first=""
"$game" --headless --seconds 1 --save-dir "$work/game" --quiet >/dev/null || fail "the folder stayed locked"

# The other exit codes, and --help lists them all.
codes=(
  "0|--help"
  "0|--version"
  "2|--no-such-option"
  "2|--headless --seconds minus"
  "2|--headless --step"
  "2|--import-save $work/missing.icsave"
)
for case in "${codes[@]}"; do
  want="${case%%|*}"; args="${case#*|}"
  set +e
  # shellcheck disable=SC2086
  "$game" $args --save-dir "$work/other" >/dev/null 2>&1; code=$?
  set -e
  [ $code -eq "$want" ] || fail "$args: exit status $code, not $want"
done
set +e
err=$("$game" --headless --save-dir "" 2>&1 >/dev/null); code=$?
set -e
[ $code -eq 2 ] && grep -q "not an empty path" <<<"$err" || fail "an empty save folder: $code $err"
err=$("$game" --import-save "$work/missing.icsave" --save-dir "$work/other" 2>&1 >/dev/null || true)
grep -q "does not exist" <<<"$err" || fail "a missing file to import is not said to be missing: $err"
help=$("$game" --help)
for line in "0  success" "1  an error" "2  a usage error" "3  the save folder is in use"; do
  grep -qF "$line" <<<"$help" || fail "--help does not list \"$line\""
done
echo "save folder lock OK"
