#pragma once
// The text of an amount as the interface shows it, worked out again only when the amount
// changes. The income line is set every frame and the balances every frame of a count-up, mostly
// to the amount they already show, and formatting a number costs far more than the rest of the
// frame's interface work.

#include <cstdint>
#include <optional>
#include <string>

namespace game {

class ShownAmount {
 public:
  // `suffix` follows every amount ("/s" for a rate).
  explicit ShownAmount(std::string suffix = {}) : suffix_(std::move(suffix)) {}
  // NumberWrapperExtension::ToHumanFriendly(amount) + suffix.
  const std::string& Of(float amount);

 private:
  std::string suffix_;
  // The amount's bits rather than its value: 0 and -0 compare equal but need not read the same.
  std::optional<std::uint32_t> shown_bits_;
  unsigned shown_notation_ = 0;  // the notation generation the text was written in
  std::string text_;
};

}  // namespace game
