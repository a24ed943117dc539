#pragma once
// The save keys of the subscriber goals, the lifetime statistics and the tasks.

#include <string>
#include <vector>

#include "platform/store/keys.hpp"

namespace game::save_keys {

// The index of the next goal to claim.
inline const engine::SaveKey<int> SubscriberProgress{"subscriberProgressKey", 0};
// A level record's level, under the key its content names.
inline const engine::SaveKeyFamily<int, std::string> LevelRecord{"<authored saveKey>", 0,
                                                                 [](std::string key) { return key; }};

// The five lifetime counters the tasks follow: item levels bought, donations accepted, boosters
// used, boosters bought and rewarded adverts watched to their reward.
inline const engine::SaveKey<int> AllUpgrades{"AllUpgrades", 0};
inline const engine::SaveKey<int> AllGotDonation{"AllGotDonation", 0};
inline const engine::SaveKey<int> AllUsedBooster{"AllUsedBooster", 0};
inline const engine::SaveKey<int> AllGotBooster{"AllGotBooster", 0};
inline const engine::SaveKey<int> AllWatchedAd{"AllWatchedAd", 0};
// Whether a task has been claimed, under the task's own name: tasks that share a name share it.
inline const engine::SaveKeyFamily<bool, std::string> TaskClaimed{"<taskName>", false,
                                                                  [](std::string name) { return name; }};
// Whole seconds of real play, counted while the game runs unpaused.
inline const engine::SaveKey<int> PlayTime{"PlayTime", 0};

inline std::vector<engine::KeyInfo> ProgressKeys() {
  return {SubscriberProgress.info(), LevelRecord.info(),    AllUpgrades.info(),
          AllGotDonation.info(),     AllUsedBooster.info(), AllGotBooster.info(),
          AllWatchedAd.info(),       TaskClaimed.info(),    PlayTime.info()};
}

}  // namespace game::save_keys
