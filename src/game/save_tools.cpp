#include "game/save_tools.hpp"

#include <limits>
#include <vector>

#include "core/currency_manager.hpp"
#include "core/game_manager.hpp"
#include "ui/notifier.hpp"
#include "game/save_format.hpp"
#include "core/scene_controller.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/log.hpp"
#include "platform/services/save_file_exchange.hpp"
#include "ui/button_sound.hpp"
#include "core/texts.hpp"

namespace game {

namespace fs = std::filesystem;

engine::SaveFile ReadSaveFile(const fs::path& file) {
  engine::SaveFile checked = engine::SaveFile::read(file);
  checked.check_against(SaveFormat());
  return checked;
}

ImportOutcome ImportSave(engine::SaveStore& save, engine::SettingsStore& settings, const fs::path& file) {
  return ImportSave(save, settings, ReadSaveFile(file), file);
}

ImportOutcome ImportSave(engine::SaveStore& save, engine::SettingsStore& settings, const engine::SaveFile& checked,
                         const fs::path& file) {
  ImportOutcome outcome;
  outcome.replaced = engine::save_backups::keep_replaced(save);
  checked.apply_to(save, settings);
  save.forget_moved_aside();  // a damaged save waiting for an answer has one now
  outcome.saveKeys = checked.save_key_count();
  outcome.settingsKeys = checked.settings_key_count();
  engine::log::info("imported the save file '" + file.string() + "'");
  return outcome;
}

fs::path RestoreNewestBackup(engine::SaveStore& save) {
  const auto backup = engine::save_backups::newest_good(save.file());
  if (!backup) throw engine::SaveFileError("there is no good backup beside '" + save.file().string() + "' to restore");
  const auto kept = engine::save_backups::keep_replaced(save);
  engine::save_backups::restore(save, *backup);
  save.forget_moved_aside();
  engine::log::info("restored the save from the backup '" + backup->string() + "'" +
                    (kept ? "; the replaced save is kept as '" + kept->string() + "'" : std::string()));
  return *backup;
}

fs::path SaveTools::DefaultExportPath(const fs::path& save_file) {
  // Beside the save folder, not in it: an export may not go among the game's own files.
  const fs::path folder =
      fs::absolute(save_file.has_parent_path() ? save_file.parent_path() : fs::current_path()).lexically_normal();
  const fs::path beside = folder.has_filename() ? folder.parent_path() : folder.parent_path().parent_path();
  return beside / "idle-channel-export.icsave";
}

void SaveTools::awake() {
  if (openButton) openButton->onClick.add([this] { OpenSavePanel(); });
  if (exportButton) exportButton->onClick.add([this] { ExportToPath(); });
  if (importButton) importButton->onClick.add([this] { ImportFromPath(); });
  if (closeButton) closeButton->onClick.add([this] { CloseSavePanel(); });
  if (restoreButton) restoreButton->onClick.add([this] { RestoreBackup(); });
  if (startOverButton) startOverButton->onClick.add([this] { StartOver(); });
}

void SaveTools::start() {
  auto& save = world().save_store();
  if (save.moved_aside().empty()) return;
  offeredBackup_ = engine::save_backups::newest_good(save.file());
  if (!offeredBackup_) {
    save.forget_moved_aside();  // nothing to offer: the game starts over, as it would without backups
    return;
  }
  if (restoreText)
    restoreText->text = Tr(world(), "saves.restore_offer", {{"date", engine::save_backups::date_of(*offeredBackup_)}});
  if (restorePanel) {
    // The offer comes before anything a fresh save asks (who runs the channel, the language,
    // the story): on top of them, under the notices only, which stay the canvas's last child.
    ShowOnTop(*restorePanel);
    restorePanel->set_active(true);
  }
}

void SaveTools::ShowOnTop(engine::GameObject& panel) {
  const auto last = std::numeric_limits<std::size_t>::max();
  panel.set_sibling_index(last);
  if (auto* notifier = GameManager::Instance().notifier.get();
      notifier && notifier->game_object().parent() == panel.parent())
    notifier->game_object().set_sibling_index(last);
}

engine::SaveFileExchange* SaveTools::Exchange() { return world().services().find<engine::SaveFileExchange>(); }

void SaveTools::OpenSavePanel() {
  PlayButtonSound();
  // A front end that exchanges the file itself (a download, a file picker) has no path to type.
  if (pathField) pathField->game_object().set_active(Exchange() == nullptr);
  if (pathField && pathField->text().empty() && !Exchange())
    pathField->set_text(DefaultExportPath(world().save_store().file()).string());
  ShowStatus("");
  if (settingPanel) settingPanel->set_active(false);
  if (savePanel) savePanel->set_active(true);
}

void SaveTools::CloseSavePanel() {
  PlayButtonSound();
  if (savePanel) savePanel->set_active(false);
  if (settingPanel) settingPanel->set_active(true);
}

void SaveTools::ShowStatus(const std::string& text) {
  if (statusText) statusText->text = text;
}

void SaveTools::ExportToPath() {
  PlayButtonSound();
  if (auto* exchange = Exchange()) {
    // Written where the page keeps scratch files, outside the save folder, then handed over.
    const fs::path file = fs::temp_directory_path() / DefaultExportPath(world().save_store().file()).filename();
    if (ExportTo(file.string())) exchange->hand_over(file, file.filename().string());
    return;
  }
  const std::string path = pathField ? pathField->text() : std::string();
  if (path.empty()) {
    ShowStatus(Tr(world(), "saves.no_path"));
    return;
  }
  ExportTo(path);
}

bool SaveTools::ExportTo(const std::string& path) {
  // The balances live in the currencies until a pause or quit writes them; the file takes them now.
  if (auto* currencies = GameManager::Instance().currencyManager.get()) currencies->SaveCurrencies();
  try {
    engine::export_save_file(world().save_store(), world().settings_store(), path);
    ShowStatus(Tr(world(), "saves.exported"));
    engine::log::info("exported the game to '" + path + "'");
    return true;
  } catch (const engine::SaveFileError& e) {
    engine::log::error(e.what());
    const bool inside = e.reason() == engine::SaveFileError::Reason::inside_save_folder;
    ShowStatus(Tr(world(), inside ? "saves.export_inside" : "saves.export_failed"));
    return false;
  }
}

void SaveTools::ImportFromPath() {
  PlayButtonSound();
  if (auto* exchange = Exchange()) {
    // The panel may be gone (the scene left) by the time the player has picked.
    exchange->ask_for_file([self = engine::Ref<SaveTools>(this)](const fs::path& file) {
      if (self) self->ImportFrom(file.string());
    });
    return;
  }
  const std::string path = pathField ? pathField->text() : std::string();
  if (path.empty()) {
    ShowStatus(Tr(world(), "saves.no_path"));
    return;
  }
  ImportFrom(path);
}

void SaveTools::ImportFrom(const std::string& path) {
  try {
    // Checked in full first: a file that is not good changes nothing, and the game plays on.
    ImportSave(world().save_store(), world().settings_store(), path);
  } catch (const engine::SaveFileError& e) {
    engine::log::error(e.what());
    const bool missing = e.reason() == engine::SaveFileError::Reason::missing;
    ShowStatus(Tr(world(), missing ? "saves.import_missing" : "saves.import_failed"));
    return;
  }
  RestartOnReplacedSave();
}

void SaveTools::RestoreBackup() {
  PlayButtonSound();
  auto& save = world().save_store();
  if (restorePanel) restorePanel->set_active(false);
  try {
    // The damage is answered by the restore itself: until then, the backups made before it are
    // the ones to choose from.
    RestoreNewestBackup(save);
  } catch (const engine::SaveFileError& e) {
    engine::log::error(e.what());
    save.forget_moved_aside();
    return;  // the fresh save goes on, as Start over would
  }
  RestartOnReplacedSave();
}

void SaveTools::StartOver() {
  PlayButtonSound();
  world().save_store().forget_moved_aside();
  if (restorePanel) restorePanel->set_active(false);
}

void SaveTools::RestartOnReplacedSave() {
  // The map's objects go now, so none of them writes a value of the old game after the
  // replacement; the boot loader (kept across loads) brings the stored map up from the new save.
  engine::World& w = world();
  for (engine::Scene* scene : w.loaded_scenes())
    for (engine::GameObject* root : std::vector<engine::GameObject*>(scene->roots)) root->destroy();
  w.flush_stores();
  SceneController::Instance().LoadScene();
}

}  // namespace game
