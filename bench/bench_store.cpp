// What a frame's commit of the save costs the frame: the four balances and a couple of other keys
// changed, committed to a real file in a temporary folder. Reports the median, the 99th
// percentile and the worst frame (in milliseconds), for a commit that syncs the disk every frame
// and for the game's own (the sync left to the operating system and the background checkpoint),
// on this machine's disk and on a disk whose every sync takes 20 ms, as a worn SD card or a
// busy laptop disk may.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/kv_table.hpp"

namespace {

namespace fs = std::filesystem;
using engine::store_detail::FrameSync;
using engine::store_detail::KvTable;
using engine::store_detail::RecordJson;

// SQLite's file as the shim below hands it out: its own method table, then the real file.
struct ShimFile {
  sqlite3_file base;
  sqlite3_io_methods methods;
  sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
sqlite3_file* real_file(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f)->real(); }
const sqlite3_io_methods& real_methods(sqlite3_file* f) { return *real_file(f)->pMethods; }

// A disk whose syncs are slow: SQLite's own file system with every sync held up. Stands in front
// of it as the default while it exists.
class SlowSyncDisk {
 public:
  explicit SlowSyncDisk(std::chrono::milliseconds delay) {
    delay_ = delay;
    sqlite3_initialize();
    real_ = sqlite3_vfs_find(nullptr);
    slow_ = *real_;
    slow_.zName = "slow-sync-disk";
    slow_.szOsFile = static_cast<int>(sizeof(ShimFile)) + real_->szOsFile;
    slow_.xOpen = open;
    slow_.pNext = nullptr;
    sqlite3_vfs_register(&slow_, 1);
  }
  ~SlowSyncDisk() {
    sqlite3_vfs_register(real_, 1);
    sqlite3_vfs_unregister(&slow_);
  }
  static std::atomic<int> syncs;        // on any thread
  static std::atomic<int> frame_syncs;  // on the frame's thread: each one a frame held up
  static inline std::thread::id frame_thread = std::this_thread::get_id();

 private:
  static int sync(sqlite3_file* f, int flags) {
    std::this_thread::sleep_for(delay_);
    ++syncs;
    if (std::this_thread::get_id() == frame_thread) ++frame_syncs;
    return real_methods(f).xSync(real_file(f), flags);
  }
  static int close(sqlite3_file* f) { return real_methods(f).xClose(real_file(f)); }
  // Every call but sync and close goes straight to the real file: the shim's method table is
  // the real one with those two swapped, and each call is handed the real file.
  static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* out) {
    ShimFile* ours = reinterpret_cast<ShimFile*>(file);
    ours->base.pMethods = nullptr;
    const int rc = real_->xOpen(real_, name, ours->real(), flags, out);
    if (rc != SQLITE_OK || !ours->real()->pMethods) return rc;
    ours->methods = *ours->real()->pMethods;
    ours->methods.xSync = sync;
    ours->methods.xClose = close;
    forward_all(ours->methods);
    ours->base.pMethods = &ours->methods;
    return rc;
  }
  static void forward_all(sqlite3_io_methods& m);

  static inline std::chrono::milliseconds delay_{0};
  static inline sqlite3_vfs* real_ = nullptr;
  static inline sqlite3_vfs slow_{};
};
std::atomic<int> SlowSyncDisk::syncs{0};
std::atomic<int> SlowSyncDisk::frame_syncs{0};

void SlowSyncDisk::forward_all(sqlite3_io_methods& m) {
  m.xRead = [](sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
    return real_methods(f).xRead(real_file(f), out, n, at);
  };
  m.xWrite = [](sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
    return real_methods(f).xWrite(real_file(f), in, n, at);
  };
  m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) { return real_methods(f).xTruncate(real_file(f), size); };
  m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) { return real_methods(f).xFileSize(real_file(f), size); };
  m.xLock = [](sqlite3_file* f, int level) { return real_methods(f).xLock(real_file(f), level); };
  m.xUnlock = [](sqlite3_file* f, int level) { return real_methods(f).xUnlock(real_file(f), level); };
  m.xCheckReservedLock = [](sqlite3_file* f, int* out) {
    return real_methods(f).xCheckReservedLock(real_file(f), out);
  };
  m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
    return real_methods(f).xFileControl(real_file(f), op, arg);
  };
  m.xSectorSize = [](sqlite3_file* f) { return real_methods(f).xSectorSize(real_file(f)); };
  m.xDeviceCharacteristics = [](sqlite3_file* f) { return real_methods(f).xDeviceCharacteristics(real_file(f)); };
  if (m.iVersion < 2) return;
  m.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return real_methods(f).xShmMap(real_file(f), page, size, extend, out);
  };
  m.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
    return real_methods(f).xShmLock(real_file(f), offset, n, flags);
  };
  m.xShmBarrier = [](sqlite3_file* f) { real_methods(f).xShmBarrier(real_file(f)); };
  m.xShmUnmap = [](sqlite3_file* f, int del) { return real_methods(f).xShmUnmap(real_file(f), del); };
  if (m.iVersion < 3) return;
  // No memory-mapped reads through the shim: every page comes through xRead.
  m.xFetch = [](sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    return SQLITE_OK;
  };
  m.xUnfetch = [](sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; };
}

