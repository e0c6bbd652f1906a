#include "TweenTestSupport.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

class JumpTest : public TweenTest {};

// Highest height and the frame it was reached on, over `frames` frames.
struct Peak {
  // Starts far below the scene so that the first sample always becomes the peak.
  float height = -1e9f;
  int frame = -1;
};

// The heights of `t` over 64 frames, and how many hops they make.
struct Hops {
  std::vector<float> heights;
  int count = 0;
};

Hops WatchHops(Transform& t) {
  Hops hops;
  for (int frame = 0; frame < 64; ++frame) {
    engine::Engine::Step(kFrame);
    hops.heights.push_back(t.position().y);
  }
  for (std::size_t i = 1; i + 1 < hops.heights.size(); ++i)
    if (hops.heights[i] > hops.heights[i - 1] && hops.heights[i] >= hops.heights[i + 1]) ++hops.count;
  return hops;
}

TEST_F(JumpTest, SingleJumpPeaksAtItsPowerAndLandsOnTheEnd) {
  Transform& t = NewTransform("player", {0.0f, 1.0f, 0.0f});
  bool completed = false;
  DOJump(t, {8.0f, 1.0f, -4.0f}, 10.0f, 1, 2.0f).OnComplete([&] { completed = true; });

  Peak peak;
  for (int frame = 1; frame <= 128; ++frame) {
    Frames(1);
    // The strict comparison keeps the earliest frame when two samples are equally high.
    if (t.position().y > peak.height) peak = {t.position().y, frame};
    if (frame == 64) {
      // The sequence's OutQuad warps the linear X and Z: three quarters of the way at half time.
      EXPECT_NEAR(t.position().x, 6.0f, 1e-4f);
      EXPECT_NEAR(t.position().z, -3.0f, 1e-4f);
    }
  }
  // Apex where the warped time is half the jump: OutQuad(s) = 0.5, s = 1 - sqrt(0.5).
  EXPECT_NEAR(peak.height, 11.0f, 1e-2f);
  // The apex is due at 2 * (1 - 0.7071) = 0.586 s, between frames 37 and 38, hence the allowance
  // of two frames. The height is the starting y of 1 plus the power of 10.
  EXPECT_NEAR(peak.frame / 64.0f, 2.0f * (1.0f - std::sqrt(0.5f)), 2.0f / 64.0f);
  EXPECT_TRUE(completed);
  EXPECT_THAT(t.position(), Vec3Near(glm::vec3(8.0f, 1.0f, -4.0f), 1e-5f));
}

TEST_F(JumpTest, HopsOncePerJumpAndRisesToADifferentHeight) {
  Transform& t = NewTransform("box");
  DOJump(t, {0.0f, 3.0f, 6.0f}, 1.0f, 3, 1.0f);
  EXPECT_EQ(WatchHops(t).count, 3);
  EXPECT_THAT(t.position(), Vec3Near(glm::vec3(0.0f, 3.0f, 6.0f), 1e-5f));
}

TEST_F(JumpTest, ZeroJumpsMeansOne) {
  Transform& t = NewTransform("box");
  // A count of zero still has to produce a jump that takes its full second and ends on the target.
  SequenceHandle jump = DOJump(t, {2.0f, 0.0f, 0.0f}, 1.0f, 0, 1.0f);
  Frames(64);
  EXPECT_FALSE(jump.IsActive());
  EXPECT_THAT(t.position(), Vec3Near(glm::vec3(2.0f, 0.0f, 0.0f), 1e-5f));
}

// A jump asked for fewer than one hop makes one hop, and one makes one.
TEST_F(JumpTest, FewerThanOneJumpIsOneHop) {
  for (const int jumps : {1, 0, -2}) {
    engine::Engine::Reset();
    Transform& t = NewTransform("box");
    DOJump(t, {2.0f, 0.0f, 0.0f}, 1.0f, jumps, 1.0f);
    const Hops hops = WatchHops(t);
    EXPECT_EQ(hops.count, 1) << jumps << " jumps";
    EXPECT_NEAR(*std::max_element(hops.heights.begin(), hops.heights.end()), 1.0f, 1e-2f) << jumps << " jumps";
  }
}

