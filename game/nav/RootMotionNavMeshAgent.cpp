/*
 * Drives a character along a planned path while its animation supplies the actual motion. Each
 * Update turns the object, checks arrival or takes the next way point, and smooths a locomotion
 * value for the animator; OnAnimatorMove then applies the resulting root motion. destination_
 * marks a movement in progress and _movingPath holds only the way points after it. Callbacks are
 * taken out of their slots before they run, so a callback may start a new turn or movement.
 */
#include "game/nav/RootMotionNavMeshAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "game/nav/SteeringMath.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <utility>

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kNoLimit = std::numeric_limits<float>::infinity();

std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

std::string Point(const glm::vec3& p) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y),
                static_cast<double>(p.z));
  return text;
}

// Runs a stored callback at most once: it is cleared before it runs.
void Report(RootMotionNavMeshAgent::StopCallback& slot, bool result) {
  RootMotionNavMeshAgent::StopCallback callback = std::move(slot);
  // A moved-from std::function has an unspecified state, so the slot is emptied explicitly. This
  // happens before the call because the callback may store a new one here.
  slot = nullptr;
  if (callback) callback(result);
}

}  // namespace

// ---- wake-up and editor hooks -------------------------------------------------------------------

void RootMotionNavMeshAgent::Awake() {
  _animator = GetComponent<engine::Animator>();
  _navMeshAgent = GetComponent<engine::NavMeshAgent>();
  _animationLocomotionParamHash = engine::Animator::StringToHash(_animationLocomotionParam);
  if (!Ready()) {
    engine::Log::Error("RootMotionNavMeshAgent on '" + gameObject().name + "' needs an Animator and a NavMeshAgent");
    return;
  }
  // Position and rotation are both taken from the agent, because OnAnimatorMove and TurnToward
  // write them; otherwise two writers would compete for the transform.
  _navMeshAgent->SetUpdatePosition(false);
  _navMeshAgent->updateRotation = false;
  ClampApproachDistance();
}

void RootMotionNavMeshAgent::Reset() { ClampApproachDistance(); }

void RootMotionNavMeshAgent::OnValidate() {
  if (_animationMovingMinValue < _animationStandingValue) _animationMovingMinValue = _animationStandingValue;
  ClampApproachDistance();
  _animationLocomotionParamHash = engine::Animator::StringToHash(_animationLocomotionParam);
}

void RootMotionNavMeshAgent::ClampApproachDistance() {
  // Keeps the slowing zone from ending inside the stopping distance: with a stopping distance of 1
  // and an approach distance of 0.8, the latter becomes about 1.00001. Without an agent there is
  // nothing to compare with, so the value stays.
  if (_navMeshAgent && _approachDistance < _navMeshAgent->stoppingDistance)
    _approachDistance = _navMeshAgent->stoppingDistance + 0.00001f;
}

// ---- properties -------------------------------------------------------------------------------

void RootMotionNavMeshAgent::SetEnabled(bool value) {
  // Runs before the switch, so the movement callback still sees the component enabled. Switching
  // off an already disabled component stops nothing.
  if (!value && enabled()) StopMoving();
  engine::Behaviour::SetEnabled(value);
}

std::vector<glm::vec3> RootMotionNavMeshAgent::NavPathCorners() const {
  return _navMeshAgent ? _navMeshAgent->path().corners : std::vector<glm::vec3>{};
}

float RootMotionNavMeshAgent::AngularSpeed() const { return _navMeshAgent ? _navMeshAgent->angularSpeed : 0.0f; }
void RootMotionNavMeshAgent::SetAngularSpeed(float degreesPerSecond) {
  if (_navMeshAgent) _navMeshAgent->angularSpeed = degreesPerSecond;
}
float RootMotionNavMeshAgent::StoppingDistance() const { return _navMeshAgent ? _navMeshAgent->stoppingDistance : 0.0f; }
void RootMotionNavMeshAgent::SetStoppingDistance(float distance) {
  if (_navMeshAgent) _navMeshAgent->stoppingDistance = distance;
}

void RootMotionNavMeshAgent::SetAnimationLocomotionParam(const std::string& name) {
  _animationLocomotionParam = name;
  _animationLocomotionParamHash = engine::Animator::StringToHash(name);
}

// ---- turning ----------------------------------------------------------------------------------

