#pragma once
// The command line's save tools, run on the save folder instead of playing: --export-save FILE,
// --import-save FILE and --restore-backup. Each prints what it did and returns the exit code;
// a file or backup that is not good is an error (exit status 1) and changes nothing. The caller
// holds the save folder's lock.

#include <filesystem>
#include <ostream>

namespace app {

int export_save(const std::filesystem::path& save_dir, const std::filesystem::path& file, std::ostream& out);
int import_save(const std::filesystem::path& save_dir, const std::filesystem::path& file, std::ostream& out);
int restore_backup(const std::filesystem::path& save_dir, std::ostream& out);

}  // namespace app
