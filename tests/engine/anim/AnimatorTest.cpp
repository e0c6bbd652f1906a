/*
 * Drives an animator through a small state machine and checks states, transitions, events, root
 * motion and parameters. SpawnAnimator builds an object with the shared controller; a test then
 * sets parameters or calls Play, advances frames of 1/64 s and reads the result back. Parameter
 * changes take effect on the next frame, and the tests count on one transition per frame, so the
 * frame counts are part of what is asserted. EventLog and MotionTaker stand in for game components
 * that own event handlers or take over root motion.
 */
#include "tests/engine/core/EngineFixture.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"

#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

using engine::AnimationEvent;
using engine::Animator;
using engine::AnimatorController;
using engine::GameObject;

namespace {

// One frame of the fixture in seconds. Being a power of two it adds up exactly, which the tests
// need when an event or exit time falls right on a frame boundary: 16 frames are exactly 0.25 s.
constexpr float kDt = 1.0f / 64.0f;

// Idle (loops, 1 s) <-> Walk (loops, 1 s, walks 2 m/s forward) on the float "Speed"; the trigger
// "Atk" leads from Idle to Attack (0.5 s, once, with a "Hit" event at 0.25 s), which returns to
// Idle at its end.
const char* kController = R"({
  "parameters": [
    { "name": "Speed", "type": "Float" },
    { "name": "Atk", "type": "Trigger" },
    { "name": "Happy", "type": "Bool" },
    { "name": "state", "type": "Int", "default": 3 }
  ],
  "clips": [
    { "name": "idle", "duration": 1.0, "loop": true, "events": [ { "time": 0.25, "function": "Breathe", "int": 7 } ] },
    { "name": "walk", "duration": 1.0, "loop": true, "rootMotion": { "velocity": [0, 0, 2] } },
    { "name": "attack", "duration": 0.5, "events": [ { "time": 0.25, "function": "Hit", "string": "claw" } ] },
    { "name": "spin", "duration": 2.0, "loop": true, "rootMotion": { "velocity": [0, 0, 1], "turnRate": 90 } }
  ],
  "defaultState": "Idle",
  "states": [
    { "name": "Walk", "clip": "walk", "speedParameter": "Speed" },
    { "name": "Idle", "clip": "idle" },
    { "name": "Attack", "clip": "attack" },
    { "name": "Spin", "clip": "spin" },
    { "name": "Cheer", "clip": "idle" }
  ],
  "transitions": [
    { "from": "Idle", "to": "Walk", "conditions": [ { "parameter": "Speed", "mode": "Greater", "threshold": 0.1 } ] },
    { "from": "Walk", "to": "Idle", "conditions": [ { "parameter": "Speed", "mode": "Less", "threshold": 0.1 } ] },
    { "from": "Idle", "to": "Attack", "conditions": [ { "parameter": "Atk", "mode": "If" } ] },
    { "from": "Attack", "to": "Idle", "exitTime": 1.0 },
    { "from": "Idle", "to": "Cheer", "exitTime": 0.5, "conditions": [ { "parameter": "Happy", "mode": "If" } ] }
  ]
})";

// Throws on bad data, so a mistake in the JSON above fails the test that uses it instead of
// leaving an empty animator.
std::shared_ptr<AnimatorController> Controller(const char* text = kController) {
  return AnimatorController::FromJson(nlohmann::json::parse(text), "test.json");
}

// The object starts at the origin without rotation, so its forward direction is +z and root motion
// can be read straight from its position. SetController already enters the default state.
Animator* SpawnAnimator(const char* text = kController) {
  GameObject* go = GameObject::Create("Actor");
  auto* animator = go->AddComponent<Animator>();
  animator->SetController(Controller(text));
  return animator;
}

bool InState(const Animator* a, const char* name) { return a->GetCurrentAnimatorStateInfo(0).IsName(name); }

// Serves as the owner of a handler, whose lifetime then follows this component, and holds what the
// handler recorded. It adds no behaviour of its own.
struct EventLog : engine::Behaviour {
  std::vector<std::string> calls;
  std::vector<float> times;
};

