#include "boosters/boosters.hpp"

#include <algorithm>
#include <climits>
#include <iterator>

#include "boosters/save_keys.hpp"
#include "core/game_manager.hpp"
#include "income/income_manager.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/log.hpp"

namespace game {

// --- BoosterUse ----------------------------------------------------------------------------------

void ApplyBoosterUse(BoosterUse use, IncomeManager& income) {
  using Operation = void (*)(IncomeManager&);
  static constexpr Operation kOperations[] = {
      [](IncomeManager& m) { m.ActivateUnlimitedTank(false, 0); },
      [](IncomeManager& m) { m.ActivateCoffee(); },
      [](IncomeManager& m) { m.ActivatePizza(); },
      [](IncomeManager& m) { m.ActivateFireBooster(); },
      [](IncomeManager& m) { m.ActivateTimeLeap10Min(); },
      [](IncomeManager& m) { m.ActivateTimeLeap60Min(); },
      [](IncomeManager& m) { m.ActivateTimeLeap5Hours(); },
  };
  static_assert(std::size(kOperations) == std::size(kBoosterUses), "one operation for each use, in its order");
  if (const auto at = static_cast<std::size_t>(use); at < std::size(kOperations)) kOperations[at](income);
}

// --- BoostersData ---------------------------------------------------------------------------------

int BoostersData::amount() const {
  return std::max(0, save_keys::BoosterCount(keyName).get(engine::World::current().save_store()));
}

// Const because the count lives in the save store under the kind's key; the object itself does not
// change.
void BoostersData::set_amount(int value) const {
  save_keys::BoosterCount(keyName).set(engine::World::current().save_store(), value);
}

// A bool argument picks this overload and leaves the authored timer alone, while the float one
// replaces the timer. An int argument would not compile, as it converts equally well to both.
void BoostersData::Load(std::string _keyName, bool _hasTimer) {
  keyName = std::move(_keyName);
  hasTimer = _hasTimer;
}

void BoostersData::Load(std::string _keyName, float _timer) {
  keyName = std::move(_keyName);
  hasTimer = true;
  timer = _timer;
}

void BoostersData::UseItem() const {
  if (const int owned = amount(); owned > 0) set_amount(owned - 1);
}

// The clamp comes before the addition so that a full count cannot overflow: INT_MAX is lowered by
// one, then raised back to INT_MAX.
void BoostersData::GetItem() const { set_amount(std::min(amount(), INT_MAX - 1) + 1); }

// --- BoostersDataHolder ---------------------------------------------------------------------------

const std::array<BoostersDataHolder::Kind, BoostersDataHolder::kKinds>& BoostersDataHolder::Kinds() {
  using H = BoostersDataHolder;
  // The key names are the save keys' stems, spaces and capitals included.
  static const std::array<Kind, kKinds> kinds = {{
      {"energyDrink", "Energy Drink", &H::energyDrink},
      {"coffee", "Coffee", &H::coffee},
      {"pizza", "Pizza", &H::pizza},
      {"fireBoost", "Fire Boost", &H::fireBoost},
      {"smallTimeLeap", "Small Time Leap", &H::smallTimeLeap},
      {"mediumTimeLeap", "Medium Time Leap", &H::mediumTimeLeap},
      {"largeTimeLeap", "Large Time Leap", &H::largeTimeLeap},
  }};
  return kinds;
}

void BoostersDataHolder::reflect(engine::Fields<BoostersDataHolder>& f) {
  for (const auto& kind : Kinds()) f.add(kind.field, kind.member);
}

// The list is left empty, since copied pointers would still point at the other holder's kinds.
BoostersDataHolder::BoostersDataHolder(const BoostersDataHolder& other) {
  for (const auto& kind : Kinds()) this->*kind.member = other.*kind.member;
}

BoostersDataHolder& BoostersDataHolder::operator=(const BoostersDataHolder& other) {
  // Returning early on self-assignment keeps the list; any other assignment empties it, and At
  // then gives null until Init runs again.
  if (this == &other) return *this;
  for (const auto& kind : Kinds()) this->*kind.member = other.*kind.member;
  boostersDatas.clear();
  return *this;
}

void BoostersDataHolder::Init() {
  // Init can run more than once, on demand and again at start; without the clear a second run
  // would leave 14 entries instead of 7.
  boostersDatas.clear();
  Load();
  for (const auto& kind : Kinds()) boostersDatas.push_back(&(this->*kind.member));
}

// Must run before the first amount(), which builds its save key from the key name set here.
void BoostersDataHolder::Load() {
  for (const auto& kind : Kinds()) (this->*kind.member).Load(kind.keyName, true);
}

BoostersData* BoostersDataHolder::At(int index) {
  if (index < 0 || index >= static_cast<int>(boostersDatas.size())) return nullptr;
  return boostersDatas[static_cast<std::size_t>(index)];
}

void BoostersDataHolder::OnUseBooster(int index) {
  if (auto* kind = At(index)) kind->UseItem();
}

bool BoostersDataHolder::OnGetBooster(int index) {
  auto* kind = At(index);
  auto* currencies = GameManager::Instance().currencyManager.get();
  if (!kind || !currencies) return false;
  Currency& gold = *currencies->GetCurrency(CurrencyType::Gold);
  // The button leads here whatever the balance: the gold is what decides.
  if (!gold.HasAmount(kind->itemPrice)) return false;
  kind->GetItem();
  gold.SetCurrencyAmount(gold.Amount() - kind->itemPrice);
  OnBoosterBought.emit(index);
  return true;
}

// --- BoosterManager -------------------------------------------------------------------------------

void BoosterManager::start() { boosterDataHolder.Init(); }

const std::vector<BoostersData*>& BoosterManager::boostersDatas() {
  if (boosterDataHolder.boostersDatas.empty()) boosterDataHolder.Init();
  return boosterDataHolder.boostersDatas;
}

void BoosterManager::OnUseBooster(int index) {
  boostersDatas();
  auto* kind = boosterDataHolder.At(index);
  if (!kind || !kind->HasItem()) return;
  // Without an income manager the boost could not start: the booster stays owned.
  auto* income = GameManager::Instance().incomeManager.get();
  if (!income) {
    engine::log::warning("BoosterManager: no income manager in the registry, booster " + std::to_string(index) +
                         " is kept");
    return;
  }
  if (const auto& recorder = useOperations[static_cast<std::size_t>(index)])
    recorder(*income);
  else
    ApplyBoosterUse(kind->use, *income);
  boosterDataHolder.OnUseBooster(index);
  OnBoosterUsed.emit(index);
}

bool BoosterManager::OnGetBooster(int index) {
  boostersDatas();
  return boosterDataHolder.OnGetBooster(index);
}

}  // namespace game
