// The player's save tools on the first map: the notation chosen in the settings, the quick mute
// on the main screen, the hook that runs after an import, and the offer to go back to a backup
// when the save was found damaged.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/currency_manager.hpp"
#include "core/game_manager.hpp"
#include "core/number_wrapper.hpp"
#include "platform/services/save_file_exchange.hpp"
#include "platform/store/save_transfer.hpp"
#include "saves/save_keys.hpp"
#include "game/save_tools.hpp"
#include "support/temp_dir.hpp"
#include "ui/button_sound.hpp"
#include "ui/save_keys.hpp"
#include "upgrades/map_fixture.hpp"

namespace {

using namespace maptest;
namespace fs = std::filesystem;

// The notation is the formatter's, across worlds: each test leaves the default behind.
struct DefaultNotationAfter {
  ~DefaultNotationAfter() { game::NumberWrapperExtension::SetNotation(game::Notation::suffixes); }
};

TEST(Notation, TheSettingsRowChangesEveryShownAmountButNotTheCountsAndIsKeptAcrossARestart) {
  DefaultNotationAfter reset;
  test::SceneHarness h;
  LoadMap(h);
  Dollars().SetCurrencyAmount(1.2345e7f);
  h.run_for(1);
  EXPECT_EQ(h.text("Canvas/Hud/Dollars/Amount"), "12.35M");
  const std::string counter = h.text("Canvas/Hud/Skills/Badge/Count");

  h.object("Canvas/SettingsPanel").set_active(true);
  h.step();
  EXPECT_EQ(h.text("Canvas/SettingsPanel/Card/Notation/Label"), "Numbers: 12.35M");
  h.click("Canvas/SettingsPanel/Card/Notation");
  h.run_for(1);
  EXPECT_EQ(h.text("Canvas/SettingsPanel/Card/Notation/Label"), "Numbers: 1.23e7");
  EXPECT_EQ(h.text("Canvas/Hud/Dollars/Amount"), "1.23e7") << "a balance that did not change follows at once";
  EXPECT_EQ(h.text("Canvas/Hud/Skills/Badge/Count"), counter) << "counts stay plain digits";
  EXPECT_EQ(game::save_keys::Notation.get(h.settings()), "scientific");
  h.click("Canvas/SettingsPanel/Card/Notation");
  EXPECT_EQ(game::save_keys::Notation.get(h.settings()), "engineering");

  h.reopen_stores();
  game::NumberWrapperExtension::SetNotation(game::Notation::suffixes);
  LoadMap(h);
  Dollars().SetCurrencyAmount(1.2345e7f);
  h.run_for(1);
  EXPECT_EQ(h.text("Canvas/Hud/Dollars/Amount"), "12.35e6");
}

// One tap silences sound and music together; the next gives back the two switches as the
// player had set them, also when the game was restarted in between. Both switched off in the
// settings panel (nothing for the quick mute to give back), the tap turns both on.
TEST(QuickMute, OneTapSilencesBothAndTheNextGivesBackTheSwitchesAsTheyWereAcrossARestart) {
  struct Case {
    const char* name;
    bool sfx, music;          // as the settings panel left them
    bool backSfx, backMusic;  // after the second tap
  };
  const Case cases[] = {
      {"music off in the settings", true, false, true, false},
      {"sound off in the settings", false, true, false, true},
      {"both on", true, true, true, true},
  };
  const char* kIcon = "Canvas/Hud/QuickMute";
  const char* kSoundToggle = "Canvas/SettingsPanel/Card/Sound/Toggle";
  const char* kMusicToggle = "Canvas/SettingsPanel/Card/Music/Toggle";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::SceneHarness h;
    LoadMap(h);
    auto shown = [&](const char* path) { return h.component<engine::Image>(path).color.a; };
    if (!c.sfx) Audio().ToggleAudio();
    if (!c.music) Audio().ToggleBGMusic();
    h.click(kIcon);
    EXPECT_FALSE(Audio().isSFXOn);
    EXPECT_FALSE(Audio().isMusicOn);
    EXPECT_FALSE(game::save_keys::Sfx.get(h.save()));
    EXPECT_FALSE(game::save_keys::Music.get(h.save()));
    EXPECT_EQ(shown(kSoundToggle), 0.5f);
    EXPECT_EQ(shown(kMusicToggle), 0.5f);
    EXPECT_EQ(shown(kIcon), 0.5f);

    h.reopen_stores();
    LoadMap(h);
    EXPECT_FALSE(Audio().isSFXOn);
    EXPECT_FALSE(Audio().isMusicOn);
    EXPECT_EQ(shown(kIcon), 0.5f);
    h.click(kIcon);
    EXPECT_EQ(Audio().isSFXOn, c.backSfx);
    EXPECT_EQ(Audio().isMusicOn, c.backMusic);
    EXPECT_EQ(game::save_keys::Sfx.get(h.save()), c.backSfx);
    EXPECT_EQ(game::save_keys::Music.get(h.save()), c.backMusic);
    EXPECT_EQ(Audio().bgAudioSource->is_playing(), c.backMusic);
    EXPECT_EQ(shown(kSoundToggle), c.backSfx ? 1.0f : 0.5f);
    EXPECT_EQ(shown(kMusicToggle), c.backMusic ? 1.0f : 0.5f);
    EXPECT_EQ(shown(kIcon), 1.0f);

    // Given back, the quick mute holds nothing more: muting and unmuting again gives the same.
    h.click(kIcon);
    h.click(kIcon);
    EXPECT_EQ(Audio().isSFXOn, c.backSfx);
    EXPECT_EQ(Audio().isMusicOn, c.backMusic);
  }
  test::SceneHarness h;
  LoadMap(h);
  Audio().ToggleAudio();
  Audio().ToggleBGMusic();
  h.click(kIcon);
  EXPECT_TRUE(Audio().isSFXOn) << "both off in the settings: the tap turns both on";
  EXPECT_TRUE(Audio().isMusicOn);
}

