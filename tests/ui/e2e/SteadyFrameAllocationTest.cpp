// A steady frame allocates nothing: every heap allocation made through the global operator new
// on the main thread over a window of frames is counted (tests/support/AllocationCounter). The
// window opens once the scene has settled: the opening animations have made what they keep, and
// in the fight the pools (hit effects, tweens) have grown to what the fight needs.
#include "tests/support/AllocationCounter.h"
#include "tests/ui/support/GameSession.h"
#include "tests/ui/support/SteadyFight.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/core/GameSet.h"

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

TEST(SteadyFrameAllocation, FightAllocatesNothing) {
  constexpr int kWarmUpFrames = 600;     // ten seconds: the pools reach the fight's peak
  constexpr int kFightWindowFrames = 600;
  engine::Log::SetEnabled(false);
  GameSession session;
  engine::AudioSystem::Silent()->SetRecording(false);  // as the headless game runs: no record of plays
  SteadyFight fight;
  GameEvents& events = GameSet::instance().events;
  int blows = 0, hurts = 0, captures = 0, refusals = 0;
  const engine::Subscription counting[] = {
      events.blowLanded.Listen([&blows](const BlowLanded&) { ++blows; }),
      events.monsterHurt.Listen([&hurts](Monster&) { ++hurts; }),
      events.captureMade.Listen([&captures](Monster&, std::int32_t) { ++captures; }),
      events.captureRefused.Listen([&refusals](Monster&) { ++refusals; }),
  };
  for (int i = 0; i < kWarmUpFrames; ++i) fight.Frame();
  blows = hurts = 0;
  std::size_t allocations = 0, bytes = 0;
  {
    AllocationWindow window;
    for (int i = 0; i < kFightWindowFrames; ++i) fight.Frame();
    allocations = window.count();
    bytes = window.bytes();
  }
  engine::Log::SetEnabled(true);
  // The window must be a fight: blows land (each shows a hit effect) and life bars move.
  EXPECT_GT(blows, 150) << "blows in the window";
  EXPECT_EQ(hurts, blows) << "nobody falls";
  EXPECT_EQ(SteadyFight::Alive(), 2 * SteadyFight::kPerSide);
  EXPECT_EQ(allocations, 0u) << bytes << " bytes over " << kFightWindowFrames << " frames of a 15-v-15 fight with "
                             << blows << " blows (" << captures << " captures, " << refusals
                             << " refused; set ARENA_ALLOCATION_TRACE=N to see where)";
}

// Before the player's first monster is out, enemies walk up to the player: each frame the
// warning marks and the edge arrows look for who is coming.
TEST(SteadyFrameAllocation, EnemiesWalkingUpAllocateNothing) {
  engine::Log::SetEnabled(false);
  GameSession session;
  engine::AudioSystem::Silent()->SetRecording(false);
  GameSession::Frames(30);
  ASSERT_TRUE(GameSession::Tap("Canvas/MainPage/Content/Start"));
  GameSession::Frames(30);
  for (const float side : {-14.0f, 14.0f})
    ASSERT_NE(GameSession::Spawn("Grim", -1, GameSession::AroundPlayer(3.0f, side)), nullptr);
  GameSession::Frames(30);
  bool struck = false;
  const engine::Subscription hit = GameSet::instance().events.playerHit.Listen([&struck] { struck = true; });
  std::size_t allocations = 0;
  {
    AllocationWindow window;
    GameSession::Frames(kWindowFrames);
    allocations = window.count();
  }
  engine::Log::SetEnabled(true);
  int arrows = 0;
  const engine::GameObject* edge = GameSession::Find("Canvas/GamePanel/Content/EdgeArrows");
  ASSERT_NE(edge, nullptr);
  for (int i = 0; i < edge->transform().childCount(); ++i) arrows += edge->transform().GetChild(i)->gameObject().activeSelf();
  EXPECT_EQ(arrows, 2) << "both still off screen, shown by arrows";
  EXPECT_FALSE(struck) << "the window ended before a blow";
  EXPECT_EQ(allocations, 0u) << "over " << kWindowFrames << " frames";
}

}  // namespace
