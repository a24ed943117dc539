#!/usr/bin/env bash
# The headless trace the balance report reads (--trace): a line every --trace-every seconds with
# the map, the balances, the cheapest open level, the dollars and gold earned and spent as they
# happened, and what the piggy bank holds and has paid into the gold; its last line agrees with
# the balances the run prints. A trace that cannot be
# written is a clear error before anything runs.
set -euo pipefail
game="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cat > "$work/play.txt" <<'SCRIPT'
5.0  click Canvas/GenderPanel/Female
5.5  click Canvas/LanguagePanel/Card/Close
5.75 click Canvas/CutscenePanel/Window/Skip      # the story of Paris
6.0  click Canvas/PrivacyPanel/Card/Accept
6.5  down 540 1200
14.0 up
14.5 click Canvas/Hud/Exchange/ExchangeButton   # the tutorial's steps: exchange, property, house, close
15.0 click Canvas/Hud/Property
15.5 click Canvas/UpgradePanel/Card/Row1/Buy     # one level of the house
16.0 click Canvas/UpgradePanel/Card/Close
16.5 click Canvas/Hud/Gold
17.0 click Canvas/BoosterPanel/Card/UpgradesTab
17.5 click Canvas/GamePlayUpgradePanel/Card/Row1/Buy   # the first gameplay upgrade, for gold
18.0 click Canvas/GamePlayUpgradePanel/Card/Close
18.5 click Canvas/Hud/ShopButton
19.0 click Canvas/ShopPanel/Card/Piggy/Unlock     # the store answers Buy
19.5 click Canvas/ShopPanel/Card/Piggy/Empty      # what the level dropped in goes to the gold
20.0 click Canvas/ShopPanel/Card/Close
SCRIPT
out=$("$game" --headless --quiet --seconds 30 --script "$work/play.txt" --save-dir "$work/save" --ads never-loads \
  --trace "$work/trace.csv" --trace-every 2)
python3 - "$work/trace.csv" "$out" <<'PY' || fail "the trace does not tell what happened"
import csv, sys
rows = list(csv.DictReader(open(sys.argv[1])))
printed = dict(line.split(" ", 1) for line in sys.argv[2].splitlines())
assert list(rows[0]) == ["seconds", "map", "like", "dollar", "subscriber", "gold", "cheapest_level", "levels_done",
                         "next_map_price", "dollars_earned", "dollars_spent", "gold_earned", "gold_spent", "piggy_bank",
                         "gold_from_piggy_bank"], list(rows[0])
r = [{k: float(v) for k, v in row.items()} for row in rows]
# A line every two seconds from the first map's start to the end of the run.
times = [x["seconds"] for x in r]
assert all(abs(b - a - 2) < 1e-3 for a, b in zip(times, times[1:])), times
assert abs(times[-1] - 30) < 1e-3 and times[0] < 6.01, times
assert all(x["map"] == 1 for x in r)
first, last = r[0], r[-1]
# The likes held turned into dollars once, one level was bought at the cheapest price, and the
# first gameplay upgrade took its gold.
level_price = first["cheapest_level"]
assert level_price > 0 and first["dollars_spent"] == 0 and first["gold_spent"] == 0, first
assert last["dollars_spent"] == level_price, (last["dollars_spent"], level_price)
assert last["dollars_earned"] > level_price, last
assert abs(last["dollar"] - (last["dollars_earned"] - last["dollars_spent"])) < 0.01, last
assert last["gold_spent"] > 0 and last["gold"] == first["gold"] - last["gold_spent"] + last["gold_earned"], last
assert last["next_map_price"] > 0 and last["levels_done"] == 0, last
# The level dropped gold into the piggy bank; emptying the bought bank paid it into the gold,
# which is all the gold this run earned.
dropped = max(x["piggy_bank"] for x in r)
assert dropped > 0 and first["gold_from_piggy_bank"] == 0, (dropped, first)
assert last["piggy_bank"] == 0 and last["gold_from_piggy_bank"] == dropped == last["gold_earned"], last
# The last line is the state the run ends in.
for name, column in (("Like", "like"), ("Dollar", "dollar"), ("Gold", "gold")):
    assert abs(float(printed[name]) - last[column]) <= 0.001 * max(1.0, last[column]), (name, printed[name], last[column])
PY

status=0
"$game" --headless --quiet --seconds 1 --save-dir "$work/save2" --trace "$work/no/such/folder/t.csv" \
  2>"$work/err" || status=$?
((status != 0)) || fail "an unwritable trace was accepted"
grep -q "t.csv: cannot be written" "$work/err" || fail "no clear error for an unwritable trace: $(cat "$work/err")"
echo "1 passed, 0 failed"
