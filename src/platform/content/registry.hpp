#pragma once
// The component and data-asset types that content may name. Game code registers each class
// once, next to its definition:
//
//   IC_REGISTER_COMPONENT(SceneController);
//   IC_REGISTER_ASSET(NumberWrapper);

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/content/asset.hpp"
#include "platform/content/fields.hpp"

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

  template <class T>
  bool add(std::string name) {
    auto type = std::make_unique<Type>(Type{name, std::type_index(typeid(T)), [] { return std::make_unique<T>(); }, &fields_of<T>()});
    by_index_[type->index] = type.get();
    by_name_[name] = std::move(type);
    return true;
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
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (auto& [name, _] : by_name_) out.push_back(name);
    return out;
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

// Registers the engine's own components (images, texts, buttons, models…); idempotent. The
// world and the content loaders call it, since a static library would drop self-registration.
void register_engine_components();

}  // namespace engine

#define IC_REGISTER_COMPONENT(T) \
  [[maybe_unused]] static const bool ic_registered_##T = ::engine::ComponentRegistry::instance().add<T>(#T)
#define IC_REGISTER_ASSET(T) \
  [[maybe_unused]] static const bool ic_registered_##T = ::engine::AssetRegistry::instance().add<T>(#T)
