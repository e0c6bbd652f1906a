#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace engine {

using physics::Pose;
using physics::ToBt;
using physics::ToGlm;

namespace {

constexpr float kFriction = 0.6f;
// Child poses are recomputed from moving Transforms every step; rounding noise below this is
// not a move.
constexpr float kChildPoseTolerance = 1e-5f;

btTransform ToBtTransform(const Pose& p) { return ToBt(p.position, p.rotation); }

Pose TransformPose(const Transform& t) { return {t.position(), t.rotation()}; }

bool Near(const Pose& a, const Pose& b) {
  const glm::vec3 d = a.position - b.position;
  return glm::dot(d, d) <= kChildPoseTolerance * kChildPoseTolerance &&
         std::abs(glm::dot(a.rotation, b.rotation)) >= 1.0f - kChildPoseTolerance;
}

glm::vec3 AbsoluteScale(const Transform& t) { return glm::abs(t.lossyScale()); }

// Bullet's contact response is per object, and a body's colliders are the children of one
// compound. A trigger child must push nothing, so the contacts it makes are dropped before the
// solver sees them. Each child of a compound gets manifolds of its own, so one point tells.
class TriggerFilteringSolver final : public btSequentialImpulseConstraintSolver {
 protected:
  void convertContacts(btPersistentManifold** manifolds, int count, const btContactSolverInfo& info) override {
    kept_.clear();
    for (int i = 0; i < count; ++i)
      if (!OnTrigger(*manifolds[i])) kept_.push_back(manifolds[i]);
    btSequentialImpulseConstraintSolver::convertContacts(kept_.data(), static_cast<int>(kept_.size()), info);
  }

 private:
  static bool OnTrigger(const btPersistentManifold& m) {
    if (m.getNumContacts() == 0) return false;
    const btManifoldPoint& p = m.getContactPoint(0);
    const Collider* c0 = PhysicsWorld::ColliderOf(m.getBody0(), p.m_index0);
    const Collider* c1 = PhysicsWorld::ColliderOf(m.getBody1(), p.m_index1);
    return (c0 && c0->isTrigger()) || (c1 && c1->isTrigger());
  }

  std::vector<btPersistentManifold*> kept_;
};

// The local bounds of a body's solid (non-trigger) colliders; false when it has none.
bool SolidBounds(const physics::BodyState& bs, btVector3& lo, btVector3& hi) {
  bool any = false;
  for (std::size_t i = 0; i < bs.colliders.size(); ++i) {
    if (bs.colliders[i]->isTrigger()) continue;
    btVector3 childLo, childHi;
    const int child = static_cast<int>(i);
    bs.compound->getChildShape(child)->getAabb(bs.compound->getChildTransform(child), childLo, childHi);
    if (!any) {
      lo = childLo;
      hi = childHi;
      any = true;
    } else {
      lo.setMin(childLo);
      hi.setMax(childHi);
    }
  }
  return any;
}

}  // namespace

PhysicsWorld& PhysicsWorld::Instance() { return Engine::System<PhysicsWorld>(); }

PhysicsWorld::PhysicsWorld()
    : EngineSystem(FramePhase::Physics),
      configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<TriggerFilteringSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get())) {
  world_->setGravity(btVector3(0, 0, 0));  // every body gets its own (useGravity)
  world_->setForceUpdateAllAabbs(false);   // static colliders are refreshed when they move
  InstallLayerFilters();
}

// ---- membership ---------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& collider) {
  physics::ColliderState& s = *collider.state_;
  if (s.inWorld) return;
  s.inWorld = true;
  if (!s.shape || ScaleChanged(collider)) RebuildShape(collider);
  Place(collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  physics::ColliderState& s = *collider.state_;
  if (!s.inWorld) return;
  Unplace(collider);
  s.inWorld = false;
  ForgetContacts(collider.GetInstanceID());
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
  physics::ColliderState& s = *collider.state_;
  if (!s.inWorld) return;
  std::unique_ptr<btCollisionShape> old = RebuildShape(collider);
  if (s.body) {
    RebuildBody(*s.body);
  } else {
    RefreshStatic(collider);
  }
}

void PhysicsWorld::ColliderReparented(Collider& collider) {
  if (!collider.state_->inWorld || NearestBody(collider) == collider.state_->body) return;
  Unplace(collider);
  Place(collider);
}

