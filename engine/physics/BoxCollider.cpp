#include "engine/physics/BoxCollider.h"

#include "engine/physics/BulletMath.h"
#include "engine/physics/ShapeMargins.h"

#include <algorithm>

namespace engine {

void BoxCollider::SetCenter(const glm::vec3& value) {
  center_ = value;
  ShapeChanged();
}

void BoxCollider::SetSize(const glm::vec3& value) {
  size_ = glm::abs(value);
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const glm::vec3& scale) const {
  const glm::vec3 half = glm::max(size_ * scale * 0.5f, glm::vec3(physics::kMinimumExtent));
  auto box = std::make_unique<btBoxShape>(physics::ToBt(half));
  // btBoxShape keeps its outer extents when the margin changes; small boxes need a small one.
  box->setMargin(physics::MarginFor(std::min({half.x, half.y, half.z})));
  return box;
}

}  // namespace engine
