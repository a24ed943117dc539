#include "platform/content/scene_files.hpp"

#include <algorithm>

#include "platform/content/assets.hpp"
#include "platform/content/json_file.hpp"
#include "platform/content/registry.hpp"
#include "platform/engine/awake_hold.hpp"
#include "platform/engine/world.hpp"

namespace engine {
namespace {

constexpr const char* kFileKey = "__file";  // which file authored a component, for messages

const std::vector<std::string> kObjectKeys = {"name", "active", "position", "scale", "rect", "components", "children"};
const std::vector<std::string> kPatchKeys = {"path", "active", "position", "scale", "rect", "components",
                                             "add_components", "add_children", "remove"};

void check_keys(const Json& object, const std::vector<std::string>& allowed, LoadContext& c) {
  if (!object.is_object()) c.fail(std::string("expected an object, found ") + json_kind(object));
  for (auto it = object.begin(); it != object.end(); ++it)
    if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
      FieldScope scope(c, it.key());
      c.fail("unknown key");
    }
}

void annotate_components(Json& object, const std::string& file) {
  if (object.contains("components") && object["components"].is_array())
    for (auto& component : object["components"])
      if (component.is_object() && !component.contains(kFileKey)) component[kFileKey] = file;
  if (object.contains("children") && object["children"].is_array())
    for (auto& child : object["children"]) annotate_components(child, file);
}

Json* find_in(Json& objects, std::string_view path) {
  const auto slash = path.find('/');
  const auto name = path.substr(0, slash);
  for (auto& object : objects) {
    if (!object.is_object() || !object.contains("name") || object["name"] != std::string(name)) continue;
    if (slash == std::string_view::npos) return &object;
    if (!object.contains("children")) return nullptr;
    return find_in(object["children"], path.substr(slash + 1));
  }
  return nullptr;
}

void apply_patch(Json& objects, const Json& patch, const std::string& file, LoadContext& c) {
  check_keys(patch, kPatchKeys, c);
  if (!patch.contains("path") || !patch["path"].is_string()) c.fail("a patch needs the \"path\" of the object it changes");
  const std::string path = patch["path"].get<std::string>();
  Json* target = find_in(objects, path);
  if (!target) {
    FieldScope scope(c, "path");
    c.fail("no object at path \"" + path + "\" in the scene it extends");
  }
  if (patch.value("remove", false)) {
    // Mark for removal; dropped after every patch has been applied.
    (*target)["__removed"] = true;
    return;
  }
  for (const char* key : {"active", "position", "scale", "rect"})
    if (patch.contains(key)) (*target)[key] = patch[key];
  if (patch.contains("components")) {
    const Json& changes = patch["components"];
    if (!changes.is_object()) c.fail("\"components\" of a patch maps component types to the fields they change");
    for (auto it = changes.begin(); it != changes.end(); ++it) {
      Json* component = nullptr;
      if (target->contains("components"))
        for (auto& existing : (*target)["components"])
          if (existing.value("type", "") == it.key()) {
            component = &existing;
            break;
          }
      if (!component) {
        FieldScope scope(c, "components." + it.key());
        c.fail("the object \"" + path + "\" has no " + it.key() + " to change");
      }
      if (!it.value().is_object()) c.fail("expected the fields to change as an object");
      for (auto field = it.value().begin(); field != it.value().end(); ++field) (*component)[field.key()] = field.value();
      (*component)[kFileKey] = file;
    }
  }
  if (patch.contains("add_components")) {
    for (Json component : patch["add_components"]) {
      component[kFileKey] = file;
      (*target)["components"].push_back(std::move(component));
    }
  }
  if (patch.contains("add_children")) {
    for (Json child : patch["add_children"]) {
      annotate_components(child, file);
      (*target)["children"].push_back(std::move(child));
    }
  }
}

void drop_removed(Json& objects) {
  Json kept = Json::array();
  for (auto& object : objects) {
    if (object.value("__removed", false)) continue;
    if (object.contains("children")) drop_removed(object["children"]);
    kept.push_back(std::move(object));
  }
  objects = std::move(kept);
}

struct Builder {
  World& world;
  Scene& scene;
  AssetDatabase& assets;
  std::string scene_file;
  LoadContext context;

  void build(const Json& desc, GameObject* parent, const std::string& parent_path) {
    context.object_path = parent_path;
    context.field_path.clear();
    if (!desc.is_object() || !desc.contains("name") || !desc["name"].is_string())
      context.fail("an object needs a \"name\"");
    const std::string name = desc["name"].get<std::string>();
    const std::string path = parent_path.empty() ? name : parent_path + "/" + name;
    context.object_path = path;
    check_keys(desc, kObjectKeys, context);

    GameObject& object = world.create_object(name, parent);
    if (desc.contains("active")) {
      FieldScope scope(context, "active");
      bool active = true;
      Codec<bool>::read(active, desc["active"], context);
      object.set_active(active);
    }
    auto& t = object.transform();
    if (desc.contains("position")) {
      FieldScope scope(context, "position");
      Codec<Vec3>::read(t.position, desc["position"], context);
    }
    if (desc.contains("scale")) {
      FieldScope scope(context, "scale");
      Codec<Vec3>::read(t.scale, desc["scale"], context);
      if (desc["scale"].size() == 2) t.scale.z = 1;
    }
    if (desc.contains("rect")) {
      FieldScope scope(context, "rect");
      const Json& rect = desc["rect"];
      t.has_rect = true;
      if (rect == "fill") {
        t.position = {0, 0, t.position.z};
        t.size = parent ? parent->transform().size : Vec2{0, 0};
      } else {
        float values[4];
        read_floats(values, 4, rect, context, "[x, y, width, height] or \"fill\"");
        t.position = {values[0], values[1], t.position.z};
        t.size = {values[2], values[3]};
      }
    }
    if (desc.contains("components")) {
      const Json& list = desc["components"];
      if (!list.is_array()) {
        FieldScope scope(context, "components");
        context.fail("expected a list of components");
      }
      for (std::size_t i = 0; i < list.size(); ++i) add_component(object, list[i], path, i);
    }
    if (desc.contains("children")) {
      const Json& children = desc["children"];
      if (!children.is_array()) {
        FieldScope scope(context, "children");
        context.fail("expected a list of objects");
      }
      for (auto& child : children) build(child, &object, path);
    }
  }

