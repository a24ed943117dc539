#pragma once
// A data asset: authored values (tables, catalogues) loaded from content/assets by resource path.

#include <string>

namespace engine {

class Asset {
 public:
  virtual ~Asset() = default;
  const std::string& asset_path() const { return asset_path_; }

 private:
  friend class AssetDatabase;
  std::string asset_path_;
};

}  // namespace engine
