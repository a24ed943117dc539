#include "platform/services/log.hpp"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <algorithm>
#include <mutex>
#include <vector>

namespace engine::log {
namespace {

struct Sink {
  std::mutex mutex;
  std::ofstream file;
  std::filesystem::path path;
  bool to_stderr = true;
  std::vector<LineWatch*> watches;
};

Sink& sink() {
  static Sink instance;
  return instance;
}

const char* level_name(Level level) {
  switch (level) {
    case Level::info:
      return "info";
    case Level::warning:
      return "warning";
    case Level::error:
      return "error";
  }
  return "?";
}

// A line as written: what came from outside (a web reply, a file's name) may hold control
// bytes, and a NUL or an escape sequence must not reach the file or the terminal raw. They are
// written as \xHH; tabs stay.
std::string printable(std::string_view message) {
  std::string out;
  out.reserve(message.size());
  for (unsigned char c : message) {
    if ((c < 0x20 && c != '\t') || c == 0x7f) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

void open_file(const std::filesystem::path& file) {
  auto& s = sink();
  std::lock_guard lock(s.mutex);
  s.file.close();
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  s.file.open(file, std::ios::app);
  s.path = s.file ? file : std::filesystem::path{};
}

void close_file() {
  auto& s = sink();
  std::lock_guard lock(s.mutex);
  s.file.close();
  s.path.clear();
}

std::filesystem::path file_path() {
  auto& s = sink();
  std::lock_guard lock(s.mutex);
  return s.path;
}

void set_stderr_enabled(bool enabled) {
  auto& s = sink();
  std::lock_guard lock(s.mutex);
  s.to_stderr = enabled;
}

void write(Level level, std::string_view raw) {
  const std::string line = printable(raw);
  const std::string_view message = line;
  auto& s = sink();
  std::lock_guard lock(s.mutex);
  if (s.to_stderr) std::cerr << "[" << level_name(level) << "] " << message << '\n';
  if (s.file) {
    s.file << "[" << level_name(level) << "] " << message << '\n';
    s.file.flush();
  }
  for (LineWatch* watch : s.watches)
    if (message.find(watch->text_) != std::string_view::npos) watch->seen_.store(true, std::memory_order_release);
}

LineWatch::LineWatch(std::string text) : text_(std::move(text)) {
  auto& s = sink();
  std::lock_guard lock(s.mutex);
  s.watches.push_back(this);
}

LineWatch::~LineWatch() {
  auto& s = sink();
  std::lock_guard lock(s.mutex);
  s.watches.erase(std::remove(s.watches.begin(), s.watches.end(), this), s.watches.end());
}

}  // namespace engine::log
