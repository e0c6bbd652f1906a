// The root-motion navigation agent on the navigation fixture (a 20 x 20 floor with a 4 x 4 x 2
// block in the middle). The character's animator (assets/anim/nav_walker.json) walks 2 m/s at
// F_MoveSpeed 1 and plays its locomotion at F_MoveSpeed times normal speed, so the character
// moves only by root motion.
#include "tests/engine/nav/NavFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/nav/RootMotionNavMeshAgent.h"
#include "game/nav/SteeringMath.h"

#include <cmath>
#include <optional>
#include <stdexcept>
#include <vector>

using engine::Animator;
using engine::AnimatorController;
using engine::GameObject;
using engine::NavMeshAgent;
using navtest::FlatDistance;
using navtest::InsideBlock;

namespace {

// Tests the mover that steers an animated character along navigation paths, and the verdicts it
// reports. Spawn builds a character with animator, agent and mover; a test gives an order, steps
// fixed frames of 1/64 s and inspects position, animator value and the booleans collected by
// Outcome. Orders that are refused or stopped report within the call itself, while arrivals and
// finished turns are reported during a step. Tests that never step therefore see exactly the state
// that the order left behind.
constexpr float kDt = 1.0f / 64.0f;
constexpr float kStopping = 0.3f;
// The straight line from start to goal crosses the block in the middle, so any valid path has to
// bend around it.
const glm::vec3 kStart{-6, 0, 0};
const glm::vec3 kGoal{6, 0, 0};

// Plain pointers to the parts of one spawned character; they own nothing and are stale once the
// object has been destroyed.
struct Character {
  GameObject* go = nullptr;
  Animator* animator = nullptr;
  NavMeshAgent* agent = nullptr;
  RootMotionNavMeshAgent* mover = nullptr;

  glm::vec3 position() const { return go->transform().position(); }
  float yaw() const { return go->transform().eulerAngles().y; }
};

// Order matters: the mover looks for its animator and agent when it is added, and adjusts its
// approach distance to the agent's stopping distance at that time. The agent must therefore exist
// and be configured before the mover is added.
Character Spawn(const glm::vec3& at, float yawDegrees = 0.0f, float stopping = kStopping) {
  Character c;
  c.go = GameObject::Create("Character");
  c.go->transform().SetPosition(at);
  c.go->transform().SetEulerAngles({0, yawDegrees, 0});
  c.animator = c.go->AddComponent<Animator>();
  c.animator->SetController(AnimatorController::Load("anim/nav_walker"));
  c.agent = c.go->AddComponent<NavMeshAgent>();
  c.agent->stoppingDistance = stopping;
  c.mover = c.go->AddComponent<RootMotionNavMeshAgent>();
  return c;
}

// Records what a callback was told.
struct Outcome {
  // One entry per call, so a test can tell "not reported", "reported once" and "reported twice"
  // apart.
  std::vector<bool> calls;
  // The callback holds a pointer to this Outcome, which must stay in place and outlive any order
  // that may still report to it.
  RootMotionNavMeshAgent::StopCallback Callback() {
    return [this](bool result) { calls.push_back(result); };
  }
};

// Steps until the outcome has been reported; the number of frames it took, or -1.
int RunUntilReported(const Outcome& outcome, int maxFrames = 1500) {
  // Steps before checking, so the smallest result is 1, even when the outcome had been reported
  // earlier.
  for (int frame = 1; frame <= maxFrames; ++frame) {
    engine::Engine::Step(kDt);
    if (!outcome.calls.empty()) return frame;
  }
  return -1;
}

class RootMotionTest : public NavTest {};

}  // namespace

TEST_F(RootMotionTest, WakeUpTakesOverTheAgentAndKeepsApproachAboveStopping) {
  Character c = Spawn(kStart, 0.0f, 1.0f);
  EXPECT_FALSE(c.agent->updatePosition());
  EXPECT_FALSE(c.agent->updateRotation);
  // The default of 0.8 lies below the stopping distance of 1, so it is raised to just above it.
  // The small margin keeps approach strictly greater than stopping.
  EXPECT_FLOAT_EQ(c.mover->ApproachDistance(), 1.0f + 0.00001f);
  EXPECT_FALSE(c.mover->Destination());
  EXPECT_FALSE(c.mover->TargetForward());
  EXPECT_TRUE(c.mover->isLife);

  Character d = Spawn({-6, 0, 6}, 0.0f, 0.5f);  // already above: kept
  EXPECT_FLOAT_EQ(d.mover->ApproachDistance(), 0.8f);
}

