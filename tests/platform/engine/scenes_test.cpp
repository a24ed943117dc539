// Scenes from content files: async loading with held activation, objects kept across loads,
// shared layouts with patches, and content errors that name file, object and field.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/content/assets.hpp"
#include "platform/content/content_check.hpp"
#include "platform/content/registry.hpp"
#include "platform/content/scene_files.hpp"
#include "platform/engine/world.hpp"
#include "platform/widgets/graphic.hpp"
#include "platform/widgets/slider.hpp"
#include "support/temp_dir.hpp"

namespace {

using engine::ContentError;
using engine::World;

// Writes small content folders to disk, loads their scenes into a World and checks the objects,
// the references and the error messages that result. ContentFolder registers the component and
// asset types defined here and creates the directories, and Loaded connects a fresh World to the
// assets and scene files under the same root. The files have to be written before the load that
// reads them, and the order in build_index.json decides which scene a number such as load(0)
// means. The tests of broken scenes expect the same message twice, as a ContentError from the load
// and as an entry from check_content.
enum class Mood { calm = 0, busy = 1 };
}  // namespace

// A template can be specialized only in a namespace that encloses its own, so the unnamed
// namespace is closed before this and opened again after it. The specialization also has to come
// before Fixture, whose reflected mood field relies on it.
template <>
struct engine::EnumNames<Mood> {
  static constexpr std::pair<const char*, int> names[] = {{"calm", 0}, {"busy", 1}};
  // Has to match the number of pairs in names.
  static constexpr std::size_t count = 2;
};

namespace {

// A record without a base class that is used in three places: as a list element in Table, as a
// nested field in Fixture and alone in the Records test. The one reflect() gives it the same keys
// in each.
struct Entry {
  std::string label;
  float weight = 0;
  static void reflect(engine::Fields<Entry>& f) { f.add("label", &Entry::label).add("weight", &Entry::weight); }
};

// Loaded from its own file under assets, where "type" selects this class; a scene refers to it by
// the asset's name.
class Table : public engine::Asset {
 public:
  std::vector<Entry> entries;
  static void reflect(engine::Fields<Table>& f) { f.add("entries", &Table::entries); }
};

// A component with one field of every kind the loader supports; each may be left out, so that
// a case sets only the field it is about.
class Fixture : public engine::Component {
 public:
  int count = 0;
  float rate = 0;
  bool flag = false;
  std::string label;
  Mood mood = Mood::calm;
  engine::Vec3 offset;
  std::vector<int> numbers;
  engine::Ref<engine::GameObject> target;
  // Written in the file as the path of an object, like target, but the loader then looks for a
  // Slider on that object and reports an error if it has none.
  engine::Ref<engine::Slider> slider;
  std::shared_ptr<const Table> table;
  Entry entry;
  // Not reflected, so no file can set it: awake() stores here whether target was already filled.
  bool awake_saw_target = false;

  static void reflect(engine::Fields<Fixture>& f) {
    // Each optional() applies to the field added just before it, so a new field needs its own or
    // every scene in these tests would have to set it.
    f.add("count", &Fixture::count)
        .optional()
        .add("rate", &Fixture::rate)
        .optional()
        .add("flag", &Fixture::flag)
        .optional()
        .add("label", &Fixture::label)
        .optional()
        .add("mood", &Fixture::mood)
        .optional()
        .add("offset", &Fixture::offset)
        .optional()
        .add("numbers", &Fixture::numbers)
        .optional()
        .add("target", &Fixture::target)
        .optional()
        .add("slider", &Fixture::slider)
        .optional()
        .add("table", &Fixture::table)
        .optional()
        .add("entry", &Fixture::entry)
        .optional();
  }

