// Navigation cost per fixed step: 200 agents walking over a 60 x 60 m mesh with 25 box
// obstacles, each taking a new random destination when it arrives, with and without the
// agents' avoidance of each other. Also the bake of that mesh and the cost of every agent
// replanning in the same step (what fighting monsters do).
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "WanderingAgents.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr float kFixedStep = 0.02f;
using bench::ArenaWithObstacles;
using bench::RandomPoint;
using bench::Wanderer;

std::vector<engine::NavMeshAgent*> BuildWorld(int agents, std::mt19937& rng, bool avoidance = true) {
  engine::Engine::Reset();
  engine::NavMesh::Bake(ArenaWithObstacles());
  std::vector<engine::NavMeshAgent*> out;
  for (int i = 0; i < agents; ++i) {
    engine::GameObject* go = engine::GameObject::Create("Agent");
    go->transform().SetPosition(RandomPoint(rng));
    auto* agent = go->AddComponent<engine::NavMeshAgent>();
    agent->stoppingDistance = 0.5f;
    if (!avoidance) agent->obstacleAvoidanceType = engine::ObstacleAvoidanceType::NoObstacleAvoidance;
    go->AddComponent<Wanderer>(&rng);
    out.push_back(agent);
  }
  engine::Engine::Step(kFixedStep);  // place everyone and plan the first paths
  return out;
}

void BM_Walk200Agents(benchmark::State& state) {
  std::mt19937 rng(7);
  const auto agents = BuildWorld(static_cast<int>(state.range(0)), rng, state.range(1) != 0);
  for (int i = 0; i < 100; ++i) engine::Engine::Step(kFixedStep);  // spread them out
  for (auto _ : state) engine::Engine::Step(kFixedStep);
  int walking = 0;
  for (auto* agent : agents) walking += agent->hasPath() ? 1 : 0;
  state.counters["agents_with_path"] = walking;
  engine::Engine::Reset();
}
BENCHMARK(BM_Walk200Agents)
    ->ArgNames({"agents", "avoidance"})
    ->Args({200, 1})
    ->Args({200, 0})
    ->Unit(benchmark::kMicrosecond);

void BM_Replan200Agents(benchmark::State& state) {
  std::mt19937 rng(11);
  const auto agents = BuildWorld(200, rng);
  std::vector<glm::vec3> targets;
  for (int i = 0; i < 200; ++i) targets.push_back(RandomPoint(rng));
  int accepted = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < agents.size(); ++i) accepted += agents[i]->SetDestination(targets[i]) ? 1 : 0;
    engine::Engine::Step(kFixedStep);
  }
  state.counters["accepted_per_step"] = benchmark::Counter(accepted, benchmark::Counter::kAvgIterations);
  engine::Engine::Reset();
}
BENCHMARK(BM_Replan200Agents)->Unit(benchmark::kMicrosecond);

void BM_Bake60x60(benchmark::State& state) {
  const auto sources = ArenaWithObstacles();
  for (auto _ : state) benchmark::DoNotOptimize(engine::NavMesh::Bake(sources));
  state.counters["polygons"] = engine::NavMesh::polygonCount();
  engine::NavMesh::Clear();
}
BENCHMARK(BM_Bake60x60)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
