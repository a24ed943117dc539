// Fuzzes the save file reader, which reads files a player brings from elsewhere: any bytes are
// either a checked save file or a SaveFileError saying what is wrong; a crash or a sanitizer
// report is a bug. The bytes are tried as a whole file, and as the body of a file whose header
// is right (the checksum would stop nearly every mutation of a body before its JSON is read).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/services/log.hpp"
#include "platform/store/save_transfer.hpp"

namespace {

std::uint32_t crc32(const std::string& bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) {
    c ^= byte;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return c ^ 0xFFFFFFFFu;
}

void Try(const std::string& text) {
  try {
    const engine::SaveFile file = engine::SaveFile::parse(text, "fuzz.icsave");
    auto save = engine::SaveStore::open_in_memory();
    auto settings = engine::SettingsStore::open_in_memory();
    file.apply_to(*save, *settings);
  } catch (const engine::SaveFileError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::log::set_stderr_enabled(false), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  Try(text);
  char crc[16];
  std::snprintf(crc, sizeof crc, "%08x", crc32(text));
  Try("idle-channel save file\nversion 1\nbytes " + std::to_string(text.size()) + "\ncrc32 " + crc + "\n\n" + text);
  return 0;
}
