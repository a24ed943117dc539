/*
 * Reads and writes one integer level in the current world's save under the record's own key, and
 * mirrors each written value in currentLevel.
 */
#include "progress/subscriber_save.hpp"

#include "platform/engine/world.hpp"
#include "progress/save_keys.hpp"

namespace game {

int SubscriberSave::level() const { return save_keys::LevelRecord(saveKey).get(engine::World::current().save_store()); }

void SubscriberSave::set_level(int value) {
  save_keys::LevelRecord(saveKey).set(engine::World::current().save_store(), value);
  currentLevel = value;
}

void SubscriberSave::Upgrade() {
  currentLevel += 1;
  set_level(level() + 1);
}

}  // namespace game
