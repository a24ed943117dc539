// The strip that tells the player their progress is not being saved: it follows the stores'
// write problems frame by frame, in the player's language, never takes a press, and leaves by
// itself once writes land again.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "platform/engine/input_driver.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/localizer.hpp"
#include "platform/services/log.hpp"
#include "platform/store/save_store.hpp"
#include "platform/store/settings_store.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/save_notice.hpp"
#include "support/faulty_disk.hpp"
#include "support/temp_dir.hpp"

namespace {

using engine::SaveNotice;

class SaveNoticeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::set_stderr_enabled(false);  // the failures below are meant; keep them quiet
    // A full-screen button under everything: presses on the strip must reach it.
    auto& under = world.create_object("Under");
    under.set_rect({540, 960}, {1080, 1920});
    under.add_component<engine::Image>();
    under.add_component<engine::Button>().onClick.add([this] { ++under_clicks; });
    localizer = std::make_shared<engine::Localizer>(std::string(IC_CONTENT_DIR) + "/i18n");
    world.services().provide<engine::Localizer>(localizer);
  }
  void TearDown() override {
    world.attach_stores(nullptr, nullptr);
    engine::log::set_stderr_enabled(true);
  }
  // Opens the stores (through whatever disk the test has set up) and the notice.
  void open_stores() {
    save = engine::SaveStore::open(dir / "save.db");
    settings = engine::SettingsStore::open(dir / "settings.db");
    world.attach_stores(save.get(), settings.get());
    notice = &SaveNotice::install(world);
    step();
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(1.0f / 60, input.next_frame());
  }
  bool banner_shown() {
    auto* banner = world.find_by_path("SaveNotice/Banner");
    return banner && banner->active_in_hierarchy();
  }

  test::TempDir dir;
  test::FaultyDisk disk;  // before the stores: their files go through it
  engine::World world;
  engine::InputDriver input;
  std::shared_ptr<engine::Localizer> localizer;
  std::unique_ptr<engine::SaveStore> save;
  std::unique_ptr<engine::SettingsStore> settings;
  SaveNotice* notice = nullptr;
  int under_clicks = 0;
};

TEST_F(SaveNoticeTest, ShowsWhyWhileWritesFailAndGoesWhenTheyLand) {
  struct Case {
    const char* name;
    bool read_only_from_the_start;
    int write_fault;
    const char* english;
    const char* spanish;
  };
  const Case cases[] = {
      {"disk full", false, SQLITE_FULL, "Progress is not being saved: the disk is full",
       "No se está guardando el progreso: el disco está lleno"},
      {"write error", false, SQLITE_IOERR_WRITE, "Progress is not being saved: the disk reports a write error",
       "No se está guardando el progreso: el disco informa de un error de escritura"},
      {"read-only file", true, 0, "Progress is not being saved: the save file or its folder is read-only",
       "No se está guardando el progreso: el archivo de guardado o su carpeta es de solo lectura"},
  };
  int coins = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++coins;  // a new value each time, so that there is something to write
    localizer->set_language("en");
    disk.refuse_write_access(c.read_only_from_the_start);
    open_stores();
    if (c.read_only_from_the_start) {
      EXPECT_TRUE(notice->showing()) << "told before the first write fails";
    } else {
      EXPECT_FALSE(notice->showing());
      disk.fail_writes(c.write_fault);
    }
    save->set_int("coins", coins);
    step(2);  // the first frame's commit fails; the next frame shows it
    ASSERT_TRUE(notice->showing());
    EXPECT_TRUE(banner_shown());
    EXPECT_EQ(notice->message(), c.english);
    localizer->set_language("es");
    step();
    EXPECT_EQ(notice->message(), c.spanish);

    // The strip is no wall: a press on it reaches what lies under it.
    const int clicks = under_clicks;
    const engine::Vec2 on_strip = engine::click_point(*world.find_by_path("SaveNotice/Banner"));
    input.press(on_strip);
    step();
    input.release();
    step();
    EXPECT_EQ(under_clicks, clicks + 1);

    disk.fail_writes(0);
    disk.refuse_write_access(false);
    step(61);  // a file that refused writes is tried again about once a second
    EXPECT_FALSE(notice->showing());
    EXPECT_FALSE(banner_shown());
    EXPECT_EQ(notice->message(), "");
    world.attach_stores(nullptr, nullptr);
    save.reset();
    EXPECT_EQ(engine::SaveStore::open(dir / "save.db")->get_int("coins", 0), coins);
    settings.reset();
  }
}

TEST_F(SaveNoticeTest, ALockHeldByAnotherProgramIsShownOnlyOnceItLasts) {
  open_stores();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "save.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

  save->set_int("coins", 1);
  step(60);  // a second of frames, each commit deferred
  EXPECT_EQ(save->write_problem().kind, engine::WriteProblem::Kind::busy);
  EXPECT_FALSE(notice->showing()) << "a short wait loses nothing and is not worth a notice";
  step(75);
  ASSERT_TRUE(notice->showing());
  EXPECT_EQ(notice->message(), "Progress is not being saved: another program is using the save file");

  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  step(2);
  EXPECT_FALSE(notice->showing());
  EXPECT_FALSE(save->has_pending());
}

}  // namespace
