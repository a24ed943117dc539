#pragma once
// Trades every like the player holds for dollars, one dollar a like: no fee, no minimum, no
// partial exchange. The preview texts show what the next press would pay and take, and follow
// the like balance as it changes.

#include "core/currency_manager.hpp"
#include "platform/engine/signal.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/graphic.hpp"

namespace game {

class LikeExchanger : public engine::Component {
 public:
  engine::Ref<engine::Button> exchangeButton;
  engine::Ref<engine::Text> dollarText;
  engine::Ref<engine::Text> likeText;
  engine::Ref<engine::GameObject> activeButton;  // authored, not read by the game

  float likesAmount() const;

  void Exchange();
  void UpdateTextStats();

  static void reflect(engine::Fields<LikeExchanger>& f) {
    f.add("exchangeButton", &LikeExchanger::exchangeButton)
        .add("dollarText", &LikeExchanger::dollarText)
        .add("likeText", &LikeExchanger::likeText)
        .add("activeButton", &LikeExchanger::activeButton);
  }

 protected:
  void start() override;
  void on_enable() override;
  void on_disable() override;

 private:
  engine::Connection likeListener_;
};

}  // namespace game
