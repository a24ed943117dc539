#pragma once
// The component and data-asset types that content may name, by the name a file gives in
// "type". Each library registers its classes in one function, called before any content is
// read (register_engine_components below; the game's register_game_types):
//
//   engine::ComponentRegistry::instance().add<SceneController>("SceneController");
//   engine::AssetRegistry::instance().add<NumberWrapper>("NumberWrapper");

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/content/asset.hpp"
#include "platform/content/fields.hpp"
#include "platform/engine/component.hpp"

namespace engine {

class Component;

template <class Base>
class TypeRegistry {
 public:
  struct Type {
    std::string name;
    std::type_index index;
    std::function<std::unique_ptr<Base>()> create;
    const std::vector<FieldInfo>* fields;
  };

  // Registering a name again keeps the first registration: a type's entry stays where the
  // loaders found it.
  template <class T>
  void add(const std::string& name) {
    if (by_name_.count(name)) return;
    if constexpr (std::is_base_of_v<Component, T>) FrameBatch::of<T>();  // the frame's batches of the class
    auto type = std::make_unique<Type>(
        Type{name, std::type_index(typeid(T)), [] { return std::make_unique<T>(); }, &fields_of<T>()});
    by_index_[type->index] = type.get();
    by_name_[name] = std::move(type);
  }
  const Type* find(std::string_view name) const {
    auto it = by_name_.find(std::string(name));
    return it == by_name_.end() ? nullptr : it->second.get();
  }
  const Type* find(const std::type_info& info) const {
    auto it = by_index_.find(std::type_index(info));
    return it == by_index_.end() ? nullptr : it->second;
  }
  std::string_view name_of(const Base& object) const {
    const Type* t = find(typeid(object));
    return t ? std::string_view(t->name) : std::string_view("(unregistered)");
  }

 private:
  std::map<std::string, std::unique_ptr<Type>> by_name_;
  std::map<std::type_index, Type*> by_index_;
};

class ComponentRegistry : public TypeRegistry<Component> {
 public:
  static ComponentRegistry& instance();
};

class AssetRegistry : public TypeRegistry<Asset> {
 public:
  static AssetRegistry& instance();
};

// Registers the engine's own components (images, texts, buttons, models…); calling it again does
// nothing. The world and the content loaders call it themselves.
void register_engine_components();

}  // namespace engine
