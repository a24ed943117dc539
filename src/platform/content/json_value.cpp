/*
 * Puts the JSON library behind untyped node pointers, so code that reads or writes values never
 * sees the library's types. A view borrows a node inside a tree that a JsonDocument keeps alive
 * through a shared pointer, so it must not outlive that tree. A view without a node stands for an
 * absent value, which the type tests and lookups accept.
 */
#include "platform/content/json_value.hpp"

#include "platform/content/json_internal.hpp"

namespace engine {
namespace {
const Json& at(const void* node) { return *static_cast<const Json*>(node); }
Json& at(void* node) { return *static_cast<Json*>(node); }
}  // namespace

bool JsonView::is_null() const { return node_ && at(node_).is_null(); }
bool JsonView::is_bool() const { return node_ && at(node_).is_boolean(); }
bool JsonView::is_number() const { return node_ && at(node_).is_number(); }
bool JsonView::is_string() const { return node_ && at(node_).is_string(); }
bool JsonView::is_array() const { return node_ && at(node_).is_array(); }
bool JsonView::is_object() const { return node_ && at(node_).is_object(); }

const char* JsonView::kind() const {
  if (!node_) return "nothing";
  switch (at(node_).type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "true/false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::string:
      return "a text";
    case Json::value_t::array:
      return "a list";
    case Json::value_t::object:
      return "an object";
    default:
      return "something else";
  }
}

// These dereference unchecked, so test the type first: an empty view is undefined behaviour, and a
// mismatched type makes the library throw its own exception, not ContentError.
bool JsonView::as_bool() const { return at(node_).get<bool>(); }
double JsonView::as_double() const { return at(node_).get<double>(); }
std::string JsonView::as_string() const { return at(node_).get<std::string>(); }

// The library counts a lone number or text as size 1; here it gives 0.
std::size_t JsonView::size() const { return is_array() || is_object() ? at(node_).size() : 0; }

JsonView JsonView::operator[](std::size_t index) const { return JsonView(&at(node_)[index]); }

JsonView JsonView::member(std::string_view key) const {
  if (!is_object()) return {};
  const Json& object = at(node_);
  const auto it = object.find(std::string(key));
  // A missing key gives an empty view ("nothing"), distinct from a key holding null ("null").
  return it == object.end() ? JsonView() : JsonView(&*it);
}

void JsonView::for_each_member(const std::function<void(const std::string& key, JsonView value)>& visit) const {
  if (!is_object()) return;
  for (auto it = at(node_).begin(); it != at(node_).end(); ++it) visit(it.key(), JsonView(&it.value()));
}

void JsonOut::set_null() { at(node_) = nullptr; }
void JsonOut::set_bool(bool value) { at(node_) = value; }
void JsonOut::set_int(int value) { at(node_) = value; }
void JsonOut::set_number(double value) { at(node_) = value; }
void JsonOut::set_text(const std::string& value) { at(node_) = value; }
void JsonOut::make_list() { at(node_) = Json::array(); }
JsonOut JsonOut::append() {
  // Growing the list can move its elements, so finish writing one element before appending the
  // next.
  at(node_).push_back(nullptr);
  return JsonOut(&at(node_).back());
}
void JsonOut::make_object() { at(node_) = Json::object(); }
JsonOut JsonOut::member(const std::string& key) { return JsonOut(&at(node_)[key]); }

// Holds a JSON null, so view() has a node even for a default document.
JsonDocument::JsonDocument() : value_(std::make_shared<const Json>()) {}

JsonView JsonDocument::view() const { return JsonAccess::view(at(value_.get())); }

}  // namespace engine
