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

void write(Level level, std::string_view message) {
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
