/*
 * Checks shakes at two levels: the raw path of offsets and segment durations that MakeShakePath
 * draws, and the movement of a transform, or a plain vector, that a tween carries along such a
 * path frame by frame. Offsets are relative to the start, so a path whose last point is zero
 * brings its target back exactly. The directions are random, so tests either assert bounds that
 * hold for all draws or reseed Random right before each of two shakes that must match. Times are
 * counted in frames of 1/64 s, which makes 0.125 s eight frames.
 */
#include "TweenTestSupport.h"

#include "engine/tween/Shake.h"

#include <numeric>

using namespace engine;

namespace {

struct ShakeRow {
  // Doubles as the test's name suffix, so it must be unique among the rows and hold only letters,
  // digits or underscores.
  const char* what;
  float duration;
  int vibrato;
  bool fadeOut;
  // Expected number of points, which is duration times vibrato but at least 2: 0.4 s at 25 gives
  // 10, while 0.1 s at 10 would give 1 and is raised to 2.
  int segments;
  // GoogleTest finds this by argument-dependent lookup and prints the row's name in failure
  // messages instead of its raw bytes.
  friend void PrintTo(const ShakeRow& row, std::ostream* out) { *out << row.what; }
};

class ShakePathTest : public TweenTest, public ::testing::WithParamInterface<ShakeRow> {};

TEST_P(ShakePathTest, SegmentsDurationsAndMagnitudes) {
  const ShakeRow& row = GetParam();
  for (bool vectorBased : {false, true}) {
    SCOPED_TRACE(vectorBased ? "vector strength" : "float strength");
    // The vector (0.6, 0.8, 0) has length 1, which is the expected magnitude. A float strength is
    // passed as the same number on all three axes, and the magnitude is then that number, 1.5, not
    // the vector's length of about 2.6.
    const glm::vec3 strength = vectorBased ? glm::vec3(0.6f, 0.8f, 0.0f) : glm::vec3(1.5f);
    const float magnitude = vectorBased ? 1.0f : 1.5f;
    const ShakePath path = MakeShakePath(row.duration, strength, row.vibrato, 90.0f, false, vectorBased, row.fadeOut);

    // These two size checks assert rather than expect, because the code below calls front() and
    // back() and indexes both vectors in step.
    ASSERT_EQ(path.points.size(), static_cast<std::size_t>(row.segments));
    ASSERT_EQ(path.durations.size(), path.points.size());
    EXPECT_NEAR(std::accumulate(path.durations.begin(), path.durations.end(), 0.0f), row.duration, 1e-5f);
    EXPECT_EQ(path.points.back(), glm::vec3(0.0f));  // ends where it started
    // The first point has the full strength even when fading, since the fade only takes hold from
    // the second point on.
    EXPECT_NEAR(glm::length(path.points.front()), magnitude, 1e-5f);
    for (std::size_t i = 1; i < path.points.size(); ++i) {
      // Covers both modes: fading shrinks the offsets, an even shake keeps them equal, and the
      // closing zero point is shorter than either. The slack absorbs rounding where lengths should
      // be equal.
      EXPECT_LE(glm::length(path.points[i]), glm::length(path.points[i - 1]) + 1e-5f) << "point " << i;
      if (row.fadeOut) {
        // A fading shake also slows down, each segment lasting longer than the one before.
        EXPECT_GT(path.durations[i], path.durations[i - 1]) << "segment " << i;
      } else {
        EXPECT_NEAR(path.durations[i], path.durations[0], 1e-6f) << "segment " << i;
      }
    }
    if (vectorBased) {
      for (const glm::vec3& p : path.points) EXPECT_EQ(p.z, 0.0f);  // a zero axis never moves
    }
  }
}

// The row with vibrato 0 and the 0.1 s row both reach the minimum of two segments: one point away
// from the start and one back.
INSTANTIATE_TEST_SUITE_P(
    Rows, ShakePathTest,
    ::testing::Values(ShakeRow{"HalfSecondFading", 0.5f, 10, true, 5}, ShakeRow{"HalfSecondEven", 0.5f, 10, false, 5},
                      ShakeRow{"CameraShake", 0.4f, 25, true, 10}, ShakeRow{"ShortHasTwo", 0.1f, 10, true, 2},
                      ShakeRow{"NoVibratoHasTwo", 1.0f, 0, false, 2}, ShakeRow{"Long", 2.0f, 30, true, 60}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(TweenTest, HalfSecondShakeHasTheKnownTimingAndFade) {
  const ShakePath path = MakeShakePath(0.5f, glm::vec3(2.0f), 10, 90.0f, false, false, true);
  // The five segments last in the ratio 1:2:3:4:5, and those shares add up to 15, so the unit is
  // 0.5 / 15 = 1/30 s.
  const float durations[] = {1 / 30.0f, 2 / 30.0f, 3 / 30.0f, 4 / 30.0f, 5 / 30.0f};
  // Strength falls by a fifth of 2.0, or 0.4, per point. The last would be 0.4 by that rule but is
  // zero, as the path ends at the start.
  const float magnitudes[] = {2.0f, 1.6f, 1.2f, 0.8f, 0.0f};
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(path.durations[i], durations[i], 1e-6f) << i;
    EXPECT_NEAR(glm::length(path.points[i]), magnitudes[i], 1e-5f) << i;
  }
}

TEST_F(TweenTest, ShakePositionStaysWithinItsStrengthAndEndsAtTheStart) {
  Transform& t = NewTransform("camera", {3.0f, 4.0f, 5.0f});
  const float strength = 0.75f;
  bool completed = false;
  DOShakePosition(t, 0.5f, strength).OnComplete([&] { completed = true; });
  float largest = 0.0f;
  for (int frame = 0; frame < 32; ++frame) {
    Frames(1);
    const float offset = glm::length(t.localPosition() - glm::vec3(3.0f, 4.0f, 5.0f));
    // Holds between points too: a straight line between two offsets no longer than the strength
    // never gets longer than the strength.
    EXPECT_LE(offset, strength + 1e-5f) << "frame " << frame;
    largest = std::max(largest, offset);
  }
  EXPECT_TRUE(completed);
  // Exact equality is intended, since a shake that left even a rounding error behind would make
  // its transform drift when repeated.
  EXPECT_EQ(t.localPosition(), glm::vec3(3.0f, 4.0f, 5.0f));
  EXPECT_GT(largest, strength * 0.5f);  // it did shake
}

TEST_F(TweenTest, ShakeRunsLinearlyThroughItsPointsWhateverTheEase) {
  // 0.5 s at vibrato 8 without fading: four segments of 0.125 s, eight frames each.
  Random::InitState(7);
  // Drawn from the same seed as the tween below and with matching settings, so this path predicts
  // the tween's offsets point by point.
  const ShakePath path = MakeShakePath(0.5f, glm::vec3(1.0f), 8, 90.0f, false, false, false);
  Random::InitState(7);
  Transform& t = NewTransform("box", {1.0f, 1.0f, 1.0f});
  DOShakeScale(t, 0.5f, 1.0f, 8, 90.0f, false).SetEase(Ease::InOutBounce);

  Frames(4);
  // Four of the first segment's eight frames are halfway from no offset to the first point. With
  // the bounce ease applied the value would differ.
  EXPECT_THAT(t.localScale(), Vec3Near(glm::vec3(1.0f) + path.points[0] * 0.5f, 1e-5f));
  Frames(4);
  EXPECT_THAT(t.localScale(), Vec3Near(glm::vec3(1.0f) + path.points[0], 1e-5f));
  Frames(12);  // halfway through the third segment
  // Frame 20 is four frames past the second point, which is reached at frame 16, so the offset is
  // the mean of the second and third points.
  EXPECT_THAT(t.localScale(), Vec3Near(glm::vec3(1.0f) + (path.points[1] + path.points[2]) * 0.5f, 1e-5f));
  Frames(12);
  EXPECT_EQ(t.localScale(), glm::vec3(1.0f));
}

TEST_F(TweenTest, VectorShakeKeepsAZeroAxisStill) {
  Transform& t = NewTransform("camera", {0.0f, 1.0f, -10.0f});
  DOShakePosition(t, 0.4f, glm::vec3(0.3f, 0.3f, 0.0f), 25, 90.0f, false, true);
  // 0.4 s is 25.6 frames, so the 26th frame is the one that finishes the shake.
  for (int frame = 0; frame < 26; ++frame) {
    Frames(1);
    EXPECT_EQ(t.localPosition().z, -10.0f);
    // Both moving axes can be at their limit together, so the bound is the diagonal of 0.3 by 0.3,
    // about 0.42.
    EXPECT_LE(glm::length(t.localPosition() - glm::vec3(0.0f, 1.0f, -10.0f)), glm::length(glm::vec2(0.3f)) + 1e-5f);
  }
  EXPECT_EQ(t.localPosition(), glm::vec3(0.0f, 1.0f, -10.0f));
}

TEST_F(TweenTest, EndlessRotationShakeStopsWhereTheKillFindsIt) {
  Transform& t = NewTransform("camera");
  TweenHandle shake = DOShakeRotation(t, 0.1f, glm::vec3(0.3f), 10, 90.0f, true).SetLoops(-1);
  Frames(64 * 3 + 3);
  EXPECT_TRUE(shake.IsActive());
  // 195 frames are about 3.05 s, or 30 loops of 0.1 s; asking for 29 leaves room for rounding at
  // the loop ends.
  EXPECT_GE(shake.CompletedLoops(), 29);
  const glm::quat before = t.localRotation();
  EXPECT_EQ(DOTween::Kill(&t, true), 1);  // endless: no completion, a plain kill
  Frames(2);
  EXPECT_EQ(t.localRotation(), before);
  // A shake of at most 0.3 degrees on each axis stays close to the start.
  EXPECT_GT(std::abs(glm::dot(before, glm::quat(1.0f, 0.0f, 0.0f, 0.0f))), std::cos(glm::radians(0.6f)));
}

// Without randomness each point of a float-strength shake lies opposite the previous one, in
// the XY plane.
TEST_F(TweenTest, WithoutRandomnessEachShakePointIsOppositeThePrevious) {
  for (bool ignoreZAxis : {false, true}) {
    const ShakePath path = MakeShakePath(1.0f, glm::vec3(1.0f), 10, 0.0f, ignoreZAxis, false, true);
    // Stops before the last point, which is zero and cannot be normalized.
    for (std::size_t i = 1; i + 1 < path.points.size(); ++i) {
      const glm::vec3 before = glm::normalize(path.points[i - 1]);
      const glm::vec3 now = glm::normalize(path.points[i]);
      EXPECT_NEAR(glm::dot(before, now), -1.0f, 1e-5f) << "point " << i;
      EXPECT_NEAR(now.z, 0.0f, 1e-6f) << "point " << i;
    }
  }
}

// A float-strength shake also turns about the up axis, leaving the XY plane, unless told to
// ignore the Z axis; a vector strength limits each axis and turns about the up axis always.
TEST_F(TweenTest, ShakesLeaveTheXYPlaneUnlessTheZAxisIsIgnored) {
  struct Row {
    const char* what;
    bool vectorBased;
    bool ignoreZAxis;
    bool leavesThePlane;
  };
  const Row rows[] = {{"float strength", false, false, true},
                      {"float strength, Z ignored", false, true, false},
                      {"vector strength, Z ignored", true, true, true}};
  for (const Row& row : rows) {
    // The same seed for each row fixes the draws, so whether the largest z passes the 0.05
    // threshold does not vary between runs.
    Random::InitState(11u);
    const ShakePath path = MakeShakePath(1.0f, glm::vec3(1.0f), 10, 90.0f, row.ignoreZAxis, row.vectorBased, false);
    float largestZ = 0.0f;
    for (const glm::vec3& p : path.points) largestZ = std::max(largestZ, std::abs(p.z));
    EXPECT_EQ(largestZ > 0.05f, row.leavesThePlane) << row.what << ": largest z " << largestZ;
  }
}

// A shake of no strength, or of no duration, leaves its transform where it was.
TEST_F(TweenTest, AShakeOfNothingLeavesItsTransformStill) {
  struct Row {
    const char* what;
    float duration;
    glm::vec3 strength;
  };
  for (const Row& row : {Row{"no strength", 0.25f, glm::vec3(0.0f)}, Row{"no duration", 0.0f, glm::vec3(1.0f)}}) {
    // Destroys the previous row's objects, so the transform has to be made anew after it.
    engine::Engine::Reset();
    Transform& t = NewTransform("still", {1.0f, 2.0f, 3.0f});
    TweenHandle shake = DOShakePosition(t, row.duration, row.strength);
    // A 0.25 s shake takes 16 frames; the 17th checks that nothing moves after the end either.
    for (int frame = 0; frame < 17; ++frame) {
      Frames(1);
      EXPECT_EQ(t.localPosition(), glm::vec3(1.0f, 2.0f, 3.0f)) << row.what << ", frame " << frame;
    }
    EXPECT_FALSE(shake.IsActive()) << row.what;
  }
}

// A snapping shake moves in whole units on every axis.
TEST_F(TweenTest, ASnappingShakeMovesInWholeUnits) {
  // The start must lie on whole units, so that whole-unit steps give whole positions.
  Transform& t = NewTransform("grid", {2.0f, 3.0f, 4.0f});
  DOShakePosition(t, 0.5f, 3.0f, 10, 90.0f, /*snapping=*/true);
  bool moved = false;
  for (int frame = 0; frame < 32; ++frame) {
    Frames(1);
    const glm::vec3 p = t.localPosition();
    EXPECT_EQ(p, glm::round(p)) << "frame " << frame;
    moved = moved || p != glm::vec3(2.0f, 3.0f, 4.0f);
  }
  // Guards against a pass by standing still, since a shake rounded down to nothing would also stay
  // on whole units.
  EXPECT_TRUE(moved);
}

// A Yoyo shake's way back retraces its way out.
TEST_F(TweenTest, AYoyoShakeComesBackTheWayItWent) {
  Transform& t = NewTransform("camera");
  DOShakePosition(t, 0.25f, 1.0f, 20).SetLoops(2, LoopType::Yoyo);
  std::vector<glm::vec3> out;
  for (int frame = 0; frame < 16; ++frame) {
    Frames(1);
    out.push_back(t.localPosition());
  }
  // Frame 16 is the turning point, out[15], so the first frame back must match out[14] and the
  // 15th out[0]. The 32nd frame, checked after the loop, is the start itself.
  for (int frame = 14; frame >= 0; --frame) {
    Frames(1);
    EXPECT_THAT(t.localPosition(), Vec3Near(out[static_cast<std::size_t>(frame)], 1e-5f)) << "frame " << frame;
  }
  Frames(1);
  EXPECT_THAT(t.localPosition(), Vec3Near(glm::vec3(0.0f), 1e-6f));
}

// When the segments of a path end before its duration (rounding did that), it holds the last
// point until the end.
TEST_F(TweenTest, APathWhoseSegmentsEndEarlyHoldsItsLastPoint) {
  glm::vec3 at(0.0f);
  // The segments add up to 0.1875 s, or 12 frames, while the tween lasts 16, so the check at frame
  // 14 falls within the gap.
  TweenPath(at, {{1.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}}, {0.125f, 0.0625f}, 0.25f);
  Frames(12);
  EXPECT_EQ(at, glm::vec3(2.0f, 0.0f, 0.0f));
  Frames(2);
  EXPECT_EQ(at, glm::vec3(2.0f, 0.0f, 0.0f));
}

// A path tween made from a freed one starts empty but keeps the capacity of its buffers.
TEST_F(TweenTest, APathMadeFromAFreedOneIsEmptyButKeepsItsBuffers) {
  Transform& t = NewTransform("camera");
  DOShakePosition(t, 1.0f, 1.0f, 30);  // 30 points
  // The shake lasts 64 frames, so by now it has finished and been freed for Make to hand out
  // again.
  Frames(70);
  auto reused = TweenManager::Instance().Make<SegmentsTween>();
  EXPECT_TRUE(reused->points.empty());
  EXPECT_TRUE(reused->durations.empty());
  EXPECT_GE(reused->points.capacity(), 30u);
  EXPECT_GE(reused->durations.capacity(), 30u);
}

// Left out, a shake's settings are the familiar ones: strength 1 (90 degrees for a turn),
// vibrato 10, randomness 90, fading out, no snapping. A shake with them written out moves alike.
TEST_F(TweenTest, ShakesLeftToTheirDefaultsMoveAsWithTheDefaultsWrittenOut) {
  using Make = void (*)(Transform&, bool spelledOut);
  struct Row {
    const char* what;
    Make make;
  };
  // Static, so the lambdas below can use it without capturing it; a capturing lambda would not
  // convert to the function pointer type Make.
  static constexpr glm::vec3 kStrength(0.5f, 1.0f, 0.25f);
  const Row rows[] = {
      {"position", [](Transform& t, bool out) {
         out ? (void)DOShakePosition(t, 1.0f, 1.0f, 10, 90.0f, false, true) : (void)DOShakePosition(t, 1.0f);
       }},
      {"position, vector", [](Transform& t, bool out) {
         out ? (void)DOShakePosition(t, 1.0f, kStrength, 10, 90.0f, false, true)
             : (void)DOShakePosition(t, 1.0f, kStrength);
       }},
      {"rotation", [](Transform& t, bool out) {
         out ? (void)DOShakeRotation(t, 1.0f, 90.0f, 10, 90.0f, true) : (void)DOShakeRotation(t, 1.0f);
       }},
      {"rotation, vector", [](Transform& t, bool out) {
         out ? (void)DOShakeRotation(t, 1.0f, kStrength, 10, 90.0f, true) : (void)DOShakeRotation(t, 1.0f, kStrength);
       }},
      {"scale", [](Transform& t, bool out) {
         out ? (void)DOShakeScale(t, 1.0f, 1.0f, 10, 90.0f, true) : (void)DOShakeScale(t, 1.0f);
       }},
      {"scale, vector", [](Transform& t, bool out) {
         out ? (void)DOShakeScale(t, 1.0f, kStrength, 10, 90.0f, true) : (void)DOShakeScale(t, 1.0f, kStrength);
       }},
  };
  for (const Row& row : rows) {
    Transform& left = NewTransform("left");
    Transform& spelled = NewTransform("spelled");
    Random::InitState(5u);
    row.make(left, false);
    // Seeding again gives the second shake the same draws as the first. This works because a shake
    // draws its path when it is made: if drawing waited for the first frame, both would take from
    // one sequence and differ.
    Random::InitState(5u);
    row.make(spelled, true);
    // 64 frames run the full second, so the row's two shakes are over before the next row starts.
    for (int frame = 0; frame < 64; ++frame) {
      Frames(1);
      // All three properties are compared for each row, so one loop serves position, rotation and
      // scale shakes alike.
      ASSERT_EQ(left.localPosition(), spelled.localPosition()) << row.what << ", frame " << frame;
      ASSERT_EQ(left.localRotation(), spelled.localRotation()) << row.what << ", frame " << frame;
      ASSERT_EQ(left.localScale(), spelled.localScale()) << row.what << ", frame " << frame;
    }
  }
}

}  // namespace
