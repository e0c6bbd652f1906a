#include "NavFixture.h"

#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"

#include <cmath>

using engine::GameObject;
using engine::NavMesh;
using engine::NavMeshAgent;
using engine::NavMeshBuildSource;
using engine::NavMeshHit;
using navtest::FlatDistance;
using navtest::InsideBlock;

namespace {

constexpr float kDt = 1.0f / 64.0f;
// Start and goal face each other across the block, so the straight 12 m line runs through its
// middle and a valid path has to bend.
const glm::vec3 kStart{-6, 0, 0};
const glm::vec3 kGoal{6, 0, 0};

NavMeshAgent* SpawnAgent(const glm::vec3& at, const char* name = "Walker") {
  GameObject* go = GameObject::Create(name);
  go->transform().SetPosition(at);
  return go->AddComponent<NavMeshAgent>();
}

glm::vec3 PositionOf(const NavMeshAgent* agent) { return agent->transform().position(); }

// Steps until the agent has stopped on its path (or the frame budget runs out).
int WalkUntilStopped(NavMeshAgent* agent, int maxFrames = 1200) {
  for (int frame = 1; frame <= maxFrames; ++frame) {
    engine::Engine::Step(kDt);
    // Checked after the step, because an agent that was just sent off still has velocity zero and
    // would count as arrived. The result is the number of steps taken, from 1, or -1 when the
    // budget runs out.
    if (glm::length(agent->velocity()) == 0.0f) return frame;
  }
  return -1;
}

}  // namespace

TEST_F(NavTest, AgentWalksAroundTheBlockAndStopsWithinItsStoppingDistance) {
  for (float stopping : {0.0f, 0.5f, 2.0f}) {
    SCOPED_TRACE(stopping);
    engine::Engine::Reset();
    ASSERT_TRUE(NavMesh::Bake(navtest::FloorWithBlock()));
    NavMeshAgent* agent = SpawnAgent(kStart);
    agent->stoppingDistance = stopping;
    ASSERT_TRUE(agent->SetDestination(kGoal));
    EXPECT_FALSE(agent->pathPending());
    EXPECT_TRUE(agent->hasPath());

    bool everInsideBlock = false;
    int frames = 0;
    for (; frames < 1200; ++frames) {
      engine::Engine::Step(kDt);
      // The mesh keeps the agent's centre about its radius, 0.5 m, away from the block. Testing
      // 0.3 m leaves 0.2 m for cut corners and for the coarseness of the mesh.
      everInsideBlock = everInsideBlock || InsideBlock(PositionOf(agent), 0.3f);
      if (frames > 0 && glm::length(agent->velocity()) == 0.0f) break;
    }
    ASSERT_LT(frames, 1200) << "the agent never stopped";
    EXPECT_FALSE(everInsideBlock);
    const float left = FlatDistance(PositionOf(agent), kGoal);
    EXPECT_LE(agent->remainingDistance(), stopping + 0.01f);
    // Together the two limits frame the halt: with a stopping distance of 2 the agent must end
    // between 1.95 and 2.01 m from the goal.
    EXPECT_LE(left, stopping + 0.01f);
    EXPECT_GE(left, stopping - 0.05f);  // it brakes in time instead of overshooting
    EXPECT_TRUE(agent->hasPath());      // arrival keeps the path
    // It walked around the block, so it took longer than the straight 12 m would at top speed.
    EXPECT_GT(frames * kDt, (12.0f - stopping) / agent->speed);
  }
}

TEST_F(NavTest, AgentNeverExceedsItsSpeedAndAcceleratesAtItsRate) {
  NavMeshAgent* agent = SpawnAgent(kStart);
  agent->speed = 2.0f;
  agent->acceleration = 4.0f;
  ASSERT_TRUE(agent->SetDestination(kGoal));
  float previous = 0.0f;
  for (int i = 0; i < 200; ++i) {
    engine::Engine::Step(kDt);
    const float now = glm::length(agent->velocity());
    EXPECT_LE(now, 2.0f + 1e-3f);
    // At 4 m/s² a step may add 0.0625 m/s, so top speed takes 32 steps. Slowing down gives a
    // negative difference and passes.
    EXPECT_LE(now - previous, 4.0f * kDt + 1e-3f) << "frame " << i;
    previous = now;
  }
  // After 200 steps (3.1 s) the agent has covered less than 6 m of a path longer than 12, so it is
  // still cruising and has not begun to brake.
  EXPECT_NEAR(previous, 2.0f, 1e-3f);
}

