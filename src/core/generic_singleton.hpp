#pragma once
// Base of the scene components the game has exactly one of. Instance() finds the live one or,
// when there is none, makes it on a hidden object; a second one removes its whole object when
// it wakes; with dontDestroy the instance survives scene loads. Making a missing one is logged as
// a warning that names the class.
//
// Subclasses that override awake() call GenericSingleton<T>::awake() first and stop when
// IsDuplicate() says their object is on its way out.

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/content/fields.hpp"
#include "platform/engine/component.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/log.hpp"

namespace game {

// "game::StatsHolder" rather than the compiler's mangled name.
inline std::string ReadableTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

template <class T>
class GenericSingleton : public engine::Component {
 public:
  bool dontDestroy = false;

  static T& Instance() {
    if (!instance) {
      if (auto* found = engine::World::current().find_first<T>()) instance = found;
    }
    if (!instance) {
      // Still made, as it always was, but said: a scene that lacks a manager it needs shows up
      // in the log instead of as a feature that quietly does nothing.
      if (!warned) {
        warned = true;
        engine::log::warning("no " + ReadableTypeName(typeid(T)) + " in the scene: made one on a hidden object");
      }
      auto& object = engine::World::current().create_hidden_object(typeid(T).name());
      instance = &object.add_component<T>();
    }
    return *instance.get();
  }
  // The instance if one is live, without creating it.
  static T* Existing() { return instance.get(); }

  template <class D>
  static void reflect_singleton(engine::Fields<D>& f) {
    f.add("dontDestroy", &GenericSingleton<T>::dontDestroy).optional();
  }

 protected:
  void awake() override {
    if (!instance) {
      instance = static_cast<T*>(this);
      if (dontDestroy) world().keep_across_loads(game_object());
    } else if (instance.get() != static_cast<T*>(this)) {
      game_object().destroy();
    }
    // Found first by a lookup: already the instance, and not kept alive.
  }
  bool IsDuplicate() const { return instance.get() != static_cast<const T*>(this); }

 private:
  static inline engine::Ref<T> instance;
  static inline bool warned = false;  // the log names a made instance once per run
};

}  // namespace game