TEST_F(JumpTest, CompletingAJumpLandsOnTheEndEvenBeforeItStarted) {
  Transform& early = NewTransform("early", {0.0f, 5.0f, 0.0f});
  Transform& late = NewTransform("late", {0.0f, 5.0f, 0.0f});
  DOJump(early, {1.0f, 2.0f, 3.0f}, 2.0f, 2, 1.0f);
  DOJump(late, {1.0f, 2.0f, 3.0f}, 2.0f, 2, 1.0f);
  // Completes a jump that has not had a single frame, so it must reach its end without an earlier
  // update having started it. The returned count for one jump is 2.
  EXPECT_EQ(DOTween::Kill(&early, true), 2);
  Frames(10);
  // Ten of 64 frames have run, so this jump is cut off in mid-air. The count of 2 also shows that
  // killing the first target left this one alone.
  EXPECT_EQ(DOTween::Kill(&late, true), 2);
  EXPECT_THAT(early.position(), Vec3Near(glm::vec3(1.0f, 2.0f, 3.0f), 1e-5f));
  EXPECT_THAT(late.position(), Vec3Near(glm::vec3(1.0f, 2.0f, 3.0f), 1e-5f));
}

TEST_F(JumpTest, YoyoJumpGoesThereAndBack) {
  Transform& t = NewTransform("box", {1.0f, 0.0f, 1.0f});
  TweenHandle jump = DOJump(t, {5.0f, 0.0f, 1.0f}, 2.0f, 1, 0.5f).SetLoops(2, LoopType::Yoyo);
  Frames(32);
  EXPECT_THAT(t.position(), Vec3Near(glm::vec3(5.0f, 0.0f, 1.0f), 1e-5f));
  // The first loop ends after 0.5 s, but the handle stays active because the way back is still to
  // come.
  EXPECT_TRUE(jump.IsActive());
  Frames(16);  // halfway back: the eased timeline mirrors the way out
  // The ease starts afresh on the way back: at half time three quarters of the 4 units are
  // covered, so x is 2. Running the outward motion in reverse would give 4 here.
  EXPECT_NEAR(t.position().x, 5.0f - 4.0f * 0.75f, 1e-4f);
  EXPECT_GT(t.position().y, 1.0f);
  Frames(16);
  EXPECT_THAT(t.position(), Vec3Near(glm::vec3(1.0f, 0.0f, 1.0f), 1e-5f));
  EXPECT_FALSE(jump.IsActive());
}

TEST_F(JumpTest, LocalJumpMovesInTheParentSpace) {
  Transform& hand = NewTransform("hand", {0.0f, 10.0f, 0.0f});
  Transform& box = NewTransform("box", {4.0f, 10.0f, 0.0f});
  box.SetParent(&hand, true);
  DOLocalJump(box, glm::vec3(0.0f), 2.0f, 1, 0.25f);
  Frames(16);
  EXPECT_THAT(box.localPosition(), Vec3Near(glm::vec3(0.0f), 1e-5f));
  // Local zero under the hand is the hand's own position, (0, 10, 0). A jump made in world space
  // would have ended at the world origin instead.
  EXPECT_THAT(box.position(), Vec3Near(glm::vec3(0.0f, 10.0f, 0.0f), 1e-5f));
}

