#pragma once
// Parsed JSON as game code and the field codecs see it, without the JSON library: JsonView
// reads a value, JsonOut writes one, JsonDocument owns one. Only the engine's own .cpp files
// reach the library's value behind them (platform/content/json_internal.hpp).

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// A read-only look at one value inside a parsed document; it lives no longer than the document.
// A view of a member that is not there is empty: false, of no kind, size 0.
class JsonView {
 public:
  JsonView() = default;

  explicit operator bool() const { return node_ != nullptr; }
  bool is_null() const;
  bool is_bool() const;
  bool is_number() const;
  bool is_string() const;
  bool is_array() const;
  bool is_object() const;
  // "a number", "a text", "a list"… for error messages.
  const char* kind() const;

  // Each expects a value of its kind (the codecs test the kind first).
  bool as_bool() const;
  double as_double() const;
  std::string as_string() const;

  // Elements of a list or members of an object; 0 for anything else.
  std::size_t size() const;
  JsonView operator[](std::size_t index) const;
  // The member of an object, empty when absent (or when this is not an object).
  JsonView member(std::string_view key) const;
  bool contains(std::string_view key) const { return static_cast<bool>(member(key)); }
  void for_each_member(const std::function<void(const std::string& key, JsonView value)>& visit) const;

 private:
  friend struct JsonAccess;
  explicit JsonView(const void* node) : node_(node) {}
  const void* node_ = nullptr;
};

// The place one value is written to. A fresh place holds null.
class JsonOut {
 public:
  void set_null();
  void set_bool(bool value);
  void set_int(int value);
  void set_number(double value);
  void set_text(const std::string& value);
  // Makes the place an empty list; append() adds a null element to it and returns its place,
  // which stays valid until the next append.
  void make_list();
  JsonOut append();
  // Makes the place an empty object; member() returns the place of one of its members.
  void make_object();
  JsonOut member(const std::string& key);

 private:
  friend struct JsonAccess;
  explicit JsonOut(void* node) : node_(node) {}
  void* node_;
};

// A parsed value owned and shared read-only (copies share it).
class JsonDocument {
 public:
  JsonDocument();
  JsonView view() const;

 private:
  friend struct JsonAccess;
  std::shared_ptr<const void> value_;
};

}  // namespace engine
