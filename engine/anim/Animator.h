#pragma once
// Animator: plays an AnimatorController's state machine on its object. Every frame (after
// Update, the routines and the tweens) it
//   1. takes the first transition whose conditions hold (any-state transitions first, then the
//      current state's, in file order), consuming the triggers that transition tested; none is
//      taken while a cross-fade runs;
//   2. advances the state's time by dt x speed x the state's speed (x its speed parameter);
//   3. fires the clip's animation events whose time was passed (once per loop);
//   4. writes the clip's pose (its curves) onto the object and its children;
//   5. computes the root motion of the frame and either hands it to the components of the object
//      that handle it (HandlesAnimatorMove() true: OnAnimatorMove is called, the animator does not
//      move the object) or, with applyRootMotion, moves and turns the object itself.
// A transition with a duration cross-fades: until it has run its duration (x speed) both the
// state it leaves (still the current state) and the state it enters (the next state) advance
// and fire their events, and the pose and root motion are theirs blended by the fade's progress
// (time faded / duration, as of the end of the frame); then the next state becomes current.
//
// Events reach game code through handlers that components register by function name:
//
//   void Awake() override {
//     GetComponent<Animator>()->RegisterEventHandler(this, "Hit", [this](const AnimationEvent&) { Hit(); });
//   }
//
// A handler lives as long as the component that registered it. An event nobody handles logs
// one error line each time it fires, like a missing receiver method would.
#include "engine/anim/AnimationEvent.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/StringHash.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace anim {
class AnimSystem;
class PoseWriter;
}

class Animator : public Behaviour {
 public:
  using EventHandler = std::function<void(const AnimationEvent&)>;

  static int StringToHash(const std::string& name) { return engine::StringToHash(name); }

  Animator();
  ~Animator() override;

  /// Plays `controller` from its default state with its default parameter values.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

  /// Playback speed of the whole animator.
  float speed = 1.0f;
  /// Let the animator move the object by the clip's root motion when no component handles it.
  bool applyRootMotion = false;
  /// Keep the state and parameters when the object is deactivated; otherwise they start over.
  bool keepAnimatorStateOnDisable = false;

  // Parameters by name or by hash (StringToHash). An unknown name, or one of another type,
  // logs a warning and changes nothing (reads give 0 / false).
  void SetFloat(const std::string& name, float value) { SetFloat(StringToHash(name), value, &name); }
  void SetFloat(int id, float value) { SetFloat(id, value, nullptr); }
  float GetFloat(const std::string& name) const { return GetFloat(StringToHash(name), &name); }
  float GetFloat(int id) const { return GetFloat(id, nullptr); }
  void SetInteger(const std::string& name, int value) { SetInteger(StringToHash(name), value, &name); }
  void SetInteger(int id, int value) { SetInteger(id, value, nullptr); }
  int GetInteger(const std::string& name) const { return GetInteger(StringToHash(name), &name); }
  int GetInteger(int id) const { return GetInteger(id, nullptr); }
  void SetBool(const std::string& name, bool value) { SetBool(StringToHash(name), value, &name); }
  void SetBool(int id, bool value) { SetBool(id, value, nullptr); }
  /// Reads Bool parameters and triggers (true while a trigger waits for its transition).
  bool GetBool(const std::string& name) const { return GetBool(StringToHash(name), &name); }
  bool GetBool(int id) const { return GetBool(id, nullptr); }
  /// Sets a trigger: it stays set until a transition that tests it fires.
  void SetTrigger(const std::string& name) { SetTriggerValue(StringToHash(name), true, &name); }
  void SetTrigger(int id) { SetTriggerValue(id, true, nullptr); }
  void ResetTrigger(const std::string& name) { SetTriggerValue(StringToHash(name), false, &name); }
  void ResetTrigger(int id) { SetTriggerValue(id, false, nullptr); }

