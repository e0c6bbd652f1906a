#pragma once
// RootMotionNavMeshAgent: walks a character over the navigation mesh with its animation's root
// motion. The NavMeshAgent on the same object only plans and simulates (it never moves or turns
// the object); this component turns the character toward the path's next corner, feeds the
// animator a smoothed locomotion value that slows down for sharp turns and near the goal, and
// moves the object by the animation's root motion. It also follows a list of way points and turns
// in place toward a direction, and reports the end of a movement or a turn to a callback (true:
// ended as asked; false: refused or cut short). A callback is cleared before it runs, so it runs
// at most once.
//
// It needs an Animator and a NavMeshAgent on its object when it wakes; without them it logs one
// error and does nothing.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/nav/NavMeshAgent.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

enum class RemainingDistanceType : std::int32_t {
  PathEnd = 0,        // the last way point of the whole path
  WayPoint = 1,       // the current way point (Destination)
  SteeringPoint = 2,  // the navigation agent's next path corner
};

class RootMotionNavMeshAgent : public engine::Behaviour {
 public:
  /// A turn counts as finished when less than this many degrees are left.
  static constexpr float RotateStopAngle = 1.0f;
  using StopCallback = std::function<void(bool)>;

  // ---- properties ----
  bool Enabled() const { return enabled(); }
  /// Switching the component off first stops a movement.
  void SetEnabled(bool value);
  const std::optional<glm::vec3>& TargetForward() const { return targetForward_; }
  const std::optional<glm::vec3>& Destination() const { return destination_; }
  std::vector<glm::vec3> NavPathCorners() const;
  const std::deque<glm::vec3>& MovingPath() const { return _movingPath; }
  float AngularSpeed() const;
  void SetAngularSpeed(float degreesPerSecond);
  float StoppingDistance() const;
  void SetStoppingDistance(float distance);
  float ApproachDistance() const { return _approachDistance; }
  void SetApproachDistance(float distance) { _approachDistance = distance; }
  float AnimationStandingValue() const { return _animationStandingValue; }
  void SetAnimationStandingValue(float value) { _animationStandingValue = value; }
  float AnimationMovingValue() const { return _animationMovingValue; }
  void SetAnimationMovingValue(float value) { _animationMovingValue = value; }
  float AnimationMovingMinValue() const { return _animationMovingMinValue; }
  void SetAnimationMovingMinValue(float value) { _animationMovingMinValue = value; }
  float AnimationLocomotionValueDampTime() const { return _animationLocomotionValueDampTime; }
  void SetAnimationLocomotionValueDampTime(float seconds) { _animationLocomotionValueDampTime = seconds; }
  float MaxNavMeshSampleDistance() const { return _maxNavMeshSampleDistance; }
  void SetMaxNavMeshSampleDistance(float distance) { _maxNavMeshSampleDistance = distance; }
  std::int32_t NavMeshAreaMask() const { return _navMeshAreaMask; }
  void SetNavMeshAreaMask(std::int32_t mask) { _navMeshAreaMask = mask; }
  const std::string& AnimationLocomotionParam() const { return _animationLocomotionParam; }
  /// Also recomputes the parameter's hash.
  void SetAnimationLocomotionParam(const std::string& name);
  /// The current smoothed locomotion value (what the animator was last given).
  float AnimationLocomotionValue() const { return _animationLocomotionValue; }

  // ---- operations ----
  /// Turns in place toward a horizontal direction. Refused (false) for a zero or vertical
  /// direction (callback true) and during a movement unless `stopMoving` (callback false).
  bool SetForward(glm::vec3 forward, bool stopMoving, StopCallback onRotateStop = nullptr);
  /// Moves to one point; false (callback false) when the navigation agent refuses it.
  bool SetDestination(const glm::vec3& destination, StopCallback onMovingStop = nullptr);
  /// Moves through the way points in order, skipping (with a log line each) those the agent
  /// refuses. An empty list reports true at once; a list with no reachable point reports false.
  void SetPath(const std::vector<glm::vec3>& wayPoints, StopCallback onMovingStop = nullptr);
  /// Ends a turn now; its callback hears whether the character already faces the target.
  void StopRotating();
  /// Ends a movement now; its callback hears whether the character is within the stopping
  /// distance of the last way point.
  void StopMoving();
  /// Puts the character at the nearest mesh point within MaxNavMeshSampleDistance; false (and
  /// nothing moves) when there is none. A movement goes on from there unless `stopMoving`.
  bool MoveCharacter(const glm::vec3& targetPosition, bool stopMoving);
  /// Squared straight-line distance from the character to a goal (0 when not moving). Throws
  /// std::out_of_range naming "distanceType" for a value outside the enumeration.
  float GetRemainingLinearSqrDistance(RemainingDistanceType distanceType) const;
  float GetRemainingLinearDistance(RemainingDistanceType distanceType) const;
  /// Whether the navigation agent moves the object itself.
  void SetCanUpDatePosition(bool canUpDate);
  /// Sets isLife and switches the navigation agent off (for either value).
  void SetIsLife(bool islife);
  /// The agent's stopping distance and the approach distance both become `distance`.
  void SetStopDistance(float distance);
  /// Drops the movement callback without calling it.
  void CleanCallBack();
  float DampMovingSpeedByDeflection(float originalSpeed, float deflectionAngle) const;
  /// The locomotion value for the distance left to the current way point.
  float DampMovingSpeedByRemainingDistance();
  /// One frame of turning; `deflectionAngle` receives the angle (degrees) still to turn.
  void RotateCharacter(float& deflectionAngle);
  /// One frame of smoothing the locomotion value toward `value`, then hands it to the animator.
  void SetAnimationLocomotionValueWithDamp(float value);

  /// Editor hooks: a reset of the component, and an edit of its settings.
  void Reset();
  void OnValidate();

  /// Alive: the agent and this component drive the character. Dead: each frame's step is skipped
  /// and the animation moves and turns the character freely (a death animation).
  bool isLife = true;

  void Awake() override;
  void Update() override;
  void OnAnimatorMove() override;
  bool HandlesAnimatorMove() const override { return true; }

 private:
  bool Ready() const { return _animator && _navMeshAgent; }
  void ClampApproachDistance();
  void TurnToward(const glm::vec3& direction, float& deflectionAngle);
  /// Makes the next queued way point current, skipping refused ones; false when none is left.
  bool TakeNextWayPoint();
  void LogSkippedPoint(const glm::vec3& point) const;

  std::optional<glm::vec3> targetForward_;
  std::optional<glm::vec3> destination_;
  std::string _animationLocomotionParam = "F_MoveSpeed";
  float _animationStandingValue = 0.0f;
  float _animationMovingValue = 1.0f;
  float _animationMovingMinValue = 0.3f;
  float _animationLocomotionValueDampTime = 0.1f;
  float _maxNavMeshSampleDistance = 0.5f;
  std::int32_t _navMeshAreaMask = -1;
  float _approachDistance = 0.8f;
  engine::Ref<engine::Animator> _animator;
  engine::Ref<engine::NavMeshAgent> _navMeshAgent;
  std::deque<glm::vec3> _movingPath;
  StopCallback _rotateStopCallback;
  StopCallback _moveStopCallback;
  std::int32_t _animationLocomotionParamHash = 0;
  float _animationLocomotionValue = 0.0f;
  float _animationLocomotionValueDampVelocity = 0.0f;
};
