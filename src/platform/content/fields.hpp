#pragma once
// Authored fields. Every component, data asset and record lists its authored fields once, in a
// static reflect() function:
//
//   static void reflect(engine::Fields<SceneController>& f) {
//     f.add("progressBar", &SceneController::progressBar)
//      .add("progressAnimationMultiplier", &SceneController::progressAnimationMultiplier);
//   }
//
// The loader fills them from JSON and the stores serialise records through the same list.
// Supported field types: bool, int, float, double, std::string, enums (by number or name),
// Vec2, Vec3, Color, std::vector of any of these, references to scene objects and components
// (Ref<T>, by object path), data assets (std::shared_ptr<const T>, by resource path) and
// records (any type with its own reflect()).

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/asset.hpp"
#include "platform/content/content_error.hpp"
#include "platform/engine/component.hpp"
#include "platform/engine/math.hpp"
#include "platform/engine/ref.hpp"

namespace engine {

class LoadContext;

using Json = nlohmann::json;

struct FieldInfo {
  std::string name;
  std::function<void(void* target, const Json& value, LoadContext& context)> read;
  std::function<Json(const void* target)> write;
};

template <class T>
class Fields;

template <class T>
concept Reflected = requires(Fields<T>& f) { T::reflect(f); };

// --- what the loader knows while it reads -------------------------------------------------------

class LoadContext {
 public:
  // Where we are, for error messages: "file", "object path", "Component.field".
  std::string file;
  std::string object_path;
  std::vector<std::string> field_path;

  [[noreturn]] void fail(const std::string& problem) const;
  std::string where() const;

  // Object references are resolved once every object of the scene exists.
  using Resolver = std::function<GameObject*(const std::string& path)>;
  void defer(std::function<void(const Resolver&)> fixup) { fixups_.push_back(std::move(fixup)); }
  void resolve_all(const Resolver& resolver);

  // Data assets by resource path; null when this context has no asset database.
  std::function<std::shared_ptr<const Asset>(const std::string& path, const std::type_info& expected_type)> load_asset;

