#pragma once
// Box: the capture box in the player's hand, one per player at a time (the data asset's `box`
// template). It belongs to one roster slot and holds one monster type, or none.
//
//   { "type": "Box", "meshRenderer": {"ref": "Shell"}, "tintRenderer": {"ref": "Shell/Band"},
//     "monsterNode": {"ref": "ShakeNode/MonsterNode"}, "rg": {"ref": ""}, "col": {"ref": ""},
//     "shakeNode": {"ref": "ShakeNode"} }
//
// The box is drawn with two materials; the second one is tinted by SetState (white at 0.7
// opacity when empty, the type's colour when filled). A mesh renderer draws one colour, so the
// second material is a part of its own, `tintRenderer`, a child of the shell.
//
// Held: the rigid body is kinematic and the collider off. ThrowIt(dir) leaves the hand (keeping
// the world pose, under the player's parent), pushes with dir x 15 and spins at 10 rad/s about
// X; after 3 s it flies back. A filled box whose first contact is the ground ("Plane") casts a
// ray straight down on the layer "Plane" and releases its monster where the ray hits; any other
// contact, or a ray that hits nothing, sends it back (a 0.3-s jump into the hand). An empty box
// never releases anything. Main thread only.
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

class Box : public engine::Behaviour {
 public:
  engine::Ref<engine::MeshRenderer> meshRenderer;  // the first material
  engine::Ref<engine::MeshRenderer> tintRenderer;  // the second material (index 1)
  engine::Ref<engine::Transform> monsterNode;
  engine::Ref<engine::Rigidbody> rg;
  engine::Ref<engine::Collider> col;
  std::string monsterID;
  std::int32_t index = 0;
  engine::Ref<engine::Transform> shakeNode;
  bool canBorn = true;
  bool isThrowing = false;

  void SetState(const std::string& id, std::int32_t index);
  void ThrowIt(glm::vec3 dir);
  void BackToPlayer();
  void SetShake(bool can);

  void OnCollisionEnter(const engine::Collision& collision) override;

  /// The colour of the second material.
  glm::vec4 SecondMaterialColor() const;
};

void RegisterBox();
