// What the engine costs per object and per routine: the frame's dispatch of update() over
// 10 000 objects against a plain loop calling the same update() (inlined by the compiler, and
// as a real virtual call), one routine resume, and the pointer test the game makes every frame
// a finger is held.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine/pointer_events.hpp"
#include "platform/engine/world.hpp"
#include "platform/widgets/graphic.hpp"
#include "ratio_report.hpp"

namespace {

constexpr int kObjects = 10000;
constexpr float kStep = 1.0f / 60.0f;

class Mover : public engine::Component {
 public:
  float x = 0;
  // Public so that the baseline can call exactly what the frame calls (and the frame calls it
  // directly, in its batch of Movers).
  void update() override { x += kStep * 90.0f; }
};

class Waiter : public engine::Component {
 public:
  int resumes = 0;

 protected:
  void start() override { start_routine(Tick()); }

 private:
  engine::Routine Tick() {
    while (true) {
      ++resumes;
      co_await engine::next_frame();
    }
  }
};

template <class C>
std::vector<C*> Populate(engine::World& world, int count) {
  std::vector<C*> out;
  for (int i = 0; i < count; ++i) out.push_back(&world.create_object("Object" + std::to_string(i)).add_component<C>());
  world.step(kStep);  // due starts run once
  return out;
}

void BM_FrameDispatch(benchmark::State& state) {
  engine::World world;
  Populate<Mover>(world, kObjects);
  for (auto _ : state) world.step(kStep);
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_FrameDispatch)->Unit(benchmark::kMicrosecond);

void BM_RawUpdateLoop(benchmark::State& state) {
  engine::World world;
  auto movers = Populate<Mover>(world, kObjects);
  for (auto _ : state) {
    for (auto* m : movers) m->update();  // a virtual call, as the frame makes
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_RawUpdateLoop)->Unit(benchmark::kMicrosecond);

// The loop above lets the compiler see that every element is a Mover and inline the body, as
// the frame's batch of Movers does (a class whose update the engine can name). Here the call
// goes through a member pointer the optimiser cannot see through, so each element costs one real
// virtual call, as the frame's calls of a class with a protected update do.
void BM_RawVirtualCallLoop(benchmark::State& state) {
  engine::World world;
  auto movers = Populate<Mover>(world, kObjects);
  void (Mover::*update)() = &Mover::update;
  benchmark::DoNotOptimize(update);
  for (auto _ : state) {
    for (auto* m : movers) (m->*update)();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_RawVirtualCallLoop)->Unit(benchmark::kMicrosecond);

// A frame of 10 000 routines waiting for the next frame; the per-item time is one resume plus
// its share of the frame's fixed cost.
void BM_RoutineResume(benchmark::State& state) {
  engine::World world;
  Populate<Waiter>(world, kObjects);
  for (auto _ : state) world.step(kStep);
  state.SetItemsProcessed(state.iterations() * kObjects);
  state.counters["ns_per_resume"] = benchmark::Counter(static_cast<double>(state.iterations()) * kObjects,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume)->Unit(benchmark::kMicrosecond);

// An interface of 40 panels of 25 images each, and the test "is the finger over the interface"
// at a point that only the last panel covers, made once a frame while the finger is held.
void BM_HeldPointerTest(benchmark::State& state) {
  engine::World world;
  for (int p = 0; p < 40; ++p) {
    auto& panel = world.create_object("Panel" + std::to_string(p));
    panel.set_rect({static_cast<float>(p * 20), 0}, {100, 100});
    for (int i = 0; i < 25; ++i) {
      auto& image = world.create_object("Image" + std::to_string(i), &panel);
      image.set_rect({0, static_cast<float>(i * 4)}, {10, 10});
      image.add_component<engine::Image>();
    }
  }
  world.step(kStep);
  const engine::Vec2 point{39 * 20, 0};
  for (auto _ : state) benchmark::DoNotOptimize(world.pointer_events().is_over_interface(world, point));
}
BENCHMARK(BM_HeldPointerTest)->Unit(benchmark::kMicrosecond);

// Tearing down a world of N objects: half of them children of one parent (a long list of
// siblings), half roots of the scene (a long list of roots). Each removal once erased itself from
// its list, which made the teardown quadratic; the time per object should not grow with N.
void BM_WorldTeardown(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<engine::World>();
    auto& parent = world->create_object("Parent");
    for (int i = 0; i < count / 2; ++i) world->create_object("Child", &parent).add_component<Mover>();
    for (int i = 0; i < count / 2; ++i) world->create_object("Root").add_component<Mover>();
    world->step(kStep);
    state.ResumeTiming();
    world.reset();
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.SetComplexityN(count);
}
BENCHMARK(BM_WorldTeardown)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

int main(int argc, char** argv) {
  return bench::run_with_ratios(
      argc, argv,
      {{"BM_FrameDispatch", "BM_RawUpdateLoop", "dispatch of 10 000 objects vs raw loop"},
       {"BM_FrameDispatch", "BM_RawVirtualCallLoop", "dispatch of 10 000 objects vs raw virtual calls"}});
}
