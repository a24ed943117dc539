#pragma once
// Asks the platform's in-app review service for its rating prompt, and remembers in the
// settings ("Rated" = 1) that the prompt was shown. The item levels ask once: the first time
// the car or the house reaches level 3.

#include "core/generic_singleton.hpp"
#include "platform/engine/routine.hpp"

namespace game {

class IARManager : public GenericSingleton<IARManager> {
 public:
  bool Rated() const;
  void AskForReview();

  static void reflect(engine::Fields<IARManager>& f) { reflect_singleton(f); }

 private:
  engine::Routine StartReviewFlow();
};

}  // namespace game
