#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/RunLoop.h"
#include "engine/ui/EventSystem.h"

#include "RenderTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace {

class RunLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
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
  options.frames = 6;
  options.width = 64;
  options.height = 96;
  options.screenshotPath = (dir_ / "shot.png").string();
  engine::RunReport report;
  EXPECT_EQ(engine::RunLoop(
                options,
                [&] {
                  PinGraphicsLibraries();
                  ++perFrame;
                },
                &report),
            0);
  EXPECT_EQ(report.framesRun, 6);
  EXPECT_EQ(perFrame, 6);
  EXPECT_TRUE(report.headless);
  EXPECT_TRUE(report.rendered);
  EXPECT_TRUE(report.screenshotWritten);
  EXPECT_NEAR(engine::Time::time, 6.0f / 60.0f, 1e-5f);

  int w = 0, h = 0, n = 0;
  stbi_uc* pixels = stbi_load(options.screenshotPath.c_str(), &w, &h, &n, 4);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 96);
  EXPECT_EQ(pixels[0], 255);  // the camera's red background
  EXPECT_EQ(pixels[1], 0);
  stbi_image_free(pixels);
}

TEST_F(RunLoopTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
  engine::RunOptions options;
  options.headless = true;
  options.frames = 1;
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
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  engine::RunOptions options;
  options.headless = true;
  options.frames = 3;
  engine::LogCapture log;
  engine::RunReport report;
  const int code = engine::RunLoop(options, {}, &report);
  options.screenshotPath = (dir_ / "shot.png").string();
  const int codeWithShot = engine::RunLoop(options, {});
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
