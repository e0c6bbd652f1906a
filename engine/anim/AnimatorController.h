#pragma once
// An animator controller: the parameters, clips, states and transitions of one state machine,
// read from JSON (assets/anim/<name>.json):
//
//   { "parameters": [ { "name": "Speed", "type": "Float", "default": 0 },
//                     { "name": "Atk", "type": "Trigger" } ],
//     "clips": [ { "name": "walk", "duration": 1.0, "loop": true,
//                  "rootMotion": { "velocity": [0, 0, 1.5], "turnRate": 0 },
//                  "curves": [ { "path": "Body/Legs", "property": "localEulerAngles",
//                                "keys": [ { "time": 0, "value": [20, 0, 0] }, { "time": 0.5, "value": [-20, 0, 0] } ] } ],
//                  "events": [ { "time": 0.5, "function": "Step", "string": "", "float": 0, "int": 0 } ] } ],
//     "defaultState": "Idle",
//     "states": [ { "name": "Walk", "clip": "walk", "speed": 1, "speedParameter": "Speed" } ],
//     "transitions": [ { "from": "Idle", "to": "Walk",
//                        "conditions": [ { "parameter": "Speed", "mode": "Greater", "threshold": 0.1 } ] },
//                      { "from": "Any State", "to": "Attack", "conditions": [ { "parameter": "Atk", "mode": "If" } ] },
//                      { "from": "Attack", "to": "Idle", "exitTime": 1.0, "duration": 0.25 } ] }
//
// Parameter types: Float, Int, Bool, Trigger. Condition modes: If, IfNot (Bool, Trigger),
// Greater, Less (Float, Int), Equals, NotEqual (Int). A transition fires when all its
// conditions hold and, if it has an exit time, the state's normalised time has reached it (for a
// looping state and an exit time below 1: in the frame the time passes it, once per loop).
// A transition with a "duration" (seconds, default 0: instant) cross-fades the two states over
// that time: both play, and their poses and root motion are blended by the fade's progress.
// Root motion is a velocity in the object's own space (units per second of clip time) and a
// turn rate about the up axis (degrees per second of clip time). A clip's "curves" (the form of
// legacy animation clips, see AnimationClip.h) are its pose: key-framed local positions, scales
// and Euler angles of the object and its children, sampled at the state's time (wrapped for a
// looping clip, held at the ends otherwise).
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationEvent.h"

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
  std::string name;
  int nameHash = 0;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
};

struct MotionClip {
  std::string name;
  float duration = 1.0f;  // seconds
  bool loop = false;
  glm::vec3 rootVelocity{0.0f};
  float rootTurnRate = 0.0f;
  std::vector<AnimationCurve3> curves;  // the pose; may be empty
  std::vector<AnimationEvent> events;   // sorted by time
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  int parameter = 0;  // index into parameters
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.0f;
};

struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;  // state index, or kAnyState
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;  // normalised
  /// Any-state transitions may re-enter the state they lead to.
  bool canTransitionToSelf = true;
  /// Seconds (of animator time) over which the two states cross-fade; 0 switches at once.
  float duration = 0.0f;
};

struct AnimatorStateDef {
  std::string name;
  int nameHash = 0;      // StringToHash(name)
  int fullPathHash = 0;  // StringToHash("Base Layer." + name)
  int clip = 0;          // index into clips
  float speed = 1.0f;
  int speedParameter = -1;  // a Float parameter multiplying the speed, or -1
};

class AnimatorController {
 public:
  static constexpr const char* kLayerName = "Base Layer";
  static constexpr const char* kAnyStateName = "Any State";

  /// Parses a controller; bad data throws DataError naming `file` and the JSON path.
  static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& root, const std::string& file);
  static std::shared_ptr<AnimatorController> FromFile(const std::filesystem::path& path);
  /// Resources::Load for controllers ("anim/monster" finds assets/anim/monster.json).
  static std::shared_ptr<AnimatorController> Load(const std::string& resourcePath);

  const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
  const std::vector<MotionClip>& clips() const { return clips_; }
  const std::vector<AnimatorStateDef>& states() const { return states_; }
  const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
  int defaultState() const { return defaultState_; }

  /// Index of the parameter with this name hash, or -1.
  int FindParameter(int nameHash) const;
  /// Index of the state whose short name or full path has this hash, or -1.
  int FindState(int hash) const;

 private:
  std::vector<AnimatorControllerParameter> parameters_;
  std::vector<MotionClip> clips_;
  std::vector<AnimatorStateDef> states_;
  std::vector<AnimatorTransition> transitions_;
  std::unordered_map<int, int> parameterByHash_;
  int defaultState_ = 0;
  friend class AnimatorControllerReader;
};

}  // namespace engine
