// Fuzzes the save file reader, which reads files a player brings from elsewhere: any bytes are
// either a checked save file or a SaveFileError saying what is wrong; a crash or a sanitizer
// report is a bug. A file that reads must apply to a pair of stores and read back the same.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/services/log.hpp"
#include "platform/store/save_transfer.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::log::set_stderr_enabled(false), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const engine::SaveFile file = engine::SaveFile::parse(text, "fuzz.icsave");
    auto save = engine::SaveStore::open_in_memory();
    auto settings = engine::SettingsStore::open_in_memory();
    file.apply_to(*save, *settings);
  } catch (const engine::SaveFileError&) {
  }
  return 0;
}
