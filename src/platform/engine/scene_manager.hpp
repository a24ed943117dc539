#pragma once
// Scenes by build index. Loading is asynchronous: the scene file is read and parsed away from
// the frame, progress climbs to 0.9 when the scene is ready, and it stays there while
// activation is held. Allowing activation unloads the previous scenes' objects (but those
// kept across loads) and brings the new scene up at the end of that frame.

#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/async_operation.hpp"

namespace engine {

class World;
struct Scene;

// Turns a build index into objects. prepare() runs on a worker thread and must not touch the
// world; instantiate() runs on the main thread.
class SceneSource {
 public:
  virtual ~SceneSource() = default;
  virtual int scene_count() const = 0;
  virtual std::string scene_name(int build_index) const = 0;
  virtual std::shared_ptr<const void> prepare(int build_index) const = 0;
  virtual void instantiate(World& world, Scene& scene, const void* prepared) const = 0;
};

class SceneLoadOperation final : public AsyncOperation {
 public:
  explicit SceneLoadOperation(int build_index) : build_index_(build_index) {}
  int build_index() const { return build_index_; }
  bool allow_scene_activation = true;
  bool ready() const { return ready_; }
  // Set when preparation failed; the operation then never becomes ready.
  const std::string& error() const { return error_; }

 private:
  friend class SceneManager;
  int build_index_;
  bool ready_ = false;
  std::string error_;
  std::future<std::shared_ptr<const void>> pending_;
  std::shared_ptr<const void> prepared_;
};

class SceneManager {
 public:
  explicit SceneManager(World& world) : world_(world) {}

  void set_source(std::shared_ptr<SceneSource> source) { source_ = std::move(source); }
  const SceneSource* source() const { return source_.get(); }
  // Headless runs wait for the worker inside the next frame, so that every run of a script
  // reaches the same frame at the same point.
  void set_deterministic(bool deterministic) { deterministic_ = deterministic; }

  // Replaces the loaded scenes (but those kept across loads).
  std::shared_ptr<SceneLoadOperation> load_async(int build_index);
  // Loads at once, within this call.
  void load(int build_index);

  int active_build_index() const;
  bool loading() const { return static_cast<bool>(operation_); }

  // Frame hooks, called by the world.
  void tick();            // start of the frame: preparation progress
  void activate_ready();  // end of the frame: bring a ready, allowed scene up

  // When a load fails (broken content found late): the message, for the front end to report.
  std::function<void(const std::string&)> on_load_error;

 private:
  void activate(SceneLoadOperation& op);

  World& world_;
  std::shared_ptr<SceneSource> source_;
  std::shared_ptr<SceneLoadOperation> operation_;
  bool deterministic_ = false;
};

}  // namespace engine
