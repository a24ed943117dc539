#pragma once
// Materials are names of tints (content/materials.json maps each to a colour). A mesh takes the
// tint of its first non-empty material; a name the table lacks is logged once and tints
// nothing, so a typo shows as an untinted sprite rather than a stopped game.
//
//   { "materials": { "Wood": "#b7794a", "Glass": [0.8, 0.9, 1.0, 0.6] } }

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/content/content_refs.hpp"
#include "platform/engine/math.hpp"

namespace engine::desktop {

class MaterialTable {
 public:
  MaterialTable() = default;
  // The table of a content folder (its materials.json). A missing file is an empty table; a
  // broken one, or a link out of the content folder, is logged and read as empty.
  static MaterialTable load(const std::filesystem::path& content_root);

  void set(std::string name, Color colour) { colours_[std::move(name)] = colour; }
  Color tint(const std::vector<MaterialRef>& materials);
  Color tint(const std::string& material) { return tint(std::vector<MaterialRef>{material}); }
  bool contains(const std::string& name) const { return colours_.count(name) != 0; }

 private:
  std::map<std::string, Color> colours_;
  std::set<std::string> reported_;
};

}  // namespace engine::desktop
