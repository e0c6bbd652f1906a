#include "game/nav/SteeringMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using steering::Angle;
using steering::RotateTowards;
using steering::SmoothDamp;

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kPi = 3.14159265f;
}  // namespace

TEST(SteeringMath, RotateTowardsTurnsAtMostTheStepAndNeverOvershoots) {
  struct Case {
    glm::vec3 from, to;
    float maxRadians;
    float angleAfter;  // degrees left between the result and `to`
  };
  const Case cases[] = {
      {{0, 0, 1}, {1, 0, 0}, kPi / 6, 60.0f},
      {{0, 0, 1}, {1, 0, 0}, kPi, 0.0f},        // a big step stops at the target
      {{0, 0, 1}, {0, 0, -1}, kPi / 2, 90.0f},  // opposite: turns about the up axis
      {{0, 0, 1}, {1, 0, 0}, -kPi / 4, 135.0f}, // a negative step turns away
      {{0, 0, 1}, {1, 0, 0}, -kPi * 2, 180.0f}, // ... but not past the opposite
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxRadians);
    const glm::vec3 r = RotateTowards(c.from, c.to, c.maxRadians, kInf);
    EXPECT_NEAR(Angle(r, c.to), c.angleAfter, 1e-2f);
    EXPECT_NEAR(glm::length(r), 1.0f, 1e-5f);
    EXPECT_NEAR(r.y, 0.0f, 1e-5f);  // stays horizontal
  }
  // The length follows the target's, limited by the magnitude step.
  EXPECT_NEAR(glm::length(RotateTowards({0, 0, 2}, {1, 0, 0}, kPi, kInf)), 1.0f, 1e-5f);
  EXPECT_NEAR(glm::length(RotateTowards({0, 0, 2}, {1, 0, 0}, kPi, 0.25f)), 1.75f, 1e-5f);
}

TEST(SteeringMath, AngleIsUnsignedAndZeroForZeroVectors) {
  EXPECT_NEAR(Angle({1, 0, 0}, {0, 0, 1}), 90.0f, 1e-4f);
  EXPECT_NEAR(Angle({1, 0, 0}, {0, 0, -3}), 90.0f, 1e-4f);
  EXPECT_NEAR(Angle({1, 0, 0}, {-1, 0, 0}), 180.0f, 1e-4f);
  EXPECT_EQ(Angle({0, 0, 0}, {1, 0, 0}), 0.0f);
}

TEST(SteeringMath, SmoothDampApproachesWithoutOvershootAndKeepsStillWithoutTime) {
  float value = 0.0f, velocity = 0.0f;
  float previous = value;
  for (int i = 0; i < 64; ++i) {
    value = SmoothDamp(value, 1.0f, velocity, 0.1f, kInf, 1.0f / 64.0f);
    EXPECT_GE(value, previous);
    EXPECT_LE(value, 1.0f);
    previous = value;
  }
  EXPECT_NEAR(value, 1.0f, 1e-3f);
  // After about one smoothing time it has covered most of the way, but not all of it.
  value = 0.0f;
  velocity = 0.0f;
  for (int i = 0; i < 6; ++i) value = SmoothDamp(value, 1.0f, velocity, 0.1f, kInf, 1.0f / 64.0f);
  EXPECT_GT(value, 0.4f);
  EXPECT_LT(value, 0.8f);
  // One step from rest with the familiar engine's coefficients (worked by hand: omega 20,
  // x 0.3125, decay 0.7317716).
  float v = 0.0f;
  EXPECT_NEAR(SmoothDamp(0.0f, 1.0f, v, 0.1f, kInf, 1.0f / 64.0f), 0.0395498f, 1e-6f);
  EXPECT_NEAR(v, 4.573572f, 1e-5f);
  // A speed limit caps how far the target is taken to be: at most maxSpeed x smoothTime.
  v = 0.0f;
  const float limited = SmoothDamp(0.0f, 1.0f, v, 0.1f, 2.0f, 1.0f / 64.0f);
  EXPECT_NEAR(limited, 0.2f * 0.0395498f, 1e-6f);
  const float held = SmoothDamp(value, 1.0f, velocity, 0.1f, kInf, 0.0f);
  EXPECT_EQ(held, value);
  EXPECT_FALSE(std::isnan(velocity));
}
