#pragma once
// The gate every file the game reads from its content folder passes. A file is read only when
// it is a plain file no larger than its kind allows (a link to /dev/zero or a runaway file is
// refused at once, naming it, instead of filling memory), and only when its real path, with
// every link on the way resolved, stays inside the content folder's real path (a link to
// /etc/passwd is refused naming the link). Both faults are ContentErrors that name the file.

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// What a content file holds; each kind has its own size limit, generous beside the largest
// shipped file of that kind.
enum class ContentFileKind { data, picture, sound };
std::uintmax_t max_content_file_bytes(ContentFileKind kind);

// The whole file; throws ContentError naming it when it is missing, is not a plain file (a
// folder, a device, a pipe) or is larger than its kind allows.
std::string read_content_bytes(const std::filesystem::path& file, ContentFileKind kind);
// The same rules for a file that a library opens by its name (a sound, a picture to draw).
void check_content_file(const std::filesystem::path& file, ContentFileKind kind);

// Throws ContentError when `file`, named under `content_root`, leads out of the content
// folder: the message names the first file or folder on the way that is a link to a place
// outside (so a linked folder is one fault, not one per file in it). A file that is not there
// passes; whoever reads it reports it missing.
void require_inside_content(const std::filesystem::path& content_root, const std::filesystem::path& file);

}  // namespace engine
