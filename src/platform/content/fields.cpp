#include "platform/content/fields.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "platform/content/json_internal.hpp"
#include "platform/engine/component.hpp"
#include "platform/engine/game_object.hpp"

namespace engine {

// Index parts attach without a dot: "items", "[2]", "price" gives "items[2].price".
std::string join_field_path(const std::vector<std::string>& parts) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const auto& part = parts[i];
    if (i > 0 && (part.empty() || part.front() != '[')) out += '.';
    out += part;
  }
  return out;
}

// Empty parts are left out, so a fault in a data asset, which has no object path, reads as file
// and field only.
std::string LoadContext::where() const {
  std::string out = file.empty() ? "(content)" : file;
  if (!object_path.empty()) out += ": " + object_path;
  if (!field_path.empty()) out += ": " + join_field_path(field_path);
  return out;
}

void LoadContext::fail(const std::string& problem) const { throw ContentError(where() + ": " + problem); }

void LoadContext::resolve_all(const Resolver& resolver) {
  // The queue is emptied before anything runs, so each fixup runs at most once, and one that
  // defers more work does not grow the list being walked. If a fixup throws, the rest are dropped.
  auto fixups = std::move(fixups_);
  fixups_.clear();
  for (auto& fixup : fixups) fixup(resolver);
}

namespace {
template <class F>
std::string shortest_text(F value) {
  // Without a precision, to_chars gives the shortest text that reads back as the same value. That
  // is at most 24 characters for a double, so the buffer cannot run out.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}
}  // namespace

std::string number_text(double value) { return shortest_text(value); }
std::string number_text(float value) { return shortest_text(value); }

namespace {
std::string json_number_text(const Json& v) {
  // The unsigned test comes first because is_number_integer is also true for unsigned values;
  // 18446744073709551615 read as signed would print as -1.
  if (v.is_number_unsigned()) return std::to_string(v.get<std::uint64_t>());
  if (v.is_number_integer()) return std::to_string(v.get<std::int64_t>());
  return number_text(v.get<double>());
}
}  // namespace

// Accepts a number written with a fraction if it is whole: 3.0 reads as 3, while 3.5 fails. Values
// outside int fail instead of wrapping, so 2147483648 is refused.
int read_int(JsonView view, LoadContext& c) {
  const Json& v = JsonAccess::json(view);
  constexpr auto lowest = std::numeric_limits<int>::min();
  constexpr auto highest = std::numeric_limits<int>::max();
  const auto out_of_range = [&] {
    c.fail("expected a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest) + ", found " +
           json_number_text(v));
  };
  if (v.is_number_unsigned()) {
    if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(highest)) out_of_range();
    return static_cast<int>(v.get<std::uint64_t>());
  }
  if (v.is_number_integer()) {
    const auto value = v.get<std::int64_t>();
    if (value < lowest || value > highest) out_of_range();
    return static_cast<int>(value);
  }
  if (v.is_number_float()) {
    // Compared as a double first: converting a value an int cannot hold is undefined.
    const double value = v.get<double>();
    if (!std::isfinite(value) || value != std::trunc(value))
      c.fail("expected a whole number, found " + number_text(value));
    // A double holds both int limits exactly, so this comparison loses nothing at the edges.
    if (value < static_cast<double>(lowest) || value > static_cast<double>(highest)) out_of_range();
    return static_cast<int>(value);
  }
  c.fail(std::string("expected a whole number, found ") + json_kind(v));
}

// The limit applies to the magnitude, so it bounds negative numbers too. A caller that narrows the
// result passes the largest value its own type can hold.
double read_finite(JsonView view, double largest, LoadContext& c) {
  const Json& v = JsonAccess::json(view);
  if (!v.is_number()) c.fail(std::string("expected a number, found ") + json_kind(v));
  const double value = v.get<double>();
  if (!std::isfinite(value)) c.fail("expected a finite number");
  if (std::fabs(value) > largest)
    c.fail("the number " + number_text(value) + " is too large: at most " + number_text(largest) + " fits");
  return value;
}

