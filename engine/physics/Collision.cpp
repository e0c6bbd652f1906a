/*
 * Resolves the other object of a contact through the collider Ref on each call, so a destroyed
 * collider yields nullptr.
 */
#include "engine/physics/Collision.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

GameObject* Collision::gameObject() const {
  Collider* c = collider.get();
  return c ? &c->gameObject() : nullptr;
}

Rigidbody* Collision::rigidbody() const {
  Collider* c = collider.get();
  return c ? c->attachedRigidbody() : nullptr;
}

Transform* Collision::transform() const {
  // The body may sit on a parent, so its Transform wins over the collider's.
  if (Rigidbody* body = rigidbody()) return &body->transform();
  Collider* c = collider.get();
  return c ? &c->transform() : nullptr;
}

}  // namespace engine
