// How the frame reaches components: failures in one hook, components whose classes inherit
// their hooks, objects shown or hidden in the middle of a frame, routines started by routines,
// removals whose hooks create objects, and components that wait to start.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/awake_hold.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/log.hpp"
#include "support/temp_dir.hpp"

namespace {

using engine::GameObject;
using engine::Routine;
using engine::World;

// One log for all components, so the order of its entries is the order in which the engine called
// them. Tests compare it whole, which also catches calls that should not have happened.
std::vector<std::string> g_log;

// Logs its updates under its tag and runs what the test gives it.
class Actor : public engine::Component {
 public:
  explicit Actor(std::string tag) : tag_(std::move(tag)) {}
  // Empty functions are skipped. A function that captures a test's locals must be cleared before
  // they go if the world may still call it, since the fixture's world outlives the test body.
  std::function<void()> on_update, on_late, on_enabled, on_disabled, on_destroyed;

 protected:
  void update() override {
    // Logged before the test's function runs, so the entry is there even when that function
    // throws.
    g_log.push_back(tag_ + ".update");
    if (on_update) on_update();
  }
  void late_update() override {
    g_log.push_back(tag_ + ".late");
    if (on_late) on_late();
  }
  void on_enable() override {
    if (on_enabled) on_enabled();
  }
  void on_disable() override {
    if (on_disabled) on_disabled();
  }
  void on_destroy() override {
    if (on_destroyed) on_destroyed();
  }

 private:
  std::string tag_;
};

// Hooks inherited from a base class of the game's own, and a component that is not the first
// base of its class: both must still be called every frame.
class UpdatesInBase : public engine::Component {
 protected:
  void update() override { g_log.push_back("base.update"); }
};
// Declares no hook itself, so an engine that looked only at the hooks a class overrides on its own
// would miss the update.
class InheritsUpdate : public UpdatesInBase {};

// Has a virtual function and a data member so that it takes up room in front of the Component
// inside SecondBase. The address of the component then differs from that of the whole object, and
// a cast that ignored this would call through the wrong pointer.
class Listener {
 public:
  virtual ~Listener() = default;
  virtual void heard() {}
  int heard_count = 0;
};
class SecondBase : public Listener, public engine::Component {
 protected:
  void late_update() override { g_log.push_back("second.late"); }
};

// Like Actor, with hooks the engine can name: the frame calls them directly, in a batch of
// the class, where Actor's go through the vtable.
class Direct : public engine::Component {
 public:
  explicit Direct(std::string tag) : tag_(std::move(tag)) {}
  std::function<void()> on_update;
  void update() override {
    g_log.push_back(tag_ + ".update");
    if (on_update) on_update();
  }
  void late_update() override { g_log.push_back(tag_ + ".late"); }

 private:
  std::string tag_;
};

// Logs its start and updates.
class Starter : public engine::Component {
 public:
  // The default tag gives the entries "s.start" and "s.update" that the waiting test expects.
  explicit Starter(std::string tag = "s") : tag_(std::move(tag)) {}

 protected:
  void start() override { g_log.push_back(tag_ + ".start"); }
  void update() override { g_log.push_back(tag_ + ".update"); }

