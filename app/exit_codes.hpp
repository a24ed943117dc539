#pragma once
// The program's exit codes, written once: main returns them, --help lists them (kHelpText) and
// the README repeats that list.

namespace app::exit_code {

inline constexpr int kSuccess = 0;
// Broken content, a save that cannot be opened or written, a bad save file, a failed write of
// --record or --trace, or any other fault while running.
inline constexpr int kError = 1;
// The command line itself is wrong: an unknown option, a bad value, options that exclude each
// other, an option of the other front end (--seconds without --headless), a file named on it
// that does not exist.
inline constexpr int kUsage = 2;
// The save folder is in use by another game (nothing was changed).
inline constexpr int kSaveFolderInUse = 3;
// No window can be opened: no display (SDL_VIDEODRIVER unset), or the display refused one.
inline constexpr int kNoWindow = 4;

inline constexpr const char* kHelpText =
    "Exit codes:\n"
    "  0  success\n"
    "  1  an error: broken content, a save that cannot be opened or written, a bad save file, a failed write\n"
    "  2  a usage error: an unknown option, a bad value, an option of the other front end, a missing file\n"
    "  3  the save folder is in use by another game; nothing was changed\n"
    "  4  no window can be opened (no display): run with --headless, or name a video driver in SDL_VIDEODRIVER";

}  // namespace app::exit_code
