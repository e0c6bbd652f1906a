/*
 * Wraps one Bullet body, created with the component, handed to the world by OnEnable and taken out
 * by OnDisable. Velocities live in the Bullet body, so they can be read and set while it is out of
 * the world, whereas forces and torques are dropped then. Mass, kinematic and freeze changes are
 * passed on through BodyChanged; drag and the angular limit are just stored here.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

namespace engine {

using physics::ToBt;
using physics::ToGlm;

// The body keeps raw pointers to the motion state and the compound, so both must exist first and
// outlive it. mass_ is already 1 here, because default member initialisers run before this block.
Rigidbody::Rigidbody() : state_(std::make_unique<physics::BodyState>()) {
  physics::BodyState& s = *state_;
  s.compound = std::make_unique<btCompoundShape>();
  btRigidBody::btRigidBodyConstructionInfo info(mass_, &s.motion, s.compound.get(), btVector3(0.1f, 0.1f, 0.1f));
  s.body = std::make_unique<btRigidBody>(info);
  s.body->setUserPointer(this);
  // The ray test accepts a body by this tag and then checks its colliders one by one.
  s.body->setUserIndex(physics::kBody);
}

Rigidbody::~Rigidbody() {
  // Normally OnDisable has taken the body out of the world already.
  if (state_->inWorld) PhysicsWorld::Instance().RemoveRigidbody(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Instance().AddRigidbody(*this); }

void Rigidbody::OnDisable() { PhysicsWorld::Instance().RemoveRigidbody(*this); }

void Rigidbody::SetMass(float kilograms) {
  // Bullet takes mass 0 to mean a static body, so zero and negative values are raised to 1e-7.
  mass_ = std::max(kilograms, 1e-7f);
  PhysicsWorld::Instance().BodyChanged(*this);
}

void Rigidbody::SetIsKinematic(bool value) {
  if (isKinematic_ == value) return;
  isKinematic_ = value;
  state_->body->setLinearVelocity(btVector3(0, 0, 0));
  state_->body->setAngularVelocity(btVector3(0, 0, 0));
  state_->body->clearForces();
  PhysicsWorld::Instance().BodyChanged(*this);
}

void Rigidbody::SetDrag(float value) { drag_ = std::max(value, 0.0f); }

void Rigidbody::SetAngularDrag(float value) { angularDrag_ = std::max(value, 0.0f); }

void Rigidbody::SetMaxAngularVelocity(float value) { maxAngularVelocity_ = std::max(value, 0.0f); }

void Rigidbody::SetFreezeRotation(bool value) {
  if (freezeRotation_ == value) return;
  freezeRotation_ = value;
  PhysicsWorld::Instance().BodyChanged(*this);
}

glm::vec3 Rigidbody::velocity() const { return ToGlm(state_->body->getLinearVelocity()); }

void Rigidbody::SetVelocity(const glm::vec3& value) {
  if (isKinematic_) return;
  state_->body->setLinearVelocity(ToBt(value));
  state_->body->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const { return ToGlm(state_->body->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(const glm::vec3& value) {
  if (isKinematic_ || freezeRotation_) return;
  glm::vec3 w = value;
  const float speed = glm::length(w);
  // Scaling keeps the direction: (0, 14, 0) with a limit of 7 becomes (0, 7, 0). The limit is at
  // least 0, so a zero speed never gets here to be divided by.
  if (speed > maxAngularVelocity_) w *= maxAngularVelocity_ / speed;
  state_->body->setAngularVelocity(ToBt(w));
  state_->body->activate(true);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (isKinematic_ || !state_->inWorld) return;
  btRigidBody& rb = *state_->body;
  rb.activate(true);
  switch (mode) {
    case ForceMode::Force: rb.applyCentralForce(ToBt(force)); break;
    // Bullet divides a force by the mass, so multiplying first cancels it: 3 m/s² on 2 kg goes in
    // as 6 N.
    case ForceMode::Acceleration: rb.applyCentralForce(ToBt(force * mass_)); break;
    case ForceMode::Impulse: rb.applyCentralImpulse(ToBt(force)); break;
    case ForceMode::VelocityChange: rb.setLinearVelocity(rb.getLinearVelocity() + ToBt(force)); break;
  }
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  if (isKinematic_ || freezeRotation_ || !state_->inWorld) return;
  btRigidBody& rb = *state_->body;
  rb.activate(true);
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: rb.applyTorque(t); break;
    // Inverting the inverse tensor gives the world inertia, which turns an angular acceleration
    // into a torque.
    case ForceMode::Acceleration: rb.applyTorque(rb.getInvInertiaTensorWorld().inverse() * t); break;
    case ForceMode::Impulse: rb.applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: rb.setAngularVelocity(rb.getAngularVelocity() + t); break;
  }
}

bool Rigidbody::IsSleeping() const {
  return state_->inWorld && !isKinematic_ && state_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
  if (!isKinematic_) state_->body->activate(true);
}

}  // namespace engine
