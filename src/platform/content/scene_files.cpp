#include "platform/content/scene_files.hpp"

#include <algorithm>

#include "platform/content/assets.hpp"
#include "platform/content/content_file.hpp"
#include "platform/content/content_path.hpp"
#include "platform/content/json_internal.hpp"
#include "platform/content/registry.hpp"
#include "platform/engine/awake_hold.hpp"
#include "platform/engine/world.hpp"

namespace engine {
namespace {

// Bookkeeping the resolver adds so that a fault is reported in the file that authored it:
// "__file" is the last file that wrote to an object or component, "__origin" the file that
// authored it when a patch changed it since, and "__patched" a list of [key, file] pairs for
// the keys patches changed (a list, so that walkers of the fields do not take it for fields).
constexpr const char* kFileKey = "__file";
constexpr const char* kOriginKey = "__origin";
constexpr const char* kPatchedKey = "__patched";
// Set to true on an object by a patch with "remove"; drop_removed takes such objects out after the
// file's last patch.
constexpr const char* kRemovedKey = "__removed";

// The bookkeeping keys are allowed here because Builder checks objects after resolving, when they
// already carry them.
const std::vector<std::string> kObjectKeys = {"name",     "active", "position", "scale",     "rect",     "components",
                                              "children", kFileKey, kOriginKey, kPatchedKey, kRemovedKey};
// Checked against the patch as written in its file. "name" and "children" are absent: a patch can
// add children but not rename an object or replace its child list.
const std::vector<std::string> kPatchKeys = {"path",       "active",         "position",     "scale", "rect",
                                             "components", "add_components", "add_children", "remove"};

// Fails at the first key outside `allowed`, with that key as the last part of the reported field
// path. The object test comes first because it.key() works only on objects.
void check_keys(const Json& object, const std::vector<std::string>& allowed, LoadContext& c) {
  if (!object.is_object()) c.fail(std::string("expected an object, found ") + json_kind(object));
  for (auto it = object.begin(); it != object.end(); ++it)
    if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
      FieldScope scope(c, it.key());
      c.fail("unknown key");
    }
}

// Marks every object and component of a file's own JSON with that file.
void mark_authored(Json& desc, const std::string& file) {
  // Overwrites or erases bookkeeping keys the file itself may contain, so that later lookups and
  // drop_removed see only what the resolver wrote.
  desc[kFileKey] = file;
  desc.erase(kOriginKey);
  desc.erase(kPatchedKey);
  desc.erase(kRemovedKey);
}

// Records that `file` wrote `key` of an object or component another file authored.
void mark_patched(Json& desc, const std::string& key, const std::string& file) {
  // Must run before "__file" is overwritten, and only the first patch sets the origin. An object
  // from a.json patched by b.json and then c.json ends with origin a.json, "__file" c.json and one
  // "__patched" pair for each key written.
  if (!desc.contains(kOriginKey) && desc.contains(kFileKey)) desc[kOriginKey] = desc[kFileKey];
  desc[kFileKey] = file;
  desc[kPatchedKey].push_back(Json::array({key, file}));
}

// Marks an object, its components and its whole subtree. Values of the wrong kind are passed over
// here; Builder reports them when it reaches them.
void annotate(Json& object, const std::string& file) {
  if (!object.is_object()) return;
  mark_authored(object, file);
  if (object.contains("components") && object["components"].is_array())
    for (auto& component : object["components"])
      if (component.is_object()) mark_authored(component, file);
  if (object.contains("children") && object["children"].is_array())
    for (auto& child : object["children"]) annotate(child, file);
}

// "{n}" in every text of a repeated object's copy becomes the copy's number.
void number_texts(Json& value, const std::string& number) {
  if (value.is_string()) {
    std::string text = value.get<std::string>();
    for (auto at = text.find("{n}"); at != std::string::npos; at = text.find("{n}", at + number.size()))
      text.replace(at, 3, number);
    value = std::move(text);
  } else if (value.is_structured()) {
    for (auto& element : value) number_texts(element, number);
  }
}

// An object with "repeat": { "count": N, "step": [x, y] } stands for N copies of itself, the
// k-th (from 1) with "{n}" in its name, references and texts written k and its place moved on
// by k - 1 steps, so that a list of like rows is authored once and still holds one object per
// row, each with a path of its own, for patches, references and checks alike.
void expand_repeats(Json& objects, LoadContext& c, const std::string& parent = "") {
  if (!objects.is_array()) return;
  Json expanded = Json::array();
  for (auto& object : objects) {
    const std::string name = object.is_object() && object.contains("name") && object["name"].is_string()
                                 ? object["name"].get<std::string>()
                                 : "?";
    const std::string path = parent.empty() ? name : parent + "/" + name;
    if (object.is_object() && object.contains("children")) expand_repeats(object["children"], c, path);
    if (!object.is_object() || !object.contains("repeat")) {
      expanded.push_back(std::move(object));
      continue;
    }
    c.object_path = path;
    FieldScope scope(c, "repeat");
    const Json repeat = object["repeat"];
    object.erase("repeat");
    check_keys(repeat, {"count", "step"}, c);
    if (!repeat.contains("count") || !repeat["count"].is_number_integer() || repeat["count"].get<long long>() < 1 ||
        repeat["count"].get<long long>() > 1000)
      c.fail("\"count\" must be a whole number from 1 to 1000");
    float step[2] = {0, 0};
    if (repeat.contains("step")) {
      FieldScope step_scope(c, "step");
      read_floats(step, 2, view_of(repeat["step"]), c, "[x, y]");
    }
    const char* placed = object.contains("rect") ? "rect" : "position";
    if ((step[0] != 0 || step[1] != 0) &&
        !(object.contains(placed) && object[placed].is_array() && object[placed].size() >= 2 &&
          object[placed][0].is_number() && object[placed][1].is_number()))
      c.fail("a step needs the object's \"rect\" or \"position\" as numbers");
    const auto count = repeat["count"].get<long long>();
    for (long long k = 1; k <= count; ++k) {
      Json copy = object;
      number_texts(copy, std::to_string(k));
      if (step[0] != 0 || step[1] != 0)
        for (std::size_t axis = 0; axis < 2; ++axis)
          copy[placed][axis] = copy[placed][axis].get<double>() + static_cast<double>(step[axis]) * (k - 1);
      expanded.push_back(std::move(copy));
    }
    c.object_path.clear();  // the resolver's other faults name no object
  }
  objects = std::move(expanded);
}

// The file that authored `key` of an object or component: the patch that last changed it, or
// the file of the object itself.
std::string file_of_key(const Json& desc, const std::string& key, const std::string& fallback) {
  // Pairs are searched from the newest back, so the last patch of a key wins. Without a pair the
  // origin is tried before "__file", because "__file" names the last patch of any key, not the
  // author of this one. Callers pass an empty key to ask for the file of the object itself, and
  // `fallback` serves when there are no marks.
  if (!desc.is_object()) return fallback;
  if (auto patched = desc.find(kPatchedKey); patched != desc.end() && patched->is_array())
    for (auto by = patched->rbegin(); by != patched->rend(); ++by)
      if (by->is_array() && by->size() == 2 && (*by)[0] == key && (*by)[1].is_string())
        return (*by)[1].get<std::string>();
  for (const char* authored : {kOriginKey, kFileKey})
    if (auto file = desc.find(authored); file != desc.end() && file->is_string()) return file->get<std::string>();
  return fallback;
}

// Walks a path one name at a time: "Room/Wall" finds "Room" in this list, then looks for "Wall" in
// its children. The first sibling with a matching name decides, so a later sibling of the same
// name is never searched. Returns null when a step is missing; the pointer leads into the given
// JSON and lasts only while that list is not resized.
template <class J>  // Json or const Json
J* find_in(J& objects, std::string_view path) {
  if (!objects.is_array()) return nullptr;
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

// The list under `key` of an object, made a list if it is not there.
Json& list_of(Json& object, const char* key, LoadContext& c, const std::string& path) {
  // operator[] adds a null member when the key is absent, which the next line turns into an empty
  // list. The returned reference is part of `object`, so what callers push lands in the scene.
  Json& list = object[key];
  if (list.is_null()) list = Json::array();
  if (!list.is_array()) c.fail("the object \"" + path + "\" has \"" + key + "\" that is not a list");
  return list;
}

void apply_patch(Json& objects, const Json& patch, const std::string& file, LoadContext& c) {
  check_keys(patch, kPatchKeys, c);
  if (!patch.contains("path") || !patch["path"].is_string())
    c.fail("a patch needs the \"path\" of the object it changes");
  const std::string path = patch["path"].get<std::string>();
  Json* target = find_in(objects, path);
  if (!target) {
    FieldScope scope(c, "path");
    c.fail("no object at path \"" + path + "\" in the scene it extends");
  }
  if (patch.contains("remove")) {
    FieldScope scope(c, "remove");
    if (!patch["remove"].is_boolean())
      c.fail(std::string("expected true or false, found ") + json_kind(patch["remove"]));
  }
  if (patch.value("remove", false)) {
    // Mark for removal; dropped after every patch has been applied.
    (*target)[kRemovedKey] = true;
    return;
  }
  for (const char* key : {"active", "position", "scale", "rect"})
    if (patch.contains(key)) {
      (*target)[key] = patch[key];
      mark_patched(*target, key, file);
    }
  if (patch.contains("components")) {
    const Json& changes = patch["components"];
    if (!changes.is_object()) c.fail("\"components\" of a patch maps component types to the fields they change");
    Json& components = list_of(*target, "components", c, path);
    for (auto it = changes.begin(); it != changes.end(); ++it) {
      FieldScope scope(c, "components." + it.key());
      Json* component = nullptr;
      for (auto& existing : components)
        if (existing.is_object() && existing.contains("type") && existing["type"] == it.key()) {
          component = &existing;
          break;
        }
      if (!component) c.fail("the object \"" + path + "\" has no " + it.key() + " to change");
      if (!it.value().is_object()) c.fail("expected the fields to change as an object");
      for (auto field = it.value().begin(); field != it.value().end(); ++field) {
        (*component)[field.key()] = field.value();
        mark_patched(*component, field.key(), file);
      }
    }
  }
  if (patch.contains("add_components")) {
    FieldScope scope(c, "add_components");
    if (!patch["add_components"].is_array()) c.fail("expected a list of components");
    Json& components = list_of(*target, "components", c, path);
    for (Json component : patch["add_components"]) {
      if (!component.is_object()) c.fail(std::string("expected a component, found ") + json_kind(component));
      mark_authored(component, file);
      components.push_back(std::move(component));
    }
  }
  if (patch.contains("add_children")) {
    FieldScope scope(c, "add_children");
    if (!patch["add_children"].is_array()) c.fail("expected a list of objects");
    Json& children = list_of(*target, "children", c, path);
    Json added = patch["add_children"];
    expand_repeats(added, c, path);
    for (Json child : added) {
      annotate(child, file);
      children.push_back(std::move(child));
    }
  }
}

// Rebuilds the list without marked objects, at every depth. A removed object takes its children
// with it, and the survivors keep their order.
void drop_removed(Json& objects) {
  if (!objects.is_array()) return;
  Json kept = Json::array();
  for (auto& object : objects) {
    if (object.is_object() && object.contains(kRemovedKey) && object[kRemovedKey] == true) continue;
    if (object.is_object() && object.contains("children")) drop_removed(object["children"]);
    kept.push_back(std::move(object));
  }
  objects = std::move(kept);
}

// Creates the objects of one resolved scene. One context serves the whole build: its file and
// paths are set anew before each step so that faults name the right place, while the object
// references it gathers wait for resolve_all.
struct Builder {
  World& world;
  Scene& scene;
  AssetDatabase& assets;
  std::string scene_file;
  LoadContext context;

  // Builds one object and then, recursively, its children. The object's own rect is set before the
  // children are built, because a child with "fill" copies its parent's size.
  void build(const Json& desc, GameObject* parent, const std::string& parent_path) {
    const std::string object_file = file_of_key(desc, "", scene_file);
    // A sibling or parent built before has left its own values here. Until the name is known, a
    // fault is reported under the parent's path.
    context.file = object_file;
    context.object_path = parent_path;
    context.field_path.clear();
    if (!desc.is_object() || !desc.contains("name") || !desc["name"].is_string())
      context.fail("an object needs a \"name\"");
    const std::string name = desc["name"].get<std::string>();
    // "Title" under "Canvas" becomes "Canvas/Title"; a root object's path is its bare name.
    const std::string path = parent_path.empty() ? name : parent_path + "/" + name;
    context.object_path = path;
    check_keys(desc, kObjectKeys, context);

    GameObject& object = world.create_object(name, parent);
    if (desc.contains("active")) {
      // Each key may come from a different patch, so the file is looked up again before each read.
      context.file = file_of_key(desc, "active", scene_file);
      FieldScope scope(context, "active");
      bool active = true;
      Codec<bool>::read(active, view_of(desc["active"]), context);
      object.set_active(active);
    }
    auto& t = object.transform();
    if (desc.contains("position")) {
      context.file = file_of_key(desc, "position", scene_file);
      FieldScope scope(context, "position");
      Codec<Vec3>::read(t.position, view_of(desc["position"]), context);
    }
    if (desc.contains("scale")) {
      context.file = file_of_key(desc, "scale", scene_file);
      FieldScope scope(context, "scale");
      Codec<Vec3>::read(t.scale, view_of(desc["scale"]), context);
      // A scale of two numbers is flat: [2, 3] gives x 2, y 3 and z 1.
      if (desc["scale"].size() == 2) t.scale.z = 1;
    }
    if (desc.contains("rect")) {
      context.file = file_of_key(desc, "rect", scene_file);
      FieldScope scope(context, "rect");
      const Json& rect = desc["rect"];
      // Runs after "position" and replaces its x and y but keeps z. Position [5, 5, 2] with rect
      // [0, -800, 900, 120] ends at (0, -800, 2) with size 900 by 120.
      t.has_rect = true;
      if (rect == "fill") {
        t.position = {0, 0, t.position.z};
        // The parent's size is copied as it stands at this moment; a root object has no parent and
        // gets size 0.
        t.size = parent ? parent->transform().size : Vec2{0, 0};
      } else {
        float values[4];
        read_floats(values, 4, view_of(rect), context, "[x, y, width, height] or \"fill\"");
        t.position = {values[0], values[1], t.position.z};
        t.size = {values[2], values[3]};
      }
    }
    // The reads above may have left the file of a patch here.
    context.file = object_file;
    if (desc.contains("components")) {
      const Json& list = desc["components"];
      if (!list.is_array()) {
        FieldScope scope(context, "components");
        context.fail("expected a list of components");
      }
      for (std::size_t i = 0; i < list.size(); ++i) add_component(object, list[i], path, i, object_file);
    }
    if (desc.contains("children")) {
      context.file = object_file;
      context.object_path = path;
      context.field_path.clear();
      const Json& children = desc["children"];
      if (!children.is_array()) {
        FieldScope scope(context, "children");
        context.fail("expected a list of objects");
      }
      for (auto& child : children) build(child, &object, path);
    }
  }

  // Creates one component from its description, fills it and hands it to the object. On return the
  // context's file is the object's again, ready for the next component.
  void add_component(GameObject& object, const Json& desc, const std::string& path, std::size_t index,
                     const std::string& object_file) {
    const std::string component_file = file_of_key(desc, "", object_file);
    context.file = component_file;
    context.object_path = path;
    context.field_path.clear();
    // Until the type is known the component is named by its index, as in "components[2]"; below,
    // the type name takes that place in the path.
    FieldScope scope(context, "components[" + std::to_string(index) + "]");
    if (!desc.is_object() || !desc.contains("type") || !desc["type"].is_string())
      context.fail("a component needs a \"type\"");
    const std::string type_name = desc["type"].get<std::string>();
    const auto* type = ComponentRegistry::instance().find(type_name);
    if (!type) context.fail("unknown component type \"" + type_name + "\"");
    context.field_path.back() = type_name;
    auto component = type->create();
    // Keys that belong to the loader and not to the component's fields; "enabled" is read
    // separately below.
    const std::vector<std::string> skipped = {"type", "enabled", kFileKey, kOriginKey, kPatchedKey};
    // A patch may change single fields of a component another file authored: each field's
    // fault is reported in the file that wrote that field.
    for (auto it = desc.begin(); it != desc.end(); ++it) {
      if (std::find(skipped.begin(), skipped.end(), it.key()) != skipped.end()) continue;
      const auto& fields = *type->fields;
      if (std::none_of(fields.begin(), fields.end(), [&](const FieldInfo& f) { return f.name == it.key(); })) {
        context.file = file_of_key(desc, it.key(), component_file);
        FieldScope field_scope(context, it.key());
        context.fail("unknown field");
      }
    }
    if (desc.contains("enabled")) {
      context.file = file_of_key(desc, "enabled", component_file);
      FieldScope enabled_scope(context, "enabled");
      bool enabled = true;
      Codec<bool>::read(enabled, view_of(desc["enabled"]), context);
      component->set_enabled(enabled);
    }
    // A copy, because the registry's list is shared by all components of the type and the readers
    // are wrapped for this one only. Each wrapper sets the context to the file that wrote its
    // field, calls the original reader and then restores the component's file.
    std::vector<FieldInfo> fields = *type->fields;
    for (auto& field : fields)
      field.read = [read = std::move(field.read), file = file_of_key(desc, field.name, component_file), component_file](
                       const FieldInfo& self, void* target, JsonView value, LoadContext& c) {
        c.file = file;
        read(self, target, value, c);
        c.file = component_file;
      };
    read_fields(component.get(), fields, view_of(desc), context, skipped);
    // Attached only after its fields are filled; ownership passes to the object.
    object.attach(std::move(component));
    context.file = object_file;
  }
};

}  // namespace

SceneFiles::SceneFiles(std::filesystem::path content_root, AssetDatabase& assets)
    : root_(std::move(content_root)), assets_(assets) {
  register_engine_components();
  require_inside_content(root_, index_file());
  const Json index = read_json_file(index_file());
  LoadContext c;
  c.file = index_file().string();
  if (!index.is_object() || !index.contains("scenes") || !index["scenes"].is_array())
    c.fail("expected { \"scenes\": [ names of scene files ] }");
  FieldScope scope(c, "scenes");
  for (auto& name : index["scenes"]) {
    if (!name.is_string()) c.fail("expected scene file names");
    names_.push_back(name.get<std::string>());
  }
  if (names_.empty()) c.fail("the build index lists no scene");
}

// Reads no file and accepts an empty list; a bad name is reported once its scene is resolved.
SceneFiles::SceneFiles(std::filesystem::path content_root, AssetDatabase& assets, std::vector<std::string> names)
    : root_(std::move(content_root)), assets_(assets), names_(std::move(names)) {
  register_engine_components();
}

bool SceneFiles::is_scene_name(const std::string& name) { return is_inside_path(name); }

// at() throws std::out_of_range for a bad index, a negative one included, since the cast makes it
// huge. The file itself need not exist.
std::filesystem::path SceneFiles::scene_file(int build_index) const {
  return scenes_folder() / (names_.at(static_cast<std::size_t>(build_index)) + ".json");
}

// The name is tested before it becomes part of a path, so one that leads outside the folder never
// reaches the file system. With the error code, a failed lookup counts as a missing file instead
// of throwing a file system error.
std::filesystem::path SceneFiles::named_file(const std::string& name, LoadContext& referrer) const {
  if (!is_scene_name(name)) referrer.fail("\"" + name + "\" is not a scene file inside " + scenes_folder().string());
  auto file = scenes_folder() / (name + ".json");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) referrer.fail("no scene file " + file.string());
  return file;
}

