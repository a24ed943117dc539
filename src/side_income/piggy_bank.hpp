#pragma once
// The piggy bank: a gold savings box. Every item level bought and every task claimed drops some
// gold into it, and each drop pops the pig next to the gold pill with an oink. It fills whether
// or not it has been bought, without an upper limit; once bought in the shop, its content can be
// moved into the gold currency. Everything it holds lives in the save and is read at every use.

#include "core/generic_singleton.hpp"
#include "platform/engine/signal.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/graphic.hpp"

namespace game {

class PiggyBank : public GenericSingleton<PiggyBank> {
 public:
  engine::Ref<engine::Image> piggyIcon;          // pops on every drop, hidden otherwise
  engine::Ref<engine::Button> unlockBankButton;  // the shop's; interactable while the bank is locked
  engine::Ref<engine::Button> emptyBankButton;   // the shop's; interactable once the bank is unlocked
  engine::Ref<engine::Text> goldAmountText;      // the shop's figure of the bank's content
  // A development aid: set on the scene object, the next frame clears it and drops 1000 gold in.
  bool earn = false;

  // The new content after every change. The game itself does not listen.
  engine::Signal<PiggyBank, float> OnPiggyBankAmountChanged;

  // Every item level gained from now on drops gold into the scene's bank (found or made when
  // it happens). The composition root calls it once; later calls do nothing.
  static void FollowGameEvents();

  bool Unlocked() const;
  float Amount() const;
  float allEarnedAmount() const;

  // Drops gold in: amountToAdd plus what the "bigger piggy bank" upgrade adds to it, so callers
  // pass the base amount of their drop. Pops the pig.
  void Earn(float amountToAdd);
  // The empty button's handler: moves the whole content into gold (nothing while it is empty).
  void EmptyTheBank();
  // Sets the content to 0 and returns what it held.
  float EmptyPiggyBank();
  void SetCurrencyAmount(float amount);
  // Refreshes the empty button and the content figure; the shop calls it each time it opens.
  void SetUp();
  // The bank has been bought: for good, it can be emptied from now on.
  void Unlock();

  static void reflect(engine::Fields<PiggyBank>& f) {
    reflect_singleton(f);
    f.add("piggyIcon", &PiggyBank::piggyIcon)
        .optional()
        .add("unlockBankButton", &PiggyBank::unlockBankButton)
        .optional()
        .add("emptyBankButton", &PiggyBank::emptyBankButton)
        .optional()
        .add("goldAmountText", &PiggyBank::goldAmountText)
        .optional()
        .add("earn", &PiggyBank::earn)
        .optional();
  }

 protected:
  void start() override;
  void update() override;

 private:
  void ShowContent();
};

}  // namespace game