// A player muted by an earlier version, which kept each switch under a key of its own, gets
// back what it turned off; the earlier keys go.
TEST(QuickMute, WhatAnEarlierVersionKeptUnderTwoKeysIsGivenBack) {
  struct Case {
    const char* name;
    int sfx, music;  // as the earlier keys hold them
    bool backSfx, backMusic;
  };
  const Case cases[] = {
      {"music had been off", 1, 0, true, false},
      {"sound had been off", 0, 1, false, true},
      {"nothing kept", -1, -1, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::SceneHarness h;
    h.save().set_bool("SFX", false);  // muted
    h.save().set_bool("Music", false);
    h.settings().set_int("QuickMuteSFX", c.sfx);
    h.settings().set_int("QuickMuteMusic", c.music);
    LoadMap(h);
    h.click("Canvas/Hud/QuickMute");
    EXPECT_EQ(Audio().isSFXOn, c.backSfx);
    EXPECT_EQ(Audio().isMusicOn, c.backMusic);
    EXPECT_FALSE(h.settings().has_key("QuickMuteSFX") || h.settings().has_key("QuickMuteMusic"));
  }
}

TEST(SaveTools, ADamagedSaveOffersTheNewestBackupAndRestoringItBringsTheGameBack) {
  test::TempDir dir;
  test::HarnessOptions options;
  options.save_dir = dir.path();
  {
    test::SceneHarness h(options);
    h.save().set_float("LikeKey", 4321);
  }
  { test::SceneHarness h(options); }  // a clean start: its backup holds the likes
  ASSERT_FALSE(engine::save_backups::list(dir / "save.db").empty());
  std::ofstream(dir / "save.db", std::ios::binary | std::ios::trunc) << std::string(4096, 'x');

  test::SceneHarness h(options);
  LoadMap(h);
  ASSERT_TRUE(h.object("Canvas/RestorePanel").active_self());
  EXPECT_NE(h.text("Canvas/RestorePanel/Card/Question")
                .find(engine::save_backups::date_of(engine::save_backups::list(dir / "save.db").front())),
            std::string::npos);
  EXPECT_EQ(Likes().amount, 0) << "the fresh save, until the player chooses";
  h.click("Canvas/RestorePanel/Card/Restore");
  ASSERT_TRUE(h.run_until([&] { return h.world().active_scene().build_index == 1 && h.find("Systems"); }, 30));
  h.step();
  EXPECT_EQ(Likes().amount, 4321);
  EXPECT_FALSE(h.object("Canvas/RestorePanel").active_self()) << "asked once";
}

// A damaged save starts a fresh one, which asks a new player who runs the channel: the restore
// offer is answered first, on top of that question (a covered button cannot be clicked).
TEST(SaveTools, TheRestoreOfferSitsAboveTheNewPlayersQuestions) {
  test::TempDir dir;
  test::HarnessOptions options;
  options.save_dir = dir.path();
  {
    test::SceneHarness h(options);
    h.save().set_float("LikeKey", 4321);
  }
  { test::SceneHarness h(options); }
  std::ofstream(dir / "save.db", std::ios::binary | std::ios::trunc) << std::string(4096, 'x');

  options.first_run = true;
  options.tutorial_done = false;
  options.story_seen = false;
  test::SceneHarness h(options);
  LoadMap(h);
  ASSERT_TRUE(h.object("Canvas/GenderPanel").active_self()) << "the fresh save asks who runs the channel";
  ASSERT_TRUE(h.object("Canvas/RestorePanel").active_self());
  h.click("Canvas/RestorePanel/Card/Restore");
  ASSERT_TRUE(h.run_until([&] { return h.world().active_scene().build_index == 1 && h.find("Systems"); }, 30));
  h.step();
  EXPECT_EQ(Likes().amount, 4321);
  EXPECT_FALSE(h.object("Canvas/GenderPanel").active_self()) << "the restored save has its host";
}

// The settings' save-file panel as the player uses it: export to the typed path, a bad file
// refused in words with the game playing on, and an import that starts the game again from the
// file's save.
TEST(SaveTools, TheSaveFilePanelExportsAndImportsThroughItsPathPrompt) {
  test::TempDir dir;
  test::SceneHarness h;
  LoadMap(h);
  Likes().SetCurrencyAmount(777);
  h.object("Canvas/SettingsPanel").set_active(true);
  h.step();
  h.click("Canvas/SettingsPanel/Card/SaveFile");
  ASSERT_TRUE(h.object("Canvas/SaveFilePanel").active_self());
  auto& path = h.component<engine::InputField>("Canvas/SaveFilePanel/Card/Path");
  EXPECT_FALSE(path.text().empty()) << "the prompt starts with a path to use";
  path.set_text((dir / "game.icsave").string());
  h.click("Canvas/SaveFilePanel/Card/Export");
  EXPECT_EQ(h.text("Canvas/SaveFilePanel/Card/Status"), "Your game is in the file");

  std::ofstream(dir / "bad.icsave") << "idle-channel save file\nversion 1\nbytes 999\ncrc32 00000000\n\n{}";
  path.set_text((dir / "bad.icsave").string());
  Likes().SetCurrencyAmount(5);
  h.click("Canvas/SaveFilePanel/Card/Import");
  EXPECT_EQ(h.text("Canvas/SaveFilePanel/Card/Status"), "Not a good save file: nothing was changed");
  EXPECT_EQ(Likes().amount, 5);

  path.set_text((dir / "game.icsave").string());
  h.click("Canvas/SaveFilePanel/Card/Import");
  ASSERT_TRUE(h.run_until([&] { return h.find("Systems") && h.world().active_scene().build_index == 1; }, 30));
  h.step();
  EXPECT_EQ(Likes().amount, 777);
}

// The path prompt says what is wrong in the player's words: a file that is not there, and a
// target among the game's own files, which is refused and changes none of them.
TEST(SaveTools, ThePathPromptSaysAFileIsMissingAndRefusesAnExportIntoTheSaveFolder) {
  test::TempDir dir;
  test::HarnessOptions options;
  options.save_dir = dir / "game";
  test::SceneHarness h(options);
  LoadMap(h);
  h.object("Canvas/SettingsPanel").set_active(true);
  h.step();
  h.click("Canvas/SettingsPanel/Card/SaveFile");
  auto& path = h.component<engine::InputField>("Canvas/SaveFilePanel/Card/Path");
  const fs::path offered = path.text();
  EXPECT_EQ(offered.parent_path(), dir.path()) << "the prompt starts beside the save folder, not in it";

  path.set_text((dir / "nowhere.icsave").string());
  h.click("Canvas/SaveFilePanel/Card/Import");
  EXPECT_EQ(h.text("Canvas/SaveFilePanel/Card/Status"), "That file does not exist: nothing was changed");

  h.world().flush_stores();
  std::ifstream in(dir / "game" / "save.db", std::ios::binary);
  const std::string save_bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const fs::path& target : {dir / "game" / "save.db", dir / "game" / "store.db", dir / "game" / "x.icsave"}) {
    SCOPED_TRACE(target.string());
    path.set_text(target.string());
    h.click("Canvas/SaveFilePanel/Card/Export");
    EXPECT_EQ(h.text("Canvas/SaveFilePanel/Card/Status"), "That file is inside the save folder: choose one outside it");
  }
  std::ifstream again(dir / "game" / "save.db", std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), save_bytes);
  EXPECT_FALSE(fs::exists(dir / "game" / "x.icsave"));
  path.set_text(offered.string());
  h.click("Canvas/SaveFilePanel/Card/Export");
  EXPECT_EQ(h.text("Canvas/SaveFilePanel/Card/Status"), "Your game is in the file");
}