void PhysicsWorld::AddRigidbody(Rigidbody& body) {
  physics::BodyState& bs = *body.state_;
  if (bs.inWorld) return;
  bs.inWorld = true;
  bs.listIndex = static_cast<int>(bodies_.size());
  bodies_.push_back(&body);
  // Adopt the colliders below that now belong to this body rather than to none or a parent's.
  for (Collider* c : body.gameObject().GetComponentsInChildren<Collider>()) {
    physics::ColliderState& cs = *c->state_;
    if (!cs.inWorld || cs.body == &body || NearestBody(*c) != &body) continue;
    Unplace(*c);
    cs.body = &body;
    bs.colliders.push_back(c);
  }
  RebuildBody(body);
}

void PhysicsWorld::RemoveRigidbody(Rigidbody& body) {
  physics::BodyState& bs = *body.state_;
  if (!bs.inWorld) return;
  if (bs.body->getBroadphaseHandle()) {
    WakeTouching(*bs.body);
    world_->removeRigidBody(bs.body.get());
  }
  bs.inWorld = false;
  Rigidbody* last = bodies_.back();
  bodies_[static_cast<std::size_t>(bs.listIndex)] = last;
  last->state_->listIndex = bs.listIndex;
  bodies_.pop_back();
  bs.listIndex = -1;
  // Its colliders stand alone again, or join a rigidbody further up.
  std::vector<Collider*> orphans = std::move(bs.colliders);
  bs.colliders.clear();
  for (Collider* c : orphans) {
    c->state_->body = nullptr;
    c->state_->childIndex = -1;
    Place(*c);
  }
}

void PhysicsWorld::BodyChanged(Rigidbody& body) {
  if (body.state_->inWorld) RebuildBody(body);
}

Rigidbody* PhysicsWorld::NearestBody(Collider& collider) const {
  if (collider.AlwaysStatic()) return nullptr;
  for (Transform* t = &collider.transform(); t; t = t->parent())
    if (Rigidbody* body = t->gameObject().GetComponent<Rigidbody>()) return body->state_->inWorld ? body : nullptr;
  return nullptr;
}

void PhysicsWorld::WakeTouching(const btCollisionObject& object) {
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const btCollisionObject* other = m->getBody0() == &object ? m->getBody1()
                                     : m->getBody1() == &object ? m->getBody0()
                                                                : nullptr;
    if (other && !other->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(other)->activate(true);
  }
}

void PhysicsWorld::Place(Collider& collider) {
  if (Rigidbody* body = NearestBody(collider)) {
    collider.state_->body = body;
    body->state_->colliders.push_back(&collider);
    RebuildBody(*body);
  } else {
    AddStatic(collider);
  }
}

void PhysicsWorld::Unplace(Collider& collider) {
  physics::ColliderState& s = *collider.state_;
  if (Rigidbody* body = s.body) {
    std::erase(body->state_->colliders, &collider);
    s.body = nullptr;
    s.childIndex = -1;
    RebuildBody(*body);
  } else if (s.object) {
    RemoveStatic(collider);
  }
}

void PhysicsWorld::AddStatic(Collider& collider) {
  physics::ColliderState& s = *collider.state_;
  auto object = std::make_unique<btCollisionObject>();
  object->setUserPointer(&collider);
  object->setUserIndex(physics::kStaticCollider);
  object->setFriction(kFriction);
  s.object = std::move(object);
  s.listIndex = static_cast<int>(statics_.size());
  statics_.push_back(&collider);
  RefreshStatic(collider);
}

