/*
 * Makes a uniquely named folder in the constructor and deletes it with its contents in the
 * destructor.
 */
#include "support/temp_dir.hpp"

#include <random>
#include <stdexcept>

namespace test {

TempDir::TempDir(const std::string& prefix) {
  std::random_device device;
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(device()));
    // False means the name is already taken, so another random number is tried, up to 100 times.
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder");
}

TempDir::~TempDir() {
  // With an error code, a failed removal is ignored instead of throwing from a destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace test
