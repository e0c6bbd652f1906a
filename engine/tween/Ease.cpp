/*
 * Maps elapsed time to an eased fraction, without keeping any state. EaseEvaluate normalizes the
 * time once, derives shifted forms of it for the Out and InOut curves, and picks a formula by
 * ease. Bounce and Elastic go to the helpers above it; Elastic gets the raw time and duration
 * because its period is in seconds.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

// All curves below take p = time / duration in [0, 1].

float OutBounce(float p) {
  // Four parabolas share the factor 7.5625, which is 2.75 squared, so each reaches 1 where the
  // next begins: here at p = 1/2.75. The later ones dip to 0.75, 0.9375 and 0.984375, and the last
  // ends on 1 at p = 1.
  if (p < 1.0f / 2.75f) return 7.5625f * p * p;
  if (p < 2.0f / 2.75f) {
    p -= 1.5f / 2.75f;
    return 7.5625f * p * p + 0.75f;
  }
  if (p < 2.5f / 2.75f) {
    p -= 2.25f / 2.75f;
    return 7.5625f * p * p + 0.9375f;
  }
  p -= 2.625f / 2.75f;
  return 7.5625f * p * p + 0.984375f;
}

// OutBounce mirrored in both time and value, so p = 0 gives 1 - 1 = 0.
float InBounce(float p) { return 1.0f - OutBounce(1.0f - p); }

float InOutBounce(float p) {
  // Each half runs a full bounce at double speed and half height: p = 0.25 gives InBounce(0.5) *
  // 0.5, about 0.117.
  if (p < 0.5f) return InBounce(p * 2.0f) * 0.5f;
  return OutBounce(p * 2.0f - 1.0f) * 0.5f + 0.5f;
}

// Phase shift of the Elastic eases; an amplitude below 1 becomes 1.
float ElasticShift(float& amplitude, float period) {
  // asin has no real result above 1, so a smaller amplitude is raised, also in the caller through
  // the reference. A quarter period is what the formula below gives for amplitude 1.
  if (amplitude < 1.0f) {
    amplitude = 1.0f;
    return period / 4.0f;
  }
  return period / kTwoPi * std::asin(1.0f / amplitude);
}

// The Elastic eases work in seconds, as the library's equations do: the period scales with
// the duration.
float InElastic(float t, float d, float amplitude, float period) {
  // The ends return exact values; the formula would leave a remnant of about 2^-10 here.
  if (t == 0.0f) return 0.0f;
  const float p = t / d;
  if (p == 1.0f) return 1.0f;
  // The default must be set before ElasticShift, which scales with the period: a 2 second tween
  // gets 0.6 seconds.
  if (period == 0.0f) period = d * 0.3f;
  const float shift = ElasticShift(amplitude, period);
  const float q = p - 1.0f;
  return -(amplitude * std::pow(2.0f, 10.0f * q) * std::sin((q * d - shift) * kTwoPi / period));
}

float OutElastic(float t, float d, float amplitude, float period) {
  if (t == 0.0f) return 0.0f;
  const float p = t / d;
  if (p == 1.0f) return 1.0f;
  if (period == 0.0f) period = d * 0.3f;
  const float shift = ElasticShift(amplitude, period);
  return amplitude * std::pow(2.0f, -10.0f * p) * std::sin((p * d - shift) * kTwoPi / period) + 1.0f;
}

float InOutElastic(float t, float d, float amplitude, float period) {
  if (t == 0.0f) return 0.0f;
  // Here p runs from 0 to 2, and both halves meet at 0.5 when p is 1.
  const float p = t / (d * 0.5f);
  if (p == 2.0f) return 1.0f;
  if (period == 0.0f) period = d * (0.3f * 1.5f);
  const float shift = ElasticShift(amplitude, period);
  const float q = p - 1.0f;
  const float wave = std::sin((q * d - shift) * kTwoPi / period);
  if (p < 1.0f) return -0.5f * (amplitude * std::pow(2.0f, 10.0f * q) * wave);
  return amplitude * std::pow(2.0f, -10.0f * q) * wave * 0.5f + 1.0f;
}

}  // namespace

float EaseEvaluate(Ease ease, float t, float d, float s, float period) {
  // An empty duration counts as finished, which also avoids dividing by zero. The time is not
  // clamped: outside [0, d] the Circ roots can become NaN.
  if (d <= 0.0f) return 1.0f;
  const float p = t / d;
  const float q = p - 1.0f;  // for the Out curves
  const float h = p * 2.0f;  // for the InOut curves: first half below 1
  // Runs from -1 to 0 over the second half, as q does over the whole curve, so powers of it fade
  // to zero at the end.
  const float g = h - 2.0f;  // and the second half
  switch (ease) {
    case Ease::Linear: return p;
    case Ease::InSine: return 1.0f - std::cos(p * kHalfPi);
    case Ease::OutSine: return std::sin(p * kHalfPi);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * p) - 1.0f);
    case Ease::InQuad: return p * p;
    case Ease::OutQuad: return -p * (p - 2.0f);
    case Ease::InOutQuad:
      if (h < 1.0f) return 0.5f * h * h;
      return -0.5f * ((h - 1.0f) * (h - 3.0f) - 1.0f);
    case Ease::InCubic: return p * p * p;
    case Ease::OutCubic: return q * q * q + 1.0f;
    case Ease::InOutCubic:
      if (h < 1.0f) return 0.5f * h * h * h;
      return 0.5f * (g * g * g + 2.0f);
    case Ease::InQuart: return p * p * p * p;
    // An even power loses the sign of q, hence the negation that the cubic and quintic forms do
    // without.
    case Ease::OutQuart: return -(q * q * q * q - 1.0f);
    case Ease::InOutQuart:
      if (h < 1.0f) return 0.5f * h * h * h * h;
      return -0.5f * (g * g * g * g - 2.0f);
    case Ease::InQuint: return p * p * p * p * p;
    case Ease::OutQuint: return q * q * q * q * q + 1.0f;
    case Ease::InOutQuint:
      if (h < 1.0f) return 0.5f * h * h * h * h * h;
      return 0.5f * (g * g * g * g * g + 2.0f);
    case Ease::InExpo: return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (p - 1.0f));
    case Ease::OutExpo: return t == d ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * p);
    case Ease::InOutExpo:
      if (t == 0.0f) return 0.0f;
      if (t == d) return 1.0f;
      if (h < 1.0f) return 0.5f * std::pow(2.0f, 10.0f * (h - 1.0f));
      return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (h - 1.0f)));
    case Ease::InCirc: return -(std::sqrt(1.0f - p * p) - 1.0f);
    case Ease::OutCirc: return std::sqrt(1.0f - q * q);
    case Ease::InOutCirc:
      if (h < 1.0f) return -0.5f * (std::sqrt(1.0f - h * h) - 1.0f);
      return 0.5f * (std::sqrt(1.0f - g * g) + 1.0f);
    case Ease::InElastic: return InElastic(t, d, s, period);
    case Ease::OutElastic: return OutElastic(t, d, s, period);
    case Ease::InOutElastic: return InOutElastic(t, d, s, period);
    // Negative until p passes s / (s + 1), about 0.63 by default; p = 0.5 gives about -0.088.
    case Ease::InBack: return p * p * ((s + 1.0f) * p - s);
    case Ease::OutBack: return q * q * ((s + 1.0f) * q + s) + 1.0f;
    case Ease::InOutBack: {
      const float k = s * 1.525f;
      if (h < 1.0f) return 0.5f * (h * h * ((k + 1.0f) * h - k));
      return 0.5f * (g * g * ((k + 1.0f) * g + k) + 2.0f);
    }
    case Ease::InBounce: return InBounce(p);
    case Ease::OutBounce: return OutBounce(p);
    case Ease::InOutBounce: return InOutBounce(p);
  }
  // Reached just for a value outside the enum, which is treated as linear.
  return p;
}

}  // namespace engine
