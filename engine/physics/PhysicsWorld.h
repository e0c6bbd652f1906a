#pragma once
// Internal to engine/physics: the one Bullet world behind both loaded scenes (the active scene
// and the persistent one), so objects kept across scene loads meet the current scene's
// objects. Colliders and rigidbodies add themselves when enabled and remove themselves when
// disabled, so unloading a scene empties the world of its objects.
//
// Each fixed step (FramePhase::Physics, after FixedUpdate): sync moved Transforms into Bullet,
// take exactly one Bullet step, write dynamic poses back, then report contacts that began.
//
// The layer collision matrix works at two levels (LayerCollisions.cpp): a broadphase filter
// keeps apart Bullet objects none of whose colliders' layers collide, and for a body's compound
// a child-pair callback keeps apart the single colliders. Both read the layers live; objects
// are filed again (dropping their pairs and contact points) when the matrix or a collider's
// layer changes, so the filter looks at them anew.
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsState.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;
struct RaycastHit;

class PhysicsWorld final : public EngineSystem {
 public:
  /// The engine instance's world, made on first use; freed by Engine::Shutdown.
  static PhysicsWorld& Instance();

  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  /// The collider's shape parameters or trigger flag changed.
  void ColliderChanged(Collider& collider);
  /// The collider's object or an ancestor got a new parent: it moves to the body now nearest.
  void ColliderReparented(Collider& collider);
  void AddRigidbody(Rigidbody& body);
  void RemoveRigidbody(Rigidbody& body);
  /// Mass, kinematic switch or rotation freeze changed.
  void BodyChanged(Rigidbody& body);

  void SyncTransforms();

  /// The matrix behind Physics::IgnoreLayerCollision: whether layers a and b collide.
  void SetLayerCollision(int a, int b, bool collide);
  bool LayersCollide(int a, int b);
  /// Whether two Bullet objects may touch: some layer of one collides with some layer of the
  /// other (a body has the layers of all its colliders). Reads the matrix as of this step.
  bool ObjectsMayCollide(const btCollisionObject& a, const btCollisionObject& b) const;
  /// Whether a single collider may touch anything of `object`, and two colliders each other.
  bool ColliderMayCollide(const Collider& collider, const btCollisionObject& object) const;
  bool CollidersMayCollide(const Collider& a, const Collider& b) const;

  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
               RaycastHit* hit);

  void Tick(float dt) override;
  void Reset() override;

  btDiscreteDynamicsWorld& bullet() { return *world_; }

  /// The collider a Bullet object stands for; `childIndex` picks the child of a body's compound.
  static Collider* ColliderOf(const btCollisionObject* object, int childIndex);

 private:
  friend class Engine;
  PhysicsWorld();

  // Membership.
  void Place(Collider& collider);
  void Unplace(Collider& collider);
  void AddStatic(Collider& collider);
  void RemoveStatic(Collider& collider);
  void RebuildBody(Rigidbody& body);
  void ApplyBodyType(Rigidbody& body);
  void RefreshStatic(Collider& collider);
  Rigidbody* NearestBody(Collider& collider) const;
  /// Wakes the dynamic bodies that touch `object`, which is about to leave the world: a body
  /// asleep on a floor that goes away must fall.
  void WakeTouching(const btCollisionObject& object);
  static physics::Pose ColliderPose(const Collider& collider);
  static physics::Pose ChildPose(const Collider& collider, const Rigidbody& body);
  static glm::vec3 VelocityOf(const Collider& collider);
  /// Builds the collider's shape for its current scale; returns the old shape, which the
  /// caller keeps until nothing in Bullet points at it any more.
  std::unique_ptr<btCollisionShape> RebuildShape(Collider& collider);
  bool ScaleChanged(const Collider& collider) const;

  // Layer collision matrix (LayerCollisions.cpp).
  void InstallLayerFilters();
  /// Takes the settings' matrix when it is new (first use, reset, settings loaded again).
  void RefreshLayerMatrix();
  /// Files every object again so that its pairs are formed anew under the matrix.
  void RefileAll();
  std::uint32_t LayerBits(const btCollisionObject& object) const;
  bool LayerBitsMeet(std::uint32_t a, std::uint32_t b) const;

  // Step.
  void Step(float dt);
  void ClampFastMotion();
  void WriteBack(float dt);

  // Contacts (ContactEvents.cpp).
  struct TouchingPair {
    Ref<Collider> a, b;                // a has the lower instance id
    std::vector<ContactPoint> points;  // seen from a
    glm::vec3 impulseOnA{0.0f};
    glm::vec3 velocityA{0.0f}, velocityB{0.0f};
  };
  void ReportContacts();
  void ForgetContacts(int colliderId);
  void Dispatch(const TouchingPair& pair);

  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  std::vector<Collider*> statics_;
  std::vector<Rigidbody*> bodies_;
  // Pairs in contact (collider instance ids, lower first) and for how many steps in a row
  // they have not touched.
  std::map<std::pair<int, int>, int> touching_;

  LayerMask::CollisionMatrix layerMatrix_{};
  unsigned layerSettingsGeneration_ = 0;
  bool layerMatrixRead_ = false;
  std::unique_ptr<btOverlapFilterCallback> pairFilter_;
};

}  // namespace engine
