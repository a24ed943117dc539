#pragma once
// The two pieces of the composition root (src/game/) that subsystems meet, seen through the few
// calls they make of them: the HUD (its balance counters, its map bar, the panel that pays a
// reached subscriber goal) and the first-run guide (whether it is over). A subsystem reaches
// them through the registry, GameManager::Instance().hud() and .guide(), and includes neither.

namespace game {

class RewardPanel;

class HudDoor {
 public:
  // The panel that pays a reached subscriber goal; null when the HUD has none.
  virtual RewardPanel* GoalRewardPanel() const = 0;
  // Recounts the items each category can buy now.
  virtual void SetUpAmountTexts() = 0;
  // Shows how far the map's items have been bought on the map bar.
  virtual void MapProgress() = 0;

 protected:
  ~HudDoor() = default;
};

class GuideDoor {
 public:
  // Whether the guide's last step is behind the player (read from the save at every call).
  virtual bool ShowedTutorialOverlay() = 0;

 protected:
  ~GuideDoor() = default;
};

}  // namespace game
