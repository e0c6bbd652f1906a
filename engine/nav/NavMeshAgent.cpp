/*
 * Walks an object over the active mesh by moving a Detour path corridor along its corners and
 * copying the result to the transform. SetDestination fills the corridor with a planned polygon
 * path; Step then finds the next corners, chooses a speed, moves through the corridor and derives
 * the velocity from the ground really covered. Polygon references mean something only in the mesh
 * they came from, so EnsurePlaced and OnCurrentMesh compare mesh generations. The simulated
 * position lies on the mesh surface, and Up() converts between it and the object's position.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavAgentSystem.h"
#include "engine/nav/NavMeshAgentState.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavQuery.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// A transform moved from outside by more than this (squared, world units) is followed.
constexpr float kMovedEpsilonSq = 1e-8f;
// Stands for a remaining distance that is not known, so a test such as "remaining <=
// stoppingDistance" fails without a path.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Lands exactly on the target once it is within maxDelta, so the speed never swings around it.
// With maxDelta 0.8, a speed of 0 heading for 3.5 becomes 0.8, and 3.0 becomes 3.5.
float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace

NavMeshAgent::NavMeshAgent() : state_(std::make_unique<State>()) { state_->corridor.init(nav::kMaxPathPolys); }

// OnEnable gave the system a raw pointer to this agent, which must be withdrawn before the agent
// is gone.
NavMeshAgent::~NavMeshAgent() { nav::NavAgentSystem::Instance().Remove(this); }

void NavMeshAgent::OnEnable() {
  state_->placed = false;  // placed at the object's position on first use
  nav::NavAgentSystem::Instance().Add(this);
}

void NavMeshAgent::OnDisable() {
  nav::NavAgentSystem::Instance().Remove(this);
  state_->placed = false;
  state_->hasPath = false;
  state_->status = NavMeshPathStatus::PathInvalid;
  state_->velocity = state_->desiredVelocity = glm::vec3(0.0f);
  state_->ForgetCrowd();
}

glm::vec3 NavMeshAgent::MeshPosition() const { return state_->placed ? state_->Pos() : transform().position() - Up(); }

// True means the corridor stands on the mesh that is active now, which callers need before they
// use its polygons. An agent from an older mesh loses its path and is placed again within the same
// call.
bool NavMeshAgent::EnsurePlaced() {
  State& s = *state_;
  if (!isActiveAndEnabled()) return false;
  const nav::NavMeshData* data = nav::ActiveMesh();
  if (!data) {
    s.placed = false;
    s.hasPath = false;
    return false;
  }
  if (s.placed && s.generation != data->generation()) {  // a new bake: old polygons are gone
    s.placed = false;
    s.hasPath = false;
  }
  // With updatePosition off, the object may be elsewhere on purpose, so its transform is not
  // followed; game code reports moves through SetNextPosition.
  if (s.placed) return updatePosition_ ? FollowTransform() : true;

  const glm::vec3 at = transform().position() - Up();
  const nav::NearestPoly near =
      nav::FindNearestPoly(*data, at, glm::vec3(radius * 2.0f, height, radius * 2.0f), nav::MakeFilter(areaMask));
  if (!near.ref) {
    // An unplaced agent tries again on every step, so the warning is given once per mesh
    // generation instead of once per step.
    if (s.warnedGeneration != data->generation()) {
      s.warnedGeneration = data->generation();
      Log::Warning("NavMeshAgent on '" + gameObject().name + "' is not close enough to the NavMesh");
    }
    return false;
  }
  s.Edit().reset(near.ref, &near.point.x);
  s.placed = true;
  s.generation = data->generation();
  s.hasPath = false;
  s.status = NavMeshPathStatus::PathInvalid;
  s.velocity = s.desiredVelocity = glm::vec3(0.0f);
  if (updatePosition_) WriteTransform();
  // Recorded even when the transform was not written, so that a later comparison starts from where
  // the object stood at placement.
  s.lastObjectPosition = transform().position();
  return true;
}

// Someone else moved the object (a tween, a teleport): the agent goes with it. A short move
// slides over the mesh; a long one is a teleport that keeps the destination.
bool NavMeshAgent::FollowTransform() {
  State& s = *state_;
  const glm::vec3 now = transform().position();
  const glm::vec3 moved = now - s.lastObjectPosition;
  // The limit amounts to a move of 0.0001 units. Smaller moves are not recorded, so a slow drift
  // adds up until it passes the limit.
  if (glm::dot(moved, moved) <= kMovedEpsilonSq) return true;
  s.lastObjectPosition = now;
  const nav::NavMeshData& data = *nav::ActiveMesh();
  const dtQueryFilter filter = nav::MakeFilter(areaMask);
  const glm::vec3 target = now - Up();
  // Within one radius the corridor slides along and keeps its path. A longer move resets the
  // corridor to a single polygon below, so the path to the kept destination has to be planned
  // again.
  if (glm::distance(target, s.Pos()) <= radius) {
    s.Edit().movePosition(&target.x, &data.query(), &filter);
    return true;
  }
  const nav::NearestPoly near = nav::FindNearestPoly(data, target, glm::vec3(radius * 2.0f, height, radius * 2.0f), filter);
  if (!near.ref) return true;  // off the mesh: stay where the agent was
  s.Edit().reset(near.ref, &near.point.x);
  if (s.hasPath) {
    nav::PlannedPath planned;
    if (nav::PlanPath(data, filter, near.ref, near.point, s.destination, planned)) {
      s.Edit().setCorridor(&planned.end.x, planned.polys.data(), planned.count);
    } else {
      s.hasPath = false;
      s.status = NavMeshPathStatus::PathInvalid;
    }
  }
  return true;
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
  if (!EnsurePlaced()) {
    Log::Error("\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh.");
    return false;
  }
  State& s = *state_;
  // The same request, from a corridor nothing has touched since it was planned, on the same
  // mesh and areas, would plan the very same path and leave every field as it is: skip it
  // (fighters ask for their own spot, or a still target, every step).
  const State::Plan& last = s.lastPlan;
  if (s.hasPath && last.valid && last.target == target && last.edits == s.corridorEdits && last.areaMask == areaMask &&
      last.generation == s.generation)
    return true;
  const nav::NavMeshData& data = *nav::ActiveMesh();
  const dtQueryFilter filter = nav::MakeFilter(areaMask);
  nav::PlannedPath planned;
  // Nothing has been changed up to here, so a target that cannot be reached leaves the previous
  // path running.
  if (!nav::PlanPath(data, filter, s.corridor.getFirstPoly(), s.Pos(), target, planned)) return false;
  s.Edit().setCorridor(&planned.end.x, planned.polys.data(), planned.count);
  s.hasPath = true;
  s.status = planned.partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  // Must come before `destination` is overwritten. With radius 0.5, an end that shifts by 0.3
  // counts as the same goal, and an agent that has settled in a crowd stays settled.
  if (glm::distance(planned.end, s.destination) > radius) s.ForgetCrowd();  // a new goal: walk again
  s.destination = planned.end;
  // Keeps remainingDistance and steeringTarget correct for callers that read them before the next
  // step.
  RefreshCorners();
  // Saved last so that the stored edit count includes the setCorridor above; otherwise the
  // shortcut at the top would never match.
  s.lastPlan = {target, s.corridorEdits, areaMask, s.generation, true};
  return true;
}

glm::vec3 NavMeshAgent::destination() const { return hasPath() ? state_->destination : nextPosition(); }

// The corridor shrinks to the polygon under the agent, which stays placed. `velocity` keeps its
// value until the next step sets it to zero.
void NavMeshAgent::ResetPath() {
  State& s = *state_;
  s.hasPath = false;
  s.status = NavMeshPathStatus::PathInvalid;
  s.desiredVelocity = glm::vec3(0.0f);
  s.ForgetCrowd();
  if (s.placed) s.Edit().reset(s.corridor.getFirstPoly(), s.corridor.getPos());
}

// Works for an agent that was never placed, since it does its own search. Every failure returns
// before the state is touched. `position` is used as a mesh point, without taking Up() off, and
// the object ends up baseOffset above the point found.
bool NavMeshAgent::Warp(const glm::vec3& position) {
  if (!isActiveAndEnabled()) return false;
  const nav::NavMeshData* data = nav::ActiveMesh();
  if (!data) return false;
  const nav::NearestPoly near =
      nav::FindNearestPoly(*data, position, glm::vec3(radius * 2.0f, height, radius * 2.0f), nav::MakeFilter(areaMask));
  if (!near.ref) return false;
  State& s = *state_;
  s.Edit().reset(near.ref, &near.point.x);
  s.placed = true;
  s.generation = data->generation();
  s.hasPath = false;
  s.status = NavMeshPathStatus::PathInvalid;
  s.velocity = s.desiredVelocity = glm::vec3(0.0f);
  s.ForgetCrowd();
  WriteTransform();  // a teleport moves the object even while the agent does not drive it
  return true;
}

// A path lives in the polygons of the mesh it was planned on: once that mesh is cleared or baked
// again the path is gone, even before the agent's next step notices.
bool NavMeshAgent::hasPath() const { return state_->hasPath && OnCurrentMesh(); }

bool NavMeshAgent::OnCurrentMesh() const {
  const nav::NavMeshData* data = nav::ActiveMesh();
  return data && state_->placed && state_->generation == data->generation();
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
  return hasPath() ? state_->status : NavMeshPathStatus::PathInvalid;
}

NavMeshPath NavMeshAgent::path() const {
  NavMeshPath out;
  if (!hasPath()) return out;
  const State& s = *state_;
  nav::PlannedPath planned;
  // Rebuilds the plan from the polygons still ahead in the corridor, because the cached corners
  // reach only as far as the look-ahead.
  planned.count = std::min(s.corridor.getPathCount(), nav::kMaxPathPolys);
  std::copy_n(s.corridor.getPath(), planned.count, planned.polys.begin());
  const float* target = s.corridor.getTarget();
  planned.end = glm::vec3(target[0], target[1], target[2]);
  out.corners = nav::StraightPath(*nav::ActiveMesh(), s.Pos(), planned);
  out.status = s.status;
  return out;
}

// The value dates from the last RefreshCorners, not from this call.
float NavMeshAgent::remainingDistance() const { return hasPath() ? state_->remaining : kInfinity; }

glm::vec3 NavMeshAgent::steeringTarget() const { return hasPath() ? state_->steeringTarget : MeshPosition(); }

glm::vec3 NavMeshAgent::velocity() const { return state_->velocity; }
void NavMeshAgent::SetVelocity(const glm::vec3& value) { state_->velocity = value; }
glm::vec3 NavMeshAgent::desiredVelocity() const { return hasPath() ? state_->desiredVelocity : glm::vec3(0.0f); }

// For an unplaced agent the two offsets cancel out, which leaves the object's own position.
glm::vec3 NavMeshAgent::nextPosition() const { return MeshPosition() + Up(); }

glm::vec3 NavMeshAgent::avoidanceOffset() const { return state_->avoidanceOffset; }

void NavMeshAgent::SetNextPosition(const glm::vec3& position) {
  if (!EnsurePlaced()) return;
  const glm::vec3 target = position - Up();
  const dtQueryFilter filter = nav::MakeFilter(areaMask);
  // The corridor moves over the mesh surface toward the target, so a position beyond the edge does
  // not take the agent off the mesh.
  state_->Edit().movePosition(&target.x, &nav::ActiveMesh()->query(), &filter);
  if (hasPath()) RefreshCorners();
  if (updatePosition_) WriteTransform();
}

bool NavMeshAgent::isOnNavMesh() const { return isActiveAndEnabled() && OnCurrentMesh(); }

void NavMeshAgent::SetUpdatePosition(bool value) {
  // Only the change from off to on snaps the object; setting true again has no effect on it.
  const bool switchedOn = value && !updatePosition_;
  updatePosition_ = value;
  if (switchedOn && isOnNavMesh()) WriteTransform();
}

void NavMeshAgent::WriteTransform() {
  transform().SetPosition(state_->Pos() + Up());
  // Read back instead of storing the value just set, so that rounding in the transform is not
  // mistaken by FollowTransform for a move from outside.
  state_->lastObjectPosition = transform().position();
}

// Caches the next corners, the steering target and the remaining distance for the current
// position. It needs an active mesh and a placed agent, and must run again after each move that
// should show in those values.
void NavMeshAgent::RefreshCorners() {
  State& s = *state_;
  const dtQueryFilter filter = nav::MakeFilter(areaMask);
  s.cornerCount = s.corridor.findCorners(s.corners, s.cornerFlags, s.cornerPolys, nav::kLookAheadCorners,
                                         &nav::ActiveMesh()->query(), &filter);
  const glm::vec3 pos = s.Pos();
  if (s.cornerCount == 0) {  // at the end (Detour drops corners closer than 1 cm)
    const float* t = s.corridor.getTarget();
    s.steeringTarget = glm::vec3(t[0], t[1], t[2]);
    s.endInSight = true;
    s.remaining = glm::distance(pos, s.steeringTarget);
    return;
  }
  s.steeringTarget = s.Corner(0);
  // Only a last corner flagged as the end proves that the list covers the whole path. Without it
  // the length is unknown, and the agent neither brakes nor stops for the end.
  s.endInSight = (s.cornerFlags[s.cornerCount - 1] & DT_STRAIGHTPATH_END) != 0;
  if (!s.endInSight) {
    s.remaining = kInfinity;
    return;
  }
  // For an agent at (0,0,0) with corners (3,0,0) and (3,0,4) this gives 3 + 4 = 7.
  float length = glm::distance(pos, s.Corner(0));
  for (int i = 1; i < s.cornerCount; ++i) length += glm::distance(s.Corner(i - 1), s.Corner(i));
  s.remaining = length;
}

// Follows the corner polyline exactly, one corner at a time, so the agent never cuts a corner
// into an obstacle. The corridor keeps every move on the mesh.
void NavMeshAgent::WalkAlongPath(float distance) {
  State& s = *state_;
  const nav::NavMeshData& data = *nav::ActiveMesh();
  const dtQueryFilter filter = nav::MakeFilter(areaMask);
  glm::vec3 from = s.Pos();
  for (int i = 0; i < s.cornerCount && distance > 0.0f; ++i) {
    const glm::vec3 corner = s.Corner(i);
    const float segment = glm::distance(from, corner);
    // With 5 to travel and segments of 3 and 4, the first corner is reached, 2 remain, and the
    // agent stops halfway along the second segment.
    if (distance < segment) {
      const glm::vec3 to = from + (corner - from) * (distance / segment);
      s.Edit().movePosition(&to.x, &data.query(), &filter);
      return;
    }
    s.Edit().movePosition(&corner.x, &data.query(), &filter);
    distance -= segment;
    // Read back from the corridor, which may have stopped short of the corner, so the next segment
    // starts where the agent really is.
    from = s.Pos();
  }
  // No corners means the end is closer than Detour reports, so the agent moves straight onto it.
  if (s.cornerCount == 0 && distance > 0.0f) {
    const float* t = s.corridor.getTarget();
    s.Edit().movePosition(t, &data.query(), &filter);
  }
}

void NavMeshAgent::TurnTowardTravel(float dt) {
  glm::vec3 dir = state_->velocity;
  dir.y = 0.0f;
  // Below 0.0001 units per second there is no usable direction, and the object keeps its facing.
  if (glm::dot(dir, dir) < 1e-8f) return;
  const glm::vec3 forward = transform().forward();
  const float current = std::atan2(forward.x, forward.z);
  const float wanted = std::atan2(dir.x, dir.z);
  // The wrap below picks the shorter way round: from 170 to -170 degrees the difference is -340,
  // which becomes +20.
  float delta = wanted - current;
  while (delta > static_cast<float>(M_PI)) delta -= 2.0f * static_cast<float>(M_PI);
  while (delta < -static_cast<float>(M_PI)) delta += 2.0f * static_cast<float>(M_PI);
  const float maxTurn = glm::radians(angularSpeed) * dt;
  delta = std::clamp(delta, -maxTurn, maxTurn);
  // Multiplying from the left turns about the parent-independent Y axis of the rotation's own
  // space, so any tilt the object has is kept.
  transform().SetRotation(glm::angleAxis(delta, glm::vec3(0, 1, 0)) * transform().rotation());
}

void NavMeshAgent::Step(float dt) {
  // Cleared before the early return, so an agent that cannot step does not go on reporting an old
  // push.
  state_->avoidanceOffset = glm::vec3(0.0f);
  if (!EnsurePlaced() || dt <= 0.0f) return;
  State& s = *state_;
  if (s.hasPath) {
    const glm::vec3 start = s.Pos();
    // The position may have changed since the last step, through FollowTransform or
    // SetNextPosition, so the corners are found afresh before a speed is chosen.
    RefreshCorners();
    // How far the agent may still go: up to `stoppingDistance` before the end, when it is known.
    const float allowed = s.endInSight ? s.remaining - stoppingDistance : kInfinity;
    const bool heldByCrowd = s.settledRing > 0;  // others already stand between it and the end
    float wanted = isStopped || heldByCrowd || allowed <= 0.0f ? 0.0f : speed;
    // Caps the speed at the highest one from which the agent can still stop in the distance left,
    // v = sqrt(2ad). With acceleration 8 and 0.25 to go, that is 2 units per second.
    if (autoBraking && s.endInSight && acceleration > 0.0f)
      wanted = std::min(wanted, std::sqrt(2.0f * acceleration * std::max(allowed, 0.0f)));
    const float current = glm::length(s.velocity);
    // Starts from the stored velocity, which SetVelocity may have replaced. Zero acceleration
    // means the wanted speed is taken at once.
    float newSpeed = acceleration > 0.0f ? MoveTowards(current, wanted, acceleration * dt) : wanted;
    float travel = newSpeed * dt;
    // Keeps a long step from overshooting the stopping point, also with autoBraking off.
    if (s.endInSight) travel = std::min(travel, std::max(allowed, 0.0f));

    const glm::vec3 toSteer = s.steeringTarget - start;
    const float toSteerLength = glm::length(toSteer);
    // Uses the wanted speed, not the one reached so far; the length check avoids dividing by zero
    // on top of the steering target.
    s.desiredVelocity = toSteerLength > 1e-6f ? toSteer / toSteerLength * wanted : glm::vec3(0.0f);

    if (travel > 0.0f) WalkAlongPath(travel);
    // Measured from the real movement, so an agent held back by the mesh edge reports the lower
    // speed and accelerates from there next time. TurnTowardTravel below relies on this value.
    s.velocity = (s.Pos() - start) / dt;
    RefreshCorners();
  } else {
    s.velocity = s.desiredVelocity = glm::vec3(0.0f);
  }
  if (updateRotation) TurnTowardTravel(dt);
  if (updatePosition_) WriteTransform();
}

}  // namespace engine
