#include "platform/widgets/text_scale.hpp"

#include <cmath>
#include <memory>

#include "platform/engine/world.hpp"

namespace engine {

float TextScale::of(World& world) {
  const auto* scale = world.services().find<TextScale>();
  return scale && std::isfinite(scale->factor) && scale->factor > 0 ? scale->factor : kNormal;
}

void TextScale::set(World& world, float factor) {
  auto* scale = world.services().find<TextScale>();
  if (!scale) {
    auto made = std::make_shared<TextScale>();
    scale = made.get();
    world.services().provide<TextScale>(std::move(made));
  }
  scale->factor = factor;
}

}  // namespace engine
