#pragma once
// The room objects that show the items. When an item's look level changes, its objects play a
// short effect (shrink and regrow, a burst of sparks, an animation) and put on the new look.
// Each object also keeps a copy of its item's progression row: the income sums are taken from
// these copies, so a purchase earns from the next refresh on. The dance drives an animation
// state machine with one state per look level through AnimationController.

#include <string>

#include "core/enum_table.hpp"
#include "platform/content/fields.hpp"
#include "platform/engine/animator.hpp"
#include "platform/engine/component.hpp"
#include "platform/engine/models.hpp"
#include "upgrades/upgrade_data.hpp"

namespace game {

enum class UpgradeDisplayType { ScaleToZero = 0, ParticleBased = 1, ScaleToZeroY = 2, Animator = 3 };
struct UpgradeDisplayTypeEntry {
  UpgradeDisplayType value;
  const char* name;
};
inline constexpr UpgradeDisplayTypeEntry kUpgradeDisplayTypes[] = {
    {UpgradeDisplayType::ScaleToZero, "ScaleToZero"},
    {UpgradeDisplayType::ParticleBased, "ParticleBased"},
    {UpgradeDisplayType::ScaleToZeroY, "ScaleToZeroY"},
    {UpgradeDisplayType::Animator, "Animator"},
};
static_assert(ListsEachValueInOrder(kUpgradeDisplayTypes));

class AnimationController : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;
  int level = 0;

  // One step up plays the "Next" transition; any other change jumps to the state of the level.
  void UpdateAnimation(int newLevel);
  std::string key() const { return game_object().name(); }

  static void reflect(engine::Fields<AnimationController>& f) {
    f.add("level", &AnimationController::level).non_negative().optional();
  }

 protected:
  void start() override;
};

class ItemObjects : public engine::Component {
 public:
  engine::Ref<engine::ParticleSystem> particleSystem;
  engine::Ref<AnimationController> animationController;
  engine::Ref<engine::MeshFilter> meshFilter;
  engine::Ref<engine::MeshRenderer> meshRenderer;
  engine::Ref<engine::SkinnedMeshRenderer> skinMesh;
  const UpgradeContainer* container = nullptr;
  SharedUpgrade sharedUpgrade;
  UpgradeType upgradeType = UpgradeType::skills;
  int index = 0;
  int timer = 3;
  UpgradeDisplayType upgradeDisplayType = UpgradeDisplayType::ScaleToZero;
  engine::Ref<engine::Animator> animator;
  int lastUpgrade = 0;
  bool needsUpgrade = false;

  bool isSkinMesh() const { return skinMesh && !meshRenderer; }
  bool isVisual() const { return skinMesh || meshRenderer; }
  // The item this object shows; null when its index is outside the container.
  const ItemUpgrade* Item() const;

  void UpdateVisuals(const UpgradeContainer& newContainer);
  void DoUpgradeStyle();
  void ScaleToZero();
  void ScaleToZeroY();
  void ScaleToOne();
  void ScaleToOneY();
  void Particle();
  void ShowAnimation();

  static void reflect(engine::Fields<ItemObjects>& f) {
    f.add("particleSystem", &ItemObjects::particleSystem)
        .optional()
        .add("animationController", &ItemObjects::animationController)
        .optional()
        .add("sharedUpgrade", &ItemObjects::sharedUpgrade)
        .optional()
        .add("upgradeType", &ItemObjects::upgradeType)
        .add("index", &ItemObjects::index)
        .non_negative()
        .add("upgradeDisplayType", &ItemObjects::upgradeDisplayType);
  }

 protected:
  void start() override;

 private:
  void FindParts();
  void TakeRow(const UpgradeContainer& newContainer);
  void Dress(const UpgradeLevel& look);
  engine::Routine LookRoutine();
  // Whole seconds on purpose: a timer of 3 gives halves of 1 second, as the effect was tuned.
  float HalfEffectSeconds() const { return static_cast<float>(timer / 2); }  // NOLINT(bugprone-integer-division)
};

class MapItem : public engine::Component {
 public:
  engine::Ref<engine::MeshRenderer> meshRenderer;
  engine::Ref<engine::MeshFilter> meshFilter;

  static void reflect(engine::Fields<MapItem>&) {}

 protected:
  void start() override;
};

}  // namespace game

template <>
struct engine::EnumNames<game::UpgradeDisplayType> : game::EnumNamesFrom<game::kUpgradeDisplayTypes> {};
