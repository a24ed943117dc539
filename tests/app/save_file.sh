#!/usr/bin/env bash
# The save tools from the command line: a game exported on one machine and imported on another
# plays on with the same balances; a damaged, cut-off or newer file is refused with a message
# and leaves the save folder byte for byte as it was; a damaged save goes back to its newest
# backup with --restore-backup.
set -euo pipefail
game="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
balances() { "$game" --headless --seconds 0.1 --save-dir "$1" --quiet | grep -E '^(Like|Dollar|Subscriber|Gold) '; }

# A game with some progress, exported.
printf '0.5 down 540 1300\n8 up\n' >"$work/hold.txt"
"$game" --headless --seconds 10 --script "$work/hold.txt" --save-dir "$work/a" --quiet >/dev/null
sqlite3 "$work/a/save.db" "UPDATE kv SET value = 1234.5 WHERE key = 'DollarKey'"
sqlite3 "$work/a/settings.db" "INSERT OR REPLACE INTO kv VALUES('Notation', 4, 'engineering')"
before=$(balances "$work/a")
"$game" --export-save "$work/game.icsave" --save-dir "$work/a" >/dev/null
head -1 "$work/game.icsave" | grep -q '^idle-channel save file$' || fail "not a save file: $(head -3 "$work/game.icsave")"

# Imported over another game: the balances and the settings are the exported ones, and the game
# that was there is kept beside the save.
"$game" --headless --seconds 10 --script "$work/hold.txt" --save-dir "$work/b" --quiet >/dev/null
out=$("$game" --import-save "$work/game.icsave" --save-dir "$work/b")
echo "$out" | grep -q "the replaced save is kept as $work/b/save.db.replaced-" || fail "no kept save: $out"
[ "$(balances "$work/b")" = "$before" ] || fail "imported balances differ: $(balances "$work/b") vs $before"
[ "$(sqlite3 "$work/b/settings.db" "SELECT value FROM kv WHERE key = 'Notation'")" = engineering ] ||
  fail "the settings did not come along"

# Each bad file: exit status 1, a message saying what is wrong, and the folder untouched.
body=$(($(grep -n '^$' "$work/game.icsave" | head -1 | cut -d: -f1) + 3))
sed "${body}s/Key/Kez/" "$work/game.icsave" >"$work/flipped.icsave"
head -c 200 "$work/game.icsave" >"$work/cut.icsave"
sed 's/^version 1$/version 7/' "$work/game.icsave" >"$work/newer.icsave"
snapshot() { (cd "$work/b" && find . -type f ! -name '*.log' -print0 | sort -z | xargs -0 sha256sum); }
was=$(snapshot)
for case in "flipped:checksum does not match" "cut:is cut off" "newer:newer version of the game"; do
  file="${case%%:*}"; says="${case#*:}"
  set +e
  err=$("$game" --import-save "$work/$file.icsave" --save-dir "$work/b" 2>&1 >/dev/null); code=$?
  set -e
  [ $code -eq 1 ] || fail "$file: exit status $code"
  echo "$err" | grep -q "$says" || fail "$file: the message does not say \"$says\": $err"
  [ "$(snapshot)" = "$was" ] || fail "$file: the save folder changed"
done

# A clean start keeps a backup; a damaged save is moved aside at the next start, and
# --restore-backup brings the game of that backup back.
"$game" --headless --seconds 0.1 --save-dir "$work/b" --quiet >/dev/null
ls "$work/b" | grep -q '^save.db.backup-' || fail "no backup after a clean start: $(ls "$work/b")"
head -c 8192 /dev/urandom >"$work/b/save.db"
rm -f "$work/b/save.db-wal" "$work/b/save.db-shm"
"$game" --headless --seconds 0.1 --save-dir "$work/b" --quiet >/dev/null 2>&1
ls "$work/b" | grep -q '^save.db.corrupt-' || fail "the damaged save was not moved aside: $(ls "$work/b")"
"$game" --restore-backup --save-dir "$work/b" | grep -q "restored the save from $work/b/save.db.backup-" ||
  fail "nothing restored"
[ "$(balances "$work/b")" = "$before" ] || fail "restored balances differ: $(balances "$work/b") vs $before"
set +e
err=$("$game" --restore-backup --save-dir "$work/empty" 2>&1 >/dev/null); code=$?
set -e
[ $code -eq 1 ] && echo "$err" | grep -q "no good backup" || fail "a folder without backups: $code $err"
echo "save file tools OK"
