#pragma once
// A fault in authored content. The message names the file, the object path and the field, so
// that whoever authored it can go straight to the mistake.

#include <stdexcept>
#include <string>

namespace engine {

class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