// Returning true from HandlesAnimatorMove makes the animator hand over its motion instead of
// moving the object. OnAnimatorMove only records the values and applies nothing, so the object
// stays put while this component is enabled.
class MotionTaker : public engine::Behaviour {
 public:
  bool HandlesAnimatorMove() const override { return true; }
  void OnAnimatorMove() override {
    auto* animator = GetComponent<Animator>();
    received.push_back(animator->deltaPosition());
    rootPositions.push_back(animator->rootPosition());
  }
  std::vector<glm::vec3> received;
  std::vector<glm::vec3> rootPositions;
};

}  // namespace

// Idle is second in the list of states, so this also proves that "defaultState" wins over
// position. A state answers to its short name and to its path with the layer in front, while
// shortNameHash covers the short name alone. An unset trigger reads as false through GetBool.
TEST_F(EngineTest, StartsInTheDefaultStateWithDefaultParameters) {
  Animator* a = SpawnAnimator();
  const auto info = a->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Idle"));
  EXPECT_TRUE(info.IsName("Base Layer.Idle"));
  EXPECT_FALSE(info.IsName("Walk"));
  EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Idle"));
  EXPECT_EQ(info.normalizedTime, 0.0f);
  EXPECT_EQ(a->GetInteger("state"), 3);
  EXPECT_EQ(a->GetFloat("Speed"), 0.0f);
  EXPECT_FALSE(a->GetBool("Atk"));
}

TEST(StringToHash, IsTheCrc32OfTheName) {
  EXPECT_EQ(engine::StringToHash(""), 0);
  // The hash is compared as unsigned because 0xCBF43926 lies above the largest signed 32-bit value
  // and would otherwise be negative.
  EXPECT_EQ(static_cast<std::uint32_t>(engine::StringToHash("123456789")), 0xCBF43926u);  // the CRC-32 check value
  EXPECT_NE(Animator::StringToHash("Speed"), Animator::StringToHash("speed"));
}

TEST_F(EngineTest, EventFiresOncePerLoopAtItsTime) {
  Animator* a = SpawnAnimator();
  auto* log = a->gameObject().AddComponent<EventLog>();
  a->RegisterEventHandler(log, "Breathe", [log, a](const AnimationEvent& e) {
    log->calls.push_back(e.functionName + ":" + std::to_string(e.intParameter));
    // normalizedTime is not wrapped at the end of a loop: it goes on to 1.25, 2.25 and 3.25, so
    // its whole part tells the loops apart. With a clip of 1 s it equals the seconds played.
    log->times.push_back(a->GetCurrentAnimatorStateInfo(0).normalizedTime);
  });
  Frames(224);  // 3.5 s of the 1 s idle loop: the event at 0.25 s comes four times
  ASSERT_EQ(log->calls.size(), 4u);
  EXPECT_EQ(log->calls[0], "Breathe:7");
  for (std::size_t i = 0; i < log->times.size(); ++i) {
    // Time has already advanced when the handler runs. The event at 0.25 s lies on the boundary
    // after frame 16 and fires in frame 17, at 17/64 = 0.2656, which is the upper bound checked
    // here.
    const float at = static_cast<float>(i) + 0.25f;  // fired in the frame that passed it
    EXPECT_GT(log->times[i], at);
    EXPECT_LE(log->times[i], at + kDt + 1e-6f);
  }
}

TEST_F(EngineTest, AFrameSpanningSeveralLoopsFiresTheEventForEachLoop) {
  Animator* a = SpawnAnimator();
  int calls = 0;
  // Any component can own a handler; the transform is used because it lives as long as the object
  // does.
  a->RegisterEventHandler(&a->transform(), "Breathe", [&calls](const AnimationEvent&) { ++calls; });
  // The event times 0.25, 1.25 and 2.25 s all lie within this step, so a check that looked at just
  // the wrapped start and end times would miss them.
  engine::Engine::Step(3.0f);  // 0 .. 3 s in one step
  EXPECT_EQ(calls, 3);
}

TEST_F(EngineTest, EventHandlersLiveAsLongAsTheirOwnerAndMissingOnesAreReported) {
  Animator* a = SpawnAnimator();
  GameObject* listener = GameObject::Create("Listener");
  auto* log = listener->AddComponent<EventLog>();
  a->RegisterEventHandler(log, "Breathe", [log](const AnimationEvent& e) { log->calls.push_back(e.functionName); });
  Frames(32);
  ASSERT_EQ(log->calls.size(), 1u);
  // Destroying the owner must also drop its handler, since the lambda holds a raw pointer to the
  // log and would use freed memory if it were called again.
  engine::Destroy(listener);
  engine::LogCapture capture;
  // This runs from 0.5 s to 1.5 s and passes the event once, at 1.25 s, so exactly one warning is
  // due.
  Frames(64);
  EXPECT_EQ(capture.Count("AnimationEvent 'Breathe' on animation 'idle' has no receiver! Are you missing a component?"), 1u);
}