// A front end that exchanges save files itself (a page's download and file picker), as the save
// tools see it: what it was handed and what it was asked for, with the pick answered by the test.
struct HandingExchange final : engine::SaveFileExchange {
  explicit HandingExchange(fs::path keep) : keep_(std::move(keep)) {}
  void hand_over(const fs::path& file, const std::string& name) override {
    names.push_back(name);
    fs::copy_file(file, keep_ / name, fs::copy_options::overwrite_existing);
  }
  void ask_for_file(std::function<void(const fs::path&)> then) override { picked = std::move(then); }
  fs::path keep_;
  std::vector<std::string> names;
  std::function<void(const fs::path&)> picked;
};

// With such a front end the panel asks for no path: the export is handed over whole, and the file
// the player picks goes through the same checks and words as a typed path; a pick answered after
// the panel has gone changes nothing.
TEST(SaveTools, WhereTheFrontEndExchangesFilesTheExportIsHandedOverAndThePickedFileImported) {
  test::TempDir dir;
  test::SceneHarness h;
  auto exchange = std::make_shared<HandingExchange>(dir.path());
  h.world().services().provide<engine::SaveFileExchange>(exchange);
  LoadMap(h);
  Likes().SetCurrencyAmount(777);
  h.object("Canvas/SettingsPanel").set_active(true);
  h.step();
  h.click("Canvas/SettingsPanel/Card/SaveFile");
  EXPECT_FALSE(h.object("Canvas/SaveFilePanel/Card/Path").active_self()) << "no path to type";
  h.click("Canvas/SaveFilePanel/Card/Export");
  ASSERT_EQ(exchange->names, std::vector<std::string>{"idle-channel-export.icsave"});
  EXPECT_EQ(h.text("Canvas/SaveFilePanel/Card/Status"), "Your game is in the file");
  const fs::path handed = dir / exchange->names.front();
  EXPECT_NO_THROW(game::ReadSaveFile(handed));

  struct Pick {
    const char* name;
    fs::path file;
    const char* says;
  };
  std::ofstream(dir / "bad.icsave") << "idle-channel save file\nversion 1\nbytes 999\ncrc32 00000000\n\n{}";
  const Pick refused[] = {
      {"a damaged file", dir / "bad.icsave", "Not a good save file: nothing was changed"},
      {"a file gone before it was read", dir / "gone.icsave", "That file does not exist: nothing was changed"},
  };
  Likes().SetCurrencyAmount(5);
  for (const Pick& p : refused) {
    SCOPED_TRACE(p.name);
    exchange->picked = nullptr;
    h.click("Canvas/SaveFilePanel/Card/Import");
    ASSERT_TRUE(exchange->picked) << "the import asks the player for a file";
    h.step();
    exchange->picked(p.file);
    EXPECT_EQ(h.text("Canvas/SaveFilePanel/Card/Status"), p.says);
    EXPECT_EQ(Likes().amount, 5);
  }

  h.click("Canvas/SaveFilePanel/Card/Import");
  auto late = exchange->picked;
  exchange->picked(handed);
  ASSERT_TRUE(h.run_until([&] { return h.find("Systems") && h.world().active_scene().build_index == 1; }, 30));
  h.step();
  EXPECT_EQ(Likes().amount, 777);

  // The first map's panel that asked has gone with the restart: its pick lands nowhere.
  Likes().SetCurrencyAmount(9);
  late(handed);
  h.run_for(1);
  EXPECT_EQ(Likes().amount, 9);
}

