#pragma once
// The player's save tools: writing the game to a portable file and reading one back (from the
// command line, or the settings' save-file panel with its path prompt; in a browser, a download
// and a picked file instead of the prompt), and, when the save was
// found damaged at this start and moved aside, the offer to go back to the newest good backup
// instead of starting over.
//
// A save replaced by an import or a restore no longer knows what the platform knows: the store's
// ledger of bought non-consumables (VIP, no ads, the piggy bank) is the platform's, not the
// save's. The shop's purchasing applies the ledger's products again at every map start
// (InAppPurchasing::RestoreOwnedProducts), so a replaced save gets them back at the next one.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/engine/component.hpp"
#include "platform/store/save_transfer.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/graphic.hpp"
#include "platform/widgets/input_field.hpp"

namespace engine {
class SaveFileExchange;
}

namespace game {

struct ImportOutcome {
  std::size_t saveKeys = 0;
  std::size_t settingsKeys = 0;
  std::optional<std::filesystem::path> replaced;  // the save as it was before, if it held anything
};

// Reads and checks `file` in full, against the game's declared keys too (a key of another type,
// or a number out of its range, is refused by name). Throws engine::SaveFileError.
engine::SaveFile ReadSaveFile(const std::filesystem::path& file);

// Reads and checks `file` in full (ReadSaveFile), keeps the current save as save.db.replaced-…,
// then replaces both stores by the file's. The writes land at the stores' next commit. Throws
// engine::SaveFileError, having changed nothing, when the file is not good.
ImportOutcome ImportSave(engine::SaveStore& save, engine::SettingsStore& settings, const std::filesystem::path& file);
// The same with a file already read and checked (ReadSaveFile): `file` names it in the log.
ImportOutcome ImportSave(engine::SaveStore& save, engine::SettingsStore& settings, const engine::SaveFile& checked,
                         const std::filesystem::path& file);

// Replaces the save by the newest good backup beside it (keeping the current one as
// save.db.replaced-…; while a damaged save waits for an answer, the newest made before the
// damage); the damage counts as answered. Returns the backup. Throws engine::SaveFileError,
// having changed nothing, when there is no good backup.
std::filesystem::path RestoreNewestBackup(engine::SaveStore& save);

class SaveTools : public engine::Component {
 public:
  // The save-file panel, opened from the settings.
  engine::Ref<engine::Button> openButton;
  engine::Ref<engine::GameObject> savePanel;
  engine::Ref<engine::GameObject> settingPanel;
  engine::Ref<engine::InputField> pathField;
  engine::Ref<engine::Button> exportButton;
  engine::Ref<engine::Button> importButton;
  engine::Ref<engine::Text> statusText;
  engine::Ref<engine::Button> closeButton;
  // The offer shown when the save was found damaged at this start.
  engine::Ref<engine::GameObject> restorePanel;
  engine::Ref<engine::Text> restoreText;
  engine::Ref<engine::Button> restoreButton;
  engine::Ref<engine::Button> startOverButton;

  void OpenSavePanel();
  // Back to the settings.
  void CloseSavePanel();
  // Writes the game, balances included, to the file the path field names; where the front end
  // exchanges save files itself (engine::SaveFileExchange: a page's download), hands it over.
  void ExportToPath();
  // Reads the file the path field names, or the one the player picks where the front end
  // exchanges save files itself; when it is good, the game goes on from it.
  void ImportFromPath();
  void RestoreBackup();
  void StartOver();

  // Where the path field starts: a file beside the save folder (in the folder that holds it).
  static std::filesystem::path DefaultExportPath(const std::filesystem::path& save_file);

  static void reflect(engine::Fields<SaveTools>& f) {
    f.add("openButton", &SaveTools::openButton)
        .add("savePanel", &SaveTools::savePanel)
        .add("settingPanel", &SaveTools::settingPanel)
        .add("pathField", &SaveTools::pathField)
        .add("exportButton", &SaveTools::exportButton)
        .add("importButton", &SaveTools::importButton)
        .add("statusText", &SaveTools::statusText)
        .add("closeButton", &SaveTools::closeButton)
        .add("restorePanel", &SaveTools::restorePanel)
        .add("restoreText", &SaveTools::restoreText)
        .add("restoreButton", &SaveTools::restoreButton)
        .add("startOverButton", &SaveTools::startOverButton);
  }

 protected:
  void awake() override;
  void start() override;

 private:
  void ShowStatus(const std::string& text);
  engine::SaveFileExchange* Exchange();
  // The export and the import with their checks, and the player told how they went.
  bool ExportTo(const std::string& path);
  void ImportFrom(const std::string& path);
  // Ends the map as it runs (nothing of it may write the old game over the new one), commits
  // the replaced stores and starts again from the boot scene.
  void RestartOnReplacedSave();
  // Puts the panel above its siblings, below the notices.
  static void ShowOnTop(engine::GameObject& panel);
  std::optional<std::filesystem::path> offeredBackup_;
};

}  // namespace game
