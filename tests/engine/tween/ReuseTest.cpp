// Tweens made again: a re-aimed look-at turns exactly as a killed and re-made one would, and a
// tween built from a freed one of its kind behaves as one built new, with none of the old one's
// settings, callbacks or points.
#include "TweenTestSupport.h"

#include <cstring>

using engine::Transform;
using engine::TweenHandle;

namespace {

bool SameBits(const glm::quat& a, const glm::quat& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class ReuseTest : public TweenTest {};

TEST_F(ReuseTest, AReAimedLookAtTurnsAsAKilledAndRemadeOne) {
  // Both re-aim every frame at a target that moves, some frames twice (as fixed steps do);
  // one re-aims, the other kills and makes a new turn.
  Transform& reaimed = NewTransform("Reaimed");
  Transform& remade = NewTransform("Remade");
  TweenHandle reaim, remake;
  for (int frame = 0; frame < 80; ++frame) {
    const glm::vec3 target(std::cos(0.1f * frame) * 5.0f, 0.5f, std::sin(0.1f * frame) * 5.0f + 1.0f);
    for (int i = 0; i < 1 + frame % 2; ++i) {
      reaim = engine::DOLookAtAgain(reaim, reaimed, target, 0.5f);
      remake.Kill();
      remake = engine::DOLookAt(remade, target, 0.5f);
    }
    if (frame == 40) Frames(40);  // both turns complete and die: the next re-aim makes a new one
    Frames(1);
    ASSERT_TRUE(SameBits(reaimed.rotation(), remade.rotation())) << "frame " << frame;
  }
}

TEST_F(ReuseTest, ReAimingATweenThatIsNoLookAtKillsItAndMakesOne) {
  Transform& t = NewTransform("T");
  const TweenHandle move = engine::DOMove(t, {1, 0, 0}, 1.0f);
  const TweenHandle look = engine::DOLookAtAgain(move, t, {0, 0, 5}, 0.5f);
  EXPECT_FALSE(move.IsActive());
  EXPECT_TRUE(look.IsActive());
  EXPECT_FALSE(look == move);
}

// Re-aiming takes over only a live, top-level look-at of the same transform (same handle, no
// OnKill); anything else is killed (a nested one cannot be, and keeps running) and a new
// look-at is made. Either way the transform ends facing the new point.
TEST_F(ReuseTest, ReAimingTakesOverOnlyALiveLookAtOfTheSameTransform) {
  enum class Running { LookAtOfThisOne, TurnOfThisOne, LookAtOfAnother, NestedLookAt };
  struct Row {
    const char* what;
    Running running;
    bool takenOver;
  };
  const Row rows[] = {{"a look-at of this transform", Running::LookAtOfThisOne, true},
                      {"a plain turn of this transform", Running::TurnOfThisOne, false},
                      {"a look-at of another transform", Running::LookAtOfAnother, false},
                      {"a look-at nested in a sequence", Running::NestedLookAt, false}};
  const glm::vec3 point(0.0f, 0.0f, 5.0f);
  for (const Row& row : rows) {
    engine::Engine::Reset();
    Transform& t = NewTransform("T");
    Transform& other = NewTransform("Other", {3.0f, 0.0f, 0.0f});
    bool killed = false;
    TweenHandle running;
    switch (row.running) {
      case Running::LookAtOfThisOne: running = engine::DOLookAt(t, {5.0f, 0.0f, 0.0f}, 1.0f); break;
      case Running::TurnOfThisOne: running = engine::DORotate(t, {0.0f, 90.0f, 0.0f}, 1.0f); break;
      case Running::LookAtOfAnother: running = engine::DOLookAt(other, {-5.0f, 0.0f, 0.0f}, 1.0f); break;
      case Running::NestedLookAt:
        running = engine::DOLookAt(t, {5.0f, 0.0f, 0.0f}, 1.0f);
        engine::DOTween::Sequence().AppendInterval(0.5f).Append(running);
        break;
    }
    running.OnKill([&] { killed = true; });
    Frames(4);
    const glm::quat otherBefore = other.rotation();
    const TweenHandle reaimed = engine::DOLookAtAgain(running, t, point, 0.25f);
    EXPECT_EQ(reaimed == running, row.takenOver) << row.what;
    EXPECT_EQ(killed, !row.takenOver && row.running != Running::NestedLookAt) << row.what;
    Frames(16);
    EXPECT_THAT(t.forward(), Vec3Near(glm::vec3(0.0f, 0.0f, 1.0f), 1e-4f)) << row.what;
    if (row.running == Running::LookAtOfAnother) {
      EXPECT_TRUE(SameBits(other.rotation(), otherBefore)) << row.what << ": the other one stopped turning";
    }
  }
}

TEST_F(ReuseTest, ATweenMadeFromAFreedOneHasNothingOfIt) {
  // The first shake, with loops, a delay, a slow ease and callbacks, runs out and is freed;
  // the second, plain, must behave as a plain shake made in a fresh world.
  Transform& first = NewTransform("First");
  Journaled(engine::DOShakePosition(first, 0.5f, 3.0f, 20).SetLoops(2).SetDelay(0.25f), "old-");
  Frames(120);
  ASSERT_FALSE(calls.empty());
  calls.clear();

  engine::Random::InitState(7u);
  Transform& second = NewTransform("Second");
  const TweenHandle plain = engine::DOShakePosition(second, 0.25f, 1.0f, 10);
  std::vector<glm::vec3> reused;
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    reused.push_back(second.localPosition());
  }
  EXPECT_TRUE(calls.empty()) << "no callback of the old tween fires";
  EXPECT_FALSE(plain.IsActive()) << "no loops or delay kept: done after its quarter second";

  engine::Engine::Shutdown();  // a fresh world, whose tween system has nothing to reuse
  engine::TweenManager::Instance();
  engine::Random::InitState(7u);
  Transform& fresh = NewTransform("Second");
  engine::DOShakePosition(fresh, 0.25f, 1.0f, 10);
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    EXPECT_EQ(fresh.localPosition(), reused[static_cast<std::size_t>(i)]) << "frame " << i;
  }
}

}  // namespace
