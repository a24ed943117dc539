#pragma once
// Validates a content folder: every data asset loads, every scene of the build index builds
// (without waking any object), and the game's own checks pass. Each fault is one message that
// names the file, the object and the field.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class AssetDatabase;
class SceneFiles;

// A game-level rule over the content (catalogue limits, tables that must cover each other).
using ContentCheck = std::function<void(AssetDatabase& assets, SceneFiles& scenes, std::vector<std::string>& errors)>;
bool add_content_check(std::string name, ContentCheck check);

std::vector<std::string> check_content(const std::filesystem::path& content_root);

}  // namespace engine
