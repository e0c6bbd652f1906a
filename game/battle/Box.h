#pragma once
// Box: the capture box in the player's hand, one per player at a time (the data asset's `box`
// template). It belongs to one roster slot and holds one monster type, or none.
//
//   { "type": "Box", "meshRenderer": {"ref": "ShakeNode/Shell"},
//     "monsterNode": {"ref": "ShakeNode/MonsterNode"}, "rg": {"ref": ""}, "col": {"ref": ""},
//     "shakeNode": {"ref": "ShakeNode"} }
//
// The box is drawn by one renderer with two materials (the shell, and the band as a part); the
// second one is tinted by SetState (white at 0.7 opacity when empty, the type's colour when
// filled).
//
// Held: the rigid body is kinematic and the collider off. ThrowIt(dir) leaves the hand for the
// player's parent, starting at the pose of the player's throw node (the hand's pose when it has
// none), pushes with dir x 15 and spins at 10 rad/s about X; after 3 s it flies back, growing or
// shrinking back to the size it had in the hand on the way. A filled box whose first contact is
// the ground ("Plane") casts a ray straight down on the layer "Plane" and releases its monster
// where the ray hits; any other contact, or a ray that hits nothing, sends it back (a 0.3-s jump
// into the hand). An empty box never releases anything. Only the first contact of a physics
// step counts: the others of that step find the box already on its way back, or gone.
//
// Events (GameEvents): boxThrown from ThrowIt, boxLanded and rosterChanged on a landing that
// released a monster, boxReturned when the jump back into the hand completes.
//
// A box the player no longer holds (a new box was taken while this one was away) releases
// nothing and never comes back: its next contact or its return removes it, so the hand and
// the player's usingBox keep the new box. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>

namespace engine {
class Collider;
class MeshRenderer;
class Rigidbody;
class Transform;
}  // namespace engine
class Player;

class Box : public engine::Behaviour {
 public:
  engine::Ref<engine::MeshRenderer> meshRenderer;  // two materials; SetState tints materials[1]
  engine::Ref<engine::Transform> monsterNode;
  engine::Ref<engine::Rigidbody> rg;
  engine::Ref<engine::Collider> col;
  std::string monsterID;
  std::int32_t index = 0;
  engine::Ref<engine::Transform> shakeNode;
  bool canBorn = true;
  bool isThrowing = false;
  engine::Ref<Player> player;  // whose box it is; set by Player::TakeBox

  void SetState(const std::string& id, std::int32_t index);
  void ThrowIt(glm::vec3 dir);
  void BackToPlayer();
  void SetShake(bool can);

  void OnCollisionEnter(const engine::Collision& collision) override;

  /// True when the player holds another box (or none) while this one still exists.
  bool IsLeftBehind() const;

  /// The colour of the second material.
  glm::vec4 SecondMaterialColor() const;

 private:
  glm::vec3 heldScale_{1.0f};  // the local scale it had in the hand, restored when it comes back
};

void RegisterBox();
