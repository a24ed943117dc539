#pragma once
// Runs real scenes headless for tests: loads a scene (or boots into the stored map), steps
// frames with a chosen step, clicks buttons by object path through the real pointer events,
// holds and releases the pointer, reads texts and inspects the stores. The save and settings
// files live in a temporary folder that can be reopened to see what reached the disk.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/engine_runtime.hpp"
#include "platform/engine/input_driver.hpp"
#include "support/temp_dir.hpp"

namespace test {

struct HarnessOptions {
  std::filesystem::path content_dir = IC_CONTENT_DIR;
  // Empty: a fresh temporary folder for this harness.
  std::filesystem::path save_dir;
  float step = 1.0f / 60.0f;
  // A player who has already chosen the channel's host and answered the privacy panel, so that
  // neither first-run question covers the map; true starts like a new installation.
  bool first_run = false;
  // Forced interstitials come every two minutes of play and cover the map; the harness's player
  // owns no-ads unless a test wants them (or it is a first run, which owns nothing).
  bool forced_ads = false;
  // The review prompt is a rating card over everything, and buying the house or the car up to
  // level 3 asks for it; as in a headless run, the harness's review service counts prompts
  // without drawing the card unless a test wants it (or provides a review service of its own).
  bool review_card = false;
  // A new save starts the first map's tutorial and each map's story, which cover the map too.
  // The harness's player is past the tutorial and has seen every cutscene of every map, also on
  // a first run, unless a test wants them: a new installation sets both to false as well.
  bool tutorial_done = true;
  bool story_seen = true;
  // After the first-run tutorial the shop offers VIP or no-ads four seconds into every start,
  // over the map; the harness's player is spared those offers unless a test wants them.
  bool startup_offers = false;
};

class SceneHarness {
 public:
  explicit SceneHarness(HarnessOptions options = {});
  ~SceneHarness();

  engine::World& world() { return engine_->world(); }
  engine::SaveStore& save() { return engine_->save_store(); }
  engine::SettingsStore& settings() { return engine_->settings_store(); }
  engine::AssetDatabase& assets() { return engine_->assets(); }
  const std::filesystem::path& save_dir() const { return save_dir_; }

  // Loads a scene at once (no boot bar).
  void load_scene(int build_index);
  // Loads the boot scene and runs until the stored map is up; fails the test if it never is.
  void boot(float timeout_seconds = 30);

  void step(int frames = 1);
  void run_for(float seconds);
  // Runs frames until the predicate holds; false on timeout.
  bool run_until(const std::function<bool()>& predicate, float timeout_seconds);
  void set_step(float step) { step_ = step; }

  void press(engine::Vec2 point);  // takes effect in the next frame
  void release();
  void move(engine::Vec2 point);
  void key(engine::Key key);
  // A key held down from the next frame on (its first frame presses it), until let go.
  void hold(engine::Key key);
  void let_go(engine::Key key);
  // Clicks the object's centre (a press frame and a release frame); fails the test when the
  // object is missing, hidden or covered.
  void click(const std::string& path);
  // The same with the press and the release in one frame, as a quick tap on a slow frame comes.
  void quick_click(const std::string& path);

  engine::GameObject* find(const std::string& path);
  engine::GameObject& object(const std::string& path);  // fails the test when missing
  template <class T>
  T& component(const std::string& path) {
    T* c = object(path).template get_component<T>();
    if (!c) throw std::runtime_error("no such component on " + path);
    return *c;
  }
  std::string text(const std::string& path);

  // Commits and reopens the stores from their files, as a new run of the game would see them.
  void reopen_stores() { engine_->reopen_stores(); }

 private:
  std::unique_ptr<TempDir> temp_;
  std::filesystem::path save_dir_;
  std::unique_ptr<engine::EngineRuntime> engine_;
  engine::InputDriver input_;
  float step_;
  bool startup_offers_;
};

}  // namespace test
