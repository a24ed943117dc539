/*
 * Keeps a room object in step with the catalogue item it stands for. UpdateVisuals takes the
 * item's shared row at once, then starts a routine that compares the item's look level with the
 * last one shown. When the level has changed, the chosen effect starts first, and after a short
 * wait the mesh and materials are swapped and the dance controller is told the new level.
 * UpdateVisuals has to supply the category before Item can find anything, and the mesh parts come
 * from FindParts, which start calls.
 */
#include "upgrades/item_objects.hpp"

#include "core/game_manager.hpp"
#include "platform/engine/tween.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/log.hpp"
#include "upgrades/map_manager.hpp"

namespace game {

// --- AnimationController --------------------------------------------------------------------------

void AnimationController::start() { animator = get_component<engine::Animator>(); }

// One step up fires the "Next" trigger; any other change jumps straight to the state, whose name
// is one-based. From level 2, going to 3 triggers "Next", while going to 5 plays state "6". An
// equal level does nothing, so repeated refreshes don't restart the dance.
void AnimationController::UpdateAnimation(int newLevel) {
  if (newLevel == level) return;
  if (auto* a = animator.get()) {
    if (newLevel == level + 1)
      a->set_trigger("Next");
    else
      a->play(std::to_string(newLevel + 1));
  }
  level = newLevel;
}

// --- ItemObjects ----------------------------------------------------------------------------------

void ItemObjects::FindParts() {
  meshFilter = get_component<engine::MeshFilter>();
  meshRenderer = get_component<engine::MeshRenderer>();
  skinMesh = get_component<engine::SkinnedMeshRenderer>();
  animator = get_component<engine::Animator>();
}

void ItemObjects::start() {
  FindParts();
  if (game_object().name() == "Dance" && !animationController)
    animationController = world().find_first<AnimationController>();
}

// Null until a category has been taken, and also when the index lies outside it, so callers must
// test the result.
const ItemUpgrade* ItemObjects::Item() const {
  if (!container || index < 0 || index >= container->Count()) return nullptr;
  return &container->ItemUpgradeList[static_cast<std::size_t>(index)];
}

// Keeps the address of the category, not a copy, so the category has to outlive this object's use
// of it.
void ItemObjects::TakeRow(const UpgradeContainer& newContainer) {
  container = &newContainer;
  if (const ItemUpgrade* item = Item()) {
    sharedUpgrade = item->SharedUpgrade();
  } else {
    // A misplaced object earns nothing rather than someone else's income.
    engine::log::warning(game_object().path() + ": no item " + std::to_string(index) + " in the " +
                         UpgradeTypeName(newContainer.upgradeType) + " category");
    sharedUpgrade = SharedUpgrade{};
  }
}

void ItemObjects::UpdateVisuals(const UpgradeContainer& newContainer) {
  TakeRow(newContainer);
  start_routine(LookRoutine());
}

void ItemObjects::Dress(const UpgradeLevel& look) {
  if (isSkinMesh()) {
    skinMesh->sharedMesh = look.mesh;
    skinMesh->materials = look.materials;
  } else if (auto* renderer = meshRenderer.get()) {
    if (auto* filter = meshFilter.get()) filter->mesh = look.mesh;
    renderer->materials = look.materials;
  }
}

engine::Routine ItemObjects::LookRoutine() {
  const ItemUpgrade* item = Item();
  // Without an item the last look stands in, so nothing counts as changed and no effect plays.
  const int look = item ? item->level() : lastUpgrade;
  needsUpgrade = look != lastUpgrade;
  lastUpgrade = look;
  // This refresh's own answer: a second refresh within the wait below sets needsUpgrade
  // again (to false, having seen the new look already), and the swap must not be lost.
  const bool changed = needsUpgrade;
  if (changed) DoUpgradeStyle();
  co_await engine::wait_seconds(0.1f);
  if (!changed) co_return;
  // Looked up again because another refresh may have replaced the category during the wait.
  item = Item();
  if (!item) co_return;
  if (isVisual()) {
    if (const UpgradeLevel* current = item->GetUpgradeLevel(game_object().name()))
      Dress(*current);
    else
      engine::log::warning(game_object().path() + ": " + item->itemName + " has no look " +
                           std::to_string(item->level()));
  }
  if (auto* controller = animationController.get()) controller->UpdateAnimation(item->level());
}

void ItemObjects::DoUpgradeStyle() {
  switch (upgradeDisplayType) {
    case UpgradeDisplayType::ScaleToZero:
      ScaleToZero();
      break;
    case UpgradeDisplayType::ParticleBased:
      Particle();
      break;
    case UpgradeDisplayType::ScaleToZeroY:
      ScaleToZeroY();
      break;
    case UpgradeDisplayType::Animator:
      ShowAnimation();
      break;
  }
}

void ItemObjects::ScaleToZero() {
  // The tween can outlast the object, so the callback holds a reference that it tests instead of a
  // bare this pointer.
  engine::Ref<ItemObjects> self(this);
  engine::tween_scale(game_object(), {0, 0, 0}, HalfEffectSeconds())->on_complete([self] {
    if (auto* me = self.get()) me->ScaleToOne();
  });
}

void ItemObjects::ScaleToZeroY() {
  engine::Ref<ItemObjects> self(this);
  engine::tween_scale_y(game_object(), 0, HalfEffectSeconds())->on_complete([self] {
    if (auto* me = self.get()) me->ScaleToOneY();
  });
}

// Growth ends at scale 1, not at the scale before the effect, so an object with this effect has to
// rest at scale 1.
void ItemObjects::ScaleToOne() { engine::tween_scale(game_object(), {1, 1, 1}, HalfEffectSeconds()); }
void ItemObjects::ScaleToOneY() { engine::tween_scale_y(game_object(), 1, HalfEffectSeconds()); }

void ItemObjects::Particle() {
  auto* effect = particleSystem.get();
  if (effect && !effect->is_playing()) effect->play();
}

void ItemObjects::ShowAnimation() {
  // Looked up on demand, in case the effect is asked for before start has found the parts.
  if (!animator) animator = get_component<engine::Animator>();
  if (auto* a = animator.get()) a->set_trigger("Upgrade");
}

// --- MapItem --------------------------------------------------------------------------------------

void MapItem::start() {
  meshRenderer = get_component<engine::MeshRenderer>();
  meshFilter = get_component<engine::MeshFilter>();
}

}  // namespace game