 protected:
  // Every field, references included, is filled before any object of the scene wakes.
  void awake() override { awake_saw_target = static_cast<bool>(target); }
};

// A component that cannot work without the object it names.
class Needy : public engine::Component {
 public:
  engine::Ref<engine::GameObject> target;
  static void reflect(engine::Fields<Needy>& f) { f.add("target", &Needy::target); }
};

class ContentFolder {
 public:
  ContentFolder() {
    engine::ComponentRegistry::instance().add<Fixture>("Fixture");
    engine::ComponentRegistry::instance().add<Needy>("Needy");
    engine::AssetRegistry::instance().add<Table>("Table");
    std::filesystem::create_directories(dir.path() / "scenes");
    std::filesystem::create_directories(dir.path() / "assets");
  }
  void write(const std::string& relative, const std::string& text) { std::ofstream(dir.path() / relative) << text; }
  std::filesystem::path root() const { return dir.path(); }
  test::TempDir dir{"idle-channel-content"};
};

struct Loaded {
  explicit Loaded(const std::filesystem::path& root) : assets(root) {
    world.set_assets(&assets);
    world.scenes().set_source(std::make_shared<engine::SceneFiles>(root, assets));
    // With this setting a few steps bring an asynchronous load to its end without waiting in real
    // time; the test of background preparation turns it off.
    world.scenes().set_deterministic(true);
  }
  // Declared before the world because the world is given its address: members are destroyed in
  // reverse order, so the assets outlive the world that uses them.
  engine::AssetDatabase assets;
  World world;
};

const char* kTwoScenes = R"({ "scenes": ["first", "second"] })";

TEST(SceneFiles, EveryFieldKindLoadsAndReferencesResolveBeforeAwake) {
  ContentFolder content;
  content.write("scenes/build_index.json", kTwoScenes);
  // The file name without its ending is the name by which the scene refers to the asset.
  content.write("assets/Weights.json", R"({ "type": "Table", "entries": [ { "label": "a", "weight": 0.5 } ] })");
  // Holder stands before Ui in the file, so its two references point to an object that comes
  // later. They can be resolved only once all objects of the scene exist.
  content.write("scenes/first.json", R"({ "objects": [
    { "name": "Holder", "components": [ { "type": "Fixture", "count": 3, "rate": 1.5, "flag": true, "label": "hi",
        "mood": "busy", "offset": [1, 2, 3], "numbers": [4, 5], "target": "Ui/Bar", "slider": "Ui/Bar",
        "table": "Weights", "entry": { "label": "e", "weight": 2 } } ] },
    { "name": "Ui", "rect": [540, 960, 1080, 1920], "children": [
        { "name": "Bar", "rect": "fill", "components": [ { "type": "Slider", "maxValue": 10, "value": 4, "fill": null } ] } ] } ] })");
  content.write("scenes/second.json", R"({ "objects": [] })");
  Loaded run(content.root());
  run.world.scenes().load(0);

  auto* f = run.world.find_first<Fixture>();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->count, 3);
  EXPECT_FLOAT_EQ(f->rate, 1.5f);
  EXPECT_TRUE(f->flag);
  EXPECT_EQ(f->label, "hi");
  EXPECT_EQ(f->mood, Mood::busy);
  EXPECT_EQ(f->offset, (engine::Vec3{1, 2, 3}));
  EXPECT_EQ(f->numbers, (std::vector<int>{4, 5}));
  EXPECT_EQ(f->target.get(), run.world.find_by_path("Ui/Bar"));
  ASSERT_TRUE(f->slider);
  EXPECT_FLOAT_EQ(f->slider->value(), 4);
  ASSERT_TRUE(f->table);
  EXPECT_EQ(f->table->entries.at(0).label, "a");
  EXPECT_EQ(f->entry.label, "e");
  EXPECT_TRUE(f->awake_saw_target);
  // Ui gives its centre and its size: the left edge is 540 - 1080 / 2 = 0 and the other edge 960 -
  // 1920 / 2 = 0. Bar fills its parent and so gets the same rectangle.
  EXPECT_EQ(run.world.find_by_path("Ui/Bar")->world_rect(), (engine::Rect{0, 0, 1080, 1920}));
}

