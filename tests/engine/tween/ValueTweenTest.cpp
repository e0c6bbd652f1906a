#include "TweenTestSupport.h"

#include "engine/core/Time.h"

#include <cmath>

using namespace engine;

namespace {

class ValueTweenTest : public TweenTest {};

TEST_F(ValueTweenTest, FloatTweenFollowsTheDefaultOutQuad) {
  value = 2.0f;
  TweenHandle tween = TweenValue(6.0f, 1.0f);
  EXPECT_EQ(value, 2.0f);  // nothing moves before the first frame

  // OutQuad is 1 - (1 - t)^2, so at a quarter of the time it has already covered 1 - 0.75^2 =
  // 0.4375 of the way from 2 to 6.
  Frames(16);  // 0.25 s: OutQuad(0.25) = 0.4375
  EXPECT_NEAR(value, 2.0f + 4.0f * 0.4375f, 1e-5f);
  Frames(16);  // 0.5 s: 0.75
  EXPECT_NEAR(value, 5.0f, 1e-5f);
  Frames(32);
  EXPECT_EQ(value, 6.0f);
  EXPECT_FALSE(tween.IsActive());  // completed and auto-killed
}

TEST_F(ValueTweenTest, StartValueIsReadAtTheFirstUpdateAfterTheDelay) {
  value = 0.0f;
  TweenValue(10.0f, 0.5f).SetEase(Ease::Linear).SetDelay(0.25f);
  value = 4.0f;  // changed after creation: the tween starts from here
  Frames(16);
  EXPECT_EQ(value, 4.0f);  // still in the delay
  // Written once the delay has run out but before the first real update, so this is the start that
  // counts: halfway from 6 to 10 is 8. A start of 4 would give 7, and the 0 from creation 5.
  value = 6.0f;
  Frames(16);  // 0.25 s into the tween itself
  EXPECT_NEAR(value, 6.0f + 4.0f * 0.5f, 1e-5f);
  Frames(16);
  EXPECT_EQ(value, 10.0f);
}

TEST_F(ValueTweenTest, FrameOfZeroTimeDoesNotStartATween) {
  value = 0.0f;
  Journaled(TweenValue(1.0f, 0.25f).SetEase(Ease::Linear));
  Frames(2, 0.0f);
  EXPECT_TRUE(calls.empty());  // no start, no update
  // Eight of 16 frames cover half the way from 10 down to 1, which is 5.5; a start already read as
  // 0 would give 0.5.
  value = 10.0f;               // so the start value is still to be read
  Frames(8);
  EXPECT_NEAR(value, 5.5f, 1e-5f);
  EXPECT_EQ(calls.front(), "start");
}

TEST_F(ValueTweenTest, RelativeTweenAddsToTheStart) {
  value = 3.0f;
  // The end value is an offset here, so 3 + 2 = 5; taken as absolute it would be 2.
  TweenValue(2.0f, 0.25f).SetRelative().SetEase(Ease::Linear);
  Frames(16);
  EXPECT_EQ(value, 5.0f);
}

TEST_F(ValueTweenTest, ZeroDurationTweenLandsOnTheFirstFrame) {
  value = 1.0f;
  TweenHandle tween = Journaled(TweenValue(9.0f, 0.0f));
  Frames(1);
  EXPECT_EQ(value, 9.0f);
  // The whole life of the tween fits in one frame, and this order is part of the contract: the
  // loop's step comes before the completion, and the kill comes last.
  EXPECT_THAT(calls, ::testing::ElementsAre("start", "update", "step", "complete", "kill"));
  EXPECT_FALSE(tween.IsActive());
}

// Whatever takes no time lands at once where it ends: a move (a Yoyo one where its last loop
// ends), a jump, a shake (back at its start) and a move placed at either end of a sequence, on
// the frame the timeline reaches it.
TEST_F(ValueTweenTest, ATweenOfNoDurationLandsOnItsEndWhenReached) {
  struct Row {
    const char* what;
    TweenHandle (*make)(Transform&);
    int frames;
    glm::vec3 expected;
    bool endsThen = true;  // else the sequence goes on after it
  };
  const glm::vec3 start(1.0f, 2.0f, 3.0f);
  const glm::vec3 end(4.0f, 5.0f, 6.0f);
  static constexpr glm::vec3 kEnd(4.0f, 5.0f, 6.0f);
  const Row rows[] = {
      {"move", [](Transform& t) { return DOMove(t, kEnd, 0.0f); }, 1, end},
      {"move there and back", [](Transform& t) { return DOMove(t, kEnd, 0.0f).SetLoops(2, LoopType::Yoyo); }, 1,
       start},
      {"move there, back and there", [](Transform& t) { return DOMove(t, kEnd, 0.0f).SetLoops(3, LoopType::Yoyo); },
       1, end},
      {"jump", [](Transform& t) -> TweenHandle { return DOJump(t, kEnd, 2.0f, 2, 0.0f); }, 1, end},
      {"shake", [](Transform& t) { return DOShakePosition(t, 0.0f, 2.0f); }, 1, start},
      {"first in a sequence",
       [](Transform& t) -> TweenHandle {
         return DOTween::Sequence().Append(DOMove(t, kEnd, 0.0f)).AppendInterval(0.25f);
       },
       1, end, false},
      {"last in a sequence",
       [](Transform& t) -> TweenHandle {
         return DOTween::Sequence().AppendInterval(0.25f).Append(DOMove(t, kEnd, 0.0f));
       },
       16, end},
  };
  for (const Row& row : rows) {
    engine::Engine::Reset();
    Transform& t = NewTransform("mover", start);
    TweenHandle tween = row.make(t);
    Frames(row.frames - 1);
    EXPECT_EQ(t.position(), start) << row.what << ": not yet reached";
    Frames(1);
    EXPECT_THAT(t.position(), Vec3Near(row.expected, 1e-5f)) << row.what;
    EXPECT_EQ(tween.IsActive(), !row.endsThen) << row.what;
  }
}

// What a handle reads over a tween's life: two linear loops of half a second, kept once complete.
TEST_F(ValueTweenTest, AHandleReadsItsTweensState) {
  struct Reading {
    const char* when;
    int frames;  // more, of 1/64 s
    bool active, playing, complete;
    float elapsed, elapsedInLoop, percentage, percentageInLoop;
    int loops;
  };
  const Reading readings[] = {
      {"before the first frame", 0, true, true, false, 0.0f, 0.0f, 0.0f, 0.0f, 0},
      {"in the second loop", 48, true, true, false, 0.75f, 0.25f, 0.75f, 0.5f, 1},
      {"complete, kept", 32, true, false, true, 1.0f, 0.5f, 1.0f, 1.0f, 2},
  };
  TweenHandle tween = TweenValue(4.0f, 0.5f).SetEase(Ease::Linear).SetLoops(2).SetAutoKill(false);
  for (const Reading& r : readings) {
    Frames(r.frames);
    EXPECT_EQ(tween.IsActive(), r.active) << r.when;
    EXPECT_EQ(tween.IsPlaying(), r.playing) << r.when;
    EXPECT_EQ(tween.IsComplete(), r.complete) << r.when;
    EXPECT_FLOAT_EQ(tween.Duration(), 1.0f) << r.when;
    EXPECT_FLOAT_EQ(tween.Duration(false), 0.5f) << r.when;
    EXPECT_FLOAT_EQ(tween.Elapsed(), r.elapsed) << r.when;
    EXPECT_FLOAT_EQ(tween.Elapsed(false), r.elapsedInLoop) << r.when;
    EXPECT_FLOAT_EQ(tween.ElapsedPercentage(), r.percentage) << r.when;
    EXPECT_FLOAT_EQ(tween.ElapsedPercentage(false), r.percentageInLoop) << r.when;
    EXPECT_EQ(tween.CompletedLoops(), r.loops) << r.when;
  }
  // A dead handle reads as nothing at all.
  tween.Kill();
  EXPECT_FALSE(tween.IsActive() || tween.IsPlaying() || tween.IsComplete());
  EXPECT_EQ(tween.Duration(), 0.0f);
  EXPECT_EQ(tween.Elapsed(), 0.0f);
  EXPECT_EQ(tween.ElapsedPercentage(), 0.0f);
  EXPECT_EQ(tween.CompletedLoops(), 0);
  // A tween of no duration that has not played reads none of it played, not a division by zero.
  TweenHandle instant = TweenValue(1.0f, 0.0f);
  EXPECT_EQ(instant.Duration(), 0.0f);
  EXPECT_EQ(instant.ElapsedPercentage(), 0.0f);
  EXPECT_EQ(instant.ElapsedPercentage(false), 0.0f);
  // An endless tween lasts forever and so has no share of it elapsed.
  TweenHandle endless = TweenValue(1.0f, 0.5f).SetLoops(-1);
  Frames(8);
  EXPECT_TRUE(std::isinf(endless.Duration()));
  EXPECT_EQ(endless.ElapsedPercentage(), 0.0f);
}

// Handles are equal when they name the same tween: not when a freed slot was taken again.
TEST_F(ValueTweenTest, HandlesAreEqualWhenTheyNameTheSameTween) {
  TweenHandle first = TweenValue(1.0f, 1.0f);
  const TweenHandle copy = first;
  TweenHandle other = TweenValue(2.0f, 1.0f);
  EXPECT_TRUE(copy == first);
  EXPECT_FALSE(other == first);
  first.Kill();
  TweenHandle reused = TweenValue(3.0f, 1.0f);
  ASSERT_EQ(reused.id().index, copy.id().index);
  EXPECT_FALSE(reused == copy);
  EXPECT_TRUE(TweenHandle() == TweenHandle());
}

// Calls on a dead handle do nothing, also when its slot now holds another tween, and a sequence's
// calls on a dead sequence do nothing either.
TEST_F(ValueTweenTest, CallsOnADeadHandleDoNothing) {
  const auto setters = {
      +[](const TweenHandle& h) { h.SetEase(Ease::InBack, 3.0f, 1.0f); },
      +[](const TweenHandle& h) { h.SetLoops(3, LoopType::Yoyo); },
      +[](const TweenHandle& h) { h.SetDelay(1.0f); },
      +[](const TweenHandle& h) { h.SetUpdate(true); },
      +[](const TweenHandle& h) { h.SetAutoKill(false); },
      +[](const TweenHandle& h) { h.SetRelative(); },
      +[](const TweenHandle& h) { h.SetTarget(static_cast<const void*>(&h)); },
      +[](const TweenHandle& h) { h.OnStart([] { throw std::logic_error("dead handle's callback"); }); },
      +[](const TweenHandle& h) { h.OnUpdate([] { throw std::logic_error("dead handle's callback"); }); },
      +[](const TweenHandle& h) { h.OnComplete([] { throw std::logic_error("dead handle's callback"); }); },
      +[](const TweenHandle& h) { h.OnKill([] { throw std::logic_error("dead handle's callback"); }); },
      +[](const TweenHandle& h) { h.Complete(); },
      +[](const TweenHandle& h) { h.Kill(true); },
  };
  DOTween::useSafeMode = false;  // a callback set through the dead handle would throw out of the frame
  int row = 0;
  for (auto call : setters) {
    engine::Engine::Reset();
    value = 0.0f;
    TweenHandle dead = TweenValue(9.0f, 1.0f);
    dead.Kill();
    TweenHandle live = TweenValue(4.0f, 0.25f).SetEase(Ease::Linear);
    ASSERT_EQ(live.id().index, dead.id().index);
    call(dead);
    Frames(8);
    EXPECT_NEAR(value, 2.0f, 1e-5f) << "call " << row;
    Frames(8);
    EXPECT_FALSE(live.IsActive()) << "call " << row;
    ++row;
  }
  SequenceHandle deadSequence = DOTween::Sequence();
  deadSequence.Kill();
  deadSequence.AppendInterval(1.0f).Append(TweenValue(1.0f, 1.0f)).Join(TweenValue(1.0f, 1.0f));
  EXPECT_FALSE(deadSequence.IsActive());
  EXPECT_EQ(deadSequence.Duration(), 0.0f);
}

// Loops, delay, relative mode, the update clock and a sequence's length are fixed once the tween
// has had its first update (also while it is still in its delay).
TEST_F(ValueTweenTest, SettingsAreFixedOnceTheTweenHasRun) {
  value = 1.0f;
  TweenHandle tween = TweenValue(3.0f, 0.25f).SetEase(Ease::Linear).SetDelay(kFrame);
  SequenceHandle sequence = DOTween::Sequence().AppendInterval(0.25f);
  sequence.OnComplete([] {});
  Frames(1);  // its first update, still in its delay
  tween.SetLoops(3).SetDelay(1.0f).SetRelative().SetUpdate(true);
  sequence.AppendInterval(1.0f);
  EXPECT_FLOAT_EQ(sequence.Duration(), 0.25f);
  engine::Time::SetTimeScale(0.0f);  // only an independent tween would still run
  Frames(4);
  EXPECT_EQ(value, 1.0f);
  engine::Time::SetTimeScale(1.0f);
  Frames(16);
  EXPECT_EQ(value, 3.0f);  // not 4: not relative, and done after one loop
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(ValueTweenTest, MovesAndScalesTheirTransform) {
  Transform& parent = NewTransform("parent", {10.0f, 0.0f, 0.0f});
  Transform& child = NewTransform("child");
  // With false the child keeps its local position of zero and so sits at the parent's x = 10 in
  // the world. The local move must then leave that x alone.
  child.SetParent(&parent, false);
  Transform& mover = NewTransform("mover", {1.0f, 1.0f, 1.0f});

  DOMove(mover, {3.0f, 5.0f, -1.0f}, 0.5f).SetEase(Ease::Linear);
  DOLocalMove(child, {0.0f, 4.0f, 0.0f}, 0.5f).SetEase(Ease::Linear);
  DOScale(mover, 3.0f, 0.5f).SetEase(Ease::Linear);
  Frames(16);
  // Halfway on each axis: 1 to 3 gives 2, 1 to 5 gives 3, and 1 to -1 gives 0.
  EXPECT_THAT(mover.position(), Vec3Near(glm::vec3(2.0f, 3.0f, 0.0f), 1e-5f));
  EXPECT_THAT(child.localPosition(), Vec3Near(glm::vec3(0.0f, 2.0f, 0.0f), 1e-5f));
  EXPECT_THAT(child.position(), Vec3Near(glm::vec3(10.0f, 2.0f, 0.0f), 1e-5f));
  EXPECT_THAT(mover.localScale(), Vec3Near(glm::vec3(2.0f), 1e-5f));
  Frames(16);
  EXPECT_EQ(mover.position(), glm::vec3(3.0f, 5.0f, -1.0f));
  EXPECT_EQ(mover.localScale(), glm::vec3(3.0f));
}

TEST_F(ValueTweenTest, SnappingRoundsEveryStep) {
  Transform& mover = NewTransform("mover");
  DOMove(mover, {10.0f, 0.0f, 0.0f}, 1.0f, /*snapping=*/true).SetEase(Ease::Linear);
  Frames(21);  // 0.328 s: 3.28 rounds to 3
  EXPECT_EQ(mover.position().x, 3.0f);
}

struct TurnRow {
  const char* what;
  glm::vec3 start;
  glm::vec3 end;
  RotateMode mode;
  glm::vec3 turn;  // the way it goes, in degrees on each axis
  friend void PrintTo(const TurnRow& row, std::ostream* out) { *out << row.what; }
};

class RotateTest : public ValueTweenTest, public ::testing::WithParamInterface<TurnRow> {};

// Each frame of a linear turn faces start + turn * fraction, and the turn ends on the end.
TEST_P(RotateTest, TurnsTheShortWayUnlessAskedOtherwise) {
  const TurnRow& row = GetParam();
  Transform& t = NewTransform("turner");
  t.SetEulerAngles(row.start);
  DORotate(t, row.end, 0.5f, row.mode).SetEase(Ease::Linear);
  for (int frame = 1; frame <= 32; ++frame) {
    Frames(1);
    const glm::quat expected = EulerToQuat(row.start + row.turn * (static_cast<float>(frame) / 32.0f));
    ASSERT_NEAR(std::abs(glm::dot(t.rotation(), expected)), 1.0f, 1e-5f) << "frame " << frame;
  }
  EXPECT_NEAR(std::abs(glm::dot(t.rotation(), EulerToQuat(row.end))), 1.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Turns, RotateTest,
    ::testing::Values(
        TurnRow{"AcrossZero", {0.0f, 350.0f, 0.0f}, {0.0f, 10.0f, 0.0f}, RotateMode::Fast, {0.0f, 20.0f, 0.0f}},
        TurnRow{"NegativeEnd", {0.0f, 10.0f, 0.0f}, {0.0f, -90.0f, 0.0f}, RotateMode::Fast, {0.0f, -100.0f, 0.0f}},
        TurnRow{"Plain", {0.0f, 0.0f, 0.0f}, {0.0f, 120.0f, 0.0f}, RotateMode::Fast, {0.0f, 120.0f, 0.0f}},
        TurnRow{"MoreThanAFullTurnIsCutShort", {0.0f, 0.0f, 0.0f}, {0.0f, 400.0f, 0.0f}, RotateMode::Fast,
                {0.0f, 40.0f, 0.0f}},
        // Both ways round are as short: the turn keeps the sign it was asked with.
        TurnRow{"HalfTurnForward", {0.0f, 0.0f, 0.0f}, {0.0f, 180.0f, 0.0f}, RotateMode::Fast, {0.0f, 180.0f, 0.0f}},
        TurnRow{"HalfTurnBack", {0.0f, 0.0f, 0.0f}, {0.0f, -180.0f, 0.0f}, RotateMode::Fast, {0.0f, -180.0f, 0.0f}},
        TurnRow{"PitchAcrossZero", {350.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, RotateMode::Fast, {20.0f, 0.0f, 0.0f}},
        TurnRow{"RollAcrossZero", {0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 350.0f}, RotateMode::Fast, {0.0f, 0.0f, -20.0f}},
        TurnRow{"BeyondTakesTheLongWay", {0.0f, 350.0f, 0.0f}, {0.0f, 10.0f, 0.0f}, RotateMode::FastBeyond360,
                {0.0f, -340.0f, 0.0f}},
        TurnRow{"BeyondTurnsMoreThanOnce", {0.0f, 0.0f, 0.0f}, {0.0f, 400.0f, 0.0f}, RotateMode::FastBeyond360,
                {0.0f, 400.0f, 0.0f}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ValueTweenTest, LocalRotateTurnsRelativeToTheParent) {
  Transform& parent = NewTransform("parent");
  parent.SetEulerAngles({0.0f, 90.0f, 0.0f});
  Transform& child = NewTransform("child");
  child.SetParent(&parent, false);
  DOLocalRotate(child, {0.0f, 40.0f, 0.0f}, 0.25f);
  Frames(16);
  EXPECT_NEAR(child.localEulerAngles().y, 40.0f, 1e-3f);
  // The parent's 90 degrees add to the child's own 40 in world space.
  EXPECT_NEAR(child.eulerAngles().y, 130.0f, 1e-3f);
}

TEST_F(ValueTweenTest, LookAtFacesThePointSeenFromTheStartPosition) {
  Transform& looker = NewTransform("looker", {1.0f, 0.0f, 1.0f});
  const glm::vec3 point(4.0f, 3.0f, 5.0f);
  DOLookAt(looker, point, 0.5f);
  Frames(32);
  EXPECT_THAT(looker.forward(), Vec3Near(glm::normalize(point - glm::vec3(1.0f, 0.0f, 1.0f)), 1e-4f));

  // With the Y constraint the turn stays level.
  Transform& level = NewTransform("level", {0.0f, 0.0f, 0.0f});
  // The point is above and behind; with the height ignored only the direction (0, 0, -1) remains.
  DOLookAt(level, {0.0f, 10.0f, -5.0f}, 0.25f, AxisConstraint::Y);
  Frames(16);
  EXPECT_THAT(level.forward(), Vec3Near(glm::vec3(0.0f, 0.0f, -1.0f), 1e-4f));
}

TEST_F(ValueTweenTest, VectorTweensThroughGetterAndSetter) {
  // The lambdas hold `colour` by reference, so it has to outlive the frames in which the tween
  // runs.
  glm::vec3 colour(0.0f);
  DOTween::To([&] { return colour; }, [&](glm::vec3 c) { colour = c; }, glm::vec3(1.0f, 0.5f, 0.25f), 0.5f)
      .SetEase(Ease::InQuad);
  Frames(16);  // InQuad(0.5) = 0.25
  EXPECT_THAT(colour, Vec3Near(glm::vec3(0.25f, 0.125f, 0.0625f), 1e-6f));
}

// Stand-ins for an opacity group and a camera: a component with a getter and setter, and
// a component with a public field.
class FakeGroup : public Behaviour {
 public:
  float alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = a; }

 private:
  float alpha_ = 1.0f;
};

class FakeCamera : public Behaviour {
 public:
  float fieldOfView = 60.0f;
};

TEST_F(ValueTweenTest, FloatPropertiesOfComponentsTweenAndDieWithThem) {
  GameObject* panel = GameObject::Create("panel");
  auto* group = panel->AddComponent<FakeGroup>();
  GameObject* eye = GameObject::Create("eye");
  auto* camera = eye->AddComponent<FakeCamera>();

  // A property can be given as a getter and setter pair, as here, or as a pointer to a public
  // field, as in the zoom below.
  DOFloat(*group, &FakeGroup::alpha, &FakeGroup::SetAlpha, 0.0f, 0.25f).SetEase(Ease::Linear);
  TweenHandle zoom = DOFloat(*camera, &FakeCamera::fieldOfView, 55.0f, 0.5f).SetEase(Ease::Linear);
  Frames(8);
  EXPECT_NEAR(group->alpha(), 0.5f, 1e-6f);
  // Eight of 32 frames are a quarter of the way from 60 to 55, so 1.25 has gone.
  EXPECT_NEAR(camera->fieldOfView, 58.75f, 1e-5f);

  // The component itself is the target, so it can be killed by without a handle.
  EXPECT_EQ(DOTween::Kill(camera), 1);  // the zoom is the camera's tween
  EXPECT_FALSE(zoom.IsActive());
  TweenHandle zoomOut = DOFloat(*camera, &FakeCamera::fieldOfView, 75.0f, 0.5f);
  // This time the tween isn't killed directly; it has to end because its component goes away with
  // the object.
  Destroy(eye);
  Frames(1);
  EXPECT_FALSE(zoomOut.IsActive());
  // 8 + 1 + 7 makes the 16 frames of the fade, which the loss of the other object must not
  // disturb.
  Frames(7);
  EXPECT_EQ(group->alpha(), 0.0f);
}

}  // namespace
