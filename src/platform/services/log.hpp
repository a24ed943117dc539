#pragma once
// The diagnostic log: what went on inside the game, for its developers. Every line goes to
// standard error and, once a file is opened, to that file too. The player never sees it.

#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine::log {

enum class Level { info, warning, error };

// Opens (appends to) the log file; lines written before this go to standard error only.
void open_file(const std::filesystem::path& file);
void close_file();
std::filesystem::path file_path();

// Silences standard error (the file still gets every line); tests use it to keep their output short.
void set_stderr_enabled(bool enabled);

void write(Level level, std::string_view message);
inline void info(std::string_view message) { write(Level::info, message); }
inline void warning(std::string_view message) { write(Level::warning, message); }
inline void error(std::string_view message) { write(Level::error, message); }

// Notes whether a line containing `text` has been written since it was made, whichever thread
// wrote it. A headless run that waits on something real (a web reply) ends at such a line
// rather than after a span of simulated time that a fast machine plays before the reply comes.
class LineWatch {
 public:
  explicit LineWatch(std::string text);
  ~LineWatch();
  LineWatch(const LineWatch&) = delete;
  LineWatch& operator=(const LineWatch&) = delete;

  bool seen() const { return seen_.load(std::memory_order_acquire); }

 private:
  friend void write(Level, std::string_view);
  std::string text_;
  std::atomic<bool> seen_{false};
};

}  // namespace engine::log
