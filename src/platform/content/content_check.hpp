#pragma once
// Validates a content folder: every file the game reads (data assets, the build index and the
// scenes it lists with the files they extend, the language tables, the material table and the
// services' settings) loads, every scene builds (without waking any object), and the game's
// own checks pass. Every check runs even when another fails; each fault is one message, given
// once, that names the file that authored it, the object and the field.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class AssetDatabase;
class SceneFiles;

// A game-level rule over the content (catalogue limits, tables that must cover each other).
// Read assets through AssetDatabase::all_of_type: an asset that does not load is reported by
// the asset check under its own file, and a check that meets it again adds nothing.
using ContentCheck = std::function<void(AssetDatabase& assets, SceneFiles& scenes, std::vector<std::string>& errors)>;
// Registers a check under its name (once: a second registration of the name replaces the first).
void add_content_check(std::string name, ContentCheck check);

std::vector<std::string> check_content(const std::filesystem::path& content_root);

}  // namespace engine
