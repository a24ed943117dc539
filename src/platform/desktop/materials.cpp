#include "platform/desktop/materials.hpp"

#include "platform/content/content_file.hpp"
#include "platform/content/materials_file.hpp"
#include "platform/services/log.hpp"

namespace engine::desktop {

MaterialTable MaterialTable::load(const std::filesystem::path& content_root) {
  MaterialTable table;
  const auto file = content_root / "materials.json";
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return table;
  try {
    require_inside_content(content_root, file);
    for (auto& [name, colour] : read_materials(file)) table.set(name, colour);
  } catch (const std::exception& e) {
    log::error(std::string("materials: ") + e.what() + "; meshes are drawn untinted");
    return MaterialTable{};
  }
  return table;
}

Color MaterialTable::tint(const std::vector<MaterialRef>& materials) {
  for (const std::string& name : materials) {
    if (name.empty()) continue;
    if (auto it = colours_.find(name); it != colours_.end()) return it->second;
    if (reported_.insert(name).second)
      log::warning("material \"" + name + "\" is not in content/materials.json; drawn untinted");
    // An unknown name ends the search: for "", "Wod", "Wood" the result is untinted even if Wood
    // is known.
    return Color{};
  }
  return Color{};
}

}  // namespace engine::desktop
