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

  // Resource paths of every asset file, for the content check.
  std::vector<std::string> all_paths() const;
  void clear_cache() { cache_.clear(); }

 private:
  std::filesystem::path file_of(const std::string& path) const;
  std::filesystem::path root_;
  std::map<std::string, std::shared_ptr<Asset>> cache_;
  std::vector<std::string> loading_;  // to report reference cycles
};

}  // namespace engine