void SceneFiles::resolve_file(const std::filesystem::path& file, int depth, JsonOut out) const {
  LoadContext c;
  c.file = file.string();
  Json desc = JsonAccess::json(read_scene_file(file));
  check_keys(desc, {"extends", "objects", "patches"}, c);
  Json objects = Json::array();
  if (desc.contains("extends")) {
    FieldScope scope(c, "extends");
    if (!desc["extends"].is_string()) c.fail("expected the name of a scene file");
    if (depth >= 8) c.fail("\"extends\" goes more than 8 scenes deep (a cycle?)");
    const auto base = named_file(desc["extends"].get<std::string>(), c);
    Json base_desc;
    resolve_file(base, depth + 1, JsonAccess::out(base_desc));
    objects = std::move(base_desc["objects"]);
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
    Json own = desc["objects"];
    expand_repeats(own, c);
    for (Json object : own) {
      annotate(object, file.string());
      objects.push_back(std::move(object));
    }
  }
  JsonAccess::json(out) = Json{{"objects", std::move(objects)}, {"file", file.string()}};
}

SceneFiles::ScratchBuild::ScratchBuild() : world(std::make_unique<World>()) {}
SceneFiles::ScratchBuild::~ScratchBuild() = default;

std::shared_ptr<SceneFiles::ScratchBuild> SceneFiles::scratch_build(int build_index) const {
  if (kept_) {
    std::lock_guard lock(kept_->mutex);
    if (auto it = kept_->built.find(build_index); it != kept_->built.end()) return it->second;
  }
  auto build = std::make_shared<ScratchBuild>();
  build->resolved = resolved(build_index);
  build->world->set_assets(&assets_);
  build->scene = &build->world->create_scene(scene_name(build_index), build_index);
  AwakeHold::for_whole_life(*build->world);
  instantiate(*build->world, *build->scene, build->resolved);
  if (kept_) {
    std::lock_guard lock(kept_->mutex);
    kept_->built.emplace(build_index, build);
  }
  return build;
}

