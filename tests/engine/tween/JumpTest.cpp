/*
 * Drives jumps and sequences frame by frame and checks where the transforms are, when callbacks
 * fire and when handles become inactive. Time advances only through Frames, at 64 frames per
 * second, so durations such as 0.25 s fall on whole frames and positions can be worked out
 * exactly. A jump is itself a sequence whose ease warps the whole timeline, which is why the
 * expected heights and halfway points follow OutQuad instead of linear time.
 */
#include "TweenTestSupport.h"

using namespace engine;

namespace {

class JumpTest : public TweenTest {};

// Highest height and the frame it was reached on, over `frames` frames.
struct Peak {
  // Starts far below the scene so that the first sample always becomes the peak.
  float height = -1e9f;
  int frame = -1;
};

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
  // The hops ride on a climb from y = 0 to y = 3, so successive peaks differ in height and are
  // counted as local maxima instead of being compared with one value.
  DOJump(t, {0.0f, 3.0f, 6.0f}, 1.0f, 3, 1.0f);
  std::vector<float> heights;
  for (int frame = 0; frame < 64; ++frame) {
    Frames(1);
    heights.push_back(t.position().y);
  }
  int peaks = 0;
  // The first and last samples lack a neighbour and are skipped. Using > on the left and >= on the
  // right counts a top made of two equal samples once.
  for (std::size_t i = 1; i + 1 < heights.size(); ++i)
    if (heights[i] > heights[i - 1] && heights[i] >= heights[i + 1]) ++peaks;
  EXPECT_EQ(peaks, 3);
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

}  // namespace
