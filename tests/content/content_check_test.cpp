// The content check on a copy of the shipped content with faults put in: every check runs,
// each fault is reported once, in the file that authored it, and nothing the game reads can
// crash it or lead it out of the content folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/content/content_check.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Puts faults into throwaway copies of the shipped content and compares the messages of the
// content check with the ones expected, for the full check and for the shorter one made at a
// start. A copy is filled when it is built; tests then change its files on disk, and each request
// for errors runs the check over the files as they stand. Most faults sit in tables that pair a
// change with part of its message. Every table entry gets a fresh copy, so the messages counted
// come from that one fault.
class ContentCopy {
 public:
  ContentCopy() {
    // Without the recursive option only the files at the top of the folder would be copied, not
    // the scenes, assets and language tables below it.
    fs::copy(IC_CONTENT_DIR, dir_.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  fs::path file(const std::string& relative) const { return dir_.path() / relative; }
  Json read(const std::string& relative) const {
    std::ifstream in(file(relative));
    return Json::parse(in);
  }
  // Const like the other writers, because only files on disk change and not the object; this lets
  // a Fault take its copy by const reference.
  void write(const std::string& relative, const Json& doc) const { write_text(relative, doc.dump(1)); }
  // Replaces the whole file, and takes raw text so that broken JSON can be written too. The
  // temporary stream closes at the end of the statement, so the text is on disk before a check
  // reads it.
  void write_text(const std::string& relative, const std::string& text) const { std::ofstream(file(relative)) << text; }
  // The change works on the parsed document in place. On a mutable object operator[] adds a key
  // that is absent, so a mistyped key in a change adds a field instead of failing.
  void edit(const std::string& relative, const std::function<void(Json&)>& change) const {
    Json doc = read(relative);
    change(doc);
    write(relative, doc);
  }
  // Runs the whole check again on every call; callers keep the result when they look at it more
  // than once.
  std::vector<std::string> errors() const { return engine::check_content(dir_.path()); }
  std::vector<std::string> errors_at_start() const { return engine::check_content_at_start(dir_.path()); }

 private:
  test::TempDir dir_{"idle-channel-content"};
};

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
  // Walks by reference, so that what is returned is part of the caller's document and a change to
  // it is written back by edit.
  for (auto& object : layout["objects"])
    if (object["name"] == "Room")
      for (auto& child : object["children"])
        if (child["name"] == "House") return child;
  // Throwing makes the test fail when the layout no longer has this object; otherwise the fault
  // would be put nowhere.
  throw std::runtime_error("the layout has no Room/House");
}
// Gives the first component of that type, by reference into the document, and throws when there is
// none.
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
  // The brackets are balanced, so the text is well-formed JSON and its depth is the only fault. A
  // reader that recursed once per level without a bound could run out of stack here.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  for (const char* file : {"assets/NumberWrapper.json", "scenes/build_index.json", "scenes/map_layout.json",
                           "i18n/en.json", "i18n/es.json", "materials.json", "services/remote_config.json"}) {
    ContentCopy content;
    content.write_text(file, deep);
    const auto errors = content.errors();
    // The file begins with nothing but opening brackets, so the column equals the depth: the 129th
    // bracket is the first beyond the bound of 128.
    EXPECT_EQ(Count(errors, content.file(file).string() + ":1:129: nested more than 128"), 1u)
        << file << Joined(errors);
  }
  // Deep but within the bound is judged as usual, not refused.
  ContentCopy content;
  // The object and its 100 lists make 101 levels, under the bound, so the ordinary complaint about
  // a list as a setting must appear instead.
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
         // The layout is shared by the maps, so the message must name the layout, and must come
         // once and not once per map.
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
         // The component belongs to the layout but the bad value comes from the map's patch, so
         // the map's file is the one to name.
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
         // This path leads to a file that exists, so it must be refused for where it lies and not
         // for being absent.
         c.edit("scenes/build_index.json", [](Json& d) { d["scenes"][5] = "../assets/MapData"; });
       },
       "build_index.json: scenes[5]: \"../assets/MapData\" is not a scene file inside "},
      {"a build index entry with no file",
       [](const ContentCopy& c) { c.edit("scenes/build_index.json", [](Json& d) { d["scenes"][5] = "map6"; }); },
       "build_index.json: scenes[5]: no scene file "},
      {"an asset path out of the assets folder",
       [](const ContentCopy& c) {
         // If no object were called Systems, nothing would be changed and the count of one message
         // below would fail.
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
         // With no usable type to name the component by, the message gives its position in the
         // list instead.
         c.edit("scenes/map_layout.json", [](Json& d) { ComponentOf(House(d), "MeshRenderer")["type"] = 5; });
       },
       "map_layout.json: Room/House: components[1]: a component needs a \"type\""},
      {"a remote configuration that is not an object",
       [](const ContentCopy& c) { c.write_text("services/remote_config.json", "[1, 2]"); },
       "remote_config.json: expected an object of settings by key, found a list"},
  };
  // Expectations, not assertions, so that one failing fault does not keep the rest of the table
  // from running.
  for (const auto& fault : faults) {
    ContentCopy content;
    fault.put(content);
    const auto errors = content.errors();
    // Together with the next line this pins the result: one message in total, and it is the
    // expected one.
    EXPECT_EQ(errors.size(), 1u) << fault.what << Joined(errors);
    EXPECT_EQ(Count(errors, fault.expected), 1u) << fault.what << Joined(errors);
  }
}

