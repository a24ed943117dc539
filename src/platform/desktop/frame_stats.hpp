#pragma once
// Per-frame timings for measuring the front end: the interval between frames, the time the
// frame's own work took (events, the world's step, drawing, sound), and the present (which
// waits for the display where vsync works). A frame that looks like the one before is not
// drawn; its present time is 0.

#include <filesystem>
#include <string>
#include <vector>

namespace engine::desktop {

class FrameStats {
 public:
  // `drawn`: the frame differed from the last one and was drawn and presented.
  void record(double interval_ms, double work_ms, double present_ms, bool drawn = true) {
    frames_.push_back({interval_ms, work_ms, present_ms});
    if (drawn) ++drawn_;
  }
  void set_first_frame_ms(double ms) { first_frame_ms_ = ms; }

  struct Summary {
    std::size_t frames = 0;
    double median_interval_ms = 0, worst_interval_ms = 0;
    double median_work_ms = 0, worst_work_ms = 0;
    double median_present_ms = 0, worst_present_ms = 0;
  };
  // The first frames rasterise every sprite of the boot screen; `skip` leaves them out.
  Summary summary(std::size_t skip = 0) const;
  std::string describe() const;
  // One line a frame ("interval_ms work_ms present_ms"), after a header with the summary.
  bool write(const std::filesystem::path& file) const;

 private:
  struct Frame {
    double interval_ms, work_ms, present_ms;
  };
  std::vector<Frame> frames_;
  double first_frame_ms_ = 0;
  std::size_t drawn_ = 0;
};

}  // namespace engine::desktop
