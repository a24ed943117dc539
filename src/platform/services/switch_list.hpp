#pragma once
// The local services' failure switches come as one comma-separated list on the command line
// ("cancel, no-answer"). next_switch takes the next word off the front of the list, blanks
// trimmed and empty words skipped; nothing once the list is used up.

#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

inline std::optional<std::string_view> next_switch(std::string_view& list) {
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    std::string_view word = list.substr(0, comma);
    list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    while (!word.empty() && word.front() == ' ') word.remove_prefix(1);
    while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
    if (!word.empty()) return word;
  }
  return std::nullopt;
}

}  // namespace engine
