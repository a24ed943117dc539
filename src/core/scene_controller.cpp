#include "core/scene_controller.hpp"

#include <cmath>
#include <limits>

#include "core/save_keys.hpp"
#include "platform/services/log.hpp"

namespace game {

bool Approximately(float a, float b) {
  return std::fabs(b - a) <
         std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8);
}

int SceneController::StoredMapScene() {
  auto& save = world().save_store();
  const int stored = save_keys::LastUnlockedScene.get(save);
  // The maps are the scenes after the boot scene (build index 0).
  const auto* scenes = world().scenes().source();
  const int sceneCount = scenes ? scenes->scene_count() : 0;
  if (stored >= 1 && stored < sceneCount) return stored;
  // A damaged save: without this the bar would wait for ever on a load that cannot happen (or
  // boot the boot scene again). The first map is stored too, so that the map scene's cap and
  // look keys, which read the map number, agree with the scene it is.
  engine::log::warning("Boot: the stored map number " + std::to_string(stored) + " names no map (the maps are 1 to " +
                       std::to_string(sceneCount - 1) + "); loading map 1");
  save_keys::LastUnlockedScene.set(save, 1);
  return 1;
}

void SceneController::LoadScene() {
  if (loadingPanel) loadingPanel->set_active(true);
  hasProgress = true;
  currentValue = 0;
  targetValue = 0;
  if (progressBar) progressBar->set_value(0);
  const int sceneIndex = StoredMapScene();
  loadOperation = world().scenes().load_async(sceneIndex);
  loadOperation->allow_scene_activation = false;
}

void SceneController::update() {
  if (!hasProgress || !loadOperation) return;
  // A held load stops at 0.9 once the scene is ready: that is where the bar is full.
  targetValue = loadOperation->progress() / 0.9f;
  const float step = progressAnimationMultiplier * world().time().delta_time;
  const float distance = targetValue - currentValue;
  currentValue = std::fabs(distance) <= step ? targetValue : currentValue + (distance > 0 ? step : -step);
  if (progressBar) progressBar->set_value(currentValue);
  if (Approximately(currentValue, 1.0f)) {
    loadOperation->allow_scene_activation = true;
    if (loadingPanel) loadingPanel->set_active(false);
    hasProgress = false;
  }
}

}  // namespace game
