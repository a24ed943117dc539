// The log keeps every line in its file, as one printable line (bytes from outside, a web reply's
// body or a file name, never reach it raw), shows standard error only what went wrong unless
// told otherwise, and is moved aside before it grows without end.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/services/log.hpp"
#include "support/temp_dir.hpp"

namespace {
namespace log = engine::log;

std::string read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Standard error as the log writes it, while the test runs.
class CapturedStderr {
 public:
  CapturedStderr() : previous_(std::cerr.rdbuf(text_.rdbuf())) {}
  ~CapturedStderr() {
    std::cerr.rdbuf(previous_);
    log::set_stderr_enabled(true);
    log::close_file();
  }
  std::string text() const { return text_.str(); }

 private:
  std::stringstream text_;
  std::streambuf* previous_;
};

void write_one_of_each() {
  log::debug("click: Canvas/Hud/Gold");
  log::info("scene \"map1\" is on screen");
  log::warning("cannot keep the window's size");
  log::error("the save cannot be written");
}

TEST(Log, TheFileGetsEveryLevelAndStandardErrorOnlyFromItsLevelUp) {
  test::TempDir dir;
  struct Case {
    std::optional<log::Level> stderr_from;
    std::vector<std::string> on_stderr;
  } cases[] = {
      {log::Level::warning, {"[warning]", "[error]"}},                                            // the default
      {log::Level::debug, {"[debug] click: Canvas/Hud/Gold", "[info]", "[warning]", "[error]"}},  // --verbose
      {std::nullopt, {}},                                                                         // --quiet
  };
  int run = 0;
  for (const Case& c : cases) {
    const auto file = dir / ("run" + std::to_string(++run) + ".log");
    CapturedStderr err;
    log::open_file(file);
    log::set_stderr_level(c.stderr_from);
    write_one_of_each();
    log::close_file();
    EXPECT_EQ(read(file),
              "[debug] click: Canvas/Hud/Gold\n[info] scene \"map1\" is on screen\n[warning] cannot keep the window's "
              "size\n[error] the save cannot be written\n");
    for (const char* level : {"[debug]", "[info]", "[warning]", "[error]"}) {
      const bool expected = std::any_of(c.on_stderr.begin(), c.on_stderr.end(),
                                        [&](const std::string& s) { return s.rfind(level, 0) == 0; });
      EXPECT_EQ(err.text().find(level) != std::string::npos, expected) << level << " in: " << err.text();
    }
    for (const std::string& line : c.on_stderr) EXPECT_NE(err.text().find(line), std::string::npos) << line;
  }
}

TEST(Log, AFullLogIsMovedAsideAtTheStartAndWhileTheGameRunsKeepingTheLastThree) {
  test::TempDir dir;
  const auto file = dir / "idle-channel.log";
  const log::Rotation small{100, 3};
  std::ofstream(file) << std::string(150, 'a') << '\n';
  std::ofstream(dir / "idle-channel.log.1") << "one\n";
  std::ofstream(dir / "idle-channel.log.3") << "three, the oldest\n";
  CapturedStderr err;
  log::open_file(file, small);
  // At the start: the full file became .1, .1 became .2, and the oldest (.3) went.
  EXPECT_EQ(read(dir / "idle-channel.log.1"), std::string(150, 'a') + '\n');
  EXPECT_EQ(read(dir / "idle-channel.log.2"), "one\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "idle-channel.log.4"));
  EXPECT_EQ(read(file), "");

  // While running: the line that fills the file is its last; the next starts a new one.
  for (int i = 0; i < 10; ++i) log::info("line " + std::to_string(i) + " of the session, some twenty bytes");
  log::close_file();
  const std::string newest = read(file), previous = read(dir / "idle-channel.log.1");
  EXPECT_NE(newest.find("line 9 "), std::string::npos);
  EXPECT_EQ(newest.find("line 0 "), std::string::npos);
  EXPECT_NE(previous.find("line "), std::string::npos) << "the session's first lines were not kept";
  EXPECT_TRUE(std::filesystem::exists(dir / "idle-channel.log.3"));
  EXPECT_FALSE(std::filesystem::exists(dir / "idle-channel.log.4"));
  for (int n : {1, 2, 3}) EXPECT_LT(std::filesystem::file_size(dir / ("idle-channel.log." + std::to_string(n))), 200u);
}

TEST(Log, ControlBytesFromOutsideAreWrittenEscapedOnOneLine) {
  struct Case {
    std::string message;
    std::string written;
  };
  const Case cases[] = {
      {std::string("reply: 12\0:30", 13), "reply: 12\\x00:30"},
      {"colour \x1b[31mred", "colour \\x1b[31mred"},
      {"two\nlines", "two\\x0alines"},
      {"a\ttab and \x7f", "a\ttab and \\x7f"},
      {"caf\xc3\xa9 stays", "caf\xc3\xa9 stays"},
  };
  test::TempDir dir;
  const auto file = dir / "log.txt";
  engine::log::set_stderr_enabled(false);
  engine::log::open_file(file);
  for (const Case& c : cases) engine::log::info(c.message);
  engine::log::close_file();
  engine::log::set_stderr_enabled(true);

  std::istringstream lines(read(file));
  std::string line;
  for (const Case& c : cases) {
    ASSERT_TRUE(std::getline(lines, line)) << c.written;
    EXPECT_EQ(line, "[info] " + c.written);
  }
  EXPECT_FALSE(std::getline(lines, line)) << "one line a message";
}

}  // namespace
