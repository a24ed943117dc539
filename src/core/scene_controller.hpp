#pragma once
// The boot loader: shows the loading panel, loads the last unlocked map scene in the
// background and lets it come up once the bar, which may move only so fast, is full.

#include <memory>

#include "core/generic_singleton.hpp"
#include "platform/engine/scene_manager.hpp"
#include "platform/widgets/slider.hpp"

namespace game {

class SceneController : public GenericSingleton<SceneController> {
 public:
  std::shared_ptr<engine::SceneLoadOperation> loadOperation;
  engine::Ref<engine::Slider> progressBar;
  float currentValue = 0;
  float targetValue = 0;
  float progressAnimationMultiplier = 0.25f;  // bar travel per second, 0..1
  bool hasProgress = false;
  engine::Ref<engine::GameObject> loadingPanel;

  void LoadScene();

  static void reflect(engine::Fields<SceneController>& f) {
    reflect_singleton(f);
    f.add("progressBar", &SceneController::progressBar)
        .add("progressAnimationMultiplier", &SceneController::progressAnimationMultiplier)
        .non_negative()
        .add("loadingPanel", &SceneController::loadingPanel);
  }

 protected:
  void start() override { LoadScene(); }
  void update() override;

 private:
  // The build index of the last unlocked map; a stored number that names no map gives map 1.
  int StoredMapScene();
};

// |1 − value| small enough to call the bar full (the engine's float comparison).
bool Approximately(float a, float b);

}  // namespace game
