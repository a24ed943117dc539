// ToHumanFriendly, in each notation the player can choose, against snprintf("%.2f") and
// std::to_chars over the same amounts, in one run.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <vector>

#include "core/number_wrapper.hpp"
#include "game/register_types.hpp"
#include "platform/content/assets.hpp"
#include "platform/engine/world.hpp"
#include "ratio_report.hpp"

namespace {

// Spreads the amounts over many magnitudes, each 1.37 times the one before. The value passes 1e30
// after 223 steps and starts again at 0.37, so the last 33 of the 256 repeat the first 33.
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

void FormatIn(benchmark::State& state, game::Notation notation) {
  engine::World world;
  engine::AssetDatabase assets(IDLE_CHANNEL_SOURCE_CONTENT);
  world.set_assets(&assets);
  // The notation is static state that outlives this benchmark, which is why it is put back to
  // suffixes after the loop.
  game::NumberWrapperExtension::SetNotation(notation);
  const auto amounts = Amounts();
  std::size_t i = 0;
  for (auto _ : state) {
    // The mask works as a remainder only because Amounts returns 256 entries, a power of two;
    // another count needs another way to wrap.
    auto text = game::NumberWrapperExtension::ToHumanFriendly(amounts[i++ & 255]);
    benchmark::DoNotOptimize(text);
  }
  game::NumberWrapperExtension::SetNotation(game::Notation::suffixes);
}

void BM_ToHumanFriendly(benchmark::State& state) { FormatIn(state, game::Notation::suffixes); }
BENCHMARK(BM_ToHumanFriendly);
void BM_ToHumanFriendlyScientific(benchmark::State& state) { FormatIn(state, game::Notation::scientific); }
BENCHMARK(BM_ToHumanFriendlyScientific);
void BM_ToHumanFriendlyEngineering(benchmark::State& state) { FormatIn(state, game::Notation::engineering); }
BENCHMARK(BM_ToHumanFriendlyEngineering);

void BM_Snprintf2f(benchmark::State& state) {
  const auto amounts = Amounts();
  std::size_t i = 0;
  for (auto _ : state) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(amounts[i++ & 255]));
    // The string is built inside the timed loop, so this baseline also pays for producing a text
    // object, as BM_ToChars does.
    std::string text(buffer);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_Snprintf2f);

void BM_ToChars(benchmark::State& state) {
  const auto amounts = Amounts();
  std::size_t i = 0;
  for (auto _ : state) {
    char buffer[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same float,
    // not two decimals.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, amounts[i++ & 255]);
    // to_chars adds no terminating null, so the end has to come from result.ptr.
    std::string text(buffer, result.ptr);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_ToChars);

}  // namespace

int main(int argc, char** argv) {
  // Done once before the benchmarks run, so its cost falls outside the timed loops.
  game::register_game_types();
  return bench::run_with_ratios(
      argc, argv,
      {{"BM_ToHumanFriendly", "BM_Snprintf2f", "ToHumanFriendly vs snprintf(\"%.2f\")"},
       {"BM_ToHumanFriendly", "BM_ToChars", "ToHumanFriendly vs std::to_chars"},
       {"BM_ToHumanFriendlyScientific", "BM_Snprintf2f", "scientific vs snprintf(\"%.2f\")"},
       {"BM_ToHumanFriendlyScientific", "BM_ToChars", "scientific vs std::to_chars"},
       {"BM_ToHumanFriendlyEngineering", "BM_Snprintf2f", "engineering vs snprintf(\"%.2f\")"},
       {"BM_ToHumanFriendlyEngineering", "BM_ToChars", "engineering vs std::to_chars"}});
}
