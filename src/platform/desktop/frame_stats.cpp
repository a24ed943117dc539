/*
 * Turns the recorded frame timings into medians and worst cases, as one sentence for the log or as
 * a text file with a row per frame. Both describe() and write() rest on summary(), which
 * recomputes from the stored frames at each call and changes nothing.
 */
#include "platform/desktop/frame_stats.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace engine::desktop {
namespace {

// Takes a copy because nth_element reorders its input. An even count yields the upper of the two
// middle values, not their mean: 1, 2, 3, 4 gives index 2, which is 3.
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
  std::nth_element(v.begin(), mid, v.end());
  return *mid;
}

std::string fixed(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", v);
  return buffer;
}

}  // namespace

FrameStats::Summary FrameStats::summary(std::size_t skip) const {
  Summary s;
  // Skipping everything returns all zeros. It also guarantees non-empty vectors below, where
  // max_element's result is dereferenced.
  if (frames_.size() <= skip) return s;
  std::vector<double> intervals, work, present;
  for (std::size_t i = skip; i < frames_.size(); ++i) {
    intervals.push_back(frames_[i].interval_ms);
    work.push_back(frames_[i].work_ms);
    present.push_back(frames_[i].present_ms);
  }
  s.frames = intervals.size();
  s.median_interval_ms = median(intervals);
  s.worst_interval_ms = *std::max_element(intervals.begin(), intervals.end());
  s.median_work_ms = median(work);
  s.worst_work_ms = *std::max_element(work.begin(), work.end());
  s.median_present_ms = median(present);
  s.worst_present_ms = *std::max_element(present.begin(), present.end());
  return s;
}

std::string FrameStats::describe() const {
  // With 12 frames, settled covers the last two; with 10 or fewer it is empty and its worst work
  // time prints as 0.00.
  const Summary all = summary(0), settled = summary(std::min<std::size_t>(frames_.size(), 10));
  return std::to_string(all.frames) + " frames (" + std::to_string(drawn_) + " drawn); first drawn " +
         fixed(first_frame_ms_) + " ms after start; interval median " + fixed(all.median_interval_ms) + " ms, worst " +
         fixed(all.worst_interval_ms) + " ms; work median " + fixed(all.median_work_ms) + " ms, worst " +
         fixed(all.worst_work_ms) + " ms (after the first 10 frames: worst " + fixed(settled.worst_work_ms) +
         " ms); present median " + fixed(all.median_present_ms) + " ms, worst " + fixed(all.worst_present_ms) + " ms";
}

bool FrameStats::write(const std::filesystem::path& file) const {
  std::ofstream out(file);
  if (!out) return false;
  out << "# " << describe() << "\n# interval_ms work_ms present_ms\n";
  for (const auto& f : frames_)
    out << fixed(f.interval_ms) << ' ' << fixed(f.work_ms) << ' ' << fixed(f.present_ms) << '\n';
  return static_cast<bool>(out);
}

}  // namespace engine::desktop
