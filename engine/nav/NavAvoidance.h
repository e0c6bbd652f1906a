#pragma once
// The working data of the agents' avoidance pass (NavAvoidance.cpp), kept by the navigation
// system between frames so that a steady frame reuses its buffers instead of allocating them.
// Internal to engine/nav.
#include "engine/nav/NavMeshAgent.h"

#include <glm/glm.hpp>

#include <utility>
#include <vector>

namespace engine::nav {

struct AvoidanceBody {
  NavMeshAgent* agent;
  NavMeshAgent::State* state;
  glm::vec3 start;  // position after the agent's own step
  glm::vec3 pos;    // where avoidance puts it
  float radius, height;
  int priority;
  bool avoids;   // gives way to others at all
  bool walking;  // on a path and not standing
  bool settled;  // on a path and standing in a ring: holds its place against walkers
};

// Neighbour lists: the neighbours of body i are list[start[i]] .. list[start[i + 1] - 1].
struct Neighbours {
  std::vector<int> start, list;
  template <class Fn>
  void ForEach(int i, Fn&& fn) const {
    for (int k = start[static_cast<std::size_t>(i)]; k < start[static_cast<std::size_t>(i) + 1]; ++k)
      fn(list[static_cast<std::size_t>(k)]);
  }
};

struct AvoidanceScratch {
  std::vector<AvoidanceBody> bodies;
  Neighbours near;
  std::vector<std::pair<long long, int>> cells;
  std::vector<glm::vec2> sidesteps;
  std::vector<int> lastRings, rings;
};

}  // namespace engine::nav
