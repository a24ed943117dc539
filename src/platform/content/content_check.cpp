#include "platform/content/content_check.hpp"

#include <algorithm>
#include <map>
#include <set>

#include "platform/content/assets.hpp"
#include "platform/content/content_error.hpp"
#include "platform/content/content_file.hpp"
#include "platform/content/json_internal.hpp"
#include "platform/content/materials_file.hpp"
#include "platform/content/registry.hpp"
#include "platform/content/scene_files.hpp"
#include "platform/engine/awake_hold.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/localizer.hpp"

namespace engine {
namespace {

struct GameCheck {
  ContentCheck check;
  CheckWhen when;
};

std::map<std::string, GameCheck>& checks() {
  static std::map<std::string, GameCheck> list;
  return list;
}

// The faults found so far. A fault is kept once: the same message from a shared file (the map
// layout seen through each map) and a message that only wraps one already given (a check that
// tripped over a broken file) add nothing.
class Report {
 public:
  void add(std::string message) {
    if (seen_.insert(message).second) messages_.push_back(std::move(message));
  }
  void add_all(std::vector<std::string> messages) {
    for (auto& m : messages) add(std::move(m));
  }
  bool empty() const { return messages_.empty(); }
  std::vector<std::string> take() {
    std::vector<std::string> out;
    for (auto& m : messages_)
      if (!wraps_another(m)) out.push_back(m);
    return out;
  }

 private:
  bool wraps_another(const std::string& message) const {
    for (auto& other : messages_) {
      if (other.size() >= message.size()) continue;
      const auto at = message.find(other);
      if (at != std::string::npos && at >= 2 && message.compare(at - 2, 2, ": ") == 0) return true;
    }
    return false;
  }
  std::vector<std::string> messages_;
  std::set<std::string> seen_;
};

using Visit = std::function<void(const Json& component, const std::string& object_path)>;

// Every component of a resolved scene with the path of its object, whatever shape broken
// content gives the objects.
void for_each_component(const Json& objects, const std::string& parent, const Visit& visit) {
  if (!objects.is_array()) return;
  for (auto& object : objects) {
    if (!object.is_object()) continue;
    const auto name = object.find("name");
    const std::string own = name != object.end() && name->is_string() ? name->get<std::string>() : "?";
    const std::string path = parent.empty() ? own : parent + "/" + own;
    if (auto components = object.find("components"); components != object.end() && components->is_array())
      for (auto& component : *components)
        if (component.is_object()) visit(component, path);
    if (auto children = object.find("children"); children != object.end()) for_each_component(*children, path, visit);
  }
}

std::string type_of(const Json& component) {
  auto type = component.find("type");
  return type != component.end() && type->is_string() ? type->get<std::string>() : "?";
}

bool is_bookkeeping(const std::string& key) { return key.rfind("__", 0) == 0; }

// Material names are authored as "materials": [ names ] wherever a mesh is described (mesh
// renderers in scenes, item looks and maps in data assets). `where` names the file (and the
// object), `field` the path to the value inside it.
struct MaterialNames {
  const std::set<std::string>* known;  // null: there is no table
  std::filesystem::path table;
  Report& report;

  void scan(const Json& value, const std::string& where, const std::string& field) const {
    if (value.is_array()) {
      for (std::size_t i = 0; i < value.size(); ++i) scan(value[i], where, field + "[" + std::to_string(i) + "]");
      return;
    }
    if (!value.is_object()) return;
    for (auto it = value.begin(); it != value.end(); ++it)
      if (!is_bookkeeping(it.key())) scan_member(it.key(), it.value(), where, field);
  }

  // One member of an object whose path is `field`.
  void scan_member(const std::string& key, const Json& value, const std::string& where,
                   const std::string& field) const {
    const std::string at = field.empty() ? key : field + "." + key;
    if (key == "materials" && value.is_array())
      for (std::size_t i = 0; i < value.size(); ++i) check(value[i], where + at + "[" + std::to_string(i) + "]");
    else
      scan(value, where, at);
  }

