// Fuzzes the headless script parser: any text is either a list of commands or a
// std::runtime_error naming the line; a crash or a sanitizer report is a bug.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "script.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    for (const auto& command : app::parse_script(text, "fuzz.txt"))
      if (command.line < 1) __builtin_trap();  // every command knows its line
  } catch (const std::runtime_error&) {
  }
  return 0;
}
