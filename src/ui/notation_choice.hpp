#pragma once
// The settings' choice of how large amounts are written: the suffixes (12.35M), scientific
// (1.23e7) or engineering (12.35e6, powers in threes). A tap moves to the next; the choice is
// stored in the settings and every amount shown follows it at once.

#include "core/number_wrapper.hpp"
#include "platform/engine/component.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/graphic.hpp"

namespace engine {
class World;
}

namespace game {

// The stored notation (a name this build does not know reads as the suffixes).
Notation StoredNotation(engine::World& world);
// Makes the stored notation the formatter's; run at every map start.
void ApplyStoredNotation(engine::World& world);
// Stores and applies `notation`; the balances are announced again, so they are shown in it.
void ChooseNotation(engine::World& world, Notation notation);

class NotationChoice : public engine::Component {
 public:
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Text> label;
  // The amount the label writes in the current notation, as an example.
  float example = 12345678;

  void Next();
  void Refresh();

  static void reflect(engine::Fields<NotationChoice>& f) {
    f.add("button", &NotationChoice::button)
        .add("label", &NotationChoice::label)
        .add("example", &NotationChoice::example)
        .non_negative()
        .optional();
  }

 protected:
  void awake() override;
  void on_enable() override { Refresh(); }
  void update() override { Refresh(); }

 private:
  unsigned shownGeneration_ = ~0u;
  std::string shownLanguage_;
};

}  // namespace game
