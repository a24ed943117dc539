// Fuzzes the content reader: the input is written as every kind of file the game reads (a
// scene of the build index, a data asset, a language table, the material table and the remote
// configuration) into a copy of the shipped content, which is then checked. Any fault must
// come back as a message; a crash, a sanitizer report or an escaping exception is a bug.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include <unistd.h>

#include "game/register_types.hpp"
#include "platform/content/content_check.hpp"

namespace {

namespace fs = std::filesystem;

fs::path& folder() {
  static fs::path path;
  return path;
}

const char* const kFuzzedFiles[] = {"scenes/fuzz.json", "assets/Fuzz.json", "i18n/xx.json", "materials.json",
                                    "services/remote_config.json"};

void write(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  game::register_game_types();
  // The shipped content, with a build index of the one fuzzed scene (the map layout stays for
  // scenes that extend it). IDLE_CHANNEL_CONTENT overrides where the content comes from.
  const char* source = std::getenv("IDLE_CHANNEL_CONTENT");
  const fs::path content = source ? fs::path(source) : fs::path(IDLE_CHANNEL_SOURCE_CONTENT);
  folder() = fs::temp_directory_path() / ("idle-channel-fuzz-" + std::to_string(::getpid()));
  fs::remove_all(folder());
  fs::copy(content, folder(), fs::copy_options::recursive);
  for (const char* scene : {"boot", "map1", "map2", "map3", "map4", "map5"})
    fs::remove(folder() / "scenes" / (std::string(scene) + ".json"));
  write(folder() / "scenes" / "build_index.json", R"({ "scenes": ["fuzz"] })");
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(folder(), ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const char* file : kFuzzedFiles) write(folder() / file, text);
  const auto errors = engine::check_content(folder());
  for (const auto& e : errors)
    if (e.empty()) std::abort();  // a fault without a message helps no one
  return 0;
}