class TempFolder {
 public:
  TempFolder() {
    std::random_device device;
    path_ = fs::temp_directory_path() / ("bench-store-" + std::to_string(device()));
    fs::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// What the game changes in a frame of play: the four balances (they move every frame while the
// player holds on the room), a level and the whole save record (written when something is bought).
void change_a_frame(KvTable& table, int frame) {
  const float f = static_cast<float>(frame);
  table.put("Like", 1000.0f + f * 1.25f);
  table.put("Dollar", 50.0f + f * 0.01f);
  table.put("Subscriber", 10.0f + f * 0.002f);
  table.put("Gold", 3.0f + static_cast<float>(frame / 600));
  table.put("Camera", frame / 30);
  table.put("SaveKey", RecordJson{R"({"lastOnline":")" + std::to_string(1700000000 + frame) +
                                  R"(","sessions":12,"tutorialDone":true})"});
}

void report(benchmark::State& state, std::vector<double>& ms) {
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) { return ms[static_cast<std::size_t>(q * static_cast<double>(ms.size() - 1))]; };
  state.counters["p50_ms"] = at(0.50);
  state.counters["p99_ms"] = at(0.99);
  state.counters["p999_ms"] = at(0.999);
  state.counters["max_ms"] = ms.back();
}

// One frame's commit, timed on its own, once every 60th of a second. Enough frames run for the
// log to be copied back into the file several times (every thousand pages, about every seven
// seconds of play), so that the worst frames include those.
void BM_FrameCommit(benchmark::State& state) {
  const auto sync = static_cast<FrameSync>(state.range(0));
  const auto slow_sync = std::chrono::milliseconds(state.range(1));
  std::unique_ptr<SlowSyncDisk> disk;
  if (slow_sync.count() > 0) disk = std::make_unique<SlowSyncDisk>(slow_sync);
  TempFolder folder;
  auto table = KvTable::open(folder.path() / "save.db", "save", sync);
  for (int frame = 0; frame < 200; ++frame) {  // a save that has been played a while
    table->put("Item" + std::to_string(frame), frame);
  }
  table->commit(KvTable::Wait::bounded);

  std::vector<double> ms;
  ms.reserve(static_cast<std::size_t>(state.max_iterations));
  SlowSyncDisk::syncs = 0;
  SlowSyncDisk::frame_syncs = 0;
  int frame = 0;
  int held = 0;  // frames whose writes waited for the next one, while the log was copied back
  for (auto _ : state) {
    change_a_frame(*table, ++frame);
    const auto start = std::chrono::steady_clock::now();
    const bool landed = table->commit(KvTable::Wait::none);
    const auto took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
    if (!landed && table->write_problem()) state.SkipWithError(table->write_problem().detail.c_str());
    if (!landed) ++held;
    state.SetIterationTime(took.count());
    ms.push_back(took.count() * 1000.0);
    // The rest of a 60 Hz frame: the background copy-back runs while the frame does other work.
    std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
  }
  report(state, ms);
  state.counters["held_frames"] = held;
  if (disk) {
    state.counters["syncs"] = SlowSyncDisk::syncs.load();
    state.counters["frame_syncs"] = SlowSyncDisk::frame_syncs.load();
  }
  // Leaving: the last frames synced to the disk, as on pause and quit.
  const auto start = std::chrono::steady_clock::now();
  table->commit(KvTable::Wait::bounded);
  table.reset();
  state.counters["close_ms"] =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
constexpr int kFull = static_cast<int>(FrameSync::full);
constexpr int kNormal = static_cast<int>(FrameSync::normal);
BENCHMARK(BM_FrameCommit)
    ->ArgNames({"full_sync", "slow_sync_ms"})
    ->Args({kFull, 0})
    ->Args({kNormal, 0})
    ->Iterations(1500)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
// On the slow disk a frame that syncs takes the whole delay; fewer frames show that well enough.
BENCHMARK(BM_FrameCommit)
    ->ArgNames({"full_sync", "slow_sync_ms"})
    ->Args({kFull, 20})
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameCommit)
    ->ArgNames({"full_sync", "slow_sync_ms"})
    ->Args({kNormal, 20})
    ->Iterations(1500)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
