/*
 * Steps small physics scenes and checks when collision-enter callbacks arrive, what they carry,
 * and how bodies move when a contact begins or its support disappears. A test builds its scene
 * with the fixture's helpers, attaches a ContactLog to the objects it listens to before the first
 * step, then compares the logged contacts with the resting positions. World state is shared
 * through the engine, so tests that loop over rows reset it before building each row.
 */
#include "PhysicsFixture.h"

#include "engine/core/Log.h"

#include <cmath>
#include <functional>

using engine::GameObject;

namespace {

class ContactTest : public PhysicsTest {};

TEST_F(ContactTest, DroppedBoxReportsOneContactBeginOverHundredsOfRestingSteps) {
  GameObject* ground = Ground();
  auto* groundLog = ground->AddComponent<ContactLog>();
  GameObject* box = Box("box", {0, 2, 0}, 1.0f, 1.0f);
  auto* boxLog = box->AddComponent<ContactLog>();

  Steps(400);  // falls for ~0.5 s, then rests (and falls asleep) for the rest
  // A unit box rests with its centre half its height above the ground, at 0.5.
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f);
  // The sleep matters for the counts below: a body that falls asleep while touching the ground
  // must not lose the contact and begin it again.
  EXPECT_TRUE(Body(box)->IsSleeping());
  ASSERT_EQ(boxLog->enters.size(), 1u);
  ASSERT_EQ(groundLog->enters.size(), 1u);

  const engine::Collision& seenByBox = boxLog->enters[0];
  EXPECT_EQ(seenByBox.gameObject(), ground);
  // The ground has a collider but no rigidbody, so the report names the object and leaves the body
  // null.
  EXPECT_EQ(seenByBox.rigidbody(), nullptr);
  EXPECT_EQ(seenByBox.transform(), &ground->transform());
  ASSERT_GT(seenByBox.contactCount(), 0);
  for (const engine::ContactPoint& p : seenByBox.contacts) {
    EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
    EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f) << "normals point from the other object towards this one";
    EXPECT_EQ(p.thisCollider.get(), box->GetComponent<engine::BoxCollider>());
    EXPECT_EQ(p.otherCollider.get(), ground->GetComponent<engine::MeshCollider>());
  }
  // It met the ground at about sqrt(2 g 1.5) m/s.
  EXPECT_NEAR(seenByBox.relativeVelocity.y, 5.4f, 0.4f);
  // Velocity and impulse are both positive for the falling box. The velocity is the other object's
  // minus its own, 0 - (-5.4), and the impulse is the push this object received.
  EXPECT_GT(seenByBox.impulse.y, 0.0f);

  const engine::Collision& seenByGround = groundLog->enters[0];
  EXPECT_EQ(seenByGround.gameObject(), box);
  EXPECT_EQ(seenByGround.rigidbody(), Body(box));
  // The ground gets the same contact mirrored: velocity and normal change sign, and the other
  // object is now the box.
  EXPECT_NEAR(seenByGround.relativeVelocity.y, -seenByBox.relativeVelocity.y, 1e-4f);
  EXPECT_NEAR(seenByGround.GetContact(0).normal.y, -1.0f, 1e-3f);
}

