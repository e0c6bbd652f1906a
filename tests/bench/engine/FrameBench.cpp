// One frame of the engine's own work: 1,000 objects with three components each (a Transform
// and two behaviours that touch their transform every frame and fixed step).
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <benchmark/benchmark.h>

namespace {

struct Spinner : engine::Behaviour {
  void Update() override {
    transform().Rotate({0.0f, 90.0f * engine::Time::deltaTime, 0.0f});
  }
};

struct Drifter : engine::Behaviour {
  float phase = 0;
  void FixedUpdate() override { phase += engine::Time::deltaTime; }
  void LateUpdate() override {
    glm::vec3 p = transform().localPosition();
    p.y = 0.01f * phase;
    transform().SetLocalPosition(p);
  }
};

void BuildWorld(int objects) {
  engine::Engine::Reset();
  engine::GameObject* root = engine::GameObject::Create("World");
  for (int i = 0; i < objects; ++i) {
    engine::GameObject* go = engine::GameObject::Create("Object", i % 10 == 0 ? nullptr : &root->transform());
    go->transform().SetLocalPosition({static_cast<float>(i % 40), 0.0f, static_cast<float>(i / 40)});
    go->AddComponent<Spinner>();
    go->AddComponent<Drifter>();
  }
}

void BM_Frame1000Objects(benchmark::State& state) {
  BuildWorld(1000);
  engine::Engine::Step(1.0f / 60.0f);
  for (auto _ : state) engine::Engine::Step(1.0f / 60.0f);
  state.counters["objects"] = 1000;
  engine::Engine::Reset();
}
BENCHMARK(BM_Frame1000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