TEST_F(NavTest, SteeringTargetAndCornersDescribeThePathAroundTheBlock) {
  NavMeshAgent* agent = SpawnAgent(kStart);
  EXPECT_TRUE(std::isinf(agent->remainingDistance()));  // unknown without a path
  ASSERT_TRUE(agent->SetDestination(kGoal));
  const auto corners = agent->path().corners;
  // The start, at least one turn at the block, and the goal.
  ASSERT_GE(corners.size(), 3u);
  EXPECT_LT(FlatDistance(corners.front(), kStart), 1e-3f);
  EXPECT_LT(FlatDistance(corners.back(), kGoal), 1e-3f);
  // The first corner is the agent's own position, so the second is the one to steer for.
  EXPECT_LT(FlatDistance(agent->steeringTarget(), corners[1]), 1e-3f);
  EXPECT_LT(FlatDistance(agent->destination(), kGoal), 1e-3f);
  float length = 0.0f;
  for (std::size_t i = 1; i < corners.size(); ++i) {
    EXPECT_FALSE(navtest::SegmentCrossesBlock(corners[i - 1], corners[i]));
    length += glm::distance(corners[i - 1], corners[i]);
  }
  // The remaining distance is measured along the path, as the sum of its legs, and not as the crow
  // flies.
  EXPECT_NEAR(agent->remainingDistance(), length, 1e-3f);
  EXPECT_GT(length, 12.0f);
  // The desired velocity points at the steering target at full speed once the agent moves.
  engine::Engine::Step(kDt);
  const glm::vec3 toSteer = glm::normalize(agent->steeringTarget() - agent->nextPosition());
  // Both vectors have length 1, so their dot product is 1 when they point the same way.
  EXPECT_NEAR(glm::dot(glm::normalize(agent->desiredVelocity()), toSteer), 1.0f, 1e-3f);
  // The desired velocity has full length at once; the actual one has grown by a single step of
  // acceleration by now.
  EXPECT_NEAR(glm::length(agent->desiredVelocity()), agent->speed, 1e-3f);
}

TEST_F(NavTest, DestinationsOffTheMeshAreRefusedAndTheOldPathIsKept) {
  NavMeshAgent* agent = SpawnAgent(kStart);
  ASSERT_TRUE(agent->SetDestination({-6, 0, 6}));
  const glm::vec3 before = agent->destination();
  // In turn: far outside the floor, the middle of the block (2 m from its nearest face), 12 m
  // above the floor and 8 m below it.
  const glm::vec3 offMesh[] = {{30, 0, 0}, {0, 0, 0}, {6, 12, 0}, {-6, -8, 0}};
  for (const glm::vec3& p : offMesh) {
    SCOPED_TRACE(testing::Message() << p.x << ", " << p.y << ", " << p.z);
    engine::LogCapture capture;
    EXPECT_FALSE(agent->SetDestination(p));
    // A refused destination is an ordinary answer, told by the return value alone and not by a log
    // entry.
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_TRUE(agent->hasPath());
    EXPECT_EQ(agent->destination(), before);
  }
  // A point beside the mesh is accepted and moved onto it.
  ASSERT_TRUE(agent->SetDestination({2.3f, 0, 0}));
  // The point is 0.3 m from the block's face, inside the margin of 0.5 m that the mesh leaves
  // free, so it has to be shifted outward.
  EXPECT_FALSE(InsideBlock(agent->destination(), 0.4f));
}

TEST_F(NavTest, WithoutUpdatePositionTheTransformStaysWhileNextPositionWalks) {
  NavMeshAgent* agent = SpawnAgent(kStart);
  agent->SetUpdatePosition(false);
  agent->transform().SetEulerAngles({0, 45, 0});
  agent->updateRotation = false;
  ASSERT_TRUE(agent->SetDestination(kGoal));
  engine::Engine::Step(kDt);
  // Taken after one step, so that being placed on the mesh does not count as a move in the exact
  // comparison below.
  const glm::vec3 held = PositionOf(agent);
  for (int i = 0; i < 120; ++i) engine::Engine::Step(kDt);
  EXPECT_EQ(PositionOf(agent), held);
  EXPECT_NEAR(agent->transform().eulerAngles().y, 45.0f, 1e-3f);
  EXPECT_GT(FlatDistance(agent->nextPosition(), kStart), 3.0f);
  // Switching it back on snaps the object to the simulated position.
  agent->SetUpdatePosition(true);
  // No step lies between the switch and this check: the setter itself moves the object.
  EXPECT_LT(glm::distance(PositionOf(agent), agent->nextPosition()), 1e-5f);
}