  void check(const Json& name, const std::string& at) const {
    if (!name.is_string() || name.get<std::string>().empty()) return;  // the field's reader judges the type
    const std::string material = name.get<std::string>();
    if (!known)
      report.add(at + ": no material \"" + material + "\": " + table.string() + " is missing");
    else if (!known->count(material))
      report.add(at + ": no material \"" + material + "\" in " + table.string());
  }
};

struct Checker {
  const std::filesystem::path root;
  Report& report;
  AssetDatabase assets{root};
  std::unique_ptr<SceneFiles> scenes;
  std::vector<std::pair<std::string, Json>> resolved;  // scene file, resolved scene

  void check_assets() {
    for (const auto& path : assets.all_paths()) {
      try {
        assets.load(path, typeid(Asset));
      } catch (const std::exception& e) {
        report.add(e.what());
      }
    }
  }

  void check_scenes() {
    try {
      scenes = std::make_unique<SceneFiles>(root, assets);
    } catch (const std::exception& e) {
      report.add(e.what());
      scenes = std::make_unique<SceneFiles>(root, assets, std::vector<std::string>{});
      return;
    }
    // The scenes are resolved here and again by the game's checks, each map with the layout.
    scenes->keep_what_is_read(true);
    for (int i = 0; i < scenes->scene_count(); ++i) {
      // A scene that builds as it is is kept for the game's checks to look at.
      try {
        auto build = scenes->scratch_build(i);
        resolved.emplace_back(scenes->scene_file(i).string(), JsonAccess::json(build->resolved));
        continue;
      } catch (const std::exception&) {
        // built again below, to report its faults
      }
      // A reference to an asset that failed above is that asset's fault, already reported:
      // it reads as none so that the rest of the scene is still checked.
      assets.set_broken_references_read_as_none(true);
      struct Restore {
        AssetDatabase& assets;
        ~Restore() { assets.set_broken_references_read_as_none(false); }
      } restore{assets};
      Json scene;
      try {
        scene = JsonAccess::json(scenes->resolved(i));
      } catch (const std::exception& e) {
        report.add(e.what());
        continue;
      }
      // A scratch world: objects are built and their references resolved, but nothing wakes.
      World scratch;
      scratch.set_assets(&assets);
      try {
        Scene& built = scratch.create_scene(scenes->scene_name(i), i);
        AwakeHold::for_whole_life(scratch);
        scenes->instantiate(scratch, built, &scene);
      } catch (const std::exception& e) {
        report.add(e.what());
      }
      resolved.emplace_back(scenes->scene_file(i).string(), std::move(scene));
    }
  }

  // Every shipped language has every term the fallback language has, and every localized
  // text of every scene names a term that exists.
  void check_texts() {
    const auto folder = root / "i18n";
    std::map<std::string, std::filesystem::path> code_file;
    std::map<std::string, std::set<std::string>> terms;
    bool english_broken = false;
    for (auto& file : Localizer::table_files(folder)) {
      try {
        require_inside_content(root, file);
        auto table = Localizer::read_table(file);
        auto [it, fresh] = code_file.emplace(table.language.code, file);
        if (!fresh) {
          report.add(file.string() + ": code: \"" + table.language.code + "\" is also the code of " +
                     it->second.string());
          continue;
        }
        for (auto& [term, _] : table.terms) terms[table.language.code].insert(term);
      } catch (const std::exception& e) {
        report.add(e.what());
        if (file.stem() == "en") english_broken = true;
      }
    }
    if (english_broken) return;  // its fault is given; every term would seem missing
    if (!code_file.empty() && !code_file.count("en")) {
      report.add((folder / "en.json").string() + ": missing: English is the language every other falls back to");
      return;
    }
    const auto& reference = terms["en"];
    const std::string english = "en.json";
    for (auto& [scene_file, scene] : resolved)
      for_each_component(scene["objects"], "", [&, &file = scene_file](const Json& component, const std::string& path) {
        if (type_of(component) != "LocalizedText") return;
        auto term = component.find("term");
        if (term == component.end() || !term->is_string() || reference.count(term->get<std::string>())) return;
        report.add(SceneFiles::authored_in(view_of(component), "term", file) + ": " + path +
                   ": LocalizedText.term: no text for \"" + term->get<std::string>() + "\" in " + english);
      });
    for (auto& [code, file] : code_file)
      for (auto& term : reference)
        if (!terms[code].count(term)) report.add(file.string() + ": terms: no text for \"" + term + "\"");
  }

