#pragma once
// Frame time as the game sees it. Game time is scaled by time_scale and stands still while the
// application is paused; real time always runs. One frame's step is capped so that a stall
// does not teleport the game.

namespace engine {

struct Time {
  double time = 0;       // game seconds since the world started
  double real_time = 0;  // real seconds since the world started
  float delta_time = 0;  // this frame's game step
  float unscaled_delta_time = 0;
  float time_scale = 1;
  float maximum_delta_time = 1.0f / 3.0f;
  unsigned long long frame_count = 0;
};

}  // namespace engine