TEST_F(NavTest, NextPositionCanBeMovedButStaysOnTheMesh) {
  NavMeshAgent* agent = SpawnAgent({-3.5f, 0, 0});
  agent->SetUpdatePosition(false);
  engine::Engine::Step(kDt);
  agent->SetNextPosition({-3.0f, 0, 0});
  EXPECT_NEAR(agent->nextPosition().x, -3.0f, 1e-3f);
  agent->SetNextPosition({0, 0, 0});  // into the block: it stops at the block's edge
  EXPECT_FALSE(InsideBlock(agent->nextPosition(), 0.4f));
  // The check before would also pass on the far side of the block. This one makes sure the agent
  // stayed on the side it came from.
  EXPECT_LT(agent->nextPosition().x, -2.0f);
}

TEST_F(NavTest, DisabledAgentDoesNothing) {
  NavMeshAgent* agent = SpawnAgent(kStart);
  ASSERT_TRUE(agent->SetDestination(kGoal));
  engine::Engine::Step(kDt);
  agent->SetEnabled(false);
  const glm::vec3 held = PositionOf(agent);
  for (int i = 0; i < 60; ++i) engine::Engine::Step(kDt);
  EXPECT_EQ(PositionOf(agent), held);
  // Disabling throws the path away and zeroes the velocity, so an agent that is enabled again
  // needs a new destination.
  EXPECT_FALSE(agent->hasPath());
  EXPECT_EQ(agent->velocity(), glm::vec3(0.0f));
  {
    engine::LogCapture capture;
    EXPECT_FALSE(agent->SetDestination(kGoal));
    // Unlike a point off the mesh, a call on a disabled agent is a misuse and is logged, once per
    // call.
    EXPECT_EQ(capture.Count("\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh."), 1u);
  }
  EXPECT_FALSE(agent->Warp({5, 0, 5}));
  EXPECT_EQ(PositionOf(agent), held);

  // Enabled again it stands where its object is and walks when told.
  agent->SetEnabled(true);
  // Accepted without a step in between, so enabling must put the agent back on the mesh right
  // away.
  ASSERT_TRUE(agent->SetDestination(kGoal));
  for (int i = 0; i < 30; ++i) engine::Engine::Step(kDt);
  EXPECT_GT(glm::distance(PositionOf(agent), held), 0.5f);
}

TEST_F(NavTest, AgentOnAnInactiveObjectDoesNothing) {
  NavMeshAgent* agent = SpawnAgent(kStart);
  ASSERT_TRUE(agent->SetDestination(kGoal));
  // Switched off before the first step, so the path it was given must not move it at all.
  agent->gameObject().SetActive(false);
  for (int i = 0; i < 30; ++i) engine::Engine::Step(kDt);
  EXPECT_LT(FlatDistance(PositionOf(agent), kStart), 1e-4f);
}

TEST_F(NavTest, WarpTeleportsOnlyOntoTheMesh) {
  NavMeshAgent* agent = SpawnAgent(kStart);
  ASSERT_TRUE(agent->SetDestination(kGoal));
  EXPECT_FALSE(agent->Warp({40, 0, 0}));
  // A refused warp changes neither path nor position, while a successful one further down drops
  // the path.
  EXPECT_TRUE(agent->hasPath());
  EXPECT_LT(FlatDistance(PositionOf(agent), kStart), 1e-4f);

  agent->SetUpdatePosition(false);  // a teleport moves the object all the same
  ASSERT_TRUE(agent->Warp({5, 0, -5}));
  EXPECT_FALSE(agent->hasPath());
  EXPECT_LT(FlatDistance(PositionOf(agent), {5, 0, -5}), 1e-4f);
  EXPECT_LT(FlatDistance(agent->nextPosition(), {5, 0, -5}), 1e-4f);
}

