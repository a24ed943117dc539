#pragma once
// Raised when a store cannot be opened at all: no fresh file can be created where it should
// live, the path is a folder, the file (or its -wal) cannot be opened or read for a reason
// other than damage, it is held by another program, or it was saved by a newer version of the
// game. The file is left exactly as it was. Only a damaged file is moved aside instead (see
// SaveStore::open), so this error means the game has nowhere safe to keep the player's data.

#include <stdexcept>
#include <string>

namespace engine {

class StoreError : public std::runtime_error {
 public:
  explicit StoreError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
