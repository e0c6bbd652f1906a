#pragma once
// NavMeshAgent: walks its object over the active navigation mesh. SetDestination plans a path at
// once (there is no pending state); every frame the agent accelerates along the path's corners,
// brakes so that it stops `stoppingDistance` before the end, turns its object toward where it is
// going at `angularSpeed`, and keeps its simulated position on the mesh.
//
// With updatePosition off the agent only simulates: nextPosition moves, the Transform does not,
// and game code (typically a root-motion hook) decides where the object goes, feeding the result
// back through SetNextPosition and SetVelocity. A disabled agent does nothing and forgets its path;
// when enabled again it places itself on the mesh at its object's position.
//
// The agent's simulated position is on the mesh surface; its object stands `baseOffset` above it.
//
// Agents keep apart by their radius (see obstacleAvoidanceType): after every agent has stepped,
// each one that walks steps aside from agents standing in its way, and agents that overlap are
// pushed apart over the mesh, the one of lower importance (higher avoidancePriority) giving way.
// An agent that reaches the end of its path stands; one that walks into a standing agent nearer
// the same destination stands too, so a pack sent to one point rings around it instead of
// piling onto it. Such an agent walks on when it is pushed clear or given another destination.
#include "engine/core/Component.h"
#include "engine/nav/NavMeshAreas.h"
#include "engine/nav/NavMeshPath.h"

#include <glm/glm.hpp>

#include <memory>

namespace engine {

namespace nav {
class NavAgentSystem;
}

/// How an agent keeps apart from others. The quality levels of the familiar engine are kept for
/// data and code written for it; they all use the same avoidance.
enum class ObstacleAvoidanceType {
  NoObstacleAvoidance,  // walks through other agents (they still keep clear of it)
  LowQualityObstacleAvoidance,
  MedQualityObstacleAvoidance,
  GoodQualityObstacleAvoidance,
  HighQualityObstacleAvoidance,
};

class NavMeshAgent : public Behaviour {
 public:
  NavMeshAgent();
  ~NavMeshAgent() override;

  /// Top speed along the path (world units per second).
  float speed = 3.5f;
  /// How fast the object turns toward its direction of travel (degrees per second).
  float angularSpeed = 120.0f;
  /// Speed gained or lost per second.
  float acceleration = 8.0f;
  /// The agent stops this far (along the path) before the end of its path.
  float stoppingDistance = 0.0f;
  /// Slow down before the end of the path instead of stopping abruptly there.
  bool autoBraking = true;
  /// The agent's size. The mesh itself is carved for the bake's agent; these set how far around
  /// its object the agent looks for the mesh when it places itself (2 x radius across, height up
  /// and down), and the room it keeps from other agents (two agents meet only when their
  /// heights overlap).
  float radius = 0.5f;
  float height = 2.0f;
  /// Whether the agent keeps apart from other agents.
  ObstacleAvoidanceType obstacleAvoidanceType = ObstacleAvoidanceType::HighQualityObstacleAvoidance;
  /// 0 (most important) to 99 (least): an agent gives way only to agents of the same or a lower
  /// number; between equals each gives way half.
  int avoidancePriority = 50;
  /// Height of the object's pivot above the agent's position on the mesh.
  float baseOffset = 0.0f;
  /// Areas the agent may walk on (see NavMeshAreas).
  int areaMask = NavMeshAreas::AllAreas;
  /// While set the agent brakes to a halt and stays there; the path is kept.
  bool isStopped = false;
  /// Turn the object toward the direction of travel.
  bool updateRotation = true;

  /// Whether the agent moves its Transform. Switching it on snaps the object to nextPosition.
  bool updatePosition() const { return updatePosition_; }
  void SetUpdatePosition(bool value);

  /// Plans a path to the mesh point nearest `target`. False (and no change) when the point is
  /// not near the mesh, no path leads there, or the agent is disabled or not on a mesh.
  bool SetDestination(const glm::vec3& target);
  /// The end of the current path (the accepted destination); the agent's position without one.
  glm::vec3 destination() const;
  /// Drops the path; the agent stops until the next SetDestination.
  void ResetPath();
  /// Teleports the agent (and its object) to the mesh point nearest `position`; the path is
  /// dropped. False when no mesh point is near.
  bool Warp(const glm::vec3& position);

  bool hasPath() const;
  /// Paths are planned synchronously, so this is always false.
  bool pathPending() const { return false; }
  NavMeshPathStatus pathStatus() const;
  /// The current path from the agent's position, every corner included.
  NavMeshPath path() const;
  /// Distance along the path to its end; infinity without a path or when the path has more
  /// corners than the agent looks ahead.
  float remainingDistance() const;
  /// The next corner of the path (or its end); the agent's position without a path.
  glm::vec3 steeringTarget() const;

  glm::vec3 velocity() const;
  /// Overrides the velocity the next step starts from (root motion feeds the animation's here).
  void SetVelocity(const glm::vec3& value);
  /// Where the agent wants to go, at the speed it wants to go.
  glm::vec3 desiredVelocity() const;

  /// The simulated position (object space: baseOffset included).
  glm::vec3 nextPosition() const;
  /// Moves the simulated position toward `position`, staying on the mesh.
  void SetNextPosition(const glm::vec3& position);
  /// How far keeping apart from other agents moved the agent in the last frame. It is in
  /// nextPosition already (and, with updatePosition on, in the Transform); a root-motion driver
  /// that puts its object where the animation takes it adds it, or the push is lost.
  glm::vec3 avoidanceOffset() const;
  bool isOnNavMesh() const;

  void OnEnable() override;
  void OnDisable() override;

  /// The simulation state (engine/nav internal, see NavMeshAgentState.h).
  struct State;

 private:
  friend class nav::NavAgentSystem;

  void Step(float dt);
  bool EnsurePlaced();
  /// Placed on the mesh that is active now (not on one cleared or replaced since).
  bool OnCurrentMesh() const;
  bool FollowTransform();
  void RefreshCorners();
  void WalkAlongPath(float distance);
  void TurnTowardTravel(float dt);
  void WriteTransform();
  glm::vec3 MeshPosition() const;
  glm::vec3 Up() const { return {0.0f, baseOffset, 0.0f}; }

  std::unique_ptr<State> state_;
  bool updatePosition_ = true;
};

}  // namespace engine
