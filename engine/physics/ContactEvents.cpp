// Contact begin events: after each step, collect the collider pairs whose contact manifolds
// have a touching point, and report the pairs that were not already in contact. Bullet's own
// contact callbacks fire per manifold and mid-step; diffing pairs gives one event per contact.
// A pair counts as separated only after kSeparationSteps steps in a row without touching: a
// body pushed along, or bouncing on a surface, loses touch for single steps (the contact is
// solved at the start of a step and the bodies have drifted apart by its end).
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <exception>

namespace engine {

using physics::ToGlm;

namespace {

// Points further apart than this are kept by Bullet for a while but are not a touch.
constexpr float kTouchDistance = 0.01f;
constexpr int kSeparationSteps = 3;

bool IsDynamicBody(const btCollisionObject* object) {
  return object->getUserIndex() == physics::kBody && !object->isStaticOrKinematicObject();
}

void Send(GameObject& target, const Collision& collision) {
  const Ref<GameObject> alive(target);
  std::vector<Ref<Component>> receivers;
  for (const auto& c : target.components()) receivers.emplace_back(c.get());
  // Every component hears it, enabled or not; an object switched off meanwhile does not.
  for (const Ref<Component>& receiver : receivers) {
    GameObject* go = alive.get();
    if (!go || !go->activeInHierarchy()) return;
    Component* c = receiver.get();
    if (!c) continue;
    try {
      c->OnCollisionEnter(collision);
    } catch (const std::exception& e) {
      Log::Error("OnCollisionEnter of '" + go->name + "' threw: " + e.what());
    }
  }
}

void SendFrom(Collider& self, const Collision& collision) {
  // The collider's object hears it, and the rigidbody's object when that is another one.
  Ref<GameObject> own(self.gameObject());
  Ref<GameObject> bodyObject;
  if (Rigidbody* body = self.attachedRigidbody(); body && &body->gameObject() != &self.gameObject())
    bodyObject = Ref<GameObject>(body->gameObject());
  if (GameObject* go = own.get()) Send(*go, collision);
  if (GameObject* go = bodyObject.get()) Send(*go, collision);
}

Collision Seen(const Ref<Collider>& other, const std::vector<ContactPoint>& points, bool flip, glm::vec3 relative,
               glm::vec3 impulse) {
  Collision c;
  c.collider = other;
  c.relativeVelocity = relative;
  c.impulse = impulse;
  c.contacts = points;
  if (flip)
    for (ContactPoint& p : c.contacts) {
      p.normal = -p.normal;
      std::swap(p.thisCollider, p.otherCollider);
    }
  return c;
}

}  // namespace

void PhysicsWorld::ReportContacts() {
  std::map<std::pair<int, int>, TouchingPair> now;
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    // Only contacts with a non-kinematic rigidbody on one side are events.
    if (!IsDynamicBody(o0) && !IsDynamicBody(o1)) continue;
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      if (p.getDistance() > kTouchDistance) continue;
      Collider* c0 = ColliderOf(o0, p.m_index0);
      Collider* c1 = ColliderOf(o1, p.m_index1);
      if (!c0 || !c1 || c0 == c1 || c0->isTrigger() || c1->isTrigger()) continue;
      const bool flip = c0->GetInstanceID() > c1->GetInstanceID();
      Collider* a = flip ? c1 : c0;
      Collider* b = flip ? c0 : c1;
      // Bullet's normal points from body 1 towards body 0.
      const glm::vec3 normalOnA = ToGlm(p.m_normalWorldOnB) * (flip ? -1.0f : 1.0f);
      auto [it, fresh] = now.try_emplace({a->GetInstanceID(), b->GetInstanceID()});
      TouchingPair& pair = it->second;
      if (fresh) {
        pair.a = Ref<Collider>(a);
        pair.b = Ref<Collider>(b);
        pair.velocityA = VelocityOf(*a);
        pair.velocityB = VelocityOf(*b);
      }
      ContactPoint cp;
      cp.point = (ToGlm(p.getPositionWorldOnA()) + ToGlm(p.getPositionWorldOnB())) * 0.5f;
      cp.normal = normalOnA;
      cp.separation = p.getDistance();
      cp.thisCollider = pair.a;
      cp.otherCollider = pair.b;
      pair.points.push_back(cp);
      pair.impulseOnA += normalOnA * p.getAppliedImpulse();
    }
  }

  for (auto it = touching_.begin(); it != touching_.end();) {
    if (now.count(it->first) || ++it->second < kSeparationSteps) {
      ++it;
    } else {
      it = touching_.erase(it);
    }
  }
  std::vector<const TouchingPair*> begun;
  for (const auto& [key, pair] : now) {
    auto [it, fresh] = touching_.try_emplace(key, 0);
    it->second = 0;
    if (fresh) begun.push_back(&pair);
  }
  // Handlers may add, move or remove anything; the collected pairs are our own copies.
  for (const TouchingPair* pair : begun) Dispatch(*pair);
}

void PhysicsWorld::ForgetContacts(int colliderId) {
  std::erase_if(touching_, [&](const auto& entry) { return entry.first.first == colliderId || entry.first.second == colliderId; });
}

void PhysicsWorld::Dispatch(const TouchingPair& pair) {
  Collider* a = pair.a.get();
  Collider* b = pair.b.get();
  if (!a || !b) return;
  const Collision forA = Seen(pair.b, pair.points, false, pair.velocityB - pair.velocityA, pair.impulseOnA);
  const Collision forB = Seen(pair.a, pair.points, true, pair.velocityA - pair.velocityB, -pair.impulseOnA);
  SendFrom(*a, forA);
  if (Collider* stillB = pair.b.get()) SendFrom(*stillB, forB);
}

}  // namespace engine
