#pragma once
// The JSON library behind JsonView, JsonOut and JsonDocument, for the engine's own .cpp files
// only: no header that game code includes may include this one.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/json_value.hpp"

namespace engine {

using Json = nlohmann::json;

struct JsonAccess {
  static JsonView view(const Json& value) { return JsonView(&value); }
  // Expects a view that is not empty.
  static const Json& json(JsonView view) { return *static_cast<const Json*>(view.node_); }
  static JsonOut out(Json& value) { return JsonOut(&value); }
  static Json& json(JsonOut out) { return *static_cast<Json*>(out.node_); }
  static JsonDocument document(Json value) {
    JsonDocument document;
    document.value_ = std::make_shared<const Json>(std::move(value));
    return document;
  }
  static const Json& json(const JsonDocument& document) { return *static_cast<const Json*>(document.value_.get()); }
  static std::shared_ptr<const void> share(const JsonDocument& document) { return document.value_; }
};

inline JsonView view_of(const Json& value) { return JsonAccess::view(value); }
inline const char* json_kind(const Json& value) { return view_of(value).kind(); }

// The library's value of a file or text, by the rules of platform/content/json_file.hpp.
Json read_json_file(const std::filesystem::path& file);
Json parse_json_text(std::string_view text, const std::string& file_name);

struct FieldInfo;
class LoadContext;
// read_fields (fields.hpp), with c.file set to file_of_key(key) while each field reads: a
// scene's patches may change single fields of a component another file authored, and each
// field's fault names the file that wrote it.
void read_fields_naming_files(void* target, const std::vector<FieldInfo>& fields, JsonView object, LoadContext& c,
                              const std::vector<std::string>& keys_to_skip,
                              const std::function<std::string(const std::string& key)>& file_of_key);

}  // namespace engine
