#pragma once
// The result of a ray cast: what was hit, where, and how far along the ray.
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

#include <glm/glm.hpp>

namespace engine {

class Rigidbody;
class Transform;

struct RaycastHit {
  /// Empty once the collider is destroyed.
  Ref<Collider> collider;
  glm::vec3 point{0.0f};
  /// Unit surface normal at the hit point, facing the ray's origin side.
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
  /// The triangle hit on a MeshCollider, -1 otherwise.
  int triangleIndex = -1;

  /// The collider's rigidbody, or nullptr.
  Rigidbody* rigidbody() const;
  /// The rigidbody's Transform when there is one, else the collider's; nullptr when gone.
  Transform* transform() const;
};

}  // namespace engine
