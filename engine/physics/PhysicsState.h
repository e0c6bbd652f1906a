#pragma once
// Internal to engine/physics: the Bullet objects behind a Collider and a Rigidbody, and the
// bookkeeping the world keeps on them. Public headers only forward-declare these structs.
#include "engine/physics/BulletMath.h"

#include <cmath>
#include <memory>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;

namespace physics {

/// Tells the two kinds of Bullet objects apart through btCollisionObject::getUserIndex; the
/// user pointer is the Collider or the Rigidbody.
enum ObjectKind : int { kStaticCollider = 1, kBody = 2 };

/// A pose compared exactly: it only changes when something moved the Transform.
struct Pose {
  glm::vec3 position{NAN};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool operator==(const Pose& other) const = default;
};

struct ColliderState {
  std::unique_ptr<btCollisionShape> shape;    // built for builtScale
  glm::vec3 builtScale{NAN};
  std::unique_ptr<btCollisionObject> object;  // while the collider stands alone (static)
  Rigidbody* body = nullptr;                  // while it moves with a rigidbody
  int childIndex = -1;                        // its place in the body's compound shape
  Pose lastPose;                              // the collider's own pose last given to Bullet
  int layer = 0;                              // its object's layer when it was last filed
  bool inWorld = false;                       // enabled on an active object
  int listIndex = -1;                         // in the world's list of static colliders
};

/// Bullet reads a kinematic body's pose from here at the start of a step and derives its
/// velocity from the change, so a moving kinematic body pushes what it touches.
struct PoseMotionState final : btMotionState {
  btTransform pose = btTransform::getIdentity();
  void getWorldTransform(btTransform& out) const override { out = pose; }
  void setWorldTransform(const btTransform& in) override { pose = in; }
};

struct BodyState {
  std::unique_ptr<btCompoundShape> compound;
  PoseMotionState motion;
  std::unique_ptr<btRigidBody> body;
  std::vector<Collider*> colliders;  // child i of the compound is colliders[i]
  bool inWorld = false;
  int listIndex = -1;
  Pose writtenPose;                  // the Transform's pose after the last write-back
  glm::vec3 stepStartVelocity{0.0f};  // for Collision::relativeVelocity
  btVector3 stepStartOrigin{0, 0, 0};
  float sweepRadius = 0.0f;          // of the sphere swept along fast motion; 0: never swept
};

}  // namespace physics
}  // namespace engine