TEST_F(RootMotionTest, WithoutAnimatorAndAgentItLogsOnceAndDoesNothing) {
  engine::LogCapture capture;
  GameObject* go = GameObject::Create("Bare");
  auto* mover = go->AddComponent<RootMotionNavMeshAgent>();
  // The complaint is logged while the component is being added, before any frame runs.
  EXPECT_EQ(capture.Count("RootMotionNavMeshAgent on 'Bare' needs an Animator and a NavMeshAgent"), 1u);
  Outcome outcome;
  EXPECT_FALSE(mover->SetDestination(kGoal, outcome.Callback()));
  // The order fails at once and still answers its callback, so a caller waiting for a verdict is
  // not left hanging.
  EXPECT_EQ(outcome.calls, std::vector<bool>{false});
  for (int i = 0; i < 5; ++i) engine::Engine::Step(kDt);
  EXPECT_EQ(go->transform().position(), glm::vec3(0.0f));
}

TEST_F(RootMotionTest, RootMotionCarriesTheCharacterAroundTheBlockToItsDestination) {
  Character c = Spawn(kStart);
  Outcome outcome;
  ASSERT_TRUE(c.mover->SetDestination(kGoal, outcome.Callback()));
  ASSERT_TRUE(c.mover->Destination());
  EXPECT_LT(FlatDistance(*c.mover->Destination(), kGoal), 1e-3f);  // the agent's accepted point
  // Start, goal and at least one bend around the block.
  EXPECT_GE(c.mover->NavPathCorners().size(), 3u);

  bool enteredBlock = false;
  float fastest = 0.0f;
  float agentDrift = 0.0f;  // the agent's simulated position follows the character
  float beforeLastFrame = 0.0f;
  for (int frame = 0; frame < 1500 && outcome.calls.empty(); ++frame) {
    // Sampled before every step, so after the loop it holds the value from just before the frame
    // that ended the movement.
    beforeLastFrame = c.animator->GetFloat("F_MoveSpeed");
    engine::Engine::Step(kDt);
    enteredBlock = enteredBlock || InsideBlock(c.position());
    fastest = std::max(fastest, c.animator->GetFloat("F_MoveSpeed"));
    // The agent does not write the transform, so its simulated position could run ahead of the
    // character; the largest gap seen is kept for the check below.
    agentDrift = std::max(agentDrift, FlatDistance(c.agent->nextPosition(), c.position()));
  }
  ASSERT_EQ(outcome.calls, std::vector<bool>{true});
  // The frame that ends the movement leaves the locomotion value as it was.
  EXPECT_GT(beforeLastFrame, 0.0f);
  EXPECT_EQ(c.animator->GetFloat("F_MoveSpeed"), beforeLastFrame);
  EXPECT_FALSE(enteredBlock);
  EXPECT_GT(fastest, 0.9f);
  EXPECT_LT(agentDrift, 0.1f);
  EXPECT_LT(FlatDistance(c.position(), kGoal), kStopping);
  EXPECT_NEAR(c.position().y, c.agent->nextPosition().y, 1e-4f);  // the height comes from the mesh
  // The character was spawned at height 0, so a positive height cannot be left over from the
  // start.
  EXPECT_GT(c.position().y, 0.0f);
  EXPECT_FALSE(c.mover->Destination());
  EXPECT_FALSE(c.agent->hasPath());
  // It stands: the locomotion value settles at the standing value and the character stays.
  for (int i = 0; i < 64; ++i) engine::Engine::Step(kDt);
  // One second has been stepped since arrival, enough for the value to fade to standing.
  EXPECT_NEAR(c.mover->AnimationLocomotionValue(), 0.0f, 1e-3f);
  const glm::vec3 rest = c.position();
  for (int i = 0; i < 16; ++i) engine::Engine::Step(kDt);
  EXPECT_LT(glm::distance(c.position(), rest), 1e-3f);
}

TEST_F(RootMotionTest, SetPathVisitsTheWayPointsInOrder) {
  Character c = Spawn({-6, 0, -6});
  const std::vector<glm::vec3> points = {{-6, 0, 6}, {6, 0, 6}, {6, 0, -6}};
  Outcome outcome;
  c.mover->SetPath(points, outcome.Callback());
  ASSERT_TRUE(c.mover->Destination());
  // The first point becomes the destination at once; only the two after it remain queued.
  EXPECT_EQ(c.mover->MovingPath().size(), 2u);

  std::size_t next = 0;  // the first way point not yet passed within the approach distance
  for (int frame = 0; frame < 3000 && outcome.calls.empty(); ++frame) {
    engine::Engine::Step(kDt);
    // Only the awaited point can advance the counter, so a point that is skipped or visited out of
    // order leaves it short of the end.
    if (next < points.size() && FlatDistance(c.position(), points[next]) < c.mover->ApproachDistance()) ++next;
  }
  ASSERT_EQ(outcome.calls, std::vector<bool>{true});
  EXPECT_EQ(next, points.size());
  EXPECT_LT(FlatDistance(c.position(), points.back()), kStopping);
  EXPECT_TRUE(c.mover->MovingPath().empty());
}

