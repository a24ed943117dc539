#pragma once
// Raised when a store cannot be opened at all: no fresh file can be created where it should
// live, the path is a folder, or a good file is held by another program or refuses writes. A
// file that merely cannot be read is moved aside instead (see SaveStore::open), so this error
// means the game has nowhere to keep the player's data.

#include <stdexcept>
#include <string>

namespace engine {

class StoreError : public std::runtime_error {
 public:
  explicit StoreError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
