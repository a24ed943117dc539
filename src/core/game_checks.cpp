/*
 * Walks a scene's object tree depth first, visiting an object's own components before those of its
 * children.
 */
#include "core/game_checks.hpp"

#include "platform/content/json_value.hpp"

namespace game {

void ForEachSceneComponent(engine::JsonView objects, const std::string& parent,
                           const std::function<void(engine::JsonView component, const std::string& path)>& visit) {
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const engine::JsonView object = objects[i];
    if (!object.is_object()) continue;
    const engine::JsonView name = object.member("name");
    const std::string own = name.is_string() ? name.as_string() : std::string();
    // A root called Canvas has the path "Canvas" and its child Hud "Canvas/Hud". An unnamed object
    // adds an empty part, so Gold inside one under Canvas becomes "Canvas//Gold".
    const std::string path = parent.empty() ? own : parent + "/" + own;
    const engine::JsonView components = object.member("components");
    for (std::size_t k = 0; k < components.size(); ++k)
      if (components[k].is_object()) visit(components[k], path);
    ForEachSceneComponent(object.member("children"), path, visit);
  }
}

}  // namespace game
