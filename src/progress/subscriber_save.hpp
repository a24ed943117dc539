#pragma once
// A small level record that keeps its level in the save under its own key.

#include <string>

#include "platform/content/fields.hpp"

namespace game {

struct SubscriberSave {
  std::string saveKey;
  int currentLevel = 0;

  int level() const;
  void set_level(int value);
  void Upgrade();

  static void reflect(engine::Fields<SubscriberSave>& f) {
    f.add("saveKey", &SubscriberSave::saveKey).add("currentLevel", &SubscriberSave::currentLevel).non_negative();
  }
};

}  // namespace game
