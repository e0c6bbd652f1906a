// The layer collision matrix inside the physics world. Bullet has a 16-bit group/mask pair per
// object, which the world already spends on static/kinematic filing, and a body here is one
// object for all of its colliders, which may sit on several layers. So the matrix is applied by
// two filters of our own instead:
//   - a broadphase filter: two objects pair only if some layer of one collides with some layer
//     of the other;
//   - Bullet's compound child-pair callbacks: within a pair, a collider of a body meets a
//     collider of the other object only if their two layers collide.
// A pair's contact points outlive a filter that would now refuse it, so a change of the matrix
// or of a collider's layer files the objects concerned again, which drops their pairs.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

namespace engine {

namespace {

bool ValidLayer(int layer) { return layer >= 0 && layer < LayerMask::kLayerCount; }

// A layer outside 0..31 counts as Default.
std::uint32_t Bit(int layer) { return ValidLayer(layer) ? 1u << layer : 1u; }

class LayerPairFilter final : public btOverlapFilterCallback {
 public:
  explicit LayerPairFilter(const PhysicsWorld& world) : world_(world) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    // Bullet's own group/mask test, which a filter callback replaces.
    if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
        (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0)
      return false;
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    return !a || !b || world_.ObjectsMayCollide(*a, *b);
  }

 private:
  const PhysicsWorld& world_;
};

// Shapes carry their collider as user pointer (PhysicsWorld::RebuildShape); a shape without
// one (an empty compound) is left to collide.
bool ChildShapesMayCollide(const btCollisionShape* a, const btCollisionShape* b) {
  const auto* ca = a ? static_cast<const Collider*>(a->getUserPointer()) : nullptr;
  const auto* cb = b ? static_cast<const Collider*>(b->getUserPointer()) : nullptr;
  return !ca || !cb || PhysicsWorld::Instance().CollidersMayCollide(*ca, *cb);
}

}  // namespace

void PhysicsWorld::InstallLayerFilters() {
  pairFilter_ = std::make_unique<LayerPairFilter>(*this);
  world_->getPairCache()->setOverlapFilterCallback(pairFilter_.get());
  gCompoundChildShapePairCallback = &ChildShapesMayCollide;
  gCompoundCompoundChildShapePairCallback = &ChildShapesMayCollide;
}

void PhysicsWorld::RefreshLayerMatrix() {
  const unsigned generation = LayerMask::SettingsGeneration();
  if (layerMatrixRead_ && generation == layerSettingsGeneration_) return;
  layerMatrix_ = LayerMask::SettingsCollisionMatrix();
  layerSettingsGeneration_ = generation;
  layerMatrixRead_ = true;
  RefileAll();
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (!ValidLayer(a) || !ValidLayer(b)) {
    Log::Error("IgnoreLayerCollision: layer numbers must be between 0 and 31 (got " + std::to_string(a) + " and " +
               std::to_string(b) + ")");
    return;
  }
  RefreshLayerMatrix();
  if (LayersCollide(a, b) == collide) return;
  auto set = [collide](std::uint32_t& row, int layer) {
    if (collide) row |= 1u << layer;
    else row &= ~(1u << layer);
  };
  set(layerMatrix_[static_cast<std::size_t>(a)], b);
  set(layerMatrix_[static_cast<std::size_t>(b)], a);
  RefileAll();
}

bool PhysicsWorld::LayersCollide(int a, int b) {
  RefreshLayerMatrix();
  return (layerMatrix_[static_cast<std::size_t>(a)] >> b & 1u) != 0;
}

std::uint32_t PhysicsWorld::LayerBits(const btCollisionObject& object) const {
  switch (object.getUserIndex()) {
    case physics::kStaticCollider:
      return Bit(static_cast<const Collider*>(object.getUserPointer())->gameObject().layer);
    case physics::kBody: {
      std::uint32_t bits = 0;
      for (const Collider* c : static_cast<const Rigidbody*>(object.getUserPointer())->state_->colliders)
        bits |= Bit(c->gameObject().layer);
      return bits;
    }
    default:
      return ~0u;
  }
}

bool PhysicsWorld::LayerBitsMeet(std::uint32_t a, std::uint32_t b) const {
  for (int layer = 0; layer < LayerMask::kLayerCount; ++layer)
    if ((a >> layer & 1u) && (layerMatrix_[static_cast<std::size_t>(layer)] & b)) return true;
  return false;
}

bool PhysicsWorld::ObjectsMayCollide(const btCollisionObject& a, const btCollisionObject& b) const {
  return !layerMatrixRead_ || LayerBitsMeet(LayerBits(a), LayerBits(b));
}

bool PhysicsWorld::CollidersMayCollide(const Collider& a, const Collider& b) const {
  return !layerMatrixRead_ || LayerBitsMeet(Bit(a.gameObject().layer), Bit(b.gameObject().layer));
}

bool PhysicsWorld::ColliderMayCollide(const Collider& collider, const btCollisionObject& object) const {
  return !layerMatrixRead_ || LayerBitsMeet(Bit(collider.gameObject().layer), LayerBits(object));
}

void PhysicsWorld::RefileAll() {
  for (Collider* c : statics_) RefreshStatic(*c);
  for (Rigidbody* body : bodies_) {
    btRigidBody& rb = *body->state_->body;
    if (!rb.getBroadphaseHandle()) continue;
    world_->removeRigidBody(&rb);
    world_->addRigidBody(&rb);
    if (!body->isKinematic_) rb.activate(true);  // it may have been asleep on what it now passes through
  }
}

}  // namespace engine
