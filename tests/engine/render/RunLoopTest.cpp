/*
 * Calls engine::RunLoop in this process with different options and checks its exit code, its
 * RunReport and what the per-frame callback saw. The fixture leaves a scene whose one camera has a
 * red background, so a single pixel tells whether the frame was drawn. State that belongs to the
 * running loop, such as the current GL context, the thread count or the screen size, is sampled in
 * the callback into locals and asserted once the loop has returned. Some callbacks also push a
 * quit event, which ends a run long before its frame limit.
 */
#include "engine/core/Camera.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/RunLoop.h"
#include "engine/render/Window.h"
#include "engine/ui/EventSystem.h"

#include "RenderTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <SDL.h>
#include <stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

// The loop opens its own window and context from the options, so this fixture opens none, unlike
// OffscreenTest.
class RunLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    // The process id keeps test processes that run at the same time out of each other's directory.
    // Tests in one process share the name, which works because TearDown removes the directory.
    dir_ = std::filesystem::temp_directory_path() / ("arena-run-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    auto* camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    camera->backgroundColor = {1, 0, 0, 1};
  }
  void TearDown() override {
    engine::Engine::Reset();
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
};

TEST_F(RunLoopTest, HeadlessRunsTheFramesAtAFixedStepAndWritesTheLastOne) {
  int perFrame = 0;
  engine::RunOptions options;
  options.headless = true;
  options.gles = TestContextIsGles();
  options.frames = 6;
  options.width = 64;
  options.height = 96;
  options.screenshotPath = (dir_ / "shot.png").string();
  engine::RunReport report;
  bool contextAsAsked = true;
  EXPECT_EQ(engine::RunLoop(
                options,
                [&] {
                  // Pinning reaches just the libraries loaded at that moment, so it has to happen
                  // inside a frame, while the run's window holds the GL driver.
                  PinGraphicsLibraries();
                  ++perFrame;
                  contextAsAsked = contextAsAsked && engine::gl::IsES() == options.gles;
                },
                &report),
            0);
  EXPECT_TRUE(contextAsAsked);
  EXPECT_EQ(report.framesRun, 6);
  EXPECT_EQ(perFrame, 6);
  EXPECT_TRUE(report.headless);
  EXPECT_TRUE(report.rendered);
  EXPECT_TRUE(report.screenshotWritten);
  // Six steps of 1/60 s make 0.1 s however long the frames really took.
  EXPECT_NEAR(engine::Time::time(), 6.0f / 60.0f, 1e-5f);

  int w = 0, h = 0, n = 0;
  // The last argument forces four channels whatever the file stores, so pixels[0] and pixels[1]
  // are the red and green of the top left pixel.
  stbi_uc* pixels = stbi_load(options.screenshotPath.c_str(), &w, &h, &n, 4);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 96);
  EXPECT_EQ(pixels[0], 255);  // the camera's red background
  EXPECT_EQ(pixels[1], 0);
  stbi_image_free(pixels);
}

// Counts the threads of this process: Linux lists one entry per thread in /proc/self/task. Errors
// go to `ec` instead of being thrown and end the loop, so an unreadable directory gives 0.
int ThreadCount() {
  std::error_code ec;
  int n = 0;
  const std::filesystem::directory_iterator end;
  for (auto it = std::filesystem::directory_iterator("/proc/self/task", ec); !ec && it != end; it.increment(ec)) ++n;
  return n;
}

TEST_F(RunLoopTest, HeadlessWithoutPixelsAskedForMakesNoGLContextAndStartsNoThreads) {
  const int threadsBefore = ThreadCount();
  engine::RunOptions options;
  options.headless = true;
  options.frames = 5;
  options.width = 320;
  options.height = 480;
  engine::LogCapture log;
  engine::RunReport report;
  int frames = 0, framesWithContext = 0, threadsDuring = 0;
  glm::ivec2 screen{};
  EXPECT_EQ(engine::RunLoop(
                options,
                [&] {
                  ++frames;
                  if (SDL_GL_GetCurrentContext()) ++framesWithContext;
                  // Keeps the highest count, so a thread seen in one frame alone still shows.
                  threadsDuring = std::max(threadsDuring, ThreadCount());
                  screen = {engine::Device::screenWidth(), engine::Device::screenHeight()};
                },
                &report),
            0);
  EXPECT_EQ(frames, 5);
  EXPECT_EQ(report.framesRun, 5);
  EXPECT_TRUE(report.headless);
  EXPECT_FALSE(report.rendered);
  EXPECT_EQ(framesWithContext, 0);
  // The signal watcher is the one thread the run adds; the software rasteriser's never start.
  EXPECT_EQ(threadsDuring, threadsBefore + 1);
  EXPECT_EQ(screen, glm::ivec2(320, 480));  // laid out as if drawn at the asked size
  EXPECT_EQ(log.CountContaining("Running without rendering"), 0u);  // nothing went wrong
  EXPECT_NEAR(engine::Time::time(), 5.0f / 60.0f, 1e-5f);
}

