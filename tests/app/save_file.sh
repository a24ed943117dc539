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
grep -q "the replaced save is kept as $work/b/save.db.replaced-" <<<"$out" || fail "no kept save: $out"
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
  grep -q "$says" <<<"$err" || fail "$file: the message does not say \"$says\": $err"
  [ "$(snapshot)" = "$was" ] || fail "$file: the save folder changed"
done

# A file whose checksum matches but whose body the game must not take: each is refused with a
# reason naming the key, exit status 1, and the folder untouched.
save_file_of() {
  python3 - "$1" "$2" <<'PY'
import sys, zlib
body = sys.argv[2].encode()
header = b"idle-channel save file\nversion 1\nbytes %d\ncrc32 %08x\n\n" % (len(body), zlib.crc32(body))
open(sys.argv[1], "wb").write(header + body + b"\n")
PY
}
refusals=(
  'save twice|{"save": [["LikeKey", "float", "5"]], "save": [], "settings": []}|"save" twice'
  'a name twice in one object|{"save": [], "settings": [], "settings": []}|"settings" twice'
  'gold as text|{"save": [["GoldKey", "string", "lots"]], "settings": []}|'"'GoldKey'"'.*a text.*a number'
  'gold far below nothing|{"save": [["GoldKey", "float", "-1e30"]], "settings": []}|'"'GoldKey'"'.*outside'
  'the offer counter at its end|{"save": [["VIP", "int", 2147483647]], "settings": []}|'"'VIP'"'.*outside'
  'a settings key of the wrong type|{"save": [], "settings": [["SaveReplaced", "string", "yes"]]}|'"'SaveReplaced'"
)
for case in "${refusals[@]}"; do
  IFS='|' read -r name body says <<<"$case"
  save_file_of "$work/refused.icsave" "$body"
  set +e
  err=$("$game" --import-save "$work/refused.icsave" --save-dir "$work/b" 2>&1 >/dev/null); code=$?
  set -e
  [ $code -eq 1 ] || fail "$name: exit status $code"
  grep -q -- "$says" <<<"$err" || fail "$name: the message does not say \"$says\": $err"
  [ "$(snapshot)" = "$was" ] || fail "$name: the save folder changed"
done
# The same checks let a good hand-written file through.
save_file_of "$work/fine.icsave" '{"save": [["GoldKey", "float", "12"], ["VIP", "int", 3]], "settings": []}'
"$game" --import-save "$work/fine.icsave" --save-dir "$work/c" >/dev/null || fail "a good file was refused"

# An export onto the game's own files, by any path to them, is refused and writes nothing.
mkdir -p "$work/b/sub"
ln -s "$work/b" "$work/link"
for target in "$work/b/save.db" "$work/b/store.db" "$work/b/settings.db" "$work/b/sub/game.icsave" \
  "$work/b/../b/new.icsave" "$work/link/save.db" "$work/b"; do
  was=$(snapshot)
  set +e
  err=$("$game" --export-save "$target" --save-dir "$work/b" 2>&1 >/dev/null); code=$?
  set -e
  [ $code -eq 1 ] || fail "export to $target: exit status $code"
  grep -q "inside the save folder" <<<"$err" || fail "export to $target: not said: $err"
  [ "$(snapshot)" = "$was" ] || fail "export to $target: the save folder changed"
done
[ ! -e "$work/b/new.icsave" ] && [ ! -e "$work/b/sub/game.icsave" ] || fail "a refused export wrote a file"
rmdir "$work/b/sub"

# A clean start keeps a backup; a damaged save is moved aside at the next start, and
# --restore-backup brings the game of that backup back.
"$game" --headless --seconds 0.1 --save-dir "$work/b" --quiet >/dev/null
ls "$work/b" | grep -q '^save.db.backup-' || fail "no backup after a clean start: $(ls "$work/b")"
head -c 8192 /dev/urandom >"$work/b/save.db"
rm -f "$work/b/save.db-wal" "$work/b/save.db-shm"
"$game" --headless --seconds 0.1 --save-dir "$work/b" --quiet >/dev/null 2>&1
ls "$work/b" | grep -q '^save.db.corrupt-' || fail "the damaged save was not moved aside: $(ls "$work/b")"
"$game" --restore-backup --save-dir "$work/b" | grep "restored the save from $work/b/save.db.backup-" >/dev/null ||
  fail "nothing restored"
[ "$(balances "$work/b")" = "$before" ] || fail "restored balances differ: $(balances "$work/b") vs $before"

# A save of 0 bytes is a damaged one too: moved aside, and its backup brings the game back.
rm -f "$work/b"/save.db*.corrupt-* "$work/b/save.db-wal" "$work/b/save.db-shm"
"$game" --headless --seconds 0.1 --save-dir "$work/b" --quiet >/dev/null
: >"$work/b/save.db"
rm -f "$work/b/save.db-wal" "$work/b/save.db-shm"
"$game" --headless --seconds 0.1 --save-dir "$work/b" --quiet >/dev/null 2>&1
ls "$work/b" | grep -q '^save.db.corrupt-.*Z$' || fail "the empty save was not moved aside: $(ls "$work/b")"
"$game" --restore-backup --save-dir "$work/b" >/dev/null || fail "nothing restored after an empty save"
[ "$(balances "$work/b")" = "$before" ] || fail "restored balances differ after an empty save: $(balances "$work/b")"

set +e
err=$("$game" --restore-backup --save-dir "$work/empty" 2>&1 >/dev/null); code=$?
set -e
[ $code -eq 1 ] && grep -q "no good backup" <<<"$err" || fail "a folder without backups: $code $err"
echo "save file tools OK"