TEST_F(ContactTest, ContactBeginsAgainOnlyAfterSeparation) {
  struct Row {
    const char* what;
    // Breaks the contact of a box at rest. In each row the box ends up on the ground again, so one
    // more begin is due.
    std::function<void(GameObject& box)> separate;
  };
  const Row rows[] = {
      {"lifted off the ground", [](GameObject& box) { box.transform().SetPosition({0, 3, 0}); }},
      {"collider switched off and on",
       [](GameObject& box) {
         auto* c = box.GetComponent<engine::BoxCollider>();
         // No step runs between the two calls, so the collider is already back when the next step
         // looks at the pair. It must still count as a separation and give a second begin.
         c->SetEnabled(false);
         c->SetEnabled(true);
       }},
      {"object deactivated and reactivated",
       [](GameObject& box) {
         box.SetActive(false);
         box.SetActive(true);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    engine::Engine::Reset();
    Ground();
    GameObject* box = Box("box", {0, 1, 0}, 1.0f, 1.0f);
    auto* log = box->AddComponent<ContactLog>();
    Steps(150);
    // Fixes the starting count at one landing, so that the second begin can only come from the
    // separation.
    ASSERT_EQ(log->enters.size(), 1u);
    row.separate(*box);
    Steps(150);
    EXPECT_EQ(log->enters.size(), 2u);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f);
  }
}

TEST_F(ContactTest, OnlyPairsWithADynamicBodyReportContacts) {
  // The values index names below, so both lists must keep the same order.
  enum Kind { Static, Kinematic, Dynamic };
  struct Row {
    Kind a, b;
    std::size_t expected;
  };
  // The six rows are all the unordered pairs of the three kinds; a contact is expected exactly
  // where at least one side is dynamic.
  const Row rows[] = {
      {Static, Dynamic, 1},  {Kinematic, Dynamic, 1}, {Dynamic, Dynamic, 1},
      {Static, Kinematic, 0}, {Kinematic, Kinematic, 0}, {Static, Static, 0},
  };
  const char* names[] = {"static", "kinematic", "dynamic"};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(names[row.a]) + " with " + names[row.b]);
    engine::Engine::Reset();
    // Without gravity nothing falls, so the overlap alone decides whether there is a contact.
    engine::Physics::gravity = glm::vec3(0.0f);
    // Two unit boxes overlapping by 0.1 m: touching from the first step.
    auto make = [](const char* name, Kind kind, float x) {
      GameObject* go = Box(name, {x, 0, 0});
      // Static here means having no rigidbody at all; the other two kinds differ only in the
      // kinematic flag.
      if (kind != Static) go->AddComponent<engine::Rigidbody>()->SetIsKinematic(kind == Kinematic);
      return go->AddComponent<ContactLog>();
    };
    ContactLog* a = make("a", row.a, 0.0f);
    ContactLog* b = make("b", row.b, 0.9f);
    Steps(20);
    EXPECT_EQ(a->enters.size(), row.expected);
    EXPECT_EQ(b->enters.size(), row.expected);
  }
}

TEST_F(ContactTest, DisabledBehavioursHearContactsAndTriggersMakeNone) {
  Ground(0.0f);
  GameObject* trigger = Box("trigger", {0, 2, 0}, 2.0f);
  trigger->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
  auto* triggerLog = trigger->AddComponent<ContactLog>();
  GameObject* box = Box("box", {0, 5, 0}, 1.0f, 1.0f);
  auto* log = box->AddComponent<ContactLog>();
  // Switched off before the first step, so whatever it logs was delivered to a disabled behaviour.
  log->SetEnabled(false);

  Steps(150);
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f) << "fell through the trigger onto the ground";
  // The box passed through the trigger on its way down, so a report from it would stand ahead of
  // "Ground" in this list.
  EXPECT_EQ(log->others, std::vector<std::string>{"Ground"});
  EXPECT_TRUE(triggerLog->enters.empty());
}

