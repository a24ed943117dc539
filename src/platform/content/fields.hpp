#pragma once
// Authored fields. Every component, data asset and record lists its authored fields once, in a
// static reflect() function:
//
//   static void reflect(engine::Fields<SceneController>& f) {
//     f.add("progressBar", &SceneController::progressBar)
//      .add("progressAnimationMultiplier", &SceneController::progressAnimationMultiplier).non_negative()
//      .add("loadingPanel", &SceneController::loadingPanel).optional();
//   }
//
// A field is required: a file that leaves it out is an error naming the field, because a
// forgotten price must not quietly become a free level. A required reference to an object or a
// component must also name one (not null, not ""): the component cannot do its work without it,
// so a scene that leaves it empty is refused where it is loaded, naming file, object and field.
// optional() lets the file leave the field out (or a reference empty), and the field then keeps
// the value the class initialises it with; an empty optional reference makes its handler do
// nothing. Number fields may declare
// the values that make sense: non_negative(), at_least(x), at_most(x), range(min, max); on a
// list of numbers the range holds for every element. check(rule) adds a rule of the field's
// own, check_against_record(rule) one that reads the rest of the record as well. Whatever the declaration, a float
// field holds only finite values a float can carry, an int field only whole numbers an int can carry, and an enum field
// only the values its EnumNames table lists (by name or by number).
//
// The loader fills the fields from JSON and the stores serialise records through the same list.
// Supported field types: bool, int, float, double, std::string, enums, Vec2, Vec3, Color,
// sprite, sound and material names (SpriteRef, SoundRef, MaterialRef: texts in the files, found
// by the content check through their type), std::vector of any of these, references to scene
// objects and components (Ref<T>, by object path), data assets (std::shared_ptr<const T>, by
// resource path) and records (any type with its own reflect()).

#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/content/asset.hpp"
#include "platform/content/content_error.hpp"
#include "platform/content/content_path.hpp"
#include "platform/content/content_refs.hpp"
#include "platform/content/json_value.hpp"
#include "platform/engine/component.hpp"
#include "platform/engine/math.hpp"
#include "platform/engine/ref.hpp"

