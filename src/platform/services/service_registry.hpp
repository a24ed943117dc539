#pragma once
// The outside services the game talks to (analytics, ads, store, review, vibrator, localizer…),
// by interface type. Front ends and tests provide implementations; game code asks the world:
//
//   if (auto* analytics = world().services().find<engine::AnalyticsService>()) ...
//
// A service that is not provided is simply absent: callers do nothing, as with any missing
// optional reference.

#include <map>
#include <memory>
#include <typeindex>

namespace engine {

class ServiceRegistry {
 public:
  template <class T>
  void provide(std::shared_ptr<T> service) {
    services_[std::type_index(typeid(T))] = std::shared_ptr<void>(service, service.get());
  }
  template <class T>
  T* find() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  template <class T>
  void remove() {
    services_.erase(std::type_index(typeid(T)));
  }

 private:
  std::map<std::type_index, std::shared_ptr<void>> services_;
};

}  // namespace engine
