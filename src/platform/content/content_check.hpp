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

// Whether every start of the game runs a check, or only the full check (--check-content, the
// tests). A start runs the checks for faults the game would otherwise play on with and go
// wrong later without a word (a catalogue short of a reachable level); a fault the game shows
// for what it is (a missing picture is drawn as a placeholder) is left to the full check.
enum class CheckWhen { every_start, full_check_only };
// Registers a check under its name (once: a second registration of the name replaces the first).
void add_content_check(std::string name, ContentCheck check, CheckWhen when = CheckWhen::every_start);

std::vector<std::string> check_content(const std::filesystem::path& content_root);

// What a start checks before its first frame, the part of the full check a start needs: every
// data asset loads, the build index, the language tables and the services' settings read, and
// the game checks run at every start pass. Scenes are not built here: the loader builds each as
// the game loads it and stops the run with the same message (file, object path and field) when
// one is broken.
std::vector<std::string> check_content_at_start(const std::filesystem::path& content_root);

}  // namespace engine
