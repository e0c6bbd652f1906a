#include "engine/render/RunLoop.h"

#include "engine/core/Application.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SignalExit.h"
#include "engine/render/Window.h"
#include "engine/ui/EventSystem.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <optional>

namespace engine {

namespace {

constexpr float kHeadlessStep = 1.0f / 60.0f;
constexpr float kLongestStep = 0.25f;
constexpr int kHeadlessDefaultFrames = 300;
constexpr int kBackgroundWaitMs = 100;

bool WriteScreenshot(const std::string& path, Renderer& renderer) {
  if (!renderer.attached()) {
    Log::Error("Screenshot not written (" + path + "): nothing is rendered");
    return false;
  }
  if (!WritePng(path, renderer.ReadPixels())) return false;
  Log::Info("Screenshot written: " + path);
  return true;
}

}  // namespace

int RunLoop(const RunOptions& options, const std::function<void()>& perFrame, RunReport* report) {
  RunReport local;
  RunReport& out = report ? *report : local;
  out = RunReport{};

  Window window;
  Renderer& renderer = Renderer::Instance();
  WindowOptions windowOptions{options.headless, options.width, options.height, options.title, options.vsync,
                              options.gles};
  const bool offscreen = options.headless || !Window::DisplayAvailable();
  // Nobody sees a headless frame: it is drawn only when its pixels are asked for. (A window
  // run without a display keeps its off-screen window: its input and its quit request come
  // through that window.)
  const bool drawing = !options.headless || options.render || !options.screenshotPath.empty();
  std::optional<SignalExit> signals;
  if (offscreen) signals.emplace(options.beforeSignalExit);
  if (!drawing && !options.offscreenWindow) {
    // The engine steps alone, laid out for the screen size.
    Device::SetScreenSize(options.width, options.height);
  } else if (window.Open(windowOptions)) {
    std::string error;
    if (drawing && !renderer.Attach(window, error)) {
      Log::Warning("Running without rendering: " + error);
      window.Close();
    }
  } else {
    Log::Warning("Running without rendering: " + window.error());
  }
  out.rendered = renderer.attached();
  out.headless = !out.rendered || window.offscreen();

  int frames = options.frames;
  if (frames <= 0 && out.headless) frames = kHeadlessDefaultFrames;
  EventSystem& events = EventSystem::current();
  using Clock = std::chrono::steady_clock;
  Clock::time_point last = Clock::now();
  bool screenshotTaken = false;

  int signalStatus = 0;
  for (int frame = 0; frames <= 0 || frame < frames; ++frame) {
    if (signals && (signalStatus = signals->Check()) != 0) break;
    const Clock::time_point frameStart = Clock::now();
    if (window.isOpen() && !window.PumpEvents(events)) break;
    if (Application::quitRequested()) break;
    if (perFrame) perFrame();
    float dt = kHeadlessStep;
    if (!out.headless && !options.fixedStep) {
      dt = std::min(std::chrono::duration<float>(frameStart - last).count(), kLongestStep);
      last = frameStart;
    }
    Engine::Step(dt);  // draws in its Render and Overlay phases
    ++out.framesRun;
    const bool lastFrame = frames > 0 && frame + 1 == frames;
    if (lastFrame && !options.screenshotPath.empty()) {
      out.screenshotWritten = WriteScreenshot(options.screenshotPath, renderer);
      screenshotTaken = true;
    }
    if (window.isOpen()) window.Swap();
    if (window.isOpen() && !window.offscreen() && Application::isPaused()) {
      // In the background nothing is to be seen and the game stands still: wait for the next
      // event (the window coming back) instead of drawing at full rate.
      SDL_WaitEventTimeout(nullptr, kBackgroundWaitMs);
    } else if (!out.headless && Application::targetFrameRate > 0) {
      // Hold the target rate when vsync does not.
      const float budget = 1.0f / static_cast<float>(Application::targetFrameRate);
      const float spent = std::chrono::duration<float>(Clock::now() - frameStart).count();
      if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0f));
    }
  }
  Application::ClearQuitRequest();
  if (signalStatus != 0) {
    out.signal = signalStatus - 128;
    renderer.Detach();
    window.Close();
    return signalStatus;
  }
  if (!options.screenshotPath.empty() && !screenshotTaken) {
    // The window closed before the last frame: draw the state it closed on.
    renderer.DrawFrame();
    out.screenshotWritten = WriteScreenshot(options.screenshotPath, renderer);
  }
  renderer.Detach();
  window.Close();
  return !options.screenshotPath.empty() && !out.screenshotWritten ? 1 : 0;
}

}  // namespace engine
