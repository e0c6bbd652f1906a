/*
 * Static front of the physics world: each call ends in the PhysicsWorld instance, and the Ray
 * overloads unpack their ray and go through the vector ones.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
  return PhysicsWorld::Instance().Raycast(origin, direction, maxDistance, layerMask, &hit);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask) {
  // The null hit pointer marks a plain yes-or-no query.
  return PhysicsWorld::Instance().Raycast(origin, direction, maxDistance, layerMask, nullptr);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
  return Raycast(ray.origin, ray.direction, maxDistance, layerMask);
}

void Physics::SyncTransforms() { PhysicsWorld::Instance().SyncTransforms(); }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  // The sense flips here, because the world stores which layers collide: ignore = true becomes
  // collide = false.
  PhysicsWorld::Instance().SetLayerCollision(layer1, layer2, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  // LayersCollide indexes and shifts by these numbers unchecked, so the range test must come
  // first; layer 40 short-circuits to false.
  const bool valid = layer1 >= 0 && layer1 < 32 && layer2 >= 0 && layer2 < 32;
  return valid && !PhysicsWorld::Instance().LayersCollide(layer1, layer2);
}

}  // namespace engine
