#include "progress/subscriber_save.hpp"

#include "platform/engine/world.hpp"
#include "platform/store/save_store.hpp"

namespace game {

int SubscriberSave::level() const { return engine::World::current().save_store().get_int(saveKey, 0); }

void SubscriberSave::set_level(int value) {
  engine::World::current().save_store().set_int(saveKey, value);
  currentLevel = value;
}

void SubscriberSave::Upgrade() {
  currentLevel += 1;
  set_level(level() + 1);
}

}  // namespace game