 private:
  std::string tag_;
};

// Reads the log file the world writes to while it lives.
class LogCapture {
 public:
  // file_ is built from dir_, so dir_ has to stay declared first: members are initialised in the
  // order of their declaration.
  LogCapture() : file_(dir_ / "log.txt") {
    engine::log::open_file(file_);
    engine::log::set_stderr_enabled(false);
  }
  // The body of a destructor runs before its members are destroyed, so the log file is closed
  // while its folder's owner is still alive. Turning stderr back on keeps later tests unaffected,
  // since the log settings are global.
  ~LogCapture() {
    engine::log::close_file();
    engine::log::set_stderr_enabled(true);
  }
  // Reads the file from the start on each call, while the engine still has it open for writing.
  std::string text() const {
    std::ifstream in(file_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  test::TempDir dir_;
  std::filesystem::path file_;
};

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log.clear(); }
  // The name serves as both the object's name and the log tag. The world owns the component, and
  // the reference is good until it is removed.
  Actor& add(const std::string& name, GameObject* parent = nullptr) {
    return world.create_object(name, parent).add_component<Actor>(name);
  }
  World world;
};

TEST_F(FrameTest, AHookThatThrowsIsLoggedAndTheRestOfTheFrameRuns) {
  LogCapture log;
  add("A");
  auto& b = add("B");
  add("C");
  b.on_update = [] { throw std::runtime_error("update broke"); };
  b.on_late = [] { throw std::runtime_error("late broke"); };
  world.step(0.1f);
  world.step(0.1f);
  // Every update comes before the first late_update, and C, created after the failing B, still
  // gets both. Two steps double the list, which shows that a throw does not switch B off.
  const std::vector<std::string> frame = {"A.update", "B.update", "C.update", "A.late", "B.late", "C.late"};
  std::vector<std::string> two_frames = frame;
  two_frames.insert(two_frames.end(), frame.begin(), frame.end());
  EXPECT_EQ(g_log, two_frames) << "the failing component is called again the next frame";
  const std::string text = log.text();
  EXPECT_NE(text.find("update of"), std::string::npos);
  // The name of the object and the text of the exception must both reach the log, for that is how
  // a maintainer finds the broken hook.
  EXPECT_NE(text.find("on B failed: update broke"), std::string::npos) << text;
  EXPECT_NE(text.find("late_update of"), std::string::npos);
  EXPECT_NE(text.find("on B failed: late broke"), std::string::npos) << text;
}

// The frame calls runs of components of one class in a batch of that class; whatever the
// batches, the calls keep creation order, and a change made by a hook in the middle of a run
// (disabling, hiding, destroying, enabling, a failure) is seen by the very next call.
TEST_F(FrameTest, ComponentsOfSeveralClassesAreCalledInCreationOrderWhateverTheirBatches) {
  struct Made {
    Direct *d1, *d2, *d3;
    Actor* a1;
  };
  struct Case {
    const char* change;
    std::function<void(Made&)> apply;  // before the frame that is checked
    std::vector<std::string> called;   // in that frame, in order (updates, then late updates alike)
    std::vector<std::string> next;     // in the frame after it, once the lists have closed their holes
  };
  const std::vector<std::string> all = {"D1", "D2", "A1", "D3"}, without_d2 = {"D1", "A1", "D3"};
  const std::vector<Case> cases = {
      {"nothing", [](Made&) {}, all, all},
      {"the first disables the next of its run",
       [](Made& m) { m.d1->on_update = [d2 = m.d2] { d2->set_enabled(false); }; }, without_d2, without_d2},
      {"the first hides the object of the next",
       [](Made& m) { m.d1->on_update = [d2 = m.d2] { d2->game_object().set_active(false); }; }, without_d2, without_d2},
      {"the first destroys the next", [](Made& m) { m.d1->on_update = [d2 = m.d2] { d2->game_object().destroy(); }; },
       without_d2, without_d2},
      {"one of another class enables a disabled one after it",
       [](Made& m) {
         m.d3->set_enabled(false);
         m.a1->on_update = [d3 = m.d3] { d3->set_enabled(true); };
       },
       all, all},
      {"the first of a run fails", [](Made& m) { m.d1->on_update = [] { throw std::runtime_error("broke"); }; }, all,
       all},
  };
  const auto frame = [](World& w) {
    g_log.clear();
    w.step(0.1f);
    std::vector<std::string> updates, lates;
    for (const auto& line : g_log) {
      const auto dot = line.find('.');
      (line.substr(dot) == ".update" ? updates : lates).push_back(line.substr(0, dot));
    }
    EXPECT_EQ(updates, lates) << "late updates call the same components in the same order";
    return updates;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    LogCapture log;
    World w;
    Made m;
    m.d1 = &w.create_object("D1").add_component<Direct>("D1");
    m.d2 = &w.create_object("D2").add_component<Direct>("D2");
    m.a1 = &w.create_object("A1").add_component<Actor>("A1");
    m.d3 = &w.create_object("D3").add_component<Direct>("D3");
    w.step(0.1f);  // all start
    c.apply(m);
    EXPECT_EQ(frame(w), c.called);
    m.d1->on_update = nullptr;
    EXPECT_EQ(frame(w), c.next);
  }
}

TEST_F(FrameTest, InheritedHooksAndComponentsThatAreNotTheFirstBaseAreCalled) {
  world.create_object("Inherits").add_component<InheritsUpdate>();
  world.create_object("Second").add_component<SecondBase>();
  world.step(0.1f);
  // Each class has just one hook to call, so one step gives exactly two entries.
  EXPECT_EQ(g_log, (std::vector<std::string>{"base.update", "second.late"}));
}

TEST_F(FrameTest, ObjectsShownOrHiddenDuringUpdatesAreSeenByTheSameFrame) {
  auto& first = add("First");
  auto& hidden_later = add("HiddenLater");
  auto& shown_later = add("ShownLater");
  world.step(0.1f);  // all three start
  shown_later.game_object().set_active(false);
  g_log.clear();
  // First was created first and so updates first; both changes happen before the pass reaches the
  // other two objects.
  first.on_update = [&] {
    hidden_later.game_object().set_active(false);
    shown_later.game_object().set_active(true);
  };
  world.step(0.1f);
  // HiddenLater gets neither call although it was active when the frame began, and ShownLater gets
  // both although it was not.
  EXPECT_EQ(g_log, (std::vector<std::string>{"First.update", "ShownLater.update", "First.late", "ShownLater.late"}));
}

TEST_F(FrameTest, TheWholeSubtreeReadsItsNewStateBeforeAnyHookRuns) {
  auto& parent = add("Parent");
  auto& child = add("Child", &parent.game_object());
  std::vector<bool> seen;
  // The parent's hook looks at the child before the child's own hook has run. It must already read
  // false, or hooks would see a half-hidden tree.
  parent.on_disabled = [&] { seen.push_back(child.game_object().active_in_hierarchy()); };
  child.on_disabled = [&] { seen.push_back(child.game_object().active_in_hierarchy()); };
  parent.on_enabled = [&] { seen.push_back(child.is_active_and_enabled()); };
  parent.game_object().set_active(false);
  parent.game_object().set_active(true);
  // In order: the parent's disable, the child's disable, and the parent's enable, which already
  // finds the child active.
  EXPECT_EQ(seen, (std::vector<bool>{false, false, true}));
  parent.on_disabled = child.on_disabled = nullptr;  // `seen` goes before the world

  // Moving under a hidden parent hides, moving back shows.
  auto& hidden = world.create_object("Hidden");
  hidden.set_active(false);
  child.game_object().set_parent(&hidden);
  EXPECT_FALSE(child.is_active_and_enabled());
  child.game_object().set_parent(nullptr);
  EXPECT_TRUE(child.is_active_and_enabled());
  // A new object takes its state from its parent at once, without a step.
  EXPECT_FALSE(world.create_object("UnderHidden", &hidden).active_in_hierarchy());
}

TEST_F(FrameTest, ARoutineStartedByAResumedRoutineWaitsLikeOneStartedInTheFrame) {
  auto& host = add("Host");
  world.step(0.1f);
  g_log.clear();
  // The tag is a parameter because a coroutine copies its parameters into its own frame. Captures
  // would stay in the lambda object and dangle if the routine outlived it.
  auto inner = [](std::string tag, bool end_of_frame) -> Routine {
    g_log.push_back(tag + ".begin");
    if (end_of_frame)
      co_await engine::end_of_frame();
    else
      co_await engine::next_frame();
    g_log.push_back(tag + ".after");
  };
  // This lambda is a temporary that dies with the statement, while its routine is resumed in a
  // later step. The host and the inner lambda are therefore passed in as arguments, not captured.
  host.start_routine([](Actor* h, decltype(inner) start) -> Routine {
    co_await engine::next_frame();
    g_log.push_back("outer.resumed");
    h->start_routine(start("next", false));
    h->start_routine(start("eof", true));
  }(&host, inner));
  world.step(0.1f);
  // Both inner routines run at once up to their first wait. "next" must not resume again in this
  // frame, though it was started while routines were being resumed; "eof" resumes after the late
  // updates.
  EXPECT_EQ(g_log, (std::vector<std::string>{"Host.update", "outer.resumed", "next.begin", "eof.begin", "Host.late",
                                             "eof.after"}));
  g_log.clear();
  world.step(0.1f);
  // Only "next" is still waiting, and it resumes between update and late_update, as the outer one
  // did.
  EXPECT_EQ(g_log, (std::vector<std::string>{"Host.update", "next.after", "Host.late"}));
}

TEST_F(FrameTest, ADestroyedComponentsRoutinesNeverResumeAndItsOnDestroyMayCreateObjects) {
  auto& doomed = add("Doomed");
  for (int i = 0; i < 8; ++i) add("Other" + std::to_string(i));
  world.step(0.1f);
  // Endless on purpose: it would log in every frame in which it was resumed, so a count of zero
  // shows that it never was.
  doomed.start_routine([]() -> Routine {
    while (true) {
      co_await engine::next_frame();
      g_log.push_back("routine");
    }
  }());
  // Creates 64 objects in the middle of a removal, when only nine exist. Code that held an
  // iterator or reference into a growing list across this hook would break here.
  doomed.on_destroyed = [this] {
    for (int i = 0; i < 64; ++i) world.create_object("Made" + std::to_string(i));
  };
  g_log.clear();
  doomed.destroy();
  EXPECT_EQ(world.running_routine_count(), 0u) << "stopped at once";
  // The removal and its on_destroy happen in the first step; the second shows that nothing of the
  // component comes back afterwards.
  world.step(0.1f);
  world.step(0.1f);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "routine"), 0);
  EXPECT_NE(world.find_object("Made63"), nullptr);
  // The eight others remain: the doomed Actor is gone and the objects it made carry none.
  EXPECT_EQ(world.find_all<Actor>().size(), 8u);
}