TEST_F(EngineTest, TriggerStaysSetUntilATransitionConsumesIt) {
  Animator* a = SpawnAnimator();
  a->SetFloat("Speed", 1.0f);
  Frames(1);
  ASSERT_TRUE(InState(a, "Walk"));
  // Setting a trigger raises a flag that stays up until a transition testing it is taken. Neither
  // the passing of frames nor a change of state lowers it.
  a->SetTrigger("Atk");  // Walk has no transition that tests it
  Frames(20);
  EXPECT_TRUE(InState(a, "Walk"));
  EXPECT_TRUE(a->GetBool("Atk"));

  a->SetFloat("Speed", 0.0f);
  // Two separate steps show that a frame takes a single transition: Idle is reached first, and its
  // own transition on the waiting trigger is looked at in the next frame.
  Frames(1);  // Walk -> Idle
  EXPECT_TRUE(InState(a, "Idle"));
  EXPECT_TRUE(a->GetBool("Atk"));
  Frames(1);  // Idle -> Attack takes the trigger
  EXPECT_TRUE(InState(a, "Attack"));
  EXPECT_FALSE(a->GetBool("Atk"));
  Frames(40);  // the 0.5 s attack ends and leads back to Idle; no second attack
  EXPECT_TRUE(InState(a, "Idle"));
  Frames(20);
  EXPECT_TRUE(InState(a, "Idle"));
}

// Setting by hash and resetting by name reach the same parameter. Three frames are enough to
// expose a trigger that survived: the first would lead to Idle and the second on to Attack, where
// the third would still find it.
TEST_F(EngineTest, ResetTriggerCancelsAWaitingTrigger) {
  Animator* a = SpawnAnimator();
  a->SetFloat("Speed", 1.0f);
  Frames(1);
  a->SetTrigger(Animator::StringToHash("Atk"));
  a->ResetTrigger("Atk");
  a->SetFloat("Speed", 0.0f);
  Frames(3);
  EXPECT_TRUE(InState(a, "Idle"));
}

TEST_F(EngineTest, FloatConditionsCompareStrictlyWithTheirThreshold) {
  struct Case {
    float speed;
    const char* stateAfter;
  };
  // The value 0.1 equals the threshold and must stay in Idle, because Greater excludes equality.
  // 0.11 is just enough to leave.
  const Case cases[] = {{0.0f, "Idle"}, {0.1f, "Idle"}, {0.11f, "Walk"}, {5.0f, "Walk"}, {-1.0f, "Idle"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    Animator* a = SpawnAnimator();
    a->SetFloat("Speed", c.speed);
    Frames(2);
    EXPECT_TRUE(InState(a, c.stateAfter));
    // Less than 0.1 leads back.
    a->SetFloat("Speed", 0.09f);
    // 0.09 is below the threshold for both directions, so it brings Walk back to Idle and leaves
    // the cases that never moved where they are.
    Frames(2);
    EXPECT_TRUE(InState(a, "Idle"));
    engine::Destroy(&a->gameObject());
    Frames(1);
  }
}

// An exit time is a moment to be passed, not a condition that stays true afterwards. The condition
// on Happy is tested when time crosses 0.5, 1.5 and so on, so a flag raised at 0.625 s has to wait
// for the next loop.
TEST_F(EngineTest, ExitTimeBelowOneInALoopIsOfferedOncePerLoop) {
  Animator* a = SpawnAnimator();
  Frames(40);  // 0.625 s: the 0.5 exit has passed while Happy was false
  a->SetBool("Happy", true);
  Frames(20);  // up to 0.94 s: no new chance yet
  EXPECT_TRUE(InState(a, "Idle"));
  Frames(40);  // 1.56 s: passed 1.5 s
  EXPECT_TRUE(InState(a, "Cheer"));
}

TEST_F(EngineTest, NonLoopingStateKeepsCountingTimeAndFiresItsEventOnce) {
  Animator* a = SpawnAnimator();
  int hits = 0;
  a->RegisterEventHandler(&a->transform(), "Hit", [&hits](const AnimationEvent& e) {
    EXPECT_EQ(e.stringParameter, "claw");
    ++hits;
  });
  a->Play("Attack");
  // An event window includes its start and excludes its end, so an event on the boundary fires
  // once, in the later frame, and not in both.
  Frames(16);  // 0.25 s: the event is exactly at the end of this window, not yet passed
  EXPECT_EQ(hits, 0);
  Frames(1);
  EXPECT_EQ(hits, 1);
  // 17 frames are 17/64 s, and divided by the clip's 0.5 s that is 17/32: normalized time counts
  // clip lengths, not seconds.
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 17.0f / 32.0f, 1e-5f);
  Frames(16);  // past the end: the exit-time transition takes it back to Idle
  EXPECT_TRUE(InState(a, "Idle"));
  EXPECT_EQ(hits, 1);
}

