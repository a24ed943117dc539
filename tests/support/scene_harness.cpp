#include "support/scene_harness.hpp"

#include <gtest/gtest.h>

#include "platform/engine/scene_manager.hpp"
#include "platform/services/log.hpp"
#include "platform/widgets/graphic.hpp"
#include "services/save_keys.hpp"

namespace test {

SceneHarness::SceneHarness(HarnessOptions options) : step_(options.step), startup_offers_(options.startup_offers) {
  engine::log::set_stderr_enabled(false);
  if (options.save_dir.empty()) {
    temp_ = std::make_unique<TempDir>("idle-channel-harness");
    save_dir_ = temp_->path();
  } else {
    save_dir_ = options.save_dir;
  }
  engine::EngineOptions engine{save_dir_, options.content_dir, true};
  engine.services.review.card = options.review_card;
  engine.services.review.rated_key = game::save_keys::Rated;  // as the game's runtime wires it
  engine_ = std::make_unique<engine::EngineRuntime>(engine);
  // The host choice of the HUD's first run (the female host), unless the test wants that run.
  if (!options.first_run && !save().has_key("Gender")) save().set_int("Gender", 0);
  // The privacy answer of a player who has seen the panel (16 or older, consenting), so that it
  // does not cover the map either.
  if (!options.first_run && !save().has_key("isWaitingForPrivacy")) {
    save().set_bool("isWaitingForPrivacy", false);
    save().set_bool("SetHasUserConsent", true);
    if (!settings().has_key("is16Down")) settings().set_string("is16Down", "false");
  }
  if (!options.first_run && !options.forced_ads && !settings().has_key("noAds")) settings().set_int("noAds", 1);
  if (options.tutorial_done && !save().has_key("TutorialOverlay")) {
    save().set_bool("Tutorial", true);
    save().set_bool("TutorialOverlay", true);
  }
  if (options.story_seen) {
    // Every map scene of the content's build index (the boot scene is the first).
    const auto* scenes = world().scenes().source();
    for (int map = 1; scenes && map < scenes->scene_count(); ++map)
      for (const std::string& key : {std::to_string(map) + "Active", std::to_string(map) + "Active2CutScene"})
        if (!save().has_key(key)) save().set_bool(key, true);
  }
}

SceneHarness::~SceneHarness() {
  // The engine goes first so that anything it logs while shutting down stays off stderr, and its
  // folder is still there.
  engine_.reset();
  engine::log::set_stderr_enabled(true);
}

void SceneHarness::load_scene(int build_index) { world().scenes().load(build_index); }

void SceneHarness::boot(float timeout_seconds) {
  load_scene(0);
  // A save without a stored map counts as map 1.
  const int map = save().get_int("LastUnlockedScene", 1);
  const bool up = run_until([&] { return world().active_scene().build_index == map; }, timeout_seconds);
  if (!up) ADD_FAILURE() << "the map scene " << map << " did not come up within " << timeout_seconds << " s";
  step();  // its objects start
}

void SceneHarness::step(int frames) {
  // Offers are cancelled after each frame rather than once, so one scheduled during a frame is
  // gone before the next frame runs.
  for (int i = 0; i < frames; ++i) {
    world().step(step_, input_.next_frame());
    // The shop schedules its start-up offers by these names (monetisation/shop_panel.cpp).
    if (!startup_offers_)
      for (const char* offer : {"OpenNoAds", "OpenVIPPanel"}) world().cancel_scheduled_calls(offer);
  }
}

void SceneHarness::run_for(float seconds) {
  // Rounded, because 1/60 is not exact in binary and truncating could lose a frame: 0.5 s gives 30
  // frames. Less than half a step gives none.
  const int frames = static_cast<int>(std::lround(seconds / step_));
  step(frames);
}

bool SceneHarness::run_until(const std::function<bool()>& predicate, float timeout_seconds) {
  const int frames = static_cast<int>(std::lround(timeout_seconds / step_));
  for (int i = 0; i < frames; ++i) {
    // Checked before each frame, so a predicate that already holds costs no frame. The check after
    // the loop covers the last frame: 60 frames mean up to 61 checks.
    if (predicate()) return true;
    step();
  }
  return predicate();
}

void SceneHarness::press(engine::Vec2 point) { input_.press(point); }
void SceneHarness::release() { input_.release(); }
void SceneHarness::move(engine::Vec2 point) { input_.move(point); }
void SceneHarness::key(engine::Key key) { input_.key(key); }

void SceneHarness::click(const std::string& path) {
  engine::GameObject* target = world().find_by_path(path);
  if (!target) {
    ADD_FAILURE() << "click: no object at " << path;
    return;
  }
  const std::string why = input_.click(world(), *target);
  if (!why.empty()) {
    ADD_FAILURE() << "click: " << why;
    return;
  }
  // One frame for the press and one for the release; the click takes effect only as these run.
  step(2);
}

void SceneHarness::quick_click(const std::string& path) {
  engine::GameObject* target = world().find_by_path(path);
  if (!target) {
    ADD_FAILURE() << "quick click: no object at " << path;
    return;
  }
  const std::string why = input_.quick_click(world(), *target);
  if (!why.empty()) {
    ADD_FAILURE() << "quick click: " << why;
    return;
  }
  step();
}

engine::GameObject* SceneHarness::find(const std::string& path) { return world().find_by_path(path); }

engine::GameObject& SceneHarness::object(const std::string& path) {
  auto* o = find(path);
  // Throwing ends the test body at once, which lets component() and text() use the reference
  // without a null check.
  if (!o) throw std::runtime_error("no object at " + path);
  return *o;
}

std::string SceneHarness::text(const std::string& path) { return component<engine::Text>(path).text; }

}  // namespace test
