#!/usr/bin/env bash
# A player's first city, through the interface only: tap, exchange, buy levels in every
# category until the counted items reach the cap, unlock the next city in the map panel. The
# run ends on map 2 with the levels and balances carried over, and the analytics files hold the
# purchases' and the unlock's progression events in order.
set -euo pipefail
game="$1"
source_dir="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

python3 "$source_dir/tests/app/data/make_play_script.py" 40 > "$work/play.txt"
# The script plays the interface, not adverts: the local ad network never fills, so no forced
# interstitial covers the map in the forty minutes.
out=$("$game" --headless --quiet --seconds 2400 --script "$work/play.txt" --save-dir "$work/save" --ads never-loads)
echo "$out"
grep -q "^Scene map2 2$" <<<"$out" || fail "map 2 did not load"
db="$work/save/save.db"
[ "$(sqlite3 "$db" "SELECT value FROM kv WHERE key = 'LastUnlockedScene'")" = "2" ] || fail "the map number is not 2"

# Every counted item reached the first map's cap (display level 15: stored 14) before the unlock,
# and the levels carried over (they are never reset).
for item in House Car Outfit Hairstyle Camera Microphone Dog Dance; do
  level=$(sqlite3 "$db" "SELECT value FROM kv WHERE key = '$item'")
  [ -n "$level" ] && [ "$level" -ge 14 ] || fail "$item stands at level '$level'"
done
# The printed balances are the stored ones: they carried over into map 2.
dollars=$(echo "$out" | sed -n 's/^Dollar //p')
stored=$(sqlite3 "$db" "SELECT value FROM kv WHERE key = 'DollarKey'")
python3 -c "import sys; a, b = float(sys.argv[1]), float(sys.argv[2]); sys.exit(0 if abs(a - b) <= 0.01 * max(1, abs(b)) else 1)" \
  "$dollars" "$stored" || fail "printed dollars $dollars, stored $stored"

# Analytics: purchases as start / complete / complete with the levels, then one map unlock.
events="$work/save/analytics-primary.jsonl"
python3 - "$events" <<'PY' || fail "analytics events out of order"
import json, sys
events = [json.loads(line) for line in open(sys.argv[1])]
progression = [(e["status"], e["name"]) for e in events if e["event"] == "progression"]
unlock = [i for i, (_, name) in enumerate(progression) if name == "Map Unlocked2"]
assert [progression[i][0] for i in unlock] == ["start", "complete"], unlock
purchases = progression[: unlock[0]]
assert len(purchases) >= 3 * 100, len(purchases)
for i in range(0, len(purchases), 3):
    start, first, second = purchases[i : i + 3]
    assert start[0] == "start" and first[0] == second[0] == "complete", (start, first, second)
    assert first == second
    item, level = start[1].rstrip("0123456789"), int(start[1][len(start[1].rstrip("0123456789")):])
    assert first[1] == f"{item}{level + 1}", (start, first)
print(len(purchases) // 3, "purchases before the unlock")
PY
echo "1 passed, 0 failed"