bool RootMotionNavMeshAgent::SetForward(glm::vec3 forward, bool stopMoving, StopCallback onRotateStop) {
  // The previous turn is ended first, so its callback is answered even when the new request is
  // refused below.
  StopRotating();
  forward.y = 0.0f;
  if (glm::dot(forward, forward) < std::numeric_limits<float>::denorm_min()) {
    engine::Log::Error("ERROR: Can't set forward to zero.");
    if (onRotateStop) onRotateStop(true);
    return false;
  }
  if (destination_) {
    if (!stopMoving) {
      engine::Log::Error("ERROR: Can't set forward during the navigation.");
      if (onRotateStop) onRotateStop(false);
      return false;
    }
    StopMoving();
  }
  targetForward_ = glm::normalize(forward);
  _rotateStopCallback = std::move(onRotateStop);
  return true;
}

void RootMotionNavMeshAgent::StopRotating() {
  if (!targetForward_) return;
  if (!_rotateStopCallback) {
    targetForward_.reset();
    return;
  }
  // The angle has to be measured before the target is reset. With 0.4 degrees left the callback
  // gets true, with 5 degrees false.
  const float angle = steering::Angle(transform().forward(), *targetForward_);
  targetForward_.reset();
  Report(_rotateStopCallback, angle < RotateStopAngle);
}

void RootMotionNavMeshAgent::TurnToward(const glm::vec3& direction, float& deflectionAngle) {
  // Standing exactly on the point to face leaves no direction to turn to.
  if (glm::dot(direction, direction) < 1e-12f) return;
  // The turn is limited per frame: at 120 degrees per second and a frame of 1/60 s it is at most 2
  // degrees, or about 0.035 radians.
  const float maxRadians = engine::Time::deltaTime() * _navMeshAgent->angularSpeed * kDegreesToRadians;
  const glm::vec3 turned = steering::RotateTowards(transform().forward(), direction, maxRadians, kNoLimit);
  if (glm::dot(turned, turned) > 1e-12f) transform().SetForward(turned);
  // Measured after this frame's step, so callers see what is left to turn, not what there was
  // before.
  deflectionAngle = steering::Angle(turned, direction);
}

void RootMotionNavMeshAgent::RotateCharacter(float& deflectionAngle) {
  deflectionAngle = 0.0f;
  if (!Ready()) return;
  // A movement takes precedence over a turn in place. A targetForward_ still pending when a
  // movement starts is kept, and is turned to once destination_ is empty.
  if (destination_) {
    glm::vec3 direction = _navMeshAgent->steeringTarget() - transform().position();
    // Only the horizontal direction counts, so a path corner higher or lower than the character
    // does not tilt it.
    direction.y = 0.0f;
    if (glm::dot(direction, direction) > 0.0f) direction = glm::normalize(direction);
    TurnToward(direction, deflectionAngle);
    return;
  }
  if (targetForward_) {
    TurnToward(*targetForward_, deflectionAngle);
    if (deflectionAngle < RotateStopAngle) {
      targetForward_.reset();
      Report(_rotateStopCallback, true);
    }
  }
}

// ---- moving -----------------------------------------------------------------------------------

bool RootMotionNavMeshAgent::SetDestination(const glm::vec3& destination, StopCallback onMovingStop) {
  // Ends the movement being replaced and answers its callback. If the agent then refuses the new
  // point, the character is left without a movement.
  StopMoving();
  if (!Ready() || !_navMeshAgent->SetDestination(destination)) {
    if (onMovingStop) onMovingStop(false);
    return false;
  }
  // The agent's own goal is stored instead of the argument, so the arrival tests here measure to
  // the same point the agent plans for.
  destination_ = _navMeshAgent->destination();
  _moveStopCallback = std::move(onMovingStop);
  return true;
}

void RootMotionNavMeshAgent::LogSkippedPoint(const glm::vec3& point) const {
  engine::Log::Error("ERROR: Skip unreachable moving path point `" + Point(point) + "`.");
}

bool RootMotionNavMeshAgent::TakeNextWayPoint() {
  while (!_movingPath.empty()) {
    const glm::vec3 point = _movingPath.front();
    _movingPath.pop_front();
    // Set before the agent is asked. If every remaining point is refused, destination_ is left at
    // the last one tried, and the caller has to clear it.
    destination_ = point;
    if (Ready() && _navMeshAgent->SetDestination(point)) {
      destination_ = _navMeshAgent->destination();
      return true;
    }
    LogSkippedPoint(point);
  }
  return false;
}

