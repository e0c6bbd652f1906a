#pragma once
// A capsule along one local axis (`direction` 0 = X, 1 = Y, 2 = Z). `height` is the full
// length including both caps and never less than the diameter. The radius is scaled by the
// larger of the two other axes, the height by the capsule's own axis.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  const glm::vec3& center() const { return center_; }
  void SetCenter(const glm::vec3& value);
  float radius() const { return radius_; }
  void SetRadius(float value);
  float height() const { return height_; }
  void SetHeight(float value);
  int direction() const { return direction_; }
  /// Values outside 0..2 are ignored.
  void SetDirection(int axis);

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) const override;
  glm::vec3 ShapeCenter() const override { return center_; }

 private:
  glm::vec3 center_{0.0f};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
