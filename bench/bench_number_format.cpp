// ToHumanFriendly against a bare snprintf("%g") over the same amounts, in one run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "core/number_wrapper.hpp"
#include "platform/content/assets.hpp"
#include "platform/engine/world.hpp"

namespace {

std::vector<float> Amounts() {
  std::vector<float> out;
  float v = 0.37f;
  for (int i = 0; i < 256; ++i) {
    out.push_back(v);
    v *= 1.37f;
    if (v > 1e30f) v = 0.37f;
  }
  return out;
}

void BM_ToHumanFriendly(benchmark::State& state) {
  engine::World world;
  engine::AssetDatabase assets(IDLE_CHANNEL_SOURCE_CONTENT);
  world.set_assets(&assets);
  const auto amounts = Amounts();
  std::size_t i = 0;
  for (auto _ : state) {
    auto text = game::NumberWrapperExtension::ToHumanFriendly(amounts[i++ & 255]);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_ToHumanFriendly);

void BM_SnprintfG(benchmark::State& state) {
  const auto amounts = Amounts();
  std::size_t i = 0;
  for (auto _ : state) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(amounts[i++ & 255]));
    std::string text(buffer);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_SnprintfG);

}  // namespace

BENCHMARK_MAIN();
