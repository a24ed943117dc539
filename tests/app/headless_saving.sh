#!/usr/bin/env bash
# Saves that cannot be written as a user meets them: a disk that stops taking writes, a save
# another program holds locked, a save from a newer version, a folder where the save's -wal
# belongs. Each run fails with the reason, and the save on disk is never lost or moved.
set -euo pipefail
game="$1"
work=$(mktemp -d)
holder=""
cleanup() {
  if [ -n "$holder" ]; then kill "$holder" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A save with some progress in it, and a copy to start each case from.
"$game" --headless --seconds 30 --save-dir "$work/base" --quiet >/dev/null
sqlite3 "$work/base/save.db" "UPDATE kv SET value = 1234.5 WHERE key = 'DollarKey'"
fresh_copy() { rm -rf "$work/$1"; cp -r "$work/base" "$work/$1"; }
# Runs the game on a folder; sets $out, $err and $code.
run() {
  set +e
  out=$("$game" --headless --seconds "$2" --save-dir "$work/$1" --quiet 2>"$work/err.txt"); code=$?
  set -e
  err=$(cat "$work/err.txt")
}
no_copies_aside() { ! ls "$work/$1" | grep -q 'corrupt' || fail "$1: a save was moved aside: $(ls "$work/$1")"; }

# 1. The disk stops taking writes part-way: a file size limit makes the kernel refuse them. The
#    game ignores the signal that would kill it and reports the refused write as a full disk.
#    The shared-memory index needs 32 KiB, so the limit leaves room for that and a few frames.
fresh_copy full
set +e
err=$( (ulimit -f 40; exec "$game" --headless --seconds 30 --save-dir "$work/full" --quiet) 2>&1 >/dev/null ); code=$?
set -e
[ $code -eq 1 ] || fail "a run whose save stopped taking writes exited $code (killed by a signal above 128)"
grep -q "progress is not being saved: .*$work/full/save.db" <<<"$err" || fail "no reason given: $err"
grep -q "the disk is full" <<<"$err" || fail "the reason is not plain: $err"
run full 2
[ $code -eq 0 ] || fail "the save did not open again once the disk took writes: $err"
grep -q "^Dollar 1234.5$" <<<"$out" || fail "what was saved before was lost: $out"
no_copies_aside full

# 2. Another program holds the save's write lock for the whole run: the frames play on, the
#    last commit waits a moment, then the run fails naming the lock.
fresh_copy locked
mkfifo "$work/fifo"
sqlite3 "$work/locked/save.db" <"$work/fifo" >/dev/null 2>&1 &
holder=$!
exec 3>"$work/fifo"
echo "BEGIN EXCLUSIVE;" >&3
# Until the holder has its lock.
while sqlite3 "$work/locked/save.db" "BEGIN IMMEDIATE; COMMIT;" 2>/dev/null; do
  kill -0 "$holder" 2>/dev/null || fail "the program meant to hold the lock has gone"
  sleep 0.1
done
run locked 30
exec 3>&-
wait "$holder" || true
holder=""
[ $code -ne 0 ] || fail "a run that could not save past another program's lock exited 0"
grep -q "progress is not being saved: .*another program holds its lock" <<<"$err" || fail "no reason given: $err"
run locked 30
[ $code -eq 0 ] || fail "the save did not take writes once the lock was let go: $err"

# 3. A save from a newer version of the game is refused, named, and left as it was.
fresh_copy newer
sqlite3 "$work/newer/save.db" "PRAGMA user_version = 7"
cp "$work/newer/save.db" "$work/newer.db"
run newer 2
[ $code -ne 0 ] || fail "a save from a newer version was played"
for part in "$work/newer/save.db" "newer version" "layout version is 7" "reads layout version 1"; do
  grep -qF "$part" <<<"$err" || fail "the refusal does not say \"$part\": $err"
done
cmp -s "$work/newer/save.db" "$work/newer.db" || fail "the newer save was changed"
no_copies_aside newer

# 4. A folder where the save's -wal belongs: an error naming the file; the save stays put.
fresh_copy blocked
mkdir "$work/blocked/save.db-wal"
run blocked 2
[ $code -ne 0 ] || fail "the game ran without being able to open its save"
grep -qF "$work/blocked/save.db" <<<"$err" || fail "the error does not name the save: $err"
[ -d "$work/blocked/save.db-wal" ] || fail "the folder in the way was moved"
no_copies_aside blocked
rmdir "$work/blocked/save.db-wal"
run blocked 2
[ $code -eq 0 ] || fail "the save did not open once the way was clear: $err"
grep -q "^Dollar 1234.5$" <<<"$out" || fail "the save lost its progress: $out"
# 5. A disk that is full at the start: the refusal says so and names the folder, for a new game
#    and for one already saved there. (A small file system of its own, where one may be made.)
if unshare -rm true 2>/dev/null; then
  for case in new saved; do
    rm -rf "$work/small"; mkdir "$work/small"
    [ $case = saved ] && cp -r "$work/base" "$work/small/game"
    set +e
    err=$(unshare -rm bash -c '
      mount -t tmpfs -o size=1m tmpfs "$1" && mkdir -p "$1/game" && cp -r "$2"/. "$1/game"/ 2>/dev/null
      head -c 2m /dev/zero >"$1/filler" 2>/dev/null
      exec "$3" --headless --seconds 2 --save-dir "$1/game" --quiet' _ "$work/small" "$work/small/game" "$game" \
      2>&1 >/dev/null); code=$?
    set -e
    [ $code -eq 1 ] || fail "full disk, $case game: exit status $code: $err"
    grep -qF "the disk holding '$work/small/game' is full" <<<"$err" || fail "full disk, $case game: not said: $err"
  done
else
  echo "note: no private mount namespace here; the full-disk start is left untried"
fi

# 6. A recording or a trace that cannot be written fails the run, with the file named.
for option in --record --trace; do
  fresh_copy out
  set +e
  err=$("$game" --headless --seconds 1 --save-dir "$work/out" --quiet $option /dev/full 2>&1 >/dev/null); code=$?
  set -e
  [ $code -eq 1 ] || fail "$option /dev/full: exit status $code"
  grep -q "cannot write the .* /dev/full" <<<"$err" || fail "$option /dev/full: not said: $err"
done
echo "1 passed, 0 failed"