  /// There is one layer (index 0). Another index logs an error and gives an empty snapshot.
  int layerCount() const { return 1; }
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;
  /// True while a transition cross-fades into the next state.
  bool IsInTransition(int layerIndex) const;
  /// The state being faded in; an empty snapshot when no cross-fade runs.
  AnimatorStateInfo GetNextAnimatorStateInfo(int layerIndex) const;
  /// Jumps to a state by name (or full path) at a normalised time, ending any cross-fade.
  void Play(const std::string& stateName, int layer = -1, float normalizedTime = 0.0f);

  /// Root motion of the last evaluated frame (world space).
  const glm::vec3& deltaPosition() const { return deltaPosition_; }
  const glm::quat& deltaRotation() const { return deltaRotation_; }
  /// Where the root motion takes the object: its position plus deltaPosition, and its rotation
  /// turned by deltaRotation.
  glm::vec3 rootPosition() const;
  glm::quat rootRotation() const;
  /// deltaPosition and the turn per second of the last frame.
  const glm::vec3& velocity() const { return velocity_; }
  const glm::vec3& angularVelocity() const { return angularVelocity_; }

  /// Calls `handler` for every event named `functionName` until `owner` is destroyed.
  void RegisterEventHandler(Component* owner, const std::string& functionName, EventHandler handler);
  void UnregisterEventHandlers(Component* owner);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class anim::AnimSystem;
  struct ParameterValue {
    float f = 0.0f;
    int i = 0;
    bool b = false;
  };
  struct Handler {
    Ref<Component> owner;
    std::string functionName;
    std::shared_ptr<const EventHandler> fn;  // shared, so an event holds it without copying it
  };

  void Evaluate(float dt);
  void ResetToDefaults();
  void EnterState(int state, float normalizedTime);
  bool TakeTransition();
  bool ConditionsHold(const AnimatorTransition& t) const;
  bool ExitTimeReached(const AnimatorTransition& t) const;
  void FireEvents(const MotionClip& clip, float from, float to);
  void Dispatch(const MotionClip& clip, const AnimationEvent& event);
  /// Root motion of playing `clip` from `from` to `to` (seconds of clip time), in the object's
  /// own space: a move, and a turn about the up axis in radians.
  struct RootStep {
    glm::vec3 move{0.0f};
    float yaw = 0.0f;
  };
  static RootStep RootStepOf(const MotionClip& clip, float from, float to);
  void ApplyRootMotion(const RootStep& step, float dt);
  AnimatorStateInfo StateInfo(int state, float time) const;
  /// Advances `state` by this frame; returns the clip-time span played.
  std::pair<float, float> Advance(int state, float& time, float dt) const;

  /// The parameter for `id` if it exists and has one of the wanted types; warns otherwise.
  int Lookup(int id, const std::string* name, std::initializer_list<AnimatorControllerParameterType> types,
             const char* typeName) const;
  void SetFloat(int id, float value, const std::string* name);
  float GetFloat(int id, const std::string* name) const;
  void SetInteger(int id, int value, const std::string* name);
  int GetInteger(int id, const std::string* name) const;
  void SetBool(int id, bool value, const std::string* name);
  bool GetBool(int id, const std::string* name) const;
  void SetTriggerValue(int id, bool value, const std::string* name);

  std::shared_ptr<const AnimatorController> controller_;
  mutable bool warnedNoController_ = false;  // a parameter set without a controller says so once
  std::vector<ParameterValue> values_;
  int state_ = 0;
  float stateTime_ = 0.0f;                  // seconds of clip time since the state was entered
  float previousNormalized_ = -1e-6f;       // normalised time before the last advance
  // The cross-fade, while one runs: the state faded in, its time, and the fade's progress.
  int next_ = -1;
  float nextTime_ = 0.0f;
  float nextPreviousNormalized_ = 0.0f;
  float fadeElapsed_ = 0.0f;
  float fadeDuration_ = 0.0f;
  std::unique_ptr<anim::PoseWriter> pose_;
  glm::vec3 deltaPosition_{0.0f};
  glm::quat deltaRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 velocity_{0.0f};
  glm::vec3 angularVelocity_{0.0f};
  std::vector<Handler> handlers_;
  bool needsReset_ = false;
};

}  // namespace engine
