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
* Gameplay upgrades: six levels each, row 0 at no effect (a new game plays the base values),
  every level adding the same step; the first level costs 4, 6, 8 or 10 gold by category and
  each further one twice the last, so the 10 gold a new player holds buys any first level.

`simulate` reads the content files (not the formulas), so it reports what ships. Its player is
an active one: holds a finger on the room while the tank has charge and lets go until the tank
is full again (about half the time tapping), exchanges likes for dollars one for one, buys the
cheapest item level it can afford (the levels that hold the map back first), claims each goal
when it is reached and moves on as soon as the next map can be unlocked. Opening the shop, the
reward panel, the gold panels and a map change cost it a few seconds in which nothing is tapped.

Gold goes on what saves the most play per gold piece and is worth at least half a minute a
piece: a gameplay upgrade level (its value is the rest of the game it speeds up, measured on a
player without gold) or a booster, used at once (its value is the likes it adds). The income
engine's rules apply: the upgrades add their share at the points the engine takes them (a
faster earning interval only from the next map, since a map fixes its interval when it starts),
a boost running adds time, an unlimited tank is held all along. The start gold, booster prices
and boost timers come from the map layout where it authors them, else from the tables below.
The report plays four players (no gold, gold on upgrades, on boosters, on both) and shows how
much sooner each reaches each map; `--gold-per-hour` adds a stand-in for the gold sources it
does not play. Upgrades that pay through donations, gifts, ads, tasks or the piggy bank, offline
income and the side incomes are left out: a player who uses them goes faster.
"""

import argparse
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "content", "assets"))



def cities():
    """The maps' cities in map order. The map data names them (the one list of cities); this
    tool writes the rest of each row, and sizes the tables for as many maps as it names."""
    with open(os.path.join(ASSETS, "MapData.json"), encoding="utf-8") as f:
        return [m["mapName"] for m in json.load(f)["maps"]]


MAP_NAMES = cities()
MAPS = len(MAP_NAMES)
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

# The sixteen gameplay upgrades: field, effect added per level in percent (row 0 is always 0, so a
# new game plays the base values), style of the description value. Each first level is sized so
# that the player sees it at the start of the first map: passive 5 and tap 20 likes a step there,
# so +20 % income shows the figure 6 instead of 5, +10 % tap shows 22, and the bigger tank holds
# 10 seconds instead of 8. The Expert ones cost the whole starting purse and do the most.
GAMEPLAY = [
    ("moneyEarnSpeed", 10, "percent"),  # the earning interval is 10 % shorter a level
    ("tapIncomeMultiplier", 10, "percent"),
    ("biggerGifts", 10, "percent"),
    ("biggerDonation", 10, "percent"),
    ("fireBoostLonger", 20, "percent"),  # a 30-second fire step lasts 36 seconds
    ("rewardHigherForSubscribers", 10, "percent"),
    ("higherAdRevenue", 10, "percent"),
    ("fasterEnergeyRestore", 15, "percent"),
    ("higherEnergyCapsule", 25, "times"),  # "Energy Is Multiplied By x1.25"
    ("fasterSubsGained", 20, "percent"),
    ("higherTaskRewards", 20, "percent"),
    ("higherEarningForFireBoost", 20, "percent"),
    ("higherIncome", 20, "percent"),
    ("tapIncomeBigger", 20, "percent"),
    ("cheaperItems", 10, "percent"),  # at most 50 %: an item never costs nothing
    ("moreSpaceInPiggyBank", 20, "percent"),
]
GAMEPLAY_CATEGORIES = ["Beginner"] * 4 + ["Intermediate"] * 4 + ["Advanced"] * 4 + ["Expert"] * 4
GAMEPLAY_LEVELS = 6
# Gold price of an upgrade's first level by category; every further level costs twice the one
# before. A new player holds 10 gold: any first level is within reach, and two Beginner levels,
# or one and a coffee, fit in it. The last row's price is never charged and reads 0.
GAMEPLAY_FIRST_PRICE = {"Beginner": 4, "Intermediate": 6, "Advanced": 8, "Expert": 10}
GAMEPLAY_PRICE_GROWTH = 2.0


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


def gameplay_price(category, level):
    if level >= GAMEPLAY_LEVELS - 1:
        return 0
    return int(nice(GAMEPLAY_FIRST_PRICE[category] * GAMEPLAY_PRICE_GROWTH ** level, 2))


def gameplay_data():
    data = {"type": "GamePlayUpgradeData"}
    for (field, step, style), category in zip(GAMEPLAY, GAMEPLAY_CATEGORIES):
        stats = []
        for n in range(GAMEPLAY_LEVELS):
            percent = step * n
            multiplier = round(percent / 100, 4)
            text = f"x{nice(1 + multiplier, 3)}" if style == "times" else f"{percent}%"
            stats.append({"multiplier": multiplier, "price": gameplay_price(category, n), "descriptionHelper": text})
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

SCENES = os.path.normpath(os.path.join(HERE, "..", "..", "content", "scenes"))

I18N = os.path.normpath(os.path.join(HERE, "..", "..", "content", "i18n"))

# The boosters are the rows of the map layout's booster inventory (price, name term and what a use
# does); the seconds of passive income each time leap pays are written in the income engine's code.
TIME_LEAP_SECONDS = {"timeLeap10Min": 600, "timeLeap60Min": 3600, "timeLeap5Hours": 18000}

# Boost durations as the game is meant to ship them. They belong to the map layout (the income
# manager's timers); whatever the layout authors wins over this table, which only stands in for
# values it does not carry yet.
BOOST_TIMERS = {
    "unlimitedTime": 10.0,  # seconds the first energy drink of a run lasts on top of its own
    "unlimitedTimer": 2.0,  # minutes of unlimited tank per energy drink
    "autoTapTimer": 30.0,  # seconds of auto tap per ad offer; ads are not bought with gold, so unused here
    "pizzaTimer": 3.0,  # minutes per pizza
    "coffeeTimer": 3.0,  # minutes per coffee
    "fireBoosterTimer": 2.0,  # 30-second steps per fire boost
}
# Written in the income engine's code, not authored.
PIZZA_MULTIPLIER, COFFEE_MULTIPLIER, FIRE_MULTIPLIER = 3, 3, 30
FIRE_STEP_SECONDS, BASE_TANK, SHORTEST_INTERVAL = 30.0, 8.0, 0.1

# The gameplay upgrades that reach this player: the rest pay through donations, gifts, ads, tasks
# and the piggy bank, which it does not play.
SIMULATED_UPGRADES = ["moneyEarnSpeed", "tapIncomeMultiplier", "fireBoostLonger", "rewardHigherForSubscribers",
                      "fasterEnergeyRestore", "higherEnergyCapsule", "fasterSubsGained", "higherEarningForFireBoost",
                      "higherIncome", "tapIncomeBigger", "cheaperItems"]
KEY_NAMES = {"moneyEarnSpeed": "money Earn Speed", "tapIncomeMultiplier": "tap Income Multiplier",
             "fireBoostLonger": "fire Boost Longer", "rewardHigherForSubscribers": "Higher Rewards For Subscribers",
             "fasterEnergeyRestore": "faster Energey Restore", "higherEnergyCapsule": "higher Energy Capsule",
             "fasterSubsGained": "faster SubsGained", "higherEarningForFireBoost": "higher Earning For FireBoost",
             "higherIncome": "higher Income", "tapIncomeBigger": "tap Income Bigger", "cheaperItems": "cheaper Items"}
# A purchase is worth making when it saves at least this many seconds of play per gold piece.
WORTHWHILE_SECONDS_PER_GOLD = 30.0


def load(name):
    with open(os.path.join(ASSETS, name), encoding="utf-8") as f:
        return json.load(f)


def components(node, type_name):
    """Every component of the type in a scene document, however deep its object sits."""
    found = []
    if isinstance(node, dict):
        if node.get("type") == type_name:
            found.append(node)
        for value in node.values():
            found += components(value, type_name)
    elif isinstance(node, list):
        for value in node:
            found += components(value, type_name)
    return found


def gold_settings():
    """Start gold, the boosters (in the inventory's order: price, name, use) and boost timers: the
    map layout's where it authors them, else the tables above. Also says where each came from,
    for the report."""
    try:
        with open(os.path.join(SCENES, "map_layout.json"), encoding="utf-8") as f:
            layout = json.load(f)
    except FileNotFoundError:
        layout = {}
    try:
        with open(os.path.join(I18N, "en.json"), encoding="utf-8") as f:
            terms = json.load(f)["terms"]
    except FileNotFoundError:
        terms = {}
    settings = {"prices": {}, "labels": {}, "uses": {}, "timers": dict(BOOST_TIMERS), "start_gold": 0.0,
                "from_layout": []}
    for manager in components(layout, "CurrencyManager"):
        for currency in manager.get("currencyData", {}).values():
            if isinstance(currency, dict) and currency.get("currencyType") == "Gold":
                settings["start_gold"] = float(currency.get("amount", 0))
                settings["from_layout"].append("start gold")
    for manager in components(layout, "IncomeManager"):
        for key in BOOST_TIMERS:
            if key in manager:
                settings["timers"][key] = float(manager[key])
                settings["from_layout"].append(key)
    for manager in components(layout, "BoosterManager"):
        for kind, row in manager.get("boosterDataHolder", {}).items():
            settings["prices"][kind] = float(row["itemPrice"])
            settings["labels"][kind] = terms.get(row["name"], row["name"])
            settings["uses"][kind] = row["use"]
            settings["from_layout"].append(kind + ".itemPrice")
    return settings


class Run:
    """One play-through of every map. `plan` says what gold may buy: "upgrades", "boosters",
    both or neither. `horizon` is the no-gold player's clock at the end of each map (the value of a
    permanent upgrade is the play it shortens); `gold_per_hour` stands in for gold sources the
    player does not have yet."""

    SHOP, CLAIM, MAP_CHANGE, GOLD_PANEL, DT = 3.0, 2.0, 6.0, 3.0, 0.05

    def __init__(self, plan, settings, horizon=None, gold_per_hour=0.0):
        self.plan, self.settings, self.horizon, self.gold_per_hour = set(plan), settings, horizon, gold_per_hour
        upgrades, goals_doc, maps_doc = load("UpgradeData.json"), load("SubscriberGoals.json"), load("MapData.json")
        gameplay = load("GamePlayUpgradeData.json")
        self.rows = upgrades["sharedUpgrades"]["sharedUpgrades"]
        self.goals = goals_doc["subscriberGoals"]
        self.per_map = maps_doc["maxLevelInEachMap"]
        self.maps = maps_doc["maps"]
        self.tables = {field: gameplay[field]["upgradeStats"] for field in SIMULATED_UPGRADES}
        self.levels = {field: 0 for field in SIMULATED_UPGRADES}
        self.items = []  # [name, counted for the map, level]
        for field, _, _, _ in CATEGORIES:
            for i, item in enumerate(upgrades[field]["ItemUpgradeList"]):
                self.items.append([item["itemName"], field != "skillUpgrade" or i == 0, 0])
        self.gold = settings["start_gold"]
        self.bought = []  # (clock, what, gold)
        self.goal_dollars = 0.0
        self.fires_bought = 0
        self.clock = 0.0
        self.interval = 1.0
        self.b = {}  # the current level's figure of every upgrade, refreshed on each purchase
        self.refresh()

    # -- the gameplay upgrades' figures

    def m(self, field, levels=None):
        rows = self.tables[field]
        if not rows:
            return 0.0
        level = (levels or self.levels)[field]
        return rows[min(level, len(rows) - 1)]["multiplier"]

    def refresh(self):
        self.b = {field: self.m(field) for field in SIMULATED_UPGRADES}
        prices = [self.price(field) for field in SIMULATED_UPGRADES] if "upgrades" in self.plan else []
        prices += [p for p in self.settings["prices"].values() if p > 0] if "boosters" in self.plan else []
        self.cheapest_gold_price = min((p for p in prices if p is not None), default=math.inf)

    def price(self, field):
        rows = self.tables[field]
        level = self.levels[field]
        return rows[level]["price"] if level < len(rows) - 1 else None

    def income(self, level):
        row = self.rows[level]
        return row["normalIncome"] * (1 + row["level"]), row["tapIncome"] * (1 + row["level"])

    def sums(self):
        return sum(self.income(it[2])[0] for it in self.items), sum(self.income(it[2])[1] for it in self.items)

    def item_price(self, level):
        price = self.rows[level]["upgradePrice"]
        return price - price * self.b["cheaperItems"]

    # -- what a purchase is worth: seconds of play it saves

    def power(self, levels):
        """Dollars a second (at the items' list prices) that a player makes with these upgrade
        levels and no boost running: the items' income at the player's share of tapping, and
        the goal rewards at the pace they have come so far."""
        m = lambda f: self.m(f, levels)
        normal, tap = self.normal, self.tap
        duty = (1 + m("fasterEnergeyRestore")) / (2 + m("fasterEnergeyRestore"))  # hold a full tank, refill it
        step = (duty * tap * (1 + m("tapIncomeMultiplier") + m("tapIncomeBigger")) + (1 - duty) * normal) * (1 + m("higherIncome"))
        interval = max(SHORTEST_INTERVAL, 1 - m("moneyEarnSpeed"))
        goals = self.goal_dollars / max(self.clock, 1.0)
        goals *= (1 + m("rewardHigherForSubscribers")) / (1 + self.b["rewardHigherForSubscribers"])
        goals *= (1 + m("fasterSubsGained")) / (1 + self.b["fasterSubsGained"])
        return (step / interval + goals) / (1 - m("cheaperItems"))

    def remaining(self, map_number, this_map_only=False):
        if not self.horizon:
            return 0.0
        end = self.horizon[map_number - 1] if this_map_only else self.horizon[-1]
        return max(end - self.clock, 0.0)

    def boost_likes(self, use, levels=None):
        """Likes a booster's use adds over what the player would make anyway (at these upgrade levels)."""
        m = lambda f: self.m(f, levels)
        t, normal, tap = self.settings["timers"], self.normal, self.tap
        duty = (1 + m("fasterEnergeyRestore")) / (2 + m("fasterEnergeyRestore"))
        tap_rate = tap * (1 + m("tapIncomeMultiplier") + m("tapIncomeBigger"))
        lift = (1 + m("higherIncome")) / self.interval
        if use in TIME_LEAP_SECONDS:
            return normal * self.pizza_multiplier() * TIME_LEAP_SECONDS[use]
        if use == "unlimitedTank":
            seconds = t["unlimitedTimer"] * 60 + max(self.unlimited_time, 0.0)
            return seconds * (1 - duty) * (tap_rate - normal) * lift
        if use == "coffee":
            return t["coffeeTimer"] * 60 * duty * (COFFEE_MULTIPLIER - 1) * tap * lift
        if use == "pizza":
            return t["pizzaTimer"] * 60 * (1 - duty) * (PIZZA_MULTIPLIER - 1) * normal * lift
        if use == "fireBoost":
            seconds = t["fireBoosterTimer"] * FIRE_STEP_SECONDS * (1 + m("fireBoostLonger"))
            rate = duty * tap_rate + (1 - duty) * normal
            return seconds * rate * (FIRE_MULTIPLIER - 1 + FIRE_MULTIPLIER * m("higherEarningForFireBoost")) / self.interval
        raise ValueError(use)

    def fire_uses_to_come(self, map_number):
        """Fire boosts the player will still use, at the pace it has been buying them."""
        if not self.fires_bought:
            return 0.0
        return self.fires_bought * self.remaining(map_number) / max(self.clock, 1.0)

    def best_gold_purchase(self, map_number):
        """What the player means to buy with gold next: the worthwhile purchase that saves the most
        play per gold piece. With gold still coming in it saves up for a dearer one, counting the
        play that goes by while it waits; with none to come it looks only at what the purse covers.
        Returns (seconds saved per gold, price, "upgrade" or "booster", field) or None."""
        now = self.power(self.levels)
        remaining = self.remaining(map_number)
        reach = self.gold + self.gold_per_hour * remaining / 3600

        def wait(price):
            return max(price - self.gold, 0.0) / self.gold_per_hour * 3600 if price > self.gold else 0.0

        choices = []
        if "upgrades" in self.plan:
            for field in SIMULATED_UPGRADES:
                price = self.price(field)
                if price is None or price > reach:
                    continue
                after = dict(self.levels)
                after[field] += 1
                if field in ("fireBoostLonger", "higherEarningForFireBoost"):
                    gain = self.boost_likes("fireBoost", after) - self.boost_likes("fireBoost")
                    saved = self.fire_uses_to_come(map_number) * gain / (1 - self.b["cheaperItems"]) / now
                else:
                    # The earning interval is fixed when a map starts: a faster one pays from the next map.
                    span = remaining - wait(price)
                    if field == "moneyEarnSpeed":
                        span = min(span, remaining - self.remaining(map_number, this_map_only=True))
                    saved = max(span, 0.0) * (1 - now / self.power(after))
                choices.append((saved / price, price, "upgrade", field))
        if "boosters" in self.plan:
            for kind, price in self.settings["prices"].items():
                if price <= 0 or price > reach:
                    continue
                saved = self.boost_likes(self.settings["uses"][kind]) / (1 - self.b["cheaperItems"]) / now
                choices.append((saved / price, price, "booster", kind))
        choices = [c for c in choices if c[0] >= WORTHWHILE_SECONDS_PER_GOLD]
        return max(choices, key=lambda c: (c[0], -c[1])) if choices else None

    # -- the boosts

    def pizza_multiplier(self):
        return PIZZA_MULTIPLIER if self.pizza_left > 0 else 1

    def use(self, kind):
        t, use = self.settings["timers"], self.settings["uses"][kind]
        if use in TIME_LEAP_SECONDS:
            self.likes += self.normal * self.pizza_multiplier() * TIME_LEAP_SECONDS[use]
        elif use == "unlimitedTank":
            self.unlimited_time += t["unlimitedTimer"] * 60
            self.unlimited_on = self.unlimited_time > 0
        elif use == "coffee":
            self.coffee_left += t["coffeeTimer"] * 60
        elif use == "pizza":
            self.pizza_left += t["pizzaTimer"] * 60
        elif use == "fireBoost":
            self.fire_left += t["fireBoosterTimer"] * FIRE_STEP_SECONDS * (1 + self.b["fireBoostLonger"])

    # -- the play

    def play(self):
        DT = self.DT
        self.likes = dollars = subs = 0.0
        goal, busy = 0, 0.0
        tank, holding = BASE_TANK, False
        self.unlimited_time, self.unlimited_on = self.settings["timers"]["unlimitedTime"], False
        self.pizza_left = self.coffee_left = self.fire_left = 0.0
        self.normal, self.tap = self.sums()
        report = []
        for map_number in range(1, len(self.maps) + 1):
            cap = map_number * self.per_map
            start = self.clock
            purchases = 0
            start_rates = (self.normal, self.tap)
            goals_at_start = goal
            # A new scene: its earning routine fixes the interval, and the tank starts full.
            self.interval = max(SHORTEST_INTERVAL, 1 - self.b["moneyEarnSpeed"])
            next_earn = self.clock + 1.0
            full = BASE_TANK * (1 + self.b["higherEnergyCapsule"])
            tank = full
            while True:
                if self.unlimited_on:
                    self.unlimited_time -= DT
                    self.unlimited_on = self.unlimited_time > 0
                self.pizza_left = max(self.pizza_left - DT, 0.0)
                self.coffee_left = max(self.coffee_left - DT, 0.0)
                self.fire_left = max(self.fire_left - DT, 0.0)
                # The finger: hold while there is charge (all along while the tank is unlimited),
                # let go until the tank is full again.
                if busy > 0:
                    busy -= DT
                    holding = False
                elif self.unlimited_on:
                    holding = True
                elif holding and tank <= 0.1:
                    holding = False
                elif not holding and tank >= full:
                    holding = True
                tapping = holding and tank > 0.1
                if holding:
                    if tank > 0.1 and not self.unlimited_on:
                        tank -= DT
                elif tank < full:
                    tank += DT * (1 + self.b["fasterEnergeyRestore"])
                self.clock += DT
                self.gold += self.gold_per_hour * DT / 3600
                earned = False
                if self.clock + 1e-9 >= next_earn:
                    earned = True
                    next_earn += self.interval
                    if tapping:
                        coffee = COFFEE_MULTIPLIER if self.coffee_left > 0 else 1
                        rate = self.tap * coffee + self.tap * (self.b["tapIncomeMultiplier"] + self.b["tapIncomeBigger"])
                    else:
                        rate = self.normal * self.pizza_multiplier()
                    fire = FIRE_MULTIPLIER if self.fire_left > 0 else 1
                    pay = rate * fire + rate * self.b["higherIncome"]
                    if fire > 1:
                        pay += rate * fire * self.b["higherEarningForFireBoost"]
                    self.likes += pay
                    top = self.goals[min(goal, len(self.goals) - 1)]["subscribeGoal"]
                    subs = min(subs + 0.5 * self.normal * (1 + self.b["fasterSubsGained"]), top)
                    if subs >= top and goal < len(self.goals) and busy <= 0:
                        reward = self.goals[goal]["goalReward"]
                        paid = round(reward + reward * self.b["rewardHigherForSubscribers"])
                        dollars += paid
                        self.goal_dollars += paid
                        goal += 1
                        busy = self.CLAIM
                if busy > 0:
                    continue
                # Gold: the gameplay panel or the booster panel, when the purse covers something worth it.
                if earned and self.gold >= self.cheapest_gold_price:
                    best = self.best_gold_purchase(map_number)
                    if best and best[1] <= self.gold:
                        _, price, what, name = best
                        self.gold -= price
                        self.fires_bought += what == "booster" and self.settings["uses"][name] == "fireBoost"
                        if what == "upgrade":
                            self.levels[name] += 1
                            self.refresh()
                            label = f"{KEY_NAMES[name]} to level {self.levels[name] + 1}"
                            full = BASE_TANK * (1 + self.b["higherEnergyCapsule"])
                        else:
                            self.use(name)
                            label = self.settings["labels"][name]
                        self.bought.append((self.clock, label, price))
                        busy = self.GOLD_PANEL
                        continue
                # Shopping: exchange every like, buy the cheapest levels while they are affordable.
                wallet = dollars + self.likes
                open_items = [it for it in self.items if it[2] + 1 < cap]
                if open_items:
                    cheapest = min(self.item_price(it[2]) for it in open_items)
                    if wallet >= cheapest:
                        dollars, self.likes = wallet, 0.0
                        while True:
                            choices = [it for it in self.items if it[2] + 1 < cap and self.item_price(it[2]) <= dollars]
                            if not choices:
                                break
                            choice = min(choices, key=lambda it: (self.item_price(it[2]), not it[1]))
                            dollars -= self.item_price(choice[2])
                            choice[2] += 1
                            purchases += 1
                        self.normal, self.tap = self.sums()
                        busy = self.SHOP
                        continue
                if map_number == len(self.maps):
                    if not open_items:
                        break
                    continue
                price = self.maps[map_number]["priceToUnlock"]
                if all(it[2] + 1 >= cap for it in self.items if it[1]) and dollars + self.likes >= price:
                    dollars, self.likes = dollars + self.likes, 0.0
                    busy = self.MAP_CHANGE
                    break
            minutes = (self.clock - start) / 60
            report.append((map_number, minutes, purchases, start_rates, (self.normal, self.tap), goal - goals_at_start, goal,
                           self.clock))
        return report


SCENARIOS = [("no gold", ()), ("upgrades", ("upgrades",)), ("boosters", ("boosters",)),
             ("both", ("upgrades", "boosters"))]


def simulate(verbose=True, gold_per_hour=0.0):
    """Plays the shipped content four times: spending no gold, gold on gameplay upgrades only, on
    boosters only, and on both. Returns the runs by scenario name."""
    settings = gold_settings()
    baseline = Run((), settings).play()
    horizon = [entry[-1] for entry in baseline]
    runs = {"no gold": (None, baseline)}
    for name, plan in SCENARIOS[1:]:
        run = Run(plan, settings, horizon, gold_per_hour)
        runs[name] = (run, run.play())
    if verbose:
        print_report(runs, settings, gold_per_hour)
    return runs


def print_report(runs, settings, gold_per_hour):
    run, report = runs["both"]
    print(f"gold: {settings['start_gold']:g} to start" + (f", {gold_per_hour:g} an hour more" if gold_per_hour else
                                                           " and no other source"))
    prices = ", ".join(f"{settings['labels'][kind]} {price:g}" for kind, price in settings["prices"].items())
    print(f"boosters: {prices}")
    t = settings["timers"]
    print(f"boosts: energy drink {t['unlimitedTimer']:g} min (+{t['unlimitedTime']:g} s the first), "
          f"coffee x{COFFEE_MULTIPLIER} tap {t['coffeeTimer']:g} min, pizza x{PIZZA_MULTIPLIER} passive {t['pizzaTimer']:g} min, "
          f"fire x{FIRE_MULTIPLIER} {t['fireBoosterTimer']:g} x {FIRE_STEP_SECONDS:g} s")
    authored = settings["from_layout"]
    print("from the map layout: " + (", ".join(authored) if authored else "nothing") + "; the rest from the tool's table")
    print()
    print("the player who spends its gold on upgrades and boosters:")
    print("map  minutes  purchases  passive/s start->end     tap/s start->end         goals  (claimed so far)")
    total = 0.0
    for m, minutes, bought, (n0, t0), (n1, t1), got, so_far, _ in report:
        total += minutes
        print(f"{m:3}  {minutes:7.1f}  {bought:9}  {n0:10.4g} -> {n1:<10.4g} {t0:10.4g} -> {t1:<10.4g} {got:5}  ({so_far})")
    print(f"all {len(run.maps)} maps: {total / 60:.1f} hours of active play; {len(run.goals)} goals in the table")
    for name in ("upgrades", "boosters", "both"):
        spent = runs[name][0].bought
        listed = ", ".join(f"{label} ({gold:g}) at {clock / 60:.1f} min" for clock, label, gold in spent)
        print(f"gold on {name}: {listed or 'nothing worth it'}")
    print()
    print("minutes of play until each map is reached (and sooner than without gold):")
    print("map    " + "".join(f"{name:>20}" for name, _ in SCENARIOS))
    baseline = runs["no gold"][1]
    for index in range(len(baseline)):
        label = f"{index + 2:3}" if index + 1 < len(baseline) else "end"
        cells = []
        for name, _ in SCENARIOS:
            at = runs[name][1][index][-1] / 60
            sooner = baseline[index][-1] / 60 - at
            cells.append(f"{at:10.1f}" + (f" ({sooner:+6.1f})" if name != "no gold" else " " * 9))
        print(f"{label}    " + "".join(f"{c:>20}" for c in cells))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("command", choices=["write", "check", "simulate"])
    parser.add_argument("--gold-per-hour", type=float, default=0.0,
                        help="simulate: gold the player also earns an hour, for sources it does not play yet")
    args = parser.parse_args()
    if args.command == "simulate":
        simulate(gold_per_hour=args.gold_per_hour)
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