TEST_F(EngineTest, RootMotionMovesTheObjectOnlyWhenApplied) {
  Animator* walker = SpawnAnimator();
  walker->applyRootMotion = true;
  walker->transform().SetEulerAngles({0, 90, 0});  // facing +x
  // Speed does two jobs here: it is above the 0.1 threshold for entering Walk, and as that state's
  // speed parameter it plays the clip at its normal rate.
  walker->SetFloat("Speed", 1.0f);
  Animator* held = SpawnAnimator();
  held->SetFloat("Speed", 1.0f);
  Frames(1);  // enters Walk and walks one frame
  Frames(63);
  // The motion of the clip is local, so 2 m/s along the object's own z becomes world x after the
  // 90 degree turn. The full 64 frames count, which means the frame that enters Walk already
  // moves.
  EXPECT_NEAR(walker->transform().position().x, 2.0f * 64 * kDt, 1e-3f);
  EXPECT_NEAR(walker->transform().position().z, 0.0f, 1e-3f);
  EXPECT_NEAR(walker->velocity().x, 2.0f, 1e-3f);
  EXPECT_EQ(held->transform().position(), glm::vec3(0.0f));
  EXPECT_NEAR(held->deltaPosition().z, 2.0f * kDt, 1e-5f);  // computed all the same
}

TEST_F(EngineTest, SpeedParameterAndAnimatorSpeedScaleTimeAndMotion) {
  Animator* a = SpawnAnimator();
  a->applyRootMotion = true;
  a->SetFloat("Speed", 0.5f);
  a->speed = 2.0f;
  // The whole half second belongs to Walk, as the transition happens at the start of the first
  // frame. That gives a normalized time of 0.5 and 2 m/s * 0.5 s = 1 m.
  Frames(32);  // half a second at 0.5 x 2 = 1x clip speed
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f);
  // The multiplier reported for a state comes from its speed parameter alone; the animator's own
  // speed of 2 is not included.
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).speedMultiplier, 0.5f);
  EXPECT_NEAR(a->transform().position().z, 1.0f, 1e-4f);
}

// The forward velocity has to be turned by the heading built up so far, or the path would be a
// straight line. The tolerances leave room for the small error of following an arc in 1/64 s
// steps.
TEST_F(EngineTest, TurningRootMotionRotatesAndCurvesThePath) {
  Animator* a = SpawnAnimator();
  a->applyRootMotion = true;
  a->Play("Spin");
  Frames(256);  // 4 s turning 90°/s while walking 1 m/s: a full circle of circumference 4
  EXPECT_NEAR(glm::length(a->transform().position()), 0.0f, 0.01f);
  Frames(64);  // a quarter circle more
  EXPECT_NEAR(a->transform().eulerAngles().y, 90.0f, 0.01f);
  const float radius = 4.0f / (2.0f * 3.14159265f);
  // Starting along +z and turning towards +x, the circle has its centre at (radius, 0, 0). A
  // quarter of it ends at (radius, 0, radius), with a radius of about 0.637.
  EXPECT_NEAR(a->transform().position().x, radius, 0.002f);
  EXPECT_NEAR(a->transform().position().z, radius, 0.002f);
}

