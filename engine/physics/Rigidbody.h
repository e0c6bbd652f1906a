#pragma once
// Rigidbody: puts its object under the physics simulation. Its shape is every enabled collider
// on its object and on children without a rigidbody of their own; its trigger colliders add
// no mass and push nothing, but rays see them. A dynamic body is moved by
// the simulation and writes its pose back to the Transform after each fixed step (moving the
// Transform yourself teleports it). A kinematic body follows its Transform instead, also when
// a parent moves it, and pushes the dynamic bodies in its way.
#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <memory>

namespace engine {

class PhysicsWorld;
namespace physics {
struct BodyState;
}

enum class ForceMode {
  Force,           // mass * distance / time^2, applied over the next fixed step
  Acceleration,    // distance / time^2, applied over the next fixed step, ignoring mass
  Impulse,         // mass * distance / time, applied at once
  VelocityChange,  // distance / time, applied at once, ignoring mass
};

class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }
  /// At least 1e-7 kg.
  void SetMass(float kilograms);
  bool isKinematic() const { return isKinematic_; }
  /// Switching either way stops the body: both velocities become zero.
  void SetIsKinematic(bool value);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool value) { useGravity_ = value; }
  /// Linear and angular damping in 1/s (velocity *= 1 / (1 + drag * dt) per step).
  float drag() const { return drag_; }
  void SetDrag(float value);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float value);
  /// Angular speed limit in rad/s (default 7).
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void SetMaxAngularVelocity(float value);
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool value);

  /// World-space velocities. Setting them on a kinematic body has no effect; a kinematic
  /// body reports the velocity the simulation derived from its last move.
  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& value);
  /// Radians per second about each world axis.
  glm::vec3 angularVelocity() const;
  void SetAngularVelocity(const glm::vec3& value);

  /// Ignored on a kinematic body and while the body is not simulated (inactive object).
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  std::unique_ptr<physics::BodyState> state_;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  float maxAngularVelocity_ = 7.0f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  bool freezeRotation_ = false;
};

}  // namespace engine
