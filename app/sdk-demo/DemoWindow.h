#pragma once
// The SDK demo screen in a window (or off screen when there is no display): the opened scene
// runs in the desktop frame loop, so a person clicks its buttons with the mouse. Every line the
// engine logs is printed to `out` as it arrives, and the latest lines are shown in the scene's
// log panel (the object "LogPanel").
//
// Presses given up front are made the way a person makes them, as mouse clicks on the
// buttons through the window's input, one after the other once the answers to the previous
// one have arrived.
#include <cstdio>
#include <string>
#include <vector>

namespace engine {
class LogCapture;
}

namespace Palvo {
class SdkDemoSession;
}

struct DemoWindowOptions {
  /// Frames to run; 0: until the window closes (off screen: the frame loop's default).
  int frames = 0;
  /// When set, the last frame is written here as a PNG.
  std::string screenshotPath;
  /// Handlers whose buttons are clicked, in order.
  std::vector<std::string> presses;
  int width = 540;
  int height = 960;
  /// Draw on an OpenGL ES 3.0 context (a phone's) instead of OpenGL 3.3 core.
  bool gles = false;
};

/// Runs the opened session's scene until the frames are done or the window closes, printing
/// the lines of `log` not printed before. Returns the exit code: 0; 1 when a requested
/// screenshot was not written; 2 when the run ended before every press was made (a line on
/// stderr says which).
int RunDemoWindow(Palvo::SdkDemoSession& session, const engine::LogCapture& log, const DemoWindowOptions& options,
                  std::FILE* out);
