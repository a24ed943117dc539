// The content check on a copy of the shipped content with faults put in: every check runs,
// each fault is reported once, in the file that authored it, and nothing the game reads can
// crash it or lead it out of the content folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "platform/content/content_check.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// A copy of the shipped content, made once for a table of faults: each fault changes a few
// files, and restore() puts back what it changed before the next.
class ContentCopy {
 public:
  ContentCopy() {
    fs::copy(IC_CONTENT_DIR, dir_.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  ~ContentCopy() { restore(); }
  ContentCopy(const ContentCopy&) = delete;
  ContentCopy& operator=(const ContentCopy&) = delete;

  fs::path file(const std::string& relative) const { return dir_.path() / relative; }
  // A place outside the content folder, for links to lead to.
  fs::path outside(const std::string& relative) const { return elsewhere_.path() / relative; }
  Json read(const std::string& relative) const {
    std::ifstream in(file(relative));
    return Json::parse(in);
  }
  std::string read_text(const std::string& relative) const {
    std::ifstream in(file(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void write(const std::string& relative, const Json& doc) const { write_text(relative, doc.dump(1)); }
  void write_text(const std::string& relative, const std::string& text) const {
    touch(relative);
    std::ofstream(file(relative)) << text;
  }
  void edit(const std::string& relative, const std::function<void(Json&)>& change) const {
    Json doc = read(relative);
    change(doc);
    write(relative, doc);
  }
  // Makes `relative` (a file or a folder) a link to `target`.
  void link(const std::string& relative, const fs::path& target) const {
    touch(relative);
    fs::remove_all(file(relative));
    fs::create_symlink(target, file(relative));
  }
  void make_pipe(const std::string& relative) const {
    touch(relative);
    fs::remove_all(file(relative));
    if (mkfifo(file(relative).c_str(), 0600) != 0) throw std::runtime_error("no pipe " + relative);
  }
  // Moves the content's own `relative` out of the folder and links it there.
  void link_outside(const std::string& relative) const {
    const fs::path moved = outside(relative);
    fs::create_directories(moved.parent_path());
    fs::remove_all(moved);
    fs::copy(file(relative), moved, fs::copy_options::recursive);
    link(relative, moved);
  }
  void restore() const {
    for (const auto& relative : touched_) {
      fs::remove_all(file(relative));
      fs::copy(fs::path(IC_CONTENT_DIR) / relative, file(relative), fs::copy_options::recursive);
    }
    touched_.clear();
  }
  std::vector<std::string> errors() const { return engine::check_content(dir_.path()); }
  std::vector<std::string> errors_at_start() const { return engine::check_content_at_start(dir_.path()); }

 private:
  void touch(const std::string& relative) const {
    if (std::find(touched_.begin(), touched_.end(), relative) == touched_.end()) touched_.push_back(relative);
  }
  test::TempDir dir_{"idle-channel-content"};
  test::TempDir elsewhere_{"idle-channel-elsewhere"};
  mutable std::vector<std::string> touched_;
};

// Puts `extra` into the file's text right after the first `after`, for faults the JSON library
// cannot write (a key given twice).
void InsertAfter(const ContentCopy& c, const std::string& relative, const std::string& after,
                 const std::string& extra) {
  std::string text = c.read_text(relative);
  const auto at = text.find(after);
  if (at == std::string::npos) throw std::runtime_error(relative + " has no " + after);
  text.insert(at + after.size(), extra);
  c.write_text(relative, text);
}

// Starts each message on a line of its own, for the output of a failed expectation.
std::string Joined(const std::vector<std::string>& errors) {
  std::string out;
  for (auto& e : errors) out += "\n  " + e;
  return out;
}

// Counts messages, not occurrences: a message that holds the part twice counts once.
std::size_t Count(const std::vector<std::string>& errors, const std::string& part) {
  return static_cast<std::size_t>(std::count_if(
      errors.begin(), errors.end(), [&](const std::string& e) { return e.find(part) != std::string::npos; }));
}

// The Room/House object of the shared map layout, which every map scene extends.
Json& House(Json& layout) {
  for (auto& object : layout["objects"])
    if (object["name"] == "Room")
      for (auto& child : object["children"])
        if (child["name"] == "House") return child;
  throw std::runtime_error("the layout has no Room/House");
}
// The object at a path of slash-separated names among `objects`.
Json& ObjectAt(Json& objects, const std::string& path) {
  const auto slash = path.find('/');
  for (auto& object : objects)
    if (object["name"] == path.substr(0, slash))
      return slash == std::string::npos ? object : ObjectAt(object["children"], path.substr(slash + 1));
  throw std::runtime_error("no object " + path);
}
Json& ComponentOf(Json& object, const std::string& type) {
  for (auto& component : object["components"])
    if (component["type"] == type) return component;
  throw std::runtime_error("no " + type);
}

// The exact counts in the other tests rest on this: the untouched content gives no message at all.
TEST(ContentCheck, TheShippedContentPasses) {
  const auto errors = engine::check_content(IC_CONTENT_DIR);
  EXPECT_TRUE(errors.empty()) << Joined(errors);
}

TEST(ContentCheck, ABrokenAssetHidesNoOtherCheckAndEachFaultIsGivenOnceInItsFile) {
  ContentCopy content;
  // MapData sorts before the goal table and is referred to by every map scene.
  content.edit("assets/MapData.json", [](Json& d) { d["maxLevelInEachMap"] = "many"; });
  // Goals must rise, and making the fourth equal to the third is the smallest way to break that.
  content.edit("assets/SubscriberGoals.json",
               [](Json& d) { d["subscriberGoals"][3]["subscribeGoal"] = d["subscriberGoals"][2]["subscribeGoal"]; });
  content.edit("assets/GamePlayUpgradeData.json", [](Json& d) { d["fireBoostLonger"]["upgradeCategorty"] = "Expert"; });

  const auto errors = content.errors();
  // The total matters as much as the three messages: a fault repeated for each scene that refers
  // to the asset, or a second message that merely follows from the first, would raise it.
  ASSERT_EQ(errors.size(), 3u) << Joined(errors);
  EXPECT_EQ(Count(errors, "MapData.json: maxLevelInEachMap: expected a whole number"), 1u) << Joined(errors);
  EXPECT_EQ(Count(errors, "SubscriberGoals.json: subscriberGoals[3].subscribeGoal: "), 1u) << Joined(errors);
  EXPECT_EQ(Count(errors, "GamePlayUpgradeData.json: fireBoostLonger.upgradeCategorty: "), 1u) << Joined(errors);
}

TEST(ContentCheck, NestingTooDeepIsAFaultOfItsFileInEveryFileTheGameReads) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  ContentCopy content;
  for (const char* file : {"assets/NumberWrapper.json", "scenes/build_index.json", "scenes/map_layout.json",
                           "i18n/en.json", "i18n/es.json", "materials.json", "services/remote_config.json"}) {
    content.write_text(file, deep);
    const auto errors = content.errors();
    EXPECT_EQ(Count(errors, content.file(file).string() + ":1:129: nested more than 128"), 1u)
        << file << Joined(errors);
    content.restore();
  }
  // Deep but within the bound is judged as usual, not refused.
  content.write_text("services/remote_config.json", "{ \"a\": " + std::string(100, '[') + std::string(100, ']') + " }");
  const auto errors = content.errors();
  ASSERT_EQ(errors.size(), 1u) << Joined(errors);
  EXPECT_NE(errors[0].find("remote_config.json: a: expected a text, a number or true/false, found a list"),
            std::string::npos)
      << errors[0];
}

// One way to break a copy: what labels a failure, put makes the change, and expected is matched
// anywhere in a message, so the path of the temporary folder in front of the file name can be left
// out.
struct Fault {
  const char* what;
  std::function<void(const ContentCopy&)> put;
  std::string expected;  // the one message, in part
};

TEST(ContentCheck, EachFaultNamesTheFileThatAuthoredIt) {
  const std::vector<Fault> faults = {
      {"an unknown material in the shared layout",
       [](const ContentCopy& c) {
         c.edit("scenes/map_layout.json",
                [](Json& d) { ComponentOf(House(d), "MeshRenderer")["materials"] = {"Chrome"}; });
       },
       "map_layout.json: Room/House: MeshRenderer.materials[0]: no material \"Chrome\" in "},
      {"an unknown material of an item look",
       [](const ContentCopy& c) {
         c.edit("assets/UpgradeData.json",
                [](Json& d) { d["dogUpgrade"]["ItemUpgradeList"][0]["upgradeLevels"][2]["materials"][0] = "Plaid"; });
       },
       "UpgradeData.json: dogUpgrade.ItemUpgradeList[0].upgradeLevels[2].materials[0]: no material \"Plaid\""},
      {"a material of no colour",
       [](const ContentCopy& c) { c.edit("materials.json", [](Json& d) { d["materials"]["Gold"] = "shiny"; }); },
       "materials.json: materials.Gold: expected a colour"},
      {"a language name that is not a text",
       [](const ContentCopy& c) { c.edit("i18n/en.json", [](Json& d) { d["name"] = 5; }); },
       "en.json: name: expected the language's name as a text, found a number"},
      {"a term that is not a text",
       [](const ContentCopy& c) { c.edit("i18n/en.json", [](Json& d) { d["terms"]["boot.title"] = Json::array(); }); },
       "en.json: terms.boot.title: expected a text, found a list"},
      {"a term a translation lacks",
       [](const ContentCopy& c) { c.edit("i18n/es.json", [](Json& d) { d["terms"].erase("boot.title"); }); },
       "es.json: terms: no text for \"boot.title\""},
      {"a field of a layout object",
       [](const ContentCopy& c) { c.edit("scenes/map_layout.json", [](Json& d) { House(d)["rect"] = "wide"; }); },
       "map_layout.json: Room/House: rect: expected [x, y, width, height]"},
      {"a field of a layout component",
       [](const ContentCopy& c) {
         c.edit("scenes/map_layout.json", [](Json& d) { ComponentOf(House(d), "ItemObjects")["index"] = "first"; });
       },
       "map_layout.json: Room/House: ItemObjects.index: expected a whole number"},
      {"a field a map patches into a layout component",
       [](const ContentCopy& c) {
         c.edit("scenes/map2.json", [](Json& d) { d["patches"][0]["components"]["Image"]["sprite"] = 7; });
       },
       "map2.json: Room: Image.sprite: expected a text"},
      {"an unknown field a map patches in",
       [](const ContentCopy& c) {
         c.edit("scenes/map3.json", [](Json& d) { d["patches"][0]["components"]["Image"]["glow"] = true; });
       },
       "map3.json: Room: Image.glow: unknown field"},
      {"an extends of a missing scene",
       [](const ContentCopy& c) { c.edit("scenes/map4.json", [](Json& d) { d["extends"] = "map_layuot"; }); },
       "map4.json: extends: no scene file "},
      {"an extends out of the content folder",
       [](const ContentCopy& c) { c.edit("scenes/map5.json", [](Json& d) { d["extends"] = "../../../etc/passwd"; }); },
       "map5.json: extends: \"../../../etc/passwd\" is not a scene file inside "},
      {"an absolute extends",
       [](const ContentCopy& c) { c.edit("scenes/map1.json", [](Json& d) { d["extends"] = "/etc/passwd"; }); },
       "map1.json: extends: \"/etc/passwd\" is not a scene file inside "},
      {"a build index entry out of the scenes folder",
       [](const ContentCopy& c) {
         c.edit("scenes/build_index.json", [](Json& d) { d["scenes"][5] = "../assets/MapData"; });
       },
       "build_index.json: scenes[5]: \"../assets/MapData\" is not a scene file inside "},
      {"a build index entry with no file",
       [](const ContentCopy& c) { c.edit("scenes/build_index.json", [](Json& d) { d["scenes"][5] = "map6"; }); },
       "build_index.json: scenes[5]: no scene file "},
      {"an asset path out of the assets folder",
       [](const ContentCopy& c) {
         c.edit("scenes/map_layout.json", [](Json& d) {
           for (auto& object : d["objects"])
             if (object["name"] == "Systems") ComponentOf(object, "MapManager")["mapData"] = "../../../etc/passwd";
         });
       },
       "map_layout.json: Systems: MapManager.mapData: the asset \"../../../etc/passwd\" cannot be used: "
       "asset \"../../../etc/passwd\": not a resource path inside the assets folder"},
      {"an asset that is not JSON, which every check that reads assets meets",
       [](const ContentCopy& c) { c.write_text("assets/MapData.json", "{ \"type\": "); },
       "MapData.json:1:11: not valid JSON"},
      {"a component type that is not a text, which checks that walk the scenes meet",
       [](const ContentCopy& c) {
         c.edit("scenes/map_layout.json", [](Json& d) { ComponentOf(House(d), "MeshRenderer")["type"] = 5; });
       },
       "map_layout.json: Room/House: components[1]: a component needs a \"type\""},
      {"a remote configuration that is not an object",
       [](const ContentCopy& c) { c.write_text("services/remote_config.json", "[1, 2]"); },
       "remote_config.json: expected an object of settings by key, found a list"},
      {"a font size far past any screen's",
       [](const ContentCopy& c) {
         c.edit("scenes/map_layout.json", [](Json& d) {
           ComponentOf(ObjectAt(d["objects"], "Canvas/Hud/IncomePerSecond"), "Text")["fontSize"] = 2147483648.0;
         });
       },
       "map_layout.json: Canvas/Hud/IncomePerSecond: Text.fontSize: must be from 0 to 400, found "},
      {"a key given twice in a data asset",
       [](const ContentCopy& c) { InsertAfter(c, "assets/MapData.json", "{", "\"maxLevelInEachMap\": 1,"); },
       "MapData.json: maxLevelInEachMap: names \"maxLevelInEachMap\" twice in one object"},
      {"a key given twice deep in a language table",
       [](const ContentCopy& c) { InsertAfter(c, "i18n/es.json", "\"terms\": {", "\"boot.title\": \"Otra\","); },
       "es.json: terms.boot.title: names \"boot.title\" twice in one object"},
      {"a key given twice in an object of a scene's list",
       [](const ContentCopy& c) {
         InsertAfter(c, "scenes/map2.json", "{ \"path\": \"Room\",", " \"path\": \"Room\",");
       },
       "map2.json: patches[0].path: names \"path\" twice in one object"},
      {"an animator transition to a state it does not have",
       [](const ContentCopy& c) {
         c.edit("assets/animators/ButtonPress.json", [](Json& d) { d["transitions"][1]["to"] = "Released"; });
       },
       "ButtonPress.json: transitions[1].to: no state \"Released\""},
      {"an animator transition from a state it does not have",
       [](const ContentCopy& c) {
         c.edit("assets/animators/Dance.json", [](Json& d) { d["transitions"][0]["from"] = "0"; });
       },
       "Dance.json: transitions[0].from: no state \"0\""},
      {"an asset the shared layout leaves out, which every map meets",
       [](const ContentCopy& c) {
         c.edit("scenes/map_layout.json", [](Json& d) {
           ComponentOf(ObjectAt(d["objects"], "Systems"), "GameManager")["upgradeData"] = nullptr;
         });
       },
       "map_layout.json: Systems: GameManager.upgradeData: "},
      {"a data asset that is a link to a device",
       [](const ContentCopy& c) { c.link("assets/MapData.json", "/dev/zero"); },
       "MapData.json: a link to /dev/zero, outside the content folder "},
      {"a data asset that is a pipe, which no one writes to",
       [](const ContentCopy& c) { c.make_pipe("assets/MapData.json"); }, "MapData.json: is not a plain file"},
      {"a data asset past the size of any data file",
       [](const ContentCopy& c) {
         InsertAfter(c, "assets/MapData.json", "{", "\"padding\": \"" + std::string(9 << 20, ' ') + "\",");
       },
       "MapData.json: 10 MB, more than the 8 MB a data file may hold"},
      {"a picture that is a link out of the content folder",
       [](const ContentCopy& c) { c.link_outside("sprites/ui/tank_yellow.svg"); },
       "sprites/ui/tank_yellow.svg: a link to "},
      {"the pictures' folder a link out of the content folder", [](const ContentCopy& c) { c.link_outside("sprites"); },
       "sprites: a link to "},
      {"a sound that is a link out of the content folder",
       [](const ContentCopy& c) { c.link_outside("audio/pig_oink.wav"); }, "audio/pig_oink.wav: a link to "},
      {"a scene that is a link out of the content folder",
       [](const ContentCopy& c) { c.link_outside("scenes/map3.json"); }, "scenes/map3.json: a link to "},
      {"a language table that is a link out of the content folder",
       [](const ContentCopy& c) { c.link_outside("i18n/en.json"); }, "i18n/en.json: a link to "},
      {"a data asset that is a link out of the content folder",
       [](const ContentCopy& c) { c.link_outside("assets/NumberWrapper.json"); },
       "assets/NumberWrapper.json: a link to "},
  };
  ContentCopy content;
  for (const auto& fault : faults) {
    fault.put(content);
    const auto errors = content.errors();
    EXPECT_EQ(errors.size(), 1u) << fault.what << Joined(errors);
    EXPECT_EQ(Count(errors, fault.expected), 1u) << fault.what << Joined(errors);
    content.restore();
  }
}

// A start checks only what it needs before its first frame: faults the game would play on with
// stop it there, with the full check's own message; a missing picture (drawn as a placeholder)
// and a broken or missing later scene (stopped by its loader, when the game loads it) are left
// to others.
// A reference a component cannot work without, left empty (null or ""), is refused where it is
// authored, once for all the maps that share it; an optional one left empty is not a fault.
TEST(ContentCheck, ARequiredReferenceLeftEmptyIsRefusedAndAnOptionalOneIsNot) {
  struct Case {
    const char* object;
    const char* component;
    const char* field;
    Json empty;
    const char* expected;  // "": no fault
  };
  const Case cases[] = {
      {"Systems", "GameManager", "currencyManager", nullptr,
       "map_layout.json: Systems: GameManager.currencyManager: names no object, but the component needs one"},
      {"Systems", "MapManager", "unlockMapButton", "",
       "map_layout.json: Systems: MapManager.unlockMapButton: names no object, but the component needs one"},
      // The booster panel's rows are one authored row repeated: the first copy names the fault.
      {"Canvas/BoosterPanel/Card/Row{n}", "BoosterUIItem", "useItemButton", nullptr,
       "map_layout.json: Canvas/BoosterPanel/Card/Row1: BoosterUIItem.useItemButton: names no object"},
      {"Systems", "GameManager", "notifier", nullptr, ""},
      {"Canvas/BoosterPanel", "BackClosable", "closeButton", "", ""},
  };
  ContentCopy content;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.component) + "." + c.field);
    content.edit("scenes/map_layout.json",
                 [&](Json& d) { ComponentOf(ObjectAt(d["objects"], c.object), c.component)[c.field] = c.empty; });
    const auto errors = content.errors();
    content.restore();
    if (std::string(c.expected).empty()) {
      EXPECT_TRUE(errors.empty()) << Joined(errors);
      continue;
    }
    EXPECT_EQ(Count(errors, c.expected), 1u) << Joined(errors);
    EXPECT_EQ(errors.size(), 1u) << Joined(errors);
  }
}

TEST(ContentCheckAtStart, StopsOnWhatTheGameWouldPlayOnWithAndLeavesTheRestToTheFullCheck) {
  EXPECT_TRUE(engine::check_content_at_start(IC_CONTENT_DIR).empty())
      << Joined(engine::check_content_at_start(IC_CONTENT_DIR));

  const std::vector<Fault> stopping = {
      {"a data asset with a wrong field",
       [](const ContentCopy& c) { c.edit("assets/MapData.json", [](Json& d) { d["maxLevelInEachMap"] = "many"; }); },
       "MapData.json: maxLevelInEachMap: expected a whole number"},
      {"goals that do not rise",
       [](const ContentCopy& c) {
         c.edit("assets/SubscriberGoals.json",
                [](Json& d) { d["subscriberGoals"][3]["subscribeGoal"] = d["subscriberGoals"][2]["subscribeGoal"]; });
       },
       "SubscriberGoals.json: subscriberGoals[3].subscribeGoal: "},
      {"a language short of a term",
       [](const ContentCopy& c) { c.edit("i18n/es.json", [](Json& d) { d["terms"].erase("boot.title"); }); },
       "es.json: terms: no text for \"boot.title\""},
      {"a remote configuration that is not an object",
       [](const ContentCopy& c) { c.write_text("services/remote_config.json", "[1, 2]"); },
       "remote_config.json: expected an object of settings by key, found a list"},
      {"a data asset that is a link to a device",
       [](const ContentCopy& c) { c.link("assets/MapData.json", "/dev/zero"); },
       "MapData.json: a link to /dev/zero, outside the content folder "},
      {"a data asset that is a pipe, which no one writes to",
       [](const ContentCopy& c) { c.make_pipe("assets/MapData.json"); }, "MapData.json: is not a plain file"},
      {"a language table that is a link out of the content folder",
       [](const ContentCopy& c) { c.link_outside("i18n/es.json"); }, "i18n/es.json: a link to "},
  };
  ContentCopy content;
  for (const auto& fault : stopping) {
    fault.put(content);
    const auto at_start = content.errors_at_start();
    EXPECT_EQ(Count(at_start, fault.expected), 1u) << fault.what << Joined(at_start);
    EXPECT_EQ(Count(content.errors(), fault.expected), 1u) << fault.what << " (the full check)";
    content.restore();
  }

  const std::vector<Fault> left = {
      {"a picture that does not ship",
       [](const ContentCopy& c) {
         c.edit("scenes/map2.json",
                [](Json& d) { d["patches"][0]["components"]["Image"]["sprite"] = "ui/no_such_picture"; });
       },
       "no_such_picture"},
      {"a field of the wrong type in a later map",
       [](const ContentCopy& c) {
         c.edit("scenes/map3.json", [](Json& d) { d["patches"][0]["components"]["Image"]["glow"] = true; });
       },
       "map3.json"},
      {"a build index naming a later scene that does not ship",
       [](const ContentCopy& c) { c.edit("scenes/build_index.json", [](Json& d) { d["scenes"][5] = "map6"; }); },
       "build_index.json: scenes[5]: no scene file "},
  };
  for (const auto& fault : left) {
    fault.put(content);
    const auto at_start = content.errors_at_start();
    EXPECT_TRUE(at_start.empty()) << fault.what << Joined(at_start);
    const auto errors = content.errors();
    EXPECT_GE(Count(errors, fault.expected), 1u) << fault.what << Joined(errors);
    content.restore();
  }
}

}  // namespace
