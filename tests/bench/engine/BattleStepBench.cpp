// One fixed step of a battle-sized world: 200 navigation agents wandering a 60 x 60 m mesh with
// 25 box obstacles, plus 200 rigid bodies tumbling in a walled pen, in the same frame loop.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "nav/WanderingAgents.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

using engine::GameObject;

// Simulated seconds per step: the 100 warm-up steps make 2 s, and the 150 steps between lifts make
// 3 s.
constexpr float kFixedStep = 0.02f;
void StaticBox(const glm::vec3& position, const glm::vec3& size) {
  GameObject* go = GameObject::Create("wall");
  go->transform().SetPosition(position);
  go->AddComponent<engine::BoxCollider>()->SetSize(size);
}

void BM_BattleStep(benchmark::State& state) {
  engine::Engine::Reset();
  engine::Random::InitState(3);
  // Fixed seeds give each run the same starting layout and the same sequence of random numbers.
  std::mt19937 rng(5);

  engine::NavMesh::Bake(bench::ArenaWithObstacles());
  for (int i = 0; i < 200; ++i) {
    GameObject* go = GameObject::Create("Agent");
    go->transform().SetPosition(bench::RandomPoint(rng));
    go->AddComponent<engine::NavMeshAgent>()->stoppingDistance = 0.5f;
    go->AddComponent<bench::Wanderer>(&rng);
  }

  GameObject::Create("ground")->AddComponent<engine::MeshCollider>()->SetQuad(60, 60);
  // The walls are centred 10.5 m out and 1 m thick, which leaves a 20 x 20 m pen. Their length of
  // 22 closes the corners.
  StaticBox({0, 2, 10.5f}, {22, 4, 1});
  StaticBox({0, 2, -10.5f}, {22, 4, 1});
  StaticBox({10.5f, 2, 0}, {1, 4, 22});
  StaticBox({-10.5f, 2, 0}, {1, 4, 22});
  std::vector<std::pair<engine::Rigidbody*, glm::vec3>> bodies;
  // Bodies fill 9 x 9 layers from the bottom up, 81 + 81 + 38. Body 100 is in column 1, row 2,
  // layer 1, so it starts at (-6, 2.5, -4).
  for (int i = 0; i < 200; ++i) {
    const glm::vec3 p(-8.0f + 2.0f * static_cast<float>(i % 9), 1.0f + 1.5f * static_cast<float>(i / 81),
                      -8.0f + 2.0f * static_cast<float>((i / 9) % 9));
    GameObject* go = GameObject::Create("body");
    go->transform().SetPosition(p);
    if (i % 2 == 0) go->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(0.8f));
    else go->AddComponent<engine::SphereCollider>()->SetRadius(0.4f);
    // The start position is kept beside the body for the lifts in the timed loop.
    bodies.emplace_back(go->AddComponent<engine::Rigidbody>(), p);
  }

  for (int i = 0; i < 100; ++i) engine::Engine::Step(kFixedStep);  // spread out, plan paths
  int step = 0;
  for (auto _ : state) {
    if (++step % 150 == 0) {
      // Lift the bodies back up so they keep moving instead of falling asleep.
      for (auto& [body, start] : bodies) {
        // Velocities are zeroed too, so each body drops from rest rather than carrying on its old
        // motion. This work is inside the timed loop and counts towards the result.
        body->transform().SetPosition(start + glm::vec3(0, 2, 0));
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
      }
    }
    engine::Engine::Step(kFixedStep);
  }
  // The wanderers were given the address of the local rng, so the world is torn down before this
  // function returns.
  engine::Engine::Reset();
  engine::NavMesh::Clear();
}
BENCHMARK(BM_BattleStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
