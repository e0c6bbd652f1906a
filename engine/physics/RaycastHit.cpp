/*
 * Looks up a hit's body and Transform through its collider at each call, so answers can change
 * after the cast.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Rigidbody* RaycastHit::rigidbody() const {
  Collider* c = collider.get();
  return c ? c->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
  // For a child's collider this gives the parent body's Transform.
  if (Rigidbody* body = rigidbody()) return &body->transform();
  Collider* c = collider.get();
  return c ? &c->transform() : nullptr;
}

}  // namespace engine