TEST_F(JumpTest, SequencePlaysAppendedTweensInTurn) {
  Transform& t = NewTransform("t");
  float fade = 1.0f;
  std::vector<std::string> order;
  TweenHandle move = DOMove(t, {4.0f, 0.0f, 0.0f}, 0.25f).SetEase(Ease::Linear).OnComplete([&] {
    order.push_back("move");
  });
  TweenHandle fadeOut = DOTween::To([&] { return fade; }, [&](float v) { fade = v; }, 0.0f, 0.25f)
                            .SetEase(Ease::Linear)
                            .OnComplete([&] { order.push_back("fade"); });
  SequenceHandle sequence = DOTween::Sequence().Append(move).AppendInterval(0.25f).Append(fadeOut);
  sequence.SetEase(Ease::Linear).OnComplete([&] { order.push_back("sequence"); });
  // Three parts of 0.25 s each: move, pause, fade.
  EXPECT_NEAR(sequence.Duration(), 0.75f, 1e-6f);

  // 8 frames are 0.125 s, half of the linear move from 0 to 4, while the fade has not yet written
  // its value.
  Frames(8);
  EXPECT_NEAR(t.position().x, 2.0f, 1e-5f);
  EXPECT_EQ(fade, 1.0f);
  Frames(24);  // 0.5 s: the interval is over, the fade not begun
  EXPECT_EQ(t.position().x, 4.0f);
  EXPECT_EQ(fade, 1.0f);
  Frames(8);
  EXPECT_NEAR(fade, 0.5f, 1e-5f);
  Frames(8);
  EXPECT_EQ(fade, 0.0f);
  // On the last frame the fade and the sequence both finish, and the nested callback runs before
  // that of the sequence.
  EXPECT_THAT(order, ::testing::ElementsAre("move", "fade", "sequence"));
  EXPECT_FALSE(sequence.IsActive());
  EXPECT_FALSE(move.IsActive());  // nested tweens die with their sequence
}

TEST_F(JumpTest, EmptySequenceWithACallbackRunsAsATimer) {
  std::vector<std::string> order;
  TweenHandle timer = DOTween::Sequence().AppendInterval(0.25f).OnComplete([&] { order.push_back("done"); });
  // 15 frames are 0.234 s, just short of the interval; the 16th reaches exactly 0.25 s.
  Frames(15);
  EXPECT_TRUE(order.empty());
  EXPECT_TRUE(timer.IsActive());
  Frames(1);
  EXPECT_THAT(order, ::testing::ElementsAre("done"));
  EXPECT_FALSE(timer.IsActive());
}

TEST_F(JumpTest, NestingRulesAreEnforced) {
  float x = 0.0f;
  TweenHandle running = DOTween::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 1.0f);
  // One frame is enough to start the tween, which makes it ineligible for nesting.
  Frames(1);
  SequenceHandle sequence = DOTween::Sequence().Append(running);  // already started: refused
  EXPECT_EQ(sequence.Duration(), 0.0f);
  Frames(1);
  EXPECT_FALSE(sequence.IsActive());  // an empty sequence dies at its first update
  // The refused tween keeps running by itself, unaffected by the end of the sequence it was
  // offered to.
  EXPECT_TRUE(running.IsActive());
  // Ended by hand because its lambdas refer to the local x and its one second is far from over.
  running.Kill();
  EXPECT_FALSE(running.IsActive());
}

// A sequence of two linear steps, A then B, each moving its own value from 0 to 1 in an eighth
// of a second, and counting its updates and completions.
struct TwoSteps {
  float a = 0.0f, b = 0.0f;
  int aUpdates = 0, bUpdates = 0, bCompletions = 0;
  TweenHandle stepA, stepB;

  SequenceHandle Make() {
    stepA = DOTween::To([this] { return a; }, [this](float v) { a = v; }, 1.0f, 0.125f)
                .SetEase(Ease::Linear)
                .OnUpdate([this] { ++aUpdates; });
    stepB = DOTween::To([this] { return b; }, [this](float v) { b = v; }, 1.0f, 0.125f)
                .SetEase(Ease::Linear)
                .OnUpdate([this] { ++bUpdates; })
                .OnComplete([this] { ++bCompletions; });
    SequenceHandle sequence = DOTween::Sequence().Append(stepA).Append(stepB);
    sequence.SetEase(Ease::Linear);
    return sequence;
  }
};

constexpr float kStepsDuration = 0.25f;

// Where on its timeline a sequence of `loops` loops is after `time`: a loop that has just ended
// is still at its end; Yoyo loops run every other one backwards.
float TimelineAt(float time, int loops, LoopType type) {
  const float whole = time / kStepsDuration;
  int loop = static_cast<int>(std::floor(whole));
  float local = time - static_cast<float>(loop) * kStepsDuration;
  if (loop >= loops) {
    loop = loops - 1;
    local = kStepsDuration;
  } else if (local == 0.0f && loop > 0) {
    --loop;
    local = kStepsDuration;
  }
  return type == LoopType::Yoyo && loop % 2 != 0 ? kStepsDuration - local : local;
}