TEST(SceneFiles, ErrorsNameTheFileTheObjectAndTheField) {
  struct Case {
    const char* scene;
    const char* expected;
  } cases[] = {
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "Fixture", "count": "three" } ] } ] })",
       "first.json: A: Fixture.count: expected a whole number, found a text"},
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "Fixture", "colour": 1 } ] } ] })",
       "first.json: A: Fixture.colour: unknown field"},
      {R"({ "objects": [ { "name": "A", "children": [ { "name": "B", "components": [ { "type": "Fixture", "target": "Nowhere" } ] } ] } ] })",
       "first.json: A/B: Fixture.target: no object at path \"Nowhere\""},
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "Fixture", "slider": "A" } ] } ] })",
       "first.json: A: Fixture.slider: the object A has no component of the referenced type"},
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "Fixture", "mood": "angry" } ] } ] })",
       "first.json: A: Fixture.mood: unknown value \"angry\""},
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "Fixture", "entry": { "label": 5 } } ] } ] })",
       "first.json: A: Fixture.entry.label: expected a text, found a number"},
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "Fixture", "table": "Missing" } ] } ] })",
       "first.json: A: Fixture.table: the asset \"Missing\" cannot be used"},
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "Nope" } ] } ] })",
       "first.json: A: components[0]: unknown component type \"Nope\""},
      {R"({ "objects": [ { "name": "A", "colour": 1 } ] })", "first.json: A: colour: unknown key"},
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "Needy", "target": null } ] } ] })",
       "first.json: A: Needy.target: names no object, but the component needs one"},
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "Needy", "target": "" } ] } ] })",
       "first.json: A: Needy.target: names no object, but the component needs one"},
      {R"({ "objects": [ { "name": "Row{n}", "repeat": { "count": 0 } } ] })",
       "first.json: Row{n}: repeat: \"count\" must be a whole number from 1 to 1000"},
      {R"({ "objects": [ { "name": "Row{n}", "repeat": { "count": 2, "step": [0, 1] } } ] })",
       "first.json: Row{n}: repeat: a step needs the object's \"rect\" or \"position\" as numbers"},
      {R"({ "objects": [ { "name": "Row{n}", "repeat": { "count": 2, "gap": 1 } } ] })",
       "first.json: Row{n}: repeat.gap: unknown key"},
      {R"({ "objects": [ { "name": "A", )", "first.json:1:"},
  };
  for (const auto& c : cases) {
    ContentFolder content;
    content.write("scenes/build_index.json", kTwoScenes);
    content.write("scenes/first.json", c.scene);
    content.write("scenes/second.json", R"({ "objects": [] })");
    Loaded run(content.root());
    try {
      run.world.scenes().load(0);
      ADD_FAILURE() << "no error for " << c.scene;
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
    // The check names the same fault, and nothing of the broken scene is left running.
    const auto errors = engine::check_content(content.root());
    ASSERT_EQ(errors.size(), 1u) << c.scene;
    EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
    EXPECT_EQ(run.world.find_first<Fixture>(), nullptr);
  }
}

TEST(SceneFiles, AMapSharesTheLayoutAndPatchesOnlyWhatDiffers) {
  ContentFolder content;
  content.write("scenes/build_index.json", R"({ "scenes": ["map"] })");
  // The layout is not listed in the build index; it is loaded only because the map extends it.
  content.write("scenes/layout.json", R"({ "objects": [
    { "name": "Room", "components": [ { "type": "Image", "sprite": "room/plain" } ],
      "children": [ { "name": "Lamp" }, { "name": "Plant" } ] } ] })");
  // Patches find their objects by path in the layout. The Image patch names only the sprite, an
  // added child joins the ones already there, and the map's own objects come on top of the
  // layout's.
  content.write("scenes/map.json", R"({ "extends": "layout",
    "patches": [ { "path": "Room", "components": { "Image": { "sprite": "room/city" } },
                   "add_children": [ { "name": "Poster" } ] },
                 { "path": "Room/Plant", "remove": true },
                 { "path": "Room/Lamp", "active": false } ],
    "objects": [ { "name": "Extra" } ] })");
  Loaded run(content.root());
  run.world.scenes().load(0);
  EXPECT_EQ(run.world.find_by_path("Room")->get_component<engine::Image>()->sprite, "room/city");
  EXPECT_NE(run.world.find_by_path("Room/Poster"), nullptr);
  EXPECT_EQ(run.world.find_by_path("Room/Plant"), nullptr);
  EXPECT_FALSE(run.world.find_by_path("Room/Lamp")->active_self());
  EXPECT_NE(run.world.find_by_path("Extra"), nullptr);

  // The map is replaced while the layout and the build index stay. The check reads the folder
  // anew, so the world loaded above plays no part in it.
  content.write("scenes/map.json",
                R"({ "extends": "layout", "patches": [ { "path": "Room/Sofa", "active": false } ] })");
  const auto errors = engine::check_content(content.root());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("map.json: patches[0].path: no object at path \"Room/Sofa\""), std::string::npos)
      << errors[0];
}

