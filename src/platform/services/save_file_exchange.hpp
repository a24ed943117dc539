#pragma once
// How a save file leaves the game and comes back where the player has no path to type: a browser
// page has no file system of the player's, so an export is handed over as a download and an
// import is a file the player picks. The window has none of this (the save tools then ask for a
// path); a front end that has it provides one:
//
//   if (auto* exchange = world().services().find<engine::SaveFileExchange>()) ...

#include <filesystem>
#include <functional>
#include <string>

namespace engine {

class SaveFileExchange {
 public:
  virtual ~SaveFileExchange() = default;
  // Hands the player a copy of `file` (already written and checked) under the name `name`.
  virtual void hand_over(const std::filesystem::path& file, const std::string& name) = 0;
  // Asks the player for a file. `picked` is called on a later frame, inside it, with a readable
  // copy of the file the player picked; never when the player picks nothing.
  virtual void ask_for_file(std::function<void(const std::filesystem::path& file)> picked) = 0;
};

}  // namespace engine
