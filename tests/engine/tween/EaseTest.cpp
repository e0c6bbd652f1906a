/*
 * Pins down the easing curves as functions of elapsed time and duration, with optional shape
 * parameters. One group of tests checks properties, such as the end points, symmetry, overshoot
 * and oscillation, by looping over lists of eases. The other compares single points with values
 * worked out from the formulas, fed through a parameterized suite or local row tables. The tests
 * share only constants, so they can run in any order.
 */
#include "engine/tween/DOTween.h"
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <string>

using engine::Ease;
using engine::EaseEvaluate;

namespace {

// Only the end point test walks this list, so an ease left out of it gets no check of its start
// and end there.
constexpr Ease kAllEases[] = {
    Ease::Linear,    Ease::InSine,     Ease::OutSine,      Ease::InOutSine,  Ease::InQuad,    Ease::OutQuad,
    Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,     Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,
    Ease::InOutQuart, Ease::InQuint,   Ease::OutQuint,     Ease::InOutQuint, Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo, Ease::InCirc,     Ease::OutCirc,      Ease::InOutCirc,  Ease::InElastic, Ease::OutElastic,
    Ease::InOutElastic, Ease::InBack,  Ease::OutBack,      Ease::InOutBack,  Ease::InBounce,  Ease::OutBounce,
    Ease::InOutBounce};

TEST(EaseTest, EveryCurveRunsFromZeroToOne) {
  for (Ease ease : kAllEases) {
    SCOPED_TRACE(static_cast<int>(ease));
    // The looser tolerance at the start leaves room for exponential curves: 2^(10(p - 1)) is still
    // about 0.00098 at p = 0.
    EXPECT_NEAR(EaseEvaluate(ease, 0.0f, 2.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(EaseEvaluate(ease, 2.0f, 2.0f), 1.0f, 1e-5f);
  }
}

struct EasePoint {
  Ease ease;
  float fraction;
  float expected;  // worked out by hand from the curve's definition
};

class EaseValueTest : public ::testing::TestWithParam<EasePoint> {};

TEST_P(EaseValueTest, MatchesTheCurve) {
  const EasePoint& row = GetParam();
  // The same fraction of a 1 s and of a 4 s tween eases alike.
  EXPECT_NEAR(EaseEvaluate(row.ease, row.fraction, 1.0f), row.expected, 1e-5f);
  // For the Elastic rows this also requires the default period to scale with the duration, or the
  // wave would shift.
  EXPECT_NEAR(EaseEvaluate(row.ease, row.fraction * 4.0f, 4.0f), row.expected, 1e-5f);
}

// OutQuad at 0.25 is 1 - 0.75^2 = 0.4375. In and Out partners mirror each other, so InBounce at
// 0.5 is 1 - 0.765625 = 0.234375.
INSTANTIATE_TEST_SUITE_P(
    Points, EaseValueTest,
    ::testing::Values(EasePoint{Ease::Linear, 0.3f, 0.3f}, EasePoint{Ease::InQuad, 0.5f, 0.25f},
                      EasePoint{Ease::OutQuad, 0.5f, 0.75f}, EasePoint{Ease::OutQuad, 0.25f, 0.4375f},
                      EasePoint{Ease::InOutQuad, 0.25f, 0.125f}, EasePoint{Ease::InOutQuad, 0.75f, 0.875f},
                      EasePoint{Ease::InCubic, 0.5f, 0.125f}, EasePoint{Ease::OutCubic, 0.5f, 0.875f},
                      EasePoint{Ease::InOutSine, 0.5f, 0.5f}, EasePoint{Ease::OutSine, 1.0f / 3.0f, 0.5f},
                      EasePoint{Ease::InBack, 0.5f, -0.0876975f}, EasePoint{Ease::OutBack, 0.5f, 1.0876975f},
                      EasePoint{Ease::OutBounce, 0.5f, 0.765625f}, EasePoint{Ease::InBounce, 0.5f, 0.234375f},
                      EasePoint{Ease::InExpo, 0.5f, 0.03125f}, EasePoint{Ease::OutCirc, 0.5f, 0.8660254f},
                      EasePoint{Ease::InElastic, 0.7f, 0.125f}, EasePoint{Ease::OutElastic, 0.3f, 0.875f},
                      EasePoint{Ease::InOutElastic, 0.25f, 0.0257967f},
                      EasePoint{Ease::InOutElastic, 0.75f, 1.0018578f}));

// The Elastic eases take an amplitude (below 1 counts as 1) and a period in seconds.
TEST(EaseTest, ElasticAmplitudeAndPeriodShapeTheWave) {
  struct Row {
    Ease ease;
    float time, duration, amplitude, period;
    float expected;  // worked out from the curve's definition
  };
  // In the first row the amplitude of 0.5 is raised to 1, giving 0.5 * 2^-2 = 0.125 at a crest.
  // The last row is the second with time, duration and period all times 4, so the result must not
  // change.
  const Row rows[] = {{Ease::InOutElastic, 0.4f, 1.0f, 0.5f, 0.2f, 0.125f},
                      {Ease::OutElastic, 0.3f, 1.0f, 2.0f, 0.5f, 0.9738679f},
                      {Ease::OutElastic, 1.2f, 4.0f, 2.0f, 2.0f, 0.9738679f}};
  for (const Row& row : rows) {
    EXPECT_NEAR(EaseEvaluate(row.ease, row.time, row.duration, row.amplitude, row.period), row.expected, 1e-5f)
        << static_cast<int>(row.ease) << " at " << row.time << " of " << row.duration;
  }
}

// EasedValue goes from `from` to `to` along the ease, in either direction.
TEST(EaseTest, EasedValueRunsBetweenItsEnds) {
  EXPECT_NEAR(engine::DOTween::EasedValue(2.0f, 6.0f, 0.5f, Ease::Linear), 4.0f, 1e-6f);
  EXPECT_NEAR(engine::DOTween::EasedValue(2.0f, 6.0f, 0.25f, Ease::OutQuad), 3.75f, 1e-6f);
  // Falling range: 6 + (2 - 6) * 0.25 = 5.
  EXPECT_NEAR(engine::DOTween::EasedValue(6.0f, 2.0f, 0.5f, Ease::InQuad), 5.0f, 1e-6f);
}

TEST(EaseTest, InOutCurvesArePointSymmetricAboutTheMiddle) {
  // InOutElastic cannot join this list: its table values at 0.25 and 0.75 add up to about 1.0277,
  // not 1.
  for (Ease ease : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
                    Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack, Ease::InOutBounce}) {
    SCOPED_TRACE(static_cast<int>(ease));
    for (float p : {0.1f, 0.2f, 0.35f, 0.45f})
      EXPECT_NEAR(EaseEvaluate(ease, p, 1.0f) + EaseEvaluate(ease, 1.0f - p, 1.0f), 1.0f, 1e-4f);
  }
}

TEST(EaseTest, BackOvershootsAndElasticOscillates) {
  EXPECT_GT(EaseEvaluate(Ease::OutBack, 0.7f, 1.0f), 1.0f);
  EXPECT_LT(EaseEvaluate(Ease::InBack, 0.2f, 1.0f), 0.0f);
  // A larger overshoot goes further.
  EXPECT_GT(EaseEvaluate(Ease::OutBack, 0.7f, 1.0f, 3.0f), EaseEvaluate(Ease::OutBack, 0.7f, 1.0f));
  int crossings = 0;
  // Subtracting 1 turns a pass through the end value into a sign change. The loop stops at 0.99
  // because the curve sits on 1 at the end, where the sign says nothing.
  float previous = EaseEvaluate(Ease::OutElastic, 0.01f, 1.0f) - 1.0f;
  for (int i = 2; i < 100; ++i) {
    const float now = EaseEvaluate(Ease::OutElastic, i / 100.0f, 1.0f) - 1.0f;
    if ((now > 0) != (previous > 0)) ++crossings;
    previous = now;
  }
  EXPECT_GE(crossings, 4);
}

// Time over duration would be 0 / 0 here, so the result must come from a separate case and be
// exactly 1.
TEST(EaseTest, ZeroDurationIsAtTheEnd) { EXPECT_EQ(EaseEvaluate(Ease::OutQuad, 0.0f, 0.0f), 1.0f); }

}  // namespace
