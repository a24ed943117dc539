#pragma once
// An animation state machine, as a model: it keeps its parameters (triggers, bools, floats,
// ints) and its current state; the desktop front end draws the state, tests read it. The
// controller asset lists the states and the transitions between them; transitions are
// evaluated after the frame's updates and routines, and a trigger is used up by the transition
// it fires.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/asset.hpp"
#include "platform/content/fields.hpp"
#include "platform/engine/component.hpp"

namespace engine {

struct AnimatorCondition {
  std::string parameter;
  // "trigger", "true", "false", "greater", "less", "equals"
  std::string mode = "trigger";
  float threshold = 0;
  static void reflect(Fields<AnimatorCondition>& f) {
    f.add("parameter", &AnimatorCondition::parameter)
        .add("mode", &AnimatorCondition::mode)
        .check(check_mode)
        .add("threshold", &AnimatorCondition::threshold)
        .optional();
  }
  // A misspelt mode would never hold, and its transition would silently never fire.
  static void check_mode(const std::string& mode, LoadContext& c);
};

struct AnimatorTransition {
  std::string from = "*";  // "*": from any state
  std::string to;
  std::vector<AnimatorCondition> conditions;  // all must hold
  static void reflect(Fields<AnimatorTransition>& f) {
    f.add("from", &AnimatorTransition::from)
        .add("to", &AnimatorTransition::to)
        .add("conditions", &AnimatorTransition::conditions);
  }
};

struct AnimatorState {
  std::string name;
  std::string pose;  // what the front end shows in this state: a sprite, or a named motion
  static void reflect(Fields<AnimatorState>& f) {
    f.add("name", &AnimatorState::name).add("pose", &AnimatorState::pose);
  }
};

class AnimatorController : public Asset {
 public:
  std::vector<AnimatorState> states;  // the first is the entry state
  std::vector<AnimatorTransition> transitions;
  static void reflect(Fields<AnimatorController>& f) {
    f.add("states", &AnimatorController::states)
        .add("transitions", &AnimatorController::transitions)
        .check_against_record(check_transitions);
  }
  const AnimatorState* find(const std::string& name) const;
  // A transition from or to a state the list lacks would never fire, or leave the animator in
  // a state that shows nothing.
  static void check_transitions(const AnimatorController& controller, LoadContext& c);
};

class Animator : public Component {
 public:
  std::shared_ptr<const AnimatorController> controller;

  void set_trigger(const std::string& name) {
    unsettle();
    params_[name] = {Kind::trigger, 1};
  }
  void reset_trigger(const std::string& name);
  bool trigger_set(const std::string& name) const;
  void set_bool(const std::string& name, bool value) {
    unsettle();
    params_[name] = {Kind::boolean, value ? 1.0f : 0.0f};
  }
  bool get_bool(const std::string& name) const;
  void set_float(const std::string& name, float value) {
    unsettle();
    params_[name] = {Kind::number, value};
  }
  float get_float(const std::string& name) const;
  void set_integer(const std::string& name, int value) {
    unsettle();
    params_[name] = {Kind::number, static_cast<float>(value)};
  }
  int get_integer(const std::string& name) const { return static_cast<int>(get_float(name)); }

  void play(const std::string& state);
  const std::string& current_state() const { return state_; }
  float state_time() const { return state_time_; }
  // How many times the state changed: lets tests see a transition that went and came back.
  int transitions_taken() const { return transitions_taken_; }

  static void reflect(Fields<Animator>& f) { f.add("controller", &Animator::controller); }

 protected:
  void awake() override;
  void on_enable() override;
  void late_update() override;

 private:
  enum class Kind { trigger, boolean, number };
  struct Param {
    Kind kind;
    float value;
  };
  bool holds(const AnimatorCondition& condition) const;
  void unsettle() { settled_on_.reset(); }
  std::map<std::string, Param> params_;
  std::string state_;
  float state_time_ = 0;
  int transitions_taken_ = 0;
  // The controller whose transitions were all found closed for the present state and
  // parameters. They are only read again once a parameter is set, the state changes or the
  // controller is replaced: most animators sit in one state for many frames. Held, so that a
  // later controller cannot be mistaken for it by reusing its address.
  std::shared_ptr<const AnimatorController> settled_on_;
};

}  // namespace engine