namespace engine {

class LoadContext;
class ContentRefWalk;

// The values a number field accepts, both ends included.
struct NumberRange {
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
};

struct FieldInfo {
  std::string name;
  bool required = true;
  NumberRange range;
  // A rule over the whole value that a range cannot say; it reports through context.fail.
  std::function<void(const void* value, LoadContext& context)> rule;
  // A rule of the field that needs other fields of its record too (a transition naming a
  // state of the list beside it): run once every field is read, with the context at this field.
  std::function<void(const void* record, LoadContext& context)> record_rule;
  std::function<void(const FieldInfo& self, void* target, JsonView value, LoadContext& context)> read;
  std::function<void(const void* target, JsonOut out)> write;
  // Reports every sprite, sound and material the field's value names.
  std::function<void(const void* target, ContentRefWalk& walk)> walk_refs;
};

template <class T>
class Fields;

template <class T>
concept Reflected = requires(Fields<T>& f) {
  T::reflect(f);
};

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

inline const char* json_kind(JsonView value) { return value.kind(); }
// A number as an error message shows it: the shortest text that reads back as the same value.
std::string number_text(double value);
std::string number_text(float value);
// "a.b[2].c" from its parts.
std::string join_field_path(const std::vector<std::string>& parts);

// --- codecs ------------------------------------------------------------------------------------

// The names of an enum's values. Every enum that content sets needs its table: the loader takes
// a name or the number of a listed value, and nothing else.
//
//   template <> struct engine::EnumNames<Mood> {
//     static constexpr std::pair<const char*, int> names[] = {{"calm", 0}, {"cross", 1}};
//     static constexpr std::size_t count = 2;
//   };
template <class E>
struct EnumNames {
  static constexpr std::pair<const char*, int>* names = nullptr;
  static constexpr std::size_t count = 0;
};

template <class V>
struct Codec;

template <>
struct Codec<bool> {
  static void read(bool& out, JsonView v, LoadContext& c) {
    if (!v.is_bool()) c.fail(std::string("expected true or false, found ") + json_kind(v));
    out = v.as_bool();
  }
  static void write(const bool& v, JsonOut out) { out.set_bool(v); }
};

// A whole number an int holds; anything else (a fraction, 4294967299, 1e300) is an error,
// checked before any conversion.
int read_int(JsonView v, LoadContext& c);
// A finite number no larger in size than `largest`.
double read_finite(JsonView v, double largest, LoadContext& c);

template <>
struct Codec<int> {
  static void read(int& out, JsonView v, LoadContext& c) { out = read_int(v, c); }
  static void write(const int& v, JsonOut out) { out.set_int(v); }
};

template <class F>
requires std::is_floating_point_v<F>
struct Codec<F> {
  static void read(F& out, JsonView v, LoadContext& c) {
    out = static_cast<F>(read_finite(v, static_cast<double>(std::numeric_limits<F>::max()), c));
  }
  static void write(const F& v, JsonOut out) { out.set_number(static_cast<double>(v)); }
};

template <>
struct Codec<std::string> {
  static void read(std::string& out, JsonView v, LoadContext& c) {
    if (!v.is_string()) c.fail(std::string("expected a text, found ") + json_kind(v));
    out = v.as_string();
  }
  static void write(const std::string& v, JsonOut out) { out.set_text(v); }
};

template <ContentRefKind K>
struct Codec<ContentRef<K>> {
  static void read(ContentRef<K>& out, JsonView v, LoadContext& c) {
    static constexpr const char* what[] = {"a sprite", "a sound", "a material"};
    if (!v.is_string())
      c.fail(std::string("expected a text naming ") + what[static_cast<int>(K)] + ", found " + json_kind(v));
    const std::string name = v.as_string();
    // Pictures and sounds are files under their content folder; a name never leaves it.
    if (K != ContentRefKind::material && !name.empty() && !is_inside_path(name))
      c.fail("\"" + name + "\" leaves its content folder");
    out = name;
  }
  static void write(const ContentRef<K>& v, JsonOut out) { out.set_text(v.name()); }
};

int read_enum(JsonView v, const std::pair<const char*, int>* names, std::size_t count, LoadContext& c);

template <class E>
requires std::is_enum_v<E>
struct Codec<E> {
  static void read(E& out, JsonView v, LoadContext& c) {
    static_assert(EnumNames<E>::count > 0, "an enum field needs the EnumNames table of its values");
    out = static_cast<E>(read_enum(v, EnumNames<E>::names, EnumNames<E>::count, c));
  }
  static void write(const E& v, JsonOut out) { out.set_int(static_cast<int>(v)); }
};

void read_floats(float* out, std::size_t count, JsonView v, LoadContext& c, const char* what);
void write_floats(const float* values, std::size_t count, JsonOut out);

template <>
struct Codec<Vec2> {
  static void read(Vec2& out, JsonView v, LoadContext& c) { read_floats(&out.x, 2, v, c, "[x, y]"); }
  static void write(const Vec2& v, JsonOut out) { write_floats(&v.x, 2, out); }
};
template <>
struct Codec<Vec3> {
  static void read(Vec3& out, JsonView v, LoadContext& c) {
    if (v.is_array() && v.size() == 2) {
      read_floats(&out.x, 2, v, c, "[x, y] or [x, y, z]");
      out.z = 0;
      return;
    }
    read_floats(&out.x, 3, v, c, "[x, y] or [x, y, z]");
  }
  static void write(const Vec3& v, JsonOut out) { write_floats(&v.x, 3, out); }
};
template <>
struct Codec<Color> {
  static void read(Color& out, JsonView v, LoadContext& c);
  static void write(const Color& v, JsonOut out) { write_floats(&v.r, 4, out); }
};

template <class V>
struct Codec<std::vector<V>> {
  static void read(std::vector<V>& out, JsonView v, LoadContext& c) {
    if (!v.is_array()) c.fail(std::string("expected a list, found ") + json_kind(v));
    out.clear();
    out.resize(v.size());  // sized once: deferred references point into the elements
    for (std::size_t i = 0; i < v.size(); ++i) {
      FieldScope scope(c, "[" + std::to_string(i) + "]");
      Codec<V>::read(out[i], v[i], c);
    }
  }
  static void write(const std::vector<V>& v, JsonOut out) {
    out.make_list();
    for (auto& e : v) Codec<V>::write(e, out.append());
  }
};

// Refuses an empty reference (null or "") of a field that must hold one.
void require_object_reference(JsonView v, LoadContext& c);

template <class M>
inline constexpr bool is_object_reference_v = false;
template <class T>
inline constexpr bool is_object_reference_v<Ref<T>> = true;

// Resolves a reference once the scene exists; defined with the object model.
void defer_object_reference(LoadContext& c, JsonView v, std::function<void(GameObject*)> assign);
std::string object_path_of(const GameObject* object);
// A reference as the files write it: its path, or null for none.
void write_path(const std::string& path, JsonOut out);

template <>
struct Codec<Ref<GameObject>> {
  static void read(Ref<GameObject>& out, JsonView v, LoadContext& c) {
    defer_object_reference(c, v, [&out](GameObject* o) { out = o; });
  }
  static void write(const Ref<GameObject>& v, JsonOut out) {
    write_path(v ? object_path_of(v.get()) : std::string(), out);
  }
};

// A reference to a component: the first component of that type on the object at the path.
Component* first_component_of(GameObject* object, const std::function<bool(Component*)>& is_type);
std::string object_path_of_component(const Component* component);

template <class T>
requires std::is_base_of_v<Component, T>
struct Codec<Ref<T>> {
  static void read(Ref<T>& out, JsonView v, LoadContext& c) {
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
  static void write(const Ref<T>& v, JsonOut out) {
    write_path(v ? object_path_of_component(v.get()) : std::string(), out);
  }
};

std::shared_ptr<const Asset> load_asset_reference(LoadContext& c, JsonView v, const std::type_info& expected_type);
std::string asset_path_of(const Asset* asset);

template <class T>
requires std::is_base_of_v<Asset, T>
struct Codec<std::shared_ptr<const T>> {
  static void read(std::shared_ptr<const T>& out, JsonView v, LoadContext& c) {
    out = std::dynamic_pointer_cast<const T>(load_asset_reference(c, v, typeid(T)));
  }
  static void write(const std::shared_ptr<const T>& v, JsonOut out) {
    write_path(v ? asset_path_of(v.get()) : std::string(), out);
  }
};

template <class T>
const std::vector<FieldInfo>& fields_of();

// Fills `target` from a JSON object: every key must be a known field and every required field
// must be there; "type" is skipped where the caller says so (components and assets carry their
// type name in it).
void read_fields(void* target, const std::vector<FieldInfo>& fields, JsonView object, LoadContext& c,
                 const std::vector<std::string>& keys_to_skip = {});
void write_fields(const void* target, const std::vector<FieldInfo>& fields, JsonOut out);

template <class T>
requires Reflected<T>
struct Codec<T> {
  static void read(T& out, JsonView v, LoadContext& c) {
    if (!v.is_object()) c.fail(std::string("expected an object, found ") + json_kind(v));
    read_fields(&out, fields_of<T>(), v, c);
  }
  static void write(const T& v, JsonOut out) { write_fields(&v, fields_of<T>(), out); }
};

// --- ranges -------------------------------------------------------------------------------------

template <class M>
inline constexpr bool is_number_field_v = std::is_arithmetic_v<M> && !std::is_same_v<M, bool>;
template <class M>
inline constexpr bool is_number_list_v = false;
template <class N>
inline constexpr bool is_number_list_v<std::vector<N>> = is_number_field_v<N>;
template <class M>
concept RangedField = is_number_field_v<M> || is_number_list_v<M>;

void check_number_range(double value, const NumberRange& range, LoadContext& c, bool single_precision = false);

template <class M>
requires RangedField<M>
void check_range(const M& value, const NumberRange& range, LoadContext& c) {
  if constexpr (is_number_field_v<M>) {
    check_number_range(static_cast<double>(value), range, c, std::is_same_v<M, float>);
  } else {
    for (std::size_t i = 0; i < value.size(); ++i) {
      FieldScope scope(c, "[" + std::to_string(i) + "]");
      check_number_range(static_cast<double>(value[i]), range, c, std::is_same_v<typename M::value_type, float>);
    }
  }
}

// --- finding sprites, sounds and materials ------------------------------------------------------

// Walks the values of reflected fields, records and lists within, and reports every non-empty
// sprite, sound and material name with the path of the field that holds it. References to
// other assets are not followed: each asset is walked on its own.
class ContentRefWalk {
 public:
  using Found = std::function<void(ContentRefKind kind, const std::string& name, const std::string& field_path)>;
  explicit ContentRefWalk(Found found) : found_(std::move(found)) {}