// The game's own declarations decide what an import may bring: a game exported as it plays
// reads back, and a balance of the wrong type or a counter beyond its range does not.
TEST(SaveTools, AnImportIsCheckedAgainstTheKeysTheGameDeclares) {
  test::TempDir dir;
  {
    test::SceneHarness h;
    LoadMap(h);
    Likes().SetCurrencyAmount(321);
    h.run_for(2);
    if (auto* currencies = game::GameManager::Instance().currencyManager.get()) currencies->SaveCurrencies();
    engine::export_save_file(h.save(), h.settings(), dir / "played.icsave");
  }
  EXPECT_NO_THROW(game::ReadSaveFile(dir / "played.icsave"));

  struct Case {
    const char* name;
    void (*spoil)(engine::SaveStore&);
    const char* says;
  };
  const Case cases[] = {
      {"gold as text", [](engine::SaveStore& s) { s.set_string("GoldKey", "lots"); }, "'GoldKey'"},
      {"gold below nothing", [](engine::SaveStore& s) { s.set_float("GoldKey", -1e30f); }, "'GoldKey'"},
      {"the offer counter at the top of an int",
       [](engine::SaveStore& s) { s.set_int("VIP", std::numeric_limits<int>::max()); }, "'VIP'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto save = engine::SaveStore::open_in_memory();
    auto settings = engine::SettingsStore::open_in_memory();
    c.spoil(*save);
    engine::export_save_file(*save, *settings, dir / "spoilt.icsave");
    try {
      game::ReadSaveFile(dir / "spoilt.icsave");
      ADD_FAILURE() << "read a file the game cannot use";
    } catch (const engine::SaveFileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

}  // namespace