TEST_F(EngineTest, OnAnimatorMoveReceivesTheMotionInsteadOfTheObject) {
  Animator* a = SpawnAnimator();
  a->applyRootMotion = true;
  auto* taker = a->gameObject().AddComponent<MotionTaker>();
  a->SetFloat("Speed", 1.0f);
  Frames(10);
  ASSERT_EQ(taker->received.size(), 10u);
  EXPECT_NEAR(taker->received.back().z, 2.0f * kDt, 1e-5f);
  // The root position is the object's current position plus this frame's delta. As nobody applies
  // the motion, the object stays at the origin and the value remains at one frame's 0.03125
  // instead of adding up.
  EXPECT_NEAR(taker->rootPositions.back().z, 2.0f * kDt, 1e-5f);  // position + delta
  EXPECT_EQ(a->transform().position(), glm::vec3(0.0f));

  taker->SetEnabled(false);  // a disabled handler hands the motion back to the animator
  Frames(1);
  EXPECT_EQ(taker->received.size(), 10u);
  EXPECT_NEAR(a->transform().position().z, 2.0f * kDt, 1e-5f);
}

TEST_F(EngineTest, ParametersByHashAndWarningsForUnknownOrMismatchedOnes) {
  Animator* a = SpawnAnimator();
  a->SetFloat(Animator::StringToHash("Speed"), 0.75f);
  EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 0.75f);
  a->SetInteger("state", 9);
  EXPECT_EQ(a->GetInteger(Animator::StringToHash("state")), 9);

  // The capture begins after the valid calls. A name that is not found is reported by name, but a
  // hash can only be reported as a number, because the name cannot be recovered from it.
  engine::LogCapture capture;
  a->SetFloat("Missing", 1.0f);
  a->SetFloat(12345, 1.0f);
  a->SetFloat("Atk", 1.0f);
  a->SetTrigger("Speed");
  EXPECT_EQ(capture.Count("Parameter 'Missing' does not exist."), 1u);
  EXPECT_EQ(capture.Count("Parameter with hash 12345 does not exist."), 1u);
  EXPECT_EQ(capture.Count("Parameter 'Atk' is a Trigger, not a Float."), 1u);
  EXPECT_EQ(capture.Count("Parameter 'Speed' is a Float, not a Trigger."), 1u);
  // The mismatched calls have to leave the values alone: SetTrigger on a float must not overwrite
  // 0.75, and SetFloat on a trigger must not raise it.
  EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 0.75f);
  EXPECT_FALSE(a->GetBool("Atk"));
}

TEST_F(EngineTest, OnlyLayerZeroExists) {
  Animator* a = SpawnAnimator();
  engine::LogCapture capture;
  // A wrong layer index is logged and still returns a value, one that matches no state name here,
  // so callers can go on without a check for failure.
  const auto info = a->GetCurrentAnimatorStateInfo(1);
  EXPECT_EQ(capture.Count("Invalid Layer Index '1'"), 1u);
  EXPECT_FALSE(info.IsName("Idle"));
}

// Without the flag, switching the object off discards both the current state and the parameters.
// Setting Speed to 1 first makes this visible, as Walk and 1.0 differ from the defaults Idle and
// 0.
TEST_F(EngineTest, ReactivationStartsOverUnlessTheStateIsKept) {
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    Animator* a = SpawnAnimator();
    a->keepAnimatorStateOnDisable = keep;
    a->SetFloat("Speed", 1.0f);
    Frames(10);
    a->gameObject().SetActive(false);
    Frames(5);
    a->gameObject().SetActive(true);
    // This is read before a frame runs. One more frame would let a kept or reset Speed cause a
    // transition and blur what reactivation itself did.
    EXPECT_EQ(InState(a, "Walk"), keep);
    EXPECT_EQ(a->GetFloat("Speed"), keep ? 1.0f : 0.0f);
    engine::Destroy(&a->gameObject());
    Frames(1);
  }
}

TEST_F(EngineTest, AnimatorWithoutControllerDoesNothingAndSays) {
  GameObject* go = GameObject::Create("Bare");
  auto* a = go->AddComponent<Animator>();
  a->applyRootMotion = true;
  engine::LogCapture capture;
  // The trigger call uses up the one warning, so the three SetFloat calls and three frames that
  // follow must add none. Root motion is switched on to show that an animator without a controller
  // leaves the object where it is.
  a->SetTrigger("Atk");
  // A game sets its parameters every frame: the animator says it once, not every frame.
  for (int frame = 0; frame < 3; ++frame) {
    a->SetFloat("Speed", 1.0f);
    Frames(1);
  }
  EXPECT_EQ(capture.Count("Animator is not playing an AnimatorController"), 1u);
  EXPECT_EQ(go->transform().position(), glm::vec3(0.0f));
}
