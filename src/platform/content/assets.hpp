#pragma once
// The asset database: data assets by resource path. "NumberWrapper" is the file
// content/assets/NumberWrapper.json, whose "type" names a registered asset class and whose
// other keys are that class's authored fields. Assets load once and are shared read-only.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/content/asset.hpp"
#include "platform/content/content_error.hpp"

namespace engine {

class AssetDatabase {
 public:
  explicit AssetDatabase(std::filesystem::path content_root);

  const std::filesystem::path& content_root() const { return root_; }
  std::filesystem::path assets_folder() const { return root_ / "assets"; }

  // Throws ContentError (naming the file and field) when the asset is missing or broken, or is
  // not of the expected type.
  std::shared_ptr<const Asset> load(const std::string& path, const std::type_info& expected);
  template <class T>
  std::shared_ptr<const T> load(const std::string& path) {
    return std::static_pointer_cast<const T>(load(path, typeid(T)));
  }
  // Like load, but an absent asset gives null instead of an error.
  template <class T>
  std::shared_ptr<const T> try_load(const std::string& path) {
    if (!exists(path)) return nullptr;
    return load<T>(path);
  }
  bool exists(const std::string& path) const;
  // The file of a resource path; throws ContentError for a path that leaves the assets folder.
  std::filesystem::path file_of(const std::string& path) const;

  // Resource paths of every asset file, for the content check.
  std::vector<std::string> all_paths() const;
  // Every asset of type T that loads, for the game's checks: the ones that do not load are the
  // asset check's to report, once, under their own file.
  template <class T>
  std::vector<std::shared_ptr<const T>> all_of_type() {
    std::vector<std::shared_ptr<const T>> out;
    for (const auto& path : all_paths()) {
      std::shared_ptr<const Asset> asset;
      try {
        asset = load(path, typeid(Asset));
      } catch (const ContentError&) {
        continue;
      }
      if (auto typed = std::dynamic_pointer_cast<const T>(asset)) out.push_back(std::move(typed));
    }
    return out;
  }

  // While on, a reference to an asset whose own file already failed to load reads as none
  // instead of failing again, so the content check reports that fault once and still checks
  // the rest of the scene that refers to it.
  void set_broken_references_read_as_none(bool on) { broken_as_none_ = on; }
  bool has_failed(const std::string& path) const { return failures_.count(path) != 0; }

  void clear_cache() {
    cache_.clear();
    failures_.clear();
  }

 private:
  std::shared_ptr<Asset> build(const std::string& path);
  std::filesystem::path root_;
  std::map<std::string, std::shared_ptr<Asset>> cache_;
  std::map<std::string, std::string> failures_;  // resource path -> its fault, loaded once
  std::vector<std::string> loading_;             // to report reference cycles
  bool broken_as_none_ = false;
};

}  // namespace engine
