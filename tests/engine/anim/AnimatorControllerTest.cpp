/*
 * Checks how an animator controller is built from JSON and how an Animator component picks one up.
 * The first two tests hand parsed text straight to FromJson, one for the error messages and one
 * for the resulting indices and order. The later two go through the engine: a controller loaded by
 * resource path, then a template whose Animator components name their controllers. Those need the
 * engine fixture and the real asset anim/nav_walker, so renaming its F_MoveSpeed parameter or its
 * Locomotion state breaks them.
 */
#include "tests/engine/core/EngineFixture.h"

#include "engine/anim/AnimComponents.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/StringHash.h"
#include "engine/core/Application.h"
#include "engine/core/DataError.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"

#include <string>

using engine::AnimatorController;

namespace {

// Turns a load into its error text. Only DataError is caught, so JSON that does not parse at all
// escapes as another exception and fails the test. The fallback text cannot pass for a match,
// because each expected message starts with "bad.json at".
std::string ErrorOf(const std::string& text) {
  try {
    AnimatorController::FromJson(nlohmann::json::parse(text), "bad.json");
  } catch (const engine::DataError& e) {
    return e.what();
  }
  return "(no error)";
}

// A fragment without outer braces, spliced into larger objects below. It supplies one valid clip,
// "idle", so a row that uses it can be wrong in some other place.
const char* kClips = R"("clips": [ { "name": "idle", "duration": 1, "loop": true } ])";

}  // namespace

TEST(AnimatorControllerData, FaultsNameTheFileAndTheJsonPath) {
  struct Case {
    std::string text;
    std::string expected;
  };
  // A std::string copy is needed because "{" + kClips would add two raw pointers, which does not
  // compile.
  const std::string clips = kClips;
  // Each row holds a single fault, so the reported path can only point there. Indices in a path
  // count from 0: /transitions/0/conditions/0/mode is the first condition of the first transition.
  // The row with the unknown target "Run" has an exitTime, as without it the rule about needing a
  // condition or an exit time would be broken too.
  const Case cases[] = {
      {R"({"clips": [], "states": []})", "bad.json at /states: a controller has at least one state"},
      {"{" + clips + R"(, "states": [ { "name": "Idle", "clip": "run" } ]})",
       "bad.json at /states/0/clip: no clip named 'run'"},
      {R"({"parameters": [ { "name": "S", "type": "Double" } ], )" + clips + R"(, "states": [ { "name": "Idle", "clip": "idle" } ]})",
       "bad.json at /parameters/0/type: unknown parameter type 'Double' (Float, Int, Bool, Trigger)"},
      {"{" + clips + R"(, "states": [ { "name": "Idle", "clip": "idle" } ],
          "transitions": [ { "from": "Idle", "to": "Run", "exitTime": 1 } ]})",
       "bad.json at /transitions/0/to: no state named 'Run'"},
      {"{" + clips + R"(, "states": [ { "name": "Idle", "clip": "idle" } ],
          "transitions": [ { "from": "Idle", "to": "Idle", "conditions": [ { "parameter": "Speed", "mode": "Greater" } ] } ]})",
       "bad.json at /transitions/0/conditions/0/parameter: no parameter named 'Speed'"},
      {R"({"parameters": [ { "name": "Atk", "type": "Trigger" } ], )" + clips +
           R"(, "states": [ { "name": "Idle", "clip": "idle" } ],
          "transitions": [ { "from": "Idle", "to": "Idle", "conditions": [ { "parameter": "Atk", "mode": "Greater" } ] } ]})",
       "bad.json at /transitions/0/conditions/0/mode: this mode does not apply to parameter 'Atk'"},
      {"{" + clips + R"(, "states": [ { "name": "Idle", "clip": "idle" } ], "transitions": [ { "from": "Idle", "to": "Idle" } ]})",
       "bad.json at /transitions/0: a transition needs a condition or an exit time"},
      {R"({"clips": [ { "name": "a", "duration": 1, "events": [ { "time": 1.5, "function": "F" } ] } ],
          "states": [ { "name": "Idle", "clip": "a" } ]})",
       "bad.json at /clips/0/events/0/time: an event lies within its clip's duration"},
      {R"({"clips": [ { "name": "a", "duration": 0 } ], "states": [ { "name": "Idle", "clip": "a" } ]})",
       "bad.json at /clips/0/duration: a clip lasts more than 0 seconds"},
      {"{" + clips + R"(, "states": [ { "name": "Idle", "clip": "idle" } ], "defaultState": "Run"})",
       "bad.json at /defaultState: no state named 'Run'"},
      {"{" + clips + R"(, "states": [ { "name": "Idle", "clip": "idle", "speed": "fast" } ]})",
       "bad.json at /states/0/speed: "},
      {"{" + clips + R"(, "states": [ { "name": "Idle", "clip": "idle" } ],
          "transitions": [ { "from": "Idle", "to": "Idle", "exitTime": 1, "duration": -0.1 } ]})",
       "bad.json at /transitions/0/duration: a transition's duration is not negative"},
      {R"({"clips": [ { "name": "a", "duration": 1, "curves": [ { "property": "localColor", "keys": [] } ] } ],
          "states": [ { "name": "Idle", "clip": "a" } ]})",
       "bad.json at /clips/0/curves/0/property: unknown property 'localColor'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A prefix match, because the row with the speed "fast" fixes only the path and leaves the
    // wording after the colon open.
    EXPECT_THAT(ErrorOf(c.text), ::testing::StartsWith(c.expected));
  }
}

