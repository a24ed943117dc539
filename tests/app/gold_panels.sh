#!/usr/bin/env bash
# The gold's panels through the interface only, headless: a new player with 20 gold opens the
# boosters from the gold on the HUD, buys an energy drink and uses it, buys a small time leap,
# switches to the upgrades tab and buys the first level of money earn speed, then presses a buy
# button they cannot afford. The save holds the counts, the level and the gold that paid.
set -euo pipefail
game="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
value() { sqlite3 "$work/save/save.db" "SELECT value FROM kv WHERE key = '$1'"; }

"$game" --headless --seconds 0.1 --save-dir "$work/save" --quiet >/dev/null
sqlite3 "$work/save/save.db" "INSERT OR REPLACE INTO kv(key,kind,value) VALUES('GoldKey',3,20.0)"
boosters=Canvas/BoosterPanel/Card
upgrades=Canvas/GamePlayUpgradePanel/Card
cat > "$work/script.txt" <<SCRIPT
5.0  click Canvas/GenderPanel/Female
5.5  click Canvas/LanguagePanel/Card/Close
6.0  click Canvas/Hud/Gold
6.5  click $boosters/Row1/Buy        # an energy drink: 3 gold
7.0  click $boosters/Row1/Use
7.5  click $boosters/Row1/Use        # none left: nothing happens
8.0  click $boosters/Row5/Buy        # a small time leap: 3 gold
8.5  click $boosters/UpgradesTab
9.0  click $upgrades/Row1/Buy        # money earn speed, level 2: 10 gold
9.5  click $upgrades/Row2/Buy        # 4 gold left: not enough
10.0 click $upgrades/Close
SCRIPT
out=$("$game" --headless --quiet --seconds 11 --script "$work/script.txt" --save-dir "$work/save")
echo "$out"
echo "$out" | grep -q "^Gold 4$" || fail "the gold left is not 4"
[ "$(value 'Energy DrinkKey')" = "0" ] || fail "the energy drink count is '$(value 'Energy DrinkKey')', expected 0 after its use"
[ "$(value 'Small Time LeapKey')" = "1" ] || fail "the small time leap count is '$(value 'Small Time LeapKey')'"
[ "$(value ' money Earn Speed')" = "1" ] || fail "money earn speed stands at '$(value ' money Earn Speed')'"
[ -z "$(value 'tap Income Multiplier')" ] || [ "$(value 'tap Income Multiplier')" = "0" ] || fail "an unaffordable level was sold"
python3 -c "import sys; sys.exit(0 if abs(float(sys.argv[1]) - 4) < 1e-3 else 1)" "$(value GoldKey)" || fail "GoldKey is $(value GoldKey)"
echo "1 passed, 0 failed"