void RootMotionNavMeshAgent::SetPath(const std::vector<glm::vec3>& wayPoints, StopCallback onMovingStop) {
  StopMoving();
  // StopMoving returns early when nothing is moving, so the queue is cleared here in any case.
  _movingPath.clear();
  _movingPath.insert(_movingPath.end(), wayPoints.begin(), wayPoints.end());
  if (_movingPath.empty()) {
    if (onMovingStop) onMovingStop(true);
    return;
  }
  if (TakeNextWayPoint()) {
    // Stored only once a point has been accepted; on failure the callback is answered directly
    // below and never enters the slot.
    _moveStopCallback = std::move(onMovingStop);
    return;
  }
  engine::Log::Error("ERROR: There is no reachable point in path.");
  // Clears the refused point that TakeNextWayPoint left behind, since otherwise Update would treat
  // it as a movement in progress.
  destination_.reset();
  if (onMovingStop) onMovingStop(false);
}

void RootMotionNavMeshAgent::StopMoving() {
  if (!destination_) return;
  if (_moveStopCallback) {
    StopCallback callback = std::move(_moveStopCallback);
    _moveStopCallback = nullptr;
    if (_navMeshAgent) _navMeshAgent->ResetPath();
    // Measured while destination_ and _movingPath are still filled: with both cleared the distance
    // would be 0 and every stop would count as an arrival.
    const float remaining = GetRemainingLinearSqrDistance(RemainingDistanceType::PathEnd);
    const float stopping = StoppingDistance();
    destination_.reset();
    _movingPath.clear();
    // Runs last, when all movement state is cleared, so a destination set inside the callback is
    // not wiped. With a stopping distance of 0.5, a squared distance of 0.16 is within 0.25 and
    // reports true.
    callback(remaining <= stopping * stopping);
    return;
  }
  destination_.reset();
  _movingPath.clear();
  if (_navMeshAgent) _navMeshAgent->ResetPath();
}

bool RootMotionNavMeshAgent::MoveCharacter(const glm::vec3& targetPosition, bool stopMoving) {
  engine::NavMeshHit hit;
  if (!engine::NavMesh::SamplePosition(targetPosition, hit, _maxNavMeshSampleDistance, _navMeshAreaMask)) return false;
  transform().SetPosition(hit.position);
  if (!Ready()) return true;
  if (stopMoving) {
    _navMeshAgent->Warp(hit.position);
    // Comes after the object has been placed, so the callback's result is measured from the new
    // position.
    StopMoving();
  } else if (destination_) {
    _navMeshAgent->Warp(hit.position);
    // Asks for the same goal again so that the path is planned from the new position. The queued
    // way points and the callback stay as they are.
    _navMeshAgent->SetDestination(*destination_);
  }
  return true;
}

float RootMotionNavMeshAgent::GetRemainingLinearSqrDistance(RemainingDistanceType distanceType) const {
  // 0 also means "not moving", so callers that test for arrival have to check destination_ first,
  // as Update does.
  if (!destination_) return 0.0f;
  glm::vec3 goal;
  switch (distanceType) {
    // The queue does not contain the current way point, so an empty queue means the current one is
    // the last.
    case RemainingDistanceType::PathEnd: goal = _movingPath.empty() ? *destination_ : _movingPath.back(); break;
    case RemainingDistanceType::WayPoint: goal = *destination_; break;
    case RemainingDistanceType::SteeringPoint:
      goal = _navMeshAgent ? _navMeshAgent->steeringTarget() : *destination_;
      break;
    default:
      throw std::out_of_range("distanceType: " + std::to_string(static_cast<std::int32_t>(distanceType)) +
                              " is not a RemainingDistanceType");
  }
  // Height counts in this distance, unlike in the turning code.
  const glm::vec3 offset = transform().position() - goal;
  return glm::dot(offset, offset);
}

float RootMotionNavMeshAgent::GetRemainingLinearDistance(RemainingDistanceType distanceType) const {
  return std::sqrt(GetRemainingLinearSqrDistance(distanceType));
}

void RootMotionNavMeshAgent::SetCanUpDatePosition(bool canUpDate) {
  if (_navMeshAgent) _navMeshAgent->SetUpdatePosition(canUpDate);
}

void RootMotionNavMeshAgent::SetIsLife(bool islife) {
  isLife = islife;
  if (_navMeshAgent) _navMeshAgent->SetEnabled(false);
}

void RootMotionNavMeshAgent::SetStopDistance(float distance) {
  SetStoppingDistance(distance);
  _approachDistance = distance;
}

// The movement itself goes on; when it ends, StopMoving finds no callback and only clears the
// state.
void RootMotionNavMeshAgent::CleanCallBack() { _moveStopCallback = nullptr; }

// ---- locomotion value -------------------------------------------------------------------------

