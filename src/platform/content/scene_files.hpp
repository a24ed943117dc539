#pragma once
// Scenes from content/scenes. build_index.json lists the scene files by build index; each scene
// file holds its root objects:
//
//   { "objects": [ { "name": "Canvas", "rect": [540, 960, 1080, 1920],
//                    "components": [ { "type": "Canvas" } ],
//                    "children": [ { "name": "Title", "rect": [0, -800, 900, 120],
//                                    "components": [ { "type": "Text", "text": "Hello" } ] } ] } ] }
//
// A scene may extend another ("extends": "map_layout") and then adds objects and patches
// objects by path ("patches": [ { "path": "Room/Wall", "components": { "Image": { ... } } } ]),
// so the map scenes share one authored layout and each adds only what differs.
//
// An object with "repeat": { "count": 7, "step": [0, 210] } is written once and stands for
// that many copies: in the k-th, "{n}" in every text (its name, references, texts) reads k and
// its rect or position is k - 1 steps further on, so "Row{n}" makes Row1 to Row7.
//
// Object keys: name, active, position ([x, y] or [x, y, z]), scale, rect ([x, y, w, h]: centre
// offset from the parent's centre and size, or "fill": the parent's size), components, children.
// References to objects are paths from the scene root.

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/content/fields.hpp"
#include "platform/content/json_value.hpp"
#include "platform/engine/scene_manager.hpp"

namespace engine {

class AssetDatabase;
class World;

class SceneFiles final : public SceneSource {
 public:
  // Reads content/scenes/build_index.json; throws ContentError when it is broken.
  SceneFiles(std::filesystem::path content_root, AssetDatabase& assets);
  // The given scene names instead of the build index (for checks when the index is broken).
  SceneFiles(std::filesystem::path content_root, AssetDatabase& assets, std::vector<std::string> names);

  int scene_count() const override { return static_cast<int>(names_.size()); }
  std::string scene_name(int build_index) const override { return names_.at(static_cast<std::size_t>(build_index)); }
  std::filesystem::path scene_file(int build_index) const;
  std::shared_ptr<const void> prepare(int build_index) const override;
  void instantiate(World& world, Scene& scene, const void* prepared) const override;

  // The whole scene description after "extends" and patches, for checks and tools. Each
  // object and component carries "__file", the file that authored it, and "__patched", the
  // file of each key a patch changed, so that checks name the right file.
  JsonDocument resolved(int build_index) const;
  // Builds a scene from its resolved description (as instantiate does from prepare's).
  void instantiate(World& world, Scene& scene, const JsonDocument& resolved) const;
  // The file that authored `key` of an object or component of a resolved scene.
  static std::string authored_in(JsonView desc, const std::string& key, const std::string& scene_file);
  // The file that authored a field of the first `component_type` on the object at
  // `object_path` of a resolved scene (the object itself with an empty type); the scene's own
  // file when there is no such object.
  static std::string authored_in(JsonView resolved, const std::string& object_path, const std::string& component_type,
                                 const std::string& field);

  // A scene built in a world of its own for checks that look at the built objects: every
  // object made and every reference resolved, nothing woken. Checks only read it.
  struct ScratchBuild {
    ScratchBuild();
    ~ScratchBuild();
    std::unique_ptr<World> world;
    Scene* scene = nullptr;
    JsonDocument resolved;
  };
  // Throws what resolving or building the scene throws.
  std::shared_ptr<ScratchBuild> scratch_build(int build_index) const;

  // While on, each scene file is read once and each scene resolved and scratch-built once, for
  // the content check, whose checks each go through every scene (the maps share one large
  // layout); the game's own loads leave it off and read the files afresh. A file or scene that
  // fails is not kept: each check that meets it meets its fault again.
  void keep_what_is_read(bool on);

  // A scene name stays inside the scenes folder: not empty, not absolute, no "..".
  static bool is_scene_name(const std::string& name);
  std::filesystem::path scenes_folder() const { return root_ / "scenes"; }
  std::filesystem::path index_file() const { return scenes_folder() / "build_index.json"; }

 private:
  // Writes the description of `file` after its "extends" and patches to `out`.
  void resolve_file(const std::filesystem::path& file, int depth, JsonOut out) const;
  // The file of a scene named by `referrer` (the build index or an "extends"), which a fault
  // of the name is reported against.
  std::filesystem::path named_file(const std::string& name, LoadContext& referrer) const;

  // The parsed file, read once while keep_what_is_read is on.
  JsonDocument read_scene_file(const std::filesystem::path& file) const;

  std::filesystem::path root_;
  AssetDatabase& assets_;
  std::vector<std::string> names_;
  struct Kept {
    std::mutex mutex;  // scenes are prepared on a worker thread
    std::map<std::filesystem::path, JsonDocument> files;
    std::map<int, JsonDocument> scenes;
    std::map<int, std::shared_ptr<ScratchBuild>> built;
  };
  std::unique_ptr<Kept> kept_;
};

}  // namespace engine
