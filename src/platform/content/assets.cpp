#include "platform/content/assets.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/content/content_file.hpp"
#include "platform/content/content_path.hpp"
#include "platform/content/json_internal.hpp"
#include "platform/content/registry.hpp"

namespace engine {

AssetDatabase::AssetDatabase(std::filesystem::path content_root) : root_(std::move(content_root)) {
  register_engine_components();
}

std::filesystem::path AssetDatabase::file_of(const std::string& path) const {
  // Resource paths come from content; keep them inside the assets folder.
  if (!is_inside_path(path)) throw ContentError("asset \"" + path + "\": not a resource path inside the assets folder");
  return assets_folder() / (path + ".json");
}

bool AssetDatabase::exists(const std::string& path) const {
  try {
    // Anything by the name is the asset, to be refused for what it is when it is not a plain
    // file (a pipe, a device) rather than taken for missing.
    std::error_code ec;
    const auto file = file_of(path);
    return std::filesystem::exists(file, ec) && !std::filesystem::is_directory(file, ec);
  } catch (const ContentError&) {
    return false;
  }
}

std::shared_ptr<const Asset> AssetDatabase::load(const std::string& path, const std::type_info& expected) {
  auto& registry = AssetRegistry::instance();
  auto it = cache_.find(path);
  if (it == cache_.end()) {
    if (auto failed = failures_.find(path); failed != failures_.end()) {
      if (broken_as_none_) return nullptr;
      throw ContentError(failed->second);
    }
    // If A refers to B and B to A, the list holds A and B when A is asked for again, and the
    // recursion stops here.
    if (std::find(loading_.begin(), loading_.end(), path) != loading_.end())
      throw ContentError("asset \"" + path + "\" refers back to itself");
    std::shared_ptr<Asset> built;
    try {
      built = build(path);
    } catch (const ContentError& e) {
      // Only a fault of a file that is there sticks to its path; a missing file or a path
      // outside the folder is the fault of each field that names it.
      if (exists(path)) failures_[path] = e.what();
      throw;
    }
    it = cache_.emplace(path, std::move(built)).first;
  }
  const Asset& asset = *it->second;
  // The match is exact, so a class derived from the expected one is refused; asking for Asset
  // itself accepts any class. The typed load casts statically on the strength of this test. A
  // mismatch is not recorded as a failure, because the asset stays usable under its own type.
  if (expected != typeid(Asset) && typeid(asset) != expected) {
    const auto* expected_type = registry.find(expected);
    const std::string expected_name = expected_type ? expected_type->name : std::string("an asset");
    throw ContentError("asset \"" + path + "\" is a " + std::string(registry.name_of(asset)) + ", not a " +
                       expected_name);
  }
  return it->second;
}

std::shared_ptr<Asset> AssetDatabase::build(const std::string& path) {
  auto& registry = AssetRegistry::instance();
  const auto file = file_of(path);
  require_inside_content(root_, file);
  const Json json = read_json_file(file);
  LoadContext context;
  context.file = file.string();
  if (!json.is_object()) context.fail("an asset file holds one object");
  if (!json.contains("type") || !json["type"].is_string()) context.fail("missing \"type\" naming the asset class");
  const std::string type_name = json["type"].get<std::string>();
  const auto* type = registry.find(type_name);
  if (!type) {
    FieldScope scope(context, "type");
    context.fail("unknown asset type \"" + type_name + "\"");
  }
  context.load_asset = [this](const std::string& p, const std::type_info& t) { return load(p, t); };

  loading_.push_back(path);
  struct Done {
    std::vector<std::string>& loading;
    ~Done() { loading.pop_back(); }
  } done{loading_};
  auto asset = type->create();
  asset->asset_path_ = path;
  read_fields(asset.get(), *type->fields, view_of(json), context, {"type"});
  context.resolve_all(
      [&](const std::string&) -> GameObject* { context.fail("a data asset cannot refer to scene objects"); });
  return asset;
}

std::vector<std::string> AssetDatabase::all_paths() const {
  std::vector<std::string> out;
  std::error_code ec;
  const auto folder = assets_folder();
  if (!std::filesystem::is_directory(folder, ec)) return out;
  for (auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
    if (entry.is_directory(ec) || entry.path().extension() != ".json") continue;
    // By the name in the folder: a link is the asset of its own name, wherever it leads.
    auto relative = entry.path().lexically_relative(folder).replace_extension("");
    out.push_back(relative.generic_string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace engine
