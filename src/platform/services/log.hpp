#pragma once
// The diagnostic log: what went on inside the game, for its developers. Every line goes to the
// log file once one is opened; standard error gets the lines from a chosen level up (by default
// warnings and errors, so that a player starting the game from a terminal sees only what went
// wrong). The player never sees it in the game.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::log {

// debug: what a developer follows step by step (each click, each balance loaded and saved, each
// sound); info: what the game did (a scene shown, a purchase, the offline income); warning and
// error: what went wrong, the game playing on or not.
enum class Level { debug, info, warning, error };

// How large the log file grows before it is moved aside: the file becomes NAME.1, NAME.1 becomes
// NAME.2 and so on, the oldest beyond `kept` is removed, and a new file is started.
struct Rotation {
  std::uintmax_t max_bytes = 1024 * 1024;
  int kept = 3;
};

// Opens (appends to) the log file, moving it aside first when it has reached the rotation's
// size; a file that reaches it while the game runs is moved aside then. Lines written before
// this go to standard error only.
void open_file(const std::filesystem::path& file, Rotation rotation = {});
void close_file();
std::filesystem::path file_path();

// The lowest level copied to standard error (the file gets every line); nothing silences it.
void set_stderr_level(std::optional<Level> lowest);
inline void set_stderr_enabled(bool enabled) {
  set_stderr_level(enabled ? std::optional<Level>(Level::warning) : std::nullopt);
}

void write(Level level, std::string_view message);
inline void debug(std::string_view message) { write(Level::debug, message); }
inline void info(std::string_view message) { write(Level::info, message); }
inline void warning(std::string_view message) { write(Level::warning, message); }
inline void error(std::string_view message) { write(Level::error, message); }
// To the file only: for a message the caller has already said on standard error in its own words.
void write_to_file(Level level, std::string_view message);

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
  friend void write_line(Level, std::string_view, bool);
  std::string text_;
  std::atomic<bool> seen_{false};
};

}  // namespace engine::log