// Each frame of a looped sequence puts every nested tween where the timeline says, whether the
// frame stays inside a loop, lands on a loop's end, or crosses one or two loop ends; and a frame
// that stays on one side of a nested tween leaves it alone.
TEST(SequenceLoopTest, NestedTweensFollowTheTimelineEveryFrame) {
  struct Row {
    const char* what;
    LoopType type;
    int loops;
    float dt;
    int lead = 0;  // frames of 1/64 s first
  };
  const Row rows[] = {
      {"restart, frames inside loops", LoopType::Restart, 3, 3.0f / 64.0f},
      {"yoyo, frames inside loops", LoopType::Yoyo, 3, 3.0f / 64.0f},
      {"yoyo, even count", LoopType::Yoyo, 2, 5.0f / 64.0f},
      {"restart, landing on loop ends", LoopType::Restart, 3, 1.0f / 64.0f},
      {"yoyo, landing on loop ends", LoopType::Yoyo, 4, 1.0f / 64.0f},
      {"restart, a loop end each frame", LoopType::Restart, 3, 19.0f / 64.0f},
      {"yoyo, a loop end each frame", LoopType::Yoyo, 4, 19.0f / 64.0f},
      {"yoyo, two loop ends a frame", LoopType::Yoyo, 5, 37.0f / 64.0f},
      {"restart, two loop ends a frame", LoopType::Restart, 5, 37.0f / 64.0f},
      {"yoyo, landing on a loop end, then one frame past the next", LoopType::Yoyo, 4, 19.0f / 64.0f, 16},
      {"yoyo, landing on a loop end, then two loops at once", LoopType::Yoyo, 5, 37.0f / 64.0f, 16},
      {"restart, landing on a loop end, then one frame past the next", LoopType::Restart, 3, 19.0f / 64.0f, 16},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    engine::TweenManager::Instance();
    engine::Engine::Reset();
    TwoSteps steps;
    TweenHandle sequence = steps.Make().SetLoops(row.loops, row.type);
    const float total = kStepsDuration * static_cast<float>(row.loops);
    float previous = 0.0f;
    float time = 0.0f;
    for (int frame = 1; time < total; ++frame) {
      const int aBefore = steps.aUpdates, bBefore = steps.bUpdates;
      const float dt = frame <= row.lead ? kFrame : row.dt;
      engine::Engine::Step(dt);
      const float before = time;
      time += dt;
      const float at = TimelineAt(std::min(time, total), row.loops, row.type);
      ASSERT_NEAR(steps.a, std::clamp(at / 0.125f, 0.0f, 1.0f), 1e-4f) << "frame " << frame;
      ASSERT_NEAR(steps.b, std::clamp((at - 0.125f) / 0.125f, 0.0f, 1.0f), 1e-4f) << "frame " << frame;
      const bool crossedALoopEnd = std::floor(time / kStepsDuration) != std::floor(before / kStepsDuration);
      if (!crossedALoopEnd && std::min(previous, at) > 0.125f) {
        EXPECT_EQ(steps.aUpdates, aBefore) << "frame " << frame;
      }
      if (!crossedALoopEnd && std::max(previous, at) < 0.125f) {
        EXPECT_EQ(steps.bUpdates, bBefore) << "frame " << frame;
      }
      previous = at;
    }
    EXPECT_FALSE(sequence.IsActive());
  }
}

// With frames shorter than a loop, B completes once on every loop that plays it forward to
// its end: each loop of a Restart sequence, every other one of a Yoyo.
TEST(SequenceLoopTest, ANestedTweenCompletesOnEveryLoopThatReachesItsEnd) {
  struct Row {
    LoopType type;
    int loops;
    int completions;
  };
  for (const Row row : {Row{LoopType::Restart, 3, 3}, Row{LoopType::Yoyo, 4, 2}, Row{LoopType::Yoyo, 3, 2}}) {
    engine::TweenManager::Instance();
    engine::Engine::Reset();
    TwoSteps steps;
    steps.Make().SetLoops(row.loops, row.type);
    for (int i = 0; i < 30 * row.loops; ++i) engine::Engine::Step(3.0f / 64.0f);
    EXPECT_EQ(steps.bCompletions, row.completions) << "loop type " << static_cast<int>(row.type);
  }
}

