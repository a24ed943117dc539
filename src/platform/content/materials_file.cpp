/*
 * Reads the material table from its JSON file into a map from name to tint, checking the outer
 * shape first and stopping at the first fault.
 */
#include "platform/content/materials_file.hpp"

#include "platform/content/fields.hpp"
#include "platform/content/json_internal.hpp"

namespace engine {

std::map<std::string, Color> read_materials(const std::filesystem::path& file) {
  const Json doc = read_json_file(file);
  LoadContext context;
  context.file = file.string();
  if (!doc.is_object() || !doc.contains("materials") || !doc["materials"].is_object())
    context.fail("expected { \"materials\": { \"Name\": \"#rrggbb\", … } }");
  // Other keys are refused, so a misspelled one is not silently ignored.
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "materials" && it.key() != "comment") {
      FieldScope scope(context, it.key());
      context.fail("unknown key");
    }
  std::map<std::string, Color> table;
  for (auto& [name, value] : doc["materials"].items()) {
    FieldScope scope(context, "materials." + name);
    if (name.empty()) context.fail("a material needs a name");
    // table[name] adds a default Color first, which the codec then fills in place.
    Codec<Color>::read(table[name], view_of(value), context);
  }
  return table;
}

}  // namespace engine