TEST_F(RootMotionTest, EmptyPathReportsSuccessAtOnceAndStaysIdle) {
  Character c = Spawn(kStart);
  Outcome outcome;
  c.mover->SetPath({}, outcome.Callback());
  // Reported inside the call, with no frame stepped: there was nothing left to reach.
  EXPECT_EQ(outcome.calls, std::vector<bool>{true});
  EXPECT_FALSE(c.mover->Destination());
  for (int i = 0; i < 10; ++i) engine::Engine::Step(kDt);
  EXPECT_LT(FlatDistance(c.position(), kStart), 1e-4f);
}

TEST_F(RootMotionTest, UnreachableWayPointsAreSkippedWithOneLineEach) {
  Character c = Spawn(kStart);
  Outcome outcome;
  engine::LogCapture capture;
  // The floor reaches 10 units from the centre, so (30, 0, 0) and (40, 0, 40) are off it, and (0,
  // 0, 0) lies inside the block. The first two unreachable points are tried and skipped right
  // away; the other is not tried until the character has reached (-6, 0, 6).
  c.mover->SetPath({{30, 0, 0}, {0, 0, 0}, {-6, 0, 6}, {40, 0, 40}, {6, 0, 6}}, outcome.Callback());
  EXPECT_EQ(capture.Count("ERROR: Skip unreachable moving path point `(30.00, 0.00, 0.00)`."), 1u);
  EXPECT_EQ(capture.Count("ERROR: Skip unreachable moving path point `(0.00, 0.00, 0.00)`."), 1u);
  // Exactly two lines, so the third unreachable point has not been examined yet.
  EXPECT_EQ(capture.Entries().size(), 2u);
  ASSERT_TRUE(c.mover->Destination());
  EXPECT_LT(FlatDistance(*c.mover->Destination(), {-6, 0, 6}), 1e-3f);
  ASSERT_EQ(c.mover->MovingPath().size(), 2u);  // the rest stays queued, unreachable one included
  EXPECT_EQ(c.mover->MovingPath().front(), glm::vec3(40, 0, 40));
  EXPECT_TRUE(outcome.calls.empty());

  // On the way the unreachable one is skipped too, and the walk ends at the last point.
  ASSERT_GT(RunUntilReported(outcome, 3000), 0);
  EXPECT_EQ(capture.Count("ERROR: Skip unreachable moving path point `(40.00, 0.00, 40.00)`."), 1u);
  EXPECT_EQ(outcome.calls, std::vector<bool>{true});
  EXPECT_LT(FlatDistance(c.position(), {6, 0, 6}), kStopping);
}

TEST_F(RootMotionTest, APathWithNoReachablePointFails) {
  Character c = Spawn(kStart);
  Outcome outcome;
  engine::LogCapture capture;
  c.mover->SetPath({{30, 0, 0}, {0, 0, 0}}, outcome.Callback());
  EXPECT_EQ(capture.CountContaining("ERROR: Skip unreachable moving path point"), 2u);
  // Each point is logged as skipped, then one closing line says that none was left; the callback
  // gets false, unlike for an empty path.
  EXPECT_EQ(capture.Count("ERROR: There is no reachable point in path."), 1u);
  EXPECT_EQ(outcome.calls, std::vector<bool>{false});
  EXPECT_FALSE(c.mover->Destination());
}

TEST_F(RootMotionTest, ARefusedDestinationReportsFailure) {
  Character c = Spawn(kStart);
  Outcome outcome;
  EXPECT_FALSE(c.mover->SetDestination({30, 0, 0}, outcome.Callback()));
  // Refusal is signalled twice, by the return value and by the callback, and leaves no destination
  // behind.
  EXPECT_EQ(outcome.calls, std::vector<bool>{false});
  EXPECT_FALSE(c.mover->Destination());
  EXPECT_FALSE(c.mover->SetDestination({0, 0, 0}));  // no callback given: still refused quietly
}

