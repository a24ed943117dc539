// What a field declaration accepts: a required field must be there, a number must be finite,
// fit its type and lie in its declared range, an enum takes only its listed names and numbers,
// and each fault names the file, the object and the field. Pictures, sounds and materials are
// found by the type of the field that names them.

#include <gtest/gtest.h>

#include <fstream>
#include <tuple>

#include <nlohmann/json.hpp>

#include "platform/content/assets.hpp"
#include "platform/content/content_check.hpp"
#include "platform/content/registry.hpp"
#include "platform/content/scene_files.hpp"
#include "platform/engine/world.hpp"
#include "support/temp_dir.hpp"

namespace {
// Numbered with a gap, so that "a number between two listed ones" is a case of its own.
enum class Weather { sunny = 0, rainy = 2 };
}  // namespace

// The anonymous namespace is closed for this specialization because C++ lets one be declared only
// in a namespace that encloses the template, and reopened after it. It must also come before the
// first code that uses the names of Weather.
template <>
struct engine::EnumNames<Weather> {
  // These pairs are both what a file may say and what a refusal lists, as in: expected one of
  // "sunny" (0), "rainy" (2).
  static constexpr std::pair<const char*, int> names[] = {{"sunny", 0}, {"rainy", 2}};
  // Must stay equal to the number of pairs above, so a new name changes both lines.
  static constexpr std::size_t count = 2;
};

namespace {

using Json = nlohmann::json;

class Declared : public engine::Component {
 public:
  // The plain defaults here differ from the values in kValid, so a loaded value cannot be mistaken
  // for one that was never set.
  float price = 0;
  float share = 0;
  int count = 0;
  float amount = 0;
  double precise = 0;
  int whole = 0;
  Weather weather = Weather::sunny;
  std::vector<float> rates;
  // kValid leaves this field out, and the last check of the loading test looks for this very text.
  std::string note = "kept";
  engine::SpriteRef icon;

  static void reflect(engine::Fields<Declared>& f) {
    // A rule such as range() or optional() applies to the field added just before it, so moving an
    // add() line moves its rules too. On a list the rule holds for each element: rates of 0.5 and
    // -1 fail at rates[1]. The fields amount, precise and whole declare no range and are bounded
    // only by their C++ type.
    f.add("price", &Declared::price)
        .non_negative()
        .add("share", &Declared::share)
        .range(0, 1)
        .add("count", &Declared::count)
        .at_least(1)
        .add("amount", &Declared::amount)
        .add("precise", &Declared::precise)
        .add("whole", &Declared::whole)
        .add("weather", &Declared::weather)
        .add("rates", &Declared::rates)
        .non_negative()
        .add("note", &Declared::note)
        .optional()
        .add("icon", &Declared::icon)
        .optional();
  }
};

// Holds every required field and neither optional one, and passes the check as it stands. A case
// that changes one field can therefore expect exactly one fault.
const Json kValid = {{"type", "Declared"}, {"price", 45}, {"share", 0.25},      {"count", 3},       {"amount", 1.5},
                     {"precise", 2.5},     {"whole", -7}, {"weather", "rainy"}, {"rates", {0, 0.5}}};

// Writes a small content folder to disk, so that the tests go through the same file reading as a
// real scene. Each case builds its own, and no file is left over from the case before.
class SceneFolder {
 public:
  // One scene whose object "Shop/Till" carries the given component.
  explicit SceneFolder(const Json& component) {
    // Runs for every SceneFolder, so the registry has to accept the same name and class again and
    // again within one test program.
    engine::ComponentRegistry::instance().add<Declared>("Declared");
    std::filesystem::create_directories(dir_ / "scenes");
    std::filesystem::create_directories(dir_ / "assets");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before anything reads it. The name "shop" has to match the scene file written below.
    std::ofstream(dir_ / "scenes/build_index.json") << R"({ "scenes": ["shop"] })";
    // The doubled braces matter: nlohmann reads a list made up only of pairs that begin with a
    // string as an object, and other lists as an array. Objects, children and components thus
    // become arrays of one element each.
    const Json scene = {
        {"objects", {{{"name", "Shop"}, {"children", {{{"name", "Till"}, {"components", {component}}}}}}}}};
    std::ofstream(dir_ / "scenes/shop.json") << scene.dump();
  }
  std::vector<std::string> errors() const { return engine::check_content(dir_.path()); }
  const std::filesystem::path& root() const { return dir_.path(); }

