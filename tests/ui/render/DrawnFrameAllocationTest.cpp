// Drawing a frame of the steady fight allocates nothing: the scene's shapes, their blob
// shadows, the hit sparks' particles and the interface (life bars, labels) are drawn off screen
// from lists the renderers keep, while every heap allocation made through the global operator
// new on the main thread is counted (tests/support/AllocationCounter). The lists grow to the
// largest frame drawn so far, so the counted frames show what the warm-up frames showed.
#include "tests/support/AllocationCounter.h"
#include "tests/ui/support/GameSession.h"
#include "tests/ui/support/SteadyFight.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

#include <gtest/gtest.h>

#include <memory>

void PinGraphicsLibraries();

namespace {

TEST(DrawnFrameAllocation, TheFightDrawsWithoutAllocating) {
  engine::Window window;
  ASSERT_TRUE(window.Open({.headless = true, .width = 270, .height = 480})) << window.error();
  PinGraphicsLibraries();
  std::string error;
  ASSERT_TRUE(engine::Renderer::Instance().Attach(window, error)) << error;
  engine::Log::SetEnabled(false);
  auto session = std::make_unique<GameSession>("English");
  engine::AudioSystem::Silent()->SetRecording(false);
  {
    SteadyFight fight;
    engine::Renderer::Instance().Detach();
    for (int i = 0; i < 600; ++i) fight.Frame();  // undrawn: blows land, sparks fly
    ASSERT_TRUE(engine::Renderer::Instance().Attach(window, error)) << error;
    fight.Frame();
    engine::Renderer::Instance().DrawFrame();  // the lists grow, the labels' textures are made
    std::size_t allocations = 0;
    engine::Renderer::FrameStats drawn;
    {
      AllocationWindow counting;
      for (int i = 0; i < 3; ++i) engine::Renderer::Instance().DrawFrame();
      drawn = engine::Renderer::Instance().lastFrame();
      allocations = counting.count();
    }
    engine::Log::SetEnabled(true);
    EXPECT_GT(drawn.particles, 0) << "sparks were drawn";
    EXPECT_GT(drawn.shapes, 30 * 5) << "every monster's shapes";
    EXPECT_GT(drawn.uiElements, 30) << "life bars and labels";
    EXPECT_EQ(allocations, 0u) << "over 3 drawn frames of " << drawn.shapes << " shapes, " << drawn.shadows
                               << " shadows, " << drawn.particles << " particles and " << drawn.uiElements
                               << " interface elements";
  }
  session.reset();
  window.Close();
}

}  // namespace
