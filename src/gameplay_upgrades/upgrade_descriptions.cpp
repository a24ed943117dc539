#include "gameplay_upgrades/upgrade_descriptions.hpp"

#include "platform/engine/world.hpp"
#include "core/texts.hpp"

namespace game {

namespace {
// The sentence of one upgrade: its term with the current level's description value in place.
std::string Sentence(GamePlayUpgrade GamePlayUpgradeData::*upgrade, std::string_view term) {
  // The member pointer lets one function serve all sixteen upgrades: it is applied to the
  // manager's data here, so each caller names just a field.
  const GamePlayUpgrade& u = GamepPlayUpgradesManager::Instance().Data().*upgrade;
  // The name "value" has to match the placeholder in the translated text.
  return Tr(engine::World::current(), term, {{"value", u.currentDescriptionHelper()}});
}
using D = GamePlayUpgradeData;
}  // namespace

// The index counts through the whole list and doesn't restart in each category: Intermediate with
// 5 gives the subscriber reward sentence, while Intermediate with 1 gives an empty string.
std::string UpgradeDescriptionHelper::GetDescription(UpgradeCategorty category, int index) {
  switch (category) {
    case UpgradeCategorty::Beginner:
      return GetDescriptionBeginner(index);
    case UpgradeCategorty::Intermediate:
      return GetDescriptionIntermediate(index);
    case UpgradeCategorty::Advanced:
      return GetDescriptionAdvanced(index);
    case UpgradeCategorty::Expert:
      return GetDescriptionExpert(index);
  }
  // Reached only by a value that is none of the four categories. The switch has no default, so a
  // compiler that warns about unhandled enumerators can point here when a category is added.
  return {};
}

std::string UpgradeDescriptionHelper::GetDescriptionBeginner(int index) {
  switch (index) {
    case 0:
      return MoneyEarnSpeedDescription();
    case 1:
      return TapIncomeMultiplierDescription();
    case 2:
      return BiggerGiftsDescription();
    case 3:
      return BiggerDonationDescription();
    default:
      return {};
  }
}

std::string UpgradeDescriptionHelper::GetDescriptionIntermediate(int index) {
  switch (index) {
    // The labels carry on from the beginner group's 3.
    case 4:
      return FireBoostLongerDescription();
    case 5:
      return RewardHigherForSubscribersDescription();
    case 6:
      return HigherAdRevenueDescription();
    case 7:
      return FasterEnergyRestoreDescription();
    default:
      return {};
  }
}

std::string UpgradeDescriptionHelper::GetDescriptionAdvanced(int index) {
  switch (index) {
    case 8:
      return HigherEnergyCapsuleDescription();
    case 9:
      return FasterSubsGainedDescription();
    case 10:
      return HigherTaskRewardsDescription();
    case 11:
      return HigherEarningForFireBoostDescription();
    default:
      return {};
  }
}

std::string UpgradeDescriptionHelper::GetDescriptionExpert(int index) {
  switch (index) {
    case 12:
      return HigherIncomeDescription();
    case 13:
      // A different upgrade from position 1, though both raise the tap rate: IncomeManager adds
      // the two bonuses side by side.
      return TapIncomeBiggerDescription();
    case 14:
      return CheaperItemsDescription();
    case 15:
      return MoreSpaceInPiggyBankDescription();
    default:
      return {};
  }
}

std::string UpgradeDescriptionHelper::MoneyEarnSpeedDescription() {
  return Sentence(&D::moneyEarnSpeed, "gameplay.about.money_earn_speed");
}
std::string UpgradeDescriptionHelper::TapIncomeMultiplierDescription() {
  return Sentence(&D::tapIncomeMultiplier, "gameplay.about.tap_income_multiplier");
}
std::string UpgradeDescriptionHelper::BiggerGiftsDescription() {
  return Sentence(&D::biggerGifts, "gameplay.about.bigger_gifts");
}
std::string UpgradeDescriptionHelper::BiggerDonationDescription() {
  return Sentence(&D::biggerDonation, "gameplay.about.bigger_donation");
}
std::string UpgradeDescriptionHelper::FireBoostLongerDescription() {
  return Sentence(&D::fireBoostLonger, "gameplay.about.fire_boost_longer");
}
std::string UpgradeDescriptionHelper::RewardHigherForSubscribersDescription() {
  return Sentence(&D::rewardHigherForSubscribers, "gameplay.about.higher_rewards_for_subscribers");
}
std::string UpgradeDescriptionHelper::HigherAdRevenueDescription() {
  return Sentence(&D::higherAdRevenue, "gameplay.about.higher_ad_revenue");
}
std::string UpgradeDescriptionHelper::FasterEnergyRestoreDescription() {
  // The term is a plain string that the compiler can't check, so its spelling, "energey" included,
  // may change only together with the texts.
  return Sentence(&D::fasterEnergeyRestore, "gameplay.about.faster_energey_restore");
}
std::string UpgradeDescriptionHelper::HigherEnergyCapsuleDescription() {
  return Sentence(&D::higherEnergyCapsule, "gameplay.about.higher_energy_capsule");
}
std::string UpgradeDescriptionHelper::FasterSubsGainedDescription() {
  return Sentence(&D::fasterSubsGained, "gameplay.about.faster_subsgained");
}
std::string UpgradeDescriptionHelper::HigherTaskRewardsDescription() {
  return Sentence(&D::higherTaskRewards, "gameplay.about.higher_task_rewards");
}
std::string UpgradeDescriptionHelper::HigherEarningForFireBoostDescription() {
  return Sentence(&D::higherEarningForFireBoost, "gameplay.about.higher_earning_for_fireboost");
}
std::string UpgradeDescriptionHelper::HigherIncomeDescription() {
  return Sentence(&D::higherIncome, "gameplay.about.higher_income");
}
std::string UpgradeDescriptionHelper::TapIncomeBiggerDescription() {
  return Sentence(&D::tapIncomeBigger, "gameplay.about.tap_income_bigger");
}
std::string UpgradeDescriptionHelper::CheaperItemsDescription() {
  return Sentence(&D::cheaperItems, "gameplay.about.cheaper_items");
}
std::string UpgradeDescriptionHelper::MoreSpaceInPiggyBankDescription() {
  return Sentence(&D::moreSpaceInPiggyBank, "gameplay.about.more_space_in_piggy_bank");
}

}  // namespace game
