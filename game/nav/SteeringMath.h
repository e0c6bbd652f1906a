#pragma once
// The vector and smoothing helpers root-motion steering needs, with the familiar engine's
// semantics: the angle between two directions, turning a vector toward another by at most an
// angle, and critically damped smoothing of a float.
#include <glm/glm.hpp>

namespace steering {

/// Unsigned angle in degrees between two vectors; 0 when either is (nearly) zero.
float Angle(const glm::vec3& from, const glm::vec3& to);

/// Turns `current` toward `target` by at most `maxRadiansDelta` (never past it) while its length
/// moves toward the target's by at most `maxMagnitudeDelta`. Opposite vectors turn about an
/// axis perpendicular to `current` (the up axis for horizontal vectors).
glm::vec3 RotateTowards(const glm::vec3& current, const glm::vec3& target, float maxRadiansDelta,
                        float maxMagnitudeDelta);

/// One step of critically damped smoothing from `current` toward `target` over about
/// `smoothTime` seconds; `velocity` carries the smoothing state between steps. A step of no
/// time changes nothing.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);

}  // namespace steering
