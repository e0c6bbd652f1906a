/*
 * Builds the random offsets and segment times of a shake. Times are computed first and scaled to
 * fill the duration, then the points are drawn one after another, each direction depending on the
 * one before. The returning overload only wraps the one that fills a caller's buffers.
 */
#include "engine/tween/Shake.h"

#include "engine/core/Random.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

glm::vec3 FromAngle(float degrees, float magnitude) {
  const float radians = glm::radians(degrees);
  return {magnitude * std::cos(radians), magnitude * std::sin(radians), 0.0f};
}

}  // namespace

ShakePath MakeShakePath(float duration, glm::vec3 strength, int vibrato, float randomness, bool ignoreZAxis,
                        bool vectorBased, bool fadeOut) {
  ShakePath path;
  MakeShakePath(path, duration, strength, vibrato, randomness, ignoreZAxis, vectorBased, fadeOut);
  return path;
}

void MakeShakePath(ShakePath& path, float duration, glm::vec3 strength, int vibrato, float randomness,
                   bool ignoreZAxis, bool vectorBased, bool fadeOut) {
  // The scalar form reads only strength.x.
  float magnitude = vectorBased ? glm::length(strength) : strength.x;
  // The cast truncates: vibrato 10 over 0.25 gives 2 segments, over 1 gives 10.
  const int count = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
  const float decay = magnitude / static_cast<float>(count);

  path.durations.assign(static_cast<std::size_t>(count), 0.0f);
  float sum = 0.0f;
  for (int i = 0; i < count; ++i) {
    const float share = static_cast<float>(i + 1) / static_cast<float>(count);
    path.durations[i] = fadeOut ? duration * share : duration / static_cast<float>(count);
    sum += path.durations[i];
  }
  // Fading out with 4 segments over 1, the raw times .25, .5, .75 and 1 sum to 2.5, so scaling by
  // 0.4 gives .1, .2, .3 and .4.
  const float rescale = sum > 0.0f ? duration / sum : 0.0f;
  for (float& d : path.durations) d *= rescale;

  const glm::vec3 limit = glm::abs(strength);
  float angle = Random::Range(0.0f, 360.0f);
  path.points.assign(static_cast<std::size_t>(count), glm::vec3(0.0f));
  // Stops one short, leaving the last point at zero.
  for (int i = 0; i < count - 1; ++i) {
    if (i > 0) angle = angle - 180.0f + Random::Range(-randomness, randomness);
    glm::quat turn(1.0f, 0.0f, 0.0f, 0.0f);
    if (vectorBased || !ignoreZAxis)
      turn = glm::angleAxis(glm::radians(Random::Range(-randomness, randomness)), glm::vec3(0.0f, 1.0f, 0.0f));
    glm::vec3 point = turn * FromAngle(angle, magnitude);
    if (vectorBased) {
      // Clamping shortens the point, so its length is restored afterwards; a zero vector has no
      // direction and stays zero.
      point = glm::clamp(point, -limit, limit);
      const float length = glm::length(point);
      point = length > 0.0f ? point * (magnitude / length) : glm::vec3(0.0f);
    }
    path.points[i] = point;
    if (fadeOut) magnitude -= decay;
  }
}

}  // namespace engine
