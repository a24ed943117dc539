#pragma once
// The player's lifetime statistics that the tasks follow. Five are counters in the save, raised
// by one at their events: an item level bought, a viewer donation accepted, a booster used, a
// booster bought and a rewarded advert watched to its reward. Three are the current balances
// of dollars, subscribers and likes, so spending or exchanging lowers them again. Nothing is
// kept in memory: every read goes to the save or to the currencies.
//
// It also keeps the time played: the real seconds the game runs unpaused, whatever the game's
// own clock does (a time leap or a slowed game changes nothing). Only the part of a second not
// yet counted is held in memory; the save takes each whole second as it fills, so the count is
// written about once a second rather than on every frame's commit, and a save imported
// meanwhile is counted on from its own value.

#include "core/generic_singleton.hpp"
#include "platform/engine/signal.hpp"
#include "platform/store/keys.hpp"

namespace game {

class StatsHolder : public GenericSingleton<StatsHolder> {
 public:
  // Raised after a counter changed, so that an open task panel can show the new progress. The
  // balances announce their own changes on the currency notifications.
  static inline engine::Signal<StatsHolder> OnStatChanged;

  int AllUpgrades() const;
  void SetAllUpgrades(int value);
  int AllGotDonation() const;
  void SetAllGotDonation(int value);
  int AllUsedBooster() const;
  void SetAllUsedBooster(int value);
  int AllGotBooster() const;
  void SetAllGotBooster(int value);
  int AllWatchedAd() const;
  void SetAllWatchedAd(int value);
  float AllEarnedDollar() const;
  float AllEarnedSubscriber() const;
  float AllEarnedLike() const;
  int PlayTimeSeconds() const;

  // Each adds one to its counter and stores it at once.
  void OnUpgradePurchased();
  // For the viewer donations: call once for every donation the player accepts and is paid.
  void OnGotDonation();
  void OnUsedBooster();
  void OnGotBooster();
  void OnWatchedAd();

  // Counts the game's events from now on (the level bought, the booster bought and used, the
  // advert watched, the donation accepted), each on the scene's statistics, found or made when
  // it happens. The composition root calls it once; later calls do nothing.
  static void FollowGameEvents();

  static void reflect(engine::Fields<StatsHolder>& f) { reflect_singleton(f); }

 protected:
  void update() override;

 private:
  // Every counter changes through these two: stored at once, then announced.
  void SetCounter(const engine::SaveKey<int>& counter, int value);
  void CountOne(const engine::SaveKey<int>& counter);

  // Real seconds played since the last whole second went to the save.
  float uncountedPlay_ = 0;
};

}  // namespace game
