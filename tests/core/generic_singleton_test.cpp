// The find-or-create accessor: a manager the scene lacks is still made, and the log names it,
// once, so that a scene missing a collaborator it needs shows up there.

#include <gtest/gtest.h>

#include "core/generic_singleton.hpp"
#include "platform/services/log.hpp"
#include "support/scene_harness.hpp"

namespace {

class LonelyManager : public game::GenericSingleton<LonelyManager> {
 public:
  static void reflect(engine::Fields<LonelyManager>& f) { reflect_singleton(f); }
};

TEST(GenericSingleton, AMissingManagerIsMadeAndNamedInTheLogOnce) {
  test::SceneHarness h;
  engine::log::LineWatch named("no (anonymous namespace)::LonelyManager in the scene");
  LonelyManager& made = LonelyManager::Instance();
  EXPECT_TRUE(named.seen());
  EXPECT_EQ(LonelyManager::Existing(), &made);
  EXPECT_EQ(&LonelyManager::Instance(), &made) << "found again, not made twice";
  made.game_object().destroy();
  h.step();
  engine::log::LineWatch again("LonelyManager in the scene");
  LonelyManager::Instance();
  EXPECT_FALSE(again.seen()) << "named once per run";
}

}  // namespace