// A list of like rows is written once: each copy has its number in its name, references and
// texts and sits one step further on, and a map patches a copy by its own path.
TEST(SceneFiles, ARepeatedObjectIsWrittenOnceAndBuiltOncePerNumber) {
  ContentFolder content;
  content.write("scenes/build_index.json", R"({ "scenes": ["map"] })");
  content.write("scenes/layout.json", R"({ "objects": [
    { "name": "List", "rect": [0, 0, 100, 100], "children": [
      { "name": "Row{n}", "repeat": { "count": 3, "step": [1, 10] }, "rect": [5, 20, 50, 8],
        "components": [ { "type": "Fixture", "label": "row {n} of 3", "target": "List/Row{n}/Icon" } ],
        "children": [ { "name": "Icon", "position": [0, 0] } ] },
      { "name": "Footer" } ] } ] })");
  content.write("scenes/map.json",
                R"({ "extends": "layout", "patches": [ { "path": "List/Row3", "active": false } ] })");
  Loaded run(content.root());
  run.world.scenes().load(0);
  const auto* list = run.world.find_by_path("List");
  ASSERT_NE(list, nullptr);
  std::vector<std::string> names;
  for (const auto* child : list->children()) names.push_back(child->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Row1", "Row2", "Row3", "Footer"})) << "in place, in order";
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    auto* row = run.world.find_by_path("List/Row" + std::to_string(k));
    ASSERT_NE(row, nullptr);
    EXPECT_FLOAT_EQ(row->transform().position.x, 5.0f + 1.0f * (k - 1));
    EXPECT_FLOAT_EQ(row->transform().position.y, 20.0f + 10.0f * (k - 1));
    EXPECT_EQ(row->transform().size, (engine::Vec2{50, 8}));
    const auto* fixture = row->get_component<Fixture>();
    ASSERT_NE(fixture, nullptr);
    EXPECT_EQ(fixture->label, "row " + std::to_string(k) + " of 3");
    EXPECT_EQ(fixture->target.get(), run.world.find_by_path("List/Row" + std::to_string(k) + "/Icon"));
    EXPECT_EQ(row->active_self(), k != 3) << "the map's patch reaches the third copy only";
  }
  EXPECT_TRUE(engine::check_content(content.root()).empty());
}

// The content checks read every map many times over, and every map extends one large layout:
// a reader that keeps what it read parses the layout once (a change to it after the first read
// goes unseen), while the game's own reader reads the files afresh each time.
TEST(SceneFiles, AKeepingReaderParsesASharedLayoutOnceAndTheGamesReaderReadsAfresh) {
  ContentFolder content;
  content.write("scenes/build_index.json", R"({ "scenes": ["paris", "rome"] })");
  content.write("scenes/layout.json", R"({ "objects": [ { "name": "Room" } ] })");
  content.write("scenes/paris.json", R"({ "extends": "layout" })");
  content.write("scenes/rome.json", R"({ "extends": "layout" })");
  engine::AssetDatabase assets(content.root());
  engine::SceneFiles kept(content.root(), assets), afresh(content.root(), assets);
  kept.keep_what_is_read(true);
  const auto room = [](const engine::SceneFiles& files, int map) {
    return engine::SceneFiles::authored_in(files.resolved(map).view(), "Room", "", "");
  };
  ASSERT_NE(room(kept, 0), "");
  ASSERT_NE(room(afresh, 0), "");
  content.write("scenes/layout.json", R"({ "objects": [ { "name": "Hall" } ] })");
  EXPECT_EQ(room(kept, 1), room(kept, 0)) << "the layout was read again";
  const auto renamed = engine::SceneFiles::authored_in(afresh.resolved(1).view(), "Hall", "", "");
  EXPECT_NE(renamed.find("layout.json"), std::string::npos) << "the game's reader kept an old layout";
}