TEST(AnimatorControllerData, AnyStateTransitionsAndTheFirstStateAsDefault) {
  // No defaultState is given, so the first state, index 0, has to be taken. The events are listed
  // out of order on purpose, B at 0.8 before A at 0.2, so that loading has something to sort.
  const auto controller = AnimatorController::FromJson(nlohmann::json::parse(R"({
    "parameters": [ { "name": "Die", "type": "Trigger" } ],
    "clips": [ { "name": "a", "duration": 1, "events": [ { "time": 0.8, "function": "B" }, { "time": 0.2, "function": "A" } ] } ],
    "states": [ { "name": "Idle", "clip": "a" }, { "name": "Dead", "clip": "a" } ],
    "transitions": [ { "from": "Any State", "to": "Dead", "canTransitionToSelf": false,
                       "conditions": [ { "parameter": "Die", "mode": "If" } ] } ]
  })"), "ok.json");
  EXPECT_EQ(controller->defaultState(), 0);
  ASSERT_EQ(controller->transitions().size(), 1u);
  // "Any State" is not among the declared states; as a source it becomes the kAnyState marker
  // instead of failing as an unknown name.
  EXPECT_EQ(controller->transitions()[0].from, engine::AnimatorTransition::kAnyState);
  EXPECT_FALSE(controller->transitions()[0].canTransitionToSelf);
  ASSERT_EQ(controller->clips()[0].events.size(), 2u);
  EXPECT_EQ(controller->clips()[0].events[0].functionName, "A");  // kept in time order
  // The lookup hashes the name with its layer prefix, "Base Layer.Dead", though the JSON says only
  // "Dead". Dead is the second state, hence 1.
  EXPECT_EQ(controller->FindState(engine::StringToHash("Base Layer.Dead")), 1);
}

TEST_F(EngineTest, ControllersLoadAsResourcesAndBadFilesAreOneLogLine) {
  const auto controller = AnimatorController::Load("anim/nav_walker");
  ASSERT_TRUE(controller);
  // Any index from 0 up counts as found, so the asset's parameters may be reordered freely.
  EXPECT_GE(controller->FindParameter(engine::StringToHash("F_MoveSpeed")), 0);
  // Opened after the good load, so the single entry counted below belongs to the missing file.
  engine::LogCapture capture;
  EXPECT_FALSE(AnimatorController::Load("anim/does_not_exist"));
  EXPECT_EQ(capture.Entries().size(), 1u);
}

TEST_F(EngineTest, AnimatorAndAnimationFieldsComeFromData) {
  engine::RegisterAnimComponents();
  const engine::Template t(nlohmann::json::parse(R"({"name": "Actor", "components": [
      {"type": "Animator", "controller": "anim/nav_walker", "applyRootMotion": true, "speed": 1.5},
      {"type": "Animator", "controller": "anim/none"}]})"),
                           "actor.json");
  // Starts before Instantiate because the line about 'anim/none' is expected while the components
  // are being made.
  engine::LogCapture capture;
  engine::GameObject* go = engine::Instantiate(t);
  const auto animators = go->GetComponents<engine::Animator>();
  // Must stop the test on a wrong count, since both elements are indexed below.
  ASSERT_EQ(animators.size(), 2u);
  EXPECT_TRUE(animators[0]->controller());
  EXPECT_TRUE(animators[0]->applyRootMotion);
  EXPECT_FLOAT_EQ(animators[0]->speed, 1.5f);
  // No frame has been stepped yet: the animator is already in its default state once instantiated.
  EXPECT_TRUE(animators[0]->GetCurrentAnimatorStateInfo(0).IsName("Locomotion"));
  EXPECT_FALSE(animators[1]->controller());  // a missing file: one line, an animator that stands still
  // The text ends at "(no " because the path that follows depends on where the assets lie.
  EXPECT_EQ(capture.CountContaining("Resources.Load: 'anim/none' not found (no "), 1u);
}
