// Agents on one mesh keep apart by their radius: a pack sent to one point rings around it,
// crossing agents pass each other and still arrive, and the less important one gives way.
#include "NavFixture.h"

#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <vector>

using engine::GameObject;
using engine::NavMesh;
using engine::NavMeshAgent;
using engine::ObstacleAvoidanceType;
using navtest::FlatDistance;

namespace {

// One step is a power of two, so it is exact in float: 64 steps make exactly one second and step
// counts turn into seconds without drift.
constexpr float kDt = 1.0f / 64.0f;
const glm::vec3 kMeeting{-5, 0, 5};  // clear of the block, 4 m or more from the floor's edges

// The object is moved before the component is added, so the agent starts out at `at` and not at
// the origin. Whatever a test does not set afterwards keeps its default, radius included.
NavMeshAgent* Spawn(const glm::vec3& at) {
  GameObject* go = GameObject::Create("Agent");
  go->transform().SetPosition(at);
  return go->AddComponent<NavMeshAgent>();
}

glm::vec3 Where(const NavMeshAgent* a) { return a->transform().position(); }

// `count` points on a circle around `centre`, the first at angle `phase` (radians).
std::vector<glm::vec3> Circle(const glm::vec3& centre, float radius, int count, float phase = 0.0f) {
  std::vector<glm::vec3> points;
  for (int i = 0; i < count; ++i) {
    // Dividing by `count` spreads the points evenly without repeating the first: ten points stand
    // 36 degrees apart and the last is at `phase` + 324. With an even count, the point half the
    // list further on lies exactly opposite.
    const float a = phase + 2.0f * static_cast<float>(M_PI) * static_cast<float>(i) / static_cast<float>(count);
    points.push_back(centre + glm::vec3(std::cos(a), 0.0f, std::sin(a)) * radius);
  }
  return points;
}

// The inner loop starts behind `i`, so a pair is measured once and no agent is compared with
// itself. With fewer than two agents the result stays INFINITY.
float ClosestPair(const std::vector<NavMeshAgent*>& agents) {
  float closest = INFINITY;
  for (std::size_t i = 0; i < agents.size(); ++i)
    for (std::size_t j = i + 1; j < agents.size(); ++j) closest = std::min(closest, FlatDistance(Where(agents[i]), Where(agents[j])));
  return closest;
}

}  // namespace