TEST_F(RunLoopTest, HeadlessWithAnOffscreenWindowTakesInputThroughItWithoutDrawing) {
  engine::RunOptions options;
  options.headless = true;
  options.offscreenWindow = true;
  // An upper limit: if the quit event were not read, 50 frames would run instead of 3.
  options.frames = 50;
  engine::RunReport report;
  int framesWithWindow = 0;
  engine::RunLoop(
      options,
      [&] {
        PinGraphicsLibraries();
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        if (!window) return;
        if (++framesWithWindow == 3) {
          // What closing the window sends: the loop reads it from the window's queue.
          SDL_Event quit{};
          quit.type = SDL_QUIT;
          SDL_PushEvent(&quit);
        }
      },
      &report);
  EXPECT_EQ(framesWithWindow, 3);
  EXPECT_EQ(report.framesRun, 3);  // ended by the event that came through the window
  EXPECT_TRUE(report.headless);
  EXPECT_FALSE(report.rendered);
}

TEST_F(RunLoopTest, AWindowRunWithoutADisplayKeepsAnOffscreenWindowThatTakesItsQuitRequest) {
  if (engine::Window::DisplayAvailable()) GTEST_SKIP() << "a display is there: the window would be shown";
  engine::RunOptions options;
  options.gles = TestContextIsGles();
  options.frames = 50;
  engine::RunReport report;
  int framesWithWindow = 0;
  engine::RunLoop(
      options,
      [&] {
        PinGraphicsLibraries();
        // With no window no quit is pushed, and the run goes on to its limit of 50, which fails
        // both counts below.
        if (!SDL_GL_GetCurrentWindow()) return;
        if (++framesWithWindow == 2) {
          SDL_Event quit{};
          quit.type = SDL_QUIT;
          SDL_PushEvent(&quit);
        }
      },
      &report);
  EXPECT_EQ(framesWithWindow, 2);
  EXPECT_EQ(report.framesRun, 2);
  EXPECT_TRUE(report.headless);  // fixed steps all the same
  EXPECT_TRUE(report.rendered);
}

TEST_F(RunLoopTest, HeadlessWithRenderDrawsEveryFrame) {
  engine::RunOptions options;
  options.headless = true;
  options.gles = TestContextIsGles();
  options.render = true;
  options.frames = 3;
  options.width = 32;
  options.height = 32;
  engine::RunReport report;
  int framesWithContext = 0;
  EXPECT_EQ(engine::RunLoop(
                options,
                [&] {
                  PinGraphicsLibraries();
                  if (SDL_GL_GetCurrentContext()) ++framesWithContext;
                },
                &report),
            0);
  EXPECT_TRUE(report.rendered);
  EXPECT_EQ(framesWithContext, 3);
}

TEST_F(RunLoopTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
  engine::RunOptions options;
  options.headless = true;
  options.frames = 1;
  // The fixture creates `dir_` alone, so the parent of this path does not exist and the file
  // cannot be opened. The exit code turns to 1 although the frame itself ran.
  options.screenshotPath = (dir_ / "no-such-dir" / "shot.png").string();
  engine::LogCapture log;
  engine::RunReport report;
  EXPECT_EQ(engine::RunLoop(options, PinGraphicsLibraries, &report), 1);
  EXPECT_FALSE(report.screenshotWritten);
  EXPECT_EQ(log.CountContaining("could not write"), 1u);
}

TEST_F(RunLoopTest, WithoutOpenGLTheFramesStillRunAndOneLineSaysSo) {
  // SDL's dummy video driver has no OpenGL.
  const std::string previous = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
  // SDL reads this variable when its video part starts, so it is set before the run. The old value
  // was copied into a string because setenv may invalidate the pointer getenv gave.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  engine::RunOptions options;
  options.headless = true;
  options.render = true;  // ask for pixels, so that a context is tried
  options.frames = 3;
  engine::LogCapture log;
  engine::RunReport report;
  const int code = engine::RunLoop(options, {}, &report);
  options.screenshotPath = (dir_ / "shot.png").string();
  // The same options plus a screenshot path: lacking OpenGL is tolerated in the first run (0) but
  // fails this one (1), since the requested file cannot be made.
  const int codeWithShot = engine::RunLoop(options, {});
  // An unset variable was stored as an empty string, so it is removed again here and not set to
  // empty.
  if (previous.empty()) {
    unsetenv("SDL_VIDEODRIVER");
  } else {
    setenv("SDL_VIDEODRIVER", previous.c_str(), 1);
  }
  EXPECT_EQ(code, 0);
  EXPECT_EQ(report.framesRun, 3);
  EXPECT_FALSE(report.rendered);
  EXPECT_EQ(log.CountContaining("Running without rendering"), 2u);  // one per run
  EXPECT_EQ(codeWithShot, 1);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "shot.png"));
}

}  // namespace