  void push(std::string part) { path_.push_back(std::move(part)); }
  void pop() { path_.pop_back(); }
  void report(ContentRefKind kind, const std::string& name) { found_(kind, name, join_field_path(path_)); }

 private:
  std::vector<std::string> path_;
  Found found_;
};

void walk_content_refs(const void* target, const std::vector<FieldInfo>& fields, ContentRefWalk& walk);

template <class V>
inline constexpr bool is_content_ref_v = false;
template <ContentRefKind K>
inline constexpr bool is_content_ref_v<ContentRef<K>> = true;
template <class V>
inline constexpr bool is_list_v = false;
template <class E>
inline constexpr bool is_list_v<std::vector<E>> = true;

template <class V>
void walk_value(const V& value, ContentRefWalk& walk) {
  if constexpr (is_content_ref_v<V>) {
    if (!value.empty()) walk.report(V::kind, value.name());
  } else if constexpr (is_list_v<V>) {
    for (std::size_t i = 0; i < value.size(); ++i) {
      walk.push("[" + std::to_string(i) + "]");
      walk_value(value[i], walk);
      walk.pop();
    }
  } else if constexpr (Reflected<V>) {
    walk_content_refs(&value, fields_of<V>(), walk);
  }
}

// --- the field list ------------------------------------------------------------------------------

template <class T, class M>
class FieldDeclaration;

template <class T>
class Fields {
 public:
  template <class M, class C>
  requires std::is_base_of_v<C, T> FieldDeclaration<T, M> add(const char* name, M C::*member) {
    FieldInfo info;
    info.name = name;
    info.read = [member](const FieldInfo& self, void* target, JsonView value, LoadContext& c) {
      FieldScope scope(c, self.name);
      M& field = static_cast<T*>(target)->*member;
      if constexpr (is_object_reference_v<M>)
        if (self.required) require_object_reference(value, c);
      Codec<M>::read(field, value, c);
      if constexpr (RangedField<M>) check_range(field, self.range, c);
      if (self.rule) self.rule(&field, c);
    };
    info.write = [member](const void* target, JsonOut out) {
      Codec<M>::write(static_cast<const T*>(target)->*member, out);
    };
    info.walk_refs = [member](const void* target, ContentRefWalk& walk) {
      walk_value(static_cast<const T*>(target)->*member, walk);
    };
    list.push_back(std::move(info));
    return FieldDeclaration<T, M>(*this, list.size() - 1);
  }
  std::vector<FieldInfo> list;
};

// What add() returns: the place to say what the field just added accepts, and the way on to
// the next field.
template <class T, class M>
class FieldDeclaration {
 public:
  FieldDeclaration(Fields<T>& fields, std::size_t index) : fields_(fields), index_(index) {}

