#pragma once
// The game's own frame-time log. Every Engine::Step measures the wall time it takes; a
// window opened with Watch covers the frame in progress and the ones after it, and when it
// closes it writes one info line with the longest of them:
//
//   engine::FrameTimeLog::Watch("level start (map Meadow)");
//   ...60 frames later, in the log:
//   Frame time: level start (map Meadow): longest frame 2.41 ms (frame 1 of 60)
//
// Frame 0 is the frame Watch was called in. Closed windows stay readable (Closed()) until
// Engine::Reset, for benchmarks and tests. Main thread only, like the frame loop.
#include <string>
#include <vector>

namespace engine::FrameTimeLog {

inline constexpr int kDefaultFrames = 60;

struct Window {
  std::string label;
  int frames = 0;
  double longestMilliseconds = 0.0;
  int longestFrame = 0;  // counted from the frame Watch was called in
};

/// Opens a window over `frames` frames, the one in progress first.
void Watch(std::string label, int frames = kDefaultFrames);
/// The windows closed so far, oldest first.
const std::vector<Window>& Closed();
/// Forgets every window, open or closed (Engine::Reset).
void Clear();

/// Engine::Step reports each frame's wall time here.
void FrameEnded(double milliseconds);

}  // namespace engine::FrameTimeLog
