#pragma once
// Collider: the shape of an object for contacts and ray casts. A collider moves with the
// nearest Rigidbody on its object or a parent; without one it is static (it still follows its
// Transform, synced before every physics step). A disabled collider, or one on an inactive
// object, has no contacts and no ray hits. Shapes are scaled by the Transform's lossy scale.
#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <memory>

class btCollisionShape;

namespace engine {

class Rigidbody;
class PhysicsWorld;
namespace physics {
struct ColliderState;
}

class Collider : public Behaviour {
 public:
  ~Collider() override;

  /// A trigger takes part in ray casts but has no contact response and no OnCollisionEnter.
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool value);

  /// The rigidbody this collider moves with, or nullptr for a static collider (also while the
  /// collider is disabled).
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;
  /// Moved out of its rigidbody's hierarchy, or into another's: it joins the body now nearest.
  void OnTransformParentChanged() override;

 protected:
  Collider();
  /// The Bullet shape for the given absolute scale, centred on the shape's own origin.
  virtual std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) const = 0;
  /// Offset of the shape from the object's origin, in the object's local space.
  virtual glm::vec3 ShapeCenter() const { return glm::vec3(0.0f); }
  /// True for shapes that never move with a rigidbody (triangle meshes).
  virtual bool AlwaysStatic() const { return false; }
  /// Subclasses call this when a parameter of the shape changed.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  std::unique_ptr<physics::ColliderState> state_;
  bool isTrigger_ = false;
};

}  // namespace engine