// A component that cannot start yet waits through quiet frames, and starts in the first frame
// after whatever let it, before its first update.
TEST_F(FrameTest, AComponentThatWaitedStartsInTheFrameAfterItBecameAble) {
  struct Case {
    const char* waiting_for;
    // Given the object, a hidden root and the component.
    std::function<void(GameObject&, GameObject&, Starter&)> hold, release;
    bool built_by_a_loader = false;  // added while a scene loader holds awakes
  };
  // Lives outside the cases because the last one's release captures it by reference, while the
  // loop fills it anew.
  std::unique_ptr<engine::AwakeHold> awake_hold;
  const std::vector<Case> cases = {
      {"its object to be shown", [](GameObject& o, GameObject&, Starter&) { o.set_active(false); },
       [](GameObject& o, GameObject&, Starter&) { o.set_active(true); }},
      {"its parent to be shown", [](GameObject& o, GameObject& p, Starter&) { o.set_parent(&p); },
       [](GameObject&, GameObject& p, Starter&) { p.set_active(true); }},
      {"a move out from under a hidden parent", [](GameObject& o, GameObject& p, Starter&) { o.set_parent(&p); },
       [](GameObject& o, GameObject&, Starter&) { o.set_parent(nullptr); }},
      {"being enabled", [](GameObject&, GameObject&, Starter& s) { s.set_enabled(false); },
       [](GameObject&, GameObject&, Starter& s) { s.set_enabled(true); }},
      {"the loader to let it wake", [](GameObject&, GameObject&, Starter&) {},
       [&](GameObject&, GameObject&, Starter&) { awake_hold->release(); }, true},
  };
  for (const auto& c : cases) {
    World local;
    auto& hidden_parent = local.create_object("HiddenParent");
    hidden_parent.set_active(false);
    auto& object = local.create_object("Object");
    // Has to be taken before the component is added, as it can only hold back awakes that have not
    // happened yet.
    if (c.built_by_a_loader) awake_hold = std::make_unique<engine::AwakeHold>(local);
    auto& starter = object.add_component<Starter>();
    c.hold(object, hidden_parent, starter);
    g_log.clear();
    // Three frames, so that a component dropped from the waiting list after its first failed try
    // would be found out.
    for (int i = 0; i < 3; ++i) local.step(0.1f);
    EXPECT_TRUE(g_log.empty()) << c.waiting_for;
    c.release(object, hidden_parent, starter);
    local.step(0.1f);
    // A single step must give both entries, with the start first.
    EXPECT_EQ(g_log, (std::vector<std::string>{"s.start", "s.update"})) << c.waiting_for;
    // The hold was made for `local`, which ends with this round of the loop, so it must go first.
    awake_hold.reset();
  }
}

