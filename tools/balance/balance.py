#!/usr/bin/env python3
"""The game's balance: writes the progression tables into content/assets and plays them.

    python3 tools/balance/balance.py write      # (re)writes the generated tables
    python3 tools/balance/balance.py check      # exit 1 when a generated file is out of date
    python3 tools/balance/balance.py simulate   # plays the shipped content, prints the report

The tables follow formulas kept here so that a change of pace is one number, not 75 rows:

* Shared progression row i (an item at stored level i, every category alike):
  passive income N(i) = 0.5 x 1.2^i, tap income T(i) = 4 N(i), and the price of the next level
  P(i) = E(i) x r(i), where E(i) = (N(i) + T(i)) / 2 is what the item earns an active player
  (tapping about half the time) and r(i) = 36 + 28 i^0.75 is the seconds the level takes to
  pay for itself. The row factor `level` is 0 everywhere, so the panel shows what a row earns.
* Subscriber goals are spaced so that each takes about 20 % longer than the one before at the
  passive rate a steadily upgrading player has then; each pays its own increment in dollars.
* Map k+1 costs what a map-k player earns in about two minutes at the cap (held, not spent).

`simulate` reads the content files (not the formulas), so it reports what ships. Its player is
an active one: holds a finger on the room while the tank has charge and lets go until the tank
is full again (about half the time tapping), exchanges likes for dollars one for one, buys the
cheapest item level it can afford (the levels that hold the map back first), claims each goal
when it is reached and moves on as soon as the next map can be unlocked. Opening the shop, the
reward panel and a map change cost it a few seconds in which nothing is tapped. Gameplay
upgrades, boosters, offline income and the side incomes are left out: a player who uses them
goes faster.
"""

import argparse
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "content", "assets"))

MAPS = 5
LEVELS_PER_MAP = 15
REACH_CHANGE_SKIN = 4
ROWS = MAPS * LEVELS_PER_MAP  # one row for every stored level up to the last map's cap - 1

N0, GROWTH, TAP_RATIO = 0.5, 1.2, 4.0
PAYBACK_START, PAYBACK_SCALE, PAYBACK_POWER = 36.0, 28.0, 0.75

# The catalogue: category field, type, panel title, items (name, room sprite stem).
CATEGORIES = [
    ("skillUpgrade", "skills", "Skills", [("Dance", "dance"), ("Singing", "singing"), ("Gaming", "gaming")]),
    ("styleUpgrade", "style", "Style", [("Outfit", "outfit"), ("Hairstyle", "hairstyle")]),
    ("equipmentsUpgrade", "equipments", "Equipment", [("Camera", "camera"), ("Microphone", "microphone")]),
    ("propertyUpgrade", "property", "Property", [("House", "house"), ("Car", "car")]),
    ("dogUpgrade", "dog", "Dog", [("Dog", "dog")]),
]
MESHES_PER_ITEM = 4  # sprites per item; later looks repaint them with a finer material
MATERIALS = ["Basic", "Bronze", "Silver", "Gold", "Diamond"]

MAP_NAMES = ["Paris", "New York", "Tokyo", "London", "Dubai"]

GAMEPLAY = [
    # field, percent steps (row 0 is always 0), style of the description value
    ("moneyEarnSpeed", 5, "percent"),
    ("tapIncomeMultiplier", 10, "percent"),
    ("biggerGifts", 10, "percent"),
    ("biggerDonation", 10, "percent"),
    ("fireBoostLonger", 10, "percent"),
    ("rewardHigherForSubscribers", 10, "percent"),
    ("higherAdRevenue", 10, "percent"),
    ("fasterEnergeyRestore", 10, "percent"),
    ("higherEnergyCapsule", 25, "times"),
    ("fasterSubsGained", 10, "percent"),
    ("higherTaskRewards", 10, "percent"),
    ("higherEarningForFireBoost", 10, "percent"),
    ("higherIncome", 5, "percent"),
    ("tapIncomeBigger", 10, "percent"),
    ("cheaperItems", 5, "percent"),
    ("moreSpaceInPiggyBank", 10, "percent"),
]
GAMEPLAY_CATEGORIES = ["Beginner"] * 4 + ["Intermediate"] * 4 + ["Advanced"] * 4 + ["Expert"] * 4
GAMEPLAY_LEVELS = 6
GAMEPLAY_PRICES = [10, 25, 50, 100, 200, 0]  # gold; the last row's price is never charged


def nice(x, digits=2):
    """x rounded to `digits` significant digits, so that prices read like prices."""
    if x <= 0:
        return 0
    e = math.floor(math.log10(x)) - (digits - 1)
    v = round(x / 10 ** e) * 10 ** e
    return int(v) if v >= 1 and float(v).is_integer() else float(f"{v:.{max(0, -e)}f}")


