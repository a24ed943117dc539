#include "platform/services/log.hpp"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <mutex>
#include <vector>

namespace engine::log {
namespace {

struct Sink {
  std::mutex mutex;
  std::ofstream file;
  std::filesystem::path path;
  Rotation rotation;
  std::uintmax_t file_bytes = 0;
  std::optional<Level> stderr_from = Level::warning;
  std::vector<LineWatch*> watches;
};

// A local static is built on first use, so logging works even during the start-up of other static
// objects.
Sink& sink() {
  static Sink instance;
  return instance;
}

const char* level_name(Level level) {
  switch (level) {
    case Level::debug:
      return "debug";
    case Level::info:
      return "info";
    case Level::warning:
      return "warning";
    case Level::error:
      return "error";
  }
  return "?";
}

std::filesystem::path numbered(const std::filesystem::path& file, int n) {
  return file.string() + "." + std::to_string(n);
}

// NAME.kept is dropped, each NAME.n becomes NAME.n+1 and NAME becomes NAME.1. A step that fails
// (a file that cannot be moved) leaves the rest as it was: the log keeps growing rather than
// losing lines.
void move_aside(const std::filesystem::path& file, int kept) {
  std::error_code ec;
  if (kept <= 0) {
    std::filesystem::remove(file, ec);
    return;
  }
  std::filesystem::remove(numbered(file, kept), ec);
  for (int n = kept - 1; n >= 1; --n)
    if (std::filesystem::exists(numbered(file, n), ec))
      std::filesystem::rename(numbered(file, n), numbered(file, n + 1), ec);
  std::filesystem::rename(file, numbered(file, 1), ec);
}

// With the sink's mutex held.
void open_locked(Sink& s, const std::filesystem::path& file) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (!ec && size >= s.rotation.max_bytes) move_aside(file, s.rotation.kept);
  s.file.open(file, std::ios::app);
  s.path = s.file ? file : std::filesystem::path{};
  s.file_bytes = s.file ? std::filesystem::file_size(file, ec) : 0;
  if (ec) s.file_bytes = 0;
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

void open_file(const std::filesystem::path& file, Rotation rotation) {
  auto& s = sink();
  std::lock_guard lock(s.mutex);
  s.file.close();
  s.rotation = rotation;
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  open_locked(s, file);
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

void set_stderr_level(std::optional<Level> lowest) {
  auto& s = sink();
  std::lock_guard lock(s.mutex);
  s.stderr_from = lowest;
}

void write_line(Level level, std::string_view raw, bool to_stderr) {
  const std::string line = printable(raw);
  const std::string_view message = line;
  auto& s = sink();
  std::lock_guard lock(s.mutex);
  if (to_stderr && s.stderr_from && level >= *s.stderr_from)
    std::cerr << "[" << level_name(level) << "] " << message << '\n';
  if (s.file) {
    s.file << "[" << level_name(level) << "] " << message << '\n';
    s.file.flush();
    s.file_bytes += message.size() + 4 + std::char_traits<char>::length(level_name(level));
    if (s.file_bytes >= s.rotation.max_bytes) {
      s.file.close();
      const std::filesystem::path path = s.path;
      open_locked(s, path);
    }
  }
  for (LineWatch* watch : s.watches)
    if (message.find(watch->text_) != std::string_view::npos) watch->seen_.store(true, std::memory_order_release);
}

void write(Level level, std::string_view message) { write_line(level, message, true); }
void write_to_file(Level level, std::string_view message) { write_line(level, message, false); }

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
