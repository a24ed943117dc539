#!/usr/bin/env bash
# The local game services from the command line: five seconds into the map (after the boot) the player signs in
# and the dollars go to leaderboard.db as a score (halves to the even neighbour); the
# --game-services switches make sign-in or the report fail, and a wrong switch is refused.
set -euo pipefail
game="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
scores() { sqlite3 "$work/save/leaderboard.db" "SELECT group_concat(score, ' ') FROM (SELECT score FROM scores ORDER BY score DESC)"; }

"$game" --headless --seconds 1 --save-dir "$work/save" --quiet >/dev/null
# A player past the first-run questions (whose panels hold the game's clock), with 1234.5 dollars.
# (kinds: 1 bool, 2 int, 3 float)
dollars() { sqlite3 "$work/save/save.db" "INSERT OR REPLACE INTO kv(key,kind,value) VALUES('DollarKey',3,$1)"; }
sqlite3 "$work/save/save.db" "INSERT OR REPLACE INTO kv(key,kind,value) VALUES('Gender',2,0),('isWaitingForPrivacy',1,0)"
dollars 1234.5
"$game" --headless --seconds 12 --save-dir "$work/save" --quiet >/dev/null
grep -q "Login Sucess" "$work/save/idle-channel.log" || fail "no sign-in"
grep -q "Update Score Success" "$work/save/idle-channel.log" || fail "no score report"
[ "$(scores)" = "1234" ] || fail "1234.5 dollars should report 1234, the board holds: $(scores)"

dollars 5000
"$game" --headless --seconds 12 --save-dir "$work/save" --quiet --game-services sign-in-fails >/dev/null
grep -q "Login failed" "$work/save/idle-channel.log" || fail "a failed sign-in is not logged"
"$game" --headless --seconds 12 --save-dir "$work/save" --quiet --game-services report-fails,review-launch-fails >/dev/null
grep -q "Update Score Fail" "$work/save/idle-channel.log" || fail "a failed report is not logged"
[ "$(scores)" = "1234" ] || fail "a failed sign-in or report still reached the board: $(scores)"

status=0
"$game" --headless --seconds 1 --save-dir "$work/save" --game-services sign-in-fails,bogus >"$work/err.txt" 2>&1 || status=$?
[ "$status" -ne 0 ] || fail "an unknown switch was accepted"
grep -q "bogus" "$work/err.txt" || fail "the refusal does not name the switch: $(cat "$work/err.txt")"
"$game" --help | grep -- "--game-services" >/dev/null || fail "--help does not list --game-services"
echo "game services: OK"
