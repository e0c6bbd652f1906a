#pragma once
// The simulation state behind a NavMeshAgent, shared by the agent's own step (NavMeshAgent.cpp)
// and the agents' avoidance of each other (NavAvoidance.cpp). Internal to engine/nav.
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshPath.h"

#include <DetourNavMesh.h>
#include <DetourPathCorridor.h>

#include <glm/glm.hpp>

#include <cstdint>
#include <limits>

namespace engine {

namespace nav {
// Corners looked ahead each step: the steering target is the first, and the remaining distance
// is known when the end is among them.
inline constexpr int kLookAheadCorners = 32;
}  // namespace nav

struct NavMeshAgent::State {
  dtPathCorridor corridor;
  // Counts every change made to the corridor (Edit), so SetDestination can tell that nothing
  // has touched it since the last plan.
  std::uint32_t corridorEdits = 0;
  dtPathCorridor& Edit() {
    ++corridorEdits;
    return corridor;
  }
  // The last request SetDestination planned, and the corridor edits right after it.
  struct Plan {
    glm::vec3 target{0.0f};
    std::uint32_t edits = 0;
    int areaMask = 0;
    int generation = 0;
    bool valid = false;
  } lastPlan;
  bool placed = false;
  int generation = 0;
  int warnedGeneration = 0;  // the mesh we already said we could not stand on

  bool hasPath = false;
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  glm::vec3 destination{0.0f};

  glm::vec3 velocity{0.0f};
  glm::vec3 desiredVelocity{0.0f};

  // From the last RefreshCorners.
  float corners[nav::kLookAheadCorners * 3] = {};
  unsigned char cornerFlags[nav::kLookAheadCorners] = {};
  dtPolyRef cornerPolys[nav::kLookAheadCorners] = {};
  int cornerCount = 0;
  bool endInSight = false;
  float remaining = std::numeric_limits<float>::infinity();
  glm::vec3 steeringTarget{0.0f};

  // The object position the agent last wrote or saw, to notice moves made by others.
  glm::vec3 lastObjectPosition{0.0f};

  // Set by the avoidance pass after each step: -1 while the agent goes on; 0 when it stands at
  // the end of its path, or has pressed against others bound for the same destination for a
  // while without getting nearer; n > 0 when it stands against an agent of ring n - 1 that is
  // nearer the same destination (the crowd around a target grows ring by ring). A ring above 0
  // holds the agent still at its next step.
  int settledRing = -1;
  // What the last avoidance pass moved the agent by.
  glm::vec3 avoidanceOffset{0.0f};
  // For the stall test: the least remaining distance seen while pressing into the crowd, and
  // for how long it has not got nearer than that.
  float closestInCrowd = std::numeric_limits<float>::infinity();
  float stalledFor = 0.0f;
  void ForgetCrowd() {
    settledRing = -1;
    closestInCrowd = std::numeric_limits<float>::infinity();
    stalledFor = 0.0f;
  }

  glm::vec3 Corner(int i) const {
    return {corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]};
  }
  glm::vec3 Pos() const {
    const float* p = corridor.getPos();
    return {p[0], p[1], p[2]};
  }
};

}  // namespace engine