TEST_F(RootMotionTest, SetForwardRefusesZeroAndVerticalDirections) {
  struct Case {
    glm::vec3 direction;
    bool moving;      // a movement is under way
    bool stopMoving;  // ... and SetForward is told to stop it
  };
  const Case cases[] = {
      {{0, 5, 0}, false, false},
      {{0, 0, 0}, false, false},
      {{0, 5, 0}, true, false},  // the direction is judged first: no navigation complaint
      {{0, -2, 0}, true, true},  // nor is the movement stopped for a refused direction
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.direction.y << (k.moving ? " moving" : "") << (k.stopMoving ? " stop" : ""));
    Character c = Spawn(kStart);
    Outcome move;
    if (k.moving) {
      ASSERT_TRUE(c.mover->SetDestination(kGoal, move.Callback()));
    }
    Outcome outcome;
    engine::LogCapture capture;
    EXPECT_FALSE(c.mover->SetForward(k.direction, k.stopMoving, outcome.Callback()));
    EXPECT_EQ(capture.Count("ERROR: Can't set forward to zero."), 1u);
    // A single entry rules out a second complaint about the navigation in the cases that are
    // moving.
    EXPECT_EQ(capture.Entries().size(), 1u);
    // The return value and the callback differ here: the call returns false because no turn was
    // started, yet the callback receives true. Callers must not treat the two as the same answer.
    EXPECT_EQ(outcome.calls, std::vector<bool>{true});
    EXPECT_FALSE(c.mover->TargetForward());
    // The movement under way survives the refused turn, even when stopMoving was set.
    EXPECT_EQ(c.mover->Destination().has_value(), k.moving);
    EXPECT_TRUE(move.calls.empty());
    // The old character is removed and a frame stepped before the next case spawns another on the
    // same spot.
    engine::Destroy(c.go);
    engine::Engine::Step(kDt);
  }
}

TEST_F(RootMotionTest, TurnInPlaceEndsInTheFirstFrameBelowOneDegree) {
  Character c = Spawn(kStart);
  c.mover->SetAngularSpeed(100.0f);  // 1.5625° per frame: 57 frames leave 0.94° of 90°
  Outcome outcome;
  ASSERT_TRUE(c.mover->SetForward({3, 7, 0}, false, outcome.Callback()));  // y is dropped
  // With y dropped, (3, 0, 0) is normalised to unit length.
  EXPECT_EQ(*c.mover->TargetForward(), glm::vec3(1, 0, 0));
  // 56 frames turn 87.5° and leave 2.5°, still above the limit of one degree; the next frame
  // reaches 89.0625° and leaves 0.9375°.
  for (int i = 0; i < 56; ++i) engine::Engine::Step(kDt);
  EXPECT_TRUE(outcome.calls.empty());
  EXPECT_TRUE(c.mover->TargetForward());
  engine::Engine::Step(kDt);
  EXPECT_EQ(outcome.calls, std::vector<bool>{true});
  EXPECT_FALSE(c.mover->TargetForward());
  // The turn ends where it stands, at 89.0625°, and does not snap to the full 90°.
  EXPECT_NEAR(c.yaw(), 57 * 1.5625f, 1e-2f);
  EXPECT_LT(FlatDistance(c.position(), kStart), 1e-4f);  // turning in place does not walk
}

TEST_F(RootMotionTest, StopRotatingReportsWhetherTheCharacterAlreadyFacesTheTarget) {
  Character c = Spawn(kStart);
  engine::Engine::Step(kDt);
  struct Case {
    glm::vec3 forward;
    bool faced;
  };
  // The character faces +z. The first target is 90° away, while (0.01, 0, 1) is only about 0.57°
  // off and so counts as faced under the one-degree limit.
  for (const Case& k : {Case{{1, 0, 0}, false}, Case{{0.01f, 0, 1}, true}}) {
    Outcome outcome;
    ASSERT_TRUE(c.mover->SetForward(k.forward, false, outcome.Callback()));
    // Stopped before any frame could turn the character, so the verdict depends on the starting
    // direction alone.
    c.mover->StopRotating();
    EXPECT_EQ(outcome.calls, std::vector<bool>{k.faced});
    EXPECT_FALSE(c.mover->TargetForward());
  }
  // A new SetForward stops the running turn first.
  Outcome first, second;
  c.mover->SetForward({1, 0, 0}, false, first.Callback());
  c.mover->SetForward({-1, 0, 0}, false, second.Callback());
  // The replaced turn reports false from within the second SetForward, because the character was
  // still 90° away from its target.
  EXPECT_EQ(first.calls, std::vector<bool>{false});
  EXPECT_TRUE(second.calls.empty());
}

TEST_F(RootMotionTest, SetForwardDuringAMovementNeedsStopMoving) {
  Character c = Spawn(kStart);
  Outcome move;
  ASSERT_TRUE(c.mover->SetDestination(kGoal, move.Callback()));
  Outcome refused;
  engine::LogCapture capture;
  // Without stopMoving the running movement wins: the turn is refused with one log line and a
  // false verdict, and the destination and its callback stay as they were.
  EXPECT_FALSE(c.mover->SetForward({1, 0, 0}, false, refused.Callback()));
  EXPECT_EQ(capture.Count("ERROR: Can't set forward during the navigation."), 1u);
  EXPECT_EQ(refused.calls, std::vector<bool>{false});
  EXPECT_TRUE(move.calls.empty());
  EXPECT_TRUE(c.mover->Destination());

  Outcome turn;
  // With stopMoving the movement is ended first and gives its own verdict before the turn takes
  // over.
  EXPECT_TRUE(c.mover->SetForward({1, 0, 0}, true, turn.Callback()));
  EXPECT_EQ(move.calls, std::vector<bool>{false});  // the movement was cut short, far from its goal
  EXPECT_FALSE(c.mover->Destination());
  EXPECT_TRUE(c.mover->TargetForward());
}

