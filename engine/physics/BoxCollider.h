#pragma once
// An oriented box: `size` is the full edge length on each local axis before scaling.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  const glm::vec3& center() const { return center_; }
  void SetCenter(const glm::vec3& value);
  const glm::vec3& size() const { return size_; }
  /// Negative components count as positive.
  void SetSize(const glm::vec3& value);

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) const override;
  glm::vec3 ShapeCenter() const override { return center_; }

 private:
  glm::vec3 center_{0.0f};
  glm::vec3 size_{1.0f};
};

}  // namespace engine