void PhysicsWorld::RefreshStatic(Collider& collider) {
  // Shape and flags of an object in the world only change while it is out of the world.
  physics::ColliderState& s = *collider.state_;
  btCollisionObject& object = *s.object;
  if (object.getBroadphaseHandle()) {
    WakeTouching(object);
    world_->removeCollisionObject(&object);
  }
  object.setCollisionShape(s.shape.get());
  s.layer = collider.gameObject().layer;
  s.lastPose = ColliderPose(collider);
  object.setWorldTransform(ToBtTransform(s.lastPose));
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (collider.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object.setCollisionFlags(flags);
  object.forceActivationState(ISLAND_SLEEPING);  // static: its bounds are refreshed by hand
  world_->addCollisionObject(&object, btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
}

void PhysicsWorld::RemoveStatic(Collider& collider) {
  physics::ColliderState& s = *collider.state_;
  WakeTouching(*s.object);
  world_->removeCollisionObject(s.object.get());
  s.object.reset();
  Collider* last = statics_.back();
  statics_[static_cast<std::size_t>(s.listIndex)] = last;
  last->state_->listIndex = s.listIndex;
  statics_.pop_back();
  s.listIndex = -1;
}

std::unique_ptr<btCollisionShape> PhysicsWorld::RebuildShape(Collider& collider) {
  physics::ColliderState& s = *collider.state_;
  const glm::vec3 scale = AbsoluteScale(collider.transform());
  std::unique_ptr<btCollisionShape> old = std::move(s.shape);
  s.shape = collider.BuildShape(scale);
  s.shape->setUserPointer(&collider);  // the layer filter's way from a compound child to its collider
  s.builtScale = scale;
  return old;
}

bool PhysicsWorld::ScaleChanged(const Collider& collider) const {
  // NaN in builtScale (a parameter changed) never compares equal.
  return AbsoluteScale(collider.transform()) != collider.state_->builtScale;
}

void PhysicsWorld::RebuildBody(Rigidbody& body) {
  physics::BodyState& bs = *body.state_;
  btRigidBody& rb = *bs.body;
  if (rb.getBroadphaseHandle()) {
    WakeTouching(rb);  // its shape may be about to shrink or vanish
    world_->removeRigidBody(&rb);
  }

  auto compound = std::make_unique<btCompoundShape>();
  for (std::size_t i = 0; i < bs.colliders.size(); ++i) {
    Collider& c = *bs.colliders[i];
    c.state_->childIndex = static_cast<int>(i);
    c.state_->layer = c.gameObject().layer;
    c.state_->lastPose = ChildPose(c, body);
    compound->addChildShape(ToBtTransform(c.state_->lastPose), c.state_->shape.get());
  }
  rb.setCollisionShape(compound.get());
  bs.compound.swap(compound);  // the old compound is freed when this function returns
  ApplyBodyType(body);

  const Pose pose = TransformPose(body.transform());
  const btTransform t = ToBtTransform(pose);
  rb.setWorldTransform(t);
  rb.setInterpolationWorldTransform(t);
  bs.motion.pose = t;
  bs.writtenPose = pose;
  if (bs.inWorld) world_->addRigidBody(&rb);
}

void PhysicsWorld::ApplyBodyType(Rigidbody& body) {
  physics::BodyState& bs = *body.state_;
  btRigidBody& rb = *bs.body;
  int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                                         btCollisionObject::CF_NO_CONTACT_RESPONSE);
  // Bullet's contact response is per body: it is off only when every collider is a trigger.
  const bool allTriggers = !bs.colliders.empty() &&
                           std::all_of(bs.colliders.begin(), bs.colliders.end(), [](Collider* c) { return c->isTrigger(); });
  if (allTriggers) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;

  if (body.isKinematic_) {
    // Mass 0 makes Bullet file the body with static objects (no contacts with static
    // colliders); it never sleeps, so it keeps following its Transform.
    rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    rb.setMassProps(0.0f, btVector3(0, 0, 0));
    rb.forceActivationState(DISABLE_DEACTIVATION);
    bs.sweepRadius = 0.0f;
  } else {
    rb.setCollisionFlags(flags);
    // Mass is spread over the box around the solid colliders (triggers weigh nothing); a body
    // moving further than its own half thickness in one step is swept (ClampFastMotion).
    btVector3 inertia(0, 0, 0);
    bs.sweepRadius = 0.0f;
    btVector3 lo(0, 0, 0), hi(0, 0, 0);
    if (SolidBounds(bs, lo, hi)) {
      const btVector3 size = hi - lo;
      const btVector3 sq = size * size;
      inertia = btVector3(sq.y() + sq.z(), sq.x() + sq.z(), sq.x() + sq.y()) * (body.mass_ / 12.0f);
      bs.sweepRadius = 0.4f * std::min({size.x(), size.y(), size.z()});
    } else {
      const float i = 0.4f * body.mass_ * 0.25f;  // a solid ball of radius 0.5
      inertia.setValue(i, i, i);
    }
    rb.setMassProps(body.mass_, inertia);
    rb.forceActivationState(ACTIVE_TAG);
    rb.setDeactivationTime(0.0f);
  }
  rb.updateInertiaTensor();
  rb.setAngularFactor(body.freezeRotation_ ? 0.0f : 1.0f);
  if (body.freezeRotation_) rb.setAngularVelocity(btVector3(0, 0, 0));
  rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  rb.setDamping(0.0f, 0.0f);  // drag is applied after each step, see WriteBack
  rb.setFriction(kFriction);
}

Pose PhysicsWorld::ColliderPose(const Collider& collider) {
  const Transform& t = collider.transform();
  return {t.TransformPoint(collider.ShapeCenter()), t.rotation()};
}

Pose PhysicsWorld::ChildPose(const Collider& collider, const Rigidbody& body) {
  if (&collider.gameObject() == &body.gameObject())
    return {collider.ShapeCenter() * collider.transform().lossyScale(), glm::quat(1, 0, 0, 0)};
  const Pose bodyPose = TransformPose(body.transform());
  const Pose shapePose = ColliderPose(collider);
  const glm::quat toBody = glm::inverse(bodyPose.rotation);
  return {toBody * (shapePose.position - bodyPose.position), glm::normalize(toBody * shapePose.rotation)};
}

glm::vec3 PhysicsWorld::VelocityOf(const Collider& collider) {
  const Rigidbody* body = collider.state_->body;
  if (!body) return glm::vec3(0.0f);
  if (!body->isKinematic_) return body->state_->stepStartVelocity;
  return ToGlm(body->state_->body->getLinearVelocity());
}

// ---- lookups shared with queries and contacts ---------------------------------------------

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) {
  if (!object) return nullptr;
  switch (object->getUserIndex()) {
    case physics::kStaticCollider:
      return static_cast<Collider*>(object->getUserPointer());
    case physics::kBody: {
      const auto& colliders = static_cast<Rigidbody*>(object->getUserPointer())->state_->colliders;
      if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < colliders.size())
        return colliders[static_cast<std::size_t>(childIndex)];
      return colliders.size() == 1 ? colliders.front() : nullptr;
    }
    default:
      return nullptr;
  }
}

