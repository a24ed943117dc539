#pragma once
// Raised when a store cannot be opened at all: not even a fresh, empty file could be created
// where it should live. A file that merely cannot be read is moved aside instead (see
// SaveStore::open), so this error means the game has nowhere to keep the player's data.

#include <stdexcept>
#include <string>

namespace engine {

class StoreError : public std::runtime_error {
 public:
  explicit StoreError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
