#pragma once
// What OnCollisionEnter receives: the collider touched, the contact points and how fast the
// two objects met. Seen from the receiving object: `collider` is the other one, contact
// normals point from the other object towards this one.
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  /// Distance between the shapes at this point; zero or negative while touching.
  float separation = 0.0f;
  Ref<Collider> thisCollider;
  Ref<Collider> otherCollider;
};

struct Collision {
  /// The other collider; empty once it is destroyed.
  Ref<Collider> collider;
  /// The other object's velocity minus this object's, as they were when the step began.
  glm::vec3 relativeVelocity{0.0f};
  /// Total impulse the contact applied to this object during the step.
  glm::vec3 impulse{0.0f};
  std::vector<ContactPoint> contacts;

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<std::size_t>(index)); }
  /// The other collider's object, its rigidbody (or nullptr), and the rigidbody's Transform
  /// when there is one, else the collider's. All nullptr once the collider is gone.
  GameObject* gameObject() const;
  Rigidbody* rigidbody() const;
  Transform* transform() const;
};

}  // namespace engine