TEST_F(NavTest, APackSentToOnePointRingsAroundItInsteadOfPilingUp) {
  struct Row {
    const char* what;
    ObstacleAvoidanceType avoidance;
    float stoppingDistance;
    float minApart;   // closest two agents at the end, at least
    float maxApart;   // ... at most (a pile: well under one radius)
    float maxFromGoal;
  };
  // Two agents of radius 0.5 touch at 1.0 m, so 0.9 tolerates a slight overlap in the crowd.
  // INFINITY switches the upper bound off for the rows that must spread; the last row turns it
  // round, with no lower bound and at most 0.3 m between the closest two.
  const Row rows[] = {
      {"to the point", ObstacleAvoidanceType::HighQualityObstacleAvoidance, 0.0f, 0.9f, INFINITY, 2.5f},
      {"to attack range 1.5", ObstacleAvoidanceType::HighQualityObstacleAvoidance, 1.5f, 0.9f, INFINITY, 3.5f},
      {"avoidance off", ObstacleAvoidanceType::NoObstacleAvoidance, 0.0f, 0.0f, 0.3f, 0.1f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A row starts from a reset engine and bakes its own mesh, so the pack of the row before takes
    // no part in it.
    engine::Engine::Reset();
    ASSERT_TRUE(NavMesh::Bake(navtest::FloorWithBlock()));
    std::vector<NavMeshAgent*> pack;
    for (const glm::vec3& at : Circle(kMeeting, 4.0f, 10, 0.3f)) {
      NavMeshAgent* agent = Spawn(at);
      agent->obstacleAvoidanceType = row.avoidance;
      agent->stoppingDistance = row.stoppingDistance;
      pack.push_back(agent);
    }
    // Destinations are handed out once the whole pack stands, so the agents set off on the same
    // step.
    for (NavMeshAgent* agent : pack) ASSERT_TRUE(agent->SetDestination(kMeeting));
    // 540 steps are about 8.4 s for a walk of 4 m or less. The 60 that follow are just under a
    // second, in which a settled agent may drift less than 2 cm.
    for (int frame = 0; frame < 540; ++frame) engine::Engine::Step(kDt);
    std::vector<glm::vec3> aSecondAgo;
    for (NavMeshAgent* agent : pack) aSecondAgo.push_back(Where(agent));
    for (int frame = 0; frame < 60; ++frame) engine::Engine::Step(kDt);

    const float closest = ClosestPair(pack);
    EXPECT_GE(closest, row.minApart);
    EXPECT_LE(closest, row.maxApart);
    for (std::size_t i = 0; i < pack.size(); ++i) {
      const glm::vec3 at = Where(pack[i]);
      EXPECT_LE(FlatDistance(at, kMeeting), row.maxFromGoal);
      // This bound bites in the 1.5 m row, where nobody may end nearer than 1.45 m. With a
      // stopping distance of 0 it is negative and holds by itself.
      EXPECT_GE(FlatDistance(at, kMeeting), row.stoppingDistance - 0.05f) << "none pushed inside the range";
      EXPECT_LT(FlatDistance(at, aSecondAgo[i]), 0.02f) << "settled: still over the last second";
    }
  }
}

TEST_F(NavTest, AgentsWhosePathsCrossStillReachTheirDestinations) {
  struct Row {
    const char* what;
    int agents;           // on a circle of 3.5 m around the meeting point, each bound for the opposite point
    float closestAllowed;  // closest two agents at any frame
  };
  // The six have paths that share one centre and meet there together, so they are allowed a deeper
  // overlap (0.3 m of the 1.0 m) than the two head-on (0.1 m).
  const Row rows[] = {
      {"two head-on", 2, 0.9f},
      {"six through one point", 6, 0.7f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    engine::Engine::Reset();
    ASSERT_TRUE(NavMesh::Bake(navtest::FloorWithBlock()));
    const auto starts = Circle(kMeeting, 3.5f, row.agents);
    std::vector<NavMeshAgent*> agents;
    std::vector<glm::vec3> goals;
    for (int i = 0; i < row.agents; ++i) {
      NavMeshAgent* agent = Spawn(starts[i]);
      // The agent may halt 0.1 m short, and the final check allows 0.2 m, which leaves 0.1 m for a
      // nudge from a neighbour.
      agent->stoppingDistance = 0.1f;
      agents.push_back(agent);
      // Half the list further on, wrapped round: of six agents, number 4 goes to start (4 + 3) % 6
      // = 1. This needs an even count to be the opposite point.
      goals.push_back(starts[(i + row.agents / 2) % row.agents]);
    }
    for (int i = 0; i < row.agents; ++i) ASSERT_TRUE(agents[i]->SetDestination(goals[i]));
    float closest = INFINITY;
    for (int frame = 0; frame < 900; ++frame) {
      engine::Engine::Step(kDt);
      // Measured after each step, because agents that run through each other would be well apart
      // again at the end.
      closest = std::min(closest, ClosestPair(agents));
    }
    EXPECT_GE(closest, row.closestAllowed);
    for (int i = 0; i < row.agents; ++i) EXPECT_LE(FlatDistance(Where(agents[i]), goals[i]), 0.2f) << "agent " << i;
  }
}

TEST_F(NavTest, TheLessImportantAgentGivesWay) {
  // A walker (priority 50) is sent to the very point where another agent stands idle.
  struct Row {
    const char* what;
    int standerPriority;
    ObstacleAvoidanceType stander, walker;
    bool standerMoves;
    float walkerEndsFromPoint;  // about
  };
  const auto on = ObstacleAvoidanceType::HighQualityObstacleAvoidance;
  const auto off = ObstacleAvoidanceType::NoObstacleAvoidance;
  // 1.0 is the sum of both radii: the walker ends up touching a stander that does not yield. A
  // lower priority number is the more important one, so 0 holds its place and 99 is moved, and at
  // equal numbers the idle agent makes room too. An agent with avoidance off is not moved itself,
  // yet the other one still keeps clear of it, as the last two rows show from both sides.
  const Row rows[] = {
      {"stander more important", 0, on, on, false, 1.0f},
      {"stander as important", 50, on, on, true, 0.0f},
      {"stander less important", 99, on, on, true, 0.0f},
      {"stander does not avoid", 50, off, on, false, 1.0f},
      {"walker does not avoid", 50, on, off, true, 0.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    engine::Engine::Reset();
    ASSERT_TRUE(NavMesh::Bake(navtest::FloorWithBlock()));
    NavMeshAgent* stander = Spawn(kMeeting);
    stander->avoidancePriority = row.standerPriority;
    stander->obstacleAvoidanceType = row.stander;
    NavMeshAgent* walker = Spawn(kMeeting + glm::vec3(4, 0, 0));
    walker->obstacleAvoidanceType = row.walker;
    engine::Engine::Step(kDt);  // both placed
    const glm::vec3 standerAt = Where(stander);
    ASSERT_TRUE(walker->SetDestination(kMeeting));
    for (int frame = 0; frame < 400; ++frame) engine::Engine::Step(kDt);
    const float standerMoved = FlatDistance(Where(stander), standerAt);
    // The two limits leave a gap: a shift between 0.01 and 0.3 m fits neither kind of row, so a
    // stander has to hold still or clearly move aside.
    if (row.standerMoves) EXPECT_GT(standerMoved, 0.3f);
    else EXPECT_LT(standerMoved, 0.01f);
    EXPECT_NEAR(FlatDistance(Where(walker), kMeeting), row.walkerEndsFromPoint, 0.15f);
  }
}

TEST_F(NavTest, WithoutUpdatePositionThePushIsInNextPositionAndInTheOffset) {
  // Two idle agents 0.6 m apart (radius 0.5 each) whose objects a root-motion driver moves.
  NavMeshAgent* left = Spawn(kMeeting - glm::vec3(0.3f, 0, 0));
  NavMeshAgent* right = Spawn(kMeeting + glm::vec3(0.3f, 0, 0));
  // Has to come before the first step, which would otherwise carry the push over to the objects.
  for (NavMeshAgent* agent : {left, right}) agent->SetUpdatePosition(false);
  engine::Engine::Step(kDt);
  // The agents overlap by 1.0 - 0.6 = 0.4 m. With equal priority they share it, 0.2 m each in
  // opposite directions, and end exactly touching.
  EXPECT_NEAR(FlatDistance(left->nextPosition(), right->nextPosition()), 1.0f, 1e-3f);
  EXPECT_NEAR(left->avoidanceOffset().x, -0.2f, 1e-3f);
  EXPECT_NEAR(right->avoidanceOffset().x, 0.2f, 1e-3f);
  EXPECT_NEAR(FlatDistance(Where(left), Where(right)), 0.6f, 1e-4f) << "the objects are the driver's to move";
  engine::Engine::Step(kDt);
  // The objects still stand 0.6 m apart here, so a zero offset shows that the push comes from the
  // simulated positions and that it holds for one step instead of adding up.
  EXPECT_EQ(left->avoidanceOffset(), glm::vec3(0.0f)) << "apart now: no more push";
}

namespace {

float PathLength(const engine::NavMeshPath& path) {
  float length = 0.0f;
  for (std::size_t i = 1; i < path.corners.size(); ++i) length += glm::distance(path.corners[i - 1], path.corners[i]);
  return length;
}

}  // namespace

// The first agent at a point stands there and keeps its place; one arriving later for the same
// point stands against it (it wants no speed), and the path it reports between frames, while
// it is pushed back, starts where it stands.
TEST_F(NavTest, ALaterArrivalStandsAgainstTheOneAtThePointWhichHoldsItsPlace) {
  // A fast one (that also stops at once) closes in by more than the touching slack in one step
  // and meets it overlapping.
  for (float speed : {3.5f, 40.0f}) {
    SCOPED_TRACE(speed);
    engine::Engine::Reset();
    ASSERT_TRUE(NavMesh::Bake(navtest::FloorWithBlock()));
    NavMeshAgent* first = Spawn(kMeeting + glm::vec3(2, 0, 0));
    ASSERT_TRUE(first->SetDestination(kMeeting));
    for (int frame = 0; frame < 120; ++frame) engine::Engine::Step(kDt);
    ASSERT_EQ(first->velocity(), glm::vec3(0.0f)) << "the first agent has not arrived";
    const glm::vec3 held = Where(first);

    NavMeshAgent* later = Spawn(kMeeting + glm::vec3(5, 0, 0));
    later->speed = speed;
    later->acceleration = speed * 1000.0f;
    ASSERT_TRUE(later->SetDestination(kMeeting));
    float firstMoved = 0.0f;  // the most it was ever shoved
    for (int frame = 0; frame < 300; ++frame) {
      engine::Engine::Step(kDt);
      ASSERT_NEAR(later->remainingDistance(), PathLength(later->path()), 1e-3f) << "frame " << frame;
      firstMoved = std::max(firstMoved, FlatDistance(Where(first), held));
    }
    EXPECT_LT(firstMoved, 0.01f);
    EXPECT_EQ(later->velocity(), glm::vec3(0.0f));
    EXPECT_EQ(later->desiredVelocity(), glm::vec3(0.0f));
    EXPECT_NEAR(FlatDistance(Where(later), Where(first)), 1.0f, 0.1f);
  }
}

// Two agents that walk side by side, touching, to the same point do not stop short of it.
TEST_F(NavTest, AgentsWalkingSideBySideToOnePointBothGetThere) {
  NavMeshAgent* left = Spawn(kMeeting + glm::vec3(6, 0, -0.5f));
  NavMeshAgent* right = Spawn(kMeeting + glm::vec3(6, 0, 0.5f));
  ASSERT_TRUE(left->SetDestination(kMeeting));
  ASSERT_TRUE(right->SetDestination(kMeeting));
  for (int frame = 0; frame < 400; ++frame) engine::Engine::Step(kDt);
  const float nearer = std::min(FlatDistance(Where(left), kMeeting), FlatDistance(Where(right), kMeeting));
  const float farther = std::max(FlatDistance(Where(left), kMeeting), FlatDistance(Where(right), kMeeting));
  EXPECT_LT(nearer, 0.6f);  // side by side they may share the point, half a metre off each
  EXPECT_LT(farther, 1.3f);
}

// An agent walking past another that stands in its way: the one that gives way is the less
// important. The more important walker keeps its line and pushes the other aside; the less
// important one steps round an important one, which does not move. Between equals, one that
// stands at the end of its path holds its place and the walker goes round it.
TEST_F(NavTest, WhoStepsAsideIsTheLessImportant) {
  struct Row {
    const char* what;
    int walkerPriority, standerPriority;
    bool standerAtItsEnd;  // the stander walked to its spot and stands at the end of its path
    bool walkerKeepsItsLine;
  };
  const Row rows[] = {
      {"important walker, unimportant stander", 0, 99, false, true},
      {"unimportant walker, important stander", 99, 0, false, false},
      {"equals, the stander at the end of its own path", 50, 50, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    engine::Engine::Reset();
    ASSERT_TRUE(NavMesh::Bake(navtest::FloorWithBlock()));
    NavMeshAgent* stander = Spawn(row.standerAtItsEnd ? kMeeting + glm::vec3(0, 0, 2) : kMeeting);
    stander->avoidancePriority = row.standerPriority;
    if (row.standerAtItsEnd) {
      ASSERT_TRUE(stander->SetDestination(kMeeting));
      for (int frame = 0; frame < 120; ++frame) engine::Engine::Step(kDt);
    }
    NavMeshAgent* walker = Spawn(kMeeting + glm::vec3(4, 0, 0));
    walker->avoidancePriority = row.walkerPriority;
    engine::Engine::Step(kDt);
    const glm::vec3 standerAt = Where(stander);
    ASSERT_TRUE(walker->SetDestination(kMeeting - glm::vec3(4, 0, 0)));
    float widest = 0.0f;  // how far the walker strays from its straight line
    for (int frame = 0; frame < 400; ++frame) {
      engine::Engine::Step(kDt);
      widest = std::max(widest, std::abs(Where(walker).z - kMeeting.z));
    }
    EXPECT_LT(FlatDistance(Where(walker), kMeeting - glm::vec3(4, 0, 0)), 0.05f);
    if (row.walkerKeepsItsLine) {
      EXPECT_LT(widest, 1e-3f);
      EXPECT_GT(FlatDistance(Where(stander), standerAt), 0.3f);
    } else {
      EXPECT_GT(widest, 0.3f);
      EXPECT_LT(FlatDistance(Where(stander), standerAt), 0.01f);
    }
  }
}

// An agent that stood at a point and then dropped its path is no crowd to stand against: a
// walker sent to that point pushes it aside as it would any idle agent of its importance, and
// against an idle agent it cannot push it keeps wanting to go instead of standing as in a ring.
TEST_F(NavTest, AnAgentThatDroppedItsPathIsNoCrowdToStandAgainst) {
  for (int standerPriority : {50, 0}) {
    SCOPED_TRACE(standerPriority == 50 ? "as important" : "more important");
    engine::Engine::Reset();
    ASSERT_TRUE(NavMesh::Bake(navtest::FloorWithBlock()));
    NavMeshAgent* stander = Spawn(kMeeting + glm::vec3(0, 0, 2));
    stander->avoidancePriority = standerPriority;
    ASSERT_TRUE(stander->SetDestination(kMeeting));
    for (int frame = 0; frame < 120; ++frame) engine::Engine::Step(kDt);
    stander->ResetPath();
    const glm::vec3 standerAt = Where(stander);
    NavMeshAgent* walker = Spawn(kMeeting + glm::vec3(4, 0, 0));
    ASSERT_TRUE(walker->SetDestination(kMeeting));
    for (int frame = 0; frame < 400; ++frame) engine::Engine::Step(kDt);
    if (standerPriority == 50) {
      EXPECT_GT(FlatDistance(Where(stander), standerAt), 0.3f);
      EXPECT_LT(FlatDistance(Where(walker), kMeeting), 0.15f);
    } else {
      EXPECT_LT(FlatDistance(Where(stander), standerAt), 0.01f);
      EXPECT_GT(glm::length(walker->desiredVelocity()), 0.1f) << "it stood as if the idle agent were a crowd";
    }
  }
}

// A frame of no time (a paused game) moves nobody, overlapping agents included.
TEST_F(NavTest, AFrameOfNoTimePushesNobody) {
  NavMeshAgent* left = Spawn(kMeeting - glm::vec3(0.3f, 0, 0));
  NavMeshAgent* right = Spawn(kMeeting + glm::vec3(0.3f, 0, 0));
  engine::Engine::Step(0.0f);
  engine::Engine::Step(0.0f);
  EXPECT_NEAR(FlatDistance(Where(left), Where(right)), 0.6f, 1e-4f);
  engine::Engine::Step(kDt);
  EXPECT_NEAR(FlatDistance(Where(left), Where(right)), 1.0f, 1e-3f);
}
