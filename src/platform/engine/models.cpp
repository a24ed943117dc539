#include "platform/engine/models.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

#include "platform/content/registry.hpp"
#include "platform/engine/animator.hpp"
#include "platform/engine/world.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/input_field.hpp"
#include "platform/widgets/localized_text.hpp"
#include "platform/widgets/modal_overlay.hpp"
#include "platform/widgets/slider.hpp"

namespace engine {

// --- ParticleSystem ------------------------------------------------------------------------------

void ParticleSystem::play() {
  // Playing again while already playing restarts the emission clock but is not counted as another
  // play.
  if (!playing_) ++play_count_;
  playing_ = true;
  emitted_time_ = 0;
}

void ParticleSystem::stop(bool clear_particles) {
  // Without clearing, the live particles keep moving in update until their lifetime ends.
  playing_ = false;
  if (clear_particles) particles_.clear();
}

void ParticleSystem::update() {
  const float dt = world().time().delta_time;
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity.y += gravity * dt;
    p.position = p.position + p.velocity * dt;
  }
  std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime; });
  if (!playing_) return;
  emitted_time_ += dt;
  // The frame that reaches the duration emits nothing; particles already out live on.
  if (!looping && emitted_time_ >= duration) {
    playing_ = false;
    return;
  }
  // Whole particles are paid out of a running fraction, so the rate holds at any frame length. At
  // rate 20 and 0.016 s a frame the debt grows by 0.32: the fourth frame reaches 1.28, emits one
  // and keeps 0.28.
  emit_debt_ += rate * dt;
  // At 512 live particles emission pauses and the remaining debt waits for room.
  while (emit_debt_ >= 1 && particles_.size() < 512) {
    emit_debt_ -= 1;
    // From the world's random source: the same seed draws the same sparks.
    const float angle = world().random().unit() * 2 * std::numbers::pi_v<float>;
    particles_.push_back({{0, 0}, {std::cos(angle) * speed, std::sin(angle) * speed}, 0});
  }
}

// --- Animator ------------------------------------------------------------------------------------

const AnimatorState* AnimatorController::find(const std::string& name) const {
  for (auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

void AnimatorController::check_transitions(const AnimatorController& controller, LoadContext& c) {
  for (std::size_t i = 0; i < controller.transitions.size(); ++i) {
    const AnimatorTransition& transition = controller.transitions[i];
    FieldScope scope(c, "[" + std::to_string(i) + "]");
    for (const auto& [field, state] : {std::pair{"from", &transition.from}, std::pair{"to", &transition.to}}) {
      if (field == std::string("from") && *state == "*") continue;
      if (controller.find(*state)) continue;
      FieldScope field_scope(c, field);
      c.fail("no state \"" + *state + "\" among the controller's states");
    }
  }
}

void Animator::reset_trigger(const std::string& name) {
  // The kind is checked so that a parameter of another kind under this name keeps its value.
  if (auto it = params_.find(name); it != params_.end() && it->second.kind == Kind::trigger) {
    params_.erase(it);
    unsettle();
  }
}
bool Animator::trigger_set(const std::string& name) const {
  auto it = params_.find(name);
  return it != params_.end() && it->second.kind == Kind::trigger;
}
bool Animator::get_bool(const std::string& name) const {
  auto it = params_.find(name);
  return it != params_.end() && it->second.value != 0;
}
float Animator::get_float(const std::string& name) const {
  auto it = params_.find(name);
  return it == params_.end() ? 0.0f : it->second.value;
}

void Animator::play(const std::string& state) {
  unsettle();
  // Replaying the current state restarts its time without counting as a transition.
  if (state_ != state) ++transitions_taken_;
  state_ = state;
  state_time_ = 0;
}

void AnimatorCondition::check_mode(const std::string& mode, LoadContext& c) {
  // These names must match the ones holds compares against, where an unknown mode is simply never
  // true.
  static const char* const modes[] = {"trigger", "true", "false", "greater", "less", "equals"};
  if (std::find(std::begin(modes), std::end(modes), mode) == std::end(modes))
    c.fail("unknown mode \"" + mode + "\", expected trigger, true, false, greater, less or equals");
}

void Animator::awake() {
  unsettle();
  if (controller && !controller->states.empty()) state_ = controller->states.front().name;
}

void Animator::on_enable() {
  // An animator that had no state yet (its controller arrived after it woke) enters the entry state.
  unsettle();
  if (controller && !controller->states.empty() && state_.empty()) state_ = controller->states.front().name;
}

bool Animator::holds(const AnimatorCondition& c) const {
  auto it = params_.find(c.parameter);
  // A parameter never set reads as 0, so "false" holds for it, and so does "less" with a threshold
  // of 1. A trigger is judged by its presence instead.
  const float v = it == params_.end() ? 0.0f : it->second.value;
  if (c.mode == "trigger") return it != params_.end() && it->second.kind == Kind::trigger;
  if (c.mode == "true") return v != 0;
  if (c.mode == "false") return v == 0;
  if (c.mode == "greater") return v > c.threshold;
  if (c.mode == "less") return v < c.threshold;
  if (c.mode == "equals") return v == c.threshold;
  return false;
}

void Animator::late_update() {
  state_time_ += world().time().delta_time;
  if (!controller || settled_on_ == controller) return;
  for (auto& t : controller->transitions) {
    if (t.from != "*" && t.from != state_) continue;
    // A transition from any state must not re-enter its own target, or it would restart that state
    // on every frame its conditions hold.
    if (t.to == state_ && t.from == "*") continue;
    bool all = true;
    for (auto& c : t.conditions) all = all && holds(c);
    if (!all) continue;
    // Triggers are used up only once the whole transition fires; one that failed on another
    // condition leaves them set for later.
    for (auto& c : t.conditions)
      if (c.mode == "trigger") params_.erase(c.parameter);
    play(t.to);
    return;  // one transition a frame
  }
  settled_on_ = controller;
}

// --- registration ----------------------------------------------------------------------------------

void register_engine_components() {
  static const bool done = [] {
    auto& c = ComponentRegistry::instance();
    c.add<Image>("Image");
    c.add<Text>("Text");
    c.add<Button>("Button");
    c.add<EventTrigger>("EventTrigger");
    c.add<Slider>("Slider");
    c.add<SliderDrag>("SliderDrag");
    c.add<Canvas>("Canvas");
    c.add<InputField>("InputField");
    c.add<Animator>("Animator");
    c.add<ParticleSystem>("ParticleSystem");
    c.add<MeshFilter>("MeshFilter");
    c.add<MeshRenderer>("MeshRenderer");
    c.add<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    c.add<AudioSource>("AudioSource");
    c.add<LocalizedText>("LocalizedText");
    c.add<ModalOverlay>("ModalOverlay");
    AssetRegistry::instance().add<AnimatorController>("AnimatorController");
    return true;
  }();
  (void)done;
}

}  // namespace engine
