#pragma once
// The navigation world the benchmarks share: a 60 x 60 m floor with 25 box obstacles, and
// agents that walk to a random point of the mesh, then to another, for ever.
#include "engine/core/Component.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"

#include <random>
#include <vector>

namespace bench {

constexpr float kHalfMap = 30.0f;

inline std::vector<engine::NavMeshBuildSource> ArenaWithObstacles() {
  std::vector<engine::NavMeshBuildSource> sources = {
      engine::NavMeshBuildSource::Quad({0, 0, 0}, 2 * kHalfMap, 2 * kHalfMap)};
  for (int i = -2; i <= 2; ++i)
    for (int j = -2; j <= 2; ++j)
      sources.push_back(engine::NavMeshBuildSource::Box({i * 11.0f, 1.0f, j * 11.0f}, {3, 2, 3}));
  return sources;
}

// A random point of the walkable mesh (not inside an obstacle).
inline glm::vec3 RandomPoint(std::mt19937& rng) {
  std::uniform_real_distribution<float> coordinate(-kHalfMap + 1.0f, kHalfMap - 1.0f);
  for (;;) {
    engine::NavMeshHit hit;
    if (engine::NavMesh::SamplePosition({coordinate(rng), 0.0f, coordinate(rng)}, hit, 0.2f,
                                        engine::NavMesh::AllAreas))
      return hit.position;
  }
}

// Walks to random points forever.
class Wanderer : public engine::Behaviour {
 public:
  explicit Wanderer(std::mt19937* rng) : rng_(rng) {}
  void Update() override {
    auto* agent = GetComponent<engine::NavMeshAgent>();
    if (agent->hasPath() && agent->remainingDistance() > agent->stoppingDistance + 0.01f) return;
    agent->SetDestination(RandomPoint(*rng_));
  }

 private:
  std::mt19937* rng_;
};

}  // namespace bench
