// The registry, single instances, the boot loader and the gender choice on the real scenes.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/game_manager.hpp"
#include "game/save_manager.hpp"
#include "core/scene_controller.hpp"
#include "platform/engine/awake_hold.hpp"
#include "platform/services/log.hpp"
#include "platform/store/save_store.hpp"
#include "support/scene_harness.hpp"

namespace {

using game::GameManager;
using game::SceneController;

// Checks single instances on a bare world, then the boot loader, the gender choice and the save
// record on the real scenes. Solo counts the times it woke as the instance in charge, and an asker
// that wakes before it shows how the order of waking decides whether it is kept across loads. The
// scene tests go through a harness, and a stored value that the boot must read is written before
// the boot scene loads. References that empty themselves when their object goes are used wherever
// a test expects something to be destroyed.
class Solo : public game::GenericSingleton<Solo> {
 public:
  int awakes = 0;

 protected:
  void awake() override {
    // The base goes first because it settles whether this one is a duplicate, which the next line
    // asks; a duplicate must not be counted.
    GenericSingleton::awake();
    if (IsDuplicate()) return;
    ++awakes;
  }
};

// Asks for Solo's instance from its own awake, before Solo's object has woken.
class EarlyAsker : public engine::Component {
 protected:
  void awake() override { Solo::Instance(); }
};

TEST(Singletons, InstanceCreatesAHiddenOneWhenNoneExistsAndKeepsReturningIt) {
  engine::World world;
  Solo& first = Solo::Instance();
  EXPECT_TRUE(first.game_object().hidden());
  EXPECT_EQ(&Solo::Instance(), &first);
  // The object was made by the call itself and woke once; the second call above must not have
  // woken it or another again.
  EXPECT_EQ(first.awakes, 1);
}

TEST(Singletons, ADuplicateRemovesItsWholeObjectAndTheFirstStaysInCharge) {
  engine::World world;
  auto& a = world.create_object("A");
  Solo& first = a.add_component<Solo>();
  auto& b = world.create_object("B");
  b.add_component<Solo>();
  // Taken before the step, since the plain reference b must not be used once the object is gone,
  // while this one then tests as false.
  engine::Ref<engine::GameObject> b_ref(&b);
  world.step(0.1f);
  EXPECT_FALSE(b_ref);
  EXPECT_EQ(&Solo::Instance(), &first);
}

TEST(Singletons, AnInstanceFoundBeforeItsAwakeIsNotKeptAcrossLoads) {
  engine::World world;
  // Holds back every awake until release, so that both objects exist and dontDestroy is set before
  // any of them wakes.
  engine::AwakeHold hold(world);
  // Created before Kept so that it wakes first and asks for the instance while Solo is still
  // asleep.
  world.create_object("Asker").add_component<EarlyAsker>();
  auto& kept = world.create_object("Kept");
  kept.add_component<Solo>().dontDestroy = true;
  hold.release();
  EXPECT_EQ(&Solo::Instance().game_object(), &kept);
  // dontDestroy is set, yet the object is not kept: it was already the instance when its own awake
  // ran.
  EXPECT_FALSE(kept.keep_across_loads());
}

TEST(Singletons, AnInstanceThatWakesFirstIsKeptAcrossLoadsWhenAsked) {
  engine::World world;
  engine::AwakeHold hold(world);
  auto& kept = world.create_object("Kept");
  // Nobody asks for the instance earlier here, so Solo's own awake makes it the instance and
  // honours dontDestroy.
  kept.add_component<Solo>().dontDestroy = true;
  hold.release();
  EXPECT_TRUE(kept.keep_across_loads());
}

TEST(Boot, WithNothingStoredLoadsTheFirstMapAfterTheBarHasFilled) {
  test::SceneHarness h;
  h.load_scene(0);
  auto& controller = SceneController::Instance();
  EXPECT_TRUE(controller.game_object().keep_across_loads());
  int frames = 0;
  // The limit of 1800 frames, 30 seconds at 60 a second, turns a load that never ends into a
  // failure instead of a hang.
  while (h.world().active_scene().build_index != 1 && frames < 60 * 30) {
    h.step();
    ++frames;
  }
  EXPECT_EQ(h.world().active_scene().build_index, 1);
  // The scene is ready at once, yet the bar takes 1 / 0.25 = 4 seconds to fill.
  EXPECT_GE(frames, 4 * 60);
  // Five frames of slack for the change of scene after the bar is full: 240 to 245 in all.
  EXPECT_LE(frames, 4 * 60 + 5);
  EXPECT_FALSE(controller.hasProgress);
  EXPECT_FALSE(controller.loadingPanel->active_self());
  EXPECT_NEAR(controller.progressBar->value(), 1, 1e-6);
  EXPECT_NE(h.world().find_first<GameManager>(), nullptr);
}

TEST(Boot, LoadsTheStoredMapAndReloadsThroughTheKeptLoader) {
  test::SceneHarness h;
  h.boot();
  // Empties when the registry is destroyed with its scene, which is how the reload is noticed
  // below.
  engine::Ref<GameManager> first_registry(&GameManager::Instance());
  h.save().set_int("LastUnlockedScene", 1);
  SceneController::Instance().LoadScene();
  EXPECT_TRUE(SceneController::Instance().loadingPanel->active_self());
  // Waits for the old registry to go, since the build index cannot tell a reloaded map from the
  // same map before it.
  h.run_until([&] { return !first_registry; }, 10);
  h.step();
  EXPECT_FALSE(first_registry) << "a new map scene brings its own registry";
  EXPECT_NE(h.world().find_first<GameManager>(), nullptr);
  // The loader survives the load; a second one brought in by a scene would show up here.
  EXPECT_EQ(h.world().find_all<SceneController>().size(), 1u);
}

// A stored map number that names no map (a damaged save): the boot loader would wait on a
// load that never becomes ready, or load the boot scene itself.
TEST(Boot, AStoredMapNumberThatNamesNoMapLoadsTheFirstMapWithAWarning) {
  // 0 is the boot scene itself, -1 lies below every index, and 6 and 99 lie past the last map.
  for (int stored : {0, -1, 6, 99}) {
    SCOPED_TRACE(stored);
    test::SceneHarness h;
    const auto log_file = h.save_dir() / "boot.log";
    engine::log::open_file(log_file);
    h.save().set_int("LastUnlockedScene", stored);
    h.load_scene(0);
    const bool up = h.run_until([&] { return h.world().active_scene().build_index == 1; }, 10);
    // Closed before it is read back, so that all lines have reached the file.
    engine::log::close_file();
    EXPECT_TRUE(up) << "map 1 comes up";
    EXPECT_EQ(h.save().get_int("LastUnlockedScene", 0), 1) << "and is the map number from now on";
    std::ifstream in(log_file);
    std::stringstream log;
    log << in.rdbuf();
    EXPECT_NE(log.str().find("[warning] Boot: the stored map number " + std::to_string(stored)), std::string::npos)
        << log.str();
  }
}

TEST(Gender, TheChoiceShowsOneCharacterAndBadValuesOrMissingCharactersChangeNothing) {
  test::SceneHarness h;
  h.boot();
  auto& registry = GameManager::Instance();
  auto& female = h.object("Room/FemaleCharacter");
  auto& male = h.object("Room/MaleCharacter");

  h.object("Canvas/GenderPanel").set_active(true);
  h.click("Canvas/GenderPanel/Male");
  EXPECT_TRUE(male.active_self());
  EXPECT_FALSE(female.active_self());
  EXPECT_EQ(registry.genderType, game::Gender::male);
  EXPECT_FALSE(h.object("Canvas/GenderPanel").active_self());

  // A value outside the enumeration must leave the male character chosen above on show.
  registry.genderType = static_cast<game::Gender>(5);
  registry.ChooseGender();
  EXPECT_TRUE(male.active_self());

  registry.genderType = game::Gender::female;
  // With no female character to show, the male one must not be hidden first, or nobody would be
  // left in the room.
  registry.femaleCharacter = nullptr;
  registry.ChooseGender();
  EXPECT_TRUE(male.active_self());
  EXPECT_FALSE(female.active_self());
}

TEST(SaveManager, LoadWithoutARecordChangesNothingAndSaveRoundTrips) {
  test::SceneHarness h;
  h.boot();
  auto& manager = *h.world().find_first<game::SaveManager>();
  auto& currencies = *GameManager::Instance().currencyManager.get();
  auto& dollars = *currencies.GetCurrency(game::CurrencyType::Dollar);
  auto& likes = *currencies.GetCurrency(game::CurrencyType::Like);
  // Nothing has been saved yet, so this 3 must survive the Load that follows.
  dollars.SetCurrencyAmount(3);
  manager.Load();
  EXPECT_FLOAT_EQ(dollars.amount, 3);

  likes.SetCurrencyAmount(8);
  GameManager::Instance().genderType = game::Gender::male;
  manager.Save();
  // All three saved values are changed after Save, so that only a real Load can bring back 3, 8
  // and male.
  dollars.SetCurrencyAmount(0);
  likes.SetCurrencyAmount(0);
  GameManager::Instance().genderType = game::Gender::female;
  manager.Load();
  EXPECT_FLOAT_EQ(dollars.amount, 3);
  EXPECT_FLOAT_EQ(likes.amount, 8);
  EXPECT_EQ(GameManager::Instance().genderType, game::Gender::male);

  // The record is valid JSON with a text where a number belongs, so reading the field fails and
  // not the parsing.
  h.save().set_record_json("SaveKey", "{\"dollarAmount\": \"lots\"}");
  manager.Load();
  EXPECT_FLOAT_EQ(dollars.amount, 3) << "a damaged record is ignored";
}

}  // namespace