// ---- the fixed step -----------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
  std::vector<std::unique_ptr<btCollisionShape>> retired;  // freed once Bullet lets go of them
  for (Collider* c : statics_) {
    physics::ColliderState& s = *c->state_;
    if (ScaleChanged(*c)) {
      retired.push_back(RebuildShape(*c));
      RefreshStatic(*c);
    } else if (c->gameObject().layer != s.layer) {
      RefreshStatic(*c);  // filed again: its pairs form anew under its new layer
    }
    const Pose pose = ColliderPose(*c);
    if (pose == s.lastPose) continue;
    s.lastPose = pose;
    s.object->setWorldTransform(ToBtTransform(pose));
    world_->updateSingleAabb(s.object.get());
  }

  for (Rigidbody* body : bodies_) {
    physics::BodyState& bs = *body->state_;
    btRigidBody& rb = *bs.body;
    bool rebuild = false;
    bool childMoved = false;
    for (Collider* c : bs.colliders) {
      if (ScaleChanged(*c)) {
        retired.push_back(RebuildShape(*c));
        rebuild = true;
        continue;
      }
      if (c->gameObject().layer != c->state_->layer) rebuild = true;
      const Pose child = ChildPose(*c, *body);
      if (Near(child, c->state_->lastPose)) continue;
      c->state_->lastPose = child;
      bs.compound->updateChildTransform(c->state_->childIndex, ToBtTransform(child));
      childMoved = true;
    }
    if (rebuild) {
      RebuildBody(*body);  // takes the pose from the Transform
      continue;
    }
    const Pose pose = TransformPose(body->transform());
    if (pose == bs.writtenPose) {
      if (childMoved) world_->updateSingleAabb(&rb);  // the compound's bounds changed
      continue;
    }
    // A kinematic body's motion state feeds the step, which derives its velocity from the move;
    // a dynamic body whose Transform was moved by hand is teleported, keeping its velocity.
    const btTransform t = ToBtTransform(pose);
    bs.motion.pose = t;
    rb.setWorldTransform(t);
    if (!body->isKinematic_) {
      rb.setInterpolationWorldTransform(t);
      rb.activate(true);
    }
    world_->updateSingleAabb(&rb);
    bs.writtenPose = pose;
  }
}

void PhysicsWorld::Step(float dt) {
  RefreshLayerMatrix();
  SyncTransforms();
  const btVector3 gravity = ToBt(Physics::gravity);
  for (Rigidbody* body : bodies_) {
    if (body->isKinematic_) continue;
    btRigidBody& rb = *body->state_->body;
    rb.setGravity(body->useGravity_ ? gravity : btVector3(0, 0, 0));
    body->state_->stepStartVelocity = ToGlm(rb.getLinearVelocity());
    body->state_->stepStartOrigin = rb.getWorldTransform().getOrigin();
  }
  world_->stepSimulation(dt, 0);  // maxSubSteps 0: exactly one step of dt
  ClampFastMotion();
  WriteBack(dt);
  ReportContacts();
}