class SequenceTest : public TweenTest {};

// Completing a looped sequence jumps to its end: every nested tween lands on its end value,
// updated once, and completes once.
TEST_F(SequenceTest, CompletingALoopedSequenceUpdatesEachNestedTweenOnce) {
  for (const LoopType type : {LoopType::Restart, LoopType::Incremental}) {
    engine::Engine::Reset();
    TwoSteps steps;
    TweenHandle sequence = steps.Make().SetLoops(3, type);
    Frames(4);
    const int aBefore = steps.aUpdates, bBefore = steps.bUpdates;
    sequence.Complete();
    EXPECT_EQ(steps.a, 1.0f);
    EXPECT_EQ(steps.b, 1.0f);
    EXPECT_EQ(steps.aUpdates - aBefore, 1) << "loop type " << static_cast<int>(type);
    EXPECT_EQ(steps.bUpdates - bBefore, 1) << "loop type " << static_cast<int>(type);
    EXPECT_EQ(steps.bCompletions, 1) << "loop type " << static_cast<int>(type);
    EXPECT_FALSE(sequence.IsActive());
  }
}

// A nested tween that fails (its setter throws) kills the whole sequence at once, with one
// warning: on an ordinary frame, and on a frame that also ends a loop.
TEST_F(SequenceTest, ANestedTweenThatFailsKillsItsSequence) {
  struct Row {
    const char* what;
    float dt;
  };
  for (const Row row : {Row{"ordinary frames", kFrame}, Row{"a frame ending a loop", 19.0f / 64.0f}}) {
    engine::Engine::Reset();
    LogCapture log;
    float a = 0.0f;
    TweenHandle fine = DOTween::To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 0.125f);
    TweenHandle broken =
        DOTween::To([] { return 0.0f; }, [](float) { throw std::runtime_error("nested setter gone"); }, 1.0f, 0.125f);
    SequenceHandle sequence = DOTween::Sequence().Append(fine).Append(broken);
    sequence.SetLoops(2);
    for (int i = 0; i < 12; ++i) Frames(1, row.dt);
    EXPECT_FALSE(sequence.IsActive()) << row.what;
    EXPECT_EQ(log.CountContaining("nested setter gone"), 1u) << row.what;
  }
}

// A sequence without nested tweens runs as a timer as long as any one callback listens to it,
// and dies at its first update when none does.
TEST_F(SequenceTest, AnEmptySequenceIsATimerForAnyOneCallback) {
  using Set = void (*)(const SequenceHandle&, int&);
  struct Row {
    const char* what;
    Set listen;
  };
  const Row rows[] = {
      {"none", [](const SequenceHandle&, int&) {}},
      {"OnStart", [](const SequenceHandle& s, int& n) { s.OnStart([&n] { ++n; }); }},
      {"OnUpdate", [](const SequenceHandle& s, int& n) { s.OnUpdate([&n] { ++n; }); }},
      {"OnStepComplete", [](const SequenceHandle& s, int& n) { s.OnStepComplete([&n] { ++n; }); }},
      {"OnComplete", [](const SequenceHandle& s, int& n) { s.OnComplete([&n] { ++n; }); }},
      {"OnKill", [](const SequenceHandle& s, int& n) { s.OnKill([&n] { ++n; }); }},
  };
  for (const Row& row : rows) {
    engine::Engine::Reset();
    int heard = 0;
    SequenceHandle timer = DOTween::Sequence().AppendInterval(0.25f);
    row.listen(timer, heard);
    Frames(1);
    const bool listened = std::string(row.what) != "none";
    EXPECT_EQ(timer.IsActive(), listened) << row.what;
    Frames(15);
    EXPECT_FALSE(timer.IsActive()) << row.what;
    EXPECT_EQ(heard > 0, listened) << row.what;
  }
}

}  // namespace