TEST_F(RootMotionTest, StopMovingReportsSuccessOnlyWithinTheStoppingDistanceOfTheLastPoint) {
  struct Case {
    const char* name;
    glm::vec3 standAt;  // where the character is when the movement is stopped
    bool reached;
  };
  // The stopping distance is 0.3 and the last point is (6, 0, 6): standing at x 6.2 leaves 0.2 and
  // counts as reached, 6.35 leaves 0.35 and does not. In the last case the character stands on the
  // current way point but 12 from the end, so it fails.
  const Case cases[] = {
      {"far from the goal", {-6, 0, -5}, false},
      {"next to the goal", {6.2f, 0, 6}, true},
      {"just outside the stopping distance", {6.35f, 0, 6}, false},
      {"at the current way point but not the last", {-6, 0, 6}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Character c = Spawn({-6, 0, -6});
    Outcome outcome;
    c.mover->SetPath({{-6, 0, 6}, {6, 0, 6}}, outcome.Callback());
    // Read before StopMoving, which empties the queue.
    const glm::vec3 goal = c.mover->MovingPath().back();
    // The goal's own height is used, so only the horizontal offset decides the verdict.
    c.go->transform().SetPosition({k.standAt.x, goal.y, k.standAt.z});
    c.mover->StopMoving();
    EXPECT_EQ(outcome.calls, std::vector<bool>{k.reached});
    EXPECT_FALSE(c.mover->Destination());
    EXPECT_TRUE(c.mover->MovingPath().empty());
    EXPECT_FALSE(c.agent->hasPath());
    // A second stop must not report again.
    c.mover->StopMoving();  // nothing left to stop
    EXPECT_EQ(outcome.calls.size(), 1u);
    engine::Destroy(c.go);
    engine::Engine::Step(kDt);
  }
}

TEST_F(RootMotionTest, StoppingWithoutACallbackOrAfterCleanCallBackReportsNothing) {
  for (const bool cleaned : {false, true}) {
    SCOPED_TRACE(cleaned ? "callback dropped" : "no callback given");
    Character c = Spawn({-6, 0, -6});
    Outcome outcome;
    c.mover->SetPath({{-6, 0, 6}, {6, 0, 6}}, cleaned ? outcome.Callback() : nullptr);
    ASSERT_TRUE(c.mover->Destination());
    // Drops only the callback; the StopMoving below still clears destination, queue and agent
    // path.
    if (cleaned) c.mover->CleanCallBack();
    c.mover->StopMoving();
    EXPECT_TRUE(outcome.calls.empty());
    EXPECT_FALSE(c.mover->Destination());
    EXPECT_TRUE(c.mover->MovingPath().empty());
    EXPECT_FALSE(c.agent->hasPath());
    engine::Destroy(c.go);
    engine::Engine::Step(kDt);
  }
}

// A callback is cleared before it runs, so it may start the next movement or turn itself.
TEST_F(RootMotionTest, ACallbackMayStartTheNextMovementOrTurn) {
  // Facing +x from the start, so the short walk to the first point needs no turn.
  Character c = Spawn(kStart, 90.0f);
  Outcome second;
  std::vector<bool> first;
  const glm::vec3 near{-4, 0, 0}, further{-4, 0, 3};
  // This runs inside the step that ends the first walk. Were the stored callback cleared after the
  // call instead of before it, the one just registered here would be lost and second would never
  // report.
  ASSERT_TRUE(c.mover->SetDestination(near, [&](bool reached) {
    first.push_back(reached);
    EXPECT_TRUE(c.mover->SetDestination(further, second.Callback()));
  }));
  ASSERT_GT(RunUntilReported(second), 0);
  EXPECT_EQ(first, std::vector<bool>{true});
  EXPECT_EQ(second.calls, std::vector<bool>{true});
  EXPECT_LT(FlatDistance(c.position(), further), kStopping);

  Outcome turnedBack;
  std::vector<bool> turned;
  // The same rule for turns: the new target set here must survive the end of the turn that is
  // reporting.
  ASSERT_TRUE(c.mover->SetForward({1, 0, 0}, false, [&](bool faced) {
    turned.push_back(faced);
    EXPECT_TRUE(c.mover->SetForward({0, 0, -1}, false, turnedBack.Callback()));
  }));
  ASSERT_GT(RunUntilReported(turnedBack), 0);
  EXPECT_EQ(turned, std::vector<bool>{true});
  EXPECT_EQ(turnedBack.calls, std::vector<bool>{true});
  EXPECT_FALSE(c.mover->TargetForward());
  EXPECT_LT(steering::Angle(c.go->transform().forward(), {0, 0, -1}), 1.0f);
}

TEST_F(RootMotionTest, LocomotionCurveNearTheGoal) {
  Character c = Spawn({-6, 0, -6});
  c.mover->SetStopDistance(0.2f);
  // Must follow SetStopDistance, which also sets the approach distance to the stopping distance
  // and would overwrite this value.
  c.mover->SetApproachDistance(2.0f);
  ASSERT_TRUE(c.mover->SetDestination({6, 0, -6}));
  // The agent's accepted point, so the offsets below are measured from the same goal that the
  // mover uses.
  const glm::vec3 goal = *c.mover->Destination();
  struct Case {
    float distance;
    float minValue;
    float expected;
  };
  // t is the distance divided by the approach distance of 2, so 0.8 gives 0.4. The minimum lifts
  // low curve values while the character is still moving, but not inside the stopping distance of
  // 0.2, where the result is 0.
  const Case cases[] = {
      {0.8f, 0.3f, 0.5952f},   // t = 0.4
      {1.2f, 0.3f, 0.4048f},   // t = 0.6
      {1.0f, 0.3f, 0.5f},      // t = 0.5
      {0.1f, 0.3f, 0.0f},      // inside the stopping distance
      {0.3f, 0.3f, 0.3f},      // t = 0.15: the curve (0.27) is held at the minimum
      {1.2f, 0.45f, 0.45f},    // a higher minimum
      {2.5f, 0.3f, 1.0f},      // beyond the approach distance: full value
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.distance);
    c.mover->SetAnimationMovingMinValue(k.minValue);
    // No frame is stepped between placing the character and reading the value, so the result
    // depends on position and settings alone.
    c.go->transform().SetPosition(goal + glm::vec3(k.distance, 0, 0));
    EXPECT_NEAR(c.mover->DampMovingSpeedByRemainingDistance(), k.expected, 1e-4f);
  }
  c.mover->SetAnimationMovingValue(2.0f);
  c.mover->SetAnimationMovingMinValue(0.3f);
  c.go->transform().SetPosition(goal + glm::vec3(0.8f, 0, 0));
  // The moving value scales the curve: 2 x 0.5952 = 1.1904 at t = 0.4.
  EXPECT_NEAR(c.mover->DampMovingSpeedByRemainingDistance(), 2.0f * 0.5952f, 1e-3f);

  // No stopping and no approach distance: standing exactly on the goal gives the minimum.
  c.mover->SetStopDistance(0.0f);
  c.go->transform().SetPosition(goal);
  // Distance and approach distance are both 0 here, so their ratio would be 0/0; the answer must
  // be the exact minimum and not NaN.
  EXPECT_EQ(c.mover->DampMovingSpeedByRemainingDistance(), 0.3f);
}

