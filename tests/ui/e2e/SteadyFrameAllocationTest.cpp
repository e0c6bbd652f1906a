// A steady frame allocates nothing: every heap allocation made through the global operator new
// on the main thread over a window of frames is counted (tests/support/AllocationCounter), in
// the idle main page. The window opens once the scene has settled: the opening animations have
// made what they keep.
#include "tests/support/AllocationCounter.h"
#include "tests/ui/support/GameSession.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {

constexpr int kWindowFrames = 120;  // two seconds of play

TEST(SteadyFrameAllocation, IdleMainPageAllocatesNothing) {
  engine::Log::SetEnabled(false);
  GameSession session;
  GameSession::Frames(120);
  std::size_t allocations = 0;
  {
    AllocationWindow window;
    GameSession::Frames(kWindowFrames);
    allocations = window.count();
  }
  engine::Log::SetEnabled(true);
  EXPECT_EQ(allocations, 0u) << "over " << kWindowFrames << " frames";
}

}  // namespace
