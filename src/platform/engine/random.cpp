#include "platform/engine/random.hpp"

#include <chrono>
#include <random>

namespace engine {

std::uint64_t fresh_seed() {
  std::random_device device;
  const std::uint64_t high = device(), low = device();
  // The clock too, in case the device is a fixed sequence on some system.
  const auto ticks = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  return ((high << 32) ^ low) ^ (ticks * 0x9E3779B97F4A7C15ull);
}

}  // namespace engine
