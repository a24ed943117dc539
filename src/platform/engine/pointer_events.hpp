#pragma once
// Interface pointer events. A press goes to the topmost raycast target under the pointer and
// from there to the nearest object (itself or an ancestor) that handles pointer events; the
// release goes back to that same object, and a click fires only when the release is over it.
// A click on an object that takes keyboard input gives it the keyboard focus.
//
// Whether the pointer is over the interface is decided before a frame's press and release reach
// any handler, and for a press and its release at the moment of the press: a button that hides
// its panel must not leave the press it took to fall through to the room behind, even when the
// press and the release come in one frame.
//
// The back key (Escape) goes first to the topmost object that takes it (a dialog over
// everything, else the panel on top): that object gets the key to itself, and nothing else sees
// it that frame.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/input.hpp"
#include "platform/engine/math.hpp"
#include "platform/engine/ref.hpp"

namespace engine {

class Component;
class GameObject;
class World;

// Components that can be hit by the pointer (images, texts).
class RaycastTarget {
 public:
  virtual ~RaycastTarget() = default;
  virtual bool is_raycast_target() const = 0;
};

// Components that react to presses on their object.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void on_pointer_down() {}
  virtual void on_pointer_up() {}
  virtual void on_pointer_click() {}
};

// Components that take the back key before anything else reads it: a dialog over everything, a
// panel that closes with it. Of several, the last in walk order (drawn on top) takes it.
class BackKeyHandler {
 public:
  virtual ~BackKeyHandler() = default;
  // False lets the key go on to the rest of the game.
  virtual bool on_back_key() = 0;
};

// Components that take typed text while focused (input fields).
class KeyboardHandler {
 public:
  virtual ~KeyboardHandler() = default;
  virtual void on_focus(bool focused) = 0;
  virtual void on_text(const std::string& text) = 0;
  virtual void on_key(Key key) = 0;
};

// The bits of Component::pointer_roles_.
enum PointerRole : std::uint8_t {
  kPointerHandlerRole = 1,
  kBackKeyHandlerRole = 2,
  kKeyboardHandlerRole = 4,
};
// The roles of a component, worked out once (GameObject::attach).
std::uint8_t pointer_roles_of(const Component& component);

class PointerEvents {
 public:
  // Every raycast target under the point, topmost (last drawn) first. The game asks this every
  // frame the finger is held, so the walk over the scene that finds the objects able to take a
  // hit is kept until the hierarchy changes, and their world rects until the transform of one
  // of them or of an ancestor changes (see World::begin_hit_test_marking); raycast flags are
  // read fresh at every test.
  std::vector<GameObject*> raycast(World& world, Vec2 screen_point) const;
  // Whether any raycast target is under the point (raycast would not be empty).
  bool is_over_interface(World& world, Vec2 screen_point) const;

  // Step 1 of the frame. A back key taken by a BackKeyHandler is removed from the input.
  void process(World& world, InputState& input);

  // Whether this frame's pointer is over the interface, as the game should see it: for a frame
  // with a press or a release, whether the press began over the interface; otherwise whether
  // the held pointer was over it when the frame began, before any handler ran (false while
  // nothing is held).
  bool pointer_over_interface() const { return over_interface_; }

  // The object a press at the point would go to: the topmost hit or its nearest ancestor that
  // handles presses.
  GameObject* target_at(World& world, Vec2 screen_point) const { return handler_object(world, screen_point); }
  GameObject* pressed_object() const { return pressed_.get(); }
  KeyboardHandler* focused() const;

 private:
  // An active object with enabled raycast-target components (targets_[first, first + count)),
  // in walk order, and its world rect.
  struct Candidate {
    GameObject* object;
    std::size_t first;
    std::size_t count;
    bool has_rect;
    Rect rect;
  };
  // The candidates, with their rects up to date.
  const std::vector<Candidate>& candidates(World& world) const;
  // Adds the candidates of the object's subtree, in walk order (World::visit's), and marks each
  // object above one with the span of the list its subtree holds.
  void collect(GameObject& object, unsigned long long marking) const;
  void work_out_rects(World& world, std::size_t first, std::size_t end) const;
  // Calls `hit(object)` for every raycast target under the point, topmost first, until it
  // returns false.
  template <class Hit>
  void for_each_hit(World& world, Vec2 point, Hit&& hit) const;
  GameObject* handler_object(World& world, Vec2 point) const;
  // The enabled components of the object on active objects that are an I (one of the roles).
  template <class I>
  static std::vector<I*> interfaces_of(const GameObject& object);
  void take_back_key(World& world, InputState& input);

  mutable std::vector<Candidate> candidates_;
  mutable std::vector<RaycastTarget*> targets_;
  mutable const World* candidates_world_ = nullptr;
  mutable unsigned long long candidates_version_ = 0;
  Ref<GameObject> pressed_;
  Ref<Component> focused_;
  bool over_interface_ = false;
  bool press_over_interface_ = false;
};

}  // namespace engine