 private:
  std::vector<std::function<void(const Resolver&)>> fixups_;
};

// Scoped push of a field name onto the context's path.
struct FieldScope {
  LoadContext& context;
  FieldScope(LoadContext& c, std::string name) : context(c) { context.field_path.push_back(std::move(name)); }
  ~FieldScope() { context.field_path.pop_back(); }
};

const char* json_kind(const Json& value);

// --- codecs ------------------------------------------------------------------------------------

// Optional names for enums: specialise to read "female"/"male" as well as 0/1.
template <class E>
struct EnumNames {
  static constexpr std::pair<const char*, int>* names = nullptr;
  static constexpr std::size_t count = 0;
};

template <class V>
struct Codec;

template <>
struct Codec<bool> {
  static void read(bool& out, const Json& v, LoadContext& c) {
    if (!v.is_boolean()) c.fail(std::string("expected true or false, found ") + json_kind(v));
    out = v.get<bool>();
  }
  static Json write(const bool& v) { return v; }
};

template <>
struct Codec<int> {
  static void read(int& out, const Json& v, LoadContext& c) {
    if (v.is_number_integer()) {
      out = v.get<int>();
      return;
    }
    if (v.is_number_float() && v.get<double>() == static_cast<double>(static_cast<int>(v.get<double>()))) {
      out = static_cast<int>(v.get<double>());
      return;
    }
    c.fail(std::string("expected a whole number, found ") + json_kind(v));
  }
  static Json write(const int& v) { return v; }
};

template <class F>
  requires std::is_floating_point_v<F>
struct Codec<F> {
  static void read(F& out, const Json& v, LoadContext& c) {
    if (!v.is_number()) c.fail(std::string("expected a number, found ") + json_kind(v));
    out = v.get<F>();
  }
  static Json write(const F& v) { return v; }
};

template <>
struct Codec<std::string> {
  static void read(std::string& out, const Json& v, LoadContext& c) {
    if (!v.is_string()) c.fail(std::string("expected a text, found ") + json_kind(v));
    out = v.get<std::string>();
  }
  static Json write(const std::string& v) { return v; }
};

template <class E>
  requires std::is_enum_v<E>
struct Codec<E> {
  static void read(E& out, const Json& v, LoadContext& c) {
    if (v.is_number_integer()) {
      out = static_cast<E>(v.get<int>());
      return;
    }
    if (v.is_string()) {
      for (std::size_t i = 0; i < EnumNames<E>::count; ++i)
        if (v.get<std::string>() == EnumNames<E>::names[i].first) {
          out = static_cast<E>(EnumNames<E>::names[i].second);
          return;
        }
      c.fail("unknown value \"" + v.get<std::string>() + "\"");
    }
    c.fail(std::string("expected a number or a name, found ") + json_kind(v));
  }
  static Json write(const E& v) { return static_cast<int>(v); }
};

void read_floats(float* out, std::size_t count, const Json& v, LoadContext& c, const char* what);

template <>
struct Codec<Vec2> {
  static void read(Vec2& out, const Json& v, LoadContext& c) { read_floats(&out.x, 2, v, c, "[x, y]"); }
  static Json write(const Vec2& v) { return Json::array({v.x, v.y}); }
};
template <>
struct Codec<Vec3> {
  static void read(Vec3& out, const Json& v, LoadContext& c) {
    if (v.is_array() && v.size() == 2) {
      read_floats(&out.x, 2, v, c, "[x, y] or [x, y, z]");
      out.z = 0;
      return;
    }
    read_floats(&out.x, 3, v, c, "[x, y] or [x, y, z]");
  }
  static Json write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct Codec<Color> {
  static void read(Color& out, const Json& v, LoadContext& c);
  static Json write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
};

template <class V>
struct Codec<std::vector<V>> {
  static void read(std::vector<V>& out, const Json& v, LoadContext& c) {
    if (!v.is_array()) c.fail(std::string("expected a list, found ") + json_kind(v));
    out.clear();
    out.resize(v.size());  // sized once: deferred references point into the elements
    for (std::size_t i = 0; i < v.size(); ++i) {
      FieldScope scope(c, "[" + std::to_string(i) + "]");
      Codec<V>::read(out[i], v[i], c);
    }
  }
  static Json write(const std::vector<V>& v) {
    Json out = Json::array();
    for (auto& e : v) out.push_back(Codec<V>::write(e));
    return out;
  }
};

// Resolves a reference once the scene exists; defined with the object model.
void defer_object_reference(LoadContext& c, const Json& v, std::function<void(GameObject*)> assign);
std::string object_path_of(const GameObject* object);

template <>
struct Codec<Ref<GameObject>> {
  static void read(Ref<GameObject>& out, const Json& v, LoadContext& c) {
    defer_object_reference(c, v, [&out](GameObject* o) { out = o; });
  }
  static Json write(const Ref<GameObject>& v) { return v ? Json(object_path_of(v.get())) : Json(nullptr); }
};

// A reference to a component: the first component of that type on the object at the path.
Component* first_component_of(GameObject* object, const std::function<bool(Component*)>& is_type);
std::string object_path_of_component(const Component* component);

template <class T>
  requires std::is_base_of_v<Component, T>
struct Codec<Ref<T>> {
  static void read(Ref<T>& out, const Json& v, LoadContext& c) {
    std::string where = c.where();
    defer_object_reference(c, v, [&out, where](GameObject* o) {
      if (!o) {
        out = nullptr;
        return;
      }
      auto* component = first_component_of(o, [](Component* x) { return dynamic_cast<T*>(x) != nullptr; });
      if (!component)
        throw ContentError(where + ": the object " + object_path_of(o) + " has no component of the referenced type");
      out = dynamic_cast<T*>(component);
    });
  }
  static Json write(const Ref<T>& v) { return v ? Json(object_path_of_component(v.get())) : Json(nullptr); }
};

std::shared_ptr<const Asset> load_asset_reference(LoadContext& c, const Json& v, const std::type_info& expected_type);
std::string asset_path_of(const Asset* asset);

template <class T>
  requires std::is_base_of_v<Asset, T>
struct Codec<std::shared_ptr<const T>> {
  static void read(std::shared_ptr<const T>& out, const Json& v, LoadContext& c) {
    out = std::dynamic_pointer_cast<const T>(load_asset_reference(c, v, typeid(T)));
  }
  static Json write(const std::shared_ptr<const T>& v) { return v ? Json(asset_path_of(v.get())) : Json(nullptr); }
};

template <class T>
const std::vector<FieldInfo>& fields_of();

// Fills `target` from a JSON object: every key must be a known field; "type" is skipped
// where the caller says so (components and assets carry their type name in it).
void read_fields(void* target, const std::vector<FieldInfo>& fields, const Json& object, LoadContext& c,
                 const std::vector<std::string>& keys_to_skip = {});
Json write_fields(const void* target, const std::vector<FieldInfo>& fields);

template <class T>
  requires Reflected<T>
struct Codec<T> {
  static void read(T& out, const Json& v, LoadContext& c) {
    if (!v.is_object()) c.fail(std::string("expected an object, found ") + json_kind(v));
    read_fields(&out, fields_of<T>(), v, c);
  }
  static Json write(const T& v) { return write_fields(&v, fields_of<T>()); }
};

// --- the field list ------------------------------------------------------------------------------

template <class T>
class Fields {
 public:
  template <class M, class C>
    requires std::is_base_of_v<C, T>
  Fields& add(const char* name, M C::*member) {
    FieldInfo info;
    info.name = name;
    info.read = [member, field = std::string(name)](void* target, const Json& value, LoadContext& c) {
      FieldScope scope(c, field);
      Codec<M>::read(static_cast<T*>(target)->*member, value, c);
    };
    info.write = [member](const void* target) { return Codec<M>::write(static_cast<const T*>(target)->*member); };
    list.push_back(std::move(info));
    return *this;
  }
  std::vector<FieldInfo> list;
};

template <class T>
const std::vector<FieldInfo>& fields_of() {
  static const std::vector<FieldInfo> list = [] {
    Fields<T> f;
    if constexpr (Reflected<T>) T::reflect(f);
    return std::move(f.list);
  }();
  return list;
}

// Records to and from JSON text, for the save store.
template <class T>
std::string record_to_json(const T& record) {
  return write_fields(&record, fields_of<T>()).dump();
}
// Throws ContentError when the text is not a record of this shape.
template <class T>
T record_from_json(const std::string& text, const std::string& what) {
  T record{};
  LoadContext c;
  c.file = what;
  Json parsed = Json::parse(text, nullptr, false);
  if (parsed.is_discarded()) c.fail("not valid JSON");
  Codec<T>::read(record, parsed, c);
  return record;
}

}  // namespace engine