TEST_F(NavTest, ResetPathAndIsStoppedHaltTheAgent) {
  NavMeshAgent* agent = SpawnAgent(kStart);
  ASSERT_TRUE(agent->SetDestination({-6, 0, 8}));
  // One second of walking, enough to get past the 3 m/s asked for below.
  for (int i = 0; i < 64; ++i) engine::Engine::Step(kDt);

  agent->isStopped = true;  // brakes at its acceleration and keeps the path
  const float speed = glm::length(agent->velocity());
  ASSERT_GT(speed, 3.0f);
  const int frames = WalkUntilStopped(agent);
  ASSERT_GT(frames, 0);
  // Braking at a constant rate takes speed / acceleration seconds: 3.5 m/s at 8 m/s² would be 0.44
  // s, or 28 steps. Two steps of slack cover the rounding to whole frames.
  EXPECT_NEAR(frames * kDt, speed / agent->acceleration, 2 * kDt);
  EXPECT_TRUE(agent->hasPath());
  const glm::vec3 held = PositionOf(agent);
  for (int i = 0; i < 10; ++i) engine::Engine::Step(kDt);
  EXPECT_EQ(PositionOf(agent), held);

  agent->isStopped = false;
  for (int i = 0; i < 10; ++i) engine::Engine::Step(kDt);
  EXPECT_GT(FlatDistance(PositionOf(agent), held), 0.05f);

  agent->ResetPath();
  EXPECT_FALSE(agent->hasPath());
  EXPECT_TRUE(std::isinf(agent->remainingDistance()));
  engine::Engine::Step(kDt);
  // One step after ResetPath the agent must already stand for good. It does not glide to a halt as
  // it does with isStopped.
  const glm::vec3 after = PositionOf(agent);
  for (int i = 0; i < 10; ++i) engine::Engine::Step(kDt);
  EXPECT_EQ(PositionOf(agent), after);
  EXPECT_EQ(agent->velocity(), glm::vec3(0.0f));
}

TEST_F(NavTest, AgentTurnsTowardTravelAtItsAngularSpeed) {
  NavMeshAgent* agent = SpawnAgent({-6, 0, -6});
  agent->transform().SetEulerAngles({0, 180, 0});  // facing -z, about to walk +x
  agent->angularSpeed = 90.0f;
  ASSERT_TRUE(agent->SetDestination({6, 0, -6}));
  engine::Engine::Step(kDt);
  // One step turns 90 / 64 = 1.4 degrees, from 180 to about 178.6.
  EXPECT_NEAR(agent->transform().eulerAngles().y, 180.0f - 90.0f * kDt, 1e-2f);
  for (int i = 0; i < 128; ++i) engine::Engine::Step(kDt);
  // The quarter turn needs 64 steps and twice as many have run, so this also shows that the turn
  // ends at the travel direction instead of swinging past it.
  EXPECT_NEAR(agent->transform().eulerAngles().y, 90.0f, 1e-2f);

  NavMeshAgent* still = SpawnAgent({-6, 0, 6}, "Still");
  still->updateRotation = false;
  ASSERT_TRUE(still->SetDestination({6, 0, 6}));
  for (int i = 0; i < 30; ++i) engine::Engine::Step(kDt);
  // Walking along +x would turn it to 90; it keeps the heading it was created with.
  EXPECT_NEAR(still->transform().eulerAngles().y, 0.0f, 1e-3f);
}

TEST_F(NavTest, AnOverriddenVelocityIsWhereTheNextStepStarts) {
  // The two lanes lie 12 m apart, so the agents do not influence each other and differ in the
  // override alone.
  NavMeshAgent* fresh = SpawnAgent({-6, 0, -6}, "Fresh");
  NavMeshAgent* pushed = SpawnAgent({-6, 0, 6}, "Pushed");
  ASSERT_TRUE(fresh->SetDestination({6, 0, -6}));
  ASSERT_TRUE(pushed->SetDestination({6, 0, 6}));
  pushed->SetVelocity({3.0f, 0, 0});
  engine::Engine::Step(kDt);
  EXPECT_NEAR(glm::length(fresh->velocity()), fresh->acceleration * kDt, 1e-3f);
  // The step adds its acceleration to the velocity that was set; it does not start over from zero
  // or replace the value.
  EXPECT_NEAR(glm::length(pushed->velocity()), 3.0f + pushed->acceleration * kDt, 1e-3f);
}

TEST_F(NavTest, AgentFollowsItsObjectWhenSomethingElseMovesIt) {
  NavMeshAgent* agent = SpawnAgent(kStart);
  ASSERT_TRUE(agent->SetDestination(kGoal));
  engine::Engine::Step(kDt);
  agent->transform().SetPosition({6, 0, -6});  // a long jump: the destination stays
  engine::Engine::Step(kDt);
  // The agent takes over the place its object was put in rather than pulling it back, and one step
  // of walking from there stays below 0.1 m.
  EXPECT_LT(FlatDistance(PositionOf(agent), {6, 0, -6}), 0.1f);
  EXPECT_TRUE(agent->hasPath());
  EXPECT_LT(FlatDistance(agent->destination(), kGoal), 1e-3f);
  EXPECT_GE(WalkUntilStopped(agent), 0);
  // Arriving proves that the path was found anew from the landing point, since the old one started
  // on the other side of the block.
  EXPECT_LT(FlatDistance(PositionOf(agent), kGoal), 0.01f);
}

