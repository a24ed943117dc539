#include "platform/content/content_file.hpp"

#include <fstream>

#include "platform/content/content_error.hpp"
#include "platform/engine/path_within.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kMiB = 1024 * 1024;

std::string megabytes(std::uintmax_t bytes) { return std::to_string((bytes + kMiB - 1) / kMiB) + " MB"; }

const char* kind_name(ContentFileKind kind) {
  switch (kind) {
    case ContentFileKind::data:
      return "a data file";
    case ContentFileKind::picture:
      return "a picture";
    case ContentFileKind::sound:
      return "a sound";
  }
  return "a file";
}

// The size of a plain file, refused when it is anything else or too large.
std::uintmax_t checked_size(const fs::path& file, ContentFileKind kind) {
  std::error_code ec;
  const auto status = fs::status(file, ec);
  if (ec || !fs::exists(status)) throw ContentError(file.string() + ": cannot be read (missing or not accessible)");
  if (fs::is_directory(status)) throw ContentError(file.string() + ": is a folder, not a file");
  if (!fs::is_regular_file(status))
    throw ContentError(file.string() + ": is not a plain file (a device, a pipe or a socket)");
  const auto size = fs::file_size(file, ec);
  if (ec) throw ContentError(file.string() + ": cannot be read (missing or not accessible)");
  const auto limit = max_content_file_bytes(kind);
  if (size > limit)
    throw ContentError(file.string() + ": " + megabytes(size) + ", more than the " + megabytes(limit) + " " +
                       kind_name(kind) + " may hold");
  return size;
}

}  // namespace

std::uintmax_t max_content_file_bytes(ContentFileKind kind) {
  // The shipped files: data up to about 0.3 MB (the map layout), pictures far below that,
  // sounds up to about 0.4 MB (the music, uncompressed).
  switch (kind) {
    case ContentFileKind::data:
      return 8 * kMiB;
    case ContentFileKind::picture:
      return 8 * kMiB;
    case ContentFileKind::sound:
      return 64 * kMiB;
  }
  return 8 * kMiB;
}

std::string read_content_bytes(const fs::path& file, ContentFileKind kind) {
  const auto size = checked_size(file, kind);
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentError(file.string() + ": cannot be read (missing or not accessible)");
  // Read no more than the limit allows, even from a file that grows while it is read.
  const auto limit = max_content_file_bytes(kind);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  char more[4096];
  while (in.read(more, sizeof more) || in.gcount() > 0) {
    bytes.append(more, static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > limit)
      throw ContentError(file.string() + ": more than the " + megabytes(limit) + " " + kind_name(kind) + " may hold");
  }
  return bytes;
}

void check_content_file(const fs::path& file, ContentFileKind kind) { checked_size(file, kind); }

void require_inside_content(const fs::path& content_root, const fs::path& file) {
  std::error_code ec;
  const fs::path root = fs::weakly_canonical(content_root, ec);
  if (ec) return;  // no content folder: whoever reads the file reports it missing
  const fs::path relative = file.lexically_relative(content_root);
  if (relative.empty() || *relative.begin() == "..")
    throw ContentError(file.string() + ": not inside the content folder " + content_root.string());
  // Each step from the content folder down to the file, so that the link at fault is named.
  fs::path step = content_root;
  for (const auto& part : relative) {
    step /= part;
    if (!fs::is_symlink(fs::symlink_status(step, ec))) continue;
    const fs::path real = fs::weakly_canonical(step, ec);
    if (ec || !path_within(real, root))
      throw ContentError(step.string() + ": a link to " +
                         (ec ? std::string("a place that cannot be resolved") : real.string()) +
                         ", outside the content folder " + root.string());
  }
}

}  // namespace engine