  void add_component(GameObject& object, const Json& desc, const std::string& path, std::size_t index) {
    context.file = desc.is_object() && desc.contains(kFileKey) ? desc[kFileKey].get<std::string>() : scene_file;
    context.object_path = path;
    context.field_path.clear();
    FieldScope scope(context, "components[" + std::to_string(index) + "]");
    if (!desc.is_object() || !desc.contains("type") || !desc["type"].is_string())
      context.fail("a component needs a \"type\"");
    const std::string type_name = desc["type"].get<std::string>();
    const auto* type = ComponentRegistry::instance().find(type_name);
    if (!type) context.fail("unknown component type \"" + type_name + "\"");
    context.field_path.back() = type_name;
    auto component = type->create();
    if (desc.contains("enabled")) {
      FieldScope enabled_scope(context, "enabled");
      bool enabled = true;
      Codec<bool>::read(enabled, desc["enabled"], context);
      component->set_enabled(enabled);
    }
    read_fields(component.get(), *type->fields, desc, context, {"type", "enabled", kFileKey});
    object.attach(std::move(component));
    context.file = scene_file;
  }
};

}  // namespace

SceneFiles::SceneFiles(std::filesystem::path content_root, AssetDatabase& assets)
    : root_(std::move(content_root)), assets_(assets) {
  register_engine_components();
  const auto index_file = scenes_folder() / "build_index.json";
  const Json index = read_json_file(index_file);
  LoadContext c;
  c.file = index_file.string();
  if (!index.is_object() || !index.contains("scenes") || !index["scenes"].is_array())
    c.fail("expected { \"scenes\": [ names of scene files ] }");
  FieldScope scope(c, "scenes");
  for (auto& name : index["scenes"]) {
    if (!name.is_string()) c.fail("expected scene file names");
    names_.push_back(name.get<std::string>());
  }
  if (names_.empty()) c.fail("the build index lists no scene");
}

std::filesystem::path SceneFiles::scene_file(int build_index) const {
  return scenes_folder() / (names_.at(static_cast<std::size_t>(build_index)) + ".json");
}

Json SceneFiles::resolve_file(const std::string& name, int depth) const {
  const auto file = scenes_folder() / (name + ".json");
  LoadContext c;
  c.file = file.string();
  if (depth > 8) c.fail("\"extends\" goes more than 8 scenes deep (a cycle?)");
  Json desc = read_json_file(file);
  check_keys(desc, {"extends", "objects", "patches"}, c);
  Json objects = Json::array();
  if (desc.contains("extends")) {
    FieldScope scope(c, "extends");
    if (!desc["extends"].is_string()) c.fail("expected the name of a scene file");
    objects = resolve_file(desc["extends"].get<std::string>(), depth + 1)["objects"];
  }
  if (desc.contains("patches")) {
    const Json& patches = desc["patches"];
    if (!patches.is_array()) c.fail("\"patches\" must be a list");
    for (std::size_t i = 0; i < patches.size(); ++i) {
      FieldScope scope(c, "patches[" + std::to_string(i) + "]");
      apply_patch(objects, patches[i], file.string(), c);
    }
    drop_removed(objects);
  }
  if (desc.contains("objects")) {
    if (!desc["objects"].is_array()) c.fail("\"objects\" must be a list");
    for (Json object : desc["objects"]) {
      annotate_components(object, file.string());
      objects.push_back(std::move(object));
    }
  }
  return Json{{"objects", std::move(objects)}, {"file", file.string()}};
}

Json SceneFiles::resolved(int build_index) const {
  if (build_index < 0 || build_index >= scene_count())
    throw ContentError("no scene with build index " + std::to_string(build_index));
  return resolve_file(names_[static_cast<std::size_t>(build_index)], 0);
}

std::shared_ptr<const void> SceneFiles::prepare(int build_index) const {
  return std::make_shared<const Json>(resolved(build_index));
}

void SceneFiles::instantiate(World& world, Scene& scene, const void* prepared) const {
  const Json& desc = *static_cast<const Json*>(prepared);
  Builder builder{world, scene, assets_, desc["file"].get<std::string>(), {}};
  builder.context.file = builder.scene_file;
  builder.context.load_asset = [this](const std::string& path, const std::type_info& type) { return assets_.load(path, type); };
  world.set_active_scene(scene.id);  // root objects go into this scene
  // Every field is filled and every reference resolved before the first awake of the scene.
  AwakeHold hold(world);
  try {
    for (auto& object : desc["objects"]) builder.build(object, nullptr, "");
    const int scene_id = scene.id;
    builder.context.resolve_all([&world, scene_id](const std::string& path) -> GameObject* {
      GameObject* found = world.find_by_path(path);
      return found && found->scene_id() == scene_id ? found : nullptr;
    });
  } catch (...) {
    // Broken content: take the half-built scene down before anything of it wakes.
    for (auto* root : std::vector<GameObject*>(scene.roots)) root->destroy();
    hold.release();
    throw;
  }
}

}  // namespace engine
