#pragma once
// A ray in world space (the camera's screen-point rays, the physics ray casts).
#include <glm/glm.hpp>

namespace engine {

struct Ray {
  Ray() = default;
  /// The direction is normalised.
  Ray(const glm::vec3& o, const glm::vec3& d) : origin(o), direction(glm::normalize(d)) {}
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

}  // namespace engine
