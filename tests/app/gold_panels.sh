#!/usr/bin/env bash
# The gold's panels through the interface only, headless: a new player opens the boosters from
# the gold on the HUD, buys an energy drink (3 gold) and uses it, buys a small time leap (3),
# switches to the upgrades tab and buys the first level of money earn speed, then presses the
# buy button of tap income multiplier with one gold too few. The save holds the counts, the
# level and the gold that paid.
set -euo pipefail
game="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
value() { sqlite3 "$work/save/save.db" "SELECT value FROM kv WHERE key = '$1'"; }

source_dir="$2"
# The two upgrade prices as the shipped tables set them.
price() { python3 -c "import json, sys; print(json.load(open(sys.argv[1]))[sys.argv[2]]['upgradeStats'][0]['price'])" \
  "$source_dir/content/assets/GamePlayUpgradeData.json" "$1"; }
money=$(price moneyEarnSpeed)
tap=$(price tapIncomeMultiplier)
left=$(python3 -c "print(float('$tap') - 1)")
start=$(python3 -c "print(6 + float('$money') + float('$left'))")
"$game" --headless --seconds 0.1 --save-dir "$work/save" --quiet >/dev/null
sqlite3 "$work/save/save.db" "INSERT OR REPLACE INTO kv(key,kind,value) VALUES('GoldKey',3,$start)"
boosters=Canvas/BoosterPanel/Card
upgrades=Canvas/GamePlayUpgradePanel/Card
cat > "$work/script.txt" <<SCRIPT
5.0  click Canvas/GenderPanel/Female
5.5  click Canvas/LanguagePanel/Card/Close
5.6  click Canvas/CutscenePanel/Window/Skip   # the story of Paris
5.75 click Canvas/PrivacyPanel/Card/Accept
6.0  click Canvas/Hud/Gold
6.5  click $boosters/Row1/Buy        # an energy drink: 3 gold
7.0  click $boosters/Row1/Use
7.5  click $boosters/Row1/Use        # none left: nothing happens
8.0  click $boosters/Row5/Buy        # a small time leap: 3 gold
8.5  click $boosters/UpgradesTab
9.0  click $upgrades/Row1/Buy        # money earn speed, level 2
9.5  click $upgrades/Row2/Buy        # one gold short
10.0 click $upgrades/Close
SCRIPT
out=$("$game" --headless --quiet --seconds 11 --script "$work/script.txt" --save-dir "$work/save")
echo "$out"
[ "$(value 'Energy DrinkKey')" = "0" ] || fail "the energy drink count is '$(value 'Energy DrinkKey')', expected 0 after its use"
[ "$(value 'Small Time LeapKey')" = "1" ] || fail "the small time leap count is '$(value 'Small Time LeapKey')'"
[ "$(value ' money Earn Speed')" = "1" ] || fail "money earn speed stands at '$(value ' money Earn Speed')'"
[ -z "$(value 'tap Income Multiplier')" ] || [ "$(value 'tap Income Multiplier')" = "0" ] || fail "an unaffordable level was sold"
python3 -c "import sys; sys.exit(0 if abs(float(sys.argv[1]) - float(sys.argv[2])) < 1e-3 else 1)" "$(value GoldKey)" "$left" ||
  fail "GoldKey is $(value GoldKey), expected $left"
printed=$(echo "$out" | sed -n 's/^Gold //p')
python3 -c "import sys; sys.exit(0 if abs(float(sys.argv[1]) - float(sys.argv[2])) < 1e-3 else 1)" "$printed" "$left" ||
  fail "the run ended with $printed gold, expected $left"
echo "1 passed, 0 failed"