def passive(i):
    return N0 * GROWTH ** i


def shared_rows():
    rows = []
    for i in range(ROWS):
        n = passive(i)
        t = TAP_RATIO * n
        effective = 0.5 * (n + t)  # about half the time tapping
        payback = PAYBACK_START + PAYBACK_SCALE * i ** PAYBACK_POWER
        rows.append({"normalIncome": nice(n, 3), "tapIncome": nice(t, 3), "upgradePrice": nice(effective * payback, 2),
                     "level": 0})
    return rows


def looks(category, stem):
    reach = (MAPS * LEVELS_PER_MAP) // REACH_CHANGE_SKIN  # the last map's highest look level
    out = []
    for look in range(reach + 1):
        out.append({"mesh": f"items/{category}/{stem}_{look % MESHES_PER_ITEM}",
                    "materials": [MATERIALS[min(look // MESHES_PER_ITEM, len(MATERIALS) - 1)]]})
    return out


def upgrade_data():
    data = {"type": "UpgradeData"}
    for field, category, title, items in CATEGORIES:
        data[field] = {
            "upgradeType": category,
            "upgradeTypeIcon": f"ui/category_{category}",
            "typeName": title,
            "ItemUpgradeList": [{"itemName": name, "itemImage": f"items/{category}/{stem}_0",
                                 "upgradeLevels": looks(category, stem)} for name, stem in items],
        }
    data["sharedUpgrades"] = {"sharedUpgrades": shared_rows()}
    return data


def steady_passive_sum(t_seconds, rows):
    """The passive sum of a player who has been upgrading evenly for t seconds (all ten items
    at the same level), from the rows' own prices and the active rate."""
    items = sum(len(c[3]) for c in CATEGORIES)
    level, clock = 0, 0.0
    while level < len(rows) - 1:
        tier = items * rows[level]["upgradePrice"] / (items * 0.5 * (rows[level]["normalIncome"] + rows[level]["tapIncome"]))
        if clock + tier > t_seconds:
            break
        clock += tier
        level += 1
    return items * rows[level]["normalIncome"]


def subscriber_goals(rows):
    goals, count, clock, spacing = [], 0.0, 0.0, 20.0
    while len(goals) < 160:
        rate = 0.5 * steady_passive_sum(clock, rows)
        count += rate * spacing
        clock += spacing
        threshold = nice(count, 2)
        if goals and threshold <= goals[-1]["subscribeGoal"]:
            threshold = nice(goals[-1]["subscribeGoal"] * 1.05, 3)
        previous = goals[-1]["subscribeGoal"] if goals else 0
        goals.append({"subscribeGoal": threshold, "goalReward": nice(threshold - previous, 2)})
        spacing = min(spacing * 1.2, 1800.0)
    return {"type": "SubscriberGoals", "subscriberGoals": goals}


def map_data(rows):
    items = sum(len(c[3]) for c in CATEGORIES)
    maps = []
    for k in range(MAPS):
        if k == 0:
            price = 0
        else:
            cap_row = rows[k * LEVELS_PER_MAP - 1]
            price = nice(120 * items * 0.5 * (cap_row["normalIncome"] + cap_row["tapIncome"]), 2)
        stem = f"map{k + 1}"
        maps.append({"priceToUnlock": price, "mapSpriteUnlocked": f"maps/{stem}", "mapSpriteLocked": f"maps/{stem}_locked",
                     "mapName": MAP_NAMES[k], "mesh": f"room/{stem}_background", "materials": []})
    return {"type": "MapData", "maps": maps, "minRemainUpgradeLevels": 10, "maxLevelInEachMap": LEVELS_PER_MAP}


def gameplay_data():
    data = {"type": "GamePlayUpgradeData"}
    for (field, step, style), category in zip(GAMEPLAY, GAMEPLAY_CATEGORIES):
        stats = []
        for n in range(GAMEPLAY_LEVELS):
            percent = step * n
            multiplier = round(percent / 100, 4)
            text = f"x{nice(1 + multiplier, 3)}" if style == "times" else f"{percent}%"
            stats.append({"multiplier": multiplier, "price": GAMEPLAY_PRICES[n], "descriptionHelper": text})
        data[field] = {"upgradeStats": stats, "upgradeCategorty": category, "upgradeItemSprite": f"gameplay_upgrades/{field}"}
    return data


def generated():
    rows = shared_rows()
    return {
        "UpgradeData.json": upgrade_data(),
        "SubscriberGoals.json": subscriber_goals(rows),
        "MapData.json": map_data(rows),
        "GamePlayUpgradeData.json": gameplay_data(),
    }


def dump(doc):
    return json.dumps(doc, indent=1, ensure_ascii=False) + "\n"


# --- the simulated player -----------------------------------------------------------------------

def load(name):
    with open(os.path.join(ASSETS, name), encoding="utf-8") as f:
        return json.load(f)


def simulate(verbose=True):
    upgrades, goals_doc, maps_doc = load("UpgradeData.json"), load("SubscriberGoals.json"), load("MapData.json")
    rows = upgrades["sharedUpgrades"]["sharedUpgrades"]
    goals = goals_doc["subscriberGoals"]
    per_map = maps_doc["maxLevelInEachMap"]
    maps = maps_doc["maps"]
    items = []  # (name, counted for the map)
    for field, _, _, _ in CATEGORIES:
        for i, item in enumerate(upgrades[field]["ItemUpgradeList"]):
            counted = field != "skillUpgrade" or i == 0
            items.append([item["itemName"], counted, 0])
    income = lambda lvl: (rows[lvl]["normalIncome"] * (1 + rows[lvl]["level"]), rows[lvl]["tapIncome"] * (1 + rows[lvl]["level"]))

    SHOP, CLAIM, MAP_CHANGE, DT = 3.0, 2.0, 6.0, 0.05
    likes = dollars = subs = 0.0
    goal, clock, busy = 0, 0.0, 0.0
    tank, holding = 8.0, False
    next_earn = 1.0
    report = []
    for map_number in range(1, len(maps) + 1):
        cap = map_number * per_map
        start = clock
        purchases = 0
        normal = sum(income(it[2])[0] for it in items)
        tap = sum(income(it[2])[1] for it in items)
        start_rates = (normal, tap)
        goals_at_start = goal
        while True:
            # The finger: hold while there is charge, let go until the tank is full.
            if busy > 0:
                busy -= DT
                holding = False
            elif holding and tank <= 0.1:
                holding = False
            elif not holding and tank >= 8.0:
                holding = True
            tapping = holding and tank > 0.1
            if holding:
                if tank > 0.1:
                    tank -= DT
            elif tank < 8.0:
                tank += DT
            clock += DT
            if clock + 1e-9 >= next_earn:
                next_earn += 1.0
                likes += tap if tapping else normal
                top = goals[min(goal, len(goals) - 1)]["subscribeGoal"]
                subs = min(subs + 0.5 * normal, top)
                if subs >= top and goal < len(goals) and busy <= 0:
                    dollars += round(goals[goal]["goalReward"])
                    goal += 1
                    busy = CLAIM
            if busy > 0:
                continue
            # Shopping: exchange every like, buy the cheapest levels while they are affordable.
            wallet = dollars + likes
            open_items = [it for it in items if it[2] + 1 < cap]
            if open_items:
                cheapest = min(rows[it[2]]["upgradePrice"] for it in open_items)
                if wallet >= cheapest:
                    dollars, likes = wallet, 0.0
                    while True:
                        choices = [it for it in items if it[2] + 1 < cap and rows[it[2]]["upgradePrice"] <= dollars]
                        if not choices:
                            break
                        choice = min(choices, key=lambda it: (rows[it[2]]["upgradePrice"], not it[1]))
                        dollars -= rows[choice[2]]["upgradePrice"]
                        choice[2] += 1
                        purchases += 1
                    normal = sum(income(it[2])[0] for it in items)
                    tap = sum(income(it[2])[1] for it in items)
                    busy = SHOP
                    continue
            if map_number == len(maps):
                if not open_items:
                    break
                continue
            price = maps[map_number]["priceToUnlock"]
            if all(it[2] + 1 >= cap for it in items if it[1]) and dollars + likes >= price:
                dollars, likes = dollars + likes, 0.0
                busy = MAP_CHANGE
                tank = 8.0
                break
        minutes = (clock - start) / 60
        report.append((map_number, minutes, purchases, start_rates, (normal, tap), goal - goals_at_start, goal))
    if verbose:
        print("map  minutes  purchases  passive/s start->end     tap/s start->end         goals  (claimed so far)")
        total = 0.0
        for m, minutes, bought, (n0, t0), (n1, t1), got, so_far in report:
            total += minutes
            print(f"{m:3}  {minutes:7.1f}  {bought:9}  {n0:10.4g} -> {n1:<10.4g} {t0:10.4g} -> {t1:<10.4g} {got:5}  ({so_far})")
        print(f"all five maps: {total / 60:.1f} hours of active play; {len(goals)} goals in the table")
    return report


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("command", choices=["write", "check", "simulate"])
    args = parser.parse_args()
    if args.command == "simulate":
        simulate()
        return 0
    stale = []
    for name, doc in generated().items():
        path = os.path.join(ASSETS, name)
        text = dump(doc)
        if args.command == "check":
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != text:
                        stale.append(name)
            except FileNotFoundError:
                stale.append(name)
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            print("wrote", os.path.relpath(path))
    if stale:
        print("out of date:", ", ".join(stale), "(run: python3 tools/balance/balance.py write)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
