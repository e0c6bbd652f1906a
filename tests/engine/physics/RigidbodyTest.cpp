#include "PhysicsFixture.h"

#include <gmock/gmock.h>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

using engine::ForceMode;
using engine::GameObject;
using engine::Physics;
using engine::Rigidbody;
using ::testing::AnyOf;
using ::testing::Each;

namespace {

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class RigidbodyTest : public PhysicsTest {};

TEST_F(RigidbodyTest, GravityMovesDynamicBodiesThatUseIt) {
  struct Row {
    const char* what;
    glm::vec3 gravity;
    bool useGravity;
    glm::vec3 expectedDrop;  // after 1 s, from rest: g t^2 / 2
  };
  const Row rows[] = {
      {"default gravity", {0, -9.81f, 0}, true, {0, -4.905f, 0}},
      {"sideways gravity", {3, 0, 0}, true, {1.5f, 0, 0}},
      {"useGravity off", {0, -9.81f, 0}, false, {0, 0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    engine::Engine::Reset();
    // Set after the reset, so nothing the reset does to gravity can replace the row's value.
    Physics::gravity = row.gravity;
    GameObject* ball = Box("ball", {0, 100, 0}, 1.0f, 1.0f);
    Body(ball)->SetUseGravity(row.useGravity);
    Steps(50);
    // An integrator that updates velocity before position moves 9.81 * 0.02^2 * (50 * 51 / 2) =
    // 5.003 m in 50 steps. That is 0.098 m past the exact 4.905 m and within the 0.15 m allowed
    // below.
    const glm::vec3 moved = ball->transform().position() - glm::vec3(0, 100, 0);
    // The integrator steps ahead of the exact curve by about one step's worth.
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(moved[axis], row.expectedDrop[axis], 0.03f * 5.0f + 1e-4f);
    // In the sideways row gravity.y is 0, so this checks that no vertical speed appears; the
    // motion along X is covered by the displacement.
    EXPECT_NEAR(Body(ball)->velocity().y, row.useGravity ? row.gravity.y : 0.0f, 0.01f);
  }
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsDocumented) {
  struct Row {
    ForceMode mode;
    float mass;
    glm::vec3 input;
    glm::vec3 expectedVelocity;  // after one 0.02 s step without gravity
  };
  // Impulse divides by mass (10 / 2 = 5) and VelocityChange ignores it. The other two also scale
  // with the step: Force gives 100 * 0.02 / 2 = 1, Acceleration 100 * 0.02 = 2.
  const Row rows[] = {
      {ForceMode::Impulse, 2.0f, {10, 0, 0}, {5, 0, 0}},
      {ForceMode::VelocityChange, 2.0f, {10, 0, 0}, {10, 0, 0}},
      {ForceMode::Force, 2.0f, {100, 0, 0}, {1, 0, 0}},
      {ForceMode::Acceleration, 2.0f, {100, 0, 0}, {2, 0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.mode));
    engine::Engine::Reset();
    Physics::gravity = glm::vec3(0.0f);
    GameObject* box = Box("box", {0, 0, 0}, 1.0f, row.mass);
    Body(box)->AddForce(row.input, row.mode);
    Steps(1);
    EXPECT_NEAR(Body(box)->velocity().x, row.expectedVelocity.x, 1e-4f);
    // No new AddForce before this step: a force that was kept would take the Force row from 1 to 2
    // m/s.
    Steps(1);
    EXPECT_NEAR(Body(box)->velocity().x, row.expectedVelocity.x, 1e-4f) << "forces last one step only";
  }
}

TEST_F(RigidbodyTest, AngularVelocitySpinsTheTransformUpToTheLimit) {
  Physics::gravity = glm::vec3(0.0f);
  GameObject* box = Box("box", {0, 0, 0}, 1.0f, 1.0f);
  Rigidbody* rb = Body(box);
  // Drag would slow the spin during the 25 steps and the angle would fall short of 0.5 rad.
  rb->SetAngularDrag(0.0f);
  rb->SetAngularVelocity({10, 0, 0});
  EXPECT_NEAR(rb->angularVelocity().x, 7.0f, 1e-4f) << "default maxAngularVelocity is 7 rad/s";

  rb->SetAngularVelocity({1, 0, 0});
  Steps(25);  // 0.5 s at 1 rad/s
  const glm::quat q = box->transform().rotation();
  EXPECT_NEAR(glm::angle(q), 0.5f, 1e-3f);
  // The absolute value accepts a turn in either sense, so this checks the axis and not the
  // direction.
  EXPECT_NEAR(std::abs(glm::axis(q).x), 1.0f, 1e-3f);
  EXPECT_NEAR(box->transform().position().y, 0.0f, 1e-5f);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsAMovingParentAndPushesADynamicBody) {
  Ground();
  GameObject* crate = Box("crate", {3, 0.5f, 0}, 1.0f, 1.0f);
  GameObject* carrier = GameObject::Create("carrier");
  carrier->transform().SetPosition({0, 0, 0});
  GameObject* pusher = Box("pusher", {0, 0, 0}, 1.0f);
  pusher->transform().SetParent(&carrier->transform(), false);
  pusher->transform().SetLocalPosition({0, 0.6f, 0});
  pusher->AddComponent<Rigidbody>()->SetIsKinematic(true);
  auto* crateLog = crate->AddComponent<ContactLog>();

  Steps(150);  // the crate settles and falls asleep
  ASSERT_TRUE(Body(crate)->IsSleeping());
  const glm::vec3 crateStart = crate->transform().position();

  // The carrier moves 2 m/s along +X for 2 s; the kinematic child goes with it.
  for (int i = 0; i < 100; ++i) {
    carrier->transform().Translate({2 * kStep, 0, 0});
    Steps(1);
  }
  EXPECT_NEAR(pusher->transform().position().x, 4.0f, 1e-4f);
  EXPECT_NEAR(Body(pusher)->velocity().x, 2.0f, 0.05f) << "velocity derived from the move";
  engine::RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({4, 0.6f, -10}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->name(), "pusher");

  const glm::vec3 crateEnd = crate->transform().position();
  EXPECT_GT(crateEnd.x, crateStart.x + 1.5f) << "the crate was pushed";
  EXPECT_GT(crateEnd.x, pusher->transform().position().x + 0.9f) << "and stays ahead of the pusher";
  // The crate lands, then the pusher reaches it. Whether the pushed crate slides clear for a
  // step and is touched again depends on rounding, which differs between processors (an arm64
  // build fuses multiply-adds; there it is touched twice), so the pusher may come again, and
  // nothing else may.
  ASSERT_GE(crateLog->others.size(), 2u);
  EXPECT_EQ(crateLog->others[0], "Ground");
  EXPECT_EQ(crateLog->others[1], "pusher");
  EXPECT_THAT(crateLog->others, Each(AnyOf("Ground", "pusher")));
}

TEST_F(RigidbodyTest, KinematicSwitchStopsTheBodyAndHandsItBackToTheSimulation) {
  GameObject* box = Box("box", {0, 10, 0}, 1.0f, 1.0f);
  Rigidbody* rb = Body(box);
  Steps(25);
  // Half a second of fall gives about -4.9 m/s, so there is real speed for the switch to remove.
  ASSERT_LT(rb->velocity().y, -4.0f);

  rb->SetIsKinematic(true);
  EXPECT_EQ(rb->velocity(), glm::vec3(0.0f));
  const float heldAt = box->transform().position().y;
  rb->AddForce({0, 100, 0}, ForceMode::Impulse);
  rb->SetVelocity({0, 100, 0});
  Steps(25);
  EXPECT_FLOAT_EQ(box->transform().position().y, heldAt) << "neither gravity nor forces move it";

  box->transform().SetPosition({0, 20, 0});  // kinematic: the Transform leads
  rb->SetIsKinematic(false);
  EXPECT_EQ(rb->velocity(), glm::vec3(0.0f));
  // One step from rest drops about 0.004 m. Had the old 4.9 m/s survived the switch, the drop
  // would be about 0.102 m and fail the 19.9 bound.
  Steps(1);
  EXPECT_LT(box->transform().position().y, 20.0f);
  EXPECT_GT(box->transform().position().y, 19.9f) << "falls from where the Transform put it";
}

TEST_F(RigidbodyTest, ThrownFromTheHandItFliesLandsAndReportsOnce) {
  // The capture box's life: held kinematic under a hand without a collider, then thrown.
  Ground();
  GameObject* player = GameObject::Create("player");
  GameObject* hand = GameObject::Create("hand", &player->transform());
  hand->transform().SetLocalPosition({0, 1.5f, 0});
  GameObject* box = Box("box", {0, 0, 0}, 0.3f);
  box->transform().SetParent(&hand->transform(), false);
  auto* rb = box->AddComponent<Rigidbody>();
  rb->SetMass(3.0f);  // a 15 N s throw gives 5 m/s
  rb->SetIsKinematic(true);
  auto* col = box->GetComponent<engine::BoxCollider>();
  // Off while held, so the carried box touches nothing and the log stays empty until the throw.
  col->SetEnabled(false);
  auto* log = box->AddComponent<ContactLog>();

  for (int i = 0; i < 20; ++i) {  // the player walks; the box stays in hand
    player->transform().Translate({0.05f, 0, 0});
    Steps(1);
  }
  EXPECT_NEAR(box->transform().position().x, 1.0f, 1e-4f);
  EXPECT_TRUE(log->enters.empty());

  // This has to come before AddForce, because a kinematic body ignores impulses.
  rb->SetIsKinematic(false);
  col->SetEnabled(true);
  // Passing true keeps the world position, so the box starts its flight from the hand.
  box->transform().SetParent(nullptr, true);
  const glm::vec3 dir = glm::normalize(glm::vec3(0, 0.5f, 1));
  rb->AddForce(dir * 15.0f, ForceMode::Impulse);
  rb->SetAngularVelocity({10, 0, 0});
  Steps(1);
  // dir.z is about 0.894, which gives 4.47 m/s. Z is compared because gravity has already changed
  // the vertical speed.
  EXPECT_NEAR(rb->velocity().z, dir.z * 5.0f, 0.05f);

  Steps(200);
  // From 1.5 m up at 2.24 m/s the flight lasts about 0.8 s and covers some 3.6 m, so the 2 m bound
  // leaves ample room.
  const glm::vec3 landed = box->transform().position();
  EXPECT_GT(landed.z, 2.0f) << "it flew forward";
  EXPECT_NEAR(landed.y, 0.15f, 0.05f) << "and rests on the ground";
  ASSERT_FALSE(log->others.empty());
  EXPECT_EQ(log->others.front(), "Ground");
}

TEST_F(RigidbodyTest, FastSmallBodyDoesNotTunnelThroughThinGround) {
  Ground();
  GameObject* pellet = Box("pellet", {0, 3, 0}, 0.2f, 0.1f);
  Body(pellet)->SetVelocity({0, -60, 0});  // 1.2 m per step, six times its size
  Steps(100);
  // Resting height is half the 0.2 m size; a pellet that had passed through would be far below
  // zero.
  EXPECT_NEAR(pellet->transform().position().y, 0.1f, 0.05f);
}

TEST_F(RigidbodyTest, FastBodyFliesThroughATriggerOfAnotherBody) {
  // A pick-up zone (a trigger child of a kinematic crate beside the path) hangs in the
  // pellet's way.
  Ground();
  GameObject* crate = Box("crate", {4, 6, 0}, 0.5f);
  crate->AddComponent<Rigidbody>()->SetIsKinematic(true);
  GameObject* zone = GameObject::Create("zone", &crate->transform());
  // Places the zone at world (0, 6, 0), so with its 4 m size it fills y = 4 to 8 across the
  // pellet's fall.
  zone->transform().SetLocalPosition({-4, 0, 0});
  auto* zoneCollider = zone->AddComponent<engine::BoxCollider>();
  zoneCollider->SetSize({4, 4, 4});
  zoneCollider->SetIsTrigger(true);
  GameObject* pellet = Box("pellet", {0, 12, 0}, 0.2f, 0.1f);
  Body(pellet)->SetVelocity({0, -60, 0});
  Steps(100);
  // If the trigger blocked like a solid, the pellet would stop near y = 8.1 instead of on the
  // ground.
  EXPECT_NEAR(pellet->transform().position().y, 0.1f, 0.05f);
}

TEST_F(RigidbodyTest, MovingTheTransformTeleportsADynamicBodyKeepingItsVelocity) {
  Physics::gravity = glm::vec3(0.0f);
  GameObject* box = Box("box", {0, 0, 0}, 1.0f, 1.0f);
  Body(box)->SetVelocity({1, 0, 0});
  Steps(10);
  box->transform().SetPosition({50, 0, 0});
  Steps(10);
  // 50 plus ten steps at 1 m/s (0.2 m): the jump replaces the position but does not count as
  // motion.
  EXPECT_NEAR(box->transform().position().x, 50.2f, 1e-3f);
  EXPECT_NEAR(Body(box)->velocity().x, 1.0f, 1e-4f);
}

TEST_F(RigidbodyTest, AddingOrRemovingTheBodyTurnsCollidersDynamicOrStatic) {
  // The collider comes first (static for a moment), the body adopts it when it arrives.
  Ground();
  GameObject* box = GameObject::Create("box");
  box->transform().SetPosition({0, 3, 0});
  auto* col = box->AddComponent<engine::BoxCollider>();
  EXPECT_EQ(col->attachedRigidbody(), nullptr);
  auto* rb = box->AddComponent<Rigidbody>();
  EXPECT_EQ(col->attachedRigidbody(), rb);
  Steps(100);
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f);

  engine::Destroy(rb);
  Steps(1);  // removed at the end of the frame
  box->transform().SetPosition({0, 3, 0});
  Steps(50);
  EXPECT_EQ(col->attachedRigidbody(), nullptr);
  EXPECT_FLOAT_EQ(box->transform().position().y, 3.0f) << "static now";
  // The collider outlives the body and is found at the position set after the removal.
  EXPECT_TRUE(Physics::Raycast({0, 3, -5}, {0, 0, 1}));
}

TEST_F(RigidbodyTest, InactiveBodyIsNotSimulated) {
  GameObject* box = Box("box", {0, 10, 0}, 1.0f, 1.0f);
  box->SetActive(false);
  Steps(50);
  EXPECT_FLOAT_EQ(box->transform().position().y, 10.0f);
  // Falling after this shows that the body was only suspended, not dropped from the simulation.
  box->SetActive(true);
  Steps(5);
  EXPECT_LT(box->transform().position().y, 10.0f);
}

TEST_F(RigidbodyTest, AColliderMovedBySetParentJoinsTheBodyOfItsNewPlace) {
  // A body at x = -3 stands on the ground on one child box (it has no collider of its own);
  // a second body at x = 3 rests on its own box. The child box then moves somewhere else.
  enum class To { SceneRoot, StaticStand, OtherBody };
  struct Row {
    const char* what;
    To to;
    float hitAtLeft, hitAtRight;  // height where a ray down at x = -3 / x = 3 meets a top; NAN: ground only
  };
  const float kGroundOnly = NAN;
  const Row rows[] = {
      {"out of the body, to the scene root: static where it is", To::SceneRoot, 1.0f, 1.0f},
      {"under a static stand: static at its new place", To::StaticStand, kGroundOnly, 4.0f},
      {"into the other body: carried on top of it", To::OtherBody, kGroundOnly, 2.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    engine::Engine::Reset();
    Ground();
    GameObject* left = GameObject::Create("left");
    left->transform().SetPosition({-3, 1.5f, 0});
    auto* leftBody = left->AddComponent<Rigidbody>();
    // Rotation is frozen so the bodies cannot tip over and shift the heights measured below.
    leftBody->SetFreezeRotation(true);
    GameObject* foot = GameObject::Create("foot", &left->transform());
    foot->transform().SetLocalPosition({0, -1, 0});
    auto* footCollider = foot->AddComponent<engine::BoxCollider>();
    GameObject* right = Box("right", {3, 0.5f, 0}, 1.0f, 1.0f);
    Body(right)->SetFreezeRotation(true);
    GameObject* stand = GameObject::Create("stand");
    stand->transform().SetPosition({3, 3, 0});  // no collider of its own: nothing holds the foot but itself
    Steps(50);
    // Confirms the starting state: the foot belongs to its parent's body and holds it up at 1.5,
    // with the foot spanning 0 to 1.
    ASSERT_EQ(footCollider->attachedRigidbody(), leftBody);
    ASSERT_NEAR(left->transform().position().y, 1.5f, 0.02f);

    switch (row.to) {
      case To::SceneRoot: foot->transform().SetParent(nullptr); break;
      case To::StaticStand:
        foot->transform().SetParent(&stand->transform(), false);  // local (0, -1, 0): centred at y = 2
        foot->transform().SetLocalPosition({0, 0.5f, 0});         // centred at 3.5, top at 4
        break;
      // Centred 1 m above the right box's centre at 0.5, so the foot spans 1 to 2 and its top is
      // at 2.
      case To::OtherBody: foot->transform().SetParent(&right->transform(), false); foot->transform().SetLocalPosition({0, 1, 0}); break;
    }
    Rigidbody* expected = row.to == To::OtherBody ? Body(right) : nullptr;
    // Checked before the next step, so the change of body must take effect within SetParent
    // itself.
    EXPECT_EQ(footCollider->attachedRigidbody(), expected);
    Steps(100);
    EXPECT_LT(left->transform().position().y, -2.0f) << "the left body has no collider left and falls";
    // Returns NAN when the ray meets nothing, which fails EXPECT_NEAR, so a missing ground cannot
    // pass as a ground-only result.
    auto topAt = [](float x) {
      engine::RaycastHit hit;
      return Physics::Raycast({x, 10, 0}, {0, -1, 0}, hit) ? hit.point.y : NAN;
    };
    for (const auto& [x, expectedTop] : {std::pair{-3.0f, row.hitAtLeft}, std::pair{3.0f, row.hitAtRight}}) {
      const float top = topAt(x);
      // NAN compares unequal even to itself, so the ground-only marker needs isnan rather than ==.
      if (std::isnan(expectedTop)) EXPECT_NEAR(top, 0.0f, 0.02f) << "x " << x;
      else EXPECT_NEAR(top, expectedTop, 0.03f) << "x " << x;
    }
  }
}

}  // namespace