TEST_F(RootMotionTest, DeflectionScalesTheLocomotionValue) {
  struct Case {
    float yaw;  // the character never turns (angular speed 0) and stands still (animator paused)
    float expected;
  };
  // The goal lies along +x, which is yaw 90. The expected value falls linearly with the angle off
  // the path: 0° gives 1, 45° gives 0.75, 90° gives 0.5 and facing away gives 0.
  for (const Case& k : {Case{90.0f, 1.0f}, Case{0.0f, 0.5f}, Case{270.0f, 0.0f}, Case{45.0f, 0.75f}}) {
    SCOPED_TRACE(k.yaw);
    Character c = Spawn({-6, 0, -6}, k.yaw);
    // With turning and animation both stopped, the deflection stays constant and the value can
    // settle.
    c.mover->SetAngularSpeed(0.0f);
    c.animator->speed = 0.0f;
    ASSERT_TRUE(c.mover->SetDestination({6, 0, -6}));  // along +x, far beyond the approach distance
    // 1.5 s, because the value approaches its target over several frames.
    for (int i = 0; i < 96; ++i) engine::Engine::Step(kDt);
    EXPECT_NEAR(c.mover->AnimationLocomotionValue(), k.expected, 0.01f);
    EXPECT_NEAR(c.animator->GetFloat("F_MoveSpeed"), c.mover->AnimationLocomotionValue(), 1e-6f);
    engine::Destroy(c.go);
    engine::Engine::Step(kDt);
  }
}

