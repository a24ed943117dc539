#pragma once
// The consumable boosters bought with gold: energy drink, coffee, pizza, fire boost and three
// time leaps. There are exactly seven kinds, addressed everywhere by a fixed index (0 to 6).
// Each kind is one authored row on the scene's BoosterManager: its price, picture, name and
// description terms and what using it does; the booster panel's rows show those rows. The only
// state is how many of each the player owns, kept in the save under the kind's fixed key name
// followed by "Key". Using one starts or extends a timed income boost, or pays a lump of
// passive income at once, through the income manager.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/enum_table.hpp"
#include "platform/content/fields.hpp"
#include "platform/engine/signal.hpp"
#include "platform/engine/component.hpp"

namespace game {

class IncomeManager;

// What using a booster does on the income manager, authored on the booster's row as "use".
enum class BoosterUse { unlimitedTank, coffee, pizza, fireBoost, timeLeap10Min, timeLeap60Min, timeLeap5Hours };
struct BoosterUseEntry {
  BoosterUse value;
  const char* name;
};
inline constexpr BoosterUseEntry kBoosterUses[] = {{BoosterUse::unlimitedTank, "unlimitedTank"},
                                                   {BoosterUse::coffee, "coffee"},
                                                   {BoosterUse::pizza, "pizza"},
                                                   {BoosterUse::fireBoost, "fireBoost"},
                                                   {BoosterUse::timeLeap10Min, "timeLeap10Min"},
                                                   {BoosterUse::timeLeap60Min, "timeLeap60Min"},
                                                   {BoosterUse::timeLeap5Hours, "timeLeap5Hours"}};
static_assert(ListsEachValueInOrder(kBoosterUses));
// Starts what `use` names on the income manager (the drink runs for the manager's own time).
void ApplyBoosterUse(BoosterUse use, IncomeManager& income);

// One booster kind, authored on the scene's BoosterManager.
class BoostersData {
 public:
  // Terms of the language tables: the booster's name and what it does, as its row tells the
  // player.
  std::string name;
  std::string description;
  engine::SpriteRef sprite;
  BoosterUse use = BoosterUse::unlimitedTank;
  // Given at start from the kind's fixed name: the base of its save key, never shown.
  std::string keyName;
  // Whether the kind was given a run time when loaded; it never says a timer is running.
  bool hasTimer = false;
  float timer = 0;
  float itemPrice = 0;  // gold for one

  const std::string& boosterName() const { return keyName; }
  // The owned count, read from the save at every use (a damaged negative count reads as 0).
  int amount() const;
  void set_amount(int value) const;
  bool HasItem() const { return amount() > 0; }

  void Load(std::string _keyName, bool _hasTimer);
  void Load(std::string _keyName, float _timer);
  // One fewer owned; never below none.
  void UseItem() const;
  // One more owned.
  void GetItem() const;

  static void reflect(engine::Fields<BoostersData>& f) {
    f.add("name", &BoostersData::name)
        .add("description", &BoostersData::description)
        .add("sprite", &BoostersData::sprite)
        .add("use", &BoostersData::use)
        .add("timer", &BoostersData::timer)
        .non_negative()
        .optional()
        .add("itemPrice", &BoostersData::itemPrice)
        .non_negative();
  }
};

class BoostersDataHolder {
 public:
  // One booster bought with gold, by its index.
  static inline engine::Signal<BoostersDataHolder, int> OnBoosterBought;

  static constexpr int kKinds = 7;

  BoostersData energyDrink;
  BoostersData coffee;
  BoostersData pizza;
  BoostersData fireBoost;
  BoostersData smallTimeLeap;
  BoostersData mediumTimeLeap;
  BoostersData largeTimeLeap;
  // The seven in index order, built by Init.
  std::vector<BoostersData*> boostersDatas;

  BoostersDataHolder() = default;
  // A copy owns its kinds; its list is built again by Init, never copied.
  BoostersDataHolder(const BoostersDataHolder& other);
  BoostersDataHolder& operator=(const BoostersDataHolder& other);

  void Init();
  void Load();
  // The kind at an index, or none outside 0 to 6 (or before Init).
  BoostersData* At(int index);
  // One item of the kind fewer. An index outside 0 to 6 does nothing.
  void OnUseBooster(int index);
  // Buys one item of the kind for its price in gold. Nothing happens (and false is returned)
  // for an index outside 0 to 6 or when the gold does not cover the price.
  bool OnGetBooster(int index);

  // The kinds in index order, one row each: the holder field its authored row sits in and the
  // fixed key name its save key is made from (everything else about a kind is content).
  struct Kind {
    const char* field;
    const char* keyName;
    BoostersData BoostersDataHolder::*member;
  };
  static const std::array<Kind, kKinds>& Kinds();

  static void reflect(engine::Fields<BoostersDataHolder>& f);
};

// The scene's booster inventory; the registry holds it as `boosterManager`.
class BoosterManager : public engine::Component {
 public:
  // One booster used up, by its index (after its boost started).
  static inline engine::Signal<BoosterManager, int> OnBoosterUsed;

  BoostersDataHolder boosterDataHolder;

  // What using each kind does is its row's "use"; a test may put a recorder here, by index,
  // in place of it to see what a use calls.
  std::array<std::function<void(IncomeManager&)>, BoostersDataHolder::kKinds> useOperations;

  // The seven kinds in index order (built on first use if the manager has not started yet).
  const std::vector<BoostersData*>& boostersDatas();

  // Uses one booster: its boost starts on the registry's income manager and one fewer is owned.
  // Nothing happens for an index outside 0 to 6 or when none is owned.
  void OnUseBooster(int index);
  // Buys one (see BoostersDataHolder::OnGetBooster).
  bool OnGetBooster(int index);

  static void reflect(engine::Fields<BoosterManager>& f) {
    f.add("boosterDataHolder", &BoosterManager::boosterDataHolder);
  }

 protected:
  void start() override;
};

}  // namespace game

template <>
struct engine::EnumNames<game::BoosterUse> : game::EnumNamesFrom<game::kBoosterUses> {};
