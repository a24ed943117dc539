#include "save_commands.hpp"

#include <iostream>
#include <memory>

#include "exit_codes.hpp"
#include "platform/store/save_transfer.hpp"
#include "platform/store/store_error.hpp"
#include "game/save_tools.hpp"

namespace app {

namespace fs = std::filesystem;

namespace {

struct Stores {
  std::unique_ptr<engine::SaveStore> save;
  std::unique_ptr<engine::SettingsStore> settings;
};

// The braces evaluate left to right, so the save opens first; if opening the settings then throws,
// the save store is released again and the command's catch reports the error.
Stores open_stores(const fs::path& save_dir) {
  return {engine::SaveStore::open(save_dir / "save.db"), engine::SettingsStore::open(save_dir / "settings.db")};
}

// Both stores' writes, at once; false (said on standard error) when either did not land.
bool flush(Stores& stores) {
  // Both results are taken before they are combined, so a save that fails to flush does not keep
  // the settings from being written, as a direct && of the two calls would.
  const bool save = stores.save->flush();
  const bool settings = stores.settings->flush();
  for (const auto* problem : {&stores.save->write_problem(), &stores.settings->write_problem()})
    if (*problem) std::cerr << "error: " << problem->detail << '\n';
  return save && settings;
}

}  // namespace

int export_save(const fs::path& save_dir, const fs::path& file, std::ostream& out) {
  try {
    engine::refuse_export_into(save_dir, file);  // before a store opens: a refusal changes nothing
    Stores stores = open_stores(save_dir);
    engine::export_save_file(*stores.save, *stores.settings, file);
    out << "exported the game in " << save_dir.string() << " to " << file.string() << '\n';
    return exit_code::kSuccess;
  } catch (const std::exception& e) {
    std::cerr << "error: " << e.what() << '\n';
    return exit_code::kError;
  }
}

int import_save(const fs::path& save_dir, const fs::path& file, std::ostream& out) {
  try {
    // Checked before a store is even opened: a bad file leaves the save folder exactly as it is.
    const engine::SaveFile checked = game::ReadSaveFile(file);
    Stores stores = open_stores(save_dir);
    const game::ImportOutcome outcome = game::ImportSave(*stores.save, *stores.settings, checked, file);
    if (!flush(stores)) return exit_code::kError;
    out << "imported " << file.string() << ": " << outcome.saveKeys << " save keys, " << outcome.settingsKeys
        << " settings keys\n";
    if (outcome.replaced) out << "the replaced save is kept as " << outcome.replaced->string() << '\n';
    return exit_code::kSuccess;
  } catch (const std::exception& e) {
    std::cerr << "error: " << e.what() << '\n';
    return exit_code::kError;
  }
}

int restore_backup(const fs::path& save_dir, std::ostream& out) {
  try {
    Stores stores = open_stores(save_dir);
    const fs::path backup = game::RestoreNewestBackup(*stores.save);
    if (!flush(stores)) return exit_code::kError;
    out << "restored the save from " << backup.string() << '\n';
    return exit_code::kSuccess;
  } catch (const std::exception& e) {
    std::cerr << "error: " << e.what() << '\n';
    return exit_code::kError;
  }
}

}  // namespace app