// Accepts an entry's exact name, case included, or its number, and returns the number. A number
// that no entry lists fails even if it fits an int.
int read_enum(JsonView view, const std::pair<const char*, int>* names, std::size_t count, LoadContext& c) {
  const Json& v = JsonAccess::json(view);
  const auto choices = [&] {
    std::string out;
    for (std::size_t i = 0; i < count; ++i)
      out += (i ? ", \"" : "\"") + std::string(names[i].first) + "\" (" + std::to_string(names[i].second) + ")";
    return out;
  };
  if (v.is_string()) {
    for (std::size_t i = 0; i < count; ++i)
      if (v.get<std::string>() == names[i].first) return names[i].second;
    c.fail("unknown value \"" + v.get<std::string>() + "\", expected one of " + choices());
  }
  if (v.is_number_integer()) {
    // Checked before the signed comparison below, where a huge unsigned value would wrap:
    // 18446744073709551615 would match an entry of -1.
    const bool fits = v.is_number_unsigned()
                          ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                          : v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                v.get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (fits)
      for (std::size_t i = 0; i < count; ++i)
        if (v.get<std::int64_t>() == names[i].second) return names[i].second;
    c.fail("unknown value " + json_number_text(v) + ", expected one of " + choices());
  }
  c.fail(std::string("expected a name or a number, found ") + json_kind(v));
}

// Both bounds are inclusive, and an infinite bound leaves that side open. NaN fails the first
// comparison and is therefore reported. A range from 0 to infinity gives "must be at least 0",
// without naming the open side.
void check_number_range(double value, const NumberRange& range, LoadContext& c, bool single_precision) {
  if (value >= range.min && value <= range.max) return;
  // A float shows as it was written, not with the digits of its double.
  const std::string found = single_precision ? number_text(static_cast<float>(value)) : number_text(value);
  if (range.max == std::numeric_limits<double>::infinity())
    c.fail("must be at least " + number_text(range.min) + ", found " + found);
  if (range.min == -std::numeric_limits<double>::infinity())
    c.fail("must be at most " + number_text(range.max) + ", found " + found);
  c.fail("must be from " + number_text(range.min) + " to " + number_text(range.max) + ", found " + found);
}

// The list must have exactly count numbers. Elements are stored as they are read, so a fault in a
// later one leaves the earlier ones already written.
void read_floats(float* out, std::size_t count, JsonView view, LoadContext& c, const char* what) {
  const Json& v = JsonAccess::json(view);
  if (!v.is_array() || v.size() != count) c.fail(std::string("expected ") + what + ", found " + json_kind(v));
  for (std::size_t i = 0; i < count; ++i) {
    if (!v[i].is_number()) c.fail(std::string("expected ") + what + " of numbers");
    FieldScope scope(c, "[" + std::to_string(i) + "]");
    // The float limit stops a number such as 1e39 before the cast, which could not represent it.
    out[i] = static_cast<float>(read_finite(view_of(v[i]), std::numeric_limits<float>::max(), c));
  }
}

void Codec<Color>::read(Color& out, JsonView view, LoadContext& c) {
  const Json& v = JsonAccess::json(view);
  if (v.is_string()) {
    const std::string text = v.get<std::string>();
    // Alpha starts at full, so the six-digit form is opaque. The length tests are needed because
    // sscanf ignores trailing text and accepts a single digit for %2x. "#ff8000" gives 1, about
    // 0.502, 0 and alpha 1.
    unsigned r = 0, g = 0, b = 0, a = 255;
    const bool six = text.size() == 7 && std::sscanf(text.c_str(), "#%2x%2x%2x", &r, &g, &b) == 3;
    const bool eight = text.size() == 9 && std::sscanf(text.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a) == 4;
    if (!six && !eight) c.fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"" + text + "\"");
    out = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    return;
  }
  if (v.is_array() && v.size() == 3) {
    // The components are filled through a pointer to r, so Color must keep r, g, b and a in this
    // order, side by side.
    read_floats(&out.r, 3, view, c, "[r, g, b]");
    out.a = 1;
    return;
  }
  read_floats(&out.r, 4, view, c, "a colour \"#rrggbb\" or [r, g, b, a]");
}

void require_object_reference(JsonView view, LoadContext& c) {
  const Json& v = JsonAccess::json(view);
  if (v.is_null() || (v.is_string() && v.get<std::string>().empty()))
    c.fail("names no object, but the component needs one here (only an optional reference may be left empty)");
}

