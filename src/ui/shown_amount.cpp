/*
 * Keeps the last formatted amount with the bits and notation it was made from; the empty optional
 * makes the first call format, even for 0.
 */
#include "ui/shown_amount.hpp"

#include <bit>

#include "core/number_wrapper.hpp"

namespace game {

const std::string& ShownAmount::Of(float amount) {
  const auto bits = std::bit_cast<std::uint32_t>(amount);
  const unsigned notation = NumberWrapperExtension::NotationGeneration();
  if (shown_bits_ != bits || shown_notation_ != notation) {
    text_ = NumberWrapperExtension::ToHumanFriendly(amount) + suffix_;
    shown_bits_ = bits;
    shown_notation_ = notation;
  }
  return text_;
}

}  // namespace game
