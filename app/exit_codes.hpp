#pragma once
// The program's exit codes, written once: main returns them, --help lists them (kHelpText) and
// the README repeats that list.

namespace app::exit_code {

inline constexpr int kSuccess = 0;
// Broken content, a save that cannot be opened or written, a bad save file, a failed write of
// --record or --trace, or any other fault while running.
inline constexpr int kError = 1;
// The command line itself is wrong: an unknown option, a bad value, options that exclude each
// other, a file named on it that does not exist.
inline constexpr int kUsage = 2;
// The save folder is in use by another game (nothing was changed).
inline constexpr int kSaveFolderInUse = 3;

inline constexpr const char* kHelpText =
    "Exit codes:\n"
    "  0  success\n"
    "  1  an error: broken content, a save that cannot be opened or written, a bad save file, a failed write\n"
    "  2  a usage error: an unknown option, a bad value, a file given that does not exist\n"
    "  3  the save folder is in use by another game; nothing was changed";

}  // namespace app::exit_code