 private:
  test::TempDir dir_{"idle-channel-fields"};
};

TEST(FieldDeclarations, EachFaultIsRefusedNamingFileObjectAndField) {
  // Several numbers would pass if they were narrowed before being checked. In 32 bits 4294967299
  // wraps to 3, a good whole number, and 4294967296 wraps to 0, which is sunny. The enum number 1
  // lies in the gap between 0 and 2, and 2.0 is refused although the integer 2 is a listed number.
  struct Case {
    const char* field;
    Json value;  // null: the field is left out
    // The start of the message after file and object; what follows it is not compared, which lets
    // some cases give only the first words.
    const char* expected;
  } cases[] = {
      {"price", nullptr, "Declared.price: missing"},
      {"price", -45, "Declared.price: must be at least 0, found -45"},
      {"share", 1.5, "Declared.share: must be from 0 to 1, found 1.5"},
      {"share", -0.01, "Declared.share: must be from 0 to 1, found -0.01"},
      {"count", 0, "Declared.count: must be at least 1, found 0"},
      {"amount", 1e39, "Declared.amount: the number 1e+39 is too large"},
      {"amount", -1e39, "Declared.amount: the number -1e+39 is too large"},
      {"whole", 4294967299ull,
       "Declared.whole: expected a whole number from -2147483648 to 2147483647, found 4294967299"},
      {"whole", -4294967299ll,
       "Declared.whole: expected a whole number from -2147483648 to 2147483647, found -4294967299"},
      {"whole", 1e300, "Declared.whole: expected a whole number from -2147483648 to 2147483647, found 1e+300"},
      {"whole", 2147483648ll, "Declared.whole: expected a whole number from"},
      {"whole", 2.5, "Declared.whole: expected a whole number, found 2.5"},
      {"weather", 1, "Declared.weather: unknown value 1, expected one of \"sunny\" (0), \"rainy\" (2)"},
      {"weather", 4294967296ull, "Declared.weather: unknown value 4294967296"},
      {"weather", "foggy", "Declared.weather: unknown value \"foggy\""},
      {"weather", 2.0, "Declared.weather: expected a name or a number, found a number"},
      {"rates", {0.5, -1}, "Declared.rates[1]: must be at least 0, found -1"},
      {"icon", "../../../etc/passwd", "Declared.icon: \"../../../etc/passwd\" leaves its content folder"},
      {"icon", "/etc/passwd", "Declared.icon: \"/etc/passwd\" leaves its content folder"},
  };
  for (const auto& c : cases) {
    // A fresh copy each time, so that one case's fault does not carry over into the next.
    Json component = kValid;
    if (c.value.is_null())
      component.erase(c.field);
    else
      component[c.field] = c.value;
    SceneFolder content(component);
    const auto errors = content.errors();
    // An ASSERT, because the lines below read errors[0], which must exist. A second error would
    // mean that one fault was reported twice or spread to another field.
    ASSERT_EQ(errors.size(), 1u) << c.field << " = " << c.value.dump();
    const std::string where = (content.root() / "scenes/shop.json").string() + ": Shop/Till: ";
    // rfind with position 0 tries only the start of the text, so a result of 0 means the message
    // begins with the file and the object's path.
    EXPECT_EQ(errors[0].rfind(where, 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(where + c.expected), std::string::npos) << errors[0];
  }
}

TEST(FieldDeclarations, ValuesAtTheEdgesAreTakenAndOptionalFieldsKeepTheirDefault) {
  // Bounds are inclusive: share takes both 0 and 1. 3.4e38 lies just under the largest float, and
  // 1e300 fits a double only. A whole number may be written as 3.0, and a required list may be
  // empty as long as it is there.
  struct Case {
    const char* field;
    Json value;
  } cases[] = {{"price", 0},
               {"share", 0},
               {"share", 1},
               {"count", 1},
               {"amount", 3.4e38},
               {"amount", -3.4e38},
               {"precise", 1e300},
               {"whole", 2147483647},
               {"whole", -2147483648ll},
               {"whole", 3.0},
               {"weather", 2},
               {"weather", "sunny"},
               {"rates", Json::array()}};
  for (const auto& c : cases) {
    Json component = kValid;
    component[c.field] = c.value;
    SceneFolder content(component);
    const auto errors = content.errors();
    // The message is built only when the expectation fails, and then there is at least one error,
    // so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << c.field << " = " << c.value.dump() << ": " << errors.front();
  }

  SceneFolder content(kValid);
  // Declared before the world, which keeps a pointer to it: locals are destroyed in reverse order,
  // so the database outlives its user.
  engine::AssetDatabase assets(content.root());
  engine::World world;
  world.set_assets(&assets);
  world.scenes().set_source(std::make_shared<engine::SceneFiles>(content.root(), assets));
  world.scenes().set_deterministic(true);
  // Index 0 is the only scene in build_index.json. No step follows, so the objects must be in the
  // world by the time this returns.
  world.scenes().load(0);
  const auto* loaded = world.find_first<Declared>();
  ASSERT_NE(loaded, nullptr);
  EXPECT_FLOAT_EQ(loaded->price, 45);
  EXPECT_EQ(loaded->whole, -7);
  EXPECT_EQ(loaded->weather, Weather::rainy);
  EXPECT_EQ(loaded->note, "kept");
}

// --- references found by type -------------------------------------------------------------------

struct Look {
  engine::SpriteRef picture;
  std::vector<engine::MaterialRef> finishes;
  std::string caption;  // a text, not a reference: never reported
  static void reflect(engine::Fields<Look>& f) {
    f.add("picture", &Look::picture).add("finishes", &Look::finishes).add("caption", &Look::caption);
  }
};

struct Showcase {
  // The walk reads the values a record holds now, so this default is reported though the test
  // never sets it.
  engine::SoundRef chime = "audio/chime";
  std::vector<Look> looks;
  static void reflect(engine::Fields<Showcase>& f) { f.add("chime", &Showcase::chime).add("looks", &Showcase::looks); }
};

TEST(ContentRefs, AWalkFindsEveryNameInRecordsAndListsWithItsPath) {
  Showcase showcase;
  // The first look mixes a picture, a named and an empty finish, and a caption that reads like a
  // picture's name. The second look is empty throughout and must add nothing.
  showcase.looks = {{"items/lamp", {"Gold", ""}, "items/not_a_picture"}, {"", {}, ""}};
  std::vector<std::tuple<engine::ContentRefKind, std::string, std::string>> found;
  engine::ContentRefWalk walk([&](engine::ContentRefKind kind, const std::string& name, const std::string& path) {
    found.emplace_back(kind, name, path);
  });
  // Gives the paths their first part; the walk appends field names and list indexes to it, as in
  // Showcase.looks[0].finishes[0].
  walk.push("Showcase");
  engine::walk_content_refs(&showcase, engine::fields_of<Showcase>(), walk);

  using K = engine::ContentRefKind;
  // The order is part of the check: fields come in the order they were declared, and a record in a
  // list is walked through before the next one.
  const decltype(found) expected = {{K::sound, "audio/chime", "Showcase.chime"},
                                    {K::sprite, "items/lamp", "Showcase.looks[0].picture"},
                                    {K::material, "Gold", "Showcase.looks[0].finishes[0]"}};
  EXPECT_EQ(found, expected) << "empty names mean none and are not reported";
}

}  // namespace
