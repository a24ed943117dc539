// The room objects put on their item's look: at scene start an item past its first look
// shrinks, swaps mesh and materials a tenth of a second in and regrows; later refreshes play
// the effect only where the look changed; the dance moves through its states.

#include <gtest/gtest.h>

#include "platform/engine/tween.hpp"
#include "platform/store/save_store.hpp"
#include "upgrades/map_fixture.hpp"

namespace {

using namespace maptest;
using game::UpgradeType;

// Follows one effect along its timeline: the swap at 0.1 seconds, scale near 0 at 1 second, scale
// near 1 at 2 seconds. The car's stored level 8 is display level 9, which fits look 2 (changes at
// 4 and 8).
TEST(ItemLooks, AnItemPastItsFirstLookShrinksSwapsAndRegrowsAtSceneStart) {
  test::SceneHarness h;
  h.save().set_int("Car", 8);
  h.save().set_int("CarLook1", 2);
  LoadMap(h);  // the start frame
  auto& car = h.object("Room/Car");
  auto& filter = h.component<engine::MeshFilter>("Room/Car");
  auto& renderer = h.component<engine::MeshRenderer>("Room/Car");
  const auto& look2 = Item(UpgradeType::property, 1).upgradeLevels.at(2);
  EXPECT_EQ(filter.mesh, "items/property/car_0") << "as placed in the room";

  // The checks stand at 0.05 and 0.15 seconds, on either side of the swap, so neither depends on
  // the exact frame in which it happens.
  h.run_for(0.05f);
  EXPECT_EQ(filter.mesh, "items/property/car_0");
  h.run_for(0.1f);
  EXPECT_EQ(filter.mesh, look2.mesh);
  EXPECT_EQ(renderer.materials, look2.materials);
  EXPECT_LT(car.transform().scale.x, 1);
  h.run_for(0.85f);
  // Brings the total to one second. The tolerance of 0.02 leaves room for the frame steps not
  // ending exactly on the turning point.
  EXPECT_NEAR(car.transform().scale.x, 0, 0.02f) << "one second down";
  h.run_for(1.0f);
  EXPECT_NEAR(car.transform().scale.x, 1, 0.02f) << "and one second back up";
  EXPECT_FLOAT_EQ(h.object("Room/House").transform().scale.y, 1) << "items at their first look stay as placed";
}

TEST(ItemLooks, OnlyAnObjectWhoseLookChangedPlaysItsEffect) {
  test::SceneHarness h;
  h.save().set_int("Dog", 2);  // display level 3
  LoadMap(h);
  // Gives any effect from the scene start time to run, so that the counts below come from the
  // purchases alone.
  h.run_for(0.5f);
  auto& sparkles = h.component<engine::ParticleSystem>("Room/Dog/Sparkles");
  ASSERT_EQ(sparkles.play_count(), 0);

  Upgrades().OnUpgrade(UpgradeType::style, 0);  // no look change
  // Closing the panel is what makes the room objects refresh; the purchase itself only changes the
  // stored counters.
  Upgrades().OnUpgradePanelClose();
  h.run_for(0.5f);
  EXPECT_FLOAT_EQ(h.object("Room/Outfit").transform().scale.y, 1);
  EXPECT_EQ(h.world().tweens().active_count(), 0u);

  Upgrades().OnUpgrade(UpgradeType::dog, 0);  // display level 4: the first new look
  Upgrades().OnUpgradePanelClose();
  h.step();
  EXPECT_EQ(sparkles.play_count(), 1);
  // Longer than the tenth of a second before the swap, so the new mesh must be on.
  h.run_for(0.2f);
  EXPECT_EQ(h.component<engine::MeshFilter>("Room/Dog").mesh, Item(UpgradeType::dog, 0).upgradeLevels.at(1).mesh);
  EXPECT_EQ(h.world().tweens().active_count(), 0u) << "no other object moved";
}

// The second refresh comes while the first one's swap is still waiting. It must not cancel that
// swap, and it must not take the look for a new change and play the sparkles again.
TEST(ItemLooks, TwoRefreshesWithinATenthOfASecondStillPutOnTheNewLook) {
  test::SceneHarness h;
  h.save().set_int("Dog", 2);  // display level 3
  LoadMap(h);
  h.run_for(0.5f);
  Upgrades().OnUpgrade(UpgradeType::dog, 0);  // display level 4: the first new look
  Upgrades().OnUpgradePanelClose();
  h.run_for(0.05f);
  Upgrades().OnUpgradePanelClose();
  h.run_for(0.2f);
  EXPECT_EQ(h.component<engine::MeshFilter>("Room/Dog").mesh, Item(UpgradeType::dog, 0).upgradeLevels.at(1).mesh);
  EXPECT_EQ(h.component<engine::ParticleSystem>("Room/Dog/Sparkles").play_count(), 1) << "one change, one effect";
}

// Uses a hand-made container and object, so the renderers can be combined freely. The object bears
// the item's name, Lamp, and the stored look 1 selects the second entry, lamp_1.
TEST(ItemLooks, AnObjectWithBothRenderersIsDressedThroughItsMeshFilter) {
  test::SceneHarness h;
  LoadMap(h);
  game::UpgradeContainer container;
  container.upgradeType = UpgradeType::equipments;
  game::ItemUpgrade lamp;
  lamp.itemName = "Lamp";
  lamp.upgradeLevels = {{"lamp_0", {"Basic"}, {}}, {"lamp_1", {"Gold", ""}, {}}};
  container.ItemUpgradeList.push_back(lamp);
  h.save().set_int("LampLook1", 1);

  auto& object = h.world().create_object("Lamp");
  auto& filter = object.add_component<engine::MeshFilter>();
  auto& renderer = object.add_component<engine::MeshRenderer>();
  auto& skinned = object.add_component<engine::SkinnedMeshRenderer>();
  auto& item = object.add_component<game::ItemObjects>();
  item.upgradeType = UpgradeType::equipments;
  h.step();
  EXPECT_FALSE(item.isSkinMesh());
  item.UpdateVisuals(container);
  h.run_for(0.2f);
  EXPECT_EQ(filter.mesh, "lamp_1");
  EXPECT_EQ(renderer.materials, (std::vector<engine::MaterialRef>{"Gold", ""}));
  // The skinned renderer is present but must stay untouched while the mesh renderer is there.
  EXPECT_TRUE(skinned.sharedMesh.empty());

  // Without a mesh renderer the skinned renderer takes the look.
  renderer.destroy();
  // The mesh filter is still on the object, so it is the missing mesh renderer that turns
  // isSkinMesh to true.
  h.step();
  EXPECT_TRUE(item.isSkinMesh());
  // The first refresh has already brought the item to look 1. Without setting this back, the
  // second refresh would find no change and dress nothing.
  item.lastUpgrade = 0;
  item.UpdateVisuals(container);
  h.run_for(0.2f);
  EXPECT_EQ(skinned.sharedMesh, "lamp_1");
}

// Covers the three cases of UpdateAnimation: the same level does nothing, one level up sets the
// Next trigger, and a larger step (2 to 4) goes straight to the state, named one above the level.
TEST(ItemLooks, TheDanceStepsToTheNextStateOrJumpsToItsLevel) {
  test::SceneHarness h;
  LoadMap(h);
  auto& controller = h.component<game::AnimationController>("Room/Dance");
  auto& animator = h.component<engine::Animator>("Room/Dance");
  // Only the controller's number is set; the animator stays in its first state. That is why Next
  // leads to state "2" below, although the controller is then at level 2, whose own state is "3".
  controller.level = 1;
  controller.UpdateAnimation(1);
  EXPECT_FALSE(animator.trigger_set("Next"));
  controller.UpdateAnimation(2);
  EXPECT_TRUE(animator.trigger_set("Next"));
  // The trigger is only used up when the animator next runs, so the state is read after a frame.
  h.step();
  EXPECT_EQ(animator.current_state(), "2") << "the Next transition of the state machine";
  controller.UpdateAnimation(4);
  EXPECT_EQ(animator.current_state(), "5");
  EXPECT_EQ(controller.level, 4);
}

// Look 3 belongs to state "4". Stepping by Next would move one state at a time, so the start has
// to jump.
TEST(ItemLooks, ADanceAlreadyPastItsFirstLookJumpsStraightToItsState) {
  test::SceneHarness h;
  h.save().set_int("Dance", 12);
  h.save().set_int("DanceLook1", 3);
  LoadMap(h);
  h.run_for(0.2f);
  EXPECT_EQ(h.component<engine::Animator>("Room/Dance").current_state(), "4");
  EXPECT_TRUE(h.component<engine::Animator>("Room/Dance").trigger_set("Upgrade")) << "its own effect";
}

}  // namespace