namespace {

// Finds the first surface a body's swept sphere runs into, ignoring the body itself, objects
// without contact response, the trigger colliders of other bodies, colliders on layers the
// body's layers ignore, and surfaces the motion leaves.
struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const PhysicsWorld& w, const btCollisionObject& self, const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to), world(&w), me(&self) {
    m_collisionFilterGroup = self.getBroadphaseHandle()->m_collisionFilterGroup;
    m_collisionFilterMask = self.getBroadphaseHandle()->m_collisionFilterMask;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (other == me || !other->hasContactResponse() || !world->ObjectsMayCollide(*me, *other)) return false;
    return ClosestConvexResultCallback::needsCollision(proxy);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    // For a body's compound the part is the child index.
    const int part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    const Collider* c = PhysicsWorld::ColliderOf(result.m_hitCollisionObject, part);
    if (c && (c->isTrigger() || !world->ColliderMayCollide(*c, *me))) return 1.0f;
    const btVector3 normal = normalInWorldSpace
                                 ? result.m_hitNormalLocal
                                 : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    if (normal.dot(m_convexToWorld - m_convexFromWorld) >= 0.0f) return 1.0f;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
  }
  const PhysicsWorld* world;
  const btCollisionObject* me;
};

}  // namespace

void PhysicsWorld::ClampFastMotion() {
  // Bullet's own continuous collision skips compound shapes, which every body here has. Same
  // idea: a body that moved further than its swept sphere's radius is stopped where that
  // sphere first meets a surface; the next step's contacts take it from there.
  for (Rigidbody* body : bodies_) {
    physics::BodyState& bs = *body->state_;
    btRigidBody& rb = *bs.body;
    if (body->isKinematic_ || bs.sweepRadius <= 0.0f || !rb.isActive()) continue;
    const btVector3 from = bs.stepStartOrigin;
    const btVector3 to = rb.getWorldTransform().getOrigin();
    if ((to - from).length2() <= bs.sweepRadius * bs.sweepRadius) continue;
    SweepCallback sweep(*this, rb, from, to);
    const btSphereShape sphere(bs.sweepRadius);
    world_->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                            btTransform(btQuaternion::getIdentity(), to), sweep);
    if (!sweep.hasHit() || sweep.m_closestHitFraction >= 1.0f) continue;
    btTransform clamped = rb.getWorldTransform();
    clamped.setOrigin(from.lerp(to, sweep.m_closestHitFraction));
    rb.setWorldTransform(clamped);
    rb.setInterpolationWorldTransform(clamped);
    bs.motion.pose = clamped;
    world_->updateSingleAabb(&rb);
  }
}

void PhysicsWorld::WriteBack(float dt) {
  for (Rigidbody* body : bodies_) {
    physics::BodyState& bs = *body->state_;
    btRigidBody& rb = *bs.body;
    if (body->isKinematic_ || !rb.isActive()) continue;
    if (body->drag_ > 0.0f) rb.setLinearVelocity(rb.getLinearVelocity() / (1.0f + body->drag_ * dt));
    btVector3 w = rb.getAngularVelocity();
    if (body->angularDrag_ > 0.0f) w /= (1.0f + body->angularDrag_ * dt);
    const float speed = w.length();
    if (speed > body->maxAngularVelocity_) w *= body->maxAngularVelocity_ / speed;
    rb.setAngularVelocity(w);

    Transform& t = body->transform();
    const btTransform& pose = rb.getWorldTransform();
    t.SetPosition(ToGlm(pose.getOrigin()));
    t.SetRotation(ToGlm(pose.getRotation()));
    bs.writtenPose = TransformPose(t);  // read back, so only a real move differs next step
  }
}

void PhysicsWorld::Tick(float dt) {
  if (dt > 0.0f) Step(dt);
}

void PhysicsWorld::Reset() {
  touching_.clear();
  Physics::gravity = glm::vec3(0.0f, -9.81f, 0.0f);
  Physics::autoSyncTransforms = false;
  layerMatrixRead_ = false;  // back to the settings' matrix at the next step or query
}

}  // namespace engine