void SceneFiles::keep_what_is_read(bool on) {
  if (on && !kept_) kept_ = std::make_unique<Kept>();
  if (!on) kept_.reset();
}

JsonDocument SceneFiles::read_scene_file(const std::filesystem::path& file) const {
  if (kept_) {
    std::lock_guard lock(kept_->mutex);
    if (auto it = kept_->files.find(file); it != kept_->files.end()) return it->second;
  }
  require_inside_content(root_, file);
  JsonDocument doc = JsonAccess::document(read_json_file(file));
  if (kept_) {
    std::lock_guard lock(kept_->mutex);
    kept_->files.emplace(file, doc);
  }
  return doc;
}

std::string SceneFiles::authored_in(JsonView desc, const std::string& key, const std::string& scene_file) {
  if (!desc) return scene_file;
  return file_of_key(JsonAccess::json(desc), key, scene_file);
}

// Falls back step by step: the field's author, then the component's, then the object's, then the
// scene's file. An empty view gives an empty string.
std::string SceneFiles::authored_in(JsonView resolved_view, const std::string& object_path,
                                    const std::string& component_type, const std::string& field) {
  if (!resolved_view) return std::string();
  const Json& resolved = JsonAccess::json(resolved_view);
  std::string scene_file = resolved.is_object() && resolved.contains("file") && resolved["file"].is_string()
                               ? resolved["file"].get<std::string>()
                               : std::string();
  if (!resolved.is_object() || !resolved.contains("objects")) return scene_file;
  const Json* object = find_in(resolved["objects"], object_path);
  if (!object) return scene_file;
  if (component_type.empty()) return file_of_key(*object, field, scene_file);
  std::string object_file = file_of_key(*object, "", scene_file);
  if (auto components = object->find("components"); components != object->end() && components->is_array())
    for (auto& component : *components)
      if (component.is_object() && component.contains("type") && component["type"] == component_type)
        return file_of_key(component, field, object_file);
  return object_file;
}

