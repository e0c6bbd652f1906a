/*
 * Keeps a capsule's dimensions and builds the matching Bullet shape on request. An accepted setter
 * call goes through ShapeChanged, which marks the built shape as stale.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/physics/BulletMath.h"
#include "engine/physics/ShapeMargins.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <cmath>

namespace engine {

void CapsuleCollider::SetCenter(const glm::vec3& value) {
  center_ = value;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float value) {
  radius_ = std::abs(value);
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
  height_ = std::abs(value);
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  if (axis < 0 || axis > 2 || axis == direction_) return;
  direction_ = axis;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const glm::vec3& scale) const {
  const float axisScale = scale[direction_];
  const float radialScale = std::max(scale[(direction_ + 1) % 3], scale[(direction_ + 2) % 3]);
  const float r = std::max(radius_ * radialScale, physics::kMinimumExtent);
  // Bullet wants the length between the cap centres, not the full height. With height 2, radius
  // 0.5, direction 1 and scale (1, 2, 3), r is 1.5 and the cylinder 4 - 3 = 1. A height below the
  // diameter gives 0, which leaves a sphere.
  const float cylinder = std::max(height_ * axisScale - 2.0f * r, 0.0f);
  switch (direction_) {
    case 0: return std::make_unique<btCapsuleShapeX>(r, cylinder);
    case 2: return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    default: return std::make_unique<btCapsuleShape>(r, cylinder);
  }
}

}  // namespace engine