float RootMotionNavMeshAgent::DampMovingSpeedByDeflection(float originalSpeed, float deflectionAngle) const {
  // Falls linearly with the angle: a speed of 1 becomes 0.75 at 45 degrees, 0.5 at 90 and 0 at
  // 180. The sign of the angle does not matter.
  return (1.0f - std::abs(deflectionAngle) / 180.0f) * originalSpeed;
}

float RootMotionNavMeshAgent::DampMovingSpeedByRemainingDistance() {
  const float stopping = StoppingDistance();
  if (_approachDistance < stopping)
    engine::Log::Error("ERROR: StoppingDistance(" + Number(stopping) + ") should be less than ApproachDistance(" +
                       Number(_approachDistance) + ").");
  // Distances are compared squared, and the root is taken only inside the slowing zone, where the
  // curve needs it.
  const float s = GetRemainingLinearSqrDistance(RemainingDistanceType::WayPoint);
  if (s < stopping * stopping) return 0.0f;
  if (s > _approachDistance * _approachDistance) return _animationMovingValue;
  // With no approach distance at all (SetStopDistance(0)) only s = 0 gets here: standing on the
  // goal is the start of the curve, not 0 / 0.
  const float t = _approachDistance > 0.0f ? std::sqrt(s) / _approachDistance : 0.0f;
  // Rises fast, dips through the middle and rises to 1 again: 0.5 at t = 0.5 from both sides.
  const float e = t < 0.5f ? 2.0f * t - 8.0f * std::pow(t, 4.0f)
                           : 2.0f * t - (1.0f - 0.5f * std::pow(2.0f - 2.0f * t, 4.0f));
  // With the default values, 0.4 from the goal gives t = 0.5 and a value of 0.5. At 0.08, t = 0.1
  // gives about 0.2, which is raised to the minimum of 0.3 so that the character does not stall
  // short of the goal.
  return std::max(e * _animationMovingValue, _animationMovingMinValue);
}

void RootMotionNavMeshAgent::SetAnimationLocomotionValueWithDamp(float value) {
  // The damping velocity is carried from call to call, and each call consumes one deltaTime.
  // Calling this twice in a frame would smooth twice as fast.
  _animationLocomotionValue =
      steering::SmoothDamp(_animationLocomotionValue, value, _animationLocomotionValueDampVelocity,
                           _animationLocomotionValueDampTime, kNoLimit, engine::Time::deltaTime());
  if (_animator) _animator->SetFloat(_animationLocomotionParamHash, _animationLocomotionValue);
}

// ---- frame hooks ------------------------------------------------------------------------------

void RootMotionNavMeshAgent::Update() {
  if (!isLife || !Ready()) return;
  float deflection = 0.0f;
  // Turning comes first because the angle left over slows the walk below. It may also run the turn
  // callback, so destination_ is read only afterwards.
  RotateCharacter(deflection);
  float value = _animationStandingValue;
  if (destination_) {
    const float s = GetRemainingLinearSqrDistance(RemainingDistanceType::WayPoint);
    const float stopping = StoppingDistance();
    if (_movingPath.empty()) {
      if (s < stopping * stopping) {
        StopMoving();
        // The animator keeps its last value for this frame. From the next one, unless the callback
        // started a new movement, the value is smoothed down to the standing value.
        return;
      }
    } else if (s < _approachDistance * _approachDistance) {
      // Intermediate points are left at the approach distance, not the stopping distance, so the
      // character does not slow down for each of them.
      if (!TakeNextWayPoint()) {
        StopMoving();
        return;
      }
    }
    // The smaller limit wins: far from the goal but 90 degrees off course, 0.5 beats 1. The moving
    // minimum applies only to the distance part, so a sharp turn can bring the value below it.
    value = std::min(_animationMovingValue * (1.0f - std::abs(deflection) / 180.0f), DampMovingSpeedByRemainingDistance());
  }
  SetAnimationLocomotionValueWithDamp(value);
}

void RootMotionNavMeshAgent::OnAnimatorMove() {
  if (!Ready()) return;
  glm::vec3 p = _animator->rootPosition();
  const glm::quat q = _animator->rootRotation();
  if (isLife) {
    // Read before SetNextPosition replaces the agent's position. The height comes from the agent
    // and x and z from the animation, which keeps the feet at the mesh's height. The root rotation
    // is left out here because TurnToward steers.
    p.y = _navMeshAgent->nextPosition().y;
    _navMeshAgent->SetNextPosition(transform().position());
    _navMeshAgent->SetVelocity(_animator->velocity());
  } else {
    // With isLife off, the animation's rotation and full position, height included, are applied
    // and the agent is not consulted.
    transform().SetRotation(q);
  }
  transform().SetPosition(p);
}
