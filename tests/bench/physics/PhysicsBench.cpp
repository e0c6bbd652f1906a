// Physics costs: one fixed step with 200 rigid bodies tumbling in an arena, and one ray cast
// among 1,000 static colliders.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <vector>

using engine::GameObject;

namespace {

// Builds a physics world in the engine's global state, runs a timed loop over it and clears it
// again. Each benchmark resets the engine at both ends, so no objects carry over to the next, and
// seeds the engine's random generator with a constant to get a repeatable layout. The first
// advances the whole engine by fixed steps, while the second never steps and only sends queries to
// the physics world.
constexpr float kStep = 0.02f;

// No Rigidbody is added, which is what makes the box a fixed obstacle.
GameObject* StaticBox(const glm::vec3& position, const glm::vec3& size) {
  GameObject* go = GameObject::Create("wall");
  go->transform().SetPosition(position);
  go->AddComponent<engine::BoxCollider>()->SetSize(size);
  return go;
}

// 200 boxes and balls dropped in layers into a walled 20 x 20 m arena; every 3 s they are
// lifted back to their start so the step measures bodies in motion and in contact, not asleep.
void BM_FixedStep200Bodies(benchmark::State& state) {
  engine::Engine::Reset();
  engine::Random::InitState(1);
  GameObject* ground = GameObject::Create("ground");
  ground->AddComponent<engine::MeshCollider>()->SetQuad(60, 60);
  // Walls 1 m thick around 10.5 have their inner faces at 10, which leaves the 20 m square free.
  // Their length of 22 reaches to 11 on both sides and closes the corners.
  StaticBox({0, 2, 10.5f}, {22, 4, 1});
  StaticBox({0, 2, -10.5f}, {22, 4, 1});
  StaticBox({10.5f, 2, 0}, {1, 4, 22});
  StaticBox({-10.5f, 2, 0}, {1, 4, 22});

  struct Start {
    engine::Rigidbody* body;
    glm::vec3 position;
  };
  std::vector<Start> bodies;
  for (int i = 0; i < 200; ++i) {
    // Nine columns by nine rows make a layer of 81. For i = 100 the column is 1, the row 11 % 9 =
    // 2 and the layer 1, so p is (-6, 2.5, -4). The third layer holds the last 38 bodies.
    const glm::vec3 p(-8.0f + 2.0f * static_cast<float>(i % 9), 1.0f + 1.5f * static_cast<float>(i / 81),
                      -8.0f + 2.0f * static_cast<float>((i / 9) % 9));
    GameObject* go = GameObject::Create("body");
    // The shift keeps the bodies from stacking in exact columns. Neighbours 2 m apart stay at
    // least 1.4 m apart, so bodies 0.8 m wide do not start inside each other.
    go->transform().SetPosition(p + glm::vec3(engine::Random::Range(-0.3f, 0.3f), 0, engine::Random::Range(-0.3f, 0.3f)));
    if (i % 2 == 0) {
      go->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(0.8f));
    } else {
      go->AddComponent<engine::SphereCollider>()->SetRadius(0.4f);
    }
    // Reads the position back after the random shift, so the later lifts use each body's own
    // starting place.
    bodies.push_back({go->AddComponent<engine::Rigidbody>(), go->transform().position()});
  }

  int step = 0;
  std::int64_t awake = 0;
  for (auto _ : state) {
    // 150 steps of 0.02 s make the 3 s. The counter is incremented first, so the first lift comes
    // at step 150 and not at once.
    if (++step % 150 == 0) {
      for (const Start& s : bodies) {
        // Placed 2 m above the start, the bodies have to fall again. Clearing both velocities
        // keeps the speed of the last tumble out of the next drop.
        s.body->transform().SetPosition(s.position + glm::vec3(0, 2, 0));
        s.body->SetVelocity(glm::vec3(0.0f));
        s.body->SetAngularVelocity(glm::vec3(0.0f));
      }
    }
    engine::Engine::Step(kStep);
    for (const Start& s : bodies) awake += s.body->IsSleeping() ? 0 : 1;
  }
  // Average number of bodies awake per step, from 0 to 200. A low value means the timing mostly
  // covers sleeping bodies.
  state.counters["awake"] = benchmark::Counter(static_cast<double>(awake) / static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(bodies.size()));
  engine::Engine::Reset();
}
BENCHMARK(BM_FixedStep200Bodies)->Unit(benchmark::kMillisecond);

// 1,000 boxes, balls and capsules scattered over a 100 x 100 m field above a ground mesh; rays
// from random points in random directions, unlimited length, default mask.
void BM_Raycast1000Colliders(benchmark::State& state) {
  engine::Engine::Reset();
  engine::Random::InitState(2);
  using engine::Random;
  GameObject* ground = GameObject::Create("ground");
  ground->AddComponent<engine::MeshCollider>()->SetQuad(120, 120);
  for (int i = 0; i < 1000; ++i) {
    GameObject* go = GameObject::Create("obstacle");
    go->transform().SetPosition({Random::Range(-50.0f, 50.0f), Random::Range(0.5f, 10.0f), Random::Range(-50.0f, 50.0f)});
    go->transform().SetEulerAngles({Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f), 0});
    switch (i % 3) {
      case 0: go->AddComponent<engine::BoxCollider>()->SetSize({Random::Range(0.5f, 2.0f), 1, 1}); break;
      case 1: go->AddComponent<engine::SphereCollider>()->SetRadius(Random::Range(0.3f, 1.0f)); break;
      default: go->AddComponent<engine::CapsuleCollider>(); break;
    }
  }
  // No engine step runs in this benchmark, so the positions and rotations set above are handed to
  // physics here, before the first ray.
  engine::Physics::SyncTransforms();

  struct Cast {
    glm::vec3 origin, direction;
  };
  // The rays are drawn in advance so that the loop does not time the random generator.
  std::vector<Cast> casts(1024);
  for (Cast& c : casts) {
    c.origin = {Random::Range(-50.0f, 50.0f), Random::Range(1.0f, 12.0f), Random::Range(-50.0f, 50.0f)};
    // The vertical part runs from -0.5 to 0.2, so more rays lean down towards the ground than up.
    c.direction = {Random::Range(-1.0f, 1.0f), Random::Range(-0.5f, 0.2f), Random::Range(-1.0f, 1.0f)};
  }
  std::size_t next = 0;
  std::int64_t hits = 0;
  engine::RaycastHit hit;
  for (auto _ : state) {
    // Wraps around after 1024 rays: the 1025th iteration uses the first one again.
    const Cast& c = casts[next++ % casts.size()];
    const bool found = engine::Physics::Raycast(c.origin, c.direction, hit);
    benchmark::DoNotOptimize(found);
    hits += found ? 1 : 0;
  }
  // Share of rays that hit something, from 0 to 1. It shows whether a change in time comes from a
  // different mix of hits and misses.
  state.counters["hitRate"] = benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
  engine::Engine::Reset();
}
BENCHMARK(BM_Raycast1000Colliders)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
