/*
 * Stateless vector and scalar helpers that each advance a value by one step. RotateTowards splits
 * a vector into direction and length, turns one and moves the other, then recombines them.
 * SmoothDamp keeps its only state in the caller's velocity, so the same variable must be passed on
 * every step.
 */
#include "game/nav/SteeringMath.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace steering {

namespace {

constexpr float kEpsilon = 1e-5f;

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

// A unit vector perpendicular to n (n is a unit vector).
glm::vec3 Perpendicular(const glm::vec3& n) {
  // Dropping the smaller components keeps the square root at about 0.7 or more; (1, 0, 0) gives
  // (0, 1, 0).
  if (std::abs(n.z) > 0.70710678f) {
    const float k = 1.0f / std::sqrt(n.y * n.y + n.z * n.z);
    return {0.0f, -n.z * k, n.y * k};
  }
  const float k = 1.0f / std::sqrt(n.x * n.x + n.y * n.y);
  return {-n.y * k, n.x * k, 0.0f};
}

}  // namespace

float Angle(const glm::vec3& from, const glm::vec3& to) {
  const float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denominator < 1e-15f) return 0.0f;
  // Rounding can push the quotient just past 1, where acos returns NaN.
  const float cosine = std::clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
  return glm::degrees(std::acos(cosine));
}

glm::vec3 RotateTowards(const glm::vec3& current, const glm::vec3& target, float maxRadiansDelta,
                        float maxMagnitudeDelta) {
  const float currentLength = glm::length(current);
  const float targetLength = glm::length(target);
  if (currentLength > kEpsilon && targetLength > kEpsilon) {
    const glm::vec3 from = current / currentLength;
    const glm::vec3 to = target / targetLength;
    const float cosine = glm::dot(from, to);
    const float length = MoveTowards(currentLength, targetLength, maxMagnitudeDelta);
    // Nearly parallel directions have a cross product near zero, which cannot be normalized into
    // an axis.
    if (cosine > 1.0f - kEpsilon) return to * length;
    glm::vec3 axis;
    float angle;
    if (cosine < -1.0f + kEpsilon) {
      axis = Perpendicular(from);
      angle = static_cast<float>(M_PI);
    } else {
      axis = glm::normalize(glm::cross(from, to));
      angle = std::acos(cosine);
    }
    // A negative maximum turns away, but never further than the opposite direction.
    const float turn = std::min(maxRadiansDelta, angle);
    // With angle pi/2 and a maximum of -3, the turn stops at -pi/2, exactly opposite the target.
    const float clamped = std::max(turn, angle - static_cast<float>(M_PI));
    return glm::angleAxis(clamped, axis) * from * length;
  }
  // One of them is (nearly) zero: only the length can move.
  const glm::vec3 delta = target - current;
  const float distance = glm::length(delta);
  // The zero test prevents a division by zero when maxMagnitudeDelta is negative.
  if (distance <= maxMagnitudeDelta || distance == 0.0f) return target;
  return current + delta / distance * maxMagnitudeDelta;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
  // Written negated so that NaN is rejected too.
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Approximates e^-x: x = 1 gives 1 / 2.715 = 0.368.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float maxChange = maxSpeed * smoothTime;
  const float change = std::clamp(current - target, -maxChange, maxChange);
  // From 0 toward 100 with maxChange 5, this step aims at 5.
  const float shiftedTarget = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = shiftedTarget + (change + temp) * decay;
  // Never overshoot the real target.
  if ((target - current > 0.0f) == (output > target)) {
    output = target;
    // Output already equals target, so velocity becomes zero.
    velocity = (output - target) / deltaTime;
  }
  return output;
}

}  // namespace steering