JsonDocument SceneFiles::resolved(int build_index) const {
  if (build_index < 0 || build_index >= scene_count())
    throw ContentError("no scene with build index " + std::to_string(build_index));
  if (kept_) {
    std::lock_guard lock(kept_->mutex);
    if (auto it = kept_->scenes.find(build_index); it != kept_->scenes.end()) return it->second;
  }
  LoadContext index;
  index.file = index_file().string();
  FieldScope scope(index, "scenes[" + std::to_string(build_index) + "]");
  Json desc;
  resolve_file(named_file(names_[static_cast<std::size_t>(build_index)], index), 0, JsonAccess::out(desc));
  JsonDocument doc = JsonAccess::document(std::move(desc));
  if (kept_) {
    std::lock_guard lock(kept_->mutex);
    kept_->scenes.emplace(build_index, doc);
  }
  return doc;
}

std::shared_ptr<const void> SceneFiles::prepare(int build_index) const {
  return JsonAccess::share(resolved(build_index));
}

void SceneFiles::instantiate(World& world, Scene& scene, const JsonDocument& resolved) const {
  instantiate(world, scene, &JsonAccess::json(resolved));
}

void SceneFiles::instantiate(World& world, Scene& scene, const void* prepared) const {
  // The cast is unchecked: `prepared` must point at a description made by resolve_file, whose
  // "file" and "objects" are read here without a test.
  const Json& desc = *static_cast<const Json*>(prepared);
  Builder builder{world, scene, assets_, desc["file"].get<std::string>(), {}};
  builder.context.file = builder.scene_file;
  builder.context.load_asset = [this](const std::string& path, const std::type_info& type) {
    return assets_.load(path, type);
  };
  // Has to come before the first create_object.
  world.set_active_scene(scene.id);  // root objects go into this scene
  // Every field is filled and every reference resolved before the first awake of the scene.
  AwakeHold hold(world);
  try {
    for (auto& object : desc["objects"]) builder.build(object, nullptr, "");
    const int scene_id = scene.id;
    // Waits until all objects exist, so a reference may point at one listed later in the file. A
    // path that leads to an object of another scene counts as not found.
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
