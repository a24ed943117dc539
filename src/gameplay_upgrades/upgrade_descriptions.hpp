#pragma once
// The one-sentence descriptions of the gameplay upgrades, in the player's language, each
// quoting the description value of the upgrade's current level ("Gifts Are 20% Bigger").
// An upgrade is found by its category and its position in the list of all sixteen; a position
// outside its category's four gives no sentence.

#include <string>

#include "gameplay_upgrades/gameplay_upgrades.hpp"

namespace game {

class UpgradeDescriptionHelper {
 public:
  static std::string GetDescription(UpgradeCategorty category, int index);
  static std::string GetDescriptionBeginner(int index);      // positions 0 to 3
  static std::string GetDescriptionIntermediate(int index);  // 4 to 7
  static std::string GetDescriptionAdvanced(int index);      // 8 to 11
  static std::string GetDescriptionExpert(int index);        // 12 to 15

  static std::string MoneyEarnSpeedDescription();
  static std::string TapIncomeMultiplierDescription();
  static std::string BiggerGiftsDescription();
  static std::string BiggerDonationDescription();
  static std::string FireBoostLongerDescription();
  static std::string RewardHigherForSubscribersDescription();
  static std::string HigherAdRevenueDescription();
  static std::string FasterEnergyRestoreDescription();
  static std::string HigherEnergyCapsuleDescription();
  static std::string FasterSubsGainedDescription();
  static std::string HigherTaskRewardsDescription();
  static std::string HigherEarningForFireBoostDescription();
  static std::string HigherIncomeDescription();
  static std::string TapIncomeBiggerDescription();
  static std::string CheaperItemsDescription();
  static std::string MoreSpaceInPiggyBankDescription();
};

}  // namespace game
