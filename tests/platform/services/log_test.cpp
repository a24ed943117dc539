// The diagnostic log writes what it is given as one printable line: bytes from outside (a web
// reply's body, a file name) never reach the file raw.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/services/log.hpp"
#include "support/temp_dir.hpp"

namespace {

std::string read_all(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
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

  std::istringstream lines(read_all(file));
  std::string line;
  for (const Case& c : cases) {
    ASSERT_TRUE(std::getline(lines, line)) << c.written;
    EXPECT_EQ(line, "[info] " + c.written);
  }
  EXPECT_FALSE(std::getline(lines, line)) << "one line a message";
}

}  // namespace