TEST_F(NavTest, AgentPlacesItselfOnTheMeshAndARebakeDropsItsPath) {
  NavMeshAgent* agent = SpawnAgent({-6, 0.5f, 0});
  agent->baseOffset = 0.25f;
  engine::Engine::Step(kDt);
  ASSERT_TRUE(agent->isOnNavMesh());
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition({-6, 0, 0}, hit, 1.0f, NavMesh::AllAreas));
  // The object was created 0.5 m up. Placing it replaces that height with the mesh height plus
  // baseOffset, and nextPosition includes the offset as well.
  EXPECT_NEAR(PositionOf(agent).y, hit.position.y + 0.25f, 1e-4f);
  EXPECT_NEAR(agent->nextPosition().y, hit.position.y + 0.25f, 1e-4f);

  ASSERT_TRUE(agent->SetDestination(kGoal));
  ASSERT_TRUE(NavMesh::Bake({NavMeshBuildSource::Quad({0, 0, 0}, 20, 20)}));
  engine::Engine::Step(kDt);
  EXPECT_FALSE(agent->hasPath());
  // The path is gone but the agent finds its footing on the new mesh by itself, without a warp or
  // being enabled again.
  EXPECT_TRUE(agent->isOnNavMesh());
  ASSERT_TRUE(agent->SetDestination({0, 0, 0}));  // where the block used to be
}

TEST_F(EngineTest, AgentAwayFromAnyMeshWarnsOnceAndStays) {
  ASSERT_TRUE(NavMesh::Bake(navtest::FloorWithBlock()));
  // Opened before the agent exists, so that a warning given on creation would be counted too.
  engine::LogCapture capture;
  NavMeshAgent* agent = SpawnAgent({40, 0, 40}, "Lost");
  for (int i = 0; i < 5; ++i) engine::Engine::Step(kDt);
  EXPECT_FALSE(agent->isOnNavMesh());
  // Five steps and one warning: the agent must not repeat it while it stays off the mesh.
  EXPECT_EQ(capture.Count("NavMeshAgent on 'Lost' is not close enough to the NavMesh"), 1u);
  EXPECT_EQ(PositionOf(agent), glm::vec3(40, 0, 40));
}