// A start that shows objects lets their components start in the same pass when they come later
// in creation order, and in the next frame, still before their first update, when they came
// earlier.
TEST_F(FrameTest, AStartThatShowsObjectsLetsTheirComponentsStartInThisPassOrTheNext) {
  class Shower : public engine::Component {
   public:
    std::vector<GameObject*> targets;

   protected:
    void start() override {
      // Changes which components may start while the engine is still going through the pass that
      // starts them.
      for (auto* t : targets) t->set_active(true);
    }
  };
  auto& earlier = world.create_object("Earlier");
  earlier.add_component<Starter>("earlier");
  earlier.set_active(false);
  auto& shower = world.create_object("Shower").add_component<Shower>();
  auto& later = world.create_object("Later");
  later.add_component<Starter>("later");
  later.set_active(false);
  // One target was created before the Shower and one after it, which puts them on either side of
  // the pass's current place.
  shower.targets = {&earlier, &later};
  world.step(0.1f);
  // The pass had gone by Earlier when Shower showed it, so it does not start, and it must not
  // update unstarted either. Later is still ahead and gets both calls.
  EXPECT_EQ(g_log, (std::vector<std::string>{"later.start", "later.update"}));
  g_log.clear();
  world.step(0.1f);
  // Starts come before all updates, so Earlier starts first, and then both update in creation
  // order.
  EXPECT_EQ(g_log, (std::vector<std::string>{"earlier.start", "earlier.update", "later.update"}));
}

}  // namespace