TEST(SceneLoading, HeldActivationStopsAtNinetyPercentAndKeptObjectsSurvive) {
  ContentFolder content;
  content.write("scenes/build_index.json", kTwoScenes);
  content.write("scenes/first.json", R"({ "objects": [ { "name": "Keeper" }, { "name": "FirstOnly" } ] })");
  content.write("scenes/second.json", R"({ "objects": [ { "name": "SecondOnly" } ] })");
  Loaded run(content.root());
  run.world.scenes().load(0);
  // Must be called before the next load activates, because that is when the objects of the old
  // scene are removed.
  run.world.keep_across_loads(*run.world.find_by_path("Keeper"));
  // The reference turns false when its object is destroyed, which a raw pointer could not show.
  engine::Ref<engine::GameObject> first_only(run.world.find_by_path("FirstOnly"));

  auto op = run.world.scenes().load_async(1);
  // Cleared before the first step, since a load that is ready activates during a step unless it is
  // held.
  op->allow_scene_activation = false;
  for (int i = 0; i < 5; ++i) run.world.step(0.1f);
  // Progress stops at 0.9 while activation is held; the last tenth is added when the new scene
  // takes over, which here needs one more step.
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->is_done());
  EXPECT_TRUE(first_only) << "the old scene stays up while activation is held";
  EXPECT_EQ(run.world.active_scene().build_index, 0);

  op->allow_scene_activation = true;
  run.world.step(0.1f);
  EXPECT_TRUE(op->is_done());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(run.world.active_scene().build_index, 1);
  EXPECT_FALSE(first_only);
  EXPECT_NE(run.world.find_object("Keeper"), nullptr);
  EXPECT_NE(run.world.find_object("SecondOnly"), nullptr);
}

TEST(SceneLoading, PreparationRunsOffTheFrameAndReportsProgress) {
  ContentFolder content;
  content.write("scenes/build_index.json", kTwoScenes);
  content.write("scenes/first.json", R"({ "objects": [ { "name": "Old" } ] })");
  content.write("scenes/second.json", R"({ "objects": [ { "name": "New" } ] })");
  Loaded run(content.root());
  // Preparation may now go on beside the frames, so the number of steps it takes is no longer
  // fixed.
  run.world.scenes().set_deterministic(false);
  run.world.scenes().load(0);
  auto op = run.world.scenes().load_async(1);
  op->allow_scene_activation = false;
  // The loop is bounded so that a preparation that never finishes fails the check below and does
  // not hang the run. The short sleep gives the work real time, which the steps alone would not.
  for (int i = 0; i < 2000 && !op->ready(); ++i) {
    run.world.step(0.001f);
    EXPECT_LE(op->progress(), 0.9f);
    if (!op->ready()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(op->ready());
  op->allow_scene_activation = true;
  run.world.step(0.001f);
  EXPECT_TRUE(op->is_done());
  EXPECT_NE(run.world.find_object("New"), nullptr);
  EXPECT_EQ(run.world.find_object("Old"), nullptr);

  // The index lists two scenes, so 7 is out of range. The caller still gets an operation back and
  // finds the reason in its error().
  auto missing = run.world.scenes().load_async(7);
  EXPECT_FALSE(missing->error().empty()) << "an unknown build index is refused, not loaded";
}

TEST(Records, RoundTripThroughJsonAndRejectWrongShapes) {
  Entry e{"label", 2.5f};
  const auto text = engine::record_to_json(e);
  // The second argument names the source of the text for error messages.
  const auto back = engine::record_from_json<Entry>(text, "test");
  EXPECT_EQ(back.label, "label");
  EXPECT_FLOAT_EQ(back.weight, 2.5f);
  // A value of the wrong kind and a text that is not JSON at all are reported by the same
  // exception type, so a caller needs only one handler.
  EXPECT_THROW(engine::record_from_json<Entry>("{\"label\": 3}", "test"), ContentError);
  EXPECT_THROW(engine::record_from_json<Entry>("not json", "test"), ContentError);
}

}  // namespace