// Game code may read an agent's path in the same frame the map's mesh goes away or is baked
// again, before the agent has stepped: the old polygons are gone, so the path is too.
TEST_F(NavTest, AClearedOrRebakedMeshDropsThePathAtOnce) {
  struct Case {
    const char* name;
    void (*change)();
  };
  // The lambdas capture nothing, which lets them convert to plain function pointers. An empty
  // source list makes the last bake fail, and the checks below hold for it as well: a failed bake
  // does not leave the old path usable.
  const Case cases[] = {
      {"cleared", [] { NavMesh::Clear(); }},
      {"baked again", [] { ASSERT_TRUE(NavMesh::Bake({NavMeshBuildSource::Quad({0, 0, 0}, 20, 20)})); }},
      {"a failed bake", [] { EXPECT_FALSE(NavMesh::Bake(std::vector<NavMeshBuildSource>{})); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before left no mesh or a different one, and this loop does not reset the engine.
    ASSERT_TRUE(NavMesh::Bake(navtest::FloorWithBlock()));
    NavMeshAgent* agent = SpawnAgent(kStart);
    ASSERT_TRUE(agent->SetDestination(kGoal));
    engine::Engine::Step(kDt);
    const glm::vec3 at = agent->nextPosition();
    c.change();
    // No step may come between the change and these reads; the point is that the answers are right
    // before the agent has run again.
    EXPECT_FALSE(agent->hasPath());
    EXPECT_TRUE(agent->path().corners.empty());
    EXPECT_TRUE(std::isinf(agent->remainingDistance()));
    EXPECT_EQ(agent->pathStatus(), engine::NavMeshPathStatus::PathInvalid);
    EXPECT_LT(glm::distance(agent->steeringTarget(), at), 1e-4f);  // it stands where it was
    // The next case spawns at the same spot, where a leftover agent would push the new one aside.
    engine::Destroy(&agent->gameObject());
    engine::Engine::Step(kDt);
  }
}

TEST_F(NavTest, WithoutBrakingAFastAgentStopsAtItsStoppingDistanceWithoutOvershooting) {
  struct Row {
    const char* what;
    glm::vec3 start, goal;
    float stopping;
  };
  // In the first row the agent has 16 - 1.5 = 14.5 m to go at 5 m a step. Two steps bring it to 10
  // m and a full third to 15, so that step has to be cut to 4.5 m.
  const Row rows[] = {
      {"straight, stop 1.5 m short", {-8, 0, -6}, {8, 0, -6}, 1.5f},
      {"around the block, stop 2 m short", kStart, kGoal, 2.0f},
      {"straight, stop on the goal", {-8, 0, -6}, {8, 0, -6}, 0.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    engine::Engine::Reset();
    ASSERT_TRUE(NavMesh::Bake(navtest::FloorWithBlock()));
    NavMeshAgent* agent = SpawnAgent(row.start);
    agent->autoBraking = false;
    agent->speed = 40.0f;
    agent->acceleration = 1000.0f;  // top speed at once: 5 m a step
    agent->stoppingDistance = row.stopping;
    ASSERT_TRUE(agent->SetDestination(row.goal));
    for (int i = 0; i < 20; ++i) {
      engine::Engine::Step(0.125f);
      // Asserted after each step, because an agent that overshot and came back would look right at
      // the end. The path length and the straight distance are both held to the limit.
      ASSERT_GE(agent->remainingDistance(), row.stopping - 0.01f) << "step " << i;
      ASSERT_GE(FlatDistance(PositionOf(agent), row.goal), row.stopping - 0.05f) << "step " << i;
    }
    EXPECT_NEAR(FlatDistance(PositionOf(agent), row.goal), row.stopping, 0.05f);
    // Exactly zero: the agent has to stand, not creep, even though it was told not to brake.
    EXPECT_EQ(glm::length(agent->velocity()), 0.0f);
  }
}

namespace {

// A request for the same point is answered from the path already planned only while nothing
// has moved the agent since; each row moves it another way before asking again, and the path
// must then be, to the bit, the one a fresh plan from where the agent now stands gives.
struct MoveBeforeAsking {
  const char* name;
  void (*move)(NavMeshAgent& agent);
};
void PrintTo(const MoveBeforeAsking& m, std::ostream* os) { *os << m.name; }

class SameDestinationAgain : public NavTest, public ::testing::WithParamInterface<MoveBeforeAsking> {};

TEST_P(SameDestinationAgain, ThePathStartsWhereTheAgentNowStands) {
  // Both spots see the goal past the block's side, so the path is one straight leg.
  const glm::vec3 goal{6, 0, 6};
  NavMeshAgent* agent = SpawnAgent({-6, 0, 6});
  ASSERT_TRUE(agent->SetDestination(goal));
  EXPECT_NEAR(agent->remainingDistance(), 12.0f, 0.1f);
  GetParam().move(*agent);
  ASSERT_TRUE(agent->SetDestination(goal));
  EXPECT_LT(agent->remainingDistance(), 11.0f);
  // The fresh plan: the same start (the agent's corridor reset there) and the same point.
  const glm::vec3 at = agent->nextPosition();
  const float replanned = agent->remainingDistance();
  ASSERT_TRUE(agent->Warp(at));
  ASSERT_TRUE(agent->SetDestination(goal));
  EXPECT_EQ(replanned, agent->remainingDistance());
  // Asked once more with nothing moved in between: the same answer.
  const float remaining = agent->remainingDistance();
  ASSERT_TRUE(agent->SetDestination(goal));
  EXPECT_EQ(agent->remainingDistance(), remaining);
}

INSTANTIATE_TEST_SUITE_P(
    Nav, SameDestinationAgain,
    ::testing::Values(
        MoveBeforeAsking{"Walked", [](NavMeshAgent&) {
                           for (int i = 0; i < 64; ++i) engine::Engine::Step(kDt);
                         }},
        MoveBeforeAsking{"Warped", [](NavMeshAgent& a) { ASSERT_TRUE(a.Warp({-2, 0, 6})); }},
        MoveBeforeAsking{"ObjectMovedByHand",
                         [](NavMeshAgent& a) {
                           a.transform().SetPosition({-3, 0, 6});
                           engine::Engine::Step(kDt);
                         }},
        MoveBeforeAsking{"NextPositionSet", [](NavMeshAgent& a) { a.SetNextPosition({-2.5f, 0, 6}); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A straight run past the block's side: 16 m with no corner in between.
const glm::vec3 kRunStart{-8, 0, 6};
const glm::vec3 kRunGoal{8, 0, 6};

}  // namespace

// Top speed is a cap and, once reached, the speed the agent holds: neither overshot nor
// oscillating around it, whatever the speed is against what the acceleration adds in a frame.
TEST_F(NavTest, OnAStraightRunTheAgentHoldsItsTopSpeed) {
  struct Row {
    const char* what;
    float speed, acceleration;
  };
  const Row rows[] = {
      {"top speed not a whole number of frames of acceleration", 2.1f, 4.0f},
      {"a slow agent that reaches top speed in two frames", 0.2f, 8.0f},
      {"the default agent", 3.5f, 8.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    engine::Engine::Reset();
    ASSERT_TRUE(NavMesh::Bake(navtest::FloorWithBlock()));
    NavMeshAgent* agent = SpawnAgent(kRunStart);
    agent->speed = row.speed;
    agent->acceleration = row.acceleration;
    ASSERT_TRUE(agent->SetDestination(kRunGoal));
    const int rampFrames = static_cast<int>(std::ceil(row.speed / (row.acceleration * kDt)));
    for (int frame = 1; frame <= rampFrames + 60; ++frame) {
      engine::Engine::Step(kDt);
      const float now = glm::length(agent->velocity());
      ASSERT_LE(now, row.speed + 1e-4f) << "frame " << frame;
      if (frame > rampFrames) {
        ASSERT_NEAR(now, row.speed, 1e-4f) << "frame " << frame;
      }
    }
  }
}

// Braking: with autoBraking the agent slows over the last stretch; without it, it runs at top
// speed up to its last step. Either way, once it
// stands at its stopping distance it wants to go nowhere.
TEST_F(NavTest, AutoBrakingSlowsTheAgentBeforeItsStopAndAStoppedAgentWantsNoSpeed) {
  for (bool braking : {true, false}) {
    SCOPED_TRACE(braking ? "autoBraking" : "no braking");
    engine::Engine::Reset();
    ASSERT_TRUE(NavMesh::Bake(navtest::FloorWithBlock()));
    NavMeshAgent* agent = SpawnAgent(kRunStart);
    agent->autoBraking = braking;
    agent->stoppingDistance = 1.0f;
    ASSERT_TRUE(agent->SetDestination(kRunGoal));
    std::vector<float> speeds;
    for (int frame = 0; frame < 2400; ++frame) {
      engine::Engine::Step(kDt);
      const float now = glm::length(agent->velocity());
      speeds.push_back(now);
      if (now == 0.0f) break;
    }
    ASSERT_EQ(speeds.back(), 0.0f) << "the agent never stopped";
    EXPECT_NEAR(FlatDistance(PositionOf(agent), kRunGoal), 1.0f, 0.05f);
    const auto slowFrames = std::count_if(speeds.begin(), speeds.end() - 1,
                                          [&](float s) { return s < agent->speed / 2; });
    const int rampSlowFrames = static_cast<int>(agent->speed / 2 / (agent->acceleration * kDt)) + 1;
    if (braking) {
      EXPECT_GE(slowFrames, rampSlowFrames + 5) << "it did not slow down before the stop";
    } else {
      EXPECT_LE(slowFrames, rampSlowFrames + 1) << "it slowed down without autoBraking";
    }
    EXPECT_EQ(agent->desiredVelocity(), glm::vec3(0.0f));
    engine::Engine::Step(kDt);
    EXPECT_EQ(agent->desiredVelocity(), glm::vec3(0.0f));
    EXPECT_EQ(agent->velocity(), glm::vec3(0.0f));
  }
}

// Wherever something else puts the object, the agent goes with it when the spot is on the
// mesh; off the mesh the agent stays where it was, takes destinations from there and puts its
// object back on the mesh at its next step.
TEST_F(NavTest, AgentGoesWhereItsObjectIsMovedOnTheMeshAndStaysPutOffIt) {
  struct Row {
    const char* what;
    glm::vec3 (*to)(const glm::vec3& placed);
    bool onMesh;
  };
  const Row rows[] = {
      {"a short slide", [](const glm::vec3& placed) { return placed + glm::vec3(0.2f, 0, 0); }, true},
      {"to the opposite corner, through the map's centre", [](const glm::vec3& placed) { return -placed; }, true},
      {"off the mesh", [](const glm::vec3& placed) { return placed + glm::vec3(40, 0, 0); }, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    engine::Engine::Reset();
    ASSERT_TRUE(NavMesh::Bake(navtest::FloorWithBlock()));
    NavMeshAgent* agent = SpawnAgent({-6, 0, 6});
    engine::Engine::Step(kDt);
    const glm::vec3 placed = PositionOf(agent);
    const glm::vec3 to = row.to(placed);
    agent->transform().SetPosition(to);
    ASSERT_TRUE(agent->SetDestination({-6, 0, -6}));
    const glm::vec3 from = row.onMesh ? to : placed;
    EXPECT_LT(FlatDistance(agent->nextPosition(), from), 0.05f);
    engine::Engine::Step(kDt);
    EXPECT_LT(FlatDistance(PositionOf(agent), from), agent->speed * kDt + 0.05f);
    EXPECT_LT(FlatDistance(agent->destination(), {-6, 0, -6}), 1e-3f);
  }
}

// An agent looks for the mesh within its own reach: radius x 2 across and its height up and
// down from its object. Detour itself may answer from farther away (it clamps the search box
// to the tile), which must not place the agent.
TEST_F(NavTest, AgentPlacesItselfOnlyWithinItsReach) {
  struct Row {
    const char* what;
    glm::vec3 at;
    bool placed;
  };
  const Row rows[] = {
      {"1.5 m above the floor", {5, 1.5f, 5}, true},
      {"1.5 m below the floor", {5, -1.5f, 5}, true},
      {"4 m below the floor", {5, -4.0f, 5}, false},
      {"4 m above the floor", {5, 4.0f, 5}, false},
      {"in the block's middle, 2.5 m from the mesh", {0, 0, 0}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    engine::Engine::Reset();
    ASSERT_TRUE(NavMesh::Bake(navtest::FloorWithBlock()));
    engine::LogCapture capture;
    NavMeshAgent* agent = SpawnAgent(row.at);
    engine::Engine::Step(kDt);
    EXPECT_EQ(agent->isOnNavMesh(), row.placed);
    EXPECT_EQ(capture.CountContaining("is not close enough to the NavMesh"), row.placed ? 0u : 1u);
    if (row.placed) {
      EXPECT_LT(FlatDistance(PositionOf(agent), row.at), 1e-3f);
    } else {
      EXPECT_EQ(PositionOf(agent), row.at);
    }
  }
}

// A destination on another island is accepted as a partial path: it ends at the point of the
// agent's island nearest the target, which is where the agent then stands.
TEST_F(EngineTest, ADestinationOnAnotherIslandEndsAtTheNearestPointOfThisOne) {
  ASSERT_TRUE(NavMesh::Bake({NavMeshBuildSource::Quad({-6, 0, 0}, 8, 8), NavMeshBuildSource::Quad({6, 0, 0}, 8, 8)}));
  NavMeshHit floor;
  ASSERT_TRUE(NavMesh::SamplePosition({-6, 0.5f, 0}, floor, 1.0f, NavMesh::AllAreas));
  NavMeshAgent* agent = SpawnAgent({-6, 0, 0});
  ASSERT_TRUE(agent->SetDestination({6, 0, 2}));
  EXPECT_EQ(agent->pathStatus(), engine::NavMeshPathStatus::PathPartial);
  const glm::vec3 end = agent->destination();
  EXPECT_GT(end.x, -3.0f);
  EXPECT_LT(end.x, -2.0f + 0.01f);  // the near island's edge, eroded by the agent's radius
  EXPECT_NEAR(end.z, 2.0f, 0.05f);
  EXPECT_NEAR(end.y, floor.position.y, 0.05f);
  ASSERT_GT(WalkUntilStopped(agent), 0);
  EXPECT_LT(FlatDistance(PositionOf(agent), end), 0.01f);
}

// Slid across the block's axis (a short push, followed over the mesh), an agent asked for the
// same destination again plans afresh: its path now goes round the side it is nearer to, as a
// plan from where it stands does, not the way its old path went.
TEST_F(NavTest, AfterASlideTheSameDestinationIsPlannedFromWhereTheAgentStands) {
  NavMeshAgent* agent = SpawnAgent({-6, 0, 0.2f});
  ASSERT_TRUE(agent->SetDestination(kGoal));
  ASSERT_GT(agent->path().corners.at(1).z, 0.0f) << "the fixture expects the first path round the +z side";
  agent->transform().SetPosition({-6, 0, -0.2f});
  engine::Engine::Step(kDt);
  ASSERT_TRUE(agent->SetDestination(kGoal));
  const float asked = agent->remainingDistance();
  EXPECT_LT(agent->path().corners.at(1).z, 0.0f);
  ASSERT_TRUE(agent->Warp(agent->nextPosition()));
  ASSERT_TRUE(agent->SetDestination(kGoal));
  EXPECT_EQ(asked, agent->remainingDistance());
}
