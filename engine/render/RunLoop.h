#pragma once
// The game's frame loop on the desktop: opens the window (or an off-screen surface), feeds
// its input to the event system, steps the engine, draws, shows the frame and writes the
// screenshot. The game's main() calls it once the scene is loaded:
//
//   engine::RunOptions options;
//   options.headless = true;
//   options.frames = 120;
//   options.screenshotPath = "shot.png";
//   engine::RunReport report;
//   int code = engine::RunLoop(options, [] { bot.Feed(); }, &report);
//
// Headless runs step a fixed 1/60 s per frame, so a run is reproducible; window runs step the
// measured frame time (at most a quarter second). When no GL context can be made the loop
// still steps the engine, without drawing, after one log line saying so.
#include <functional>
#include <string>

namespace engine {

struct RunOptions {
  /// No window; draw off screen. A run without a display becomes headless by itself.
  bool headless = false;
  /// Frames to run; 0 means until the window closes (headless: 300).
  int frames = 0;
  /// When set, the last frame is written here as a PNG.
  std::string screenshotPath;
  int width = 540;
  int height = 960;
  std::string title = "Capture Arena";
  bool vsync = true;
  /// Window runs too step a fixed 1/60 s per frame (autoplay and replays in a window), still
  /// paced to the target frame rate.
  bool fixedStep = false;
};

struct RunReport {
  int framesRun = 0;
  bool headless = false;
  /// Frames were drawn (a GL context existed).
  bool rendered = false;
  bool screenshotWritten = false;
};

/// `perFrame` runs before each Engine::Step (input bots, scripted tests). Returns the process
/// exit code: 0, or 1 when a requested screenshot could not be written.
int RunLoop(const RunOptions& options, const std::function<void()>& perFrame = {}, RunReport* report = nullptr);

}  // namespace engine
