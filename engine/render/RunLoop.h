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
// measured frame time (at most a quarter second). A `headless` run draws only when pixels are
// asked for (a screenshot, or `render`): otherwise it opens no GL context at all (unless
// `offscreenWindow`) and steps the engine alone, at the screen size of `width` x `height`.
// A window run without a display gets an off-screen window instead, drawn as a window would be.
// When no GL context can be made the loop still steps the engine, without drawing, after one
// log line saying so. While the application is in the background (Application::isPaused) a
// shown window's loop waits up to a tenth of a second for an event between frames.
//
// SIGINT and SIGTERM end a headless run promptly with status 130 and 143, after
// `beforeSignalExit`: between frames on the main thread, or, when the frame does not end
// within a second and a half, from a watcher thread while the frame is still running (so the
// hook must not rely on the frame being finished). Window runs leave the signals to SDL, which
// turns them into a quit request. Application::Quit() ends the loop before its next frame.
#include <functional>
#include <string>

namespace engine {

struct RunOptions {
  /// No window (and no drawing unless asked for, see above). A run without a display becomes
  /// headless by itself, but keeps an off-screen window.
  bool headless = false;
  /// Headless: draw every frame off screen even when no screenshot is asked for (a headless
  /// run without it draws nothing, since nobody sees the pixels).
  bool render = false;
  /// Headless without drawing: open the off-screen window all the same, so that input comes
  /// in through it as through a shown window (tests of that path). Costs a GL context, not
  /// the drawing.
  bool offscreenWindow = false;
  /// Draw through an OpenGL ES 3.0 context (what phones give) instead of OpenGL 3.3 core.
  bool gles = false;
  /// Frames to run; 0 means until the window closes (headless: 300).
  int frames = 0;
  /// When set, the last frame is written here as a PNG.
  std::string screenshotPath;
  /// Headless: runs once when SIGINT or SIGTERM ends the run, before it ends (the game saves
  /// here). See above for the thread it runs on.
  std::function<void()> beforeSignalExit;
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
  /// The signal that ended the run (0: none).
  int signal = 0;
};

/// `perFrame` runs before each Engine::Step (input bots, scripted tests). Returns the process
/// exit code: 0; 1 when a requested screenshot could not be written; 128 + the signal number
/// when a signal ended a headless run.
int RunLoop(const RunOptions& options, const std::function<void()>& perFrame = {}, RunReport* report = nullptr);

}  // namespace engine
