#pragma once
// A small save of dollars, likes and the gender choice as one record under "SaveKey", for
// controls that want to store or restore it.

#include "core/game_manager.hpp"
#include "progress/subscriber_save.hpp"

namespace game {

struct SaveData {
  float dollarAmount = 0;
  float likeAmount = 0;
  Gender genderType = Gender::female;
  static void reflect(engine::Fields<SaveData>& f) {
    f.add("dollarAmount", &SaveData::dollarAmount)
        .add("likeAmount", &SaveData::likeAmount)
        .add("genderType", &SaveData::genderType);
  }
};

class SaveManager : public engine::Component {
 public:
  SaveData saveData;
  SubscriberSave subscriberSave;

  void Save();
  void Load();

  static void reflect(engine::Fields<SaveManager>& f) {
    f.add("saveData", &SaveManager::saveData).optional().add("subscriberSave", &SaveManager::subscriberSave).optional();
  }
};

}  // namespace game
