/*
 * Ties a collider's component life cycle to the physics world: enabling adds it, disabling removes
 * it, and trigger or shape changes are reported only while state_->inWorld is set.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::Collider() : state_(std::make_unique<physics::ColliderState>()) {}

Collider::~Collider() {
  // Normally OnDisable has taken the collider out of the world already.
  if (state_->inWorld) PhysicsWorld::Instance().RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool value) {
  if (isTrigger_ == value) return;
  isTrigger_ = value;
  if (state_->inWorld) PhysicsWorld::Instance().ColliderChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return state_->body; }

void Collider::OnEnable() { PhysicsWorld::Instance().AddCollider(*this); }

void Collider::OnDisable() { PhysicsWorld::Instance().RemoveCollider(*this); }

void Collider::OnTransformParentChanged() { PhysicsWorld::Instance().ColliderReparented(*this); }

void Collider::ShapeChanged() {
  // NaN is unequal to every scale, itself included. It is set even outside the world, so a change
  // made while disabled is not lost.
  state_->builtScale = glm::vec3(NAN);  // forces a rebuild
  if (state_->inWorld) PhysicsWorld::Instance().ColliderChanged(*this);
}

}  // namespace engine
