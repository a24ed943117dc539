#pragma once
// The language codes the game ships (one table each in content/i18n), for tests that go
// through every language: a language added to the content is checked without a test edit.

#include <string>
#include <vector>

#include "platform/services/localizer.hpp"

namespace test {

inline std::vector<std::string> ShippedLanguages() {
  std::vector<std::string> codes;
  const engine::Localizer localizer(IC_CONTENT_DIR "/i18n");
  for (const auto& language : localizer.languages()) codes.push_back(language.code);
  return codes;
}

}  // namespace test
