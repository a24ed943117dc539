#include <emscripten.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/services/log.hpp"
#include "platform/web/page.hpp"

namespace engine::web {
namespace {

std::function<void(const std::string&)>& ready_callback() {
  static std::function<void(const std::string&)> callback;
  return callback;
}

std::filesystem::path& saves_folder() {
  static std::filesystem::path folder;
  return folder;
}

// What the folder holds now, as names, sizes and times: a commit changes it.
std::string folder_signature() {
  std::string signature;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(saves_folder(), ec)) {
    struct stat info {};
    if (stat(entry.path().c_str(), &info) != 0) continue;
    signature += entry.path().filename().string() + ':' + std::to_string(info.st_size) + ':' +
                 std::to_string(info.st_mtim.tv_sec) + '.' + std::to_string(info.st_mtim.tv_nsec) + ';';
  }
  return signature;
}

std::string& kept_signature() {
  static std::string signature;
  return signature;
}

}  // namespace
}  // namespace engine::web

extern "C" {
EMSCRIPTEN_KEEPALIVE void ic_saves_loaded(const char* problem) {
  auto callback = std::move(engine::web::ready_callback());
  engine::web::kept_signature() = engine::web::folder_signature();
  if (callback) callback(problem ? problem : "");
}
EMSCRIPTEN_KEEPALIVE void ic_saves_written(const char* problem) {
  if (problem && *problem) engine::log::warning(std::string("the browser's storage refused the save: ") + problem);
}
}

// clang-format off
EM_JS(void, ic_mount_saves, (const char* folder), {
  const path = UTF8ToString(folder);
  const report = (problem) => {
    const text = problem ? String(problem) : "";
    const size = lengthBytesUTF8(text) + 1;
    const buffer = _malloc(size);
    stringToUTF8(text, buffer, size);
    Module["_ic_saves_loaded"](buffer);
    _free(buffer);
  };
  try {
    FS.mkdirTree(path);
    FS.mount(IDBFS, {}, path);
  } catch (e) {
    report(e);
    return;
  }
  FS.syncfs(true, (error) => report(error));
});

// One write at a time; a request during a write is remembered and made when it ends. The page
// can see how many were written (the browser tests wait for it).
EM_JS(void, ic_write_saves, (), {
  const state = Module.icSaves || (Module.icSaves = { writing: false, again: false, written: 0 });
  if (state.writing) { state.again = true; return; }
  const write = () => {
    state.writing = true;
    state.again = false;
    FS.syncfs(false, (error) => {
      state.writing = false;
      state.written++;
      if (error) {
        const text = String(error);
        const size = lengthBytesUTF8(text) + 1;
        const buffer = _malloc(size);
        stringToUTF8(text, buffer, size);
        Module["_ic_saves_written"](buffer);
        _free(buffer);
      }
      if (state.again) write();
    });
  };
  write();
});
// clang-format on

namespace engine::web {

void open_save_storage(const std::filesystem::path& folder, std::function<void(const std::string&)> ready) {
  saves_folder() = folder;
  ready_callback() = std::move(ready);
  ic_mount_saves(folder.c_str());
}

void keep_saves() {
  std::string now = folder_signature();
  if (now == kept_signature()) return;
  kept_signature() = std::move(now);
  ic_write_saves();
}

}  // namespace engine::web
