/*
 * Keeps two process-wide lists: FrameEnded feeds each frame time to every open window, and a
 * window that has seen its full count is logged and moved to the closed list.
 */
#include "engine/core/FrameTimeLog.h"

#include "engine/core/Log.h"

#include <cstdio>

namespace engine::FrameTimeLog {

namespace {

struct OpenWindow {
  Window window;
  int seen = 0;
};

std::vector<OpenWindow>& Open() {
  static std::vector<OpenWindow> open;
  return open;
}

std::vector<Window>& ClosedList() {
  static std::vector<Window> closed;
  return closed;
}

}  // namespace

void Watch(std::string label, int frames) {
  if (frames <= 0) return;
  Open().push_back(OpenWindow{Window{std::move(label), frames, 0.0, 0}, 0});
}

const std::vector<Window>& Closed() { return ClosedList(); }

void Clear() {
  Open().clear();
  ClosedList().clear();
}

void FrameEnded(double milliseconds) {
  std::vector<OpenWindow>& open = Open();
  // No increment here: erasing slot i slides the next window into it, so i advances only when a
  // window stays open.
  for (std::size_t i = 0; i < open.size();) {
    OpenWindow& w = open[i];
    // The first frame counts whatever its value, then only a strictly longer one: for 5, 9, 9 ms,
    // frame 1 is reported.
    if (w.seen == 0 || milliseconds > w.window.longestMilliseconds) {
      w.window.longestMilliseconds = milliseconds;
      w.window.longestFrame = w.seen;
    }
    if (++w.seen < w.window.frames) {
      ++i;
      continue;
    }
    char line[96];
    std::snprintf(line, sizeof line, ": longest frame %.2f ms (frame %d of %d)", w.window.longestMilliseconds,
                  w.window.longestFrame, w.window.frames);
    Log::Info("Frame time: " + w.window.label + line);
    ClosedList().push_back(std::move(w.window));
    open.erase(open.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

}  // namespace engine::FrameTimeLog
