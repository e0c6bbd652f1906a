/*
 * Builds a Bullet sphere from a radius and a scale; both setters report through ShapeChanged.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/physics/BulletMath.h"
#include "engine/physics/ShapeMargins.h"

#include <cmath>

namespace engine {

void SphereCollider::SetCenter(const glm::vec3& value) {
  center_ = value;
  ShapeChanged();
}

void SphereCollider::SetRadius(float value) {
  radius_ = std::abs(value);
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const glm::vec3& scale) const {
  const float s = std::max({scale.x, scale.y, scale.z});
  // Radius 0.5 at scale (1, 3, 2) gives 1.5; radius 0 still gives the minimum extent.
  return std::make_unique<btSphereShape>(std::max(radius_ * s, physics::kMinimumExtent));
}

}  // namespace engine
