// One frame of a scene of 500 objects, each with an update and a running routine.

#include <benchmark/benchmark.h>

#include "platform/engine/world.hpp"

namespace {

class Spinner : public engine::Component {
 public:
  float angle = 0;
  int ticks = 0;

 protected:
  void start() override { start_routine(Tick()); }
  void update() override { angle += world().time().delta_time * 90.0f; }

 private:
  // Each resume adds one tick and suspends again, so the routine lasts as long as it is stepped.
  engine::Routine Tick() {
    while (true) {
      ++ticks;
      co_await engine::next_frame();
    }
  }
};

void BM_FrameOf500Objects(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::World world;
  for (int i = 0; i < count; ++i) {
    auto& object = world.create_object("Object" + std::to_string(i));
    object.set_has_rect(true);
    object.set_size({10, 10});
    object.add_component<Spinner>();
  }
  world.step(1.0f / 60.0f);
  for (auto _ : state) world.step(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameOf500Objects)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