TEST_F(RootMotionTest, AnApproachDistanceBelowStoppingIsLoggedOnEveryMovingFrame) {
  Character c = Spawn(kStart, 90.0f, 0.5f);
  // Set after the mover was added, so the adjustment made at that time no longer corrects it.
  c.mover->SetApproachDistance(0.25f);
  ASSERT_TRUE(c.mover->SetDestination(kGoal));
  engine::LogCapture capture;
  for (int i = 0; i < 10; ++i) engine::Engine::Step(kDt);
  // Ten moving frames give ten lines; the message repeats for as long as the settings conflict.
  EXPECT_EQ(capture.Count("ERROR: StoppingDistance(0.5) should be less than ApproachDistance(0.25)."), 10u);
  c.mover->StopMoving();
  for (int i = 0; i < 5; ++i) engine::Engine::Step(kDt);
  EXPECT_EQ(capture.CountContaining("should be less than"), 10u);  // not while idle
}

TEST_F(RootMotionTest, RemainingDistancesToEachKindOfGoal) {
  Character c = Spawn({-6, 0, -6});
  // With no movement there is no goal, and the distance is 0 instead of an error.
  EXPECT_EQ(c.mover->GetRemainingLinearSqrDistance(RemainingDistanceType::PathEnd), 0.0f);
  c.mover->SetPath({{-6, 0, 6}, {6, 0, 6}});
  const glm::vec3 at = c.position();
  const glm::vec3 wayPoint = *c.mover->Destination();
  const glm::vec3 pathEnd = c.mover->MovingPath().back();
  // Read before any step, like the other points, so all distances refer to the same instant.
  const glm::vec3 steering = c.agent->steeringTarget();
  EXPECT_NEAR(c.mover->GetRemainingLinearDistance(RemainingDistanceType::WayPoint), glm::distance(at, wayPoint), 1e-4f);
  EXPECT_NEAR(c.mover->GetRemainingLinearDistance(RemainingDistanceType::PathEnd), glm::distance(at, pathEnd), 1e-4f);
  EXPECT_NEAR(c.mover->GetRemainingLinearDistance(RemainingDistanceType::SteeringPoint), glm::distance(at, steering), 1e-4f);
  // PathEnd is the straight line to the last queued point, about 16.97 from (-6, -6) to (6, 6),
  // and not the 24 along the two legs.
  EXPECT_GT(c.mover->GetRemainingLinearDistance(RemainingDistanceType::PathEnd), 12.0f);
  try {
    // A value just outside the enumeration has to throw, with the parameter name in the message,
    // and not return some distance.
    c.mover->GetRemainingLinearSqrDistance(static_cast<RemainingDistanceType>(3));
    ADD_FAILURE() << "no error for a value outside the enumeration";
  } catch (const std::out_of_range& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("distanceType"));
  }
}

TEST_F(RootMotionTest, MoveCharacterPutsTheCharacterOnTheMeshOrNowhere) {
  Character c = Spawn(kStart);
  Outcome outcome;
  c.mover->SetPath({{-6, 0, 6}, {6, 0, 6}}, outcome.Callback());
  // A refused move changes nothing: although the stop flag is set, the character keeps its place
  // and its movement.
  EXPECT_FALSE(c.mover->MoveCharacter({0, 0, 0}, true));  // inside the block
  EXPECT_LT(FlatDistance(c.position(), kStart), 1e-4f);
  EXPECT_TRUE(c.mover->Destination());

  // Moving on: the character jumps, the agent replans, the queue stays.
  ASSERT_TRUE(c.mover->MoveCharacter({-5, 0.3f, 5}, false));
  // Compared in the plane only, because the requested height of 0.3 need not be the height of the
  // mesh.
  EXPECT_LT(FlatDistance(c.position(), {-5, 0, 5}), 1e-4f);
  EXPECT_LT(FlatDistance(c.agent->nextPosition(), {-5, 0, 5}), 1e-4f);
  EXPECT_TRUE(c.agent->hasPath());
  // (6, 0, 6) is still queued, so the jump did not count as reaching the current way point.
  EXPECT_EQ(c.mover->MovingPath().size(), 1u);
  EXPECT_TRUE(outcome.calls.empty());

  // Stopping there: the movement ends with its verdict.
  ASSERT_TRUE(c.mover->MoveCharacter({6, 0, 6.1f}, true));
  // The new place is 0.1 from the last point, within the stopping distance of 0.3, so stopping
  // there counts as reached.
  EXPECT_EQ(outcome.calls, std::vector<bool>{true});
  EXPECT_FALSE(c.mover->Destination());
}