// A start checks only what it needs before its first frame: faults the game would play on with
// stop it there, with the full check's own message; a missing picture (drawn as a placeholder)
// and a broken or missing later scene (stopped by its loader, when the game loads it) are left
// to others.
TEST(ContentCheckAtStart, StopsOnWhatTheGameWouldPlayOnWithAndLeavesTheRestToTheFullCheck) {
  // The start check must pass the shipped content too, or the game could not start on it.
  EXPECT_TRUE(engine::check_content_at_start(IC_CONTENT_DIR).empty())
      << Joined(engine::check_content_at_start(IC_CONTENT_DIR));

  const std::vector<Fault> stopping = {
      {"a data asset with a wrong field",
       [](const ContentCopy& c) { c.edit("assets/MapData.json", [](Json& d) { d["maxLevelInEachMap"] = "many"; }); },
       "MapData.json: maxLevelInEachMap: expected a whole number"},
      {"goals that do not rise",
       [](const ContentCopy& c) {
         // The same equal pair of goals as in the full check's test: well-formed data that breaks
         // a rule between two entries.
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
  };
  for (const auto& fault : stopping) {
    ContentCopy content;
    fault.put(content);
    const auto at_start = content.errors_at_start();
    // Only the expected message is counted here, and the same text is looked for in the full
    // check, so the two checks cannot drift apart in wording.
    EXPECT_EQ(Count(at_start, fault.expected), 1u) << fault.what << Joined(at_start);
    EXPECT_EQ(Count(content.errors(), fault.expected), 1u) << fault.what << " (the full check)";
  }

  // Faults that the start check must pass over in silence and the full check must still find.
  const std::vector<Fault> left = {
      {"a picture that does not ship",
       [](const ContentCopy& c) {
         // The name has the right type and form; only the picture file behind it is absent.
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
    ContentCopy content;
    fault.put(content);
    // Any message at all fails here, not only one about this fault, since a message from this
    // check would stop the game.
    EXPECT_TRUE(content.errors_at_start().empty()) << fault.what << Joined(content.errors_at_start());
    // At least one, because this test does not fix how often the full check repeats such a fault.
    EXPECT_GE(Count(content.errors(), fault.expected), 1u) << fault.what << Joined(content.errors());
  }
}

}  // namespace
