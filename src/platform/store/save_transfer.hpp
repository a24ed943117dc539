#pragma once
// Moving a player's game between machines and keeping it safe on this one.
//
// A save file is one portable file holding both stores (the progress and the preferences): a
// short text header (what it is, its format version, the length and CRC-32 of its body) and a
// JSON body of every key with its type. Reading one checks all of it (header, version, length,
// checksum, every key and value) before anything is replaced, so a damaged, cut-off or newer
// file changes nothing.
//
// Backups are copies of the save beside it (save.db.backup-YYYYMMDD-HHMMSSZ, in UTC, so that a
// time-zone change or a clock put back an hour never makes the newest sort oldest), made with
// SQLite's online backup at every start on a good save; the newest few are kept. Names from
// older builds, in local time without the Z, are still read and ordered by the time they name.
// A save replaced by an import or a restore is kept as save.db.replaced-…, outside the rotation.
//
// While a damaged save waits for the player's answer (restore or start over), the backups made
// before the damage are kept out of the rotation's reach: the fresh save's own backups rotate
// among themselves. The wait is marked beside the save (save.db.damaged), so that it lasts
// across starts until the player answers.

#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/keys.hpp"
#include "platform/store/save_store.hpp"
#include "platform/store/settings_store.hpp"

namespace engine {

// A save file that cannot be written or read, or a backup that cannot be made or restored. The
// message says which file and why, for the player.
class SaveFileError : public std::runtime_error {
 public:
  enum class Reason {
    bad_file,            // not a good save file, or a write that failed
    missing,             // the file to read does not exist
    inside_save_folder,  // an export onto the game's own files
  };
  explicit SaveFileError(const std::string& message, Reason reason = Reason::bad_file)
      : std::runtime_error(message), reason_(reason) {}
  Reason reason() const { return reason_; }

 private:
  Reason reason_;
};

// The format version this build writes and the newest it reads.
inline constexpr int kSaveFileVersion = 1;

// Writes both stores, as they read now, to `file` (replaced whole, never left half-written).
// A file inside the save's own folder (the save itself, its companions, the ledger, anything
// there, by its real path) is refused: the file would be written over the game it holds.
void export_save_file(const SaveStore& save, const SettingsStore& settings, const std::filesystem::path& file);
// The same refusal on its own, before any store is opened: throws SaveFileError when `file` is
// inside `save_folder` (by their real paths).
void refuse_export_into(const std::filesystem::path& save_folder, const std::filesystem::path& file);

// A save file read and checked in full; nothing is changed until apply_to.
class SaveFile {
 public:
  // Throws SaveFileError naming what is wrong: not a save file, made by a newer version, cut
  // off, damaged (checksum), or holding a key or value this build cannot take.
  static SaveFile read(const std::filesystem::path& file);
  // The same checks on a file's bytes already in memory; `where` names it in messages.
  static SaveFile parse(const std::string& text, const std::string& where);

  // Refuses (SaveFileError naming the key) a key the game declares with another type, or with
  // a number outside the declared range; keys the game does not declare are taken as they are.
  void check_against(const std::vector<KeyInfo>& declared) const;

  // Replaces every key of both stores by the file's; the writes land at the stores' next commit.
  void apply_to(SaveStore& save, SettingsStore& settings) const;
  std::size_t save_key_count() const;
  std::size_t settings_key_count() const;

  struct Contents;

 private:
  std::shared_ptr<const Contents> contents_;
  std::string where_;  // names the file in messages
};

namespace save_backups {

// A handful, by date: older backups beyond this many are removed.
inline constexpr int kKept = 5;

// The rotating backups beside `save_file`, newest first.
std::vector<std::filesystem::path> list(const std::filesystem::path& save_file);
// Copies the save as it stands after its last commit to a new dated backup beside it, then
// removes the oldest beyond `keep` (while a damage waits for an answer, beyond `keep` of those
// made before it and beyond `keep` of those made since). Returns the backup. Throws SaveFileError.
std::filesystem::path make(const SaveStore& save, int keep = kKept);
// Keeps the save as it is now as save.db.replaced-…, before an import or a restore replaces
// it. Returns that file; nothing (and no file) when the save holds no keys.
std::optional<std::filesystem::path> keep_replaced(const SaveStore& save);
// The newest backup that reads as a good save of this build; while a damage waits for an
// answer, the newest of those made before it.
std::optional<std::filesystem::path> newest_good(const std::filesystem::path& save_file);
// Replaces every key of `save` by the backup's; the writes land at its next commit. Throws
// SaveFileError when the backup does not read as a good save.
void restore(SaveStore& save, const std::filesystem::path& backup);
// "2026-12-24 01:02" from a backup's name, in the player's local time; empty when the name has
// no date.
std::string date_of(const std::filesystem::path& backup);

// The damaged save moved to `aside` waits for the player's answer. Marked beside the save, with
// the newest backup made before the damage.
void mark_damage(const std::filesystem::path& save_file, const std::filesystem::path& aside);
// Where the damaged save waiting for an answer was moved; none once answered (or never damaged).
std::optional<std::filesystem::path> pending_damage(const std::filesystem::path& save_file);
// The player answered (restored, imported or started over).
void clear_damage(const std::filesystem::path& save_file);

// The time in a dated name's stamp: YYYYMMDD-HHMMSSZ in UTC, or YYYYMMDD-HHMMSS (older builds)
// in local time. Null when `stamp` is neither.
std::optional<std::time_t> stamp_time(std::string_view stamp);

}  // namespace save_backups

}  // namespace engine