TEST_F(RootMotionTest, DisablingTheComponentStopsTheMovement) {
  Character c = Spawn(kStart);
  Outcome outcome;
  ASSERT_TRUE(c.mover->SetDestination(kGoal, outcome.Callback()));
  c.mover->SetEnabled(false);
  EXPECT_FALSE(c.mover->Enabled());
  // The movement ends inside SetEnabled, and the verdict is false because the character is still
  // at its start, 12 from the goal.
  EXPECT_EQ(outcome.calls, std::vector<bool>{false});
  EXPECT_FALSE(c.mover->Destination());
}

TEST_F(RootMotionTest, DeadCharacterIsMovedAndTurnedByTheAnimationAlone) {
  Character c = Spawn(kStart);
  ASSERT_TRUE(c.mover->SetDestination(kGoal));
  engine::Engine::Step(kDt);
  c.mover->SetIsLife(false);
  // Clearing life also switches the agent off, so it cannot hold the character to the mesh during
  // the death animation.
  EXPECT_FALSE(c.agent->enabled());
  c.animator->SetTrigger("Die");  // backs away at 0.5 m/s turning 45°/s for a second
  const float yawBefore = c.yaw();
  const glm::vec3 before = c.position();
  const float locomotion = c.animator->GetFloat("F_MoveSpeed");
  for (int i = 0; i < 32; ++i) engine::Engine::Step(kDt);
  // 32 frames are half a second, so 45°/s gives 22.5°. Adding 360 before fmod keeps the difference
  // positive when the yaw wraps.
  EXPECT_NEAR(std::fmod(c.yaw() - yawBefore + 360.0f, 360.0f), 22.5f, 0.05f);
  // 0.5 m/s for half a second is 0.25 m. The path is slightly curved, so the straight distance is
  // a little shorter, about 0.248, which the tolerance covers.
  EXPECT_NEAR(glm::distance(c.position(), before), 0.25f, 0.01f);
  EXPECT_EQ(c.animator->GetFloat("F_MoveSpeed"), locomotion);  // the frame step is skipped

  c.mover->SetIsLife(true);  // alive again, but the agent stays off
  // Reviving is not symmetrical: a caller that wants navigation again has to enable the agent
  // itself.
  EXPECT_FALSE(c.agent->enabled());
}

TEST_F(RootMotionTest, IdleCharacterHoldsTheStandingValue) {
  Character c = Spawn(kStart);
  c.mover->SetAnimationStandingValue(0.0f);
  engine::Engine::Step(kDt);
  c.animator->SetFloat("F_MoveSpeed", 1.0f);  // someone else pushes it
  engine::Engine::Step(kDt);
  // One idle frame is enough to overwrite the outside value, and exactly so, without a gradual
  // fade.
  EXPECT_EQ(c.animator->GetFloat("F_MoveSpeed"), 0.0f);
  for (int i = 0; i < 10; ++i) engine::Engine::Step(kDt);
  EXPECT_LT(FlatDistance(c.position(), kStart), 1e-4f);
}

TEST_F(RootMotionTest, SettingsEditsAndTheLocomotionParameterName) {
  Character c = Spawn(kStart);
  c.mover->SetStopDistance(0.6f);
  EXPECT_FLOAT_EQ(c.mover->StoppingDistance(), 0.6f);
  // SetStopDistance writes through to the agent and sets the approach distance to the same value,
  // which moves it from 0.8 to 0.6 here.
  EXPECT_FLOAT_EQ(c.agent->stoppingDistance, 0.6f);
  EXPECT_FLOAT_EQ(c.mover->ApproachDistance(), 0.6f);

  c.mover->SetAnimationStandingValue(0.2f);
  c.mover->SetAnimationMovingMinValue(0.1f);
  c.mover->SetStoppingDistance(0.9f);
  // Restores the rules between settings: the moving minimum of 0.1 is lifted to the standing value
  // of 0.2, and the approach distance ends up just above the stopping distance of 0.9.
  c.mover->OnValidate();
  EXPECT_FLOAT_EQ(c.mover->AnimationMovingMinValue(), 0.2f);
  EXPECT_FLOAT_EQ(c.mover->ApproachDistance(), 0.9f + 0.00001f);

  c.mover->SetAngularSpeed(33.0f);
  // The turning speed is handed on to the agent, so the two cannot disagree.
  EXPECT_FLOAT_EQ(c.agent->angularSpeed, 33.0f);

  // A renamed parameter is the one that receives the value.
  engine::LogCapture capture;
  // "Die" is a trigger in this controller, so writing a float to it is logged. That line, with the
  // hash of the name, proves which parameter the mover now addresses.
  c.mover->SetAnimationLocomotionParam("Die");
  engine::Engine::Step(kDt);
  EXPECT_EQ(capture.Count("Parameter with hash " + std::to_string(Animator::StringToHash("Die")) +
                          " is a Trigger, not a Float."),
            1u);
}
