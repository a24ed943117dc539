#include "platform/engine/scene_manager.hpp"

#include <stdexcept>

#include "platform/engine/world.hpp"
#include "platform/services/log.hpp"

namespace engine {
namespace {
// A browser page has no threads: there the scene is read and parsed on the frame that next asks
// whether it is ready.
#ifdef __EMSCRIPTEN__
constexpr auto kPrepareLaunch = std::launch::deferred;
#else
constexpr auto kPrepareLaunch = std::launch::async;
#endif
}  // namespace

std::shared_ptr<SceneLoadOperation> SceneManager::load_async(int build_index) {
  auto op = std::make_shared<SceneLoadOperation>(build_index);
  if (!source_ || build_index < 0 || build_index >= source_->scene_count()) {
    op->error_ = "no scene with build index " + std::to_string(build_index);
    log::error("Scene load: " + op->error_);
    return op;
  }
  if (operation_) log::warning("Scene load: a load is already under way; the newer one replaces it");
  auto source = source_;
  op->pending_ = std::async(kPrepareLaunch, [source, build_index] { return source->prepare(build_index); });
  operation_ = op;
  return op;
}

void SceneManager::load(int build_index) {
  auto op = load_async(build_index);
  if (!op->error().empty()) throw std::runtime_error(op->error());
  // Blocks until the worker is done and rethrows whatever prepare() threw.
  op->prepared_ = op->pending_.get();
  op->ready_ = true;
  activate(*op);
}

int SceneManager::active_build_index() const { return world_.active_scene().build_index; }

void SceneManager::tick() {
  auto op = operation_;
  if (!op || op->ready_) return;
  using namespace std::chrono_literals;
  if (!deterministic_ && op->pending_.wait_for(0s) == std::future_status::timeout) {
    // Reading and parsing is one step for us; report that it is under way.
    op->set_progress(0.1f);
    return;
  }
  try {
    op->prepared_ = op->pending_.get();
    op->ready_ = true;
    op->set_progress(0.9f);
  } catch (const std::exception& e) {
    op->error_ = e.what();
    operation_.reset();
    log::error(std::string("Scene load failed: ") + e.what());
    if (on_load_error) on_load_error(e.what());
  }
}

void SceneManager::activate_ready() {
  // This copy keeps the operation alive after activate() clears operation_.
  auto op = operation_;
  if (!op || !op->ready_ || !op->allow_scene_activation) return;
  activate(*op);
}

void SceneManager::activate(SceneLoadOperation& op) {
  // Cleared before instantiate(), so a load requested from there stays registered.
  operation_.reset();
  for (auto* scene : world_.loaded_scenes())
    if (scene->id != 0) world_.unload_scene(scene->id);
  Scene& scene = world_.create_scene(source_->scene_name(op.build_index()), op.build_index());
  world_.set_active_scene(scene.id);
  try {
    source_->instantiate(world_, scene, op.prepared_.get());
  } catch (const std::exception& e) {
    // The old scenes are already gone here. With a handler set, the error goes to it and finish()
    // is not reached; without one, the exception goes on to the caller.
    op.error_ = e.what();
    log::error(std::string("Scene load failed: ") + e.what());
    if (on_load_error)
      on_load_error(e.what());
    else
      throw;
    return;
  }
  op.prepared_.reset();
  op.finish();
}

}  // namespace engine