  // The file may leave the field out; it then keeps the value the class initialises it with.
  FieldDeclaration& optional() {
    info().required = false;
    return *this;
  }
  FieldDeclaration& at_least(double min) requires RangedField<M> {
    info().range.min = min;
    return *this;
  }
  FieldDeclaration& at_most(double max) requires RangedField<M> {
    info().range.max = max;
    return *this;
  }
  FieldDeclaration& non_negative() requires RangedField<M> { return at_least(0); }
  FieldDeclaration& range(double min, double max) requires RangedField<M> { return at_least(min).at_most(max); }
  // A rule of its own, run on the value once it is read, with the context at this field.
  FieldDeclaration& check(std::function<void(const M& value, LoadContext& c)> rule) {
    info().rule = [rule = std::move(rule)](const void* value, LoadContext& c) {
      rule(*static_cast<const M*>(value), c);
    };
    return *this;
  }
  // A rule that reads other fields of the record as well, run once all of them are read.
  FieldDeclaration& check_against_record(std::function<void(const T& record, LoadContext& c)> rule) {
    info().record_rule = [rule = std::move(rule)](const void* record, LoadContext& c) {
      rule(*static_cast<const T*>(record), c);
    };
    return *this;
  }

  template <class N, class C>
  requires std::is_base_of_v<C, T> FieldDeclaration<T, N> add(const char* name, N C::*member) {
    return fields_.add(name, member);
  }

 private:
  FieldInfo& info() { return fields_.list[index_]; }
  Fields<T>& fields_;
  std::size_t index_;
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
std::string write_record_text(const void* record, const std::vector<FieldInfo>& fields);
void read_record_text(void* record, const std::vector<FieldInfo>& fields, const std::string& text,
                      const std::string& what);

template <class T>
std::string record_to_json(const T& record) {
  return write_record_text(&record, fields_of<T>());
}
// Throws ContentError when the text is not a record of this shape.
template <class T>
T record_from_json(const std::string& text, const std::string& what) {
  T record{};
  read_record_text(&record, fields_of<T>(), text, what);
  return record;
}

}  // namespace engine