  void check_materials() {
    const auto table_file = root / "materials.json";
    std::set<std::string> names;
    bool have_table = false;
    std::error_code ec;
    if (std::filesystem::exists(table_file, ec)) {
      try {
        require_inside_content(root, table_file);
        for (auto& [name, _] : read_materials(table_file)) names.insert(name);
        have_table = true;
      } catch (const std::exception& e) {
        report.add(e.what());
        return;  // its fault is given; every name would seem unknown
      }
    }
    const MaterialNames materials{have_table ? &names : nullptr, table_file, report};
    for (const auto& path : assets.all_paths()) {
      if (assets.has_failed(path)) continue;
      try {
        const auto file = assets.file_of(path);
        materials.scan(read_json_file(file), file.string() + ": ", "");
      } catch (const std::exception&) {
        // reported by the asset check
      }
    }
    for (auto& [scene_file, scene] : resolved)
      for_each_component(scene["objects"], "", [&, &file = scene_file](const Json& component, const std::string& path) {
        for (auto it = component.begin(); it != component.end(); ++it) {
          if (is_bookkeeping(it.key()) || it.key() == "type") continue;
          const std::string where = SceneFiles::authored_in(view_of(component), it.key(), file) + ": " + path + ": ";
          materials.scan_member(it.key(), it.value(), where, type_of(component));
        }
      });
  }

  // The remote configuration the analytics service hands out: texts by key.
  void check_services() {
    const auto file = root / "services" / "remote_config.json";
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;  // optional: the configuration is then empty
    try {
      require_inside_content(root, file);
      const Json config = read_json_file(file);
      if (!config.is_object()) {
        report.add(file.string() + ": expected an object of settings by key, found " + json_kind(config));
        return;
      }
      for (auto it = config.begin(); it != config.end(); ++it)
        if (!it.value().is_string() && !it.value().is_number() && !it.value().is_boolean())
          report.add(file.string() + ": " + it.key() + ": expected a text, a number or true/false, found " +
                     json_kind(it.value()));
    } catch (const std::exception& e) {
      report.add(e.what());
    }
  }

  // A game check that stops with a content error names it like any fault. One that stops on
  // anything else has most likely tripped over broken content reported above, in a message
  // that names nothing; it is given only when there is no such fault to explain it.
  void run_game_checks(bool at_start) {
    std::vector<std::string> stopped;
    for (auto& [name, entry] : checks()) {
      if (at_start && entry.when != CheckWhen::every_start) continue;
      const ContentCheck& check = entry.check;
      std::vector<std::string> found;
      try {
        check(assets, *scenes, found);
      } catch (const ContentError& e) {
        found.push_back(name + ": " + e.what());
      } catch (const std::exception& e) {
        stopped.push_back(name + ": stopped: " + e.what());
      }
      report.add_all(std::move(found));
    }
    if (report.empty()) report.add_all(std::move(stopped));
  }
};

}  // namespace

void add_content_check(std::string name, ContentCheck check, CheckWhen when) {
  checks()[std::move(name)] = GameCheck{std::move(check), when};
}

namespace {

bool is_content_folder(const std::filesystem::path& content_root, Report& report) {
  std::error_code ec;
  if (std::filesystem::is_directory(content_root, ec)) return true;
  report.add(content_root.string() + ": not a content folder");
  return false;
}

}  // namespace

std::vector<std::string> check_content(const std::filesystem::path& content_root) {
  register_engine_components();
  Report report;
  if (!is_content_folder(content_root, report)) return report.take();
  Checker checker{content_root, report};
  checker.check_assets();
  checker.check_scenes();
  checker.check_texts();
  checker.check_materials();
  checker.check_services();
  checker.run_game_checks(false);
  return report.take();
}

std::vector<std::string> check_content_at_start(const std::filesystem::path& content_root) {
  register_engine_components();
  Report report;
  if (!is_content_folder(content_root, report)) return report.take();
  Checker checker{content_root, report};
  checker.check_assets();
  try {
    checker.scenes = std::make_unique<SceneFiles>(content_root, checker.assets);
    checker.scenes->keep_what_is_read(true);  // the game's checks each go through the maps
  } catch (const std::exception& e) {
    report.add(e.what());
    return report.take();
  }
  checker.check_texts();
  checker.check_services();
  checker.run_game_checks(true);
  return report.take();
}

}  // namespace engine
