#pragma once
// Ref<T>: a non-owning reference to a scene object or component that knows when its target
// is gone. A destroyed target reads as empty at once (the object is only removed at the end
// of the frame), and a removed one never dangles.

#include <memory>
#include <type_traits>

namespace engine {

// Base of everything a Ref can point at: a liveness token plus the "destroy requested" mark.
class Lifetime {
 public:
  Lifetime() : token_(std::make_shared<char>(0)) {}
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;
  virtual ~Lifetime() = default;

  bool is_destroyed() const { return destroyed_; }
  std::weak_ptr<const void> life_token() const { return token_; }

 protected:
  void mark_destroyed() { destroyed_ = true; }
  friend class GameObject;
  friend class World;

 private:
  std::shared_ptr<char> token_;
  bool destroyed_ = false;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target) {
    if (target) life_ = static_cast<const Lifetime*>(target)->life_token();
  }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const {
    if (!ptr_ || life_.expired() || static_cast<const Lifetime*>(ptr_)->is_destroyed()) return nullptr;
    return ptr_;
  }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  void reset() { *this = Ref{}; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<const void> life_;
};

}  // namespace engine