// The named object may not be built yet, so the lookup waits for resolve_all. Null and an empty
// text both mean no object and are assigned straight away.
void defer_object_reference(LoadContext& c, JsonView view, std::function<void(GameObject*)> assign) {
  const Json& v = JsonAccess::json(view);
  if (v.is_null()) {
    assign(nullptr);
    return;
  }
  if (!v.is_string()) c.fail(std::string("expected an object path, found ") + json_kind(v));
  const std::string path = v.get<std::string>();
  if (path.empty()) {
    assign(nullptr);
    return;
  }
  // Taken now, because the context will have moved on to other fields by the time the fixup runs.
  const std::string where = c.where();
  c.defer([path, where, assign = std::move(assign)](const LoadContext::Resolver& resolve) {
    GameObject* object = resolve(path);
    if (!object) throw ContentError(where + ": no object at path \"" + path + "\"");
    assign(object);
  });
}

std::string object_path_of(const GameObject* object) { return object ? object->path() : std::string{}; }

std::string object_path_of_component(const Component* component) {
  return component ? component->game_object().path() : std::string{};
}

// Goes by the object's component order when several match. The object must not be null.
Component* first_component_of(GameObject* object, const std::function<bool(Component*)>& is_type) {
  for (auto& c : object->components())
    if (is_type(c.get())) return c.get();
  return nullptr;
}

// Only null means no asset; an empty text is still passed to the loader, unlike an empty object
// path.
std::shared_ptr<const Asset> load_asset_reference(LoadContext& c, JsonView view, const std::type_info& expected_type) {
  const Json& v = JsonAccess::json(view);
  if (v.is_null()) return nullptr;
  if (!v.is_string()) c.fail(std::string("expected a resource path, found ") + json_kind(v));
  if (!c.load_asset) c.fail("data assets cannot be referenced here");
  try {
    return c.load_asset(v.get<std::string>(), expected_type);
  } catch (const ContentError& e) {
    // The inner message stays whole after ": ", which lets the content check recognise it as a
    // wrapped copy of a fault it already has.
    c.fail(std::string("the asset \"") + v.get<std::string>() + "\" cannot be used: " + e.what());
  }
}

std::string asset_path_of(const Asset* asset) { return asset ? asset->asset_path() : std::string{}; }

void read_fields(void* target, const std::vector<FieldInfo>& fields, JsonView view, LoadContext& c,
                 const std::vector<std::string>& keys_to_skip) {
  const Json& object = JsonAccess::json(view);
  if (!object.is_object()) c.fail(std::string("expected an object, found ") + json_kind(object));
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string& key = it.key();
    if (std::find(keys_to_skip.begin(), keys_to_skip.end(), key) != keys_to_skip.end()) continue;
    auto field = std::find_if(fields.begin(), fields.end(), [&](const FieldInfo& f) { return f.name == key; });
    if (field == fields.end()) {
      FieldScope scope(c, key);
      c.fail("unknown field");
    }
    field->read(*field, target, view_of(it.value()), c);
  }
  for (const auto& field : fields)
    if (field.required && !object.contains(field.name)) {
      FieldScope scope(c, field.name);
      c.fail("missing");
    }
  for (const auto& field : fields)
    if (field.record_rule) {
      FieldScope scope(c, field.name);
      field.record_rule(target, c);
    }
}

void walk_content_refs(const void* target, const std::vector<FieldInfo>& fields, ContentRefWalk& walk) {
  for (const auto& field : fields) {
    // The name stays on the walk's path while the field visits its references, so push and pop
    // must pair up.
    walk.push(field.name);
    field.walk_refs(target, walk);
    walk.pop();
  }
}

// Writes every field, including those still at their defaults, so required ones are present when
// the text is read back.
void write_fields(const void* target, const std::vector<FieldInfo>& fields, JsonOut out) {
  out.make_object();
  for (auto& f : fields) f.write(target, out.member(f.name));
}

void write_floats(const float* values, std::size_t count, JsonOut out) {
  out.make_list();
  for (std::size_t i = 0; i < count; ++i) out.append().set_number(values[i]);
}

// An empty path becomes null, which the reference readers take as none.
void write_path(const std::string& path, JsonOut out) {
  if (path.empty())
    out.set_null();
  else
    out.set_text(path);
}

std::string write_record_text(const void* record, const std::vector<FieldInfo>& fields) {
  Json out;
  write_fields(record, fields, JsonAccess::out(out));
  return out.dump();
}

void read_record_text(void* record, const std::vector<FieldInfo>& fields, const std::string& text,
                      const std::string& what) {
  LoadContext c;
  c.file = what;
  const Json parsed = parse_json_text(text, what);
  read_fields(record, fields, view_of(parsed), c);
}

}  // namespace engine