TEST_F(ContactTest, BodyAsleepOnASupportThatGoesAwayFalls) {
  // A box sleeps on a floor (or on a slab that sleeps on a shelf); the support leaves the world
  // and the box must wake and fall, although nothing else touches it.
  struct Row {
    const char* what;
    bool slab;  // the support is a dynamic slab resting on a shelf at y = -2
    std::function<void(GameObject& support)> remove;
  };
  const Row rows[] = {
      {"floor collider disabled", false,
       [](GameObject& g) { g.GetComponent<engine::MeshCollider>()->SetEnabled(false); }},
      {"floor deactivated", false, [](GameObject& g) { g.SetActive(false); }},
      {"floor turned into a trigger", false,
       [](GameObject& g) { g.GetComponent<engine::MeshCollider>()->SetIsTrigger(true); }},
      {"floor destroyed", false, [](GameObject& g) { engine::Destroy(&g); }},
      {"slab deactivated", true, [](GameObject& g) { g.SetActive(false); }},
      {"slab's rigidbody made kinematic and its collider disabled", true,
       [](GameObject& g) {
         // Being kinematic keeps the slab itself in place once its collider is off. The box on top
         // must wake all the same, although the slab never moves.
         g.GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
         g.GetComponent<engine::BoxCollider>()->SetEnabled(false);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    engine::Engine::Reset();
    // The shelf lies below either kind of support and catches the box, which gives the fall a
    // known end: -2 + 0.5 = -1.5.
    Ground(-2.0f, "shelf");
    GameObject* support = nullptr;
    if (row.slab) {
      // The slab is 1 m high and centred at -1.5, so its top is at -1, the same height as the
      // plain floor in the other rows. The box can then start at -0.5 in both cases.
      support = Box("slab", {0, -1.5f, 0}, 1.0f, 5.0f);
      // Widens the slab only; its height must stay 1 for the top to remain at -1.
      support->transform().SetLocalScale({6, 1, 6});
    } else {
      support = Ground(-1.0f, "floor");
    }
    GameObject* box = Box("box", {0, -0.5f, 0}, 1.0f, 1.0f);
    Steps(150);
    // The test is only meaningful for a sleeping box, since one that is awake would fall without
    // having to be woken.
    ASSERT_TRUE(Body(box)->IsSleeping());
    ASSERT_NEAR(box->transform().position().y, -0.5f, 0.02f);
    row.remove(*support);
    Steps(100);
    EXPECT_NEAR(box->transform().position().y, -1.5f, 0.02f) << "it came to rest on the shelf";
  }
}

TEST_F(ContactTest, TriggerChildOfABodyPushesNothingAndReportsNothing) {
  // A crate with a wide trigger around it (a pick-up zone): the crate rests on its own box, and
  // a neighbour inside the zone is neither pushed nor reported.
  Ground();
  GameObject* crate = Box("crate", {0, 0.5f, 0}, 1.0f, 1.0f);
  auto* crateLog = crate->AddComponent<ContactLog>();
  GameObject* zone = GameObject::Create("zone", &crate->transform());
  auto* zoneCollider = zone->AddComponent<engine::BoxCollider>();
  // Centred on the crate at y = 0.5, the zone reaches from -3 to 3 in x and from -2.5 to 3.5 in y.
  // It therefore overlaps the neighbour at x = 2 and dips below the ground, and would push against
  // both if it were solid.
  zoneCollider->SetSize({6, 6, 6});
  zoneCollider->SetIsTrigger(true);
  auto* zoneLog = zone->AddComponent<ContactLog>();
  GameObject* neighbour = Box("neighbour", {2, 0.5f, 0}, 1.0f, 1.0f);
  auto* neighbourLog = neighbour->AddComponent<ContactLog>();

  Steps(100);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f) << "the trigger does not hold the crate up";
  EXPECT_NEAR(neighbour->transform().position().x, 2.0f, 0.01f) << "nor push the neighbour";
  EXPECT_EQ(crateLog->others, std::vector<std::string>{"Ground"});
  EXPECT_TRUE(zoneLog->enters.empty());
  EXPECT_EQ(neighbourLog->others, std::vector<std::string>{"Ground"});

  // Rays still see the zone, as part of the crate's body.
  engine::RaycastHit hit;
  // At y = 2 the ray passes over the crate, whose top is at 1, and can only meet the zone. The
  // zone has no rigidbody of its own, so the hit names the one on its parent.
  ASSERT_TRUE(engine::Physics::Raycast({0, 2, -10}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider.get(), zoneCollider);
  EXPECT_EQ(hit.rigidbody(), Body(crate));

  // Made solid, the zone lifts the crate onto its own base and shoves the neighbour aside.
  zoneCollider->SetIsTrigger(false);
  Steps(100);
  // With a half height of 3 the solid zone would hold the crate's centre near y = 3; the bound
  // leaves room for tilting and settling.
  EXPECT_GT(crate->transform().position().y, 2.5f);
  // The absolute value accepts a push to either side.
  EXPECT_GT(std::abs(neighbour->transform().position().x - 2.0f), 0.5f);
}

TEST_F(ContactTest, DisabledColliderIsFallenThrough) {
  GameObject* upper = Ground(0.0f, "upper");
  upper->GetComponent<engine::MeshCollider>()->SetEnabled(false);
  Ground(-5.0f, "lower");
  GameObject* box = Box("box", {0, 1, 0}, 1.0f, 1.0f);
  auto* log = box->AddComponent<ContactLog>();
  Steps(150);
  // The lower ground is at -5, so the unit box rests at -4.5. The log below must not mention
  // "upper", although the box fell right through it.
  EXPECT_NEAR(box->transform().position().y, -4.5f, 0.02f);
  EXPECT_EQ(log->others, std::vector<std::string>{"lower"});
}

TEST_F(ContactTest, ChildCollidersReportThemselvesAndTheirRigidbody) {
  // A body with two child colliders lands its left one on a pillar; the right one hangs free.
  Box("pillar", {-2, 0, 0}, 1.0f);
  GameObject* body = GameObject::Create("body");
  // The pillar's top is at 0.5 and the left child is level with the body, so the body drops 0.2 m
  // and rests at y = 1.
  body->transform().SetPosition({0, 1.2f, 0});
  auto* rb = body->AddComponent<engine::Rigidbody>();
  // The pillar supports only one side of the body, which would tip over if it could rotate.
  rb->SetFreezeRotation(true);
  auto* bodyLog = body->AddComponent<ContactLog>();
  GameObject* left = GameObject::Create("left", &body->transform());
  left->transform().SetLocalPosition({-2, 0, 0});
  auto* leftCollider = left->AddComponent<engine::BoxCollider>();
  auto* leftLog = left->AddComponent<ContactLog>();
  GameObject* right = GameObject::Create("right", &body->transform());
  right->transform().SetLocalPosition({2, 0, 0});
  right->AddComponent<engine::BoxCollider>();
  auto* rightLog = right->AddComponent<ContactLog>();

  Steps(60);
  EXPECT_NEAR(body->transform().position().y, 1.0f, 0.02f);
  EXPECT_EQ(leftCollider->attachedRigidbody(), rb);
  // The contact is heard by the object holding the touching collider and by the object holding the
  // rigidbody, but not by the sibling child.
  ASSERT_EQ(leftLog->others, std::vector<std::string>{"pillar"});
  EXPECT_EQ(bodyLog->others, std::vector<std::string>{"pillar"});
  EXPECT_TRUE(rightLog->enters.empty());
  for (const engine::ContactPoint& p : leftLog->enters[0].contacts) EXPECT_EQ(p.thisCollider.get(), leftCollider);
}

TEST_F(ContactTest, HandlersMayChangeTheWorldWhileContactsAreReported) {
  // What a thrown box does when it lands: turn kinematic, drop its collider, leave its parent,
  // and destroy what it hit; a throwing handler is logged and does not stop the others.
  struct Lander : engine::Behaviour {
    int calls = 0;
    // Changes both sides of the contact while it is still being reported: its own body, collider
    // and parent, and the object it hit. Each of these calls must be allowed from inside the
    // callback.
    void OnCollisionEnter(const engine::Collision& c) override {
      ++calls;
      GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
      GetComponent<engine::BoxCollider>()->SetEnabled(false);
      transform().SetParent(nullptr);
      engine::Destroy(c.gameObject());
    }
  };
  struct Thrower : engine::Behaviour {
    void OnCollisionEnter(const engine::Collision&) override { throw std::runtime_error("boom"); }
  };
  struct Counter : engine::Behaviour {
    // The count lives in the test, not in the component: the ground is destroyed along with its
    // Counter before the check, so a member could no longer be read.
    explicit Counter(int* count) : count_(count) {}
    void OnCollisionEnter(const engine::Collision&) override { ++*count_; }
    int* count_;
  };
  GameObject* ground = Ground();
  GameObject* holder = GameObject::Create("holder");
  GameObject* box = Box("box", {0, 1, 0}, 1.0f, 1.0f);
  box->transform().SetParent(&holder->transform());
  // Added ahead of Lander, so Lander's one call shows that the exception did not cut the reporting
  // short.
  box->AddComponent<Thrower>();
  auto* lander = box->AddComponent<Lander>();
  int groundHeard = 0;
  ground->AddComponent<Counter>(&groundHeard);

  engine::LogCapture capture;
  Steps(100);
  EXPECT_EQ(lander->calls, 1);
  EXPECT_EQ(groundHeard, 1) << "the ground hears the contact although the box destroys it";
  EXPECT_EQ(GameObject::Find("Ground"), nullptr);
  EXPECT_EQ(box->transform().parent(), nullptr);
  EXPECT_EQ(capture.CountContaining("OnCollisionEnter of 'box' threw: boom"), 1u);
  const float restingY = box->transform().position().y;
  // The ground is gone by now, so a body that was still dynamic would fall during these steps.
  Steps(20);
  EXPECT_FLOAT_EQ(box->transform().position().y, restingY) << "kinematic now: it stays put";
}

}  // namespace
