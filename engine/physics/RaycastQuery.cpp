// Physics::Raycast on Bullet: the nearest hit of one segment through the world, filtered by
// layer, skipping the backs of mesh triangles. Bullet's convex ray test already reports no
// hit for a shape that contains the ray's origin (the tests hold it to that).
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cmath>

namespace engine {

using physics::ToBt;
using physics::ToGlm;

namespace {

bool OnLayer(const Collider& collider, int layerMask) {
  const int layer = collider.gameObject().layer;
  return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u) != 0;
}

// Checks only the layer against the mask. Bullet's default also ties rays to the contact
// filter groups, which have nothing to do with layers.
struct LayerRayCallback final : btCollisionWorld::ClosestRayResultCallback {
  LayerRayCallback(const btVector3& from, const btVector3& to, int layerMask)
      : ClosestRayResultCallback(from, to), mask(layerMask) {
    m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object->getUserIndex() == physics::kStaticCollider) {
      const Collider* c = PhysicsWorld::ColliderOf(object, -1);
      return c && OnLayer(*c, mask);
    }
    return object->getUserIndex() == physics::kBody;  // its colliders are checked one by one
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    // For a body's compound the part is the child index; for a mesh, the triangle.
    const int part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = PhysicsWorld::ColliderOf(result.m_collisionObject, part);
    if (!c || !OnLayer(*c, mask)) return m_closestHitFraction;
    collider = c;
    triangle = result.m_collisionObject->getUserIndex() == physics::kStaticCollider ? part : -1;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
  }

  int mask;
  Collider* collider = nullptr;
  int triangle = -1;
};

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                           RaycastHit* hit) {
  if (Physics::autoSyncTransforms) SyncTransforms();
  const float length = glm::length(direction);
  if (!(length > 1e-12f) || !(maxDistance > 0.0f) || !Finite(origin) || !Finite(direction)) return false;
  if (world_->getNumCollisionObjects() == 0) return false;
  const glm::vec3 unit = direction / length;

  // Bullet casts finite segments: an unlimited ray ends just past the far corner of the world.
  btVector3 lo, hi;
  broadphase_->getBroadphaseAabb(lo, hi);
  const glm::vec3 far = glm::max(glm::abs(origin - ToGlm(lo)), glm::abs(ToGlm(hi) - origin));
  const float distance = std::min(maxDistance, glm::length(far) + 1.0f);

  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + unit * distance);
  LayerRayCallback callback(from, to, layerMask);
  world_->rayTest(from, to, callback);
  if (!callback.hasHit() || !callback.collider) return false;
  if (hit) {
    hit->collider = Ref<Collider>(callback.collider);
    hit->point = ToGlm(callback.m_hitPointWorld);
    const glm::vec3 n = ToGlm(callback.m_hitNormalWorld);
    hit->normal = glm::dot(n, n) > 0.0f ? glm::normalize(n) : n;
    hit->distance = callback.m_closestHitFraction * distance;
    hit->triangleIndex = callback.triangle;
  }
  return true;
}

}  // namespace engine
